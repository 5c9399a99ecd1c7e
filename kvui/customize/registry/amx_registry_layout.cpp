// The command model's registry values read at start-up: the bar
// preferences, and the toolbar layouts that site workspace files bring in,
// which become the profiles' internal layouts.
#include <kvui/amx_registry.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/registry/reg_workspace.h"
#include "basesvc/memory/sm.h"
#include "kvui/customize/registry/amx_registry_internal.h"
#include <kvui/layui.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/amx_status_bar_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace kvui::amx::registry {
namespace {

// Dock codes of toolbar keys, by code: the bar position.
constexpr int DOCK_MAP[] = {AMX_DOCK_FLOAT, AMX_DOCK_TOP, AMX_DOCK_BOTTOM, AMX_DOCK_LEFT, AMX_DOCK_RIGHT};
// The number of entries in DOCK_MAP, so valid codes run from 0 to 4.
constexpr int DOCK_CODES = static_cast<int>(sizeof DOCK_MAP / sizeof DOCK_MAP[0]);

constexpr const char *MENUBAR_LAYOUT = "MenuBar";
constexpr int MENUBAR_FLOAT_X = 200;
constexpr int MENUBAR_FLOAT_Y = 200;
// read_position sets this on a bar read from Position; an AMX position that parses clears it
// again.
constexpr std::uint32_t FROM_REGISTRY = 1;

constexpr const char *BITMAP = "Bitmap";
constexpr const char *MENU_BITMAP = "MenuBitmap";
constexpr const char *COLOR = "Color";
constexpr const char *CUE = "Cue";
constexpr const char *DOCKING_PRIORITY = "Docking Priority";
constexpr const char *SHOW_VIEWPOPUP = "Show ViewPopup";
constexpr const char *STATUS_BAR = "StatusBar";

constexpr const char *READ_FAILED = "TBR:: LAYOUT_REG reading the toolbar layouts ended at %s:%d: error %d\n";

// 0 is passed as the default, but a value counts as read only on REG_OK, so a missing value leaves
// the setting as it was.
bool ask_int(const char *value, int *out) {
  return REG_ask_int(PREFERENCES_KEY, value, 0, out) == REG_OK;
}

// A text value that is there.
bool ask_text(const std::string &key, const char *value, std::string *out) {
  char *text = nullptr;
  // The text is freed whether or not the status is REG_OK; out changes whenever text came back,
  // yet only REG_OK reports the value as there.
  const int status = REG_ask_string(key.c_str(), value, "", &text);
  if (text != nullptr) {
    *out = text;
    SM_free(text);
  }
  return status == REG_OK;
}

// An empty name is also blank, so NO_NAMES, a single space, reads back as no items.
bool blank(const std::string &name) {
  for (const char c : name)
    if (!std::isspace(static_cast<unsigned char>(c)))
      return false;
  return true;
}

// The names of a Show or Hide value get the visibility; a blank name (the
// written form of none) names no item.
void read_visibility(AMX__bar_layout_s *bar, const std::string &names, bool visible) {
  // start runs one past each comma, so an empty part is skipped; e.g. "A,,B" gives A, an empty
  // name, then B, and an empty string ends after one pass.
  std::size_t start = 0;
  while (start <= names.size()) {
    std::size_t end = names.find(',', start);
    if (end == std::string::npos)
      end = names.size();
    const std::string name = names.substr(start, end - start);
    start = end + 1;
    if (blank(name))
      continue;
    AMX__item_info_s *info = AMX__find_or_add_item_layout(bar, name.c_str(), -1);
    info->visible = visible;
    // The mark is OR-ed in, so the item's other marks are kept.
    info->marks |= AMX_ITEM_CHANGED_VISIBILITY;
  }
}

void read_position(const std::string &text, AMX__bar_info_s *info) {
  int shown = 0, code = 0, x = 0, y = 0, fifth = 0, sixth = 0, row = 0, column = 0;
  // Nothing changes unless all eight fields parse; the fifth and sixth are read only to keep the
  // pattern in step. E.g. "1,2,+40+60,0+0+3+1" docks at DOCK_MAP[2], AMX_DOCK_BOTTOM, shown,
  // floating at 40,60, row 3, column 1.
  if (std::sscanf(text.c_str(), "%d,%d,+%d+%d,%d+%d+%d+%d", &shown, &code, &x, &y, &fifth, &sixth, &row,
                  &column) != 8)
    return;
  // A code outside 0 to 4 maps to -1 and leaves the bar info untouched.
  const int position = position_of_dock_code(code);
  if (!ERROR_check(position >= 0, "tbr_dock_pos >= 0 && tbr_dock_pos < N_ELEMENTS(dock_map)") ||
      position < 0)
    return;
  info->position = position;
  info->visible = shown != 0;
  info->float_x = x;
  info->float_y = y;
  info->row = row;
  info->column = column;
  info->registry_flag = FROM_REGISTRY;
}

// This serves both Default position and AMX position. A text without three integers leaves the
// info as it was and answers false.
bool read_three(const std::string &text, AMX__bar_info_s *info) {
  int row = 0, column = 0, offset = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d", &row, &column, &offset) != 3)
    return false;
  info->row = row;
  info->column = column;
  info->offset = offset;
  return true;
}

// Applications with no known profile are skipped. The internal layout is created on first need.
void read_application(const std::string &application) {
  AMX__profile_s *profile = AMX__ask_profile(application.c_str());
  if (profile == nullptr)
    return;
  if (profile->internal_layout == nullptr)
    profile->internal_layout = AMX__new_layout();
  AMX__bar_layout_s *menubar = AMX__find_or_add_bar_layout(profile->internal_layout, MENUBAR_LAYOUT,
                                                           AMX_LIST_MENUBAR);
  // The menubar's placement is set here on every read, whatever the registry holds: docked at the
  // top, visible, row 0, column 0, floating at 200,200.
  menubar->info.position = AMX_DOCK_TOP;
  menubar->info.visible = true;
  menubar->info.row = 0;
  menubar->info.column = 0;
  menubar->info.float_x = MENUBAR_FLOAT_X;
  menubar->info.float_y = MENUBAR_FLOAT_Y;
  const std::string toolbars = application_key(application) + "Toolbars\\";
  // Each subkey name becomes a full key path ending in a backslash, the form
  // AMX__read_registry_bar reads values under.
  for (const std::string &toolbar : REG_list_subkeys(toolbars.c_str()))
    AMX__read_registry_bar((toolbars + toolbar + "\\").c_str(), profile->internal_layout);
}

// The workspace that was current is current again however the read ends.
struct current_workspace_s {
  // The workspace LAYUI_set_current_workspace hands back is kept, and the destructor makes it
  // current again even when an exception leaves the read.
  current_workspace_s() : before(static_cast<REG_workspace_s *>(LAYUI_set_current_workspace())) {}
  ~current_workspace_s() { REG_set_current_workspace(before); }
  current_workspace_s(const current_workspace_s &) = delete;
  current_workspace_s &operator=(const current_workspace_s &) = delete;
  REG_workspace_s *before;
};

} // namespace

