#include "engine/core/memory.h"

// The sanitizers' builds allocate with the sanitizers' own allocator, the others with jemalloc; each is asked itself.
#if defined(__SANITIZE_ADDRESS__)
#define PUFFMERE_SANITIZER_ALLOCATOR
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PUFFMERE_SANITIZER_ALLOCATOR
#endif
#endif

#if defined(PUFFMERE_SANITIZER_ALLOCATOR)
#include <sanitizer/allocator_interface.h>
#elif defined(PUFFMERE_JEMALLOC)
#include <jemalloc/jemalloc.h>

#include <cstdint>
#include <string>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "engine/core/thread_lag.h"

namespace engine {
namespace {

// The thread that destroys what it is handed, in turn, started at the first hand-over. It lasts as long as the program,
// so that what is handed over while the program ends has a thread to go to.
class Freeing {
public:
    // A child forked from the program (the bot's trials, the kill tests) has none of its threads: it starts with
    // nothing waiting, which the fork waits for, and starts a thread of its own at its first hand-over.
    Freeing() { ::pthread_atfork(beforeFork, afterForkInParent, afterForkInChild); }

    void handOver(std::shared_ptr<void> object) {
        {
            const std::lock_guard lock(mutex_);
            if (!started_) std::thread([this] { work(); }).detach();
            started_ = true;
            waiting_.push_back(std::move(object));
            ++handed_;
        }
        changed_.notify_all();
    }

    void finish() {
        std::unique_lock lock(mutex_);
        if (freed_ == handed_) return;
        ++finishing_;
        changed_.wait(lock, [&] { return freed_ == handed_; });
        --finishing_;
    }

    size_t freed() {
        const std::lock_guard lock(mutex_);
        return freed_;
    }

    size_t finishing() {
        const std::lock_guard lock(mutex_);
        return finishing_;
    }

private:
    // The lock is held through the fork, so that nothing is handed over meanwhile.
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return !waiting_.empty(); });
            std::vector<std::shared_ptr<void>> taken = std::exchange(waiting_, {});
            lock.unlock();
            lagBeforeJob();
            const size_t count = taken.size();
            taken.clear();
            lock.lock();
            freed_ += count;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<void>> waiting_;
    size_t handed_ = 0, freed_ = 0, finishing_ = 0;
    bool started_ = false;
};

Freeing& freeing() {
    static Freeing& kept = *new Freeing;
    return kept;
}

void Freeing::beforeFork() {
    Freeing& kept = freeing();
    std::unique_lock lock(kept.mutex_);
    kept.changed_.wait(lock, [&] { return kept.freed_ == kept.handed_; });
    lock.release();
}

void Freeing::afterForkInParent() { freeing().mutex_.unlock(); }

void Freeing::afterForkInChild() {
    Freeing& kept = freeing();
    new (&kept.mutex_) std::mutex;
    new (&kept.changed_) std::condition_variable;
    kept.started_ = false;
    kept.finishing_ = 0;
}

}  // namespace

namespace detail {
void handOver(std::shared_ptr<void> object) { freeing().handOver(std::move(object)); }
}  // namespace detail

void finishFreeing() { freeing().finish(); }

size_t freedLater() { return freeing().freed(); }

size_t waitingForFreeing() { return freeing().finishing(); }

namespace {

#if defined(PUFFMERE_SANITIZER_ALLOCATOR)

void purge() { __sanitizer_purge_allocator(); }

size_t counted() { return __sanitizer_get_current_allocated_bytes(); }

#elif defined(PUFFMERE_JEMALLOC)

void purge() {
    static const std::string purge = "arena." + std::to_string(MALLCTL_ARENAS_ALL) + ".purge";
    mallctl(purge.c_str(), nullptr, nullptr, nullptr, 0);
}

size_t counted() {
    // Blocks that this thread's cache keeps for later count as allocated until they go back to their arena; the
    // statistics are a snapshot, which a new epoch takes anew.
    mallctl("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
    uint64_t epoch = 1;
    size_t size = sizeof(epoch);
    mallctl("epoch", &epoch, &size, &epoch, size);
    size_t allocated = 0;
    size = sizeof(allocated);
    return mallctl("stats.allocated", &allocated, &size, nullptr, 0) == 0 ? allocated : 0;
}

#elif defined(__GLIBC__)

void purge() { malloc_trim(0); }

size_t counted() { return mallinfo2().uordblks; }

#else

void purge() {}

size_t counted() { return 0; }

#endif

}  // namespace

void returnFreeMemory() {
    finishFreeing();
    purge();
}

size_t allocatedBytes() {
    finishFreeing();
    return counted();
}

}  // namespace engine
