// The toolbar module's own "Customize Toolbars" dialog: one page shows or
// hides whole toolbars of the manager's list, one shows or hides the
// entries of one toolbar, one sets the icon, colour, cue-line and docking
// options. Every change takes effect at once; nothing waits for the close.
#include <kvui/amx.h>
#include <kvui/amx_profiles.h>
#include <kvui/app.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sm_ui.h>
#include <kvui/tbr.h>
#include <kvui/tbr_actions.h>
#include <kvui/ui_states.h>
#include <kvui/ui_te.h>
#include <kvui/uierror.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"

// The dialog's data, on the stack of one run.
struct TBR__cust_data_s {
  // Item number of the first toolbar toggle; on_toolbar_toggle subtracts it from the reported item
  // to get the row.
  int first_toolbar_toggle = 0;
  // Bound by address to the toolbar toggles, one per slot: 1 for a visible toolbar, 0 otherwise or
  // for an empty slot.
  std::array<int, TBR__MAX_ACTIVE_TOOLBARS> toolbar_values{};
  // Number of slots filled from the start of toolbars; the slots from here up to MAX stay null.
  int listed_count = 0;
  std::array<TBR__toolbar_s *, TBR__MAX_ACTIVE_TOOLBARS> toolbars{};
  // Item number of the first entry pair; pair n holds its label at first_entry_pair + 2n and its
  // toggle right after.
  int first_entry_pair = 0;
  // Rows last written to the toolbar list, equal to listed_count after each rebuild.
  int row_count = 0;
  // Bound to the entry toggles; a hidden pair always holds 0.
  std::array<int, TBR__MAX_ACTIVE_TOOLBARS> entry_values{};
  // Index into ICON_SIZES and the icon-size radio box's value.
  int icon_size_index = 0;
  int colour_icons = 0;
  int cue_bottom = 0;
  int vertical_docking = 0;
  // Bound to the list item and read back by MT_update_dialog_data. toolbar_at takes it as an index
  // into toolbars, so it is set to 0 whenever the list is rebuilt with rows.
  int selected_row = 1;
  // The manager's list of loaded toolbars; read here, never freed.
  TBR__loaded_tools_s *manager_list = nullptr;
};

