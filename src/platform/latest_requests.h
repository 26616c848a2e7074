// What a service was asked, kept for tests and the driver to read. Only the latest are kept, so that a game that
// nobody asks holds no more of them however long it runs.
#pragma once

#include <deque>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace puffmere {

template <class Entry = std::string>
class LatestRequests {
public:
    static constexpr size_t kept = 4096;

    void note(Entry entry) {
        if (entries_.size() == kept) entries_.pop_front();
        entries_.push_back(std::move(entry));
    }

    // What was noted since the last call, the oldest first.
    std::vector<Entry> take() {
        std::vector<Entry> taken(std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
        entries_.clear();
        return taken;
    }

private:
    std::deque<Entry> entries_;
};

}  // namespace puffmere
