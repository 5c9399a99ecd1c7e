// Button statements of menu files and the keyword lines that follow them:
// making or finding the button, placing it in the current menu, and its
// label, bitmap, accelerator, pop-up location, value, sensitivity, actions
// and, for an application button, its libraries, top dialog and menu files.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/registry/env.h"
#include "kvui/base/reports.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include <kvui/app.h>

using namespace kvui::menus;
using namespace kvui::menus::file;

namespace {

// Option tables for the keyword lines: APPEND or REPLACE for LIBRARIES and MENU_FILES, PRE, POST
// or REPLACE for ACTIONS, ON or OFF for VALUE and SENSITIVITY, and the eight POPUP_LOCATION slots,
// each name paired with the id the option readers return.
constexpr STATE_MACH_option_s MODE_OPTIONS[] = {{OPTION_APPEND, "APPEND"}, {OPTION_REPLACE, "REPLACE"}};
constexpr STATE_MACH_option_s ACTION_OPTIONS[] = {
    {OPTION_PRE, "PRE"}, {OPTION_POST, "POST"}, {OPTION_REPLACE, "REPLACE"}};
constexpr STATE_MACH_option_s ON_OFF[] = {{VALUE_ON, "ON"}, {VALUE_OFF, "OFF"}};
constexpr STATE_MACH_option_s LOCATIONS[] = {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"},
                                             {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}};
// Formatted with the statement keyword and the button name, as in "Cannot MODIFY button X. The
// button does not exist."
constexpr const char *CANNOT = "Cannot %s button %s. The button does not exist.";
constexpr const char *NOT_VALID = "%s keyword is not valid for %s";

// The machine's data pointer is always the build_s of the read in progress.
build_s &build_of(void *data) { return *static_cast<build_s *>(data); }

// Any keyword not named here, BUTTON included, makes a plain push button.
char type_of(const std::string &keyword) {
  if (keyword == "CASCADE_BUTTON")
    return MB_TYPE_CASCADE;
  if (keyword == "TOGGLE_BUTTON")
    return MB_TYPE_TOGGLE;
  if (keyword == "SEPARATOR")
    return MB_TYPE_SEPARATOR;
  if (keyword == "APPLICATION_BUTTON")
    return MB_TYPE_APPLICATION;
  return MB_TYPE_BUTTON;
}

// Buttons without a standard registration, and menubars whose id is past MB_APPLICATION_POPUP, are
// never restricted; otherwise the menubar's id picks a bit of owning_menubars, for example id 2
// tests mask 4.
bool valid_owner(int id, const MB_menubar_data_s *menubar) {
  const registration_s *r = MB__find_std_button_by_id(id);
  if (r == nullptr || menubar->id > MB_APPLICATION_POPUP)
    return true;
  return (r->owning_menubars & (1u << menubar->id)) != 0;
}

// Removes every copy of the name, so a cascade that was skipped and is then defined on a platform
// that applies is no longer counted as skipped.
void forget_skipped(build_s &build, const char *name) {
  if (name != nullptr)
    std::erase(build.skipped_cascades, std::string(name));
}

// Makes, finds or refuses the statement's button; null when skipped.
MB_button_instance_s *statement_button(STATE_MACH_reader_s *reader, build_s &build,
                                       const std::string &keyword, char type, const char *name,
                                       bool toolbar_only, bool folded, int *definition) {
  MB_menubar_data_s *menubar = build.menubar;
  MB_button_instance_s *found = nullptr;
  int id = 0;
  // Separators are never looked up, even when named; each separator statement makes a new
  // instance.
  if (name != nullptr && type != MB_TYPE_SEPARATOR && MB_is_defined_button(name, &id)) {
    const MB_button_attributes_s *attributes = MB_ask_button_attributes(menubar, id);
    const registration_s *r = MB__find_std_button_by_id(id);
    int user_application = 0;
    // A standard button is refused when it belongs to another application and is not part of this
    // one; a user button is refused only when it is not a cascade and its recorded application is
    // non-zero and not this read's.
    const bool wrong_application =
        r != nullptr ? (r->application != 0 && r->application != build.application &&
                        !MB_is_button_in_app(id, build.application))
                     : (MB_ask_user_button_name_data(name, &user_application, nullptr, nullptr) &&
                        type != MB_TYPE_CASCADE && user_application != 0 &&
                        user_application != build.application);
    if (!valid_owner(id, menubar) || wrong_application) {
      show(reader, kvui::format("%s button is not allowed on %s", name, base_name(menubar)));
      return nullptr;
    }
    found = find_in_menubar(build, name);
    if (found != nullptr && found->native_item != nullptr)
      return nullptr; // its native item stands: it stays as it is
    if (found != nullptr) {
      MB__save_button_state(build, found);
      // Under MODIFY the found button's menu becomes the current menu and the button the insertion
      // point, so its keyword lines and later statements work from there.
      if (build.modify) {
        build.menu = found->parent;
        build.point = found;
      }
      // A type mismatch does not refuse the button: it is returned and the caller reports the
      // mismatch and blocks its keyword lines.
      if (attributes != nullptr && attributes->type != type)
        *definition = MB_ERROR_WRONG_BUTTON_TYPE;
      return found;
    }
  }
  // MODIFY only changes buttons that already exist in this menubar; it never makes one.
  if (build.modify) {
    show(reader, kvui::format(CANNOT, "MODIFY", name != nullptr ? name : ""));
    return nullptr;
  }
  MB_button_instance_s *instance = nullptr;
  *definition = MB__new_file_button(build, type, name, &instance);
  if (*definition == MB_ERROR_WRONG_APPLICATION)
    *definition = MB_RESULT_OK; // checked above for defined names
  // TOOLBAR_ONLY can hide a button but never unhides one that is already hidden.
  instance->attributes->hidden = instance->attributes->hidden || toolbar_only;
  instance->folded = folded;
  if (type == MB_TYPE_CASCADE)
    forget_skipped(build, name);
  (void)keyword;
  return instance;
}

// Menus nest at most this deep; a file that nests them deeper is refused
// whole (every walk over a menu tree then stays short).
constexpr int MENU_DEPTH_MAX = 64;

// The levels from `menu` up to the top (counted no further than the limit allows).
int levels_above(const MB_button_instance_s *menu) {
  // The menu itself counts as a level, so the root alone gives 1; the loop stops at MENU_DEPTH_MAX
  // + 1 (65) even on a longer chain.
  int levels = 0;
  for (; menu != nullptr && levels <= MENU_DEPTH_MAX; menu = menu->parent)
    ++levels;
  return levels;
}

// False when placing `button` in the current menu would nest menus too deep.
bool within_depth(STATE_MACH_reader_s *reader, build_s &build, MB_button_instance_s *button) {
  // Only cascades carry submenus, so only they can push the depth past the limit.
  if (button->attributes->type != MB_TYPE_CASCADE)
    return true;
  const int above = levels_above(build.menu);
  const int below = button->levels_below;
  // For example, a cascade with 2 levels below it placed in a menu 3 levels down gives 5 and is
  // allowed; 60 above plus 5 below gives 65 and is refused.
  if (above + below <= MENU_DEPTH_MAX)
    return true;
  show(reader, kvui::format("Cannot place cascade button %s; menus nest at most %d levels deep.",
                            button->attributes->action_name, MENU_DEPTH_MAX));
  return false;
}

void place(STATE_MACH_reader_s *reader, build_s &build, MB_button_instance_s *button) {
  // Under MODIFY the button keeps its place; a button that already is the insertion point is
  // already where it would go.
  if (build.modify || button == build.point)
    return;
  // Moving a cascade into its own submenu would make the tree loop, so the statement is refused
  // and its keyword lines ignored.
  if (MB__is_menu_ancestor(button, build.menu)) {
    const char *menu_name = build.menu->attributes != nullptr ? build.menu->attributes->action_name : "";
    show(reader, kvui::format("Cannot move cascade button %s to menu %s; the cascade button is a "
                              "parent menu of menu %s.",
                              button->attributes->action_name, menu_name, menu_name));
    build.skip_statement = true;
    return;
  }
  // A button already linked somewhere is unlinked first; if that is refused, the button stays
  // where it was and its lines are skipped.
  if (button->parent != nullptr || button->previous != nullptr || button->next != nullptr)
    if (unlink_from(build, button) != MB_RESULT_OK) {
      build.skip_statement = true;
      return;
    }
  link_into(build, build.menu, build.point, button);
  // Advancing the point puts each following statement after this one, keeping the file's order in
  // the menu.
  build.point = button;
}

} // namespace

