// The object manager's objects. Each object's values sit in one block of
// words that never moves, its first word the live flag, so that the undo
// journal can keep and put back the whole object in one record. Texts and
// arrays are values that never change once made: a word holds the address
// of the present one, so that putting the word back puts the value back.
#include "basesvc/memory/om.h"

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


namespace {

constexpr OM_tag_t FIRST_OBJECT_TAG = OM_FIRST_OBJECT_TAG;
constexpr OM_tag_t FIRST_FILE_TAG = OM_FIRST_FILE_TAG;
constexpr const char *SESSION_FILE = "session objects";
constexpr std::size_t LIVE_WORD = 0;
constexpr std::size_t FIRST_VALUE_WORD = 1;

struct slot_s {
  std::size_t word;
  int count;
  int kind;
  int array_size; // as the attribute was made
};

struct layout_s {
  std::unordered_map<OM_id_t, slot_s> slots;
  std::vector<std::size_t> tag_words; // the words of its tag attributes
  std::size_t words = FIRST_VALUE_WORD;
  OM_delete_method_t delete_method = nullptr;
};

} // namespace

struct OM_object_s {
  OM_id_t owner_class = OM_NULL_ID;
  layout_s *layout = nullptr; // its class's, which never moves
  OM_tag_t file = 0;
  std::uint64_t *words = nullptr; // word_count of them, in the word store
  std::size_t word_count = 0;
  int logged_epoch = -1;
  OM_tag_t tag = 0;
  bool creating = false; // made by OM_create_object, its creation still open
};

namespace {

using object_s = OM_object_s;

// The journal the data-keeping library installs; without it nothing is kept.
OM_journal_s g_journal{};
void save_bytes(void *address, std::size_t size) {
  if (g_journal.save_bytes != nullptr)
    g_journal.save_bytes(address, size);
}
int UNDO_ask_epoch() { return g_journal.epoch != nullptr ? g_journal.epoch() : 0; }
int UNDO_ask_rollback_count() {
  return g_journal.rollback_count != nullptr ? g_journal.rollback_count() : 0;
}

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
  OM_tag_t root = 0;
};

constexpr int METHOD_SLOTS = OM_METHOD_CLEAN_UP_FILE + 1;

// Who holds an object in a tag attribute: (holder, attribute) pairs, made
// as values are written and checked against the value when used; made
// again from the objects after a roll-back has changed values behind it.
struct referrer_s {
  OM_tag_t holder;
  OM_id_t attribute;
};

struct state_s {
  std::deque<object_s> objects; // by tag; an object never moves
  word_store_s words;
  std::unordered_map<OM_id_t, layout_s> layouts;
  std::map<OM_tag_t, file_s> files;
  std::unordered_map<OM_id_t, std::array<OM_object_method_t, METHOD_SLOTS>> methods;
  // Per class and slot, the method a call from it finds and its class,
  // made at first use and forgotten when methods change.
  struct resolved_s {
    OM_object_method_t method;
    OM_id_t owner;
  };
  std::unordered_map<OM_id_t, std::array<std::optional<resolved_s>, METHOD_SLOTS>> resolved;
  std::unordered_map<OM_tag_t, std::vector<referrer_s>> referrers;
  int referrers_at = -1; // the roll-back count they were made at
  // Values that never change once made: texts, and arrays of integers
  // (tags for reference arrays) or of texts.
  std::deque<std::string> texts;
  std::deque<std::vector<std::int64_t>> int_arrays;
  std::deque<std::vector<const char *>> text_arrays;
  OM_tag_t session_file = 0;
};
state_s s;

layout_s *layout_of(OM_id_t owner_class) {
  if (const auto found = s.layouts.find(owner_class); found != s.layouts.end())
    return &found->second;
  if (owner_class == OM_NULL_ID || OM_ask_class_descriptor(owner_class) == OM_NULL_ID)
    return nullptr; // no such class
  layout_s layout;
  // The class's attributes and those of the classes above it that a schema
  // made (the built-in classes' standard attributes take no room).
  std::vector<OM_id_t> attributes;
  for (OM_id_t c = owner_class; c != OM_NULL_ID && OM_ask_class_schema(c) != OM_NULL_ID;
       c = OM_ask_class_parent(c)) {
    const std::vector<OM_id_t> own = OM_ask_class_attribute_ids(c);
    attributes.insert(attributes.begin(), own.begin(), own.end());
  }
  for (OM_id_t attribute : attributes) {
    OM_attribute_info_s info{};
    if (!OM_ask_attribute_p(attribute, &info))
      continue;
    // A text array or a variable array is one word: its value's address.
    const bool one_word = info.array_size <= 0 || info.kind == OM_ATTR_TEXT ||
                          info.kind == OM_ATTR_REFERENCE_ARRAY;
    const int count = one_word ? 1 : info.array_size;
    layout.slots.emplace(attribute, slot_s{layout.words, count, info.kind, info.array_size});
    if (info.kind == OM_ATTR_TAG)
      for (int i = 0; i < count; ++i)
        layout.tag_words.push_back(layout.words + static_cast<std::size_t>(i));
    layout.words += static_cast<std::size_t>(count);
  }
  return &s.layouts.emplace(owner_class, std::move(layout)).first->second;
}

