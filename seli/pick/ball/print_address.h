// Addresses in the selection printers: "0x" and hex digits, once. The C
// library's %p carries its own prefix (and writes "(nil)" for none), which
// the printers' "0x" formats would double.
#pragma once
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <type_traits>

struct SEL__address_text_s {
  char text[2 + 2 * sizeof(std::uintptr_t) + 1];
};

template <typename T> SEL__address_text_s SEL__address_text(T p) {
  std::uintptr_t bits = 0;
  if constexpr (std::is_function_v<std::remove_pointer_t<T>>)
    bits = reinterpret_cast<std::uintptr_t>(reinterpret_cast<const void *>(p));
  else
    bits = reinterpret_cast<std::uintptr_t>(static_cast<const void *>(p));
  SEL__address_text_s a{};
  std::snprintf(a.text, sizeof a.text, "0x%" PRIxPTR, bits);
  return a;
}
