// Objects of the object manager's schema classes: each lives in a tag file,
// holds one value per attribute of its class, and journals its values for
// undo. Before a change the owner logs the object (OM_log), which keeps its
// values in the undo journal unless it was logged, or made, since the last
// mark; a roll-back then puts every value back, bringing deleted objects
// back and taking made ones away. A class may give its objects a delete
// method, run before an object goes.
#pragma once
#include <cstdint>

#include "modeldoc/model/om.h"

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
// Deletes a live object of a schema class: unless its "may be deleted"
// method refuses, its delete method, then the two clean-up methods of the
// methodic-object chain, then the object (logged). False for anything else.
bool OM_delete_instance(MODEL_tag_t object);

// Further methods of a class descriptor, by slot. A call runs the method of
// the object's descriptor class, or of the nearest class above it that has
// one, or the object manager's own answer:
//   - delete with the referenced object: the object a tag attribute of
//     this one holds is being deleted; 0 when the object took care of
//     itself (deleted itself), else the object manager clears the reference.
//   - may be deleted: whether the object may go now (the object manager
//     refuses only a file's root object).
//   - clean up references, clean up file: the two clean-ups run when an
//     object is deleted (the object manager forgets what the object refers
//     to, and a deleted root leaves its file without one).
enum OM_method_slot_t : int {
  OM_METHOD_DELETE_WITH_REFERENT = 1,
  OM_METHOD_MAY_BE_DELETED = 2,
  OM_METHOD_CLEAN_UP_REFERENCES = 3,
  OM_METHOD_CLEAN_UP_FILE = 4,
};
// `descriptor` is the class whose method runs, so that it can pass the call on.
using OM_object_method_t = int (*)(MODEL_tag_t object, OM_id_t descriptor);
void OM_set_descriptor_method(OM_id_t descriptor_class, OM_method_slot_t slot, OM_object_method_t method);
int OM_call_method(MODEL_tag_t object, OM_method_slot_t slot);
// Passes a call on from the method of `descriptor` to the next class up the
// chain (or the object manager's own answer).
int OM_pass_method(MODEL_tag_t object, OM_method_slot_t slot, OM_id_t descriptor);
// The model deletes one of its objects: every object holding it in a tag
// attribute is asked to go with it.
void OM_referent_deleted(MODEL_tag_t referent);

void OM__reset_objects_for_tests();
