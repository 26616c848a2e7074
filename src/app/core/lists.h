// Small operations on lists.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/random.h"

namespace puffmere {

template <class List, class Item>
bool contains(const List& list, const Item& item) {
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

// False when an equal item is there already and is left as it is.
template <class T>
bool AddUniqueToList(const std::type_identity_t<T>& item, std::vector<T>& list, bool overwrite = false) {
    const auto equal = std::find(list.begin(), list.end(), item);
    if (equal == list.end()) {
        list.push_back(item);
        return true;
    }
    if (overwrite) *equal = item;
    return overwrite;
}

// Draws with the generator of the rules. The list must not be empty.
template <class T>
T GetRandom(std::vector<T>& list, bool getAndRemove = false) {
    if (list.empty()) throw std::out_of_range("a draw from an empty list");
    const auto drawn = list.begin() + engine::rng().range(0, static_cast<int>(list.size()));
    T item = *drawn;
    if (getAndRemove) list.erase(drawn);
    return item;
}

}  // namespace puffmere
