// The menubar list and the user buttons that menu files create by name,
// and the start of the module (the texts of the menubar's error range).
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menubar_lifetime.h"
#include "kvui/menus/menus_internal.h"

using namespace kvui::menus;

namespace {

// One record per button created by name: the id comes from the module's running counter, while
// application and type are kept exactly as given. The name may be empty.
struct user_button_s {
  int id = 0;
  int application = 0;
  char type = 0;
  std::string name;
};

// All of the module's state. It owns the registered menubars. user_buttons stays sorted by id
// because each new id is one above the last and removals never reorder it. user_by_name holds only
// non-empty names.
struct state_s {
  std::vector<MB_menubar_data_s *> menubars; // registration order
  std::vector<user_button_s> user_buttons;   // creation order, so ids ascend
  std::unordered_map<std::string, int> user_by_name; // name -> id
  // Starts at MB_LAST_BUTTON_ID, so the first user button gets MB_LAST_BUTTON_ID + 1 and user ids
  // never overlap the built-in range.
  int highest_user = MB_LAST_BUTTON_ID;
  // Lets MB_init_module register the decoder only once per session.
  bool started = false;

  state_s() = default;
  state_s(const state_s &) = default;
  state_s &operator=(const state_s &) = default;
  // The list owns its menubars: those still registered when the process
  // ends go with it.
  ~state_s() {
    for (MB_menubar_data_s *menubar : menubars)
      delete menubar;
  }
};
state_s s;

// At the end of a session every other module starts afresh too: the
// records go without native or shared-object bookkeeping.
void free_all() {
  // Deletes each menubar directly rather than through free_menubar, so no native menus are
  // released, no freed listeners run, and no instances are removed from shared objects.
  for (MB_menubar_data_s *menubar : s.menubars)
    delete menubar;
}

// The session reset deletes the menubars and empties the list. It then replaces every field, so
// highest_user returns to MB_LAST_BUTTON_ID and started returns to false; the next MB_init_module
// then registers the decoder again.
const kvui::session_registration reg{"menubar list", [] {
                                       free_all();
                                       s.menubars.clear();
                                       s = state_s{};
                                     }};

// Pairs an error code with the text that decode returns for it.
struct error_text_s {
  int code;
  const char *text;
};
// The codes run from 1485000 to 1485031 with 1485024 absent; decode answers nullptr for that one.
constexpr error_text_s ERROR_TEXTS[] = {
    {1485000, "Required button label missing in menu file"},
    {1485001, "Impossible token found in state machine"},
    {1485002, "Required button actions missing in menu file"},
    {1485003, "Submenu referenced by cascade button is missing"},
    {1485004, "Standard action requested for non-standard button"},
    {1485005, "Pre-action has not been registered"},
    {1485006, "Post-action has not been registered"},
    {1485007, "Cannot load default menubar file, kv_main.menu from KVII_DEFAULT_MENU_DIR"},
    {1485008, "Cannot load default view popup file, kv_view_popup.menu from KVII_DEFAULT_MENU_DIR"},
    {1485009, "Cannot set button sensitivity when standard Velk button sensitivity is off."},
    {1485010, "The library for this application could not be loaded.\nUse Info->Custom "
              "Menubar->File Usage Report for more information."},
    {1485011, "The requested resource file could not be located."},
    {1485012, "The requested resource file could not be loaded."},
    {1485013, "Attempting to redefine button type"},
    {1485014, "Cannot create menubar!  Menubar already exists."},
    {1485015, "Cannot edit menubar!  Menubar has not been created."},
    {1485016, "Missing menubar name"},
    {1485017, "Wrong menubar specified in menu file."},
    {1485018, "Invalid button id"},
    {1485019, "Missing button name"},
    {1485020, "The button has already been created"},
    {1485021, "The menubar/popup could not be created"},
    {1485022, "The button does not exist"},
    {1485023, "Attempting to change the application owner of the button"},
    {1485025, "Required VERSION statement is missing"},
    {1485026, "Cannot set the toggle value of a standard Velk button."},
    {1485027, "Invalid formwright action name"},
    {1485028, "Menu bar button has already been registered."},
    {1485029, "The button in your visibility list does not exist (i.e. not registered)."},
    {1485030, "The menu file has a line that cannot be read"},
    {1485031, "The menu file could not be read"},
};

// Linear search of the table. Any code in the registered range but not listed, such as 1485500,
// yields nullptr.
const char *decode(int code) {
  for (const error_text_s &entry : ERROR_TEXTS)
    if (entry.code == code)
      return entry.text;
  return nullptr;
}

} // namespace