int kvui::menus::file::button_statement(STATE_MACH_reader_s *reader, const char *keyword, int,
                                        void *data) {
  build_s &build = build_of(data);
  const std::string word = keyword;
  const char type = type_of(word);
  // Every refusal below leaves this set, so the keyword lines under a refused statement are
  // ignored; it is cleared only once a button is in hand.
  build.skip_statement = true;
  build.current = nullptr;
  // The append or replace modes of ACTIONS, LIBRARIES and MENU_FILES carry over between lines of
  // one statement only.
  build.actions_mode = build.libraries_mode = build.files_mode = 0;
  // The options are taken off the line before the name token is read, and the name is read even in
  // a skipped block so that the line is consumed whole.
  const bool toolbar_only = STATE_MACH_extract_option(reader, "TOOLBAR_ONLY");
  const bool folded = STATE_MACH_extract_option(reader, "FOLDED");
  const bool applies = platform_applies(reader);
  const char *name = nullptr;
  if (!STATE_MACH_get_token(reader, &name))
    name = nullptr;
  if (build.skip_block)
    return 0;
  // A cascade skipped for its platform is remembered once, so the menus it would have held can be
  // recognised later.
  if (!applies) {
    if (type == MB_TYPE_CASCADE && name != nullptr &&
        std::find(build.skipped_cascades.begin(), build.skipped_cascades.end(), name) ==
            build.skipped_cascades.end())
      build.skipped_cascades.emplace_back(name);
    return 0;
  }
  // The main menubar's top level holds cascades only, except in MODIFY blocks.
  if (build.menubar->id == MB_MAIN_MENUBAR && build.menu == &build.root && !build.modify &&
      type != MB_TYPE_CASCADE) {
    show(reader, kvui::format("Only %s type buttons are allowed on %s top menu", "CASCADE_BUTTON",
                              MB_MAIN_MENUBAR_NAME));
    return 0;
  }
  if (name == nullptr && build.modify) {
    const std::string first = kvui::format("No button name specified for %s keyword.", keyword);
    show(reader, kvui::format("%s  Button name required for %s.", first.c_str(), "MODIFY"));
    return 0;
  }
  // Outside MODIFY, a statement with no current menu has nowhere to go and is ignored.
  if (build.menu == nullptr && !build.modify)
    return 0;
  int definition = MB_RESULT_OK;
  MB_button_instance_s *button =
      statement_button(reader, build, word, type, name, toolbar_only, folded, &definition);
  if (button == nullptr)
    return 0;
  MB_button_attributes_s *attributes = button->attributes;
  build.skip_statement = false;
  // The button keeps its place but its actions are cleared; non-cascades also get an error action,
  // and the flag marks it so that ACTIONS lines leave it alone.
  if (definition == MB_ERROR_WRONG_BUTTON_TYPE) {
    MB__clear_button_actions(attributes);
    show(reader, kvui::format("Attempt to redefine %s from %s to %s failed.  Cannot redefine the "
                              "type of a button.",
                              attributes->action_name, type_keyword(attributes->type), keyword));
    if (attributes->type != MB_TYPE_CASCADE)
      set_error_action(attributes, ERROR_WRONG_TYPE);
    attributes->flags |= MB_FLAG_WRONG_TYPE;
    build.skip_statement = true;
  } else if ((attributes->flags & MB_FLAG_WRONG_TYPE) != 0) {
    MB__clear_button_actions(attributes);
  }
  const bool skip_lines = build.skip_statement;
  // The depth limit is the only refusal that fails the whole read; every other refusal returns 0
  // and reading goes on.
  if (!build.modify && !within_depth(reader, build, button))
    return MB_ERROR_MENU_FILE_SYNTAX;
  place(reader, build, button);
  // place can set the skip flag but never clears it, so the wrong-type refusal keeps blocking this
  // statement's keyword lines.
  build.skip_statement = build.skip_statement || skip_lines;
  build.current = button;
  return 0;
}

