// Checked handles: a Ref tests false once its target is gone, and throws if it is used then.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <typeinfo>
#include <utility>

namespace engine {

// Tells whether something still exists, without knowing what it is.
class Life {
public:
    Life() = default;
    Life(const Life& other) noexcept : block_(other.block_) {
        if (block_) ++block_->holders;
    }
    Life(Life&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    Life& operator=(Life other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~Life() {
        if (block_ && --block_->holders == 0) delete block_;
    }

    explicit operator bool() const { return block_ && block_->alive; }
    bool operator==(const Life&) const = default;

private:
    friend class Tracked;
    struct Block {
        int holders = 1;
        bool alive = true;
    };
    Block* block_ = nullptr;
};

// The base of whatever a Ref can point to, or can own a subscription or callback. A copy is a new individual.
class Tracked {
public:
    Tracked() { life_.block_ = new Life::Block; }
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { endLife(); }

    const Life& life() const { return life_; }
    // Where it stands, for the log: an object's path. Empty for what has no place.
    virtual std::string whereabouts() const { return {}; }

protected:
    void endLife() { life_.block_->alive = false; }
    // Becomes a new individual: whatever knew it as it was, by a Ref, a subscription or a call, no longer does.
    void renewLife() {
        endLife();
        life_ = Life();
        life_.block_ = new Life::Block;
    }

private:
    Life life_;
};

[[noreturn]] void throwDeadRef(const std::type_info& pointerType);

// T may be incomplete wherever a Ref is only stored, copied or tested.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->life() : Life()) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : target_(other.get()), life_(other.life()) {}

    explicit operator bool() const { return bool(life_); }
    T* get() const { return life_ ? target_ : nullptr; }
    T* operator->() const {
        if (!life_) throwDeadRef(typeid(T*));
        return target_;
    }
    T& operator*() const { return *operator->(); }
    const Life& life() const { return life_; }

    // All handles to what is gone are equal, and equal to null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    T* target_ = nullptr;
    Life life_;
};

}  // namespace engine
