// Navigators and docking dialogs keep their place and state per
// application across sessions: they register here by name, the state of
// each is captured for the application on top, written to the registry at
// the end of the session and read back at its start.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <strings.h>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/base/window_tables.h"
#include "winlayer/menus/tbr_dialog_tables.h"
#include <kvui/amx.h>
#include <kvui/mt_init.h>
#include <kvui/tbr.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Each release keeps its applications' layouts under its own product key.
constexpr const char *CURRENT_ROOT_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\Applications\\";
constexpr const char *EARLIER_ROOT_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\Applications\\";
// Every read and write below uses this root, which is picked at compile time by
// kvui::earlier_release; applications are its subkeys.
constexpr const char *ROOT_KEY = kvui::earlier_release ? EARLIER_ROOT_KEY : CURRENT_ROOT_KEY;
constexpr const char *DEFAULT_APPLICATION = "Default";
constexpr const char *KEY_VALUE = "i";
constexpr const char *ID_VALUE = "ID";
constexpr const char *POSITION_VALUE = "Position";
constexpr const char *DEBUG_TOKEN = "tbr_reg";
// The allocation count reported in the list is the registration count rounded up to a multiple of
// this, for example 7 registrations give 10.
constexpr std::int16_t REGISTRATIONS_GROWTH = 5;
constexpr std::int16_t FIRST_VALUE = 0;
// A fresh navigator has 0 first, this mark in the eight middle values and the shown flag last.
constexpr std::int16_t UNPLACED_VALUE = -10;
constexpr std::int16_t SHOWN_VALUE = 1;
// "%d,%d,%d+%d,%d+%d,%d+%d,%d+%d": the separator after each number.
constexpr char POSITION_SEPARATORS[TBR_NAVIGATOR_VALUES - 1] = {',', ',', '+', ',', '+',
                                                                ',', '+', ',', '+'};

// One live registration. The name is copied into a std::string, so the caller's buffer need not
// outlive the call. The same name may be registered more than once.
struct registration_s {
  std::string name;
  void *handle = nullptr;
  bool docking_dialog = false;
};

// The remembered state of one navigator within one application's layout. `set` is true only once
// values were captured, read from the registry or given, and until then ask_state reports nothing.
struct navigator_s {
  std::string name;
  void *handle = nullptr;
  // The shown flag is kept last in memory but is written first in the "Position" text (see
  // position_text and read_navigator).
  std::int16_t values[TBR_NAVIGATOR_VALUES] = {FIRST_VALUE,    UNPLACED_VALUE, UNPLACED_VALUE,
                                               UNPLACED_VALUE, UNPLACED_VALUE, UNPLACED_VALUE,
                                               UNPLACED_VALUE, UNPLACED_VALUE, UNPLACED_VALUE,
                                               SHOWN_VALUE};
  bool set = false;
};

// Navigators keep the order they were first met in, and that order becomes the Navigator1,
// Navigator2… numbering when stored. by_name maps the exact, case-sensitive name to an index in
// navigators.
struct layout_s {
  std::string application;
  std::vector<navigator_s> navigators;
  std::unordered_map<std::string, std::size_t> by_name;

  // Creates the entry on first use. try_emplace reserves index navigators.size() before push_back,
  // so the index matches the new element's position. A later insertion may reallocate and
  // invalidate the returned reference.
  navigator_s &navigator(const std::string &name) {
    const auto [found, made] = by_name.try_emplace(name, navigators.size());
    if (made)
      navigators.push_back(navigator_s{name});
    return navigators[found->second];
  }
  // Like navigator() but never creates; an unknown name gives null.
  navigator_s *find(const std::string &name) {
    const auto found = by_name.find(name);
    return found != by_name.end() ? &navigators[found->second] : nullptr;
  }
};

