#include "engine/core/memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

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

// A block of pixels' size that notes the thread that freed it.
struct Watched {
    std::shared_ptr<std::thread::id> freedOn = std::make_shared<std::thread::id>();
    std::vector<char> block = std::vector<char>(16 << 20, 1);
    Watched() = default;
    Watched(Watched&&) = default;
    ~Watched() {
        if (!block.empty()) *freedOn = std::this_thread::get_id();
    }
};

// What the frames let go of in tens of megabytes goes back to the system on another thread, and every count of memory
// waits for it, so that the count is the same however far that thread has come.
TEST(Memory, WhatIsFreedLaterIsFreedOnAnotherThreadBeforeItIsCounted) {
    constexpr size_t slack = 1 << 20;
    const size_t before = engine::allocatedBytes(), freed = engine::freedLater();
    Watched watched;
    const auto freedOn = watched.freedOn;
    const size_t during = engine::allocatedBytes();
    ASSERT_GE(during + slack, before + watched.block.size());

    engine::freeLater(std::move(watched));
    EXPECT_LE(engine::allocatedBytes(), before + slack) << "counted once it is freed";
    EXPECT_EQ(engine::freedLater(), freed + 1);
    EXPECT_NE(*freedOn, std::thread::id()) << "freed";
    EXPECT_NE(*freedOn, std::this_thread::get_id());
}

// A child forked once the freeing thread runs, and perhaps while it frees, has no such thread: it frees what it hands
// over on one of its own, and its counts of memory wait for that, rather than for a thread that it lacks.
TEST(Memory, AForkedChildFreesLaterOnAThreadOfItsOwn) {
    engine::freeLater(Watched());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Watched watched;
        const auto freedOn = watched.freedOn;
        const size_t freed = engine::freedLater();
        engine::freeLater(std::move(watched));
        engine::finishFreeing();
        const bool elsewhere = *freedOn != std::thread::id() && *freedOn != std::this_thread::get_id();
        _exit(elsewhere && engine::freedLater() == freed + 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "freed in the child, on another thread";
}

}  // namespace
}  // namespace puffmere
