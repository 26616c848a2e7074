// What a service was asked, kept for tests and the driver to read. Only the latest are kept, so that a game that
// nobody asks holds no more of them however long it runs; those that made room for them are counted.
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
        if (entries_.size() == kept) {
            entries_.pop_front();
            ++dropped_;
        }
        entries_.push_back(std::move(entry));
    }

    // What was noted since the last call, the oldest first; `dropped`, if given, learns how many older ones were
    // noted since then and not kept.
    std::vector<Entry> take(size_t* dropped = nullptr) {
        std::vector<Entry> taken(std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
        entries_.clear();
        if (dropped) *dropped = dropped_;
        dropped_ = 0;
        return taken;
    }

private:
    std::deque<Entry> entries_;
    size_t dropped_ = 0;
};

}  // namespace puffmere
