#include "engine/core/memory.h"
#include "support/test.h"

namespace puffmere {
namespace {

// Kept where the compiler cannot see, so that it makes the allocation that the test counts.
char* volatile seen = nullptr;

// The driver's heap figure and the leak hunts rest on this count, whichever allocator the build links. What else the
// allocator does meanwhile (its caches of small blocks) moves it by a few kilobytes.
TEST(Memory, CountsWhatIsAllocatedUntilItIsFreed) {
    constexpr size_t block = 16 << 20, slack = 1 << 20;
    const size_t before = engine::allocatedBytes();
    auto large = std::make_unique<char[]>(block);
    seen = large.get();
    const size_t during = engine::allocatedBytes();
    EXPECT_GE(during + slack, before + block);

    large.reset();
    engine::returnFreeMemory();
    EXPECT_LE(engine::allocatedBytes() + block, during + slack);
}

}  // namespace
}  // namespace puffmere
