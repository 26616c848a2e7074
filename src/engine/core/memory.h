// The allocator's memory: what the program holds, and what it has freed but the allocator still keeps.
#pragma once

#include <cstddef>

namespace engine {

// Gives the free memory that the allocator keeps for later back to the system. It takes a few milliseconds, so it
// belongs where a frame may be slow unseen, such as under a loading overlay.
void returnFreeMemory();

// The bytes that the program has allocated and not yet freed, as the allocator counts them, without what it keeps for
// later.
size_t allocatedBytes();

}  // namespace engine
