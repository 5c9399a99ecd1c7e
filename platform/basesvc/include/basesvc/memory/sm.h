// System-services memory: persistent and transient blocks, and named areas
// that are freed as a whole.
#pragma once
#include <cstddef>

using SM_area_id_t = int;
inline constexpr SM_area_id_t SM_null_area_id = -2;

// Creates a named area; `granule` is the size its blocks are carved in.
SM_area_id_t SM_create_area(const char *name, int granule);
bool SM_is_valid_area(SM_area_id_t area);
const char *SM_ask_area_name(SM_area_id_t area);
// Number of live blocks in an area (0 for an unknown area).
std::size_t SM_ask_area_block_count(SM_area_id_t area);
// Frees every block still in the area, then the area itself.
void SM_free_area(SM_area_id_t area);

// Blocks in an area; null when the area does not exist.
void *SM_alloc_in_area(SM_area_id_t area, std::size_t size);
void *SM_calloc_in_area(SM_area_id_t area, std::size_t count, std::size_t size);
void *SM_realloc_in_area(SM_area_id_t area, void *block, std::size_t size);

// Session-long blocks.
void *SM_alloc_persistent(std::size_t size);
void *SM_calloc_persistent(std::size_t count, std::size_t size);
void *SM_realloc_persistent(void *block, std::size_t size);
// Blocks for the duration of a call; the caller frees them.
void *SM_alloc(std::size_t size);

// Frees any block of this allocator, whatever its lifetime; null is ignored.
void SM_free(void *block);
// The area a block belongs to, or SM_null_area_id.
SM_area_id_t SM_ask_block_area(const void *block);

// A persistent copy of a string (null stays null); freed with SM_free.
char *SM_string_copy(const char *text);
// A persistent printf-style string; freed with SM_free.
char *SM_sprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Test support: forget every area and block count (blocks are released).
void SM__reset_for_tests();

// The selection area: the scratch memory of one pick, made when first
// asked for and freed as a whole when the pick is done.
SM_area_id_t SM_ask_selection_area();
void SM_free_selection_area();