namespace {

// The number of toolbar toggles and of entry pairs alike. The static_assert below pins it at 70,
// which fixes the item numbers.
constexpr int MAX = TBR__MAX_ACTIVE_TOOLBARS;

// Item numbers of the dialog.
enum item_e : int {
  TOOLBARS_PAGE = 0,
  TOOLBARS_LABEL = 1,
  TOOLBARS_WINDOW = 2,
  FIRST_TOOLBAR_TOGGLE = 3,
  TOOLBARS_WINDOW_END = FIRST_TOOLBAR_TOGGLE + MAX, // 73
  LOAD = 74,
  RESET_ALL = 75,
  LAYOUT_SEPARATOR = 76,
  LAYOUT_LABEL = 77,
  SAVE_LAYOUT = 78,
  RESET_LAYOUT = 79,
  TOOLBARS_PAGE_END = 80,
  COMMANDS_PAGE = 81,
  LIST_GROUP = 82,
  TOOLBAR_LIST = 83,
  LIST_GROUP_END = 84,
  ENTRIES_GROUP = 85,
  ENTRIES_WINDOW = 86,
  ENTRIES_ROWS = 87,
  FIRST_ENTRY_PAIR = 88,
  // 88 + 2 × 70 = 228, so the pairs take items 88 to 227.
  ENTRIES_ROWS_END = FIRST_ENTRY_PAIR + 2 * MAX, // 228
  ENTRIES_WINDOW_END = 229,
  ENTRIES_GROUP_END = 230,
  INFORMATION = 231,
  RESET = 232,
  COMMANDS_PAGE_END = 233,
  OPTIONS_PAGE = 234,
  OPTIONS_WINDOW = 235,
  ICON_SIZE = 236,
  COLOUR_ICON = 237,
  OPTIONS_SEPARATOR = 238,
  CUE_POSITION = 239,
  DOCKING = 240,
  OPTIONS_WINDOW_END = 241,
  OPTIONS_PAGE_END = 242,
  POST_CONSTRUCTOR = 243,
  DESTRUCTOR = 244,
  PANIC = 245,
  ITEM_COUNT = 246,
};
// Every item number after these two is written as a literal, so a change of MAX needs them all
// shifted.
static_assert(TOOLBARS_WINDOW_END == 73 && ENTRIES_ROWS_END == 228);

// Parallel to ICON_SIZE_LABELS: radio index 2 means 32-pixel icons.
constexpr std::array<int, 4> ICON_SIZES{16, 24, 32, 48};
constexpr const char *ICON_SIZE_LABELS[] = {"Small (16x16)", "Large (24x24)", "Double Small (32x32)",
                                            "Double Large (48x48)"};
constexpr const char *CUE_LABELS[] = {"Top", "Bottom"};
constexpr const char *DOCKING_LABELS[] = {"Horizontal", "Vertical"};

constexpr const char *TITLE = "Customize";
constexpr const char *CUE = "Customize Toolbars";
constexpr const char *BLANK_LABEL = "                    ";
constexpr const char *RESTART_NOTICE = "You must restart Velk for this setting to take effect.";
constexpr const char *NOT_WRITTEN = "The layout could not be written to %s.";
constexpr const char *WORKSPACE_TITLE = "New Workspace File";
constexpr const char *WORKSPACE_CUE = "Enter name for Application Workspace File";
constexpr const char *WORKSPACE_FILTER = "*.rws";

// Toolbar types never listed: dropdown sub-toolbars, option-menu palettes
// and lists, panels.
constexpr std::uint32_t UNLISTED_TYPES =
    TBR__B_TOOL_TYPE_DROPDOWN | TBR__B_TOOL_TYPE_PALETTE | TBR__B_TOOL_TYPE_LIST | TBR__B_TOOL_TYPE_PANEL;
// Entries with this flag are not offered.
constexpr std::uint32_t UNLISTED_ITEM = 0x10;

constexpr const char *SEPARATOR_LABEL = "Separator";
constexpr const char *BUTTON_IMAGE = "formwright_label.bmp";
constexpr const char *SEPARATOR_IMAGE = "formwright_separator.bmp";
constexpr const char *EDIT_IMAGE = "formwright_string.bmp";
constexpr const char *COMBOBOX_IMAGE = "formwright_combobox.bmp";
constexpr const char *OPTIONMENU_IMAGE = "formwright_optionmenu.bmp";
constexpr const char *BROKEN_IMAGE = "broken_image";

// Applied only on the first opening of a session, and only when the dialog comes out narrower.
constexpr int MIN_FIRST_WIDTH = 320;
// A remembered width of 200 or less is ignored.
constexpr int REMEMBERED_WIDTH_FLOOR = 200;
constexpr int TOOLBARS_WINDOW_WIDTH = 160;
constexpr int ENTRIES_WINDOW_WIDTH = 180;
constexpr int OPTIONS_WINDOW_WIDTH = 235;
constexpr int BUTTON_WIDTH = 100;
constexpr int OPTIONS_SEPARATOR_HEIGHT = 15;

// Kept from one opening to the next.
struct state_s {
  // -1 means no page is remembered, so the dialog opens on its default page.
  int last_page = -1;
  // Width at the last close; 0 until the dialog has been closed once.
  int width = 0;
  bool first_opening = true;
};
state_s s;
// A session reset forgets the page, the width and the first-opening flag; the digest covers the
// same state.
const kvui::session_registration reg{"customize toolbars dialog", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// Restores the small bitmap size set while entries are shown, whatever
// leaves the scope.
struct small_bitmaps_s {
  // Size 0 holds while the entry labels get their pixmaps; the destructor restores 1 even if a
  // call throws.
  small_bitmaps_s() { MT_set_bitmap_size(0); }
  ~small_bitmaps_s() { MT_set_bitmap_size(1); }
  small_bitmaps_s(const small_bitmaps_s &) = delete;
  small_bitmaps_s &operator=(const small_bitmaps_s &) = delete;
};

// True while the main menubar is in KVSTATE_IN_UIFORMWRIGHT; the dialog then hides Load and Reset
// All and runs modal.
bool formwright_on() { return smUIinState(MB_ask_main_menubar(), KVSTATE_IN_UIFORMWRIGHT); }

// A toolbar gets a row only if it is available, of no unlisted type, and not hidden by hide-all.
bool listed(TBR__toolbar_s *toolbar) {
  return toolbar != nullptr && TBR__is_toolbar_available(toolbar) && (toolbar->type & UNLISTED_TYPES) == 0 &&
         (toolbar->flags & TBR__FLAG_HIDDEN_BY_HIDE_ALL) == 0;
}

// Rebuilds the slots from scratch in the manager list's order, packing listed toolbars into the
// first slots; past 70 listed toolbars the rest are left out. A null list leaves every slot empty.
void collect_toolbars(TBR__cust_data_s &d) {
  d.toolbars.fill(nullptr);
  d.toolbar_values.fill(0);
  d.listed_count = 0;
  const TBR__loaded_tools_s *list = d.manager_list;
  if (list == nullptr || list->tool_list == nullptr)
    return;
  for (int i = 0; i < list->num_allocations && d.listed_count < MAX; ++i) {
    TBR__toolbar_s *toolbar = list->tool_list[i];
    if (!listed(toolbar))
      continue;
    d.toolbars[static_cast<std::size_t>(d.listed_count)] = toolbar;
    d.toolbar_values[static_cast<std::size_t>(d.listed_count)] = TBR__ask_toolbar_vis(toolbar) ? 1 : 0;
    ++d.listed_count;
  }
}

const char *title_of(const TBR__toolbar_s *toolbar) {
  // Falls back from title to file name to empty text.
  return toolbar->title != nullptr ? toolbar->title : toolbar->file_name != nullptr ? toolbar->file_name : "";
}

TBR__toolbar_s *toolbar_at(const TBR__cust_data_s &d, int row) {
  // Negative rows, rows at or past listed_count, and rows past MAX all give null.
  if (row < 0 || row >= MAX || row >= d.listed_count)
    return nullptr;
  return d.toolbars[static_cast<std::size_t>(row)];
}

// ---- Entries of one toolbar ----
struct entry_look_s {
  std::string label;
  std::string image;
  bool shown = true; // false: the pair stays hidden
};

// Entries flagged UNLISTED_ITEM are never offered, nor are entries whose action is unavailable;
// entries without a widget or action are offered.
bool offered(const TBR__item_s *item) {
  if ((item->flags & UNLISTED_ITEM) != 0)
    return false;
  AMX__action_s *action = item->widget != nullptr ? item->widget->action : nullptr;
  return action == nullptr || AMX__ask_action_available(action);
}

// Null and empty text both fall through to second.
const char *text_or(const char *first, const char *second) {
  return first != nullptr && *first != '\0' ? first : second;
}

// Picks a label and image by entry type, each label falling back to the entry's name.
entry_look_s look_of(const TBR__item_s *item) {
  entry_look_s look;
  switch (item->type) {
  case TBR__BUTTON_ITEM:
    if (item->button != nullptr) {
      look.label = text_or(item->button->label, text_or(item->button->name, ""));
      look.image = text_or(item->button->bitmap, BUTTON_IMAGE);
    }
    break;
  case TBR__SEPARATOR_ITEM:
    look.label = SEPARATOR_LABEL;
    look.image = SEPARATOR_IMAGE;
    break;
  case TBR__EDIT_ITEM:
    if (item->edit != nullptr) {
      const MT_ec_attr_t *attributes = MT_ask_edit_ctrl_attributes(item->edit->edit_id);
      look.label = text_or(attributes != nullptr ? attributes->label : nullptr, text_or(item->edit->name, ""));
    }
    look.image = EDIT_IMAGE;
    break;
  case TBR__COMBOBOX_ITEM:
    if (item->combobox != nullptr) {
      const TBR_combobox_s *box = TBR__find_combobox_by_name(item->combobox->name);
      // A combo box found by name shows its label, or its tooltip when the label is empty.
      const char *own = box != nullptr ? text_or(box->label, box->tooltip) : nullptr;
      look.label = text_or(own, text_or(item->combobox->name, ""));
    }
    look.image = COMBOBOX_IMAGE;
    break;
  case TBR__DROPDOWN_ITEM:
    if (item->dropdown != nullptr) {
      look.label = text_or(item->dropdown->name, "");
      // A dropdown shows its own bitmap only when it has one and no first_visible entry; otherwise
      // it shows the option-menu image.
      const bool plain = item->dropdown->bitmap == nullptr || *item->dropdown->bitmap == '\0' ||
                         item->dropdown->first_visible != nullptr;
      look.image = plain ? OPTIONMENU_IMAGE : item->dropdown->bitmap;
    }
    break;
  case TBR__OPTIONMENU_ITEM:
    if (item->optionmenu != nullptr) {
      const TBR_optionmenu_s *menu = TBR__find_optionmenu_by_name(item->optionmenu->name);
      const char *own = menu != nullptr ? text_or(menu->label, menu->tooltip) : nullptr;
      look.label = text_or(own, text_or(item->optionmenu->name, ""));
    }
    look.image = OPTIONMENU_IMAGE;
    break;
  // Unknown entry types still take a pair, which stays hidden, so the numbering of pairs still
  // matches offered_entry.
  default:
    look.label = BLANK_LABEL;
    look.shown = false;
    break;
  }
  // A button entry with a null button record, for example, ends up with an empty label and the
  // broken image.
  if (look.image.empty())
    look.image = BROKEN_IMAGE;
  return look;
}

// The n-th offered entry of a toolbar (counted as the page shows them).
TBR__item_s *offered_entry(const TBR__toolbar_s *toolbar, int n) {
  int shown = 0;
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next) {
    if (!offered(item))
      continue;
    if (shown == n)
      return item;
    ++shown;
  }
  return nullptr;
}

void hide_pair(TBR__cust_data_s &d, DLG_cb_data_s *dialog, int n) {
  // Pair 3, for example, uses items 88 + 6 = 94 for the label and 95 for the toggle.
  const int label = d.first_entry_pair + 2 * n;
  d.entry_values[static_cast<std::size_t>(n)] = 0;
  // The value is zeroed before hiding, so the toggle keeps no check left over from another
  // toolbar's entries.
  mtSetItemValue(dialog, label + 1, &d.entry_values[static_cast<std::size_t>(n)]);
  mtChangeItemVisibility(dialog, label, 0);
  mtChangeItemVisibility(dialog, label + 1, 0);
}

// Fills pairs from 0 in entry order for up to 70 offered entries, then hides every pair left over.
// Each toggle shows the entry's current visibility.
void TBR__show_customize_entries(TBR__cust_data_s &d, DLG_cb_data_s *dialog, TBR__toolbar_s *toolbar) {
  small_bitmaps_s small;
  int n = 0;
  if (toolbar != nullptr)
    for (TBR__item_s *item = toolbar->first_item; item != nullptr && n < MAX; item = item->next) {
      if (!offered(item))
        continue;
      const entry_look_s look = look_of(item);
      const int label = d.first_entry_pair + 2 * n;
      int &value = d.entry_values[static_cast<std::size_t>(n)];
      value = TBR__is_item_visible(toolbar, item) ? 1 : 0;
      // Both items carry the label text; only the label item also gets the image.
      MT_change_item_label(dialog, label, look.label.c_str(), false);
      MT_change_item_label(dialog, label + 1, look.label.c_str(), false);
      mtSetItemValue(dialog, label + 1, &value);
      mtChangeItemVisibility(dialog, label, look.shown ? 1 : 0);
      mtChangeItemVisibility(dialog, label + 1, look.shown ? 1 : 0);
      MT_change_pixmap(dialog, label, look.image.c_str());
      ++n;
    }
  for (; n < MAX; ++n)
    hide_pair(d, dialog, n);
}

// Reuses existing list rows before appending, then deletes the surplus. List positions count from
// 1: with 5 old rows and 3 toolbars, rows 1 to 3 are replaced and 2 rows are deleted from position
// 4.
void TBR__update_customize_command_list(TBR__cust_data_s &d, DLG_cb_data_s *dialog) {
  const int old_rows = MT_ask_list_count(dialog, TOOLBAR_LIST);
  for (int i = 0; i < d.listed_count; ++i) {
    const char *title = title_of(d.toolbars[static_cast<std::size_t>(i)]);
    if (i < old_rows)
      mtReplaceListPosition(dialog, TOOLBAR_LIST, i + 1, title);
    else
      MT_insert_list_item(dialog, TOOLBAR_LIST, 0, title, false);
  }
  if (old_rows > d.listed_count)
    mtDeleteFromListItem(dialog, TOOLBAR_LIST, d.listed_count + 1, old_rows - d.listed_count);
  d.row_count = d.listed_count;
  // With no toolbars, the list is emptied and every entry pair is hidden.
  if (d.row_count == 0) {
    mtDeleteAllListItems(dialog, TOOLBAR_LIST);
    TBR__show_customize_entries(d, dialog, nullptr);
    return;
  }
  // Selects the first row and shows its entries, so selected_row 0 matches list position 1.
  d.selected_row = 0;
  mtSelectFromListItem(dialog, TOOLBAR_LIST, 1, 0);
  TBR__show_customize_entries(d, dialog, d.toolbars[0]);
}

// ---- Callbacks ----
TBR__cust_data_s &data_of(void *client) { return *static_cast<TBR__cust_data_s *>(client); }

// Null call data yields -1, which maps to no toolbar row and to no entry pair.
int item_of_call(void *call_data) {
  return call_data != nullptr ? static_cast<const KVUI_value_cb_s *>(call_data)->item_index : -1;
}

int value_of_call(void *call_data) {
  return call_data != nullptr ? static_cast<const KVUI_value_cb_s *>(call_data)->integer_value : 0;
}

// Item 5, for example, reports row 5 - 3 = 2. The change applies at once, and every path returns
// 1.
int on_toolbar_toggle(DLG_cb_data_s *, void *client, void *call_data) {
  TBR__cust_data_s &d = data_of(client);
  const int index = item_of_call(call_data) - d.first_toolbar_toggle;
  if (TBR__toolbar_s *toolbar = toolbar_at(d, index)) {
    d.toolbar_values[static_cast<std::size_t>(index)] = value_of_call(call_data) != 0 ? 1 : 0;
    TBR_set_toolbar_vis(toolbar, value_of_call(call_data) != 0);
  }
  return 1;
}

int on_entry_toggle(DLG_cb_data_s *dialog, void *client, void *call_data) {
  TBR__cust_data_s &d = data_of(client);
  // Reads all bound values first, so selected_row names the toolbar whose entries are on show.
  MT_update_dialog_data(dialog);
  // Toggle item 93 gives (93 - 88) / 2 = 2, the third pair.
  const int n = (item_of_call(call_data) - d.first_entry_pair) / 2;
  TBR__toolbar_s *toolbar = toolbar_at(d, d.selected_row);
  if (toolbar == nullptr || n < 0 || n >= MAX)
    return 1;
  TBR__item_s *item = offered_entry(toolbar, n);
  if (item == nullptr)
    return 1;
  const bool visible = value_of_call(call_data) != 0;
  TBR__set_item_vis(toolbar, item, visible);
  if (item->widget != nullptr)
    AMX__mark_item_changed(item->widget, static_cast<int>(AMX_ITEM_CHANGED_VISIBILITY));
  return 1;
}

// Reads the items back; the selected row's toolbar, or null.
TBR__toolbar_s *selected_toolbar(TBR__cust_data_s &d, DLG_cb_data_s *dialog) {
  MT_update_dialog_data(dialog);
  return toolbar_at(d, d.selected_row);
}

// Both a click and a double click land here; the entry page is redrawn for whatever row the list
// now holds.
int on_list(DLG_cb_data_s *dialog, void *client, void *) {
  TBR__cust_data_s &d = data_of(client);
  if (TBR__toolbar_s *toolbar = selected_toolbar(d, dialog))
    TBR__show_customize_entries(d, dialog, toolbar);
  return 0;
}

int on_information(DLG_cb_data_s *dialog, void *client, void *) {
  if (TBR__toolbar_s *toolbar = selected_toolbar(data_of(client), dialog))
    TBR__write_toolbar_definition(toolbar);
  return 0;
}

// Every entry the user hid is shown again.
void show_all_entries(TBR__toolbar_s *toolbar) {
  // Entries that are not offered stay as they are.
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next) {
    if (!offered(item) || TBR__is_item_visible(toolbar, item))
      continue;
    TBR__set_item_vis(toolbar, item, true);
    if (item->widget != nullptr)
      AMX__mark_item_changed(item->widget, static_cast<int>(AMX_ITEM_CHANGED_VISIBILITY));
  }
}

