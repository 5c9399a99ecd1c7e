// The object manager: schemas of classes with ids (a schema may force fixed
// ids onto its classes and attributes), classes with properties, operation
// tables (class descriptors) inherited from the base class, constructor
// tables, methods by (group, number) and the cascades built from them;
// objects with one value per attribute, journalled for undo (OM_log before a
// change); tag files with root objects; sets, hashed sets and string maps.
//
// The built-in classes exist in every session: "OM_object" (holding the
// standard attributes), "OM_methodic_object" below it, "OM_storable_object"
// below that, and below it "OM_tagged_object", "OM_set" and
// "OM_string_object_map".
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using OM_id_t = std::uint32_t;
using OM_tag_t = std::uint32_t;
inline constexpr OM_id_t OM_NULL_ID = 0;

inline constexpr const char *OM_OBJECT_CLASS = "OM_object";
inline constexpr const char *OM_METHODIC_OBJECT_CLASS = "OM_methodic_object";
inline constexpr const char *OM_STORABLE_OBJECT_CLASS = "OM_storable_object";
inline constexpr const char *OM_TAGGED_OBJECT_CLASS = "OM_tagged_object";
inline constexpr const char *OM_SET_CLASS = "OM_set";
inline constexpr const char *OM_STRING_OBJECT_MAP_CLASS = "OM_string_object_map";

// Attribute types as callers pass them.
inline constexpr int OM_ATTR_LOGICAL = 0;
inline constexpr int OM_ATTR_SHORT = 2;
inline constexpr int OM_ATTR_INT = 3;
inline constexpr int OM_ATTR_REFERENCE = 4;
inline constexpr int OM_ATTR_DOUBLE = 6;
inline constexpr int OM_ATTR_TAG = 9;
inline constexpr int OM_ATTR_TEXT = 13;
inline constexpr int OM_ATTR_POINTER = 15;
inline constexpr int OM_ATTR_REFERENCE_ARRAY = 18;
// An array attribute whose length is set at run time.
inline constexpr int OM_VARIABLE_LENGTH = -1;

// ---- Schemas, classes and attributes -------------------------------------------

struct OM_attribute_info_s {
  OM_id_t id;
  OM_id_t owner_class;
  int kind;
  int array_size;       // 0 for a single value, OM_VARIABLE_LENGTH for a variable array
  OM_id_t target_class; // for references
  std::uint32_t properties;
  int flags;
};

// The schema of a name, 0 when there is none.
OM_id_t OM_ask_schema(const char *name);
inline OM_id_t OM_lookup_schema(const char *name) { return OM_ask_schema(name); }
// A new schema; 0 when the name is taken or empty. A new schema is current.
OM_id_t OM_create_schema(const char *name, int version);
int OM_ask_schema_version(OM_id_t schema);
// The schema of that name when it is current (made or booted in this
// session), else 0.
OM_id_t OM_lookup_current_schema(const char *name);
// A new class in a schema, derived from a class named `parent`; 0 when the
// schema or the parent does not exist, or the name is taken.
OM_id_t OM_create_class(OM_id_t schema, const char *name, const char *parent,
                        std::uint32_t property);
// Adds a property bit to a class.
void OM_set_class_property(OM_id_t owner_class, std::uint32_t property);
// A new attribute of a class; 0 when the class does not exist or already
// has an attribute of that name.
OM_id_t OM_create_attribute(OM_id_t owner_class, const char *name, int kind, int array_size,
                            OM_id_t target_class, std::uint32_t properties, int flags);
