// The options of a 3-D input device: the customer defaults read when the
// device connects and the "3D Input Device Options" dialog, opened from the
// menus or from the device itself.
#include "kvui/graphics/input3d/input3d_internal.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <kvui/desc.h>
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_runtime.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include "sitedefaults/cd.h"

namespace {

constexpr const char *TITLE = "3D Input Device Options";
constexpr const char *CUE = "Specify options for a 3D input device";
constexpr const char *VIEW_OPTION_LABELS[] = {"Rotate & Pan & Zoom", "Rotate Only", "Pan & Zoom Only"};
// OPEN_DIALOG lines carry the row and 1 when the dialog was opened or switched, or 0 when it was
// closed. Playback compares that number with what open_from_device returns.
constexpr const char *OPEN_DIALOG_FORMAT = "OPEN_DIALOG %d %d";

// These are the customer default names read by INPUT3D__read_customer_defaults. Each one must hold
// a whole number.
constexpr const char *VIEW_OPTION_DEFAULT = "KV_3DInputViewOption";
constexpr const char *SINGLE_AXIS_DEFAULT = "KV_3DInputSingleAxisFilter";
constexpr const char *ATTENTION_DEFAULT = "KV_3DInputRotateAboutAttentionPoint";
constexpr const char *SENSITIVITY_DEFAULT = "KV_3DInputSensitivity";
// This is the buffer size for a default's text, including its terminator.
constexpr int DEFAULT_SIZE = 64;
// Only this result of cdUIgetDefault counts as found.
constexpr int DEFAULT_FOUND = 1;
// In the customer default, 1 selects rotate only and 2 selects pan and zoom only. Any other number
// selects all motions.
constexpr int DEFAULT_ROTATE_ONLY = 1;
constexpr int DEFAULT_PAN_ZOOM_ONLY = 2;

// The scale shows the sensitivity moved to 1..11.
constexpr int SCALE_OFFSET = 6;
constexpr int SCALE_LEAST = INPUT3D_SENSITIVITY_LEAST + SCALE_OFFSET;
constexpr int SCALE_MOST = INPUT3D_SENSITIVITY_MOST + SCALE_OFFSET;
// The radio indices follow the order of VIEW_OPTION_LABELS.
constexpr int RADIO_ALL = 0, RADIO_ROTATE = 1, RADIO_PAN_ZOOM = 2;
constexpr int END_CANCEL = MT_CANCEL_RESPONSE;
// This zero-terminated list is passed to STATE_evaluate_states. Opening from the device goes ahead
// only when that call returns true.
constexpr int STATES_THAT_BLOCK[] = {MECH_STATE_ANIMATE, KVSTATE_IN_SPECIAL, ASSY_IN_SEQUENCE_PLAYBACK,
                                     MACRO_STATE_USER_ENTRY, 0};

// Each value is the item's position in the array that run_dialog builds. ITEM_COUNT must stay
// equal to the number of items.
enum item_e : int {
  SENSITIVITY_LABEL = 0,
  SENSITIVITY_SCALE = 1,
  FIRST_SEPARATOR = 2,
  VIEW_OPTIONS = 3,
  SECOND_SEPARATOR = 4,
  SINGLE_AXIS = 5,
  ATTENTION = 6,
  SET_ATTENTION = 7,
  RESTORE = 8,
  POST_CONSTRUCTOR = 9,
  APPLY = 10,
  OK = 11,
  ITEM_COUNT = 12
};

// The dialog's data while it is up.
struct dialog_s {
  // The handle stays null until the post constructor runs. Until then, show_copy and read_dialog
  // leave the items alone.
  DLG_cb_data_s *handle = nullptr;
  int row = 0;
  // These are the CHANGED_* bits of fields edited in the copy but not yet applied.
  unsigned changed = 0;
  // The copy is the options being edited. Its next is cleared so it never links into the connected
  // list.
  INPUT3D_device_s copy;
  // The items' variables.
  int scale = 0;
  int radio = 0;
  int single_axis = 0;
  int attention = 0;
};

struct state_s {
  // The pointer is set by up_s only while INPUT3D_open_device_control_dialog runs the dialog.
  dialog_s *dialog = nullptr; // while the dialog is up
};
state_s s;
const kvui::session_registration reg{"3-D input options dialog", [] { s = state_s{}; }};

// An unknown view option shows as RADIO_ALL.
int radio_of(int view_option) {
  if (view_option == INPUT3D_VIEW_PAN_ZOOM)
    return RADIO_PAN_ZOOM;
  return view_option == INPUT3D_VIEW_ROTATE ? RADIO_ROTATE : RADIO_ALL;
}

int view_option_of(int radio) {
  if (radio == RADIO_ROTATE)
    return INPUT3D_VIEW_ROTATE;
  return radio == RADIO_PAN_ZOOM ? INPUT3D_VIEW_PAN_ZOOM : INPUT3D_VIEW_ALL;
}

// Scale values of 0 or below give the least setting, and values above SCALE_MOST give the most.
// Any other value drops the offset, so for example 9 gives 3.
int sensitivity_of(int scale) {
  if (scale <= 0)
    return INPUT3D_SENSITIVITY_LEAST;
  return scale <= SCALE_MOST ? scale - SCALE_OFFSET : INPUT3D_SENSITIVITY_MOST;
}

// The bound variables are always set, but the values are pushed into the items only once the
// dialog has a handle.
void show_copy(dialog_s &d) {
  d.scale = d.copy.sensitivity + SCALE_OFFSET;
  d.radio = radio_of(d.copy.view_option);
  d.single_axis = d.copy.single_axis_filter;
  d.attention = d.copy.rotate_about_attention_point;
  if (d.handle == nullptr)
    return;
  mtSetItemValue(d.handle, SENSITIVITY_SCALE, &d.scale);
  mtSetItemValue(d.handle, VIEW_OPTIONS, &d.radio);
  mtSetItemValue(d.handle, SINGLE_AXIS, &d.single_axis);
  mtSetItemValue(d.handle, ATTENTION, &d.attention);
}

// This reads the item's current integer from the dialog and needs a handle.
int item_value(dialog_s &d, int item) {
  KVUI_value_cb_s value{};
  mtAskItemValue(d.handle, item, &value);
  return value.integer_value;
}

// Each value that differs from the copy replaces it and marks its field.
void read_dialog(dialog_s &d) {
  if (d.handle == nullptr)
    return;
  const int sensitivity = sensitivity_of(item_value(d, SENSITIVITY_SCALE));
  const int option = view_option_of(item_value(d, VIEW_OPTIONS));
  const int single = item_value(d, SINGLE_AXIS) != 0 ? 1 : 0;
  const int attention = item_value(d, ATTENTION) != 0 ? 1 : 0;
  // A field that already equals the item's value is not marked, so an unchanged item is never
  // reapplied.
  auto take = [&d](int &field, int value, unsigned bit) {
    if (field != value) {
      field = value;
      d.changed |= bit;
    }
  };
  take(d.copy.sensitivity, sensitivity, input3d::CHANGED_SENSITIVITY);
  take(d.copy.view_option, option, input3d::CHANGED_VIEW_OPTION);
  take(d.copy.single_axis_filter, single, input3d::CHANGED_SINGLE_AXIS);
  take(d.copy.rotate_about_attention_point, attention, input3d::CHANGED_ATTENTION);
}

void apply_changes(dialog_s &d) {
  read_dialog(d);
  if (d.changed == 0)
    return;
  // A pending motion sequence ends before the options change, so it is written under the old
  // options.
  INPUT3D__flush_journal();
  input3d::apply_options(INPUT3D_FIRST_ROW, d.changed, d.copy);
  // Clearing the bits means the next Apply sends only edits made after this one.
  d.changed = 0;
}

int post_constructor(DLG_cb_data_s *handle, void *client, void *) {
  // The handle is stored first, so show_copy pushes the copy into the items when the dialog is
  // built.
  auto &d = *static_cast<dialog_s *>(client);
  d.handle = handle;
  show_copy(d);
  return 0;
}

int apply_cb(DLG_cb_data_s *, void *client, void *) {
  apply_changes(*static_cast<dialog_s *>(client));
  return 0;
}

// This does the same as apply_cb but returns 1, where apply_cb returns 0.
int ok_cb(DLG_cb_data_s *, void *client, void *) {
  apply_changes(*static_cast<dialog_s *>(client));
  return 1;
}

int set_attention_cb(DLG_cb_data_s *, void *client, void *) {
  auto &d = *static_cast<dialog_s *>(client);
  // The copy and the toggle are turned on directly, without a changed bit. Because the toggle now
  // matches the copy, a later Apply does not resend the value.
  if (d.copy.rotate_about_attention_point == 0) {
    d.copy.rotate_about_attention_point = d.attention = 1;
    if (d.handle != nullptr)
      mtSetItemValue(d.handle, ATTENTION, &d.attention);
  }
  // The attention point is set at once, not at Apply, at the current centre of the view.
  input3d::set_rotate_about_attention(d.row, true);
  return 0;
}

int restore_cb(DLG_cb_data_s *, void *client, void *) {
  input3d::restore_view(static_cast<dialog_s *>(client)->row);
  return 0;
}

void on_activate(MT_item_s &it, KVUI_cb_fn_t callback, dialog_s *d) {
  // The list ends with a KVUI_NULL_REASON entry.
  const KVUI_cb_list_s list[] = {{KVUI_ACTIVATE_REASON, callback, d, 0, 1}, {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&it, list);
}

// The destructor frees the scale's two label pointers when run_dialog returns, whatever
// mtDialogExtended returns.
struct options_s {
  UICOM_scale_options_t scale{};
  MT_options_s views{};
  ~options_s() {
    std::free(scale.min_label);
    std::free(scale.max_label);
  }
};

int run_dialog(dialog_s &d) {
  options_s o;
  // The scale runs from SCALE_LEAST to SCALE_MOST, which is the sensitivity range shifted by
  // SCALE_OFFSET.
  MT_init_scale_options_extended(&o.scale, SCALE_LEAST, SCALE_MOST, 0, true, false, 0, true, true, nullptr, nullptr);
  o.views.num_options = static_cast<int>(std::size(VIEW_OPTION_LABELS));
  o.views.labels = VIEW_OPTION_LABELS;
  // The items bind the variables of d and the options in o, so both must outlive the
  // mtDialogExtended call.
  std::array<MT_item_s, ITEM_COUNT> items;
  items[SENSITIVITY_LABEL] = kvui::mt::build::item(MT_LABEL, "Device Sensitivity");
  items[SENSITIVITY_SCALE] = kvui::mt::build::item(MT_SCALE, nullptr, &d.scale);
  items[SENSITIVITY_SCALE].options = &o.scale;
  items[FIRST_SEPARATOR] = kvui::mt::build::item(MT_SEPARATOR);
  items[VIEW_OPTIONS] = kvui::mt::build::item(MT_RADIO_BOX, "View Options", &d.radio);
  items[VIEW_OPTIONS].options = &o.views;
  items[SECOND_SEPARATOR] = kvui::mt::build::item(MT_SEPARATOR);
  items[SINGLE_AXIS] = kvui::mt::build::item(MT_TOGGLE_BUTTON, "Single Axis Filter", &d.single_axis);
  items[ATTENTION] = kvui::mt::build::item(MT_TOGGLE_BUTTON, "Rotate About Attention Point", &d.attention);
  items[SET_ATTENTION] = kvui::mt::build::item(MT_ACTION_BUTTON, "Set Attention Point");
  on_activate(items[SET_ATTENTION], set_attention_cb, &d);
  items[RESTORE] = kvui::mt::build::item(MT_ACTION_BUTTON, "Restore View");
  on_activate(items[RESTORE], restore_cb, &d);
  items[POST_CONSTRUCTOR] = kvui::mt::build::item(MT_DIALOG_POST_CONSTRUCTOR);
  items[POST_CONSTRUCTOR].proc1 = post_constructor;
  items[POST_CONSTRUCTOR].data1 = &d;
  items[APPLY] = kvui::mt::build::item(MT_APPLY);
  items[APPLY].proc1 = apply_cb;
  items[APPLY].data1 = &d;
  items[OK] = kvui::mt::build::item(MT_OK);
  MT_add_ok_proc(&items[OK], ok_cb, &d);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, MT_ATTRIBUTES_INIT_CHECK);
  return mtDialogExtended(CUE, TITLE, ITEM_COUNT, items.data(), &attributes);
}

// Reads a customer default as a whole number; false when it is not found or
// is not one.
bool default_number(const char *name, int *value) {
  char text[DEFAULT_SIZE] = {};
  if (cdUIgetDefault(name, text, DEFAULT_SIZE) != DEFAULT_FOUND)
    return false;
  char *end = nullptr;
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  // Trailing spaces and tabs are accepted, so "3 " gives 3, while "3x" or an empty text fails.
  // strtol itself skips any leading white space.
  while (end != nullptr && (*end == ' ' || *end == '\t'))
    ++end;
  if (end == text || end == nullptr || *end != '\0' || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
    return false;
  *value = static_cast<int>(number);
  return true;
}

} // namespace

void INPUT3D__read_customer_defaults(INPUT3D_device_s *device) {
  // Each default overrides its field only when it is found and reads as a whole number. Otherwise
  // the field keeps its value.
  if (device == nullptr)
    return;
  int value = 0;
  if (default_number(VIEW_OPTION_DEFAULT, &value))
    device->view_option = value == DEFAULT_ROTATE_ONLY     ? INPUT3D_VIEW_ROTATE
                          : value == DEFAULT_PAN_ZOOM_ONLY ? INPUT3D_VIEW_PAN_ZOOM
                                                           : INPUT3D_VIEW_ALL;
  if (default_number(SINGLE_AXIS_DEFAULT, &value))
    device->single_axis_filter = value == 1 ? 1 : 0;
  if (default_number(ATTENTION_DEFAULT, &value))
    device->rotate_about_attention_point = value == 1 ? 1 : 0;
  if (default_number(SENSITIVITY_DEFAULT, &value))
    device->sensitivity = value <= 0 ? INPUT3D_SENSITIVITY_LEAST
                          : value > SCALE_MOST ? INPUT3D_SENSITIVITY_MOST
                                               : value - SCALE_OFFSET;
}

int INPUT3D_open_device_control_dialog(int row) {
  // Row -1 means the row that motion acts on now, or the first row before any motion.
  if (row == -1)
    row = input3d::data().row >= 0 ? input3d::data().row : INPUT3D_FIRST_ROW;
  const INPUT3D_device_s *device = input3d::device_of_row(row);
  // A row with no device returns END_CANCEL without opening anything.
  if (device == nullptr)
    return END_CANCEL;
  auto d = std::make_unique<dialog_s>();
  d->row = row;
  d->copy = *device;
  d->copy.next = nullptr;
  // up_s makes this dialog the open one while it runs and restores the previous pointer when the
  // function returns by any path.
  struct up_s {
    dialog_s *was;
    explicit up_s(dialog_s *now) : was(s.dialog) { s.dialog = now; }
    ~up_s() { s.dialog = was; }
  } up(d.get());
  return run_dialog(*d);
}

int input3d::open_from_device(int row) {
  // While the dialog is open for another row, the current item values are read into the copy, the
  // row is switched and the copy is shown again, and the result is 1. For the same row, the result
  // is 0 and the dialog is ended with a cancel.
  if (dialog_s *d = s.dialog) {
    if (d->row != row) {
      write_line(OPEN_DIALOG_FORMAT, row, 1);
      read_dialog(*d);
      d->row = row;
      show_copy(*d);
      return 1;
    }
    write_line(OPEN_DIALOG_FORMAT, row, 0);
    if (d->handle != nullptr)
      mtEndEventLoop(d->handle, END_CANCEL);
    return 0;
  }
  // A blocking state, or any modal level, prevents opening. The result is 0 and nothing is
  // recorded.
  if (!STATE_evaluate_states(MB_ask_main_menubar(), STATES_THAT_BLOCK) || EVT_loop_ask_modal_level(nullptr) != 0)
    return 0;
  write_line(OPEN_DIALOG_FORMAT, row, 1);
  kvUIbeginSpecial();
  // The destructor pairs kvUIendSpecial with kvUIbeginSpecial however the dialog returns.
  struct special_s {
    ~special_s() { kvUIendSpecial(); }
  } special;
  INPUT3D_open_device_control_dialog(row);
  // 1 is returned only after the dialog has closed.
  return 1;
}

void input3d::refresh_dialog(int row, unsigned changed) {
  dialog_s *d = s.dialog;
  const INPUT3D_device_s *device = device_of_row(row);
  if (d == nullptr || device == nullptr)
    return;
  // Switching rows first reads the items into the copy, so edits that have not been applied are
  // kept.
  if (d->row != row) {
    read_dialog(*d);
    d->row = row;
  }
  if ((changed & CHANGED_VIEW_OPTION) != 0)
    d->copy.view_option = device->view_option;
  if ((changed & CHANGED_SINGLE_AXIS) != 0)
    d->copy.single_axis_filter = device->single_axis_filter;
  if ((changed & CHANGED_ATTENTION) != 0)
    d->copy.rotate_about_attention_point = device->rotate_about_attention_point;
  if ((changed & CHANGED_SENSITIVITY) != 0)
    d->copy.sensitivity = device->sensitivity;
  // The refreshed fields drop out of the pending changes, so Apply does not send them back.
  d->changed &= ~changed;
  show_copy(*d);
}