int on_reset(DLG_cb_data_s *dialog, void *client, void *) {
  TBR__cust_data_s &d = data_of(client);
  if (TBR__toolbar_s *toolbar = selected_toolbar(d, dialog)) {
    show_all_entries(toolbar);
    TBR__show_customize_entries(d, dialog, toolbar);
  }
  return 0;
}

// Shows every hidden offered entry of all listed toolbars, then redraws the selected toolbar's
// pairs.
int on_reset_all(DLG_cb_data_s *dialog, void *client, void *) {
  TBR__cust_data_s &d = data_of(client);
  MT_update_dialog_data(dialog);
  for (int i = 0; i < d.listed_count; ++i)
    show_all_entries(d.toolbars[static_cast<std::size_t>(i)]);
  TBR__show_customize_entries(d, dialog, toolbar_at(d, d.selected_row));
  return 0;
}

// Errors of kind ERROR_KIND_ERROR are shown to the user, and other kinds pass on. The toolbar
// toggles are refreshed whether or not the load succeeded.
int on_load(DLG_cb_data_s *dialog, void *client, void *) {
  try {
    TBR_load_toolbar_file_dialog();
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    UIERROR_process_error(error.code(), error.kind(), nullptr);
  }
  TBR__update_customize_toolbar_list(&data_of(client), dialog);
  return 0;
}