// Gives a class or an attribute a fixed id of its schema; false when the
// schema already gives that id to another one or the old id names nothing.
// Fixed ids are per schema: when another schema holds the number, the class
// or attribute keeps its id in use and answers to the fixed one below.
bool OM_force_set_object_id(OM_id_t current, OM_id_t fixed);
OM_id_t OM_ask_fixed_id(OM_id_t id);
OM_id_t OM_lookup_fixed_id(OM_id_t schema, OM_id_t fixed);
// Lookups by name across all schemas; the attribute lookup follows the
// class's parents.
OM_id_t OM_special_lookup_class(const char *name);
OM_id_t OM_special_lookup_attribute(OM_id_t owner_class, const char *name);
inline OM_id_t OM_lookup_attribute(OM_id_t owner_class, const char *name) {
  return OM_special_lookup_attribute(owner_class, name);
}
bool OM_ask_attribute_p(OM_id_t attribute, OM_attribute_info_s *out);
// Attributes of one name in one schema share one id variable: the
// attribute of that name that `owner_class` (or a parent) has, when it is
// another attribute of the same schema; else 0.
OM_id_t OM_ask_same_named_attribute(OM_id_t owner_class, OM_id_t attribute);
std::uint32_t OM_ask_class_property(OM_id_t owner_class);
OM_id_t OM_ask_class_parent(OM_id_t owner_class);
OM_id_t OM_ask_class_schema(OM_id_t owner_class);
const char *OM_ask_class_name(OM_id_t owner_class);
// Whether `owner_class` is `ancestor` or derives from it.
bool OM_is_subclass(OM_id_t owner_class, OM_id_t ancestor);
// The class and its superclasses, the class first and the top class last;
// empty for an unknown class.
std::vector<OM_id_t> OM_ask_superclasses(OM_id_t owner_class);
// The class whose operations a class uses; itself by default.
void OM_set_class_descriptor(OM_id_t owner_class, OM_id_t descriptor_of);
OM_id_t OM_ask_class_descriptor(OM_id_t owner_class);
int OM_ask_class_count(OM_id_t schema);
// A class's own attributes, in creation order.
std::vector<OM_id_t> OM_ask_class_attribute_ids(OM_id_t owner_class);
int OM_ask_attribute_count(OM_id_t owner_class);

// ---- Operation tables ------------------------------------------------------------
// A class's table of operations: a record of `size` bytes of function
// pointers, laid out as the caller's record type (a derived class's record
// begins with its base's). Made once per class: it starts as a copy of the
// base class's table (the inherited operations), the rest null; the caller
// then stores its own operations in it. A size of 0 makes it as large as
// the base's. Null for an unknown class.
void *OM_init_class_descriptor(OM_id_t owner_class, OM_id_t base_class, std::size_t size);
// The table of the class (as made by OM_init_class_descriptor), null when
// none was made.
void *OM_ask_descriptor_table(OM_id_t owner_class);
// The table of the class's base class: where an operation calls the one it
// overrides.
void *OM_ask_super_descriptor(OM_id_t owner_class);
// The table an object's class uses (its descriptor class's), null for none.
void *OM_ask_object_table(OM_tag_t object);

// ---- Classes by record: constructor tables, methods and cascades ----------------
struct OM_class_s;
struct OM_object_s;
struct OM_set_s;
using OM_method_fn_t = void (*)(OM_object_s *object);
using OM_constructor_fn_t = void (*)();

// Defines a class (or answers the one of that name) in no schema; null
// parent for a class below "OM_object".
OM_class_s *OM_define_class(const char *name, OM_class_s *parent);
OM_class_s *OM_lookup_class(const char *name);
OM_class_s *OM_ask_class_of_class_id(OM_id_t owner_class);
OM_id_t OM_ask_class_id(const OM_class_s *cls);
const char *OM_ask_class_name(const OM_class_s *cls);
// Entry `index` (0 to 7) of the class's constructor table.
void OM_set_constructor(OM_class_s *cls, int index, OM_constructor_fn_t fn);
OM_constructor_fn_t OM_ask_constructor(const OM_class_s *cls, int index);
// The class's own method (group, number), or null.
void OM_set_method(OM_class_s *cls, int group, int method, OM_method_fn_t fn);
// Builds a cascade: the method's functions of the classes from `base` down
// to `cls` (base first when `base_first`, else `cls` first), skipping
// classes without one. *count gets their number and *functions an array the
// object manager keeps for the session. A class that does not descend from
// `base` gives an empty cascade.
void OM_init_cascading_method(OM_class_s *cls, int group, int method, OM_class_s *base,
                              bool base_first, int *count, OM_method_fn_t **functions);

// ---- Objects ---------------------------------------------------------------------
// Objects are tagged from a range of their own, above every tag of the
// model's parts and objects, so that one tag never names two things. Tag
// files are numbered just below them.
inline constexpr OM_tag_t OM_FIRST_FILE_TAG = 0x1F000000u;
inline constexpr OM_tag_t OM_FIRST_OBJECT_TAG = 0x20000000u;

// Tag files: named files of objects, each with one root object.
OM_tag_t TAG_create_file(const char *name);
OM_tag_t TAG_ask_file(const char *name);
bool OM_create_root_object(OM_tag_t file, OM_tag_t object);
OM_tag_t OM_ask_root_of_file(OM_tag_t file);
// The file of the session's own objects (those not made in a file).
OM_tag_t OM_ask_session_file();