namespace {

// ---- Keyword lines ----

void label_line(STATE_MACH_reader_s *reader, build_s &build) {
  MB_button_instance_s *button = build.current;
  // For a multiple-binding standard button with more than one instance, every instance but the
  // first copies the first one's labels and this line's text is never read.
  const registration_s *r = MB__find_std_button_by_id(button->attributes->button_id);
  const button_obj_s *object = MB__ask_instance_button_obj(button);
  if (r != nullptr && r->multiple_binding && object != nullptr && object->instances.size() > 1 &&
      object->instances.front() != button) {
    button->label = object->instances.front()->label;
    button->mnemonic_label = object->instances.front()->mnemonic_label;
    return;
  }
  // The mnemonic label keeps the ampersand and the plain label drops the first one only: "&Open"
  // gives "Open", and "Save && Exit" gives "Save & Exit".
  const std::string text = STATE_MACH_get_token_text(reader);
  button->mnemonic_label = text;
  button->label = text;
  if (const std::size_t mark = text.find('&'); mark != std::string::npos)
    button->label.erase(mark, 1);
}

// A POPUP_LABEL line without text leaves the pop-up label as it was.
void popup_label_line(STATE_MACH_reader_s *reader, build_s &build) {
  const std::string text = STATE_MACH_get_token_text(reader);
  if (text.empty()) {
    show(reader, "POPUP_LABEL has no text: the pop-up label stays as it was");
    return;
  }
  build.current->popup_label = text;
}

const char *const KEY_NAMES[] = {"PgUp",       "PgDown",     "Enter", "Up Arrow", "Down Arrow",
                                 "Left Arrow", "Right Arrow", "Home", "End",      "Insert",
                                 "Delete"};

void accelerator_line(STATE_MACH_reader_s *reader, build_s &build) {
  // Modifier prefixes are read from the left in capitalised or lower-case form; the first other
  // word ends them and stays in the key text, so "Ctrl+Shift+O" gives Ctrl and Shift with key text
  // "O".
  std::string text = STATE_MACH_get_token_text(reader);
  unsigned modifiers = 0;
  for (;;) {
    const std::size_t plus = text.find('+');
    if (plus == std::string::npos)
      break;
    const std::string word = text.substr(0, plus);
    if (word == "Ctrl" || word == "ctrl")
      modifiers |= MB_MOD_CTRL;
    else if (word == "Alt" || word == "alt")
      modifiers |= MB_MOD_ALT;
    else if (word == "Shift" || word == "shift")
      modifiers |= MB_MOD_SHIFT;
    else
      break;
    text.erase(0, plus + 1);
  }
  MB_button_attributes_s *attributes = build.current->attributes;
  button_obj_s *object = object_of(attributes);
  MB_accelerator_s &slot = attributes->accelerators[0];
  // A blank text, "none" or "None" removes the accelerator rather than setting one.
  const bool blank = text.find_first_not_of(" \t") == std::string::npos;
  const bool removed = blank || text == "none" || text == "None";
  if (!removed && !std::isalnum(static_cast<unsigned char>(text.front())))
    return; // a key no keyboard names: the accelerator stays as it was
  // The old key's index entry is saved before it is removed, so a failed read can restore it.
  if (slot.in_use) {
    save_accelerator_index(build, accelerator_text(slot.key, slot.modifiers));
    MB__remove_accelerator_index(attributes, slot.key, slot.modifiers);
  }
  if (removed) {
    slot.in_use = false;
    slot.modifiers = 0;
    slot.scope = true;
    object->data.accelerator_key.clear();
    object->link();
    return;
  }
  // Named keys are kept whole and F keys are rebuilt from their number, so "F12" stays "F12" and
  // "F1234" becomes "F234"; any other text keeps its first character only, so "Open" gives "O".
  std::string key;
  if (std::find(std::begin(KEY_NAMES), std::end(KEY_NAMES), text) != std::end(KEY_NAMES)) {
    key = text;
  } else if (text.front() == 'F' && text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1]))) {
    key = "F" + std::to_string(std::strtol(text.c_str() + 1, nullptr, 10) % 1000);
  } else {
    key = text.substr(0, 1);
  }
  save_accelerator_index(build, accelerator_text(key.c_str(), modifiers));
  object->data.accelerator_key = key;
  slot.in_use = true;
  slot.modifiers = modifiers;
  // An edit-only read sets the accelerator with scope false; any other read sets it true.
  slot.scope = !build.edit_only;
  object->link();
  // The index entry is added from slot.key, which this function never writes itself, after
  // object->link() has run.
  MB__add_accelerator_index(attributes, slot.key, slot.modifiers);
}