// mtMessage takes an array of lines; this passes a single one.
void message(int type, const std::string &line) {
  const char *lines[] = {line.c_str()};
  mtMessage(type, lines, 1);
}

constexpr int ERROR_MESSAGE = 0;
constexpr int INFO_MESSAGE = 2;

// Returns the first action list of menubar type, or null.
AMX__action_list_s *main_menubar() {
  for (AMX__action_list_s *list : AMX__get_action_manager()->lists)
    if (list->type == AMX_LIST_MENUBAR)
      return list;
  return nullptr;
}

// Returns without saving when there is no default name, the file box is not confirmed, or the
// chosen name is refused. A failed write is shown as an error naming the file.
int on_save_layout(DLG_cb_data_s *, void *, void *) {
  const std::string offered_name = AMX__default_layout_file_name();
  if (offered_name.empty())
    return 0;
  char chosen[MT_FILE_NAME_SIZE] = {};
  char filter[MT_FILTER_SIZE] = {};
  std::snprintf(filter, sizeof filter, "%s", WORKSPACE_FILTER);
  if (MT_create_filebox(WORKSPACE_CUE, WORKSPACE_TITLE, filter, offered_name.c_str(), chosen, 0, nullptr) !=
      MT_RESPONSE_OK)
    return 0;
  std::string name;
  if (!AMX__layout_file_name(chosen, &name))
    return 0;
  // A locked menubar is saved as it stands reset, never as changed.
  if (!AMX__is_menubar_customization_allowed())
    if (AMX__action_list_s *menubar = main_menubar())
      AMX__reset_action_list(menubar, false, true);
  if (!TBR__save_application_layout(name.c_str())) {
    // Leaves room for a full file name plus the message text; snprintf truncates anything longer.
    char line[MT_FILE_NAME_SIZE + 64];
    std::snprintf(line, sizeof line, NOT_WRITTEN, name.c_str());
    message(ERROR_MESSAGE, line);
  }
  return 0;
}

