// The persistent store of small values, and the typed keys through which code reaches it.
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/arithmetic.h"

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    // A change waits at most this long, in real seconds, and the file is written at most this often.
    static constexpr double saveInterval = 0.5;

    // Reads the file, or its copy where the file cannot be read. When neither can, both are kept aside and the store
    // starts empty.
    explicit PreferenceStore(std::filesystem::path file);

    const Value* find(std::string_view key) const;
    // Grows with every change, so that a writer can tell whether anything changed since it looked.
    std::uint64_t changes() const { return changes_; }
    const std::map<std::string, Value, std::less<>>& all() const { return values_; }
    void set(std::string_view key, Value value);
    void erase(std::string_view key);
    void eraseAll();

    // Hands pending changes to the writer now, behind everything saved before them and before anything saved after; for
    // what a player has paid for. Inside a batch they are one of its files. False only when the file may not be
    // replaced; a failure of the writer is learnt later, and they are saved again. What is told outside only once they
    // are on the disk waits for saveThen, or engine::afterWrites.
    bool save();
    // Hands them over as the frame ends, once for all that the frame changed; at once between frames and inside a
    // batch. For what must survive a kill but is told to nobody outside before it is on the disk.
    void saveSoon();
    // As saveSoon, and calls `then` once the disk has them: with true, or with false where they could not be written.
    // For what is told outside only once it is kept, and from a frame that should not wait for the disk.
    void saveThen(std::function<void(bool saved)> then);
    // The frame's call, which gathers a burst of changes into one write, made away from the frame.
    void saveIfDue(double realTime);
    // While on, nothing is left pending, nor on its way to the disk; for times without frames.
    void setWriteThrough(bool on);

private:
    void saveAndWait();
    void take(std::string_view bytes);
    void noteChange();
    std::string text() const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    // Handed to the writer with the next write.
    std::vector<std::function<void(bool saved)>> afterSave_;
    bool changed_ = false;
    std::uint64_t changes_ = 0;
    bool dueThisFrame_ = false;
    bool writeThrough_ = false;
    bool mayReplaceFile_ = true;
    double nextSave_ = 0;
};

// The program's store, in the data folder; opened at first use. It saves itself as frames pass, on pause and at the
// end.
PreferenceStore& preferences();

// A key with its type and default, declared once:  inline const IntPref Energy{"Energy", 5};
// A value that was stored under another type reads as the default.
template <class T>
class Pref {
public:
    explicit Pref(std::string key, T fallback = {}) : key_(std::move(key)), fallback_(std::move(fallback)) {}

    const std::string& key() const { return key_; }
    bool exists() const { return preferences().find(key_) != nullptr; }
    T get() const { return getOr(fallback_); }
    // For a default that is only known at the time of reading.
    T getOr(T fallback) const {
        const T* value = std::get_if<T>(preferences().find(key_));
        return value ? *value : fallback;
    }

    void set(T value) const { preferences().set(key_, std::move(value)); }
    void erase() const { preferences().erase(key_); }

    // Returns the new value, which stops at the ends of the range.
    int add(int amount = 1) const
        requires std::same_as<T, int>
    {
        const int sum = saturatingAdd(get(), amount);
        set(sum);
        return sum;
    }

private:
    std::string key_;
    T fallback_;
};

using IntPref = Pref<int>;
using FloatPref = Pref<float>;
using StringPref = Pref<std::string>;

}  // namespace engine