void popup_location_line(STATE_MACH_reader_s *reader, build_s &build) {
  MB_button_attributes_s *attributes = build.current->attributes;
  // POPUP_LOCATION applies only on the View Popup menubar and only to visible push buttons.
  if (build.menubar->id != MB_VIEW_POPUP) {
    show(reader, kvui::format(NOT_VALID, "POPUP_LOCATION", "a non View Popup Menu"));
    return;
  }
  if (attributes->type != MB_TYPE_BUTTON || attributes->hidden) {
    show(reader, kvui::format(NOT_VALID, "POPUP_LOCATION", "a non push button or toolbar only"));
    return;
  }
  const char *word = nullptr;
  if (!STATE_MACH_get_token(reader, &word))
    word = "";
  const auto *entry = std::find_if(std::begin(LOCATIONS), std::end(LOCATIONS),
                                   [word](const STATE_MACH_option_s &o) { return std::strcmp(o.name, word) == 0; });
  if (entry == std::end(LOCATIONS)) {
    show(reader, kvui::format("Unexpected value \"%s\" for keyword %s.%s", word, "POPUP_LOCATION", ""));
    return;
  }
  // Locations 1 to 8 are stored as positions 0 to 7, so "3" gives radial_position 2.
  const int location = entry->id;
  // Each position holds one button: any other instance holding it is saved and cleared to -1
  // before this button takes it.
  for (MB_button_instance_s &other : build.menubar->instances)
    if (other.attributes != nullptr && other.attributes->radial_position == location - 1) {
      MB__save_button_state(build, &other);
      other.attributes->radial_position = -1;
    }
  attributes->radial_position = location - 1;
}

