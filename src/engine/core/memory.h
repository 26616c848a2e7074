// The allocator's memory: what the program holds, and what it has freed but the allocator still keeps.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

// Gives the free memory that the allocator keeps for later back to the system. It takes a few milliseconds, so it
// belongs where a frame may be slow unseen, such as under a loading overlay. What `freeLater` was given is freed first.
void returnFreeMemory();

// The bytes that the program has allocated and not yet freed, as the allocator counts them, without what it keeps for
// later. What `freeLater` was given is freed first, so that the count does not depend on that thread's pace.
size_t allocatedBytes();

// Destroys the object on a thread kept for it. The allocator gives a big block back to the system on the thread that
// frees it, which takes milliseconds for the tens of megabytes of an atlas page's pixels: too long for a frame. Only
// what is moved in is taken: a copy would be made on the frame's thread, which then frees the object itself.
template <class T>
    requires(!std::is_lvalue_reference_v<T>)
void freeLater(T&& object);

// Waits until everything handed to `freeLater` so far has been destroyed, also what that thread is destroying now.
void finishFreeing();

// How many objects that thread has destroyed since the program began, and how many threads wait in `finishFreeing`
// for it now. For tests.
size_t freedLater();
size_t waitingForFreeing();

namespace detail {
void handOver(std::shared_ptr<void> object);
}

template <class T>
    requires(!std::is_lvalue_reference_v<T>)
void freeLater(T&& object) {
    detail::handOver(std::make_shared<std::remove_cv_t<T>>(std::move(object)));
}

}  // namespace engine
