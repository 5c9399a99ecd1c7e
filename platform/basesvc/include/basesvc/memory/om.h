// The object manager: classes with a parent, constructor tables and
// methods by (group, number); objects with a tag; sets with a root object;
// and cascading methods built from a class's ancestry.
#pragma once
#include <cstdint>

struct OM_class_s;
struct OM_object_s;
struct OM_set_s;
using OM_tag_t = std::uint32_t;

// The root class of classes with methods.
inline constexpr const char *OM_METHODIC_OBJECT_CLASS = "OM_methodic_object";

using OM_method_fn_t = void (*)(OM_object_s *object);
using OM_constructor_fn_t = void (*)();

// Defines a class (or answers the one of that name); null parent for a
// root class. OM_METHODIC_OBJECT_CLASS always exists.
OM_class_s *OM_define_class(const char *name, OM_class_s *parent);
OM_class_s *OM_lookup_class(const char *name);
const char *OM_ask_class_name(const OM_class_s *cls);
// Entry `index` (0 to 7) of the class's constructor table.
void OM_set_constructor(OM_class_s *cls, int index, OM_constructor_fn_t fn);
OM_constructor_fn_t OM_ask_constructor(const OM_class_s *cls, int index);
// The class's own method (group, number), or null.
void OM_set_method(OM_class_s *cls, int group, int method, OM_method_fn_t fn);

// A new object of the class with a fresh tag; null for a null class.
// Objects of the classes the user interface defines are tagged from a
// range of their own, above every tag of the model's parts and objects, so
// that one tag never names two things.
inline constexpr OM_tag_t OM_FIRST_OBJECT_TAG = 0x40000000u;
OM_object_s *OM_create_object(OM_class_s *cls);
OM_tag_t OM_ask_object_tag(const OM_object_s *object);
OM_class_s *OM_ask_object_class(const OM_object_s *object);

// Builds a cascade: the method's functions of the classes from `base` down
// to `cls` (base first when `base_first`, else `cls` first), skipping
// classes without one. *count gets their number and *functions an array the
// object manager keeps for the session. A class that does not descend from
// `base` gives an empty cascade.
void OM_init_cascading_method(OM_class_s *cls, int group, int method, OM_class_s *base,
                              bool base_first, int *count, OM_method_fn_t **functions);

// Sets of objects and their root object.
OM_set_s *OM_create_set(void *unused);
OM_object_s *OM_create_root_object(OM_set_s *set, const char *tag_file);
OM_object_s *OM_ask_root_object(const OM_set_s *set);

// Test support: how many cascades were built, and forget everything.
int OM__cascades_built_for_tests();
void OM__reset_for_tests();
