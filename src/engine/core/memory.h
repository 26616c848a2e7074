// Memory that the program has freed but the allocator still holds.
#pragma once

namespace engine {

// Gives the free memory that the allocator keeps for later back to the system. It takes a few milliseconds, so it
// belongs where a frame may be slow unseen, such as under a loading overlay.
void returnFreeMemory();

}  // namespace engine
