// Small operations on lists.
#pragma once

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/core/random.h"

namespace puffmere {

template <class List, class Item>
bool contains(const List& list, const Item& item) {
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

template <class T>
void AddToList(const std::type_identity_t<T>& item, std::vector<T>& list) {
    list.push_back(item);
}

template <class T>
void Clean(std::vector<T>& list) {
    list.clear();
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

// Lets a table be read where it must not be changed. Every change fails with the same complaint.
template <class Key, class Value>
class ReadOnlyDictionary {
public:
    using Dictionary = std::map<Key, Value>;

    explicit ReadOnlyDictionary(const Dictionary& dictionary) : _dictionary(dictionary) {}

    bool ContainsKey(const Key& key) const { return _dictionary.contains(key); }
    bool TryGetValue(const Key& key, Value& value) const {
        const auto found = _dictionary.find(key);
        if (found == _dictionary.end()) return false;
        value = found->second;
        return true;
    }
    // Throws std::out_of_range for a key that is not there.
    const Value& operator[](const Key& key) const { return _dictionary.at(key); }
    std::size_t size() const { return _dictionary.size(); }
    bool contains(const std::pair<const Key, Value>& pair) const {
        const auto found = _dictionary.find(pair.first);
        return found != _dictionary.end() && found->second == pair.second;
    }
    auto begin() const { return _dictionary.begin(); }
    auto end() const { return _dictionary.end(); }
    static constexpr bool IsReadOnly = true;

    [[noreturn]] void Add(const Key&, const Value&) { refuse(); }
    [[noreturn]] void Remove(const Key&) { refuse(); }
    [[noreturn]] void Set(const Key&, const Value&) { refuse(); }
    [[noreturn]] void Clear() { refuse(); }

private:
    [[noreturn]] static void refuse() { throw std::logic_error("This dictionary is read-only"); }

    const Dictionary& _dictionary;
};

}  // namespace puffmere