namespace {

// A function-local static, so listeners that static menubar_freed_listener objects add from other
// translation units find the vector already built, whatever the order of static initialisation.
std::vector<kvui::menus::menubar_freed_fn_t> &freed_listeners() {
  static std::vector<kvui::menus::menubar_freed_fn_t> listeners;
  return listeners;
}

} // namespace

// Listeners are only ever appended. They are called in the order they were registered.
kvui::menus::menubar_freed_listener::menubar_freed_listener(menubar_freed_fn_t function) {
  freed_listeners().push_back(function);
}

// Stable in-place compaction. For example, records [A on m1, B on m2, C on m1] with menubar m1
// become [B] and count becomes 1; slots past count are left untouched.
void kvui::menus::forget_menubar_edits(MB_button_edit_list_s &list,
                                       const MB_menubar_data_s *menubar) {
  int kept = 0;
  for (int i = 0; i < list.count; ++i)
    if (list.records[i].instance->menubar != menubar)
      list.records[kept++] = list.records[i];
  list.count = kept;
}

// The caller must already have taken the menubar off the list. The listeners run while the menubar
// is still intact, and the delete comes last.
void kvui::menus::free_menubar(MB_menubar_data_s *menubar) {
  release_native_menus(menubar);
  forget_created_buttons(menubar);
  for (const menubar_freed_fn_t listener : freed_listeners())
    listener(menubar);
  // Every menubar's instances leave the shared objects before the menubar
  // goes, so no object keeps a pointer into it.
  for (button_obj_s &object : objects())
    if (!object.instances.empty())
      MB__remove_menubar_instances(object, menubar);
  delete menubar;
}

void MB_init_module() {
  if (s.started)
    return;
  // Covers codes 1485000 through 1489999.
  ERROR_register_decoder_fn(1485000, 1485000 + 4999, decode);
  s.started = true;
}

// Only the three fixed ids have names here. Any other id gives nullptr even when a registered
// menubar has it; MB_ask_menubar_name_by_mbar reads a menubar's own name.
const char *MB_ask_menubar_name(int id) {
  switch (id) {
  case MB_MAIN_MENUBAR:
    return MB_MAIN_MENUBAR_NAME;
  case MB_VIEW_POPUP:
    return MB_VIEW_POPUP_NAME;
  case MB_APPLICATION_POPUP:
    return MB_APPLICATION_POPUP_NAME;
  default:
    return nullptr;
  }
}

// Takes ownership of the menubar. Nothing checks for duplicates, and nullptr is ignored.
void MB_register_menubar(MB_menubar_data_s *menubar) {
  if (menubar != nullptr)
    s.menubars.push_back(menubar);
}

// Does nothing for nullptr or a menubar that is not listed. The main-menubar pointer is cleared
// before the free so it is not left pointing at deleted memory.
void MB_unregister_menubar(MB_menubar_data_s *menubar) {
  const auto found = std::find(s.menubars.begin(), s.menubars.end(), menubar);
  if (menubar == nullptr || found == s.menubars.end())
    return;
  s.menubars.erase(found);
  if (MB_ask_main_menubar() == menubar)
    MB_set_main_menubar(nullptr);
  free_menubar(menubar);
}

void MB_free_custom_data(MB_menubar_data_s *menubar) {
  if (menubar == nullptr)
    return;
  // A registered menubar freed without leaving the list would be found
  // there afterwards.
  if (std::find(s.menubars.begin(), s.menubars.end(), menubar) != s.menubars.end()) {
    MB_unregister_menubar(menubar);
    return;
  }
  if (MB_ask_main_menubar() == menubar)
    MB_set_main_menubar(nullptr);
  free_menubar(menubar);
}