void value_line(STATE_MACH_reader_s *reader, build_s &build) {
  MB_button_attributes_s *attributes = build.current->attributes;
  if (attributes->standard) {
    show(reader, kvui::format(NOT_VALID, "VALUE", "standard buttons"));
    return;
  }
  if (attributes->type != MB_TYPE_TOGGLE) {
    show(reader, kvui::format("%s keyword is only valid for %s", "VALUE", "TOGGLE_BUTTON"));
    return;
  }
  int value = 0;
  // Only a valid ON turns the toggle on; OFF, a missing value or an invalid one turns it off.
  const bool on = STATE_MACH_get_valid_token(reader, ON_OFF, 2, &value) && value == VALUE_ON;
  attributes->flags = on ? attributes->flags | MB_FLAG_TOGGLE_ON : attributes->flags & ~MB_FLAG_TOGGLE_ON;
}

void sensitivity_line(STATE_MACH_reader_s *reader, build_s &build) {
  int value = 0;
  // Only a valid OFF clears sensitivity; a missing or invalid value leaves the button sensitive.
  const bool off = STATE_MACH_get_valid_token(reader, ON_OFF, 2, &value) && value == VALUE_OFF;
  MB_button_attributes_s *attributes = build.current->attributes;
  attributes->flags = off ? attributes->flags & ~MB_FLAG_SYSTEM_SENSITIVE
                          : attributes->flags | MB_FLAG_SYSTEM_SENSITIVE;
}