int on_reset_layout(DLG_cb_data_s *, void *, void *) {
  MT_reset_current_application_layout();
  return 0;
}

// Out-of-range indices and the size already set are ignored; otherwise every icon is redrawn at
// the new size.
int on_icon_size(DLG_cb_data_s *, void *client, void *call_data) {
  TBR__cust_data_s &d = data_of(client);
  const int index = value_of_call(call_data);
  if (index < 0 || index >= static_cast<int>(ICON_SIZES.size()) ||
      ICON_SIZES[static_cast<std::size_t>(index)] == AMX_ask_icon_size())
    return 1;
  d.icon_size_index = index;
  AMX_set_icon_size(ICON_SIZES[static_cast<std::size_t>(index)]);
  AMX_change_all_icons();
  return 1;
}

int on_colour_icon(DLG_cb_data_s *, void *client, void *call_data) {
  TBR__cust_data_s &d = data_of(client);
  const int value = value_of_call(call_data) != 0 ? 1 : 0;
  // Only a real change is stored and redraws the icons.
  if (value == (AMX_ask_icon_color() ? 1 : 0))
    return 1;
  d.colour_icons = value;
  AMX_set_icon_color(value);
  AMX_change_all_icons();
  return 1;
}

int on_cue_position(DLG_cb_data_s *, void *client, void *call_data) {
  TBR__cust_data_s &d = data_of(client);
  const int value = value_of_call(call_data) != 0 ? 1 : 0;
  // Only a real change is stored, and the notice tells the user it takes effect after a restart.
  if (value == AMX_ask_cue_pos())
    return 1;
  d.cue_bottom = value;
  AMX_set_cue_pos(value);
  message(INFO_MESSAGE, RESTART_NOTICE);
  return 1;
}

