// Keyboard accelerators of menu buttons: the five slots of a button (slot 0
// the menu file's, 1 to 4 added by code), the index that turns a key press
// back into a button, and the texts handed to the commands of the items.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/flat_tables.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/amx.h>
#include <kvui/amx_accel.h>
#include "kvui/customize/accelerators/amx_accel_internal.h"

using namespace kvui::menus;

namespace {

constexpr std::size_t INDEX_FIRST_BUCKETS = 40;
constexpr int FIRST_CODE_SLOT = 1;
// The help key is the system's own: no other command may take it.
constexpr const char *LOCKED_KEY_TEXT = "F1";

using entries_t = std::vector<MB_button_attributes_s *>;

// An indexed text with the attributes that carry it in the order they were
// added; removed entries become null and are reused. The newest entry is
// kept beside the text as well, with the button object that holds it: a key
// press asks it first, and it is the answer unless it passes the key over,
// so the press reads the text's own record and the object, not the list's
// separate storage nor the table of objects. What a press reads of the
// record (the text, the newest entry and its object) shares its first
// cache line with nothing else, so that reading it is one miss.
struct alignas(64) indexed_text_s {
  std::string text;
  MB_button_attributes_s *newest = nullptr;
  // The object around `newest` (objects never move), once it has its place.
  const button_obj_s *newest_object = nullptr;
  entries_t entries;

