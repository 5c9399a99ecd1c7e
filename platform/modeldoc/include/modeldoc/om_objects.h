// Objects of the object manager's schema classes: each lives in a tag file,
// holds one value per attribute of its class, and journals its values for
// undo. Before a change the owner logs the object (OM_log), which keeps its
// values in the undo journal unless it was logged, or made, since the last
// mark; a roll-back then puts every value back, bringing deleted objects
// back and taking made ones away. A class may give its objects a delete
// method, run before an object goes.
#pragma once
#include <cstdint>

#include "modeldoc/om.h"

using MODEL_tag_t = std::uint32_t;

// Tag files: named files of objects, each with one root object.
MODEL_tag_t TAG_create_file(const char *name);
MODEL_tag_t TAG_ask_file(const char *name);
bool OM_create_root_object(MODEL_tag_t file, MODEL_tag_t object);
MODEL_tag_t OM_ask_root_of_file(MODEL_tag_t file);

// A new object of a class in a file, its values zero; 0 for an unknown
// class or file.
MODEL_tag_t OM_create_object_in_file(OM_id_t owner_class, MODEL_tag_t file);
// Whether a tag names a live object of a schema class, and its class.
bool OM_is_live_object(MODEL_tag_t object);
OM_id_t OM_ask_class_of_object(MODEL_tag_t object);
MODEL_tag_t OM_ask_file_of_object(MODEL_tag_t object);
// How many live objects of the class there are.
int OM_ask_object_count(OM_id_t owner_class);

// Journaling. `OM_is_logged`: logged or made since the last mark.
void OM_log(MODEL_tag_t object);
bool OM_is_logged(MODEL_tag_t object);

// Values. Integers stand for the short, int and tag kinds; references hold
// the tag of another object; arrays are read and written by index. An
// unknown object or attribute reads 0 and writes nothing. Writing logs the
// object first.
std::int64_t OM_ask_int(MODEL_tag_t object, OM_id_t attribute);
void OM_set_int(MODEL_tag_t object, OM_id_t attribute, std::int64_t value);
double OM_ask_double(MODEL_tag_t object, OM_id_t attribute, int index = 0);
void OM_set_double(MODEL_tag_t object, OM_id_t attribute, double value, int index = 0);
void *OM_ask_pointer(MODEL_tag_t object, OM_id_t attribute);
void OM_set_pointer(MODEL_tag_t object, OM_id_t attribute, void *value);
MODEL_tag_t OM_ask_tag(MODEL_tag_t object, OM_id_t attribute);
void OM_set_tag(MODEL_tag_t object, OM_id_t attribute, MODEL_tag_t value);

// The delete method of a class's objects (run with the object still live).
using OM_delete_method_t = void (*)(MODEL_tag_t object);
void OM_set_delete_method(OM_id_t owner_class, OM_delete_method_t method);
// Deletes a live object of a schema class: its delete method, then the
// object (logged). False for anything else.
bool OM_delete_instance(MODEL_tag_t object);

void OM__reset_objects_for_tests();
