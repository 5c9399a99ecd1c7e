// Graphics-window input fields: small persistent dialogs that the toolkit
// places in or beside the graphics window so that the user can type a value
// where he works. The dialog manager keeps their list, decides when each is
// shown and moves the input focus from one to the next.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/tile.h>

struct DLG_cb_data_s;
struct KVUI_dialog_header_s;
struct KVUI_descriptor_s;
struct UICOM_accelerator_data_s;

// Where an input field stands.
inline constexpr int GWIF_POS_SCREEN = 0;
inline constexpr int GWIF_POS_CURSOR = 1;
inline constexpr int GWIF_POS_MODEL_POINT = 6;
inline constexpr int GWIF_POS_CURSOR_UNADJUSTED = 7;

struct MT_gwif_position_s {
  std::int32_t kind; // GWIF_POS_*, 2 to 5 places relative to the window
  double point[3];   // the model point
  std::int32_t x_offset;
  std::int32_t y_offset;
  std::int32_t screen_x;
  std::int32_t screen_y;
  std::int32_t device; // graphics window; 0 the current one
  std::uint32_t view;  // view tag
  std::int32_t spare;
};

// The attributes of an input field (MT_gwif_init_attributes gives the
// defaults).
struct GWIF_attributes_s {
  unsigned dialog_id;
  bool reserved;
  bool iti;
  bool in_traversal;
  bool relocatable;
  bool is_static;
  bool shown_independently;
  bool overlay;
  bool skip_on_redraw;
  bool post;
  bool is_uicomponent;
};

// The reasons that want a field shown (its managed bits).
inline constexpr std::int32_t GWIF_BIT_APPLICATION = 1;
inline constexpr std::int32_t GWIF_BIT_DISPLAY = 2;
inline constexpr std::int32_t GWIF_BIT_TOGGLE = 4;
inline constexpr std::int32_t GWIF_BIT_ALL = 8;
inline constexpr std::int32_t GWIF_BIT_POSITION = 16;
inline constexpr std::int32_t GWIF_ALL_BITS = 31;

// A field's focus item when no item of it has been given the focus.
inline constexpr std::int32_t GWIF_NO_FOCUS_ITEM = -1;

struct DLG_gwif_list_s {
  DLG_cb_data_s *dialog_data;
  unsigned dialog_id;
  bool device_fixed;
  MT_gwif_position_s position;
  std::int32_t managed_bits;
  bool in_traversal;
  bool relocatable;
  bool is_static;
  bool relocated_by_user;
  bool shown_independently;
  bool shown;
  bool skip_on_redraw;
  void *client_data;
  bool creation_complete;
  bool overlay;
  std::int32_t requires_check; // 0 none, 1 required, 2 cleared by the application
  std::int32_t focus_item;     // the item given the focus (its toolkit number); -1 none
  bool reposition_on_map;
  bool tracking;
  DLG_gwif_list_s *next;
  DLG_gwif_list_s *prev;
};

// What "KVII:gwif_vis_cb" is called with.
inline constexpr const char *DLG_GWIF_VIS_REASON = "KVII:gwif_vis_cb";
inline constexpr int GWIF_NOTE_WORK_VIEW = 1;
inline constexpr int GWIF_NOTE_VISIBILITY = 2;
inline constexpr int GWIF_NOTE_MOVED = 3;
inline constexpr int GWIF_NOTE_DRAGGED = 4;
inline constexpr int GWIF_NOTE_ACTIVATED = 5;
struct DLG_gwif_notify_s {
  std::int32_t kind;
  std::int32_t dialog_id;
  std::int32_t bits;
  bool shown;
  std::int32_t window;
  std::int32_t x;
  std::int32_t y;
};

// ---- List and lookup ------------------------------------------------------------
// A second add with the same dialog id keeps one entry with the new data.
KVUI_EXPORT void DLG_list_add_gwif(DLG_cb_data_s *dialog_data, const GWIF_attributes_s *attributes,
                                   bool shown, void *client_data);
