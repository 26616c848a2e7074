#include "engine/core/memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "support/test.h"

namespace puffmere {
namespace {

// Kept where the compiler cannot see, so that it makes the allocation that the test counts.
char* volatile seen = nullptr;

// How long any wait of these tests may take on any machine at any load: one that comes to it meets a fault, which
// fails the test rather than hanging it.
constexpr auto patience = std::chrono::seconds(30);

// Whether the condition came to hold within the patience.
bool inTime(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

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

// Only what is moved in is handed over: an object that the frame still names would be copied on its thread, and then
// freed there.
template <class T>
concept FreedLater = requires(T&& object) { engine::freeLater(std::forward<T>(object)); };
static_assert(FreedLater<Watched>);
static_assert(!FreedLater<Watched&>, "an lvalue is copied on the frame's thread");
static_assert(!FreedLater<const Watched&>, "an lvalue is copied on the frame's thread");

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

// An object that destroys itself slowly: it begins, and then waits until a thread waits for the freeing to finish, or
// has stopped waiting without it. What it tells outlives the test, which may end before it does.
struct Slow {
    struct Told {
        std::atomic<bool> begun = false, returned = false, destroyed = false, gaveUp = false;
    };
    std::shared_ptr<Told> told = std::make_shared<Told>();
    Slow() = default;
    Slow(Slow&&) = default;
    ~Slow() {
        if (!told) return;
        told->begun = true;
        told->gaveUp = !inTime([&] { return told->returned || engine::waitingForFreeing() > 0; });
        told->destroyed = true;
    }
};

// A count of memory waits also for what the freeing thread has taken and is in the middle of destroying, not only for
// what it has yet to take: so the count does not depend on that thread's pace.
TEST(Memory, FinishingWaitsForWhatTheFreeingThreadIsInTheMiddleOfDestroying) {
    Slow slow;
    const std::shared_ptr<Slow::Told> told = slow.told;
    engine::freeLater(std::move(slow));
    ASSERT_TRUE(inTime([&] { return told->begun.load(); })) << "the freeing thread never took it";
    // The thread goes its own way if its wait never ends, holding nothing of the test's.
    auto returned = std::make_shared<std::promise<bool>>();
    std::future<bool> destroyedWhenReturned = returned->get_future();
    std::thread([told, returned] {
        engine::finishFreeing();
        const bool destroyed = told->destroyed;
        told->returned = true;
        returned->set_value(destroyed);
    }).detach();
    ASSERT_EQ(destroyedWhenReturned.wait_for(patience), std::future_status::ready) << "the wait never ended";
    EXPECT_TRUE(destroyedWhenReturned.get()) << "the wait ended while the object was being destroyed";
    EXPECT_FALSE(told->gaveUp) << "the wait was never told";
    engine::finishFreeing();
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
    if (!inTime([&] { return waitpid(child, &status, WNOHANG) != 0; })) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child never ended";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "freed in the child, on another thread";
}

}  // namespace
}  // namespace puffmere