object_s *find(OM_tag_t tag) {
  if (tag < FIRST_OBJECT_TAG || tag - FIRST_OBJECT_TAG >= s.objects.size())
    return nullptr;
  return &s.objects[tag - FIRST_OBJECT_TAG];
}

object_s *live(OM_tag_t tag) {
  object_s *o = find(tag);
  return o != nullptr && o->words[LIVE_WORD] != 0 ? o : nullptr;
}

// A slot whose word holds the address of a text or an array.
bool boxed(const slot_s &slot) {
  return slot.kind == OM_ATTR_TEXT || slot.kind == OM_ATTR_REFERENCE_ARRAY || slot.array_size < 0;
}

// The word of a plain value, or with `any` that of a boxed one too.
// The slot of an attribute in a class's layout. An attribute of another
// class of the schema with the same name (the two share one exported id)
// stands for the class's own; the layout learns it on first use.
std::unordered_map<OM_id_t, slot_s>::const_iterator find_slot(object_s *o, OM_id_t attribute) {
  layout_s *layout = o->layout;
  auto slot = layout->slots.find(attribute);
  if (slot != layout->slots.end())
    return slot;
  const OM_id_t own = OM_ask_same_named_attribute(o->owner_class, attribute);
  const auto found = own != OM_NULL_ID ? layout->slots.find(own) : layout->slots.end();
  if (found == layout->slots.end())
    return layout->slots.end();
  return layout->slots.emplace(attribute, found->second).first;
}

std::uint64_t *word_of(OM_tag_t tag, OM_id_t attribute, int index, int *kind = nullptr,
                       bool any = false) {
  object_s *o = live(tag);
  if (o == nullptr)
    return nullptr;
  const layout_s *layout = o->layout;
  if (layout == nullptr)
    return nullptr;
  const auto slot = find_slot(o, attribute);
  if (kind != nullptr && slot != layout->slots.end())
    *kind = slot->second.kind;
  if (slot == layout->slots.end() || index < 0 || index >= slot->second.count ||
      (!any && boxed(slot->second)))
    return nullptr;
  return &o->words[slot->second.word + static_cast<std::size_t>(index)];
}

void keep(object_s *o) {
  save_bytes(o->words, o->word_count * sizeof(std::uint64_t));
  o->logged_epoch = UNDO_ask_epoch();
}

} // namespace

OM_tag_t TAG_create_file(const char *name) {
  if (name == nullptr || *name == '\0')
    return 0;
  if (const OM_tag_t found = TAG_ask_file(name); found != 0)
    return found;
  const OM_tag_t tag = FIRST_FILE_TAG + static_cast<OM_tag_t>(s.files.size());
  s.files.emplace(tag, file_s{name, 0});
  return tag;
}

OM_tag_t TAG_ask_file(const char *name) {
  for (const auto &[tag, file] : s.files)
    if (name != nullptr && file.name == name)
      return tag;
  return 0;
}

bool OM_create_root_object(OM_tag_t file, OM_tag_t object) {
  const auto found = s.files.find(file);
  const object_s *o = live(object);
  if (found == s.files.end() || o == nullptr || o->file != file)
    return false;
  found->second.root = object;
  return true;
}

OM_tag_t OM_ask_root_of_file(OM_tag_t file) {
  const auto found = s.files.find(file);
  return found != s.files.end() ? found->second.root : 0;
}

OM_tag_t OM_create_object_in_file(OM_id_t owner_class, OM_tag_t file) {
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
  o.tag = FIRST_OBJECT_TAG + static_cast<OM_tag_t>(s.objects.size() - 1);
  return o.tag;
}

bool OM_is_live_object(OM_tag_t object) { return live(object) != nullptr; }

OM_id_t OM_ask_class_of_object(OM_tag_t object) {
  const object_s *o = live(object);
  return o != nullptr ? o->owner_class : OM_NULL_ID;
}