KVUI_EXPORT bool DLG_list_remove_gwif(const DLG_cb_data_s *dialog_data);
KVUI_EXPORT bool DLG_list_ask_valid_gwif(const DLG_gwif_list_s *entry);
KVUI_EXPORT DLG_gwif_list_s *DLG_list_ask_gwif_data_by_dialog_id(unsigned dialog_id);
// The entry of an input-field dialog, or null when the dialog is none.
KVUI_EXPORT DLG_gwif_list_s *DLG_list_ask_gwif_data_by_dialog_data(const DLG_cb_data_s *dialog_data);
using DLG_gwif_walk_fn_t = bool (*)(DLG_gwif_list_s *entry, void *user_data);
KVUI_EXPORT void DLG_walk_gwif_list(DLG_gwif_walk_fn_t function, void *user_data);
KVUI_EXPORT void *DLG_gwif_ask_client_data(const DLG_cb_data_s *dialog_data);
KVUI_EXPORT DLG_cb_data_s *DLG_gwif_ask_dialog_data(unsigned dialog_id);
// -1 when none.
KVUI_EXPORT int DLG_gwif_ask_dialog_id(const DLG_cb_data_s *dialog_data);

// ---- Field access ----------------------------------------------------------------
KVUI_EXPORT void DLG_set_gwif_position(const DLG_cb_data_s *dialog_data,
                                       const MT_gwif_position_s *position);
