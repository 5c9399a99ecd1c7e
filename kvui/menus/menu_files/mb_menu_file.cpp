// Menu files: the reader's machine definition, the handlers of a file's
// head, blocks and HIDE/SHOW lines, the placing of the Orphans menu, and the
// undoing of a read that fails, which leaves every menubar as it was.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include <kvui/mt_boxes.h>
#include <kvui/sm_ui.h>
#include "commonkit/app.h"
#include "kvui/menus/menus_internal.h"

using namespace kvui::menus;
using namespace kvui::menus::file;

namespace {

// Versions from 120 to 139 inclusive are accepted. Any other value, or a missing one, is reported
// and the read goes on as version 139.
constexpr int CURRENT_VERSION = 139;
constexpr int OLDEST_VERSION = 120;
// The Orphans menu is named after its menubar with this suffix added, so a menubar named MAIN gets
// MAIN_ORPHANS, shown with the label below.
constexpr const char *ORPHANS_SUFFIX = "_ORPHANS";
constexpr const char *ORPHANS_LABEL = "Orphans";

// Module state that lives for the whole session. The registration below resets it to its defaults
// and gives a digest of it.
struct state_s {
  bool reading = false; // reads must not nest
};
state_s s;
const kvui::session_registration reg{"menu files", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Declared here because the state table is built before these handlers are defined.
int head_handler(STATE_MACH_reader_s *, const char *, int, void *);
int block_handler(STATE_MACH_reader_s *, const char *, int, void *);

// Bound to the two start states. If the machine ever calls it, it reports an internal error with
// the state's number and fails the read with MB_ERROR_IMPOSSIBLE_TOKEN.
int impossible(STATE_MACH_reader_s *, const char *, int state, void *) {
  ERROR_internal(kvui::format("Default: Impossible token %d from state machine", state).c_str());
  return MB_ERROR_IMPOSSIBLE_TOKEN;
}

// The states by their numbers; every state has its entry.
constexpr std::array<STATE_MACH_state_s, STATE_COUNT> make_states() {
  // Indexed by the state constants, so each entry's position is its state number; an entry not
  // assigned here would stay value-initialised.
  std::array<STATE_MACH_state_s, STATE_COUNT> t{};
  t[CREATE_START] = {"MB__create_start", impossible};
  t[CREATE_VERSION] = {"MB__create_version", head_handler};
  t[CREATE] = {"MB__create", head_handler};
  t[CREATE_TITLE] = {"MB__create_title", head_handler};
  t[EDIT_START] = {"MB__edit_start", impossible};
  t[EDIT_VERSION] = {"MB__edit_version", head_handler};
  t[EDIT] = {"MB__edit", head_handler};
  t[EDIT_TITLE] = {"MB__edit_title", head_handler};
  t[MENU] = {"MB__menu", block_handler};
  t[TOP_MENU] = {"MB__top_menu", block_handler};
  t[AFTER] = {"MB__after", block_handler};
  t[BEFORE] = {"MB__before", block_handler};
  t[MODIFY] = {"MB__modify", block_handler};
  t[HIDE] = {"MB__hide", block_handler};
  t[SHOW] = {"MB__show", block_handler};
  // Entering a block's body runs nothing. The work is done by the statements inside the body and
  // by the END_ state that closes it.
  t[MENU_BODY] = {"MB__menu_body", nullptr};
  t[END_MENU] = {"MB__end_menu", block_handler};
  t[BUTTON] = {"MB__button", button_statement};
  t[LABEL] = {"MB__label", keyword_line};
  t[BITMAP] = {"MB__bitmap", keyword_line};
  t[POPUP_LABEL] = {"MB__popup_label", keyword_line};
  t[ACCELERATOR] = {"MB__accelerator", keyword_line};
  t[TOGGLE_BUTTON] = {"MB__toggle_button", button_statement};
  t[TOGGLE_LABEL] = {"MB__toggle_label", keyword_line};
  t[TOGGLE_BITMAP] = {"MB__toggle_bitmap", keyword_line};
  t[TOGGLE_POPUP_LABEL] = {"MB__toggle_popup_label", keyword_line};
  t[TOGGLE_ACCELERATOR] = {"MB__toggle_accelerator", keyword_line};
  t[POPUP_LOCATION] = {"MB__popup_location", keyword_line};
  t[VALUE] = {"MB__value", keyword_line};
  t[SENSITIVITY] = {"MB__sensitivity", keyword_line};
  t[ACTIONS] = {"MB__actions", keyword_line};
  t[NO_ACTIONS] = {"MB__no_actions", no_actions};
  t[APP_BUTTON] = {"MB__app_button", button_statement};
  t[APP_LABEL] = {"MB__app_label", keyword_line};
  t[APP_BITMAP] = {"MB__app_bitmap", keyword_line};
  t[APP_POPUP_LABEL] = {"MB__app_popup_label", keyword_line};
  t[APP_ACCELERATOR] = {"MB__app_accelerator", keyword_line};
  t[APP_SENSITIVITY] = {"MB__app_sensitivity", keyword_line};
  t[NO_LIBRARIES] = {"MB__no_libraries", no_libraries};
  t[LIBRARIES] = {"MB__libraries", keyword_line};
  t[TOP_DIALOG] = {"MB__top_dialog", keyword_line};
  t[MENU_FILES] = {"MB__menu_files", keyword_line};
  t[CASCADE_BUTTON] = {"MB__cascade_button", button_statement};
  t[CASCADE_LABEL] = {"MB__cascade_label", keyword_line};
  t[CASCADE_POPUP_LOCATION] = {"MB__cascade_popup_location", keyword_line};
  t[SEPARATOR] = {"MB__separator", button_statement};
  return t;
}
// Built once at static initialisation; the machine definition points straight into this array.
const std::array<STATE_MACH_state_s, STATE_COUNT> STATES = make_states();

// Each rule is a source state, a keyword and a target state. A rule with a null keyword is taken
// when that keyword does not come, so pairs like BUTTON/LABEL make the keyword optional: BUTTON,
// then BITMAP with no LABEL, passes through LABEL. A CREATE head leads only to TOP_MENU. An EDIT
// head leads to any sequence of blocks and HIDE/SHOW lines, since END_MENU, HIDE and SHOW all
// return to EDIT_TITLE. ACTIONS, LIBRARIES and MENU_FILES may repeat.
const STATE_MACH_rule_s RULES[] = {
    {CREATE_START, "VERSION", CREATE_VERSION},
    {CREATE_VERSION, "CREATE", CREATE},
    {CREATE, "TITLE", CREATE_TITLE},
    {CREATE_TITLE, "TOP_MENU", TOP_MENU},
    {EDIT_START, "VERSION", EDIT_VERSION},
    {EDIT_VERSION, "EDIT", EDIT},
    {EDIT, "TITLE", EDIT_TITLE},
    {EDIT, nullptr, EDIT_TITLE},
    {EDIT_TITLE, "MENU", MENU},
    {EDIT_TITLE, "TOP_MENU", TOP_MENU},
    {EDIT_TITLE, "AFTER", AFTER},
    {EDIT_TITLE, "BEFORE", BEFORE},
    {EDIT_TITLE, "MODIFY", MODIFY},
    {EDIT_TITLE, "HIDE", HIDE},
    {EDIT_TITLE, "SHOW", SHOW},
    {MENU, nullptr, MENU_BODY},
    {TOP_MENU, "BUTTON", BUTTON},
    {TOP_MENU, "APPLICATION_BUTTON", APP_BUTTON},
    {TOP_MENU, "CASCADE_BUTTON", CASCADE_BUTTON},
    {TOP_MENU, "TOGGLE_BUTTON", TOGGLE_BUTTON},
    {TOP_MENU, "SEPARATOR", SEPARATOR},
    {AFTER, nullptr, MENU_BODY},
    {BEFORE, nullptr, MENU_BODY},
    {MODIFY, nullptr, MENU_BODY},
    {HIDE, nullptr, EDIT_TITLE},
    {SHOW, nullptr, EDIT_TITLE},
    {MENU_BODY, "END_OF_TOP_MENU", END_MENU},
    {MENU_BODY, "END_OF_MENU", END_MENU},
    {MENU_BODY, "END_OF_AFTER", END_MENU},
    {MENU_BODY, "END_OF_BEFORE", END_MENU},
    {MENU_BODY, "END_OF_MODIFY", END_MENU},
    {MENU_BODY, "BUTTON", BUTTON},
    {MENU_BODY, "APPLICATION_BUTTON", APP_BUTTON},
    {MENU_BODY, "CASCADE_BUTTON", CASCADE_BUTTON},
    {MENU_BODY, "TOGGLE_BUTTON", TOGGLE_BUTTON},
    {MENU_BODY, "SEPARATOR", SEPARATOR},
    {END_MENU, nullptr, EDIT_TITLE},
    {BUTTON, "LABEL", LABEL},
    {BUTTON, nullptr, LABEL},
    {LABEL, "BITMAP", BITMAP},
    {LABEL, nullptr, BITMAP},
    {BITMAP, "POPUP_LABEL", POPUP_LABEL},
    {BITMAP, nullptr, POPUP_LABEL},
    {POPUP_LABEL, "ACCELERATOR", ACCELERATOR},
    {POPUP_LABEL, nullptr, ACCELERATOR},
    {ACCELERATOR, "POPUP_LOCATION", POPUP_LOCATION},
    {ACCELERATOR, nullptr, POPUP_LOCATION},
    {TOGGLE_BUTTON, "LABEL", TOGGLE_LABEL},
    {TOGGLE_BUTTON, nullptr, TOGGLE_LABEL},
    {TOGGLE_LABEL, "BITMAP", TOGGLE_BITMAP},
    {TOGGLE_LABEL, nullptr, TOGGLE_BITMAP},
    {TOGGLE_BITMAP, "POPUP_LABEL", TOGGLE_POPUP_LABEL},
    {TOGGLE_BITMAP, nullptr, TOGGLE_POPUP_LABEL},
    {TOGGLE_POPUP_LABEL, "ACCELERATOR", TOGGLE_ACCELERATOR},
    {TOGGLE_POPUP_LABEL, nullptr, TOGGLE_ACCELERATOR},
    {TOGGLE_ACCELERATOR, "POPUP_LOCATION", POPUP_LOCATION},
    {TOGGLE_ACCELERATOR, nullptr, POPUP_LOCATION},
    {POPUP_LOCATION, "VALUE", VALUE},
    {POPUP_LOCATION, nullptr, VALUE},
    {POPUP_LOCATION, "SENSITIVITY", SENSITIVITY},
    {VALUE, "SENSITIVITY", SENSITIVITY},
    {VALUE, nullptr, SENSITIVITY},
    {SENSITIVITY, "ACTIONS", ACTIONS},
    {SENSITIVITY, nullptr, NO_ACTIONS},
    {ACTIONS, "ACTIONS", ACTIONS},
    {ACTIONS, nullptr, MENU_BODY},
    {NO_ACTIONS, nullptr, MENU_BODY},
    {APP_BUTTON, "LABEL", APP_LABEL},
    {APP_BUTTON, nullptr, APP_LABEL},
    {APP_LABEL, "BITMAP", APP_BITMAP},
    {APP_LABEL, nullptr, APP_BITMAP},
    {APP_BITMAP, "POPUP_LABEL", APP_POPUP_LABEL},
    {APP_BITMAP, nullptr, APP_POPUP_LABEL},
    {APP_POPUP_LABEL, "ACCELERATOR", APP_ACCELERATOR},
    {APP_POPUP_LABEL, nullptr, APP_ACCELERATOR},
    {APP_ACCELERATOR, "SENSITIVITY", APP_SENSITIVITY},
    {APP_ACCELERATOR, nullptr, APP_SENSITIVITY},
    {APP_SENSITIVITY, "LIBRARIES", LIBRARIES},
    {APP_SENSITIVITY, nullptr, NO_LIBRARIES},
    {NO_LIBRARIES, nullptr, LIBRARIES},
    {LIBRARIES, "LIBRARIES", LIBRARIES},
    {LIBRARIES, "TOP_DIALOG", TOP_DIALOG},
    {LIBRARIES, nullptr, TOP_DIALOG},
    {TOP_DIALOG, "MENU_FILES", MENU_FILES},
    {TOP_DIALOG, nullptr, MENU_BODY},
    {MENU_FILES, "MENU_FILES", MENU_FILES},
    {MENU_FILES, nullptr, MENU_BODY},
    {CASCADE_BUTTON, "LABEL", CASCADE_LABEL},
    {CASCADE_BUTTON, nullptr, MENU_BODY},
    {CASCADE_LABEL, "POPUP_LOCATION", CASCADE_POPUP_LOCATION},
    {CASCADE_LABEL, nullptr, MENU_BODY},
    {CASCADE_POPUP_LOCATION, "POPUP_LOCATION", MENU_BODY},
    {CASCADE_POPUP_LOCATION, nullptr, MENU_BODY},
    {SEPARATOR, nullptr, MENU_BODY},
};

// States where the input may end. The CREATE path can end only at END_MENU. An edit text with no
// lines ends at EDIT_START, and MB__read_menu_file then turns that into MB_ERROR_VERSION_MISSING
// because no VERSION line ran.
const int FINALS[] = {EDIT_START, EDIT, EDIT_TITLE, EDIT_VERSION, END_MENU, HIDE, SHOW};

// The handlers' data pointer is the build_s that MB__read_menu_file passes to the reader.
build_s &build_of(void *data) { return *static_cast<build_s *>(data); }

// ---- Undo of a failed read ----

void start_undo(build_s &build) {
  // Objects at positions from this count onward are the ones the read made. User button ids above
  // the saved highest are given back on failure.
  build.undo.object_count = objects().size();
  build.undo.highest_user = MB__ask_last_user_button_id();
}

// What the read gave an object it made, or one that had no button before.
void forget_button(button_obj_s &object) {
  // The object stays in the deque so that the positions of later objects do not move; only its
  // content is emptied.
  object.instances.clear();
  object.has_attributes = false;
  object.availability = 0;
}

// Puts the saved objects back; gives those whose actions the read cleared,
// which the state manager no longer lists.
std::vector<const MB_button_attributes_s *> restore_buttons(undo_s &undo) {
  // Objects the read appended are emptied, and so are older ones it reused for a button that had
  // none. Then every saved copy is put back, walking from the last saved to the first.
  std::deque<button_obj_s> &all = objects();
  for (std::size_t i = undo.object_count; i < all.size(); ++i)
    forget_button(all[i]);
  for (const std::size_t position : undo.blank_buttons)
    forget_button(all[position]);
  std::vector<const MB_button_attributes_s *> unregistered;
  for (auto saved = undo.buttons.rbegin(); saved != undo.buttons.rend(); ++saved) {
    button_obj_s &object = all[saved->position];
    // The command made for the button and the state manager's word stand
    // as they are now: both belong to others.
    AMX__action_s *action = object.action;
    const int word = object.state_data;
    // The button was listed with the state manager before the read and is not listed now, so the
    // read cleared it. It is collected so that MB__restore_failed_edit can list it again.
    if (word == UNINITIALIZED && saved->copy.state_data != UNINITIALIZED)
      unregistered.push_back(&object.attributes);
    // The copy replaces the object, but the current action and state word are written back into
    // it. The link, the name index and the pending take-up are then redone from the restored
    // content.
    object = std::move(saved->copy);
    object.action = action;
    object.state_data = word;
    object.link();
    index_object_name(object);
    note_awaiting_take_up(object);
  }
  // Each accelerator text's index entries go back as they were when save_accelerator_index first
  // saw that text.
  for (auto saved = undo.accelerators.rbegin(); saved != undo.accelerators.rend(); ++saved)
    set_accelerator_index_entries(saved->text, std::move(saved->entries));
  return unregistered;
}

// Only called when save_menubar ran, that is, after an EDIT head.
void restore_menubar(undo_s &undo, MB_menubar_data_s &menubar) {
  // The read's instances are the last of the menubar's; nothing that
  // stays points at them once the saved ones are back.
  menubar.instances.resize(undo.instance_count);
  // Each instance gets back its copy from before its first change; save_instance kept one copy per
  // instance.
  for (auto saved = undo.instances.rbegin(); saved != undo.instances.rend(); ++saved)
    *saved->instance = std::move(saved->copy);
  menubar.first = undo.first;
  menubar.orphans = undo.orphans;
  menubar.title = undo.title;
  // The read hung the top level on its root menu.
  for (MB_button_instance_s *top = menubar.first; top != nullptr; top = top->next)
    top->parent = nullptr;
}

// Buttons come back first, then the user button ids, then the menubar's instances and header, and
// only then are the cleared buttons listed again.
void MB__restore_failed_edit(build_s &build) {
  undo_s &undo = build.undo;
  const std::vector<const MB_button_attributes_s *> unregistered = restore_buttons(undo);
  MB__reset_user_buttons(undo.highest_user);
  // has_menubar is set only by save_menubar, so a failed CREATE read skips this.
  // MB__read_menu_file unregisters its menubar instead.
  if (undo.has_menubar && build.menubar != nullptr)
    restore_menubar(undo, *build.menubar);
  // Each is listed again alone, through the state manager's registration
  // of one button (the one it offers for buttons without a native item:
  // the edited menubar has none until the read is over); a walk over every
  // button would cost what is loaded.
  for (const MB_button_attributes_s *attributes : unregistered)
    STATE_register_invisible_button(attributes);
}

// An instance of the menubar that was there before the read, copied
// before its first change.
void save_instance(build_s &build, MB_button_instance_s *instance) {
  // The read's own root, instances of other menubars, and instances the read made are never
  // copied. new_button puts the last ones into known as soon as they exist, so a later change to
  // them finds them already known.
  if (instance == nullptr || instance == &build.root || instance->menubar != build.menubar)
    return;
  if (build.undo.known.insert(instance).second)
    build.undo.instances.push_back({instance, *instance});
}

// A menu and the menus above it: their depths follow their entries.
void save_menus_above(build_s &build, MB_button_instance_s *menu) {
  // The walk climbs parents until null; save_instance skips the read's root when the walk passes
  // through it.
  for (; menu != nullptr; menu = menu->parent)
    save_instance(build, menu);
}

// An object that was there before the read, copied before its first change.
void save_button(build_s &build, button_obj_s *object) {
  if (object == nullptr)
    return;
  // shared_index is the object's position in objects(). Only positions below the count from
  // start_undo existed before the read, and each is copied once, at its first change.
  const auto position = static_cast<std::size_t>(object->attributes.shared_index);
  if (position < build.undo.object_count && build.undo.known_buttons.insert(position).second)
    build.undo.buttons.push_back({position, *object});
}

// A new instance with its button; the button's object is saved first when
// it already had one.
int new_button(build_s &build, int application, char type, const char *name, const char *label,
               MB_button_instance_s **instance) {
  // When the name already has a button, its object is copied before MB__new_instance_and_button
  // can change it. This also marks its position as known, so the blank check below does not catch
  // it.
  int id = 0;
  if (name != nullptr && *name != '\0' && MB_is_defined_button(name, &id))
    save_button(build, MB__get_button_obj_in(build.menubar, id));
  const int result = MB__new_instance_and_button(build.menubar, application, type, name, label, instance);
  undo_s &undo = build.undo;
  // Marked known so that later links and changes to this new instance are never copied.
  undo.known.insert(*instance);
  // A name no button had may take the object of a user button given up
  // earlier: it had no button before this read.
  const button_obj_s *object = MB__ask_instance_button_obj(*instance);
  const auto position = static_cast<std::size_t>(object->attributes.shared_index);
  // Example: with 40 objects before the read, a new name handed object 12 was not a button before.
  // Position 12 goes into blank_buttons, and restore_buttons empties that object rather than
  // restoring it.
  if (position < undo.object_count && undo.known_buttons.insert(position).second)
    undo.blank_buttons.push_back(position);
  return result;
}

// ---- Head ----

int version_line(STATE_MACH_reader_s *reader) {
  // Always returns 0, so a bad version never fails the read. strtol with the end check rejects
  // trailing text: "139x" and "" both fail, and so does "119", which is below the oldest version.
  const char *word = nullptr;
  const bool has = STATE_MACH_get_token(reader, &word);
  char *end = nullptr;
  const long version = has ? std::strtol(word, &end, 10) : 0;
  if (has && *end == '\0' && version >= OLDEST_VERSION && version <= CURRENT_VERSION) {
    STATE_MACH_set_version(reader, static_cast<int>(version));
    return 0;
  }
  const std::string first =
      has ? kvui::format("Unexpected value \"%s\" for keyword %s.%s", word, "VERSION", "")
          : kvui::format("No text supplied after keyword %s.", "VERSION");
  show(reader, kvui::format("%s  Assuming Version %s", first.c_str(), "139"));
  STATE_MACH_set_version(reader, CURRENT_VERSION);
  return 0;
}

// Makes and registers the menubar a CREATE line names (0 or MB_ERROR_*).
int MB__create_menubar(build_s &build, const char *name) {
  // Returns MB_ERROR_MENUBAR_EXISTS when the name is taken. A based_on other than MB_OTHER_MENUBAR
  // must name a menubar that is registered, or the read fails.
  if (MB_ask_menubar_by_name(name) != nullptr)
    return MB_ERROR_MENUBAR_EXISTS;
  MB_menubar_data_s *parent = nullptr;
  if (build.based_on != MB_OTHER_MENUBAR) {
    parent = MB_ask_menubar_by_id(build.based_on);
    if (parent == nullptr)
      return MB_ERROR_IMPOSSIBLE_TOKEN;
  }
  auto *menubar = new MB_menubar_data_s;
  menubar->id = build.menubar_id;
  menubar->parent = parent;
  menubar->customizable = true;
  menubar->name = name;
  kvui::menus::menubar_made(menubar);
  build.menubar = menubar;
  // Marks the menubar as the read's own, so a failure unregisters it instead of restoring it.
  build.created = true;
  // save_instance compares against the root's menubar, so it must be set before any instance is
  // made.
  build.root.menubar = menubar;
  MB_register_menubar(menubar);
  // The Orphans menu is made at once, through new_button. place_orphans decides at the end whether
  // it is shown.
  orphans(build);
  return 0;
}

// When the id has a registered name, the CREATE name must equal it. When it has none, any name is
// accepted, but only for reads that take the name from the file. Example: an id named MAIN with
// the line CREATE OTHER gives MB_ERROR_WRONG_MENUBAR.
int create_line(STATE_MACH_reader_s *reader, build_s &build) {
  const char *name = nullptr;
  if (!STATE_MACH_get_token(reader, &name))
    return MB_ERROR_MISSING_MENUBAR_NAME;
  const char *expected = MB_ask_menubar_name(build.menubar_id);
  if (expected == nullptr ? !build.name_from_file : std::string(name) != expected)
    return MB_ERROR_WRONG_MENUBAR;
  return MB__create_menubar(build, name);
}

// Fails when no menubar has that name. The header is saved before anything is changed, so a
// failure can restore it.
int edit_line(STATE_MACH_reader_s *reader, build_s &build) {
  const char *name = nullptr;
  if (!STATE_MACH_get_token(reader, &name))
    return MB_ERROR_MISSING_MENUBAR_NAME;
  MB_menubar_data_s *menubar = MB_ask_menubar_by_name(name);
  if (menubar == nullptr)
    return MB_ERROR_NO_MENUBAR;
  build.menubar = menubar;
  build.menubar_id = menubar->id;
  build.root.menubar = menubar;
  // The read works on the instances alone; the native menus are made again
  // from them afterwards.
  build.rebuild_native = menubar->native_list != nullptr;
  release_native_menus(menubar);
  save_menubar(build);
  // For a full edit, the top level is hung under the read's root so that blocks can insert among
  // it; finish and restore_menubar take it back off. An edit-only read leaves the top level apart
  // from the root.
  if (!build.edit_only) {
    build.root.first_child = menubar->first;
    for (MB_button_instance_s *top = menubar->first; top != nullptr; top = top->next)
      top->parent = &build.root;
  }
  // From here on, shown and hidden buttons are recorded for hand_on_edits.
  build.record_edits = true;
  return 0;
}

// EDIT also moves to EDIT_TITLE without the TITLE keyword, so the title is taken only when the
// keyword was TITLE. It is also taken only while the menubar has no native menus.
int head_handler(STATE_MACH_reader_s *reader, const char *keyword, int state, void *data) {
  build_s &build = build_of(data);
  const std::string word = keyword;
  switch (state) {
  case CREATE_VERSION:
  case EDIT_VERSION:
    // Set before the value is parsed, so a bad version line still counts as present.
    build.version_read = true;
    return version_line(reader);
  case CREATE:
    return create_line(reader, build);
  case EDIT:
    return edit_line(reader, build);
  case CREATE_TITLE:
  case EDIT_TITLE:
    if (word == "TITLE" && build.menubar != nullptr && build.menubar->native_list == nullptr)
      build.menubar->title = STATE_MACH_get_token_text(reader);
    return 0;
  default:
    return 0;
  }
}

// ---- Blocks ----

MB_button_instance_s *placeholder(build_s &build, const std::string &keyword, const char *name) {
  // Used for AFTER and BEFORE blocks that name a button not in this menubar. It appends to Orphans
  // a separator, a button labelled for example "AFTER FILE_OPEN", and another separator, then
  // returns that button. The button carries the not-found error action and flag.
  MB_button_instance_s *menu = orphans(build);
  MB_button_instance_s *separator = nullptr;
  MB_button_instance_s *button = nullptr;
  MB_button_instance_s *closing = nullptr;
  MB__new_file_button(build, MB_TYPE_SEPARATOR, nullptr, &separator);
  MB__new_file_button(build, MB_TYPE_BUTTON, nullptr, &button);
  MB__new_file_button(build, MB_TYPE_SEPARATOR, nullptr, &closing);
  const std::string label = name != nullptr ? keyword + " " + name : keyword;
  button->label = button->mnemonic_label = label;
  set_error_action(button->attributes, ERROR_NOT_FOUND);
  button->attributes->flags |= MB_FLAG_NOT_FOUND;
  link_into(build, menu, MB__last_child(menu), separator);
  link_into(build, menu, separator, button);
  link_into(build, menu, button, closing);
  return button;
}

void open_menu(STATE_MACH_reader_s *reader, build_s &build, const std::string &keyword) {
  // A top-level block appends after the last item at the root.
  if (keyword == "TOP_MENU") {
    build.menu = &build.root;
    build.point = MB__last_child(&build.root);
    return;
  }
  // Only the flag is set; the insertion point is left as END_MENU cleared it.
  if (keyword == "MODIFY") {
    build.modify = true;
    return;
  }
  const char *name = nullptr;
  STATE_MACH_get_token(reader, &name);
  // Found only when the name is a defined button with an instance in this menubar.
  MB_button_instance_s *found = name != nullptr ? find_in_menubar(build, name) : nullptr;
  // An existing menu is filled at its end. A name in skipped_cascades is filled at the end of
  // Orphans. Any other name gets a new cascade, placed in Orphans and filled from its start
  // because point is null.
  if (keyword == "MENU") {
    if (found != nullptr) {
      build.menu = found;
      build.point = MB__last_child(found);
    } else if (name != nullptr &&
               std::find(build.skipped_cascades.begin(), build.skipped_cascades.end(), name) !=
                   build.skipped_cascades.end()) {
      build.menu = orphans(build);
      build.point = MB__last_child(build.menu);
    } else {
      MB_button_instance_s *cascade = nullptr;
      MB__new_file_button(build, MB_TYPE_CASCADE, name, &cascade);
      MB_button_instance_s *menu = orphans(build);
      link_into(build, menu, MB__last_child(menu), cascade);
      build.menu = cascade;
      build.point = nullptr;
    }
    return;
  }
  if (found == nullptr)
    found = placeholder(build, keyword, name);
  // AFTER inserts after the target and BEFORE after the target's previous sibling. For a
  // placeholder the previous sibling is its first separator, so the block lands between the two
  // separators.
  build.menu = found->parent;
  build.point = keyword == "AFTER" ? found : found->previous;
}

// A line with no name is shown to the user. A name that no button has goes only to the log. A
// defined button that has no instance in this menubar is shown.
void hide_or_show(STATE_MACH_reader_s *reader, build_s &build, const std::string &keyword) {
  const char *name = nullptr;
  if (!STATE_MACH_get_token(reader, &name)) {
    show(reader, kvui::format("No button name specified for %s keyword.", keyword.c_str()));
    return;
  }
  const std::string message =
      kvui::format("Cannot %s button %s. The button does not exist.", keyword.c_str(), name);
  int id = 0;
  if (!MB_is_defined_button(name, &id)) {
    STATE_MACH_write_error_to_syslog(reader, message.c_str());
    return;
  }
  MB_button_instance_s *instance = find_in_menubar(build, name);
  if (instance == nullptr) {
    show(reader, message);
    return;
  }
  // Instances that belong to another application, that is, neither 0, nor the reading application,
  // nor the base application, are left alone without a message.
  if (instance->application != 0 && instance->application != build.application &&
      instance->application != APP_BASE_APPLICATION_ID)
    return;
  // Copies the instance and its object before the change, so that a failure undoes it.
  MB__save_button_state(build, instance);
  // The suppressed state from before the edit is captured only at the first HIDE or SHOW for this
  // application. Later lines for the same application do not overwrite it.
  if (build.record_edits && instance->edit_application != build.application) {
    instance->suppressed_before_edit = instance->suppressed;
    instance->edit_application = build.application;
  }
  instance->suppressed = keyword == "HIDE";
  if (build.record_edits)
    build.edits.record(keyword == "HIDE" ? MB_EDIT_HIDE : MB_EDIT_SHOW, instance);
}

// END_MENU clears the insertion position and the flags, so every block starts fresh.
int block_handler(STATE_MACH_reader_s *reader, const char *keyword, int state, void *data) {
  build_s &build = build_of(data);
  const std::string word = keyword;
  if (state == END_MENU) {
    build.menu = build.point = build.current = nullptr;
    build.modify = build.skip_block = false;
    return 0;
  }
  // A block whose PLATFORM option excludes this platform is marked skipped. HIDE and SHOW lines
  // have no body, so they are only ignored.
  if (!platform_applies(reader)) {
    if (state != HIDE && state != SHOW)
      build.skip_block = true;
    return 0;
  }
  if (state == HIDE || state == SHOW)
    hide_or_show(reader, build, word);
  else
    open_menu(reader, build, word);
  return 0;
}

// ---- The end of a read ----

bool on_top_level(const MB_menubar_data_s *menubar, const MB_button_instance_s *instance) {
  // Linear walk over the menubar's top-level list.
  for (const MB_button_instance_s *top = menubar->first; top != nullptr; top = top->next)
    if (top == instance)
      return true;
  return false;
}

// An Orphans menu that is in the tree but has no children is taken out. One that is outside the
// tree and not empty is added at the top level, before a trailing help menu: File, Edit, Help
// becomes File, Edit, Orphans, Help.
void place_orphans(build_s &build) {
  MB_button_instance_s *menu = build.menubar->orphans;
  if (menu == nullptr)
    return;
  // An edit-only read leaves the menubar's top level apart from its root.
  const bool in_tree = menu->parent != nullptr || (build.edit_only && on_top_level(build.menubar, menu));
  if (in_tree && menu->first_child == nullptr) {
    MB__unlink_instance(menu);
  } else if (!in_tree && !MB__is_empty_menu(menu)) {
    MB_button_instance_s *last = MB__last_child(&build.root);
    MB__insert_child(&build.root, MB__is_help_menu(last) ? last->previous : last, menu);
  }
}

// Orphans is placed first, so that it is part of the top level that gets copied.
void finish(build_s &build) {
  place_orphans(build);
  MB_menubar_data_s *menubar = build.menubar;
  // For a full edit or a CREATE, the root's children become the menubar's top level, and their
  // parents are then cleared.
  if (!build.edit_only)
    menubar->first = build.root.first_child;
  for (MB_button_instance_s *top = menubar->first; top != nullptr; top = top->next)
    top->parent = nullptr;
  if (build.edit_only) {
    // The top level the read made is no menubar's: it goes to the kept
    // record, if any, and keeps no pointer to the read's root.
    for (MB_button_instance_s *top = build.root.first_child; top != nullptr; top = top->next)
      top->parent = nullptr;
    if (build.kept != nullptr && build.root.first_child != nullptr) {
      build.kept->root = build.root.first_child;
      build.kept->menubar_id = build.menubar_id;
    }
  }
  // The root is a local of the build, so the menubar must not keep a path through it.
  build.root.first_child = nullptr;
}

// While a file is read, its directory is pushed as a search directory, and it is popped when the
// scope exits, including when an exception leaves it. If the path cannot be made absolute, the
// error code leaves an empty path.
struct search_dir_s {
  explicit search_dir_s(const char *path) {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::absolute(path, error).parent_path();
    push_search_dir(dir.string());
  }
  ~search_dir_s() { pop_search_dir(); }
};

// A line message the reader shows (with the file and the line) comes to the
// user in an error box; those meant for the log alone the reader writes
// there itself.
void display(const char *text) { mtMessage(ERROR_MB, &text, 1); }

// Reads with the machine from its start; on failure everything the read
// made or changed is put back.
int MB__read_menu_file(const char *name, const char *text, build_s &build, int start, bool log_load) {
  // A nested read is refused with an error before any state is touched or saved.
  if (s.reading)
    return MB_ERROR_IMPOSSIBLE_TOKEN;
  s.reading = true;
  MB_init_module();
  MB_register_error_actions();
  STATE_MACH_set_display_function(display);
  // The undo baseline must be taken before the reader makes or changes anything.
  start_undo(build);
  build.root.attributes = nullptr;
  int result = 0;
  try {
    if (text != nullptr) {
      result = STATE_MACH_read_text(name, text, &machine(start), &build);
    } else {
      search_dir_s dir(name);
      result = STATE_MACH_read_file(name, CFI_MENU_FILE_TYPE, &machine(start), &build);
    }
  } catch (const ERROR_exception_s &error) {
    // An exception with a zero code still fails the read.
    result = error.code() != 0 ? error.code() : MB_ERROR_IMPOSSIBLE_TOKEN;
  }
  // A file that does not begin with its VERSION statement (an empty file
  // among them) lacks it, whatever the reader met instead.
  if (!build.version_read && (result == 0 || result == MB_ERROR_MENU_FILE_SYNTAX))
    result = MB_ERROR_VERSION_MISSING;
  // Example: an EDIT line naming a menubar that does not exist fails already. An edit text whose
  // only line is VERSION, however, gets this error.
  if (result == 0 && build.menubar == nullptr)
    result = MB_ERROR_MENUBAR_NOT_CREATED;
  if (result == 0) {
    finish(build);
  } else {
    MB__restore_failed_edit(build);
    if (build.created) {
      MB_unregister_menubar(build.menubar);
      build.menubar = nullptr;
    }
  }
  // Cleared on both paths before logging, so the next read is allowed.
  s.reading = false;
  if (!log_load)
    return result;
  if (result == 0)
    ERROR_lprintf("MB_LOADED_MENU_FILE Successfully loaded menu file: %s\n", name);
  else
    ERROR_lprintf("MB_MENU_FILE_LOAD_FAILED Error loading menu file: %s\n    %s\n", name,
                  MB__error_text(result).c_str());
  return result;
}

// Hands the read's records to the caller's edit data (its earlier content
// freed).
void hand_on_edits(build_s &build, MB_menubar_edit_s *edit) {
  // The old content is freed first. The build's list is emptied after it is handed on, so the
  // records stay with the edit data alone.
  MB_free_menubar_edit_data(edit);
  edit->menubar_id = build.menubar_id;
  edit->not_app_popup = build.menubar_id != MB_APPLICATION_POPUP;
  edit->edits = build.edits.list;
  build.edits.list = MB_button_edit_list_s{};
}

int edit(const char *name, const char *text, int application, bool edit_only,
         MB_menubar_edit_s *edits = nullptr, bool log_load = true) {
  build_s build;
  build.application = application;
  build.edit_only = edit_only;
  // An edit-only read's top level is given to the kept record that the caller's edit data carries,
  // if any.
  build.kept = edits != nullptr ? edits->build : nullptr;
  const int result = MB__read_menu_file(name, text, build, EDIT_START, log_load);
  if (result == 0 && edits != nullptr)
    hand_on_edits(build, edits);
  if (result == 0)
    smUImanage(build.menubar);
  // Run even after a failure, because the native menus were released in edit_line. They are
  // rebuilt from the instances, whether changed or restored.
  if (build.rebuild_native && build.menubar != nullptr)
    build_native_menus(build.menubar);
  return result;
}

} // namespace

// ---- Shared with the button statements ----

const STATE_MACH_machine_s &kvui::menus::file::machine(int start) {
  // One definition is shared by every read. Each call rewrites its start, which is harmless
  // because reads cannot nest.
  static STATE_MACH_machine_s definition{"Menubar Definition",
                                         CURRENT_VERSION,
                                         CREATE_START,
                                         FINALS,
                                         static_cast<int>(std::size(FINALS)),
                                         STATES.data(),
                                         STATE_COUNT,
                                         RULES,
                                         static_cast<int>(std::size(RULES))};
  definition.start = start;
  return definition;
}

// The message reaches the user through the display function that MB__read_menu_file sets, so it
// ends up in an error box.
void kvui::menus::file::show(STATE_MACH_reader_s *reader, const std::string &message) {
  STATE_MACH_display_syntax_error(reader, message.c_str());
}

// With no PLATFORM option, the statement applies. Otherwise the values are split at commas and
// must match LINUX exactly and with its case: "WNT,LINUX" applies, "linux" does not, and an empty
// value list does not.
bool kvui::menus::file::platform_applies(STATE_MACH_reader_s *reader) {
  std::string values;
  if (!STATE_MACH_get_option_w_values(reader, "PLATFORM", &values))
    return true;
  const std::string symbol = "LINUX";
  std::size_t start = 0;
  // The condition lets the last item, even an empty one, be checked. After it, start becomes size
  // plus one and the loop ends.
  while (start <= values.size()) {
    const std::size_t end = std::min(values.find(',', start), values.size());
    if (values.substr(start, end - start) == symbol)
      return true;
    start = end + 1;
  }
  return false;
}

// Made on first use, for every application, through new_button. The read therefore owns it, and a
// failure puts back the previous orphans pointer.
MB_button_instance_s *kvui::menus::file::orphans(build_s &build) {
  MB_menubar_data_s *menubar = build.menubar;
  if (menubar->orphans == nullptr) {
    MB_button_instance_s *menu = nullptr;
    const std::string name = menubar->name + ORPHANS_SUFFIX;
    new_button(build, APPLICATION_ALL, MB_TYPE_CASCADE, name.c_str(), ORPHANS_LABEL, &menu);
    menubar->orphans = menu;
  }
  return menubar->orphans;
}

// During an edit read, each button the file makes is recorded as shown.
int kvui::menus::file::MB__new_file_button(build_s &build, char type, const char *name,
                                       MB_button_instance_s **instance) {
  const int result = new_button(build, build.application, type, name, nullptr, instance);
  if (build.record_edits && *instance != nullptr)
    build.edits.record(MB_EDIT_SHOW, *instance);
  return result;
}

MB_button_instance_s *kvui::menus::file::find_in_menubar(build_s &build, const char *name) {
  int id = 0;
  if (name == nullptr || !MB_is_defined_button(name, &id))
    return nullptr;
  MB_button_instance_s *found = MB__find_button_instance(build.menubar, id, build.application, false);
  // A found instance that belongs to another menubar counts as not found.
  return found != nullptr && found->menubar == build.menubar ? found : nullptr;
}

// Only the header and the instance count are kept. Each instance is copied separately by
// save_instance, at its first change.
void kvui::menus::file::save_menubar(build_s &build) {
  undo_s &undo = build.undo;
  const MB_menubar_data_s &menubar = *build.menubar;
  undo.has_menubar = true;
  undo.instance_count = menubar.instances.size();
  undo.first = menubar.first;
  undo.orphans = menubar.orphans;
  undo.title = menubar.title;
}

void kvui::menus::file::MB__save_button_state(build_s &build, MB_button_instance_s *instance) {
  if (instance == nullptr)
    return;
  save_instance(build, instance);
  save_button(build, MB__ask_instance_button_obj(instance));
}

// The entries for each text are copied once, before the read first changes them.
void kvui::menus::file::save_accelerator_index(build_s &build, const std::string &text) {
  if (build.undo.known_texts.insert(text).second)
    build.undo.accelerators.push_back({text, accelerator_index_entries(text)});
}

void kvui::menus::file::link_into(build_s &build, MB_button_instance_s *menu, MB_button_instance_s *after,
                                  MB_button_instance_s *instance) {
  save_instance(build, instance);
  save_instance(build, after);
  // The instance that will follow the new one is copied too, whether it is after's next or, with
  // no after, the menu's first child. So are all menus above the menu, before MB__insert_child
  // changes their links.
  save_instance(build, after != nullptr ? after->next : menu->first_child);
  save_menus_above(build, menu);
  MB__insert_child(menu, after, instance);
}

// The instance, both neighbours and the menus above are copied before the unlink changes their
// links.
int kvui::menus::file::unlink_from(build_s &build, MB_button_instance_s *instance) {
  save_instance(build, instance);
  save_instance(build, instance->previous);
  save_instance(build, instance->next);
  save_menus_above(build, instance->parent);
  return MB__unlink_instance(instance);
}

// ---- Exported read operations ----

namespace {

int create(const char *name, const char *text, int id, int based_on, MB_menubar_data_s **menubar,
           bool log_load = true, bool name_from_file = false) {
  // Cleared first, so a failed read leaves the caller's pointer null.
  if (menubar != nullptr)
    *menubar = nullptr;
  build_s build;
  build.menubar_id = id;
  build.based_on = based_on;
  build.name_from_file = name_from_file;
  const int result = MB__read_menu_file(name, text, build, CREATE_START, log_load);
  if (result == 0) {
    smUImanage(build.menubar);
    if (menubar != nullptr)
      *menubar = build.menubar;
  }
  return result;
}

} // namespace

int kvui::menus::file::create_menubar_from_text(const char *name, const char *text, int id,
                                                MB_menubar_data_s **menubar) {
  if (text == nullptr)
    return MB_ERROR_MENU_FILE_UNREADABLE;
  // Reads that come from text are named "(text)" in messages when no name is given.
  return create(name != nullptr ? name : "(text)", text, id, MB_OTHER_MENUBAR, menubar);
}

int kvui::menus::file::edit_menubar_from_text(const char *name, const char *text, int application,
                                              MB_menubar_edit_s *edits, bool edit_only) {
  if (text == nullptr)
    return MB_ERROR_MENU_FILE_UNREADABLE;
  return edit(name != nullptr ? name : "(text)", text, application, edit_only, edits);
}

int kvui::menus::read_base_menu_file(const char *path, int id, int based_on, MB_menubar_data_s **menubar) {
  if (path == nullptr) {
    if (menubar != nullptr)
      *menubar = nullptr;
    return MB_ERROR_MENU_FILE_UNREADABLE;
  }
  // Loads without a log line. The CREATE name comes from the file only when the id is
  // MB_OTHER_MENUBAR.
  return create(path, nullptr, id, based_on, menubar, false, id == MB_OTHER_MENUBAR);
}

int kvui::menus::read_edit_file(const char *path, int application, MB_menubar_edit_s *edits) {
  if (path == nullptr)
    return MB_ERROR_MENU_FILE_UNREADABLE;
  return edit(path, nullptr, application, false, edits, false);
}

// Decoded text comes first, then a fixed text for not found, then the code itself.
std::string kvui::menus::MB__error_text(int code) {
  if (const char *text = ERROR_decode(code))
    return text;
  if (code == MB_ERROR_MENU_FILE_NOT_FOUND)
    return "The menu file was not found";
  return kvui::format("    Unknown error = %d", code);
}

// The third and fourth parameters are ignored.
int MB_create_menubar_from_file(const char *path, int id, int based_on, int, void *,
                                MB_menubar_data_s **menubar) {
  if (path == nullptr) {
    if (menubar != nullptr)
      *menubar = nullptr;
    return MB_ERROR_MENU_FILE_UNREADABLE;
  }
  return create(path, nullptr, id, based_on, menubar);
}

int MB_edit_menubar_from_file(const char *path, int application, MB_menubar_edit_s *edits,
                              bool edit_only) {
  if (path == nullptr)
    return MB_ERROR_MENU_FILE_UNREADABLE;
  return edit(path, nullptr, application, edit_only, edits);
}

int MB_edit_menubar_from_text(const char *name, const char *text, int application) {
  if (text == nullptr)
    return MB_ERROR_MENU_FILE_UNREADABLE;
  return edit(name != nullptr ? name : "(text)", text, application, false);
}

// An absolute path that exists is read as it is. Any other name is looked up by its file name
// alone in the search directories, so "menus/x.men" looks for "x.men". An empty path means not
// found.
int MB_ask_menu_file_edits(int application, bool, const char *name, MB_menubar_edit_s *edits,
                           bool edit_only) {
  std::string path;
  if (name != nullptr) {
    std::error_code error;
    // A name that exists is read as it stands; the read refuses what is not a file.
    path = std::filesystem::path(name).is_absolute() && std::filesystem::exists(name, error)
               ? std::string(name)
               : find_file_in_search_dirs(std::filesystem::path(name).filename().string());
  }
  // One log line for the whole request: the path found when it loaded,
  // the name asked for when it did not.
  const int result = path.empty() ? MB_ERROR_MENU_FILE_NOT_FOUND
                                  : edit(path.c_str(), nullptr, application, edit_only, edits, false);
  if (result != 0) {
    ERROR_lprintf("MB_MENU_FILE_LOAD_FAILED Error loading menu file: %s\n    %s\n",
                  name != nullptr ? name : "", MB__error_text(result).c_str());
    return result;
  }
  ERROR_lprintf("MB_LOADED_MENU_FILE Successfully loaded menu file: %s\n", path.c_str());
  // Success requires a non-empty path, which only comes from a non-null name, so name is never
  // null here.
  if (edits != nullptr)
    edits->file_name = strdup(name);
  return result;
}