OM_tag_t OM_ask_file_of_object(OM_tag_t object) {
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

void OM_log(OM_tag_t object) {
  if (object_s *o = live(object); o != nullptr && o->logged_epoch != UNDO_ask_epoch())
    keep(o);
}

bool OM_is_logged(OM_tag_t object) {
  const object_s *o = live(object);
  return o != nullptr && o->logged_epoch == UNDO_ask_epoch();
}

std::int64_t OM_ask_int(OM_tag_t object, OM_id_t attribute) {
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
        s.referrers[static_cast<OM_tag_t>(o.words[slot.word])].push_back(
            referrer_s{FIRST_OBJECT_TAG + static_cast<OM_tag_t>(i), attribute});
  }
  s.referrers_at = UNDO_ask_rollback_count();
}

} // namespace

void OM_set_int(OM_tag_t object, OM_id_t attribute, std::int64_t value) {
  int kind = 0;
  if (std::uint64_t *word = word_of(object, attribute, 0, &kind)) {
    OM_log(object);
    *word = static_cast<std::uint64_t>(value);
    if (value != 0 && kind == OM_ATTR_TAG) {
      index_referrers();
      s.referrers[static_cast<OM_tag_t>(value)].push_back(referrer_s{object, attribute});
    }
  }
}

double OM_ask_double(OM_tag_t object, OM_id_t attribute, int index) {
  const std::uint64_t *word = word_of(object, attribute, index);
  double value = 0;
  if (word != nullptr)
    std::memcpy(&value, word, sizeof value);
  return value;
}

void OM_set_double(OM_tag_t object, OM_id_t attribute, double value, int index) {
  if (std::uint64_t *word = word_of(object, attribute, index)) {
    OM_log(object);
    std::memcpy(word, &value, sizeof value);
  }
}

void *OM_ask_pointer(OM_tag_t object, OM_id_t attribute) {
  const std::uint64_t *word = word_of(object, attribute, 0);
  return word != nullptr ? reinterpret_cast<void *>(static_cast<std::uintptr_t>(*word)) : nullptr;
}

void OM_set_pointer(OM_tag_t object, OM_id_t attribute, void *value) {
  if (std::uint64_t *word = word_of(object, attribute, 0)) {
    OM_log(object);
    *word = reinterpret_cast<std::uintptr_t>(value);
  }
}

OM_tag_t OM_ask_tag(OM_tag_t object, OM_id_t attribute) {
  return static_cast<OM_tag_t>(OM_ask_int(object, attribute));
}

void OM_set_tag(OM_tag_t object, OM_id_t attribute, OM_tag_t value) {
  OM_set_int(object, attribute, value);
}

void OM_set_delete_method(OM_id_t owner_class, OM_delete_method_t method) {
  if (layout_s *layout = layout_of(owner_class))
    layout->delete_method = method;
}