KVUI_EXPORT void DLG_set_gwif_device_fixed(const DLG_cb_data_s *dialog_data, bool fixed);
KVUI_EXPORT void DLG_set_gwif_overlay_attr(const DLG_cb_data_s *dialog_data, bool overlay);
KVUI_EXPORT void DLG_set_creation_complete(const DLG_cb_data_s *dialog_data, bool complete);
// Whether events may reach the items of the dialog: false until the toolkit
// has finished creating the field, and for a dialog that is no input field.
KVUI_EXPORT bool DLG_is_gwif_event_safe(int dialog);
// Whether the dialog is an input field; `shown` then tells whether it is
// shown.
KVUI_EXPORT bool DLG_is_gwif_visible(const DLG_cb_data_s *dialog_data, bool *shown);
KVUI_EXPORT int DLG_ask_gwif_visible_count(bool include_static);
KVUI_EXPORT bool DLG_is_gwif_tile_visible(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void DLG_set_gwif_is_relocatable(const DLG_cb_data_s *dialog_data, bool relocatable);
KVUI_EXPORT bool DLG_ask_gwif_is_relocatable(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT bool DLG_ask_gwif_is_static(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void DLG_set_gwif_relocated_by_user(TILE_dialog_index_t tile_dialog);
// 3 for a field that is unknown or not shown.
KVUI_EXPORT int DLG_ask_gwif_requires_check(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void DLG_set_gwif_requires_check_flag(TILE_dialog_index_t tile_dialog, bool flag);

// ---- Showing and hiding -----------------------------------------------------------
// Both answer whether the list is non-empty.
KVUI_EXPORT bool DLG_manage_list_of_gwifs(std::int32_t bits);
KVUI_EXPORT bool DLG_unmanage_list_of_gwifs(std::int32_t bits);
// Hides every input field for the application and forgets the marked field
// and item (the dialog stack's reset).
KVUI_EXPORT void DLG_gwif_reset();
KVUI_EXPORT bool DLG_position_input_field(const DLG_cb_data_s *dialog_data,
                                          const MT_gwif_position_s *position, bool adjust);
KVUI_EXPORT void DLG_clear_gwif_position(MT_gwif_position_s *position);
KVUI_EXPORT void DLG_init_gwif_position_absolute(MT_gwif_position_s *position, std::uint32_t view,
                                                 const double point[3], std::int32_t x_offset,
                                                 std::int32_t y_offset);
KVUI_EXPORT bool DLG_has_gwif_on_layout_device();
// What a model point's position is handed to: the field's identifier and
// the device point (offsets added) on that graphics device.
using DLG_gwif_position_fn_t = void (*)(unsigned dialog_id, int x, int y, int device);
// Maps `point` through `view` (when it has an active view sequence, else
// the work view of `device`) to device coordinates, adds the offsets and
// calls `position`. A device outside the main window's layout, or without a
// work view, is reported and nothing is called.
KVUI_EXPORT void DLG_position_gwif_at_point(unsigned dialog_id, std::uint32_t view, int device,
                                            const double point[3], std::int32_t x_offset,
                                            std::int32_t y_offset, DLG_gwif_position_fn_t position);
// The display's redraw callbacks of the input fields: `deferred` after a
// redraw, `immediate` at its start (no client data).
using DLG_gwif_display_cb_t = void (*)(void *);
KVUI_EXPORT void DLG_register_gwif_display_cbs(DLG_gwif_display_cb_t deferred,
                                               DLG_gwif_display_cb_t immediate);

// ---- Notifications and callbacks of other code ------------------------------------
KVUI_EXPORT void DLG_send_callback_data_on_move(unsigned dialog_id, int x, int y);
KVUI_EXPORT void DLG_send_callback_data_on_drag(unsigned dialog_id, int x, int y);
KVUI_EXPORT void DLG_send_callback_data_on_activate(unsigned dialog_id);
// The work view of a device changed: the fields standing in its graphics
// window (when the main window's layout holds it) follow the new view,
// except those whose position names their device.
KVUI_EXPORT void DLG_gwif_work_view_cb(int device, std::uint32_t view);
KVUI_EXPORT void DLG_position_gwif_on_map(TILE_dialog_index_t tile_dialog, void *client_data);
KVUI_EXPORT void DLG_input_field_on_size(TILE_dialog_index_t tile_dialog, void *client_data);
// A graphics window made or destroyed changes nothing for the input fields.
KVUI_EXPORT void DLG_gwif_pre_mgw_cb(int reason, int device);
KVUI_EXPORT void DLG_gwif_post_mgw_cb(int reason, int device);

// ---- Traversal ------------------------------------------------------------------------
KVUI_EXPORT void DLG_set_current_marked_desc(KVUI_descriptor_s *item, bool notify, int key);
KVUI_ENTRY KVUI_descriptor_s *DLG_ask_current_marked_desc();
KVUI_ENTRY DLG_gwif_list_s *DLG_ask_current_marked_gwif();
KVUI_EXPORT void DLG_set_current_marked_gwif(DLG_gwif_list_s *entry);
// Tab: the next traversable item, in this field or the next shown one.
KVUI_ENTRY bool DLG_shift_marked_gwif(bool unused, bool notify, int key);
KVUI_ENTRY bool DLG_activate_marked_gwif(bool force);
// The header of the first shown input field that has the accelerator among
// its dialog's or its items' accelerators, which flag is set and the id
// found; null, both flags false and id -1 when none has it.
KVUI_EXPORT KVUI_dialog_header_s *DLG_input_field_is_item_accelerator(
    UICOM_accelerator_data_s *accelerator, bool *dialog_accelerator, bool *item_accelerator,
    int *id, DLG_cb_data_s **item_data);

// ---- Colours (kinds 0 to 6) -------------------------------------------------------------
KVUI_EXPORT void DLG_set_input_field_color(int kind, int red, int green, int blue);
KVUI_EXPORT void DLG_ask_input_field_color(int kind, int *red, int *green, int *blue);

// Runs the dialog's post callback (reason 23).
KVUI_EXPORT void DLG_dispatch_post(DLG_cb_data_s *dialog_data);

#if KVUI_EARLIER_API()
// ---- The graphics window moved or sized (the earlier release) ----
// While the window is dragged or sized the display's input fields are taken
// down, and put back when it ends; then every shown field placed relative
// to the window or at a model point is placed again.
KVUI_EXPORT void DLG_input_field_view_enter_sizemove(bool entering);
KVUI_EXPORT void DLG_input_field_view_on_size();
KVUI_EXPORT void DLG_input_field_view_on_move();
#endif
