// The object manager's objects. Each object's values sit in one block of
// words that never moves, its first word the live flag, so that the undo
// journal can keep and put back the whole object in one record.
#include "modeldoc/model/om_objects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "datakeep/undo.h"

namespace {

// Objects are tagged from a range of their own, between the model's tags
// and those of the user interface's objects.
constexpr MODEL_tag_t FIRST_OBJECT_TAG = 0x20000000u;
constexpr MODEL_tag_t FIRST_FILE_TAG = 0x1F000000u;
constexpr std::size_t LIVE_WORD = 0;
constexpr std::size_t FIRST_VALUE_WORD = 1;

struct slot_s {
  std::size_t word;
  int count;
  int kind;
};

struct layout_s {
  std::unordered_map<OM_id_t, slot_s> slots;
  std::vector<std::size_t> tag_words; // the words of its tag attributes
  std::size_t words = FIRST_VALUE_WORD;
  OM_delete_method_t delete_method = nullptr;
};

struct object_s {
  OM_id_t owner_class = OM_NULL_ID;
  layout_s *layout = nullptr; // its class's, which never moves
  MODEL_tag_t file = 0;
  std::uint64_t *words = nullptr; // word_count of them, in the word store
  std::size_t word_count = 0;
  int logged_epoch = -1;
};

// The objects' words, carved in making order from blocks that are never
// given back while the session lasts (a dead object keeps its words for a
// roll-back), so that objects made together sit together and no object
// costs an allocation of its own.
class word_store_s {
public:
  std::uint64_t *take(std::size_t count) {
    if (count > left_) {
      const std::size_t size = std::max(count, BLOCK_WORDS);
      // Left uncleared: each object's words are cleared as they are taken.
      blocks_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(size));
      if (blocks_.size() == 1)
        first_size_ = size;
      next_ = blocks_.back().get();
      left_ = size;
    }
    std::uint64_t *words = next_;
    std::fill(words, words + count, std::uint64_t{0});
    next_ += count;
    left_ -= count;
    return words;
  }

  // Every word free again; the first block is kept for the next session,
  // which would otherwise allocate it anew.
  void clear() {
    if (blocks_.size() > 1)
      blocks_.erase(blocks_.begin() + 1, blocks_.end());
    next_ = blocks_.empty() ? nullptr : blocks_.front().get();
    left_ = blocks_.empty() ? 0 : first_size_;
  }

private:
  static constexpr std::size_t BLOCK_WORDS = 8192; // 64 kilobytes
  std::vector<std::unique_ptr<std::uint64_t[]>> blocks_;
  std::uint64_t *next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t first_size_ = 0;
};

struct file_s {
  std::string name;
  MODEL_tag_t root = 0;
};

constexpr int METHOD_SLOTS = OM_METHOD_CLEAN_UP_FILE + 1;

// Who holds an object in a tag attribute: (holder, attribute) pairs, made
// as values are written and checked against the value when used; made
// again from the objects after a roll-back has changed values behind it.
struct referrer_s {
  MODEL_tag_t holder;
  OM_id_t attribute;
};

struct state_s {
  std::deque<object_s> objects; // by tag; an object never moves
  word_store_s words;
  std::unordered_map<OM_id_t, layout_s> layouts;
  std::map<MODEL_tag_t, file_s> files;
  std::unordered_map<OM_id_t, std::array<OM_object_method_t, METHOD_SLOTS>> methods;
  // Per class and slot, the method a call from it finds and its class,
  // made at first use and forgotten when methods change.
  struct resolved_s {
    OM_object_method_t method;
    OM_id_t owner;
  };
  std::unordered_map<OM_id_t, std::array<std::optional<resolved_s>, METHOD_SLOTS>> resolved;
  std::unordered_map<MODEL_tag_t, std::vector<referrer_s>> referrers;
  int referrers_at = -1; // the roll-back count they were made at
};
state_s s;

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
    if (info.kind == OM_ATTR_TAG)
      for (int i = 0; i < count; ++i)
        layout.tag_words.push_back(layout.words + static_cast<std::size_t>(i));
    layout.words += static_cast<std::size_t>(count);
  }
  return &s.layouts.emplace(owner_class, std::move(layout)).first->second;
}