// E.g. code 3 gives AMX_DOCK_LEFT, while 5 or -1 gives -1.
int position_of_dock_code(int code) { return code >= 0 && code < DOCK_CODES ? DOCK_MAP[code] : -1; }

// This is the inverse of position_of_dock_code. A position not in DOCK_MAP gives -1, and
// write_toolbar writes it as it is.
int dock_code_of_position(int position) {
  for (int code = 0; code < DOCK_CODES; ++code)
    if (DOCK_MAP[code] == position)
      return code;
  return -1;
}

} // namespace kvui::amx::registry

using namespace kvui::amx::registry;

void AMX__read_ui_preferences() {
  int value = 0;
  // value is reused for each read, and every setter applies its own range check, so a size of 20
  // or a flag of 2 from the registry is dropped.
  if (ask_int(BITMAP, &value))
    AMX_set_icon_size(value);
  if (ask_int(MENU_BITMAP, &value))
    AMX_set_menu_icon_size(value);
  if (ask_int(COLOR, &value))
    AMX_set_icon_color(value);
  if (ask_int(CUE, &value))
    AMX_set_cue_pos(value);
  if (ask_int(DOCKING_PRIORITY, &value))
    AMX_set_docking_priority(value);
  // Any nonzero value shows the view pop-up.
  if (ask_int(SHOW_VIEWPOPUP, &value))
    AMX_set_viewpopup_visibility(value != 0);
}

