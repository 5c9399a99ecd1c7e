// The finite-element object library's classes of loads, boundary
// conditions and mesh recipes, and the integer attributes of its objects.
// Objects are those the model file gives ("load", "arrows" and
// "meshrecipe" lines).
#pragma once
#include <cstdint>

using SFEM_object_t = std::uint32_t;
using SFEM_class_t = std::uint16_t;

inline constexpr SFEM_class_t SFEM_lbc_c = 1;  // loads and boundary conditions
inline constexpr SFEM_class_t SFEM_load_c = 2; // derived from SFEM_lbc_c
inline constexpr SFEM_class_t SFEM_mesh_recipe_c = 3;
inline constexpr SFEM_class_t SFEM_conn_mesh_recipe_c = 4;      // from SFEM_mesh_recipe_c
inline constexpr SFEM_class_t SFEM_conn_weld_mesh_recipe_c = 5; // from SFEM_conn_mesh_recipe_c

// The number of arrow groups of a load.
inline constexpr int ATT_arrow_count__SFEM3421 = 3421;

// An object's class: the first 16-bit word of the object; 0 for none.
SFEM_class_t SFEM_ask_class(SFEM_object_t object);
// Whether a class is the other or derived from it.
bool SFEM_is_subclass(SFEM_class_t c, SFEM_class_t of);
// An integer attribute of an object; false when it has none.
bool SFEM_ask_int(SFEM_object_t object, int attribute, int *value);
