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

namespace engine {

#if defined(PUFFMERE_SANITIZER_ALLOCATOR)

void returnFreeMemory() { __sanitizer_purge_allocator(); }

size_t allocatedBytes() { return __sanitizer_get_current_allocated_bytes(); }

#elif defined(PUFFMERE_JEMALLOC)

void returnFreeMemory() {
    static const std::string purge = "arena." + std::to_string(MALLCTL_ARENAS_ALL) + ".purge";
    mallctl(purge.c_str(), nullptr, nullptr, nullptr, 0);
}

size_t allocatedBytes() {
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

void returnFreeMemory() { malloc_trim(0); }

size_t allocatedBytes() { return mallinfo2().uordblks; }

#else

void returnFreeMemory() {}

size_t allocatedBytes() { return 0; }

#endif

}  // namespace engine