bool use_standard_states() {
  // The environment is read once per process; later changes to the variable have no effect.
  static const bool keep = !ENV_is_set("KVII_DONT_USE_STD_MB_STATES");
  return keep;
}

void actions_line(STATE_MACH_reader_s *reader, build_s &build) {
  MB_button_attributes_s *attributes = build.current->attributes;
  // Buttons marked wrong-type take no actions from the file.
  if ((attributes->flags & MB_FLAG_WRONG_TYPE) != 0)
    return;
  // An edit-only read changes only the actions of its own application's buttons.
  if (build.edit_only && build.current->application != build.application)
    return;
  int mode = STATE_MACH_get_valid_option(reader, ACTION_OPTIONS, 3);
  // With no option the line takes the previous ACTIONS line's mode, or REPLACE if it is the first
  // line.
  if (mode == 0)
    mode = build.actions_mode != 0 ? build.actions_mode : OPTION_REPLACE;
  // Only the statement's first REPLACE line clears; in "ACTIONS REPLACE a" then "ACTIONS b", the
  // second line inherits REPLACE and adds b after a.
  const bool repeat_replace = build.actions_mode == OPTION_REPLACE;
  build.actions_mode = mode;
  if (mode == OPTION_REPLACE && !repeat_replace && !build.edit_only)
    MB__clear_button_actions(attributes);
  // Placeholder error actions from a NO_ACTIONS line or a missing button are cleared before new
  // actions are added.
  if ((attributes->flags & (MB_FLAG_NO_ACTIONS | MB_FLAG_NOT_FOUND)) != 0)
    MB__clear_button_actions(attributes);
  const bool had_actions = MB_ask_button_has_actions(attributes);
  bool added = false;
  bool any_word = false;
  bool post = mode == OPTION_POST;
  bool first = true;
  const char *word = nullptr;
  while (STATE_MACH_get_token(reader, &word)) {
    any_word = true;
    // STANDARD is honoured only in REPLACE mode; once the standard registration applies, the words
    // after it become post actions.
    if (std::strcmp(word, "STANDARD") == 0) {
      if (mode != OPTION_REPLACE) {
        show(reader, kvui::format(NOT_VALID, "STANDARD", "ACTIONS"));
        continue;
      }
      attributes->flags |= MB_FLAG_STANDARD_ASKED;
      if (MB__apply_std_registration(attributes)) {
        added = true;
        post = true;
      }
      continue;
    }
    const bool ok = post ? MB__add_post_action(attributes, word) : MB__add_button_action(attributes, word);
    if (!ok) {
      // An unregistered action name is flagged and skipped; the remaining words are still added.
      attributes->flags |= MB_FLAG_UNREGISTERED_ACTION;
      continue;
    }
    // Only the first action added in this line's REPLACE mode can drop the callback, and only for
    // standard buttons while KVII_DONT_USE_STD_MB_STATES is unset.
    if (first && mode == OPTION_REPLACE && !post && MB__find_std_button_by_id(attributes->button_id) != nullptr &&
        use_standard_states()) {
      // The button keeps the standard button's states but not its callback.
      attributes->callback = nullptr;
      attributes->client_data = nullptr;
    }
    first = false;
    added = true;
  }
  // A button left with no actions is marked: NOT_REGISTERED when words were given but none were
  // added, NO_ACTIONS when the line had none.
  if (!added && !had_actions) {
    attributes->flags |= MB_FLAG_NO_ACTIONS;
    set_error_action(attributes, any_word ? ERROR_NOT_REGISTERED : ERROR_NO_ACTIONS);
  }
}

