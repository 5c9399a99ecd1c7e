// The bytes the process holds from the heap now: the address sanitizer's
// count when the tests run under it, else the count kept in front of the C
// library's allocator by the program that asks (see live_heap.cpp).
#pragma once
#include <cstddef>

std::size_t live_heap_bytes();