int on_docking(DLG_cb_data_s *, void *client, void *call_data) {
  TBR__cust_data_s &d = data_of(client);
  const int value = value_of_call(call_data) != 0 ? 1 : 0;
  if (value == AMX_ask_docking_priority())
    return 1;
  d.vertical_docking = value;
  AMX_set_docking_priority(value);
  message(INFO_MESSAGE, RESTART_NOTICE);
  return 1;
}

// Fills the toolbar toggles first, then the list, which reads the toolbars just collected. On the
// first opening of a session the dialog is widened to at least 320, and any remembered width above
// 200 overrides that.
int on_post_construct(DLG_cb_data_s *dialog, void *client, void *) {
  TBR__cust_data_s &d = data_of(client);
  if (formwright_on()) {
    mtChangeItemVisibility(dialog, LOAD, 0);
    mtChangeItemVisibility(dialog, RESET_ALL, 0);
  }
  TBR__update_customize_toolbar_list(&d, dialog);
  TBR__update_customize_command_list(d, dialog);
  if (s.first_opening) {
    s.first_opening = false;
    if (MT_ask_dialog_width(dialog) < MIN_FIRST_WIDTH)
      mtSetDialogWidth(dialog, MIN_FIRST_WIDTH);
  }
  if (s.width > REMEMBERED_WIDTH_FLOOR)
    mtSetDialogWidth(dialog, s.width);
  return 0;
}

// Remembers the page and width for the next opening.
int on_destroy(DLG_cb_data_s *dialog, void *, void *) {
  s.last_page = MT_ask_active_property_page(dialog);
  s.width = MT_ask_dialog_width(dialog);
  return 0;
}

int on_panic(DLG_cb_data_s *, void *, void *) { return 0; }

// Takes the options' current values as the starting values of the radios and toggle. An icon size
// outside ICON_SIZES shows as index 0; cue and docking count as 1 only when exactly 1.
void TBR__init_customize_data(TBR__cust_data_s &d, TBR__loaded_tools_s *manager_list) {
  d.first_toolbar_toggle = FIRST_TOOLBAR_TOGGLE;
  d.first_entry_pair = FIRST_ENTRY_PAIR;
  d.manager_list = manager_list;
  collect_toolbars(d);
  const auto size = std::find(ICON_SIZES.begin(), ICON_SIZES.end(), AMX_ask_icon_size());
  d.icon_size_index = size != ICON_SIZES.end() ? static_cast<int>(size - ICON_SIZES.begin()) : 0;
  d.colour_icons = AMX_ask_icon_color() ? 1 : 0;
  d.cue_bottom = AMX_ask_cue_pos() == 1 ? 1 : 0;
  d.vertical_docking = AMX_ask_docking_priority() == 1 ? 1 : 0;
  d.row_count = 0;
  d.selected_row = 1;
}

// ---- Building the items ----
struct builder_s {
  // Indexed by item_e; build sets every number from 0 to 245.
  std::array<MT_item_s, ITEM_COUNT> items{};
  // Option records that the radio items point at; they live as long as the builder.
  MT_options_s icon_sizes{};
  MT_options_s cue{};
  MT_options_s docking{};

  // Each call overwrites the item at index with a freshly built one.
  MT_item_s &at(int index, MT_TYPE type, const char *label = nullptr, void *data = nullptr) {
    MT_item_s &item = items[static_cast<std::size_t>(index)];
    item = kvui::mt::build::item(type, label, data);
    return item;
  }