object_s *find(MODEL_tag_t tag) {
  if (tag < FIRST_OBJECT_TAG || tag - FIRST_OBJECT_TAG >= s.objects.size())
    return nullptr;
  return &s.objects[tag - FIRST_OBJECT_TAG];
}

object_s *live(MODEL_tag_t tag) {
  object_s *o = find(tag);
  return o != nullptr && o->words[LIVE_WORD] != 0 ? o : nullptr;
}

std::uint64_t *word_of(MODEL_tag_t tag, OM_id_t attribute, int index, int *kind = nullptr) {
  object_s *o = live(tag);
  if (o == nullptr)
    return nullptr;
  const layout_s *layout = o->layout;
  if (layout == nullptr)
    return nullptr;
  const auto slot = layout->slots.find(attribute);
  if (kind != nullptr && slot != layout->slots.end())
    *kind = slot->second.kind;
  if (slot == layout->slots.end() || index < 0 || index >= slot->second.count)
    return nullptr;
  return &o->words[slot->second.word + static_cast<std::size_t>(index)];
}

void keep(object_s *o) {
  UNDO_save_bytes(o->words, o->word_count * sizeof(std::uint64_t));
  o->logged_epoch = UNDO_ask_epoch();
}

} // namespace

MODEL_tag_t TAG_create_file(const char *name) {
  if (name == nullptr || *name == '\0')
    return 0;
  if (const MODEL_tag_t found = TAG_ask_file(name); found != 0)
    return found;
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
  o.layout = layout;
  o.file = file;
  o.words = s.words.take(layout->words);
  o.word_count = layout->words;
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
  for (const object_s &o : s.objects) {
    if (o.owner_class == owner_class && o.words[LIVE_WORD] != 0)
      ++count;
  }
  return count;
}