  void entries_changed() {
    newest = nullptr;
    for (auto entry = entries.rbegin(); entry != entries.rend() && newest == nullptr; ++entry)
      newest = *entry;
    const button_obj_s *object = object_of(newest);
    newest_object = object != nullptr && &object->attributes == newest ? object : nullptr;
  }
  const button_obj_s *object_of_newest() const {
    return newest_object != nullptr ? newest_object : object_of(newest);
  }
};

struct state_s {
  // Each accelerator text ever indexed. A text stays once indexed, so it
  // never moves and the open table below views it: a key press is a hash
  // and a probe, then the entries.
  std::deque<indexed_text_s> texts;
  kvui::name_table_t<indexed_text_s *> index;
  // The filters code gave with its accelerators, by text, with their buttons.
  std::unordered_map<std::string, std::pair<int, MB_accelerator_filter_t>> command_filters;
};
state_s s;

const kvui::session_registration reg{"menubar accelerators", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The record of the text, made with no entries when the text is new.
indexed_text_s &index_entries(std::string text) {
  if (indexed_text_s **found = s.index.find(text))
    return **found;
  if (s.index.size() == 0)
    s.index.reserve(INDEX_FIRST_BUCKETS);
  indexed_text_s &made = s.texts.emplace_back();
  made.text = std::move(text);
  s.index.try_emplace(std::string_view(made.text), &made);
  return made;
}

// The record of the text, or null.
indexed_text_s *indexed_entries(const std::string &text) {
  indexed_text_s **found = s.index.find(text);
  return found != nullptr ? *found : nullptr;
}

// The attributes of the first registered menubar that has the button.
MB_button_attributes_s *attributes_in_menubars(int id) {
  int cursor = 0;
  MB_menubar_data_s *menubar = nullptr;
  while (MB_ask_next_menubar(2, &cursor, &menubar)) {
    button_obj_s *object = MB__get_button_obj_in(menubar, id);
    if (object == nullptr || !object->has_attributes)
      continue;
    for (const MB_button_instance_s *instance : object->instances)
      if (instance->menubar == menubar)
        return &object->attributes;
  }
  return nullptr;
}

bool sensitive(const MB_button_attributes_s &attributes) {
  return (attributes.flags & MB_FLAG_SENSITIVE) == MB_FLAG_SENSITIVE;
}

bool slot_matches(const MB_accelerator_s &slot, unsigned modifiers, const char *key) {
  return slot.in_use && slot.modifiers == modifiers && slot.key != nullptr &&
         std::strcmp(slot.key, key) == 0;
}

// The button of one index entry held by `object`, 0 when it is passed over.
int button_of_entry(const button_obj_s *object, const MB_button_attributes_s &attributes, unsigned modifiers,
                    const char *key) {
  if (object == nullptr || !object->has_attributes)
    return 0;
  for (const MB_accelerator_s &slot : attributes.accelerators) {
    if (!slot_matches(slot, modifiers, key))
      continue;
    if (!sensitive(attributes) || is_button_hidden(attributes.menubar, object, attributes.button_id))
      return 0;
    if (slot.filter != nullptr && !slot.filter(attributes.button_id, key, modifiers))
      return 0;
    return attributes.button_id;
  }
  return 0;
}

// What the command model calls for a key whose accelerator code added with
// a filter: the button's filter, with the button's id.
bool command_filter(int, const char *key, int flags) {
  const unsigned modifiers = static_cast<unsigned>(flags);
  const auto found = s.command_filters.find(accelerator_text(key, modifiers));
  if (found == s.command_filters.end() || found->second.second == nullptr)
    return true;
  return found->second.second(found->second.first, key, modifiers);
}

bool takes_accelerator(char type) {
  return type == MB_TYPE_BUTTON || type == MB_TYPE_TOGGLE || type == MB_TYPE_APPLICATION;
}

void hand_chain(const MB_button_instance_s *first) {
  for (const MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    hand_accelerator_text(instance);
    hand_chain(instance->first_child);
  }
}

} // namespace

std::string kvui::menus::accelerator_text(const char *key, unsigned modifiers) {
  std::string text;
  if ((modifiers & MB_MOD_CTRL) != 0)
    text += "Ctrl+";
  if ((modifiers & MB_MOD_ALT) != 0)
    text += "Alt+";
  if ((modifiers & MB_MOD_SHIFT) != 0)
    text += "Shift+";
  return text + (key != nullptr ? key : "");
}

void kvui::menus::MB__add_accelerator_index(MB_button_attributes_s *attributes, const char *key,
                                        unsigned modifiers) {
  if (attributes == nullptr || key == nullptr)
    return;
  indexed_text_s &indexed = index_entries(accelerator_text(key, modifiers));
  const auto free = std::find(indexed.entries.begin(), indexed.entries.end(), nullptr);
  if (free != indexed.entries.end())
    *free = attributes;
  else
    indexed.entries.push_back(attributes);
  indexed.entries_changed();
}

void kvui::menus::MB__remove_accelerator_index(MB_button_attributes_s *attributes, const char *key,
                                           unsigned modifiers) {
  if (attributes == nullptr || key == nullptr)
    return;
  indexed_text_s *found = indexed_entries(accelerator_text(key, modifiers));
  if (found == nullptr)
    return;
  // The rest move down; the list keeps its length for later additions.
  entries_t &entries = found->entries;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == attributes) {
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      entries.push_back(nullptr);
      found->entries_changed();
      return;
    }
}

std::vector<MB_button_attributes_s *> kvui::menus::accelerator_index_entries(const std::string &text) {
  const indexed_text_s *found = indexed_entries(text);
  return found != nullptr ? found->entries : entries_t{};
}

void kvui::menus::set_accelerator_index_entries(const std::string &text,
                                                std::vector<MB_button_attributes_s *> entries) {
  indexed_text_s &indexed = index_entries(text);
  indexed.entries = std::move(entries);
  indexed.entries_changed();
}

void kvui::menus::hand_accelerator_text(const MB_button_instance_s *instance) {
  const MB_button_attributes_s *attributes = instance->attributes;
  if (attributes == nullptr || instance->native_item == nullptr || !takes_accelerator(attributes->type))
    return;
  const button_obj_s *object = object_of(attributes);
  const MB_accelerator_s &slot = attributes->accelerators[0];
  if (object == nullptr || object->action == nullptr || !slot.in_use || slot.key == nullptr ||
      slot.key[0] == '\0')
    return;
  // A key of an application's own file holds inside a task environment,
  // one of a base file outside it.
  if (slot.scope == MB_is_current_app_task_like())
    return;
  const std::string text = AMX__compose_accelerator_text(slot.key, static_cast<int>(slot.modifiers));
  AMX__add_accelerator(object->action, text.c_str(), slot.scope ? AMX_ACCEL_GLOBAL : AMX_ACCEL_APPLICATION);
  if (text == LOCKED_KEY_TEXT)
    AMX__lock_accelerator(text.c_str(), true);
}

