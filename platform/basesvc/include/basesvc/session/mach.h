// Byte order of 32-bit integers in files shared between machines. Files
// keep integers in the machine-independent order (most significant byte
// first); a reader switches the conversion on while it reads such a file.
#pragma once
#include <cstddef>
#include <cstdint>

enum MACH_conversion_t : int {
  MACH_NO_CONVERSION = 0,
  // Integers read from a file in the machine-independent order become
  // integers of this machine.
  MACH_INDEPENDENT_TO_LOCAL = 1,
};

// Sets the conversion; answers the one it replaces.
MACH_conversion_t MACH_set_conversion(MACH_conversion_t conversion);
MACH_conversion_t MACH_ask_conversion();

// One integer, or `count` integers in place, under the current conversion.
std::int32_t MACH_convert_int(std::int32_t value);
void MACH_convert_ints(std::int32_t *values, std::size_t count);
// The machine-independent form of a local integer (for writers).
std::int32_t MACH_to_independent(std::int32_t value);
