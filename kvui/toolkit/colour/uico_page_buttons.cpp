// The palette page's nine buttons (new, open, save and save-as of a colour
// definition file, the system and customer default palettes, undo, making
// the palette the session's, listing it), the warning before a palette is
// replaced, the file box for CDF names and the editing of one colour.
#include "kvui/toolkit/colour/uico_page_internal.h"

#include <cmath>
#include <cstring>
#include <sys/stat.h>

#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "modeldoc/display/part_display.h"
#include "rendersvc/visopt.h"
#include <kvui/bui.h>
#include <kvui/listui.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_runtime.h>

namespace kvui::colour::page {
namespace {

// Handles the palette page's buttons on the shared page state. UICO_blo_4grp_act_cb warns before
// the actions that replace the palette, dispatches the button, then refreshes the info for the
// last shown colour and redraws. ask_cdf_name loops on a file box until it gets a name that fits,
// ends in the CDF extension, and exists or does not as the mode demands. Replacing or editing the
// palette goes through mark_modified, set_button and show_cdf_name, so the buttons and the shown
// name follow the working palette. UICO_show_edit_color edits either the selected colour or the
// background, routing the background to edit_background under the conditions it tests.
constexpr int CDF_FILE_KIND = 118;
constexpr const char *NAMES_TITLE = "Color Definition File Names";
constexpr const char *NAMES_PROMPT = "Enter a Color Definition File Name";
constexpr const char *OVERRIDE_TOGGLE = "Open as an Override CDF";
constexpr const char *NO_SUCH_FILE = "The specified file does not exist.";
constexpr const char *FILE_EXISTS = "Specified file already exists";
constexpr const char *NAME_TOO_LONG = "The file name is too long.";
constexpr const char *WARNING_TITLE = "Color Palette Warning";
constexpr const char *WARNING_LINES[] = {"This operation will replace the color palette.",
                                         "The current color palette will be lost."};
constexpr const char *SYSTEM_PALETTE_NAME = "System color palette";
constexpr const char *EDIT_TITLE = "Edit color";
constexpr const char *BACKGROUND_NAME = "Background";
// These are the response codes for the warning's three buttons, in the order of their labels.
constexpr int OK_RESPONSE = 1, OK_ALWAYS_RESPONSE = 2, SAVE_AS_RESPONSE = 3;

bool exists(const std::string &name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

bool has_extension(const std::string &name) {
  const std::string extension = COLOR_CDF_EXTENSION;
  // The name must be strictly longer than the extension, so a name that is only the extension gets
  // it appended again.
  return name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

// The file's error as the palette library words it (it names the file).
void file_error(const char *file) { error_box(NAMES_TITLE, {file, COLOR_ask_last_error()}); }

bool save_to(const std::string &name) {
  // A non-zero result means failure; the library's last error is then shown, and the caller leaves
  // its file name alone.
  if (COLOR_save_file(name.c_str(), &state().working) != 0) {
    file_error(name.c_str());
    return false;
  }
  return true;
}

// Saves the working palette under a new name (button 3); whether it did.
bool save_as(DLG_cb_data_s *dialog) {
  const std::optional<cdf_choice_s> choice = ask_cdf_name(NEW_FILES_ONLY, false);
  if (!choice || !save_to(choice->name))
    return false;
  // Save is disabled once the palette matches a file, until UICO_edit_color_blo_activate enables
  // it again.
  set_button(dialog, UICO_PAGE_SAVE_CDF, false);
  state().cdf_name = choice->name;
  show_cdf_name(dialog, choice->name.c_str());
  return true;
}

// Before the working palette is replaced: whether to go on.
bool warned(DLG_cb_data_s *dialog) {
  // No warning appears in override mode or after the user has chosen OK Always, which the logical
  // option remembers.
  if (state().override_mode || VISOPT_ask_logical_option(UICO_PALETTE_WARNING_OPTION))
    return true;
  const MT_BUTTONS_t buttons{{1, 1, 1}, {"OK", "OK Always", "Save CDF As..."}, {OK_RESPONSE, OK_ALWAYS_RESPONSE, SAVE_AS_RESPONSE}};
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  const int response = MT_create_message_dialog(WARNING_TITLE, WARNING_LINES, 2, false, WARNING_MB, &buttons, &attr);
  if (response == OK_ALWAYS_RESPONSE)
    VISOPT_set_logical_option(UICO_PALETTE_WARNING_OPTION, true);
  // Save CDF As goes on only if the save succeeded.
  if (response == SAVE_AS_RESPONSE)
    return save_as(dialog);
  return response == OK_RESPONSE || response == OK_ALWAYS_RESPONSE;
}

// A whole palette has replaced the working one, so the file name is forgotten and Save is
// disabled; shown_name is only displayed.
void replaced(DLG_cb_data_s *dialog, const char *shown_name) {
  page_s &p = state();
  mark_modified(dialog);
  set_button(dialog, UICO_PAGE_SAVE_CDF, false);
  p.cdf_name.clear();
  show_cdf_name(dialog, shown_name);
}

void new_cdf(DLG_cb_data_s *dialog) {
  const std::optional<cdf_choice_s> choice = ask_cdf_name(NEW_FILES_ONLY, false);
  if (!choice)
    return;
  page_s &p = state();
  // The new file starts from the alternate's customer default palette when there is one, and
  // otherwise from the current CDF. If saving fails, the working palette stays replaced while
  // cdf_name keeps its old value.
  if (p.alternate != nullptr && p.alternate->customer_default_palette != nullptr)
    p.working = *p.alternate->customer_default_palette;
  else
    COLOR_ask_current_cdf(&p.working, nullptr, 0);
  if (!save_to(choice->name))
    return;
  p.cdf_name = choice->name;
  show_cdf_name(dialog, p.cdf_name.c_str());
}

void open_cdf(DLG_cb_data_s *dialog) {
  page_s &p = state();
  // The override toggle is offered only when no alternate palette is in use.
  const std::optional<cdf_choice_s> choice = ask_cdf_name(EXISTING_FILES_ONLY, p.alternate == nullptr);
  if (!choice)
    return;
  COLOR_clr_data_t read;
  // On a read error, the working palette is untouched.
  if (COLOR_read_file(choice->name.c_str(), &read) != 0) {
    file_error(choice->name.c_str());
    return;
  }
  p.working = read;
  p.cdf_name = choice->name;
  show_cdf_name(dialog, p.cdf_name.c_str());
  mark_modified(dialog);
  if (choice->override_toggle) {
    set_override_again();
    show_override(dialog, true);
  } else {
    COLOR_unset_override_mode();
    show_override(dialog, false);
  }
}

void save_cdf(DLG_cb_data_s *dialog) {
  page_s &p = state();
  // ERROR_check reports an empty name, and the test below still returns without saving.
  ERROR_check(!p.cdf_name.empty(), "ASK_CDF_FILE_NAME_EXISTS()");
  if (p.cdf_name.empty() || !save_to(p.cdf_name))
    return;
  set_button(dialog, UICO_PAGE_SAVE_CDF, false);
  if (p.override_mode)
    set_override_again();
}

void system_palette(DLG_cb_data_s *dialog) {
  COLOR_copy_palette_by_type(COLOR_SYSTEM_PALETTE, &state().working, nullptr, 0);
  replaced(dialog, SYSTEM_PALETTE_NAME);
}

void customer_palette(DLG_cb_data_s *dialog) {
  page_s &p = state();
  // Stays empty unless filled, either from the alternate's name or by the palette library's copy
  // call.
  char name[COLOR_PATH_SIZE] = "";
  if (p.alternate != nullptr && p.alternate->customer_default_palette != nullptr) {
    p.working = *p.alternate->customer_default_palette;
    // snprintf truncates a long alternate name to COLOR_PATH_SIZE - 1 characters.
    std::snprintf(name, sizeof name, "%s", p.alternate->name != nullptr ? p.alternate->name : "");
  } else {
    const bool exists = COLOR_ask_customer_default_exists();
    ERROR_check(exists, "ask_customer_default_palette_exists ()");
    if (!exists)
      return;
    COLOR_copy_palette_by_type(COLOR_CUSTOMER_DEFAULT_PALETTE, &p.working, name, sizeof name);
  }
  replaced(dialog, name);
}

void undo(DLG_cb_data_s *dialog) {
  page_s &p = state();
  ERROR_check(p.modified, "current_cdf_has_been_modified");
  if (!p.modified)
    return;
  // Restores p.saved and reloads the device colours. With an alternate palette the session colours
  // are reloaded; otherwise only an earlier release sets the session's colour data directly.
  p.working = p.saved;
  load_device_colours(p.working);
  if (p.alternate != nullptr)
    load_session_colours();
  else if constexpr (kvui::earlier_release)
    COLOR_set_color_data(&p.working);
  p.modified = false;
  set_button(dialog, UICO_PAGE_UNDO, false);
}

void make_session(DLG_cb_data_s *) {
  // An alternate palette is only shown on the graphics device: the
  // session keeps its own.
  if (state().alternate != nullptr)
    load_device_colours(state().working);
  else
    COLOR_set_color_data(&state().working);
}

// Maps 0..1 to 0..255: 0.5 gives 128, because lround rounds halves away from zero.
int component(double value) { return static_cast<int>(std::lround(value * 255)); }

void list_palette() {
  const COLOR_clr_data_t &palette = state().working;
  listUIinit();
  listUIopen(nullptr, nullptr, nullptr);
  listUIcleanText();
  listUIfprintf(nullptr, "%-15s\n", "Current Color Palette Definitions");
  listUIfprintf(nullptr, "%s\n", std::string(33, '=').c_str());
  const auto components = [](const COLOR_entry_t &e) {
    listUIfprintf(nullptr, "     %-15s:      %5d\n", "Red Component Intensity", component(e.red));
    listUIfprintf(nullptr, "     %-15s:      %5d\n", "Green Component Intensity", component(e.green));
    listUIfprintf(nullptr, "     %-15s:      %5d\n\n", "Blue Component Intensity", component(e.blue));
  };
  // Entry 0 is labelled BACKGROUND, and the loop below lists entries 1 through COLOR_MAX_COLOR
  // inclusive under their numbers.
  listUIfprintf(nullptr, "%-15s (%s) \n", palette.entries[0].name, "BACKGROUND");
  components(palette.entries[0]);
  for (int c = 1; c <= COLOR_MAX_COLOR; ++c) {
    listUIfprintf(nullptr, "%-15s %d\n", palette.entries[c].name, c);
    components(palette.entries[c]);
  }
}

} // namespace

std::optional<cdf_choice_s> ask_cdf_name(name_mode_t mode, bool with_toggle) {
  ERROR_check(mode == EXISTING_FILES_ONLY || mode == NEW_FILES_ONLY,
              "UICO_SELECT_EXISTING_FILES_ONLY || UICO_SELECT_NEW_FILES_ONLY");
  // Every rejected name shows an error and reopens the file box with an empty name; only a valid
  // name or a cancel leaves the loop.
  for (;;) {
    char file_name[MT_FILE_NAME_SIZE] = "";
    int toggle = 0;
    MT_item_s item;
    MT_initialize_item(&item);
    item.type = MT_TOGGLE_BUTTON;
    item.label = OVERRIDE_TOGGLE;
    item.data = &toggle;
    const int response =
        BUI_create_filebox(CDF_FILE_KIND, NAMES_PROMPT, NAMES_TITLE, file_name, with_toggle ? 1 : 0, &item);
    // A cancelled box or an empty name yields no choice.
    if (response != MT_RESPONSE_OK || file_name[0] == '\0')
      return std::nullopt;
    std::string name = file_name;
    if (!has_extension(name))
      name += COLOR_CDF_EXTENSION;
    // The check runs after the extension is added and leaves room for the terminator: a name of
    // COLOR_PATH_SIZE - 1 characters passes.
    if (name.size() >= static_cast<std::size_t>(COLOR_PATH_SIZE)) {
      error_box(NAMES_TITLE, {NAME_TOO_LONG});
      continue;
    }
    if (mode == EXISTING_FILES_ONLY && !exists(name)) {
      error_box(NAMES_TITLE, {NO_SUCH_FILE});
      continue;
    }
    if (mode == NEW_FILES_ONLY && exists(name)) {
      error_box(NAMES_TITLE, {FILE_EXISTS});
      continue;
    }
    // The toggle counts only when it was shown.
    return cdf_choice_s{name, with_toggle && toggle != 0};
  }
}

void edit_colour(DLG_cb_data_s *dialog, int colour) {
  page_s &p = state();
  // Colours outside 0..COLOR_MAX_COLOR are ignored.
  if (colour < 0 || colour > COLOR_MAX_COLOR)
    return;
  COLOR_entry_t entry = p.working.entries[colour];
  double in[3] = {entry.red, entry.green, entry.blue};
  double out[3] = {entry.red, entry.green, entry.blue};
  if (UICO_select_color_dialog(EDIT_TITLE, entry.name, in, out, nullptr, nullptr) != MT_RESPONSE_OK)
    return;
  for (double &v : out)
    v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
  entry.red = out[0];
  entry.green = out[1];
  entry.blue = out[2];
  p.working.entries[colour] = entry;
  mark_modified(dialog);
  show_info(dialog, colour);
  redraw(dialog);
}

} // namespace kvui::colour::page

using namespace kvui::colour;
using namespace kvui::colour::page;

void UICO_blo_4grp_act_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *, int button) {
  const bool replaces = button == UICO_PAGE_OPEN_CDF || button == UICO_PAGE_SYSTEM_PALETTE ||
                        button == UICO_PAGE_CUSTOMER_PALETTE;
  // With earlier_release, the warning is skipped. A refused warning stops before any action or
  // refresh.
  if (replaces && !kvui::earlier_release && !warned(dialog))
    return;
  switch (button) {
  case UICO_PAGE_NEW_CDF:
    new_cdf(dialog);
    break;
  case UICO_PAGE_OPEN_CDF:
    open_cdf(dialog);
    break;
  case UICO_PAGE_SAVE_CDF:
    save_cdf(dialog);
    break;
  case UICO_PAGE_SAVE_CDF_AS:
    save_as(dialog);
    break;
  case UICO_PAGE_SYSTEM_PALETTE:
    system_palette(dialog);
    break;
  case UICO_PAGE_CUSTOMER_PALETTE:
    customer_palette(dialog);
    break;
  case UICO_PAGE_UNDO:
    undo(dialog);
    break;
  case UICO_PAGE_MAKE_SESSION:
    make_session(dialog);
    break;
  case UICO_PAGE_LIST:
    list_palette();
    break;
  default:
    // Unknown buttons return without refreshing the page.
    return;
  }
  show_info(dialog, state().last_shown);
  redraw(dialog);
}

bool UICO_edit_color_blo_activate(DLG_cb_data_s *dialog, VISPREF__data_ui_t *, int button) {
  page_s &p = state();
  // An edit makes the palette differ from its file, so Save becomes available whenever a file name
  // is known.
  if (!p.cdf_name.empty())
    set_button(dialog, UICO_PAGE_SAVE_CDF, true);
  p.edit_selected = button == UICO_PAGE_EDIT_SELECTED;
  // Edit Selected proceeds only with a selection in 0..COLOR_MAX_COLOR; any other button proceeds.
  return !p.edit_selected || (p.selected >= 0 && p.selected <= COLOR_MAX_COLOR);
}

int UICO_show_edit_color(DLG_cb_data_s *dialog, VISPREF__data_ui_t *) {
  page_s &p = state();
  const PART_tag_t part = PART_ask_display_root_part();
  // The background dialog is used only for a background edit with a display root part, no
  // alternate palette, and dsp800 returning 0.
  if (!p.edit_selected && part != 0 && p.alternate == nullptr && dsp800() == 0)
    return edit_background(dialog, part);
  const int colour = p.edit_selected ? p.selected : 0;
  // Entry 0 is named Background so that the colour editor labels it that way.
  if (!p.edit_selected)
    std::snprintf(p.working.entries[0].name, sizeof p.working.entries[0].name, "%s", BACKGROUND_NAME);
  // The flag is cleared so that changed holds only what edit_colour left in it; the earlier value
  // is then OR-ed back so that a previous change is not lost.
  const bool was_modified = p.modified;
  p.modified = false;
  edit_colour(dialog, colour);
  const bool changed = p.modified;
  p.modified = was_modified || changed;
  return changed ? MT_RESPONSE_OK : MT_RESPONSE_CANCEL;
}