// A new object of a class in a file, its values zero; 0 for an unknown
// class or file.
OM_tag_t OM_create_object_in_file(OM_id_t owner_class, OM_tag_t file);
// A new object in the session's file: by id (0 on failure) or by record.
// `OM_create_object` marks the object as being made until
// OM_end_creation: changes to it are not logged on their own, as the
// making is.
OM_tag_t OM_create_object_of_class(OM_id_t owner_class);
OM_object_s *OM_create_object(OM_class_s *cls);
void OM_end_creation(OM_tag_t object);
bool OM_is_being_created(OM_tag_t object);
OM_object_s *OM_ask_object(OM_tag_t object);
OM_tag_t OM_ask_object_tag(const OM_object_s *object);
OM_class_s *OM_ask_object_class(const OM_object_s *object);
// Whether a tag names a live object, and its class.
bool OM_is_live_object(OM_tag_t object);
OM_id_t OM_ask_class_of_object(OM_tag_t object);
OM_tag_t OM_ask_file_of_object(OM_tag_t object);
// Whether the object is live and of the class or one below it.
bool OM_check_ptr_class(OM_tag_t object, OM_id_t owner_class);
// How many live objects of the class there are.
int OM_ask_object_count(OM_id_t owner_class);

// Journaling. `OM_is_logged`: logged or made since the last mark.
void OM_log(OM_tag_t object);
// Logs the object before a change unless it is still being created.
void OM__log(OM_tag_t object);
bool OM_is_logged(OM_tag_t object);

// Values. Integers stand for the short, int, logical and tag kinds;
// references hold the tag of another object; arrays are read and written by
// index. An unknown object or attribute reads 0 and writes nothing. Writing
// logs the object first.
std::int64_t OM_ask_int(OM_tag_t object, OM_id_t attribute);
void OM_set_int(OM_tag_t object, OM_id_t attribute, std::int64_t value);
double OM_ask_double(OM_tag_t object, OM_id_t attribute, int index = 0);
void OM_set_double(OM_tag_t object, OM_id_t attribute, double value, int index = 0);
void *OM_ask_pointer(OM_tag_t object, OM_id_t attribute);
void OM_set_pointer(OM_tag_t object, OM_id_t attribute, void *value);
OM_tag_t OM_ask_tag(OM_tag_t object, OM_id_t attribute);
void OM_set_tag(OM_tag_t object, OM_id_t attribute, OM_tag_t value);
// Text values (type 13), single or per element of an array; null reads as
// null. The object manager keeps its own copy.
void OM_set_string(OM_tag_t object, OM_id_t attribute, const char *text);
const char *OM_ask_string(OM_tag_t object, OM_id_t attribute);
void OM_set_string_elem(OM_tag_t object, OM_id_t attribute, int index, const char *text);
const char *OM_ask_string_elem(OM_tag_t object, OM_id_t attribute, int index);
// Integer arrays (type 3 with dimensions): elements from index 0.
void OM_set_ints(OM_tag_t object, OM_id_t attribute, int count, const int *values);
void OM_set_int_elem(OM_tag_t object, OM_id_t attribute, int index, int value);
int OM_ask_int_elem(OM_tag_t object, OM_id_t attribute, int index);
// The length of a variable array (type 3, 13 or 18); elements beyond it read
// 0 and writing them grows it.
void OM_set_array_length(OM_tag_t object, OM_id_t attribute, int length);
int OM_ask_array_length(OM_tag_t object, OM_id_t attribute);
// Deletes the object a reference attribute holds and clears the reference.
void OM_delete_referenced_object(OM_tag_t object, OM_id_t attribute);

// The delete method of a class's objects (run with the object still live).
using OM_delete_method_t = void (*)(OM_tag_t object);
void OM_set_delete_method(OM_id_t owner_class, OM_delete_method_t method);
// Deletes a live object: unless its "may be deleted" method refuses, its
// delete method, then the two clean-up methods of the methodic-object chain
// (each class's part), then the object (logged). False for anything else.
bool OM_delete_instance(OM_tag_t object);

