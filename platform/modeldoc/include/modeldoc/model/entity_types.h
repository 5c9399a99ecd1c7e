// The names of the object model's entity types and their numbers (the
// numbers RM_ask_entity_type_and_subtype answers and type filters index).
#pragma once

struct RM_entity_type_name_s {
  const char *name; // "RM_point_type", ...
  int type;
};

inline constexpr int RM_ENTITY_TYPE_NAME_COUNT = 241;

// The solid type: a body (subtype 0), a face (2) or an edge (3).
inline constexpr int RM_SOLID_TYPE = 70;

// The table of every named entity type, in a fixed order; `count` gets
// its length.
const RM_entity_type_name_s *RM_ask_entity_type_names(int *count);