void OM_log(MODEL_tag_t object) {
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

namespace {

void index_referrers() {
  if (s.referrers_at == UNDO_ask_rollback_count())
    return;
  s.referrers.clear();
  for (std::size_t i = 0; i < s.objects.size(); ++i) {
    const object_s &o = s.objects[i];
    const layout_s *layout = o.words[LIVE_WORD] != 0 ? o.layout : nullptr;
    if (layout == nullptr)
      continue;
    for (const auto &[attribute, slot] : layout->slots)
      if (slot.kind == OM_ATTR_TAG && o.words[slot.word] != 0)
        s.referrers[static_cast<MODEL_tag_t>(o.words[slot.word])].push_back(
            referrer_s{FIRST_OBJECT_TAG + static_cast<MODEL_tag_t>(i), attribute});
  }
  s.referrers_at = UNDO_ask_rollback_count();
}

} // namespace

void OM_set_int(MODEL_tag_t object, OM_id_t attribute, std::int64_t value) {
  int kind = 0;
  if (std::uint64_t *word = word_of(object, attribute, 0, &kind)) {
    OM_log(object);
    *word = static_cast<std::uint64_t>(value);
    if (value != 0 && kind == OM_ATTR_TAG) {
      index_referrers();
      s.referrers[static_cast<MODEL_tag_t>(value)].push_back(referrer_s{object, attribute});
    }
  }
}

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

bool OM_delete_instance(MODEL_tag_t object) {
  object_s *o = live(object);
  if (o == nullptr || OM_call_method(object, OM_METHOD_MAY_BE_DELETED) == 0)
    return false;
  layout_s *layout = o->layout;
  if (layout != nullptr && layout->delete_method != nullptr)
    layout->delete_method(object);
  if (live(object) == nullptr) // the method may have deleted it
    return true;
  OM_call_method(object, OM_METHOD_CLEAN_UP_REFERENCES);
  OM_call_method(object, OM_METHOD_CLEAN_UP_FILE);
  o = live(object);
  if (o == nullptr)
    return true;
  OM_log(object);
  o->words[LIVE_WORD] = 0;
  return true;
}

namespace {

// The object manager's own answers, below every class.
int built_in(MODEL_tag_t object, OM_method_slot_t slot) {
  object_s *o = live(object);
  if (o == nullptr)
    return 0;
  switch (slot) {
  case OM_METHOD_DELETE_WITH_REFERENT:
    return 1; // stays; its reference is cleared
  case OM_METHOD_MAY_BE_DELETED:
    return OM_ask_root_of_file(o->file) != object ? 1 : 0;
  case OM_METHOD_CLEAN_UP_REFERENCES: {
    if (o->layout == nullptr || s.referrers_at != UNDO_ask_rollback_count())
      return 0; // made again from the objects at the next use
    for (std::size_t word : o->layout->tag_words) {
      const auto held = static_cast<MODEL_tag_t>(o->words[word]);
      if (held == 0)
        continue;
      if (const auto found = s.referrers.find(held); found != s.referrers.end()) {
        std::erase_if(found->second, [&](const referrer_s &r) { return r.holder == object; });
        if (found->second.empty())
          s.referrers.erase(found);
      }
    }
    return 0;
  }
  case OM_METHOD_CLEAN_UP_FILE:
    if (const auto file = s.files.find(o->file); file != s.files.end() && file->second.root == object)
      file->second.root = 0;
    return 0;
  }
  return 0;
}

// The method of `from` or of the nearest class above it that has one.
int run_from(MODEL_tag_t object, OM_method_slot_t slot, OM_id_t from) {
  if (slot < OM_METHOD_DELETE_WITH_REFERENT || slot >= METHOD_SLOTS)
    return 0;
  std::optional<state_s::resolved_s> &resolved = s.resolved[from][slot];
  if (!resolved) {
    resolved = state_s::resolved_s{nullptr, OM_NULL_ID};
    for (OM_id_t c = from; c != OM_NULL_ID; c = OM_ask_class_parent(c))
      if (const auto found = s.methods.find(c); found != s.methods.end() && found->second[slot] != nullptr) {
        resolved = state_s::resolved_s{found->second[slot], c};
        break;
      }
  }
  return resolved->method != nullptr ? resolved->method(object, resolved->owner) : built_in(object, slot);
}

} // namespace

void OM_set_descriptor_method(OM_id_t descriptor_class, OM_method_slot_t slot, OM_object_method_t method) {
  if (descriptor_class != OM_NULL_ID && slot >= OM_METHOD_DELETE_WITH_REFERENT && slot < METHOD_SLOTS) {
    s.methods[descriptor_class][slot] = method;
    s.resolved.clear();
  }
}

int OM_call_method(MODEL_tag_t object, OM_method_slot_t slot) {
  const object_s *o = live(object);
  return o != nullptr ? run_from(object, slot, OM_ask_class_descriptor(o->owner_class)) : 0;
}

int OM_pass_method(MODEL_tag_t object, OM_method_slot_t slot, OM_id_t descriptor) {
  return live(object) != nullptr ? run_from(object, slot, OM_ask_class_parent(descriptor)) : 0;
}

void OM_referent_deleted(MODEL_tag_t referent) {
  if (referent == 0)
    return;
  index_referrers();
  const auto found = s.referrers.find(referent);
  if (found == s.referrers.end())
    return;
  const std::vector<referrer_s> holders = std::move(found->second);
  s.referrers.erase(found);
  for (const referrer_s &r : holders) {
    if (OM_ask_tag(r.holder, r.attribute) != referent)
      continue; // written over since
    if (OM_call_method(r.holder, OM_METHOD_DELETE_WITH_REFERENT) != 0 && OM_ask_tag(r.holder, r.attribute) == referent)
      OM_set_tag(r.holder, r.attribute, 0);
  }
}

void OM__reset_objects_for_tests() {
  word_store_s words = std::move(s.words);
  s = state_s{};
  words.clear();
  s.words = std::move(words);
}
