// The object manager's objects. Each object's values sit in one block of
// words that never moves, its first word the live flag, so that the undo
// journal can keep and put back the whole object in one record.
#include "modeldoc/om_objects.h"

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "datakeep/undo.h"

namespace {

// Objects are tagged from a range of their own, between the model's tags
// and those of the user interface's objects.
constexpr MODEL_tag_t FIRST_OBJECT_TAG = 0x20000000u;
// Stores objects in a deque at index tag minus FIRST_OBJECT_TAG, so a tag leads straight to its
// object and blocks do not move as objects are added. Each class's layout, an offset and word
// count per attribute, is built on first use and cached. Every setter saves the object's whole
// block to the undo journal before its first change in an undo epoch. Deletion only clears the
// live word, so a roll-back can bring the object back. Files are named containers with an optional
// root object.
constexpr MODEL_tag_t FIRST_FILE_TAG = 0x1F000000u;
// The live word is nonzero while the object lives; attribute values start at the word after it.
constexpr std::size_t LIVE_WORD = 0;
constexpr std::size_t FIRST_VALUE_WORD = 1;

// Where an attribute sits in the block: its first word, its number of words and its kind.
struct slot_s {
  std::size_t word;
  int count;
  int kind;
};

struct layout_s {
  std::unordered_map<OM_id_t, slot_s> slots;
  std::size_t words = FIRST_VALUE_WORD;
  OM_delete_method_t delete_method = nullptr;
};

struct object_s {
  OM_id_t owner_class = OM_NULL_ID;
  MODEL_tag_t file = 0;
  std::vector<std::uint64_t> words; // sized once
  // The undo epoch of the last save; -1 until the first.
  int logged_epoch = -1;
};

struct file_s {
  std::string name;
  MODEL_tag_t root = 0;
};

struct state_s {
  std::deque<object_s> objects;
  std::unordered_map<OM_id_t, layout_s> layouts;
  std::map<MODEL_tag_t, file_s> files;
};
state_s s;

// Lays attributes out one after another from word 1: arrays take array_size words, others one. An
// attribute whose info can't be read gets no slot, so it can be neither read nor set. E.g. an int
// then a 3-double array sit at word 1 and words 2 to 4, 5 words in all.
layout_s *layout_of(OM_id_t owner_class) {
  if (const auto found = s.layouts.find(owner_class); found != s.layouts.end())
    return &found->second;
  if (owner_class == OM_NULL_ID || OM_ask_class_descriptor(owner_class) == OM_NULL_ID)
    return nullptr; // no such class
  layout_s layout;
  for (OM_id_t attribute : OM_ask_class_attribute_ids(owner_class)) {
    OM_attribute_info_s info{};
    if (!OM_ask_attribute_info(attribute, &info))
      continue;
    const int count = info.array_size > 0 ? info.array_size : 1;
    layout.slots.emplace(attribute, slot_s{layout.words, count, info.kind});
    layout.words += static_cast<std::size_t>(count);
  }
  return &s.layouts.emplace(owner_class, std::move(layout)).first->second;
}

object_s *find(MODEL_tag_t tag) {
  // Dead objects are still found here, unlike in live().
  if (tag < FIRST_OBJECT_TAG || tag - FIRST_OBJECT_TAG >= s.objects.size())
    return nullptr;
  return &s.objects[tag - FIRST_OBJECT_TAG];
}

object_s *live(MODEL_tag_t tag) {
  object_s *o = find(tag);
  return o != nullptr && o->words[LIVE_WORD] != 0 ? o : nullptr;
}

// Null for a dead object, an attribute outside its class's layout, or an index outside 0 to
// count-1.
std::uint64_t *word_of(MODEL_tag_t tag, OM_id_t attribute, int index) {
  object_s *o = live(tag);
  if (o == nullptr)
    return nullptr;
  const layout_s *layout = layout_of(o->owner_class);
  if (layout == nullptr)
    return nullptr;
  const auto slot = layout->slots.find(attribute);
  if (slot == layout->slots.end() || index < 0 || index >= slot->second.count)
    return nullptr;
  return &o->words[slot->second.word + static_cast<std::size_t>(index)];
}

// Saves the whole block, live word included, and marks it saved in the current epoch.
void keep(object_s *o) {
  UNDO_save_bytes(o->words.data(), o->words.size() * sizeof(std::uint64_t));
  o->logged_epoch = UNDO_ask_epoch();
}

} // namespace

MODEL_tag_t TAG_create_file(const char *name) {
  if (name == nullptr || *name == '\0')
    return 0;
  if (const MODEL_tag_t found = TAG_ask_file(name); found != 0)
    return found;
  // File tags follow one another from FIRST_FILE_TAG in order of creation; a name already known
  // gets its existing tag back.
  const MODEL_tag_t tag = FIRST_FILE_TAG + static_cast<MODEL_tag_t>(s.files.size());
  s.files.emplace(tag, file_s{name, 0});
  return tag;
}

MODEL_tag_t TAG_ask_file(const char *name) {
  for (const auto &[tag, file] : s.files)
    if (name != nullptr && file.name == name)
      return tag;
  return 0;
}

