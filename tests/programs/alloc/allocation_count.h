// Counting heap allocations in this test binary: the global operator new and delete and the C
// allocation functions are replaced by ones that count while counting is switched on and hand the
// work to the C library's own allocator.
#pragma once

namespace alloc_test {

struct AllocationCount {
    long news = 0;     // operator new and new[], every form
    long mallocs = 0;  // malloc, calloc, realloc, aligned_alloc, posix_memalign, memalign
    long total() const { return news + mallocs; }
};

// Counting is switched on between start and stop; stop gives what was counted since start.
void startCounting();
AllocationCount stopCounting();

}  // namespace alloc_test
