// The headless windowing layer's item widgets ("DESCCreate", "DESCUtil",
// "DESCMethod" and "DESCList"). Creating a dialog's widgets makes one widget
// object per descriptor; its handle goes into the descriptor's `widget`.
// A widget keeps what the user would see of the item and lives until the
// tile dialog it stands in is freed (or the layer is reset). The item
// operations, methods and list operations change these objects; tests and
// the host read them through the functions below.
//
// The user's hands on items: "set <item> = <value>", "choose <item> =
// <option>" and "click <item>" change a widget as a user would and call the
// library's item callbacks (DESC_value_changed_cb, DESC_activate_cb, ...)
// as a toolkit does. An item is named by its label in the dialog the user
// sees on top, or "#N" for toolkit item number N of that dialog.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/tile.h>

// Errors of the user's item actions (the system's error).
inline constexpr int HL_ERR_NO_SUCH_ITEM = 9900021;
inline constexpr int HL_ERR_ITEM_REFUSES = 9900022;

// Registers the headless "DESCCreate", "DESCUtil", "DESCMethod" and
// "DESCList" tables (replacing any others under those names) and the item
// script commands.
void HL_install_desc();
// Destroys every item widget and the native list data still held, then
// registers the headless tables again.
void HL_reset_desc();

// What the user would see of one item. (A widget object is used again for
// a later item: a new field also goes into the layer's clearing of it.)
struct HL_desc_widget_s {
  // The descriptor the widget was made for (an identity, never read
  // through: the descriptor may be gone while the widget stands).
  const KVUI_descriptor_s *descriptor = nullptr;
  KVUI_DESCRIPTOR_TYPE type = KVUI_NULL_DESCRIPTOR;
  int dialog = DLG_NULL_DIALOG;
  TILE_dialog_index_t tile_dialog = TILE_NULL_DIALOG_INDEX;
  int mt_index = -1;
  // Creation order of the widgets (the newest dialog is the one on top).
  unsigned long sequence = 0;
  std::string label;
  std::string pixmap;
  std::string tip;
  // The value shown: a number or a text, as the item type shows it; empty
  // for items without a value of their own.
  std::string value;
  // The chosen option of option items, -1 none.
  int choice = -1;
  bool sensitive = true;
  bool visible = true;
  bool marked = false;
  bool focus = false;
  bool editable = true;
  bool read_only = false;
  bool locked = false;
  bool value_has_changed = false;
  int highlighted = -1; // highlighted option, -1 none
  // Option labels (or bitmap names when the item shows pixmaps), list rows.
  std::vector<std::string> items;
  // The bitmap name of each option of a tool palette that has labels and
  // bitmaps both; empty otherwise.
  std::vector<std::string> option_pixmaps;
  // Options (or parts) the user cannot use or does not see.
  std::vector<bool> option_insensitive;
  std::vector<bool> option_hidden;
  std::map<int, bool> part_sensitive;
  std::map<int, bool> part_visible;
  // Selected list rows (0-based, ascending) and the row shown first
  // (1-based; 0 for an empty list).
  std::vector<int> selected;
  int top_row = 0;
  // Text editing: cursor and selection (start == end: none).
  int cursor = 0;
  int selection_start = 0;
  int selection_end = 0;
  // Multi-line text.
  std::vector<std::string> lines;
  // Spin buttons of REAL and INTEGER items, scale limits.
  bool spin_visible = false;
  double minimum = 0.0;
  double maximum = 0.0;
  double increment = 0.0;
  double page_increment = 0.0;
  int decimals = 0;
  bool wrap = false;
  std::string min_label;
  std::string max_label;
  // The shown page of a tab control.
  int active_page = -1;
  std::vector<int> colours;
  // The words of an option toggle's value record.
  std::int32_t words[2] = {0, 0};
  // The handle list the widgets method answers (this widget only).
  std::vector<void *> handles;
  // Where the last layout of its dialog placed the item; `laid_out` is
  // false until one has.
  bool laid_out = false;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  // The action list an action-list view shows (its native widget).
  void *shown_list = nullptr;

  bool operator==(const HL_desc_widget_s &) const = default;
};

// The widget behind a handle, null for a handle that is not a live widget.
HL_desc_widget_s *HL_desc_find_widget(const void *widget);
std::size_t HL_desc_widget_count();
// Handles of the widgets of one dialog, in item order.
std::vector<void *> HL_desc_dialog_widgets(int dialog);

// Short questions on one widget (neutral answers for an unknown handle).
std::string HL_desc_ask_label(const void *widget);
std::string HL_desc_ask_value(const void *widget);
bool HL_desc_ask_sens(const void *widget);
bool HL_desc_ask_vis(const void *widget);
std::vector<std::string> HL_desc_ask_items(const void *widget);

// Destroys the widgets that stand in a tile dialog: the tile dialog's owner
// calls it when it frees the tile dialog.
void HL_desc_destroy_tile_widgets(TILE_dialog_index_t tile_dialog);

// Native list data the layer keeps for option menus, combo boxes, option
// toggles and groups until the library releases it ("DESCUtil" slot 74).
std::size_t HL_desc_native_data_count();

// Times the layer rang the bell ("DESCUtil" slot 43).
int HL_desc_bell_count();

// What the earlier release's attachments did ("DESCUtil" slots 18 and 56):
// the passes over a dialog's items, the dialog and size of the last, and
// the bottom attachments made.
struct HL_attachments_s {
  int passes = 0;
  int dialog = -1;
  int width = 0;
  int height = 0;
  int items = 0;
  int bottom_attachments = 0;
};
HL_attachments_s HL_desc_ask_attachments();

// ---- The user's hands on items (queued; taken when a loop waits) ----
void HL_queue_set_item(const std::string &item, const std::string &value);
void HL_queue_choose_item(const std::string &item, const std::string &option);
void HL_queue_click_item(const std::string &item);
// A double click on a list's row: the row is chosen and the list's default
// action runs.
void HL_queue_double_click_item(const std::string &item, const std::string &row);
// A key pressed while the dialog on top has a key-capture field goes into
// that field (its key callback hears the key code and the modifier flags,
// 0x1 Ctrl, 0x2 Alt, 0x4 Shift); false when no such field is shown.
bool HL_type_key_into_field(int flags, const std::string &key);
// The dialog the user sees on top (DLG_NULL_DIALOG when no dialog shows
// items) and the handle of its item named as in a script.
int HL_desc_top_dialog();
void *HL_desc_find_item(const std::string &item);