// Only a live object made in this file can become its root; a later call replaces the root.
bool OM_create_root_object(MODEL_tag_t file, MODEL_tag_t object) {
  const auto found = s.files.find(file);
  const object_s *o = live(object);
  if (found == s.files.end() || o == nullptr || o->file != file)
    return false;
  found->second.root = object;
  return true;
}

MODEL_tag_t OM_ask_root_of_file(MODEL_tag_t file) {
  const auto found = s.files.find(file);
  return found != s.files.end() ? found->second.root : 0;
}

MODEL_tag_t OM_create_object_in_file(OM_id_t owner_class, MODEL_tag_t file) {
  layout_s *layout = layout_of(owner_class);
  if (layout == nullptr || s.files.count(file) == 0)
    return 0;
  object_s &o = s.objects.emplace_back();
  o.owner_class = owner_class;
  o.file = file;
  o.words.assign(layout->words, 0);
  // Saved while the live word is still 0, so putting this record back makes the object dead again.
  keep(&o); // a roll-back past its making takes it away
  o.words[LIVE_WORD] = 1;
  return FIRST_OBJECT_TAG + static_cast<MODEL_tag_t>(s.objects.size() - 1);
}

bool OM_is_live_object(MODEL_tag_t object) { return live(object) != nullptr; }

OM_id_t OM_ask_class_of_object(MODEL_tag_t object) {
  const object_s *o = live(object);
  return o != nullptr ? o->owner_class : OM_NULL_ID;
}

MODEL_tag_t OM_ask_file_of_object(MODEL_tag_t object) {
  const object_s *o = live(object);
  return o != nullptr ? o->file : 0;
}

int OM_ask_object_count(OM_id_t owner_class) {
  // Counted from the words, which a roll-back may have changed.
  int count = 0;
  for (const object_s &o : s.objects)
    if (o.owner_class == owner_class && o.words[LIVE_WORD] != 0)
      ++count;
  return count;
}

void OM_log(MODEL_tag_t object) {
  // Saves at most once per epoch; that first save already holds the values from before every later
  // change in the epoch.
  if (object_s *o = live(object); o != nullptr && o->logged_epoch != UNDO_ask_epoch())
    keep(o);
}

bool OM_is_logged(MODEL_tag_t object) {
  const object_s *o = live(object);
  return o != nullptr && o->logged_epoch == UNDO_ask_epoch();
}

std::int64_t OM_ask_int(MODEL_tag_t object, OM_id_t attribute) {
  const std::uint64_t *word = word_of(object, attribute, 0);
  return word != nullptr ? static_cast<std::int64_t>(*word) : 0;
}

void OM_set_int(MODEL_tag_t object, OM_id_t attribute, std::int64_t value) {
  if (std::uint64_t *word = word_of(object, attribute, 0)) {
    OM_log(object);
    *word = static_cast<std::uint64_t>(value);
  }
}

// A double is kept bit for bit in its word through memcpy; a missing word reads as 0.
double OM_ask_double(MODEL_tag_t object, OM_id_t attribute, int index) {
  const std::uint64_t *word = word_of(object, attribute, index);
  double value = 0;
  if (word != nullptr)
    std::memcpy(&value, word, sizeof value);
  return value;
}

void OM_set_double(MODEL_tag_t object, OM_id_t attribute, double value, int index) {
  if (std::uint64_t *word = word_of(object, attribute, index)) {
    OM_log(object);
    std::memcpy(word, &value, sizeof value);
  }
}

void *OM_ask_pointer(MODEL_tag_t object, OM_id_t attribute) {
  const std::uint64_t *word = word_of(object, attribute, 0);
  return word != nullptr ? reinterpret_cast<void *>(static_cast<std::uintptr_t>(*word)) : nullptr;
}

void OM_set_pointer(MODEL_tag_t object, OM_id_t attribute, void *value) {
  if (std::uint64_t *word = word_of(object, attribute, 0)) {
    OM_log(object);
    *word = reinterpret_cast<std::uintptr_t>(value);
  }
}

// Tags share the integer storage and are narrowed to MODEL_tag_t on reading.
MODEL_tag_t OM_ask_tag(MODEL_tag_t object, OM_id_t attribute) {
  return static_cast<MODEL_tag_t>(OM_ask_int(object, attribute));
}

void OM_set_tag(MODEL_tag_t object, OM_id_t attribute, MODEL_tag_t value) {
  OM_set_int(object, attribute, value);
}

void OM_set_delete_method(OM_id_t owner_class, OM_delete_method_t method) {
  if (layout_s *layout = layout_of(owner_class))
    layout->delete_method = method;
}

// Runs the class's delete method first, then logs the object and clears its live word if it is
// still alive. The words stay, so undo can restore it. Answers true whenever the object was alive
// on entry.
bool OM_delete_instance(MODEL_tag_t object) {
  object_s *o = live(object);
  if (o == nullptr)
    return false;
  layout_s *layout = layout_of(o->owner_class);
  if (layout != nullptr && layout->delete_method != nullptr)
    layout->delete_method(object);
  o = live(object); // the method may have deleted it
  if (o == nullptr)
    return true;
  OM_log(object);
  o->words[LIVE_WORD] = 0;
  return true;
}

void OM__reset_objects_for_tests() { s = state_s{}; }
