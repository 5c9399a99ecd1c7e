// The system-services allocator's C++ face: the standard-library allocator
// and the class-level operators that put C++ objects and their arrays on the
// persistent blocks of the memory service.
#pragma once
#include <cstddef>
#include <new>

#include "basesvc/memory/sm.h"

namespace Tarvex::Memory {

struct CppMemory {
  // Never null: an exhausted allocator raises std::bad_alloc.
  static void *Allocate(std::size_t size) {
    void *block = SM_alloc_persistent(size == 0 ? 1 : size);
    if (block == nullptr)
      throw std::bad_alloc();
    return block;
  }
  static void Free(void *block) noexcept { SM_free(block); }
};

// Standard-library allocator over CppMemory.
template <class T> struct SMAlloc {
  using value_type = T;
  SMAlloc() noexcept = default;
  template <class U> SMAlloc(const SMAlloc<U> &) noexcept {}
  T *allocate(std::size_t n) { return static_cast<T *>(CppMemory::Allocate(n * sizeof(T))); }
  void deallocate(T *block, std::size_t) noexcept { CppMemory::Free(block); }
  template <class U> bool operator==(const SMAlloc<U> &) const noexcept { return true; }
};

// The class-level operators that put an object and its arrays on CppMemory.
// Placement forms construct in place; the file-and-line forms ignore both.
struct CppObject {
  static void *operator new(std::size_t size) { return CppMemory::Allocate(size); }
  static void *operator new[](std::size_t size) { return CppMemory::Allocate(size); }
  static void operator delete(void *block) noexcept { CppMemory::Free(block); }
  static void operator delete[](void *block) noexcept { CppMemory::Free(block); }
  static void *operator new(std::size_t, void *place) noexcept { return place; }
  static void *operator new[](std::size_t, void *place) noexcept { return place; }
  static void operator delete(void *, void *) noexcept {}
  static void operator delete[](void *, void *) noexcept {}
  static void *operator new(std::size_t size, const char *, int) { return CppMemory::Allocate(size); }
  static void *operator new[](std::size_t size, const char *, int) {
    return CppMemory::Allocate(size);
  }
  static void operator delete(void *block, const char *, int) noexcept { CppMemory::Free(block); }
  static void operator delete[](void *block, const char *, int) noexcept {
    CppMemory::Free(block);
  }
};

} // namespace Tarvex::Memory