int MB_ask_num_menubars() { return static_cast<int>(s.menubars.size()); }

// option 0 selects customizable menubars, 1 non-customizable ones and 2 all of them. *cursor is
// the next index to examine. For example, with [A custom, B not, C custom] and option 0 starting
// at 0, the calls give A with cursor 1, then C with cursor 3, then false with cursor 3.
bool MB_ask_next_menubar(int option, int *cursor, MB_menubar_data_s **menubar) {
  if (cursor == nullptr || *cursor < 0 || option < 0 || option > 2)
    return false;
  for (std::size_t i = *cursor; i < s.menubars.size(); ++i) {
    MB_menubar_data_s *candidate = s.menubars[i];
    if (option == 2 || candidate->customizable == (option == 0)) {
      *cursor = static_cast<int>(i) + 1;
      if (menubar != nullptr)
        *menubar = candidate;
      return true;
    }
  }
  *cursor = static_cast<int>(s.menubars.size());
  return false;
}

// The first match in registration order wins.
MB_menubar_data_s *MB_ask_menubar_by_id(int id) {
  for (MB_menubar_data_s *menubar : s.menubars)
    if (menubar->id == id)
      return menubar;
  return nullptr;
}

// Compares text content through std::string, not pointers; the first match in registration order
// wins.
MB_menubar_data_s *MB_ask_menubar_by_name(const char *name) {
  if (name == nullptr)
    return nullptr;
  for (MB_menubar_data_s *menubar : s.menubars)
    if (menubar->name == name)
      return menubar;
  return nullptr;
}

const char *MB_ask_menubar_name_by_mbar(const MB_menubar_data_s *menubar) {
  // The pointer stays valid only while the menubar lives and its name is unchanged.
  return menubar != nullptr ? menubar->name.c_str() : nullptr;
}

int MB_ask_menubar_id(const MB_menubar_data_s *menubar) {
  // A null menubar counts as MB_OTHER_MENUBAR.
  return menubar != nullptr ? menubar->id : MB_OTHER_MENUBAR;
}

const char *MB_ask_menubar_title(const MB_menubar_data_s *menubar) {
  return menubar != nullptr ? menubar->title.c_str() : nullptr;
}

// ---- User buttons ----

int MB_register_user_button(const char *name, int application, char type) {
  user_button_s &button = s.user_buttons.emplace_back();
  // The id is taken even when the name is empty or already used.
  button.id = ++s.highest_user;
  button.application = application;
  button.type = type;
  button.name = name != nullptr ? name : "";
  // Unnamed buttons can be found only by id. A reused name is remapped to the new id, and the
  // older record then stays reachable only by id.
  if (!button.name.empty())
    s.user_by_name[button.name] = button.id;
  return button.id;
}

namespace {

// Ids ascend with creation, so a halving search finds an id.
std::vector<user_button_s>::iterator user_by_id(int id) {
  // lower_bound relies on the ascending order. For ids [101, 102, 105], a search for 103 lands on
  // 105, the ids differ, and end() is returned.
  auto found = std::lower_bound(s.user_buttons.begin(), s.user_buttons.end(), id,
                                [](const user_button_s &b, int v) { return b.id < v; });
  return found != s.user_buttons.end() && found->id == id ? found : s.user_buttons.end();
}

} // namespace

void MB_unregister_user_button(const char *name) {
  if (name == nullptr)
    return;
  const auto named = s.user_by_name.find(name);
  if (named == s.user_by_name.end())
    return;
  const auto found = user_by_id(named->second);
  // Both the name entry and the record go; a stale name entry whose record is missing is still
  // erased.
  s.user_by_name.erase(named);
  if (found != s.user_buttons.end())
    s.user_buttons.erase(found);
}

bool MB_is_user_button(const char *name, int *id) {
  return MB_ask_user_button_name_data(name, nullptr, nullptr, id);
}

