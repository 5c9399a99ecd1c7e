// Tag sets of the object manager: objects of their own, with a tag, that
// hold a set of tags in the order they were put in. Callers make one for a
// piece of work (a pick's cache, the objects found by name) and delete it
// with OM_delete_object when done.
#pragma once
#include <cstdint>
#include <vector>

using MODEL_tag_t = std::uint32_t;

// A new, empty tag set. Its tag is taken from the top of the tag range
// downwards, never one the model or another set holds.
MODEL_tag_t OM_create_tag_set();
bool OM_is_tag_set(MODEL_tag_t tag);
// Puts a tag in; false when the set holds it already, for the null tag, or
// when `set` is no tag set.
bool OM_insert_into_tag_set(MODEL_tag_t set, MODEL_tag_t tag);
// Takes a tag out; false when the set does not hold it.
bool OM_remove_from_tag_set(MODEL_tag_t set, MODEL_tag_t tag);
bool OM_is_in_tag_set(MODEL_tag_t set, MODEL_tag_t tag);
// How many tags the set holds (0 for no tag set).
int OM_ask_tag_set_count(MODEL_tag_t set);
// The tags held, in the order they were put in.
std::vector<MODEL_tag_t> OM_ask_tag_set_members(MODEL_tag_t set);
// Takes every tag out.
void OM_empty_tag_set(MODEL_tag_t set);
// Deletes an object of the object manager that can be deleted here: a tag
// set or an object of a schema class. False for anything else (the model's
// objects go with their model).
bool OM_delete_object(MODEL_tag_t tag);

// Test support: no tag sets, tags counted from the top again.
void OM__reset_tag_sets_for_tests();