// ---- Application buttons ----

int application_id(const MB_button_attributes_s *attributes) {
  MB_init_button_application(attributes);
  // The application is looked up by at most APP_NAME_LENGTH characters of the action name; 0 means
  // none was found.
  const std::string name = std::string(attributes->action_name).substr(0, APP_NAME_LENGTH);
  APP_application_data_s data{};
  return APP_ask_application_by_name(name.c_str(), &data) ? data.id : 0;
}

void give_application_action(MB_button_attributes_s *attributes) {
  attributes->flags &= ~MB_FLAG_LIBRARIES_NOT_FOUND;
  // A button that already has actions keeps them; only an empty one gets the default application
  // action.
  if (MB_ask_button_has_actions(attributes))
    return;
  MB__init_application_button(attributes);
}

void libraries_not_found(MB_button_attributes_s *attributes) {
  // The flag makes this run once: a repeated failure does not clear actions added after the first
  // one.
  if ((attributes->flags & MB_FLAG_LIBRARIES_NOT_FOUND) != 0)
    return;
  MB__clear_button_actions(attributes);
  set_error_action(attributes, ERROR_NO_LIBRARIES);
  attributes->flags |= MB_FLAG_LIBRARIES_NOT_FOUND;
}

void libraries_line(STATE_MACH_reader_s *reader, build_s &build) {
  MB_button_attributes_s *attributes = build.current->attributes;
  const int id = application_id(attributes);
  int mode = STATE_MACH_get_valid_option(reader, MODE_OPTIONS, 2);
  if (mode == 0)
    mode = build.libraries_mode != 0 ? build.libraries_mode : OPTION_APPEND;
  // The libraries are deleted and the actions cleared only on the statement's first REPLACE line;
  // later lines then add to the list.
  if (mode == OPTION_REPLACE && build.libraries_mode != OPTION_REPLACE) {
    APP_delete_all_app_libraries(id);
    MB__clear_button_actions(attributes);
  }
  build.libraries_mode = mode;
  bool all = true;
  const char *word = nullptr;
  while (STATE_MACH_get_token(reader, &word))
    all = APP_add_library_to_application(id, word) && all;
  APP_library_s *libraries = nullptr;
  // The button gets its application action only when every library on this line was added and the
  // application then has at least one library.
  if (all && APP_ask_libraries(id, &libraries) > 0) {
    MB__clear_button_actions(attributes);
    give_application_action(attributes);
  } else {
    libraries_not_found(attributes);
  }
}

void menu_files_line(STATE_MACH_reader_s *reader, build_s &build) {
  const int id = application_id(build.current->attributes);
  int mode = STATE_MACH_get_valid_option(reader, MODE_OPTIONS, 2);
  if (mode == 0)
    mode = build.files_mode != 0 ? build.files_mode : OPTION_APPEND;
  if (mode == OPTION_REPLACE && build.files_mode != OPTION_REPLACE)
    APP_delete_all_app_files(id);
  build.files_mode = mode;
  const char *word = nullptr;
  // A menu file that cannot be added is reported and the remaining names are still tried.
  while (STATE_MACH_get_token(reader, &word))
    if (APP_add_file_to_application(id, word) != 0)
      show(reader, kvui::format("Invalid menu file %s", word));
}

