// The count behind live_heap_bytes(). Without the address sanitizer, a
// test program that asks for it (this file comes from the support archive
// only into those) takes over the C library's allocation functions, hands
// each call on to the library's own and counts the bytes of every block
// made and freed. The library's own figures will not do: mallinfo2 counts a
// block freed into the calling thread's cache as still in use, and one taken
// back from that cache as nothing new (the same work could read hundreds of
// bytes more after than before, and a block kept by mistake none), and it
// leaves out the large blocks the library maps on their own.
#include "live_heap.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVUI_TESTS_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KVUI_TESTS_UNDER_ASAN 1
#endif

#if defined(KVUI_TESTS_UNDER_ASAN)
#include <sanitizer/allocator_interface.h>

std::size_t live_heap_bytes() { return __sanitizer_get_current_allocated_bytes(); }

#else
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>

// The C library's allocator under its own names.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void *__libc_valloc(std::size_t size);
void *__libc_pvalloc(std::size_t size);
void __libc_free(void *block);
}

namespace {

// Only a sum: it orders nothing else.
std::atomic<std::size_t> live_bytes{0};

void *counted(void *block) {
  if (block != nullptr)
    live_bytes.fetch_add(malloc_usable_size(block), std::memory_order_relaxed);
  return block;
}

void uncount(void *block) {
  if (block != nullptr)
    live_bytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
}

bool valid_alignment(std::size_t alignment) {
  return alignment != 0 && (alignment & (alignment - 1)) == 0 && alignment % sizeof(void *) == 0;
}

} // namespace

std::size_t live_heap_bytes() { return live_bytes.load(std::memory_order_relaxed); }

extern "C" {

void *malloc(std::size_t size) noexcept { return counted(__libc_malloc(size)); }

void *calloc(std::size_t count, std::size_t size) noexcept { return counted(__libc_calloc(count, size)); }

void free(void *block) noexcept {
  uncount(block);
  __libc_free(block);
}

void *realloc(void *block, std::size_t size) noexcept {
  const std::size_t had = block != nullptr ? malloc_usable_size(block) : 0;
  void *moved = __libc_realloc(block, size);
  // A null answer frees the block only when no size was asked for; else the
  // block is left as it was.
  if (moved == nullptr && size != 0)
    return nullptr;
  live_bytes.fetch_sub(had, std::memory_order_relaxed);
  return counted(moved);
}

void *reallocarray(void *block, std::size_t count, std::size_t size) noexcept {
  std::size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, total);
}

void *memalign(std::size_t alignment, std::size_t size) noexcept {
  return counted(__libc_memalign(alignment, size));
}

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void **block, std::size_t alignment, std::size_t size) noexcept {
  if (!valid_alignment(alignment))
    return EINVAL;
  void *made = __libc_memalign(alignment, size);
  if (made == nullptr)
    return ENOMEM;
  *block = counted(made);
  return 0;
}

void *valloc(std::size_t size) noexcept { return counted(__libc_valloc(size)); }

void *pvalloc(std::size_t size) noexcept { return counted(__libc_pvalloc(size)); }

} // extern "C"
#endif
