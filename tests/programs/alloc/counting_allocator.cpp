// The replaced allocation functions of this test binary. They hand the work to glibc's own
// allocator (__libc_malloc and its kin), so that operator new is counted once, not again as the
// malloc beneath it.
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "allocation_count.h"

extern "C" {
// glibc's own allocator entry points; the replaced functions call these directly, so calling the
// replaced malloc here would count twice or recurse.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

// Every replaced function reads this flag; while it is false, calls pass straight through to glibc
// uncounted.
bool Counting = false;
alloc_test::AllocationCount Counted;

void countNew() {
    if (Counting) ++Counted.news;
}
void countMalloc() {
    if (Counting) ++Counted.mallocs;
}

// A size of 0 is raised to 1 so each new gets its own block; a null result from glibc becomes
// std::bad_alloc.
void* newBlock(size_t size) {
    countNew();
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// The alignment value is handed to __libc_memalign as a plain size.
void* newAlignedBlock(size_t size, std::align_val_t alignment) {
    countNew();
    if (void* p = __libc_memalign(static_cast<size_t>(alignment), size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace alloc_test {

// The tally is cleared before the flag is set, so a count always starts from zero.
void startCounting() {
    Counted = {};
    Counting = true;
}

// The flag is cleared first, so nothing done after stop is counted.
AllocationCount stopCounting() {
    Counting = false;
    return Counted;
}

}  // namespace alloc_test

extern "C" {

// Unlike operator new, a size of 0 is passed on unchanged.
void* malloc(size_t size) {
    countMalloc();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    countMalloc();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    countMalloc();
    return __libc_realloc(p, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    countMalloc();
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size) {
    countMalloc();
    return __libc_memalign(alignment, size);
}
// On failure it returns ENOMEM and leaves *result as it was.
int posix_memalign(void** result, size_t alignment, size_t size) {
    countMalloc();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *result = p;
    return 0;
}
// Frees are not counted: the tally holds allocations only.
void free(void* p) { __libc_free(p); }

}  // extern "C"

void* operator new(size_t size) { return newBlock(size); }
void* operator new[](size_t size) { return newBlock(size); }
// The nothrow forms count like the others but return null on failure instead of throwing.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    countNew();
    return __libc_malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    countNew();
    return __libc_malloc(size ? size : 1);
}
void* operator new(size_t size, std::align_val_t alignment) { return newAlignedBlock(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return newAlignedBlock(size, alignment); }

// Every delete form ignores size and alignment and gives the block to __libc_free, which also
// takes the blocks from __libc_memalign.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }
