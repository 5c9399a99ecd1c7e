// The table of registered applications and the libraries each needs.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/evt.h>
#include "kvui/session/apps/app_registry_internal.h"
#include "kvui/base/session_state.h"

namespace kvui::app {
namespace {

// The table first reserves 30 entries and then grows 10 at a time; each library list grows 5 at a
// time.
constexpr std::size_t kInitialTableRoom = 30;
constexpr std::size_t kTableGrowth = 10;
constexpr std::size_t kLibraryGrowth = 5;
constexpr int kNoPlace = -1;
constexpr const char *kUserApplicationMenuFile = "kv_qjun.men";

// APP_ask_all_application_ids answers these ids whatever the table holds.
constexpr int kStandardIds[APP_STANDARD_ID_COUNT] = {
    0,  1,  14, 16, 76, 40, 88, 47, 48, 51, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69,
    77, 71, 72, 73, 74, 75, 82, 83, 84, 78, 79, 80, 81, 89, 85, 86, 87, 90, 91, 92};

// gateway_change is one byte, so its old value can be saved for undo by size.
struct registry_s {
  bool initialised = false;
  std::vector<entry_s> table;
  // Each registered id's place in the table (the first entry of an id
  // counts, as a walk of the table would find it); every application
  // change looks its entries up by id several times.
  std::vector<int> place_of_id;
  int next_automatic_id = APP_FIRST_AUTOMATIC_ID;
  std::uint8_t gateway_change = 0;
};
registry_s g_registry;

// Ids run from 1 to APP_LAST_APPLICATION_ID; 0 and any larger id are invalid, and lookups refuse
// them.
bool valid_id(int id) { return id >= 1 && id <= APP_LAST_APPLICATION_ID; }

// The names were allocated by SM_string_copy and are freed here; the list's capacity is released
// too.
void free_libraries(entry_s &entry) {
  for (APP_library_s &library : entry.libraries)
    SM_free(library.name);
  entry.libraries.clear();
  entry.libraries.shrink_to_fit();
}

// For example, a full table of 30 entries is reserved up to 40 before the next push_back.
void make_room_for_one() {
  std::vector<entry_s> &table = g_registry.table;
  if (table.capacity() < kInitialTableRoom)
    table.reserve(kInitialTableRoom);
  else if (table.size() == table.capacity())
    table.reserve(table.capacity() + kTableGrowth);
}

void copy_record(APP_application_data_s &to, const APP_application_data_s &from) {
  to = from;
  // The terminator is forced at APP_NAME_LENGTH, so a stored name never runs past that many
  // characters.
  to.name[APP_NAME_LENGTH] = '\0';
}

bool names_match(const char *stored, const char *name) {
  // The comparison includes the terminator position, so a longer name does not match its prefix.
  return std::strncmp(stored, name, APP_NAME_LENGTH + 1) == 0;
}

// This is a linear walk in which the first match wins; duplicate names are not refused at
// registration.
entry_s *find_entry_by_name(const char *name) {
  for (entry_s &entry : g_registry.table)
    if (names_match(entry.data.name, name))
      return &entry;
  return nullptr;
}

// A null record is refused with APP_NO_APPLICATION.
int register_entry(const APP_application_data_s *data, bool task_environment) {
  if (data == nullptr)
    return APP_NO_APPLICATION;
  entry_s entry;
  copy_record(entry.data, *data);
  entry.data.task_environment = 0;
  // A task environment runs through its task word, so only an ordinary
  // application loses the words that tasks use.
  if (!task_environment) {
    entry.data.task_word = nullptr;
    entry.data.task_data = 0;
  } else {
    entry.data.built_in = 1;
    entry.data.task_environment = 1;
    entry.data.task_marker = 1;
  }
  // Built-in applications and task environments keep the id given in their record. Other
  // applications get the next automatic id, counting up from APP_FIRST_AUTOMATIC_ID.
  if (!entry.data.built_in) {
    // Ids past the last valid one would be refused by every other call, so
    // the registration fails here instead of answering an unusable id.
    if (g_registry.next_automatic_id > APP_LAST_APPLICATION_ID) {
      ERROR_lprintf("Application %s not registered: no application id is left\n",
                    entry.data.name);
      return APP_NO_APPLICATION;
    }
    entry.data.id = g_registry.next_automatic_id++;
  }
  make_room_for_one();
  g_registry.table.push_back(std::move(entry));
  const int id = g_registry.table.back().data.id;
  // An entry with an invalid id is still stored, but find_entry never finds it. The place map is
  // sized on first use, and a second entry with the same id keeps the first one's place.
  if (valid_id(id)) {
    std::vector<int> &places = g_registry.place_of_id;
    if (places.empty())
      places.assign(APP_LAST_APPLICATION_ID + 1, kNoPlace);
    if (places[static_cast<std::size_t>(id)] == kNoPlace)
      places[static_cast<std::size_t>(id)] = static_cast<int>(g_registry.table.size() - 1);
  }
  return id;
}

bool ask_current_record(APP_application_data_s *out) {
  const entry_s *entry = find_current_entry();
  if (entry == nullptr)
    return false;
  *out = entry->data;
  return true;
}

// The old byte is saved for undo only when the value actually changes.
void root_part_changed(bool root_part_exists) {
  const std::uint8_t changed = root_part_exists ? 1 : 0;
  if (g_registry.gateway_change == changed)
    return;
  save_change_flag_for_undo(&g_registry.gateway_change, sizeof g_registry.gateway_change);
  g_registry.gateway_change = changed;
}

} // namespace

entry_s *find_entry(int id) {
  if (!valid_id(id) || g_registry.place_of_id.empty())
    return nullptr;
  const int place = g_registry.place_of_id[static_cast<std::size_t>(id)];
  // The pointer points into the table's vector, so a later registration that reallocates the table
  // invalidates it.
  return place == kNoPlace ? nullptr : &g_registry.table[static_cast<std::size_t>(place)];
}

entry_s *find_current_entry() { return find_entry(APP_ask_current_app_id()); }

std::vector<entry_s> &all_entries() { return g_registry.table; }

// Every library name is freed before the registry is replaced, which also clears initialised and
// the place map.
void reset() {
  for (entry_s &entry : g_registry.table)
    free_libraries(entry);
  g_registry = registry_s{};
}

} // namespace kvui::app

using namespace kvui::app;

// Initialisation happens once. It installs the query functions, the root-part callback and the
// prior-while-loop event callback.
void APP_init_interactive() {
  if (g_registry.initialised)
    return;
  g_registry.initialised = true;
  make_room_for_one();
  g_registry.next_automatic_id = APP_FIRST_AUTOMATIC_ID;
  APP_set_app_query_functions(ask_current_record, APP_ask_application_by_id);
  g_registry.gateway_change = 0;
  add_root_part_change_callback(root_part_changed);
  EVT_attribute_t attr;
  EVT_init_attributes(cue_prior_while_loop_cb, nullptr, EVT_PRIOR_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
}

int APP_register_application(const APP_application_data_s *data) {
  return register_entry(data, false);
}

int APP_register_task_environment(const APP_application_data_s *data) {
  return register_entry(data, true);
}

// The entry is found by name and keeps its id. Its task words and built_in flag are cleared, and
// the call answers the result of adding the user menu file.
int APP_update_user_application(const APP_application_data_s *data) {
  entry_s *entry = data != nullptr ? find_entry_by_name(data->name) : nullptr;
  if (entry == nullptr)
    return APP_ERROR_NAME_NOT_REGISTERED;
  const int id = entry->data.id;
  copy_record(entry->data, *data);
  entry->data.id = id;
  entry->data.task_word = nullptr;
  entry->data.task_data = 0;
  entry->data.task_marker = 0;
  entry->data.built_in = 0;
  return APP_add_file_to_application(id, kUserApplicationMenuFile);
}

bool APP_ask_application_by_name(const char *name, APP_application_data_s *out) {
  // A null or empty name, or a null output, is refused.
  if (name == nullptr || *name == '\0' || out == nullptr)
    return false;
  const entry_s *entry = find_entry_by_name(name);
  if (entry == nullptr)
    return false;
  *out = entry->data;
  return true;
}

bool APP_ask_application_by_id(int id, APP_application_data_s *out) {
  const entry_s *entry = find_entry(id);
  if (entry == nullptr || out == nullptr)
    return false;
  *out = entry->data;
  return true;
}

// An unknown id leaves the current application unchanged.
void APP_set_current(int id) {
  if (find_entry(id) != nullptr)
    APP_set_current_app_id(id);
}

void APP_ask_all_application_ids(int **ids, int *count) {
  // The caller gets a persistent copy of the standard ids, holding APP_STANDARD_ID_COUNT of them.
  int *copy = static_cast<int *>(SM_alloc_persistent(sizeof kStandardIds));
  std::copy(std::begin(kStandardIds), std::end(kStandardIds), copy);
  *ids = copy;
  *count = APP_STANDARD_ID_COUNT;
}

bool APP_ask_gateway_application_change() { return g_registry.gateway_change != 0; }

// Unlike root_part_changed, this write saves nothing for undo.
void APP_set_gateway_application_change(bool changed) {
  g_registry.gateway_change = changed ? 1 : 0;
}

bool APP_add_library_to_application(int id, const char *name) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr || name == nullptr)
    return false;
  std::vector<APP_library_s> &libraries = entry->libraries;
  if (libraries.size() == libraries.capacity())
    libraries.reserve(libraries.capacity() + kLibraryGrowth);
  // The name is copied, and free_libraries frees it later.
  libraries.push_back(APP_library_s{false, 0, SM_string_copy(name), nullptr, nullptr, nullptr});
  return true;
}

int APP_delete_all_app_libraries(int id) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr)
    return APP_ERROR_BAD_ID;
  free_libraries(*entry);
  return 0;
}

int APP_ask_libraries(int id, APP_library_s **libraries) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr || entry->libraries.empty()) {
    *libraries = nullptr;
    return 0;
  }
  *libraries = entry->libraries.data();
  return static_cast<int>(entry->libraries.size());
}

int APP_ask_current_libraries(APP_library_s **libraries) {
  return APP_ask_libraries(APP_ask_current_app_id(), libraries);
}

void APP__reset_for_tests() {
  kvui::app::reset();
}

namespace {
// The session registration resets the whole registry.
const kvui::session_registration session_registration{"application registry", APP__reset_for_tests};
} // namespace