// Only the non-null outputs are written. The function returns false for a null or unknown name, or
// for a name whose record is gone.
bool MB_ask_user_button_name_data(const char *name, int *application, char *type, int *id) {
  if (name == nullptr)
    return false;
  const auto named = s.user_by_name.find(name);
  if (named == s.user_by_name.end())
    return false;
  const auto found = user_by_id(named->second);
  if (found == s.user_buttons.end())
    return false;
  if (id != nullptr)
    *id = found->id;
  if (application != nullptr)
    *application = found->application;
  if (type != nullptr)
    *type = found->type;
  return true;
}

bool MB_ask_user_button_id_data(int id, int *application, char *type, const char **name) {
  const auto found = user_by_id(id);
  if (found == s.user_buttons.end())
    return false;
  if (application != nullptr)
    *application = found->application;
  if (type != nullptr)
    *type = found->type;
  if (name != nullptr)
    *name = found->name.c_str();
  return true;
}

// Pops from the back because ids ascend. For example, with ids 101–105 and highest 103, records
// 105 and 104 go and the next id is 104. The counter never drops below MB_LAST_BUTTON_ID.
void MB__reset_user_buttons(int highest) {
  while (!s.user_buttons.empty() && s.user_buttons.back().id > highest) {
    s.user_by_name.erase(s.user_buttons.back().name);
    s.user_buttons.pop_back();
  }
  s.highest_user = std::max(highest, MB_LAST_BUTTON_ID);
}

int MB__ask_last_user_button_id() { return s.highest_user; }

bool MB_is_defined_button(const char *name, int *id) {
  // User buttons are checked first, so a user name shadows a standard one.
  return MB_is_user_button(name, id) || MB_is_standard_button(name, id);
}

namespace {

// The standard-button half of MB_is_defined_button_in_app.
bool MB__match_std_button_app(bool accept_unknown, const char *name, int *id, int application,
                              int *error) {
  int found = -1;
  const bool standard = name != nullptr && MB_is_standard_button(name, &found);
  // id becomes -1 for anything that is not a standard button.
  if (id != nullptr)
    *id = standard ? found : -1;
  // For an unknown or null name, the caller's accept_unknown decides the answer and error stays
  // untouched.
  if (!standard)
    return accept_unknown;
  if (MB_is_button_in_app(found, application))
    return true;
  if (error != nullptr)
    *error = MB_ERROR_WRONG_APPLICATION;
  return false;
}

} // namespace

bool MB_is_defined_button_in_app(bool accept_unknown, const char *name, int *id, int application,
                                 int *error) {
  // error is cleared up front, so a nonzero value afterwards always means a wrong application.
  if (error != nullptr)
    *error = 0;
  int found = -1;
  // User buttons are accepted without any application check.
  if (name != nullptr && MB_is_user_button(name, &found)) {
    if (id != nullptr)
      *id = found;
    return true;
  }
  return MB__match_std_button_app(accept_unknown, name, id, application, error);
}

bool kvui::menus::is_defined_in_app(const MB_button_attributes_s &attributes, bool accept_unknown,
                                    int application) {
  const char *name = attributes.action_name;
  const int id = attributes.button_id;
  if (name != nullptr) {
    // Fast path by id: a user record with that id and the same name is enough. The fallback below
    // repeats the lookup by name, and a null name falls straight through to accept_unknown.
    if (const auto found = user_by_id(id); found != s.user_buttons.end() && found->name == name)
      return true;
    // A standard button's id and name are one: no user button takes the name.
    if (MB__find_std_button_by_id(id) != nullptr)
      return MB_is_button_in_app(id, application);
  }
  return MB_is_defined_button_in_app(accept_unknown, name, nullptr, application, nullptr);
}

int MB_ask_button_id_by_name(const char *name, MB_menubar_data_s *, int) {
  int id = 0;
  // Returns 0 for a null or undefined name. The menubar and the last argument are not used.
  return name != nullptr && MB_is_defined_button(name, &id) ? id : 0;
}
