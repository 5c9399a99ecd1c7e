// The object manager's schemas: named schemas of classes derived from other
// classes, each with its attributes; classes and attributes have ids, which
// a schema may force to fixed values. The built-in class "OM_tagged_object"
// with its own attributes exists in every session.
#pragma once
#include <cstdint>
#include <vector>

using OM_id_t = std::uint32_t;
inline constexpr OM_id_t OM_NULL_ID = 0;

// Attribute kinds as callers pass them.
inline constexpr int OM_ATTR_SHORT = 2;
inline constexpr int OM_ATTR_INT = 3;
inline constexpr int OM_ATTR_REFERENCE = 4;
inline constexpr int OM_ATTR_DOUBLE = 6;
inline constexpr int OM_ATTR_TAG = 9;
inline constexpr int OM_ATTR_POINTER = 15;

struct OM_attribute_info_s {
  OM_id_t id;
  OM_id_t owner_class;
  int kind;
  int array_size;       // 0 for a single value
  OM_id_t target_class; // for references
  std::uint32_t properties;
  int flags;
};

// The schema of a name, 0 when there is none.
OM_id_t OM_ask_schema(const char *name);
// A new schema; 0 when the name is taken or empty.
OM_id_t OM_create_schema(const char *name, int version);
int OM_ask_schema_version(OM_id_t schema);
// A new class in a schema, derived from a class named `parent`; 0 when the
// schema or the parent does not exist, or the name is taken.
OM_id_t OM_create_class(OM_id_t schema, const char *name, const char *parent,
                        std::uint32_t property);
// A new attribute of a class; 0 when the class does not exist or already
// has an attribute of that name.
OM_id_t OM_create_attribute(OM_id_t owner_class, const char *name, int kind, int array_size,
                            OM_id_t target_class, std::uint32_t properties, int flags);
// Gives a class or an attribute a fixed id of its schema; false when the
// schema already gives that id to another one or the old id names nothing.
// Fixed ids are per schema: when another schema holds the number, the class
// or attribute keeps its id in use and answers to the fixed one below.
bool OM_force_class_id(OM_id_t current, OM_id_t fixed);
bool OM_force_attribute_id(OM_id_t current, OM_id_t fixed);
// The fixed id of a class or attribute in its schema (the id itself when
// it has none), and the class or attribute of a schema's fixed id (0 when
// none).
OM_id_t OM_ask_fixed_id(OM_id_t id);
OM_id_t OM_lookup_fixed_id(OM_id_t schema, OM_id_t fixed);
// Lookups by name across all schemas; the attribute lookup follows the
// class's parents.
OM_id_t OM_special_lookup_class(const char *name);
OM_id_t OM_special_lookup_attribute(OM_id_t owner_class, const char *name);
bool OM_ask_attribute_info(OM_id_t attribute, OM_attribute_info_s *out);
std::uint32_t OM_ask_class_property(OM_id_t owner_class);
OM_id_t OM_ask_class_parent(OM_id_t owner_class);
// The class whose descriptor (methods) a class uses; itself by default.
void OM_set_class_descriptor(OM_id_t owner_class, OM_id_t descriptor_of);
OM_id_t OM_ask_class_descriptor(OM_id_t owner_class);
int OM_ask_class_count(OM_id_t schema);
// A class's own attributes, in creation order.
std::vector<OM_id_t> OM_ask_class_attribute_ids(OM_id_t owner_class);
int OM_ask_attribute_count(OM_id_t owner_class);

// Test support: back to the built-in class alone.
void OM__reset_schemas_for_tests();