// Further methods of a class descriptor, by slot. A call runs the method of
// the object's descriptor class, or of the nearest class above it that has
// one, or the object manager's own answer:
//   - delete with the referenced object: the object a tag attribute of
//     this one holds is being deleted; 0 when the object took care of
//     itself (deleted itself), else the object manager clears the reference.
//   - may be deleted: whether the object may go now (the object manager
//     refuses only a file's root object).
//   - clean up references, clean up file: the two cascading clean-ups run
//     when an object is deleted; a class's part passes the call on to the
//     class above it (OM_pass_method).
enum OM_method_slot_t : int {
  OM_METHOD_DELETE_WITH_REFERENT = 1,
  OM_METHOD_MAY_BE_DELETED = 2,
  OM_METHOD_CLEAN_UP_REFERENCES = 3,
  OM_METHOD_CLEAN_UP_FILE = 4,
};
// `descriptor` is the class whose method runs, so that it can pass the call on.
using OM_object_method_t = int (*)(OM_tag_t object, OM_id_t descriptor);
void OM_set_descriptor_method(OM_id_t descriptor_class, OM_method_slot_t slot, OM_object_method_t method);
int OM_call_method(OM_tag_t object, OM_method_slot_t slot);
int OM_pass_method(OM_tag_t object, OM_method_slot_t slot, OM_id_t descriptor);
// The model deletes one of its objects: every object holding it in a tag
// attribute is asked to go with it.
void OM_referent_deleted(OM_tag_t referent);

// ---- Sets and maps ---------------------------------------------------------------
// Sets of objects (an object of class "OM_set", so that a reference
// attribute can hold one), with their root object. A 2-hash set finds its
// members by a key through the caller's functions.
using OM_set_match_fn_t = int (*)(const void *key, OM_tag_t member); // 0 when they match
using OM_set_hash_fn_t = std::uint32_t (*)(const void *key);
using OM_set_key_fn_t = const void *(*)(OM_tag_t member);
OM_set_s *OM_create_set(void *unused);
OM_set_s *OM_create_2hash_set(OM_set_match_fn_t match, OM_set_hash_fn_t hash, OM_set_key_fn_t key);
OM_tag_t OM_ask_set_tag(const OM_set_s *set);
OM_set_s *OM_ask_set_of_tag(OM_tag_t tag);
OM_object_s *OM_create_root_object(OM_set_s *set, const char *tag_file);
OM_object_s *OM_ask_root_object(const OM_set_s *set);
// Insert answers false when the member is there already.
bool OM_insert_into_set(OM_set_s *set, OM_tag_t member);
bool OM_delete_from_set(OM_set_s *set, OM_tag_t member);
// The member whose key matches (2-hash sets), else 0.
OM_tag_t OM_lookup_in_set(const OM_set_s *set, const void *key);
bool OM_is_in_set(const OM_set_s *set, OM_tag_t member);
int OM_sizeof_set(const OM_set_s *set);
// Calls `fn` with each member in insertion order until it answers false.
using OM_set_visit_fn_t = bool (*)(OM_tag_t member, void *data);
void OM_for_all_in_set(const OM_set_s *set, OM_set_visit_fn_t fn, void *data);
// The member after `member` (0: the first), 0 at the end.
OM_tag_t OM_next_member_of_set_obj(const OM_set_s *set, OM_tag_t member);
// The members, in insertion order.
std::vector<OM_tag_t> OM_flatten_set(const OM_set_s *set);
void OM_delete_set(OM_set_s *set);

// String maps: names to objects.
struct OM_string_object_map_s;
OM_string_object_map_s *OM_create_string_object_map();
OM_tag_t OM_ask_map_tag(const OM_string_object_map_s *map);
OM_string_object_map_s *OM_ask_map_of_tag(OM_tag_t tag);
// Set with object 0 removes the name.
void OM_map_set(OM_string_object_map_s *map, const char *name, OM_tag_t object);
OM_tag_t OM_map_lookup(const OM_string_object_map_s *map, const char *name);
int OM_map_size(const OM_string_object_map_s *map);

// Hashes.
std::uint32_t OM_hash_int(std::int64_t value);
std::uint32_t OM_hash_string(const char *text);

// ---- The schema modules ------------------------------------------------------------
// "OM_maps_boot_schema": the schema of the object manager's maps; booted
// once, answers the schema.
OM_id_t OM_maps_boot_schema();

// ---- The journal ---------------------------------------------------------------------
// The undo journal that logs objects: the data-keeping library installs it
// as it loads. Without one nothing is kept.
struct OM_journal_s {
  void (*save_bytes)(void *address, std::size_t size);
  int (*epoch)();
  int (*rollback_count)();
};
void OM__set_journal(const OM_journal_s &journal);

// Test support: how many cascades were built; forget the constructors,
// methods and cascades of the session; back to the built-in classes alone;
// forget every object.
int OM__cascades_built_for_tests();
void OM__reset_for_tests();
void OM__reset_schemas_for_tests();
void OM__reset_objects_for_tests();
void OM__reset_sets_for_tests();