bool MB_add_accelerator(int id, bool keep_case, const char *key, unsigned modifiers,
                        MB_accelerator_filter_t filter) {
  if (key == nullptr)
    return false;
  button_obj_s *object = MB__get_button_obj(id);
  if (object != nullptr && object->action != nullptr) {
    const std::string text = AMX__compose_accelerator_text(key, static_cast<int>(modifiers));
    AMX__add_accelerator(object->action, text.c_str(), AMX_ACCEL_GLOBAL);
    s.command_filters[accelerator_text(key, modifiers)] = {id, filter};
    AMX__set_accelerator_filter(text.c_str(), filter != nullptr ? command_filter : nullptr);
  }
  MB_button_attributes_s *attributes = attributes_in_menubars(id);
  if (attributes == nullptr)
    return false;
  for (int slot = FIRST_CODE_SLOT; slot < MB_ACCELERATOR_SLOTS; ++slot) {
    MB_accelerator_s &accelerator = attributes->accelerators[slot];
    if (accelerator.in_use)
      continue;
    std::string stored = key;
    if (modifiers != 0 && !keep_case)
      for (char &c : stored)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    object->data.added_accelerator_keys[slot] = stored;
    accelerator.in_use = true;
    accelerator.modifiers = modifiers;
    accelerator.filter = filter;
    object->link();
    MB__add_accelerator_index(attributes, accelerator.key, modifiers);
    return true;
  }
  return false;
}

bool MB_remove_accelerator(int id, const char *key, unsigned modifiers) {
  if (key == nullptr)
    return false;
  MB_button_attributes_s *attributes = attributes_in_menubars(id);
  if (attributes == nullptr)
    return false;
  button_obj_s *object = object_of(attributes);
  for (int slot = FIRST_CODE_SLOT; slot < MB_ACCELERATOR_SLOTS; ++slot) {
    MB_accelerator_s &accelerator = attributes->accelerators[slot];
    if (!slot_matches(accelerator, modifiers, key))
      continue;
    MB__remove_accelerator_index(attributes, key, modifiers);
    if (object->action != nullptr) {
      const std::string text = AMX__compose_accelerator_text(key, static_cast<int>(modifiers));
      AMX__remove_accelerator(object->action, text.c_str(), AMX_ACCEL_GLOBAL);
    }
    accelerator = MB_accelerator_s{};
    object->data.added_accelerator_keys[slot].clear();
    object->link();
    return true;
  }
  return false;
}

int MB_ask_button_by_accelerator(unsigned modifiers, const char *key) {
  if (key == nullptr) {
    if (ERROR_ask_checking_level() > 0)
      ERROR_note("Accelerator is NULL.  Extended keys is %u", modifiers);
    return 0;
  }
  const indexed_text_s *found = indexed_entries(accelerator_text(key, modifiers));
  if (found == nullptr || found->newest == nullptr)
    return 0;
  if (const int id = button_of_entry(found->object_of_newest(), *found->newest, modifiers, key); id != 0)
    return id;
  // The newest passed the key over: the older entries in turn.
  const entries_t &entries = found->entries;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    if (*entry != nullptr && *entry != found->newest)
      if (const int id = button_of_entry(object_of(*entry), **entry, modifiers, key); id != 0)
        return id;
  return 0;
}

void MB__update_accelerator_texts() {
  for (const int id : {MB_MAIN_MENUBAR, MB_VIEW_POPUP})
    if (const MB_menubar_data_s *menubar = MB_ask_menubar_by_id(id))
      hand_chain(menubar->first);
}