void AMX__write_ui_preferences() {
  // With the status bar of this module, the cue position written is taken from where that bar is
  // docked: 1 at the bottom, 0 elsewhere, replacing the stored value.
  if (AMX__is_amx_statusbar()) {
    AMX__action_list_s *status_bar = AMX__find_action_list(STATUS_BAR, AMX_LIST_STATUSBAR);
    if (status_bar != nullptr) {
      AMX__bar_info_s info;
      AMX__ask_bar_info(status_bar, &info);
      AMX_set_cue_pos(info.position == AMX_DOCK_BOTTOM ? 1 : 0);
    }
  }
  REG_delete_value(PREFERENCES_KEY, nullptr);
  // Colour and view pop-up go out as 0 or 1, the same form the reader and set_flag_value accept.
  REG_store_int(PREFERENCES_KEY, BITMAP, AMX_ask_icon_size());
  REG_store_int(PREFERENCES_KEY, MENU_BITMAP, AMX_ask_menu_icon_size());
  REG_store_int(PREFERENCES_KEY, COLOR, AMX_ask_icon_color() ? 1 : 0);
  REG_store_int(PREFERENCES_KEY, CUE, AMX_ask_cue_pos());
  REG_store_int(PREFERENCES_KEY, DOCKING_PRIORITY, AMX_ask_docking_priority());
  REG_store_int(PREFERENCES_KEY, SHOW_VIEWPOPUP, AMX_ask_viewpopup_visibility() ? 1 : 0);
}

void AMX__read_registry_workspace() {
  // Whatever workspace was current before is restored when current goes out of scope, on return or
  // on a thrown error.
  const current_workspace_s current;
  try {
    // An application is the text after "Applications\" up to the next
    // backslash: the listed subkey's own name.
    for (const std::string &application : REG_list_subkeys(APPLICATIONS_KEY))
      read_application(application);
  } catch (ERROR_exception_s &error) {
    // Escape-kind errors go on to the caller. Any other error is marked handled and logged, which
    // ends the read: applications read before it keep their layouts, and later ones are not read.
    if (error.kind() == ERROR_KIND_ESCAPE)
      throw;
    error.set_handled(true);
    ERROR_lprintf(READ_FAILED, error.file(), error.line(), error.code());
  }
}

AMX__bar_layout_s *AMX__read_registry_bar(const char *key, AMX__layout_s *layout) {
  if (key == nullptr || layout == nullptr)
    return nullptr;
  const std::string k = key;
  std::string title, file;
  // Title must be there even though only File is used. A key lacking either, or with an empty
  // File, is skipped and answers null.
  if (!ask_text(k, TITLE, &title) || !ask_text(k, FILE_NAME, &file) || file.empty())
    return nullptr;
  // Bars are found by File name, so two keys naming one file write into the same bar, and the
  // later key wins.
  AMX__bar_layout_s *bar = AMX__find_or_add_bar_layout(layout, file.c_str(), AMX_LIST_TOOLBAR);
  std::string text;
  if (ask_text(k, POSITION, &text))
    read_position(text, &bar->info);
  // Default position is read after Position, so its row and column replace the ones Position
  // carried.
  if (ask_text(k, DEFAULT_POSITION, &text))
    read_three(text, &bar->info);
  // An AMX position that parses replaces row, column and offset once more and clears the flag
  // read_position set.
  if (ask_text(k, AMX_POSITION, &text) && read_three(text, &bar->info))
    bar->info.registry_flag = 0;
  int width = 0, second = 0;
  // Only the width is kept from Float position; the second field must parse but is dropped.
  if (ask_text(k, FLOAT_POSITION, &text) && std::sscanf(text.c_str(), "%d,%d", &width, &second) == 2)
    bar->info.width = width;
  // Hide is read after Show, so a name listed in both ends up hidden.
  if (ask_text(k, SHOW, &text))
    read_visibility(bar, text, true);
  if (ask_text(k, HIDE, &text))
    read_visibility(bar, text, false);
  return bar;
}