struct state_s {
  std::vector<registration_s> registrations;
  // Holds c_str pointers into the names in registrations, so it must be rebuilt after any change
  // to registrations, which is what refresh_view does.
  std::vector<TBR__navigator_registration_s> view; // what TBR__ask_NAV_manager_list shows
  TBR__registered_navigators_s list{};
  // Kept in a deque because emplace_back there leaves existing elements in place, which keeps the
  // pointers in by_application valid.
  std::deque<layout_s> layouts; // never moved
  std::unordered_map<std::string, layout_s *> by_application;
  TBR_dialog_table_s *table = nullptr;
};
state_s s;

// Hands the session a reset that replaces all of this state with a fresh one, and a digest of it.
const kvui::session_registration reg{"navigator layouts", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

void refresh_view() {
  s.view.clear();
  for (const registration_s &r : s.registrations)
    s.view.push_back({r.name.c_str(), r.handle, r.docking_dialog});
  s.list.navigators = s.view.data();
  // The cast cannot overflow because add_registration stops adding at the int16 maximum.
  s.list.num_navigators = static_cast<std::int16_t>(s.registrations.size());
  // Rounds up to a multiple of five, for example 0→0, 1→5, 5→5, 6→10. The max keeps the reported
  // allocation count from shrinking after removals.
  const auto capacity = static_cast<std::int16_t>(
      (s.registrations.size() + REGISTRATIONS_GROWTH - 1) / REGISTRATIONS_GROWTH * REGISTRATIONS_GROWTH);
  s.list.num_allocations = std::max(s.list.num_allocations, capacity);
}

// A null name is ignored. Once the count reaches the int16 maximum, further registrations are
// dropped silently.
void add_registration(const char *name, void *handle, bool docking_dialog) {
  if (name == nullptr || s.registrations.size() >= std::numeric_limits<std::int16_t>::max())
    return;
  s.registrations.push_back({name, handle, docking_dialog});
  refresh_view();
}

// Matches case-insensitively and removes only the first match, whatever its kind.
// registration_named, by contrast, compares exactly.
void remove_registration(const char *name) {
  if (name == nullptr)
    return;
  for (auto r = s.registrations.begin(); r != s.registrations.end(); ++r)
    if (strcasecmp(r->name.c_str(), name) == 0) {
      s.registrations.erase(r);
      refresh_view();
      return;
    }
}

// Returns the first registration whose name matches exactly, case included.
const registration_s *registration_named(const std::string &name) {
  for (const registration_s &r : s.registrations)
    if (r.name == name)
      return &r;
  return nullptr;
}

layout_s &layout_of(const std::string &application) {
  // operator[] inserts a null pointer for a new application, and the next lines replace it with a
  // fresh layout.
  layout_s *&layout = s.by_application[application];
  if (layout == nullptr)
    layout = &s.layouts.emplace_back(layout_s{application, {}, {}});
  return *layout;
}

// Never creates a layout. A null application gives null.
layout_s *find_layout(const char *application) {
  if (application == nullptr)
    return nullptr;
  const auto found = s.by_application.find(application);
  return found != s.by_application.end() ? found->second : nullptr;
}

// Registered navigators missing from the layout are added first, with default values. Then every
// navigator in the layout is matched to its registration. Unregistered ones lose their handle but
// keep their earlier values and set flag, and registered ones get their values from the dialog
// table.
void capture(layout_s &layout) {
  for (const registration_s &r : s.registrations)
    layout.navigator(r.name).handle = r.handle;
  // The earlier release's "TBRDialog" holds its toolbars, not the panes:
  // there no table is asked.
  TBR_dialog_table_s *table = nullptr;
  if constexpr (!kvui::earlier_release)
    table = kvui::window_table(s.table, TBR_DIALOG_TABLE);
  for (navigator_s &navigator : layout.navigators) {
    const registration_s *r = registration_named(navigator.name);
    navigator.handle = r != nullptr ? r->handle : nullptr;
    if (r == nullptr)
      continue;
    kvui::call_slot_void(table, &TBR_dialog_table_s::ask_navigator_state, r->handle, navigator.values);
    // Folds the shown flag to 0 or 1, for example 3→1 and -2→0.
    navigator.values[TBR_NAVIGATOR_VALUES - 1] = navigator.values[TBR_NAVIGATOR_VALUES - 1] > 0 ? 1 : 0;
    navigator.set = true;
  }
}

void log_read_error(int status, const std::string &what) {
  switch (status) {
  case REG_CORRUPT_KEY:
  case REG_CORRUPT_VALUE:
    ERROR_lprintf("TBR_REG:: CORRUPT(KEY or VALUE) - for <%s>\n", what.c_str());
    break;
  case REG_KEY_NOT_FOUND:
    ERROR_lprintf("TBR_REG:: CANNOT_LOCATE_KEY for <%s>\n", what.c_str());
    break;
  case REG_VALUE_NOT_FOUND:
    ERROR_lprintf("TBR_REG:: CANNOT_LOCATE_VALUE for <%s>\n", what.c_str());
    break;
  default:
    ERROR_lprintf("TBR_REG:: Error reading reg for <%s>\n", what.c_str());
    break;
  }
}

// `out` changes only on success. Any returned text is freed even when the call failed. A failure
// is logged with the key and value name joined.
bool read_string(const std::string &key, const char *value, std::string *out) {
  char *text = nullptr;
  const int status = REG_ask_string(key.c_str(), value, nullptr, &text);
  if (status == REG_OK && text != nullptr)
    *out = text;
  if (text != nullptr)
    SM_free(text);
  if (status != REG_OK)
    log_read_error(status, key + value);
  return status == REG_OK;
}

// How many of the ten numbers a "Position" text gives, in order; a number
// that does not fit 16 bits ends them like a missing one.
int parse_position(const std::string &text, std::int16_t *numbers) {
  const char *at = text.c_str();
  // Each number but the tenth must be followed by its own separator. For example, "1,2,3+4" reads
  // four numbers and then meets the end instead of ',' and returns 4. Text after the tenth number
  // is ignored, and strtol skips leading whitespace before each number.
  for (int i = 0; i < TBR_NAVIGATOR_VALUES; ++i) {
    errno = 0;
    char *end = nullptr;
    const long value = std::strtol(at, &end, 10);
    if (end == at || errno == ERANGE || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
      return i;
    numbers[i] = static_cast<std::int16_t>(value);
    at = end;
    if (i + 1 < TBR_NAVIGATOR_VALUES && *at++ != POSITION_SEPARATORS[i])
      return i + 1;
  }
  return TBR_NAVIGATOR_VALUES;
}

// The last part of a key's name, without a trailing '\'.
std::string last_part(std::string name) {
  // For example, "A\B\" gives "B" and "B" gives "B".
  while (!name.empty() && name.back() == '\\')
    name.pop_back();
  const std::size_t slash = name.rfind('\\');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The navigators of an application in the order they were written:
// "Navigator%d" keys by their number (Navigator10 after Navigator9), any
// other key before them as listed.
std::vector<std::string> in_written_order(std::vector<std::string> keys) {
  auto number = [](const std::string &key) -> long {
    const std::string name = last_part(key);
    constexpr std::string_view PREFIX = "Navigator";
    // Anything not "Navigator" followed by digits ranks -1, so it sorts before every numbered key.
    // The nine-digit limit keeps the value inside a 32-bit long. "Navigator07" ranks 7, and equal
    // ranks keep their listed order.
    if (name.size() <= PREFIX.size() || name.compare(0, PREFIX.size(), PREFIX) != 0 ||
        name.find_first_not_of("0123456789", PREFIX.size()) != std::string::npos ||
        name.size() - PREFIX.size() > 9)
      return -1;
    return std::strtol(name.c_str() + PREFIX.size(), nullptr, 10);
  };
  std::stable_sort(keys.begin(), keys.end(),
                   [&](const std::string &a, const std::string &b) { return number(a) < number(b); });
  return keys;
}

// The entry is created as soon as a non-empty ID is read. A missing or short Position then leaves
// it with default values and unset.
void read_navigator(layout_s &layout, const std::string &key) {
  std::string name;
  if (!read_string(key, ID_VALUE, &name)) {
    ERROR_lprintf("TBR_REG:: %s\n", "NAV_NAME_VKEY");
    ERROR_lprintf("TBR::REG - No previous registry values for navigators\n");
    return;
  }
  if (name.empty()) {
    ERROR_lprintf("TBR_REG:: %s\n", "Navigator name is not set");
    ERROR_lprintf("TBR::REG - No previous registry values for navigators\n");
    return;
  }
  navigator_s &navigator = layout.navigator(name);
  std::string position;
  if (!read_string(key, POSITION_VALUE, &position))
    return;
  std::int16_t numbers[TBR_NAVIGATOR_VALUES] = {};
  // A short or malformed text rejects the whole Position, and the navigator's values stay as they
  // were.
  if (parse_position(position, numbers) < TBR_NAVIGATOR_VALUES) {
    ERROR_lprintf("TBR_REG:: %s\n", "Not enough data in POS_VKEY");
    return;
  }
  // Undoes the stored order: text number 0 is the shown flag and goes to values[9], folded to 0 or
  // 1. Text numbers 1..9 go to values[0..8].
  navigator.values[TBR_NAVIGATOR_VALUES - 1] = numbers[0] > 0 ? 1 : 0;
  for (int i = 1; i < TBR_NAVIGATOR_VALUES; ++i)
    navigator.values[i - 1] = numbers[i];
  navigator.set = true;
}

// Writes values[9] first, mirroring read_navigator. Ten 16-bit numbers and their separators fit in
// 128 bytes.
std::string position_text(const navigator_s &n) {
  const std::int16_t *v = n.values;
  char text[128];
  std::snprintf(text, sizeof text, "%d,%d,%d+%d,%d+%d,%d+%d,%d+%d", v[9], v[0], v[1], v[2], v[3], v[4],
                v[5], v[6], v[7], v[8]);
  return text;
}

// Returns false when the layout, name, values buffer or named navigator is missing, or when the
// navigator's values were never set. Otherwise it copies all ten values.
bool ask_state(layout_s *layout, const char *name, std::int16_t *values) {
  navigator_s *navigator = layout != nullptr && name != nullptr ? layout->find(name) : nullptr;
  if (navigator == nullptr || !navigator->set || values == nullptr)
    return false;
  std::copy(std::begin(navigator->values), std::end(navigator->values), values);
  return true;
}

} // namespace

void TBR__reset_navigators_for_tests() { s = state_s{}; }

void TBR_register_navigator(const char *name, void *handle) { add_registration(name, handle, false); }
void TBR_register_docking_dialog(const char *name, void *handle) { add_registration(name, handle, true); }
void TBR_unregister_navigator(const char *name) { remove_registration(name); }
void TBR_unregister_docking_dialog(const char *name) { remove_registration(name); }

// Rebuilds the view before returning it. The returned pointers stay valid only until the
// registrations next change.
const TBR__registered_navigators_s *TBR__ask_NAV_manager_list() {
  refresh_view();
  return &s.list;
}

// Stores into the top application's layout, creating it and the navigator as needed. s0..s9 are in
// memory order, so s9 is the shown flag, stored here without folding.
void TBR_set_navigator_state(const char *name, std::int16_t s0, std::int16_t s1, std::int16_t s2,
                             std::int16_t s3, std::int16_t s4, std::int16_t s5, std::int16_t s6,
                             std::int16_t s7, std::int16_t s8, std::int16_t s9) {
  const char *application = AMX_ask_top_application();
  if (application == nullptr || name == nullptr)
    return;
  navigator_s &navigator = layout_of(application).navigator(name);
  const std::int16_t values[TBR_NAVIGATOR_VALUES] = {s0, s1, s2, s3, s4, s5, s6, s7, s8, s9};
  std::copy(std::begin(values), std::end(values), navigator.values);
  navigator.set = true;
}

// With no top application, find_layout gets null and the answer is false.
bool TBR_ask_navigator_state(const char *name, std::int16_t *values) {
  return ask_state(find_layout(AMX_ask_top_application()), name, values);
}

bool TBR_ask_navigator_state_app(const char *name, std::int16_t *values, const char *application) {
  return ask_state(find_layout(application), name, values);
}

void TBR_capture_application_layout(const char *application) {
  if (application != nullptr)
    capture(layout_of(application));
}

// An application whose Navigators key has no subkeys gets no layout. Entries read here merge into
// any existing layout by name and override its values.
void TBR_read_registry() {
  if (ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag(DEBUG_TOKEN, RDEBUG_FLAG_ON)) {
    ERROR_lprintf("TBR_read_registry:: --------------------\n");
    std::printf("TBR_read_registry:: --------------------\n");
  }
  for (const std::string &subkey : REG_list_subkeys(ROOT_KEY)) {
    const std::string application = last_part(subkey);
    if (application.empty())
      continue;
    // Built from last_part, so each application's key is read directly below the root.
    const std::string navigators_key = std::string(ROOT_KEY) + application + "\\Navigators\\";
    const std::vector<std::string> navigators =
        in_written_order(REG_list_subkeys(navigators_key.c_str()));
    if (navigators.empty())
      continue;
    layout_s &layout = layout_of(application);
    for (const std::string &navigator : navigators)
      read_navigator(layout, navigators_key + last_part(navigator) + "\\");
  }
}

void TBR__store_registry_layouts() {
  // Makes sure "Default" always has a layout and so is always written.
  layout_of(DEFAULT_APPLICATION);
  // The top application's state is captured whether or not it already had a layout.
  if (layout_s *top = find_layout(AMX_ask_top_application()))
    capture(*top);
  else if (const char *application = AMX_ask_top_application())
    capture(layout_of(application));
  REG_suspend();
  // Clears every value directly under the root and then writes KEY_VALUE there as 0. Application
  // keys are kept, and each one written here has its Navigators key replaced.
  for (const std::string &value : REG_list_values(ROOT_KEY))
    REG_delete_value(ROOT_KEY, value.c_str());
  REG_store_int(ROOT_KEY, KEY_VALUE, 0);
  for (const layout_s &layout : s.layouts) {
    // A name that would open keys of its own below the application's is
    // left out.
    if (layout.application.empty() || layout.application.find('\\') != std::string::npos)
      continue;
    const std::string application_key = std::string(ROOT_KEY) + layout.application + "\\";
    // The Default application's key is the only one that gets no KEY_VALUE of its own.
    if (layout.application != DEFAULT_APPLICATION)
      REG_store_int(application_key.c_str(), KEY_VALUE, 0);
    // Keys of an earlier write that this one does not reach would bring
    // back navigators the session no longer has.
    REG_delete_key((application_key + "Navigators").c_str());
    // Numbering restarts at 1 for each application and counts only navigators actually written, so
    // a skipped navigator leaves no gap.
    int number = 0;
    for (const navigator_s &navigator : layout.navigators) {
      // read_navigator drops entries with an empty ID.
      if (navigator.name.empty())
        continue; // it could not be read back
      const std::string key =
          application_key + "Navigators\\Navigator" + std::to_string(++number) + "\\";
      REG_store_string(key.c_str(), ID_VALUE, navigator.name.c_str());
      REG_store_string(key.c_str(), POSITION_VALUE, position_text(navigator).c_str());
    }
  }
  REG_flush();
}
