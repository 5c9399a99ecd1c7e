// Byte-order conversion between the machine-independent order of shared
// files and this machine's order.
#include "basesvc/session/mach.h"

#include <bit>

namespace {

// One setting for the whole process. A reader sets it and later restores the value
// MACH_set_conversion returned.
MACH_conversion_t g_conversion = MACH_NO_CONVERSION;

// On a big-endian machine the two orders agree. Elsewhere the bytes are reversed: 0x01020304
// becomes 0x04030201.
std::int32_t independent_to_local(std::int32_t value) {
  if constexpr (std::endian::native == std::endian::big)
    return value;
  return static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(value)));
}

} // namespace

MACH_conversion_t MACH_set_conversion(MACH_conversion_t conversion) {
  const MACH_conversion_t previous = g_conversion;
  g_conversion = conversion;
  return previous;
}

MACH_conversion_t MACH_ask_conversion() { return g_conversion; }

std::int32_t MACH_convert_int(std::int32_t value) {
  return g_conversion == MACH_INDEPENDENT_TO_LOCAL ? independent_to_local(value) : value;
}

// Null values are ignored, and a count of 0 changes nothing.
void MACH_convert_ints(std::int32_t *values, std::size_t count) {
  if (values == nullptr)
    return;
  for (std::size_t i = 0; i < count; ++i)
    values[i] = MACH_convert_int(values[i]);
}

// The swap is its own inverse.
std::int32_t MACH_to_independent(std::int32_t value) { return independent_to_local(value); }