void top_dialog_line(STATE_MACH_reader_s *reader, build_s &build) {
  MB_button_attributes_s *attributes = build.current->attributes;
  if (attributes->standard) {
    show(reader, kvui::format(NOT_VALID, "TOP_DIALOG", "standard buttons"));
    return;
  }
  // Post actions are cleared even when no dialog name follows, so a bare TOP_DIALOG line removes
  // the top dialog.
  MB__clear_post_actions(attributes);
  const char *word = nullptr;
  if (STATE_MACH_get_token(reader, &word))
    MB__add_formwright_top_action(attributes, word);
}

} // namespace

int kvui::menus::file::keyword_line(STATE_MACH_reader_s *reader, const char *keyword, int state,
                                    void *data) {
  build_s &build = build_of(data);
  if (build.skip_statement || build.current == nullptr)
    return 0;
  const std::string word = keyword;
  // The state tells which button type's lines are being read and the keyword which line it is; a
  // keyword that does not belong to the state is ignored.
  switch (state) {
  case LABEL:
  case TOGGLE_LABEL:
  case APP_LABEL:
  case CASCADE_LABEL:
    if (word == "LABEL")
      label_line(reader, build);
    break;
  case BITMAP:
  case TOGGLE_BITMAP:
  case APP_BITMAP:
    if (word == "BITMAP")
      build.current->bitmap = STATE_MACH_get_token_text(reader);
    break;
  case POPUP_LABEL:
  case TOGGLE_POPUP_LABEL:
  case APP_POPUP_LABEL:
    if (word == "POPUP_LABEL")
      popup_label_line(reader, build);
    break;
  case ACCELERATOR:
  case TOGGLE_ACCELERATOR:
  case APP_ACCELERATOR:
    if (word == "ACCELERATOR")
      accelerator_line(reader, build);
    break;
  case POPUP_LOCATION:
  case CASCADE_POPUP_LOCATION:
    // On a cascade, POPUP_LOCATION is accepted by the machine but has no effect.
    if (word == "POPUP_LOCATION" && state == POPUP_LOCATION)
      popup_location_line(reader, build);
    break;
  case VALUE:
    if (word == "VALUE")
      value_line(reader, build);
    break;
  case SENSITIVITY:
  case APP_SENSITIVITY:
    if (word == "SENSITIVITY")
      sensitivity_line(reader, build);
    break;
  case ACTIONS:
    // ACTIONS lines are handled whatever their keyword reads.
    actions_line(reader, build);
    break;
  case LIBRARIES:
    if (word == "LIBRARIES")
      libraries_line(reader, build);
    break;
  case TOP_DIALOG:
    if (word == "TOP_DIALOG")
      top_dialog_line(reader, build);
    break;
  case MENU_FILES:
    if (word == "MENU_FILES")
      menu_files_line(reader, build);
    break;
  default:
    break;
  }
  return 0;
}

int kvui::menus::file::no_actions(STATE_MACH_reader_s *, const char *, int, void *data) {
  build_s &build = build_of(data);
  if (build.skip_statement || build.current == nullptr)
    return 0;
  MB_button_attributes_s *attributes = build.current->attributes;
  // A NO_ACTIONS line marks and gives an error action only to a button that has no actions; one
  // with actions keeps them.
  if (!MB_ask_button_has_actions(attributes)) {
    attributes->flags |= MB_FLAG_NO_ACTIONS;
    set_error_action(attributes, ERROR_NO_ACTIONS);
  }
  return 0;
}

int kvui::menus::file::no_libraries(STATE_MACH_reader_s *, const char *, int, void *data) {
  build_s &build = build_of(data);
  if (build.skip_statement || build.current == nullptr)
    return 0;
  MB_button_attributes_s *attributes = build.current->attributes;
  // A button with actions keeps them; otherwise it gets the application action when its
  // application is known and has libraries, or the no-libraries error.
  if (MB_ask_button_has_actions(attributes))
    return 0;
  const int id = application_id(attributes);
  APP_library_s *libraries = nullptr;
  if (id > 0 && APP_ask_libraries(id, &libraries) > 0)
    give_application_action(attributes);
  else
    libraries_not_found(attributes);
  return 0;
}