  // Installs a single callback, with the list closed by KVUI_NULL_REASON.
  static void on(MT_item_s &item, int reason, KVUI_cb_fn_t fn, void *client) {
    const KVUI_cb_list_s list[] = {{static_cast<KVUI_CB_REASON>(reason), fn, client, 0, 1},
                                   {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
    MT_set_item_callbacks(&item, list);
  }

  // A width is set only when it is positive and the item has attributes.
  void button(int index, const char *label, KVUI_cb_fn_t fn, void *client, int width = 0) {
    MT_item_s &item = at(index, MT_ACTION_BUTTON, label);
    on(item, KVUI_ACTIVATE_REASON, fn, client);
    if (width > 0 && item.attribs != nullptr)
      item.attribs->width = static_cast<std::int16_t>(width);
  }

  // Dialog-level items carry their callback in proc1 and its client in data1 rather than in a
  // callback list.
  void dialog_level(int index, MT_TYPE type, KVUI_cb_fn_t fn, void *client) {
    MT_item_s &item = at(index, type);
    item.proc1 = fn;
    item.data1 = client;
  }

  static void options(MT_options_s &record, const char *const *labels, int count) {
    MT_init_options_def(&record);
    record.num_options = count;
    record.labels = labels;
  }

  // Fills record with the labels, then binds the item's value to value.
  void radio(int index, const char *label, int *value, MT_options_s &record, const char *const *labels, int count,
             KVUI_cb_fn_t fn, void *client) {
    options(record, labels, count);
    MT_item_s &item = at(index, MT_RADIO_BOX, label, value);
    item.options = &record;
    item.is_hot = 1;
    on(item, KVUI_VALUE_CHANGED_REASON, fn, client);
  }

  // Every item takes a pointer into d as its value or client, so d must outlive the dialog run.
  void build(TBR__cust_data_s &d) {
    void *c = &d;
    at(TOOLBARS_PAGE, MT_BEGIN_PROPERTY_PAGE, "Toolbars");
    at(TOOLBARS_LABEL, MT_LABEL, "Toolbars:");
    at(TOOLBARS_WINDOW, MT_BEGIN_SCROLLED_WINDOW).size = TOOLBARS_WINDOW_WIDTH;
    // A toggle exists for each of the 70 slots; empty slots get a blank label and are hidden later
    // by TBR__update_customize_toolbar_list.
    for (int n = 0; n < MAX; ++n) {
      const auto i = static_cast<std::size_t>(n);
      TBR__toolbar_s *toolbar = d.toolbars[i];
      MT_item_s &item = at(FIRST_TOOLBAR_TOGGLE + n, MT_TOGGLE_BUTTON,
                           toolbar != nullptr ? title_of(toolbar) : BLANK_LABEL, &d.toolbar_values[i]);
      item.is_hot = 1;
      on(item, KVUI_VALUE_CHANGED_REASON, on_toolbar_toggle, c);
    }
    at(TOOLBARS_WINDOW_END, MT_END_SCROLLED_WINDOW);
    button(LOAD, "Load", on_load, c);
    button(RESET_ALL, "Reset All", on_reset_all, c);
    at(LAYOUT_SEPARATOR, MT_SEPARATOR);
    at(LAYOUT_LABEL, MT_LABEL, "Current Application");
    button(SAVE_LAYOUT, "Save Layout", on_save_layout, c);
    button(RESET_LAYOUT, "Reset Layout", on_reset_layout, c);
    at(TOOLBARS_PAGE_END, MT_END_PROPERTY_PAGE);

    at(COMMANDS_PAGE, MT_BEGIN_PROPERTY_PAGE, "Commands");
    at(LIST_GROUP, MT_BEGIN_GROUP, "Toolbars");
    MT_item_s &list = at(TOOLBAR_LIST, MT_LIST_SINGLE_SELECT, nullptr, &d.selected_row);
    // A click chooses a row, a double click activates it: both show it.
    const KVUI_cb_list_s list_callbacks[] = {{KVUI_VALUE_CHANGED_REASON, on_list, c, 0, 1},
                                             {KVUI_ACTIVATE_REASON, on_list, c, 0, 1},
                                             {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
    MT_set_item_callbacks(&list, list_callbacks);
    at(LIST_GROUP_END, MT_END_GROUP);
    at(ENTRIES_GROUP, MT_BEGIN_GROUP, "Commands");
    at(ENTRIES_WINDOW, MT_BEGIN_SCROLLED_WINDOW).size = ENTRIES_WINDOW_WIDTH;
    at(ENTRIES_ROWS, MT_BEGIN_ROW_COLUMN).size = 2;
    for (int n = 0; n < MAX; ++n) {
      // Entry labels start blank with the broken image until TBR__show_customize_entries fills
      // them.
      at(FIRST_ENTRY_PAIR + 2 * n, MT_LABEL, BLANK_LABEL).pixmap = BROKEN_IMAGE;
      MT_item_s &toggle =
          at(FIRST_ENTRY_PAIR + 2 * n + 1, MT_TOGGLE_BUTTON, BLANK_LABEL, &d.entry_values[static_cast<std::size_t>(n)]);
      toggle.is_hot = 1;
      on(toggle, KVUI_VALUE_CHANGED_REASON, on_entry_toggle, c);
    }
    at(ENTRIES_ROWS_END, MT_END_ROW_COLUMN);
    at(ENTRIES_WINDOW_END, MT_END_SCROLLED_WINDOW);
    at(ENTRIES_GROUP_END, MT_END_GROUP);
    button(INFORMATION, "Information", on_information, c, BUTTON_WIDTH);
    button(RESET, "Reset", on_reset, c, BUTTON_WIDTH);
    at(COMMANDS_PAGE_END, MT_END_PROPERTY_PAGE);

    at(OPTIONS_PAGE, MT_BEGIN_PROPERTY_PAGE, "Options");
    at(OPTIONS_WINDOW, MT_BEGIN_SCROLLED_WINDOW).size = OPTIONS_WINDOW_WIDTH;
    radio(ICON_SIZE, "Icon Size", &d.icon_size_index, icon_sizes, ICON_SIZE_LABELS, 4, on_icon_size, c);
    MT_item_s &colour = at(COLOUR_ICON, MT_TOGGLE_BUTTON, "Color Icon", &d.colour_icons);
    colour.is_hot = 1;
    on(colour, KVUI_VALUE_CHANGED_REASON, on_colour_icon, c);
    MT_item_s &separator = at(OPTIONS_SEPARATOR, MT_SEPARATOR);
    // The separator's height is set through the extended attributes, with the list ending at
    // MT_KEY_END.
    mtVaAddExtendedAttributes(1, &separator, MT_KEY_HEIGHT, OPTIONS_SEPARATOR_HEIGHT, MT_KEY_END, 0);
    radio(CUE_POSITION, "Cue/Status Position", &d.cue_bottom, cue, CUE_LABELS, 2, on_cue_position, c);
    radio(DOCKING, "Docking Priority", &d.vertical_docking, docking, DOCKING_LABELS, 2, on_docking, c);
    at(OPTIONS_WINDOW_END, MT_END_SCROLLED_WINDOW);
    at(OPTIONS_PAGE_END, MT_END_PROPERTY_PAGE);
    dialog_level(POST_CONSTRUCTOR, MT_DIALOG_POST_CONSTRUCTOR, on_post_construct, c);
    dialog_level(DESTRUCTOR, MT_DIALOG_DESTRUCTOR, on_destroy, c);
    dialog_level(PANIC, MT_PANIC, on_panic, c);
  }
};

// Leaves the special bracket however the run ends.
struct special_s {
  special_s() { kvUIbeginSpecial(); }
  ~special_s() { kvUIendSpecial(); }
  special_s(const special_s &) = delete;
  special_s &operator=(const special_s &) = delete;
};

} // namespace

// A null state does nothing. Each of the 70 toggles gets its slot's title and value, and empty
// slots are hidden and made insensitive.
void TBR__update_customize_toolbar_list(TBR__cust_data_s *state, DLG_cb_data_s *dialog) {
  if (state == nullptr)
    return;
  TBR__cust_data_s &d = *state;
  collect_toolbars(d);
  for (int n = 0; n < MAX; ++n) {
    const int item = d.first_toolbar_toggle + n;
    TBR__toolbar_s *toolbar = d.toolbars[static_cast<std::size_t>(n)];
    MT_change_item_label(dialog, item, toolbar != nullptr ? title_of(toolbar) : BLANK_LABEL, false);
    mtSetItemValue(dialog, item, &d.toolbar_values[static_cast<std::size_t>(n)]);
    mtChangeItemVisibility(dialog, item, toolbar != nullptr ? 1 : 0);
    mtChangeItemSensitivity(dialog, item, toolbar != nullptr ? 1 : 0);
  }
}

// The data and items live on this stack frame for the whole mtDialogExtended call, which the
// callbacks depend on. The data is filled before build, since build reads the collected toolbars
// for the toggle labels.
void TBR__customize_dialog(TBR__loaded_tools_s *manager_list) {
  TBR__cust_data_s d;
  TBR__init_customize_data(d, manager_list);
  builder_s b;
  b.build(d);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, TBR__CUSTOMIZE_DIALOG_ID);
  attributes.cached = false; // built anew from the manager's list at each opening
  attributes.nav_button_style = MT_NAV_STYLE_BACK_ONLY;
  attributes.relaxed = true;
  // A remembered page reopens the dialog on that page.
  if (s.last_page >= 0)
    attributes.default_page = s.last_page;
  attributes.modal = formwright_on();
  // Declared right before the dialog call, so the special bracket covers only its run.
  special_s special;
  mtDialogExtended(CUE, TITLE, ITEM_COUNT, b.items.data(), &attributes);
}

// Ignores its arguments and, once the dialog returns, lets the menu callback chain continue.
int TBR_customize(int, void *, MB_callback_info_t *) {
  TBR__customize_dialog(TBR__ask_manager_list());
  return MB_CB_CONTINUE;
}
