// A list in order of arrival, for the board's many "append it unless it is there" lists.
#pragma once

#include <algorithm>
#include <vector>

namespace puffmere {

template <class T>
class WorkList : public std::vector<T> {
public:
    using std::vector<T>::vector;
    WorkList(std::vector<T> items) : std::vector<T>(std::move(items)) {}

    bool contains(const T& item) const { return std::find(this->begin(), this->end(), item) != this->end(); }

    // False when it was there already.
    bool add(const T& item) {
        if (contains(item)) return false;
        this->push_back(item);
        return true;
    }
    void addAll(const std::vector<T>& items) {
        for (const T& item : items) add(item);
    }

    // Takes out the first occurrence; false when there was none.
    bool remove(const T& item) {
        const auto found = std::find(this->begin(), this->end(), item);
        if (found == this->end()) return false;
        this->erase(found);
        return true;
    }
};

}  // namespace puffmere