bool OM_delete_instance(OM_tag_t object) {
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
int built_in(OM_tag_t object, OM_method_slot_t slot) {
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
      const auto held = static_cast<OM_tag_t>(o->words[word]);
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
int run_from(OM_tag_t object, OM_method_slot_t slot, OM_id_t from) {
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

int OM_call_method(OM_tag_t object, OM_method_slot_t slot) {
  const object_s *o = live(object);
  return o != nullptr ? run_from(object, slot, OM_ask_class_descriptor(o->owner_class)) : 0;
}

int OM_pass_method(OM_tag_t object, OM_method_slot_t slot, OM_id_t descriptor) {
  return live(object) != nullptr ? run_from(object, slot, OM_ask_class_parent(descriptor)) : 0;
}

void OM_referent_deleted(OM_tag_t referent) {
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

// ---- Objects made by the session ----

OM_tag_t OM_ask_session_file() {
  if (s.session_file == 0)
    s.session_file = TAG_create_file(SESSION_FILE);
  return s.session_file;
}

OM_tag_t OM_create_object_of_class(OM_id_t owner_class) {
  return OM_create_object_in_file(owner_class, OM_ask_session_file());
}

OM_object_s *OM_create_object(OM_class_s *cls) {
  const OM_tag_t tag = cls != nullptr ? OM_create_object_of_class(OM_ask_class_id(cls)) : 0;
  object_s *o = live(tag);
  if (o != nullptr)
    o->creating = true;
  return o;
}

void OM_end_creation(OM_tag_t object) {
  if (object_s *o = live(object))
    o->creating = false;
}

bool OM_is_being_created(OM_tag_t object) {
  const object_s *o = live(object);
  return o != nullptr && o->creating;
}

OM_object_s *OM_ask_object(OM_tag_t object) { return live(object); }

OM_tag_t OM_ask_object_tag(const OM_object_s *object) { return object != nullptr ? object->tag : 0; }

OM_class_s *OM_ask_object_class(const OM_object_s *object) {
  return object != nullptr ? OM_ask_class_of_class_id(object->owner_class) : nullptr;
}

bool OM_check_ptr_class(OM_tag_t object, OM_id_t owner_class) {
  const object_s *o = live(object);
  return o != nullptr && OM_is_subclass(o->owner_class, owner_class);
}

void *OM_ask_object_table(OM_tag_t object) {
  const object_s *o = live(object);
  return o != nullptr ? OM_ask_descriptor_table(OM_ask_class_descriptor(o->owner_class)) : nullptr;
}

void OM__log(OM_tag_t object) {
  if (!OM_is_being_created(object))
    OM_log(object);
}

// ---- Texts and arrays ----

namespace {

const slot_s *slot_of(OM_tag_t object, OM_id_t attribute) {
  object_s *o = live(object);
  if (o == nullptr || o->layout == nullptr)
    return nullptr;
  const auto found = find_slot(o, attribute);
  return found != o->layout->slots.end() ? &found->second : nullptr;
}

std::uint64_t *value_word(OM_tag_t object, OM_id_t attribute, int kind) {
  const slot_s *slot = slot_of(object, attribute);
  return slot != nullptr && slot->kind == kind ? word_of(object, attribute, 0, nullptr, true) : nullptr;
}

template <typename T> T *held(const std::uint64_t *word) {
  return word != nullptr ? reinterpret_cast<T *>(static_cast<std::uintptr_t>(*word)) : nullptr;
}

void put(OM_tag_t object, std::uint64_t *word, const void *value) {
  OM_log(object);
  *word = reinterpret_cast<std::uintptr_t>(value);
}

const char *keep_text(const char *text) {
  return text != nullptr ? s.texts.emplace_back(text).c_str() : nullptr;
}

// The array a word holds, as a copy to change; its fixed size when it has one.
template <typename T> std::vector<T> array_copy(const std::uint64_t *word, const slot_s &slot) {
  const std::vector<T> *now = held<const std::vector<T>>(word);
  std::vector<T> copy = now != nullptr ? *now : std::vector<T>{};
  if (slot.array_size > 0)
    copy.resize(static_cast<std::size_t>(slot.array_size));
  return copy;
}

// Whether `index` may be written: within a fixed array, or any index not
// below 0 of a variable one (which grows), up to a bound that protects memory.
constexpr int MAX_ARRAY_LENGTH = 1 << 24;
bool writable(const slot_s &slot, int index) {
  return index >= 0 && (slot.array_size > 0 ? index < slot.array_size : index < MAX_ARRAY_LENGTH);
}

std::uint64_t *int_array_word(OM_tag_t object, OM_id_t attribute, const slot_s **slot) {
  *slot = slot_of(object, attribute);
  if (*slot == nullptr || ((*slot)->kind != OM_ATTR_INT && (*slot)->kind != OM_ATTR_REFERENCE_ARRAY) ||
      (*slot)->array_size == 0)
    return nullptr;
  return word_of(object, attribute, 0, nullptr, true);
}

} // namespace

void OM_set_string(OM_tag_t object, OM_id_t attribute, const char *text) {
  const slot_s *slot = slot_of(object, attribute);
  if (slot != nullptr && slot->array_size == 0)
    if (std::uint64_t *word = value_word(object, attribute, OM_ATTR_TEXT))
      put(object, word, keep_text(text));
}

const char *OM_ask_string(OM_tag_t object, OM_id_t attribute) {
  const slot_s *slot = slot_of(object, attribute);
  if (slot == nullptr || slot->array_size != 0)
    return nullptr;
  return held<const char>(value_word(object, attribute, OM_ATTR_TEXT));
}

void OM_set_string_elem(OM_tag_t object, OM_id_t attribute, int index, const char *text) {
  const slot_s *slot = slot_of(object, attribute);
  std::uint64_t *word = value_word(object, attribute, OM_ATTR_TEXT);
  if (slot == nullptr || word == nullptr || slot->array_size == 0 || !writable(*slot, index))
    return;
  std::vector<const char *> copy = array_copy<const char *>(word, *slot);
  if (copy.size() <= static_cast<std::size_t>(index))
    copy.resize(static_cast<std::size_t>(index) + 1);
  copy[static_cast<std::size_t>(index)] = keep_text(text);
  put(object, word, &s.text_arrays.emplace_back(std::move(copy)));
}

const char *OM_ask_string_elem(OM_tag_t object, OM_id_t attribute, int index) {
  const slot_s *slot = slot_of(object, attribute);
  const auto *now = held<const std::vector<const char *>>(value_word(object, attribute, OM_ATTR_TEXT));
  if (slot == nullptr || slot->array_size == 0 || now == nullptr || index < 0 ||
      static_cast<std::size_t>(index) >= now->size())
    return nullptr;
  return (*now)[static_cast<std::size_t>(index)];
}

void OM_set_ints(OM_tag_t object, OM_id_t attribute, int count, const int *values) {
  const slot_s *slot = nullptr;
  std::uint64_t *word = int_array_word(object, attribute, &slot);
  if (word == nullptr || count < 0 || (count > 0 && values == nullptr) || !writable(*slot, count - 1 < 0 ? 0 : count - 1))
    return;
  std::vector<std::int64_t> copy(values, values + count);
  if (slot->array_size > 0)
    copy.resize(static_cast<std::size_t>(slot->array_size));
  put(object, word, &s.int_arrays.emplace_back(std::move(copy)));
}

void OM_set_int_elem(OM_tag_t object, OM_id_t attribute, int index, int value) {
  const slot_s *slot = nullptr;
  std::uint64_t *word = int_array_word(object, attribute, &slot);
  if (word == nullptr || !writable(*slot, index))
    return;
  std::vector<std::int64_t> copy = array_copy<std::int64_t>(word, *slot);
  if (copy.size() <= static_cast<std::size_t>(index))
    copy.resize(static_cast<std::size_t>(index) + 1);
  copy[static_cast<std::size_t>(index)] = value;
  put(object, word, &s.int_arrays.emplace_back(std::move(copy)));
}

int OM_ask_int_elem(OM_tag_t object, OM_id_t attribute, int index) {
  const slot_s *slot = nullptr;
  const auto *now = held<const std::vector<std::int64_t>>(int_array_word(object, attribute, &slot));
  if (now == nullptr || index < 0 || static_cast<std::size_t>(index) >= now->size())
    return 0;
  return static_cast<int>((*now)[static_cast<std::size_t>(index)]);
}

void OM_set_array_length(OM_tag_t object, OM_id_t attribute, int length) {
  const slot_s *slot = slot_of(object, attribute);
  if (slot == nullptr || slot->array_size != OM_VARIABLE_LENGTH || length < 0 || length > MAX_ARRAY_LENGTH)
    return;
  std::uint64_t *word = word_of(object, attribute, 0, nullptr, true);
  if (slot->kind == OM_ATTR_TEXT) {
    std::vector<const char *> copy = array_copy<const char *>(word, *slot);
    copy.resize(static_cast<std::size_t>(length));
    put(object, word, &s.text_arrays.emplace_back(std::move(copy)));
  } else {
    std::vector<std::int64_t> copy = array_copy<std::int64_t>(word, *slot);
    copy.resize(static_cast<std::size_t>(length));
    put(object, word, &s.int_arrays.emplace_back(std::move(copy)));
  }
}

int OM_ask_array_length(OM_tag_t object, OM_id_t attribute) {
  const slot_s *slot = slot_of(object, attribute);
  if (slot == nullptr || slot->array_size == 0)
    return 0;
  if (slot->array_size > 0)
    return slot->array_size;
  const std::uint64_t *word = word_of(object, attribute, 0, nullptr, true);
  if (slot->kind == OM_ATTR_TEXT) {
    const auto *now = held<const std::vector<const char *>>(word);
    return now != nullptr ? static_cast<int>(now->size()) : 0;
  }
  const auto *now = held<const std::vector<std::int64_t>>(word);
  return now != nullptr ? static_cast<int>(now->size()) : 0;
}

void OM_delete_referenced_object(OM_tag_t object, OM_id_t attribute) {
  const OM_tag_t referenced = OM_ask_tag(object, attribute);
  if (referenced == 0)
    return;
  OM_set_tag(object, attribute, 0);
  if (OM_set_s *set = OM_ask_set_of_tag(referenced))
    OM_delete_set(set);
  else
    OM_delete_instance(referenced);
}

void OM__set_journal(const OM_journal_s &journal) { g_journal = journal; }

void OM__reset_objects_for_tests() {
  word_store_s words = std::move(s.words);
  OM__reset_sets_for_tests();
  s = state_s{};
  words.clear();
  s.words = std::move(words);
}
