// The bytes the process holds from the heap now, as the allocator in use
// counts them: the address sanitizer's when the tests run under it, else
// the C library's.
#pragma once
#include <cstddef>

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
#else
#include <malloc.h>
#endif

inline std::size_t live_heap_bytes() {
#if defined(KVUI_TESTS_UNDER_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}
