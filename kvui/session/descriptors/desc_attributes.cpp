// Presentation attributes of an item, set while its dialog is built and read
// back by the dialog manager, the layout and the windowing layer. Checks
// that name a condition report in checking runs; the value is stored all the
// same unless the attribute is kept only by some types.
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/descriptors/desc_internal.h"

using namespace kvui::desc;

namespace {

// Flags are stored as bytes holding only 0 or 1.
std::uint8_t flag_of(bool flag) { return flag ? 1 : 0; }

// Every setter and asker goes through this check. A null descriptor is reported, the setter stores
// nothing, and the asker answers false, -1 or null.
bool given(const KVUI_descriptor_s *desc) { return ERROR_check(desc != nullptr, "desc"); }

// A linear scan over the listed types; an empty list matches nothing.
bool is_one_of(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (type == t)
      return true;
  return false;
}

} // namespace

void DESC_set_hot(KVUI_descriptor_s *desc, bool flag) {
  if (given(desc))
    desc->hot = flag_of(flag);
}

bool DESC_is_hot(const KVUI_descriptor_s *desc) { return given(desc) && desc->hot != 0; }

// Turning the flag on is checked against string and wide-text items only. Clearing it is never
// checked, and the flag is stored for any type.
void DESC_set_is_password(KVUI_descriptor_s *desc, bool flag) {
  if (!given(desc))
    return;
  if (flag)
    ERROR_check(desc->type == KVUI_STRING || desc->type == KVUI_WIDE_TEXT,
                "desc->type == KVUI_STRING || desc->type == KVUI_WIDE_TEXT");
  desc->password = flag_of(flag);
}

bool DESC_is_password(const KVUI_descriptor_s *desc) { return given(desc) && desc->password != 0; }

void DESC_set_fixed_font(KVUI_descriptor_s *desc, bool flag) {
  if (given(desc))
    desc->fixed_font = flag_of(flag);
}

void DESC_set_tablike(KVUI_descriptor_s *desc, bool flag) {
  if (given(desc))
    desc->tablike = flag_of(flag);
}

void DESC_set_indicator_off(KVUI_descriptor_s *desc, bool flag) {
  if (given(desc))
    desc->indicator_off = flag_of(flag);
}

// Any type may be vertical; only horizontal is checked, against radio, separator and row-column
// begin items. A value that fails either check is still stored.
void DESC_set_orientation(KVUI_descriptor_s *desc, int orientation) {
  if (!given(desc))
    return;
  ERROR_check(orientation == UICOM_vertical || orientation == UICOM_horizontal,
              "orientation == UICOM_vertical || orientation == UICOM_horizontal");
  if (orientation == UICOM_horizontal)
    ERROR_check(is_one_of(desc->type, {KVUI_RADIO, KVUI_SEPARATOR, KVUI_BEGIN_ROW_COLUMN}),
                "desc->type == KVUI_RADIO || desc->type == KVUI_SEPARATOR || desc->type == "
                "KVUI_BEGIN_ROW_COLUMN");
  desc->orientation = orientation;
}

void DESC_set_text_alignment(KVUI_descriptor_s *desc, int alignment) {
  if (!given(desc))
    return;
  // Accepts any value numerically between UICOM_center and UICOM_left inclusive. A value outside
  // is reported but still stored.
  ERROR_check(alignment >= UICOM_center && alignment <= UICOM_left,
              "alignment >= UICOM_center && alignment <= UICOM_left");
  desc->text_alignment = alignment;
}

void DESC_set_resize_policy(KVUI_descriptor_s *desc, int policy) {
  if (given(desc))
    desc->resize_policy = policy;
}

// A negative index is reported but not refused. The index lands only on a group begin item that
// has its parameter record; other types ignore it.
void DESC_set_master_group_index(KVUI_descriptor_s *desc, int index) {
  if (!given(desc))
    return;
  ERROR_check(index >= 0, "index >= 0");
  if (desc->type == KVUI_BEGIN_GROUP && desc->parms != nullptr)
    static_cast<DESC_group_parms_s *>(desc->parms)->master_group_index = index;
}

// Answers -1 for a null descriptor, a non-group item or a group without parameters. -1 is also the
// value a group's record is given when it is built.
int DESC_ask_master_group_index(const KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr && (desc->type == KVUI_BEGIN_GROUP),
                   "desc != NULL && (desc->type == KVUI_BEGIN_GROUP )") ||
      desc->parms == nullptr)
    return -1;
  return static_cast<const DESC_group_parms_s *>(desc->parms)->master_group_index;
}

void DESC_set_peer_index(KVUI_descriptor_s *desc, int index) {
  if (!given(desc))
    return;
  ERROR_check(index >= 0, "index >= 0");
  desc->peer_index = index;
}

// -1 is kept as is. Any other index takes the descriptor's own upper 16 bits through
// DESC_convert_mt_item_index, so mt_index 0x00020005 and index 7 store 0x00020007.
void DESC_set_equal_height_index(KVUI_descriptor_s *desc, int index) {
  if (given(desc))
    desc->equal_height_index = index == -1 ? -1 : DESC_convert_mt_item_index(desc, index);
}

int DESC_ask_equal_height_index(const KVUI_descriptor_s *desc) {
  return given(desc) ? desc->equal_height_index : -1;
}

// Converted the same way as the equal-height index.
void DESC_set_equal_width_index(KVUI_descriptor_s *desc, int index) {
  if (given(desc))
    desc->equal_width_index = index == -1 ? -1 : DESC_convert_mt_item_index(desc, index);
}

int DESC_ask_equal_width_index(const KVUI_descriptor_s *desc) {
  return given(desc) ? desc->equal_width_index : -1;
}

void DESC_set_packing(KVUI_descriptor_s *desc, int packing) {
  if (!given(desc))
    return;
  ERROR_check(packing == UICOM_pack_none || packing == UICOM_pack_tight,
              "packing == UICOM_pack_none || packing == UICOM_pack_tight");
  desc->packing = packing;
}

void DESC_set_page_index(KVUI_descriptor_s *desc, int index) {
  if (!given(desc))
    return;
  // A negative page index is reported but still stored.
  ERROR_check(index >= 0, "index >= 0");
  desc->page_index = index;
}

int DESC_ask_page_index(const KVUI_descriptor_s *desc) { return given(desc) ? desc->page_index : -1; }

// The tab value is stored alongside the control index without any check.
void DESC_set_tab_control_index(KVUI_descriptor_s *desc, int index, int value) {
  if (!given(desc))
    return;
  ERROR_check(index >= 0, "index >= 0");
  desc->tab_control_index = index;
  desc->tab_value = value;
}

void DESC_set_margin(KVUI_descriptor_s *desc, int margin) {
  if (given(desc))
    desc->margin = margin;
}

// Turning the border on is allowed for any type; turning it off is checked against the listed
// container and button types only.
void DESC_set_border_thickness(KVUI_descriptor_s *desc, int thickness) {
  if (!given(desc))
    return;
  ERROR_check(thickness == UICOM_BORDER_ON || thickness == UICOM_BORDER_OFF,
              "thickness == UICOM_BORDER_ON || thickness == UICOM_BORDER_OFF");
  if (thickness == UICOM_BORDER_OFF)
    ERROR_check(is_one_of(desc->type, {KVUI_ACTION_BUTTON, KVUI_BEGIN_SCROLLED_WINDOW,
                                       KVUI_TOOL_PALETTE, KVUI_DRAWING_AREA, KVUI_BEGIN_GROUP,
                                       KVUI_BEGIN_COMPONENT}),
                "desc->type == KVUI_ACTION_BUTTON || desc->type == KVUI_BEGIN_SCROLLED_WINDOW || "
                "desc->type == KVUI_TOOL_PALETTE || desc->type == KVUI_DRAWING_AREA || "
                "desc->type == KVUI_BEGIN_GROUP || desc->type == KVUI_BEGIN_COMPONENT");
  desc->border_thickness = thickness;
}

// Text and list types are held to the character limit, and buttons, scales and colour tools to the
// pixel limit. Other types are not checked, and every width is stored as an unsigned 16-bit value.
void DESC_set_width(KVUI_descriptor_s *desc, int width) {
  if (!given(desc))
    return;
  if (is_one_of(desc->type, {KVUI_REAL, KVUI_INTEGER, KVUI_STRING, KVUI_LIST_SELECTION_BOX,
                             KVUI_WIDE_TEXT, KVUI_LIST_SINGLE_SELECT, KVUI_LIST_MULTIPLE_SELECT,
                             KVUI_KEY_STRING}))
    ERROR_check(width <= UICOM_MAX_CHAR_WIDTH, "width <= UICOM_MAX_CHAR_WIDTH");
  else if (is_one_of(desc->type, {KVUI_ACTION_BUTTON, KVUI_SCALE, KVUI_COLOR_TOOL}))
    ERROR_check(width <= UICOM_MAX_PIXEL_WIDTH, "width <= UICOM_MAX_PIXEL_WIDTH");
  desc->width = static_cast<std::uint16_t>(width);
}

void DESC_set_height(KVUI_descriptor_s *desc, int height) {
  if (!given(desc))
    return;
  // Zero is allowed for every type; a nonzero height is checked against the types that take one.
  // The height is stored as a signed 16-bit value.
  if (height != 0)
    ERROR_check(is_one_of(desc->type,
                          {KVUI_SEPARATOR, KVUI_OPTION_MENU, KVUI_BEGIN_SCROLLED_WINDOW,
                           KVUI_MULTI_LINE_TEXT, KVUI_DRAWING_AREA, KVUI_COMBO_BOX,
                           KVUI_TREE_CONTROL, KVUI_COLOR_TOOL, KVUI_BEGIN_TAB_CONTROL,
                           KVUI_GRAPHICS_WINDOW, KVUI_BEGIN_COMPONENT, KVUI_OPTION_TOGGLE,
                           KVUI_ACTIONLISTVIEW, KVUI_THUMBNAIL_LIST}),
                "height == 0");
  desc->height = static_cast<std::int16_t>(height);
}

// Base sizes are stored without any check.
void DESC_set_base_width(KVUI_descriptor_s *desc, int width) {
  if (given(desc))
    desc->base_width = static_cast<std::int16_t>(width);
}

void DESC_set_base_height(KVUI_descriptor_s *desc, int height) {
  if (given(desc))
    desc->base_height = static_cast<std::int16_t>(height);
}

void DESC_set_use_rgb(KVUI_descriptor_s *desc, bool flag) {
  if (given(desc))
    desc->use_rgb = flag_of(flag);
}

void DESC_set_display_background(KVUI_descriptor_s *desc, bool flag) {
  if (given(desc))
    desc->display_background = flag_of(flag);
}

// Unlike most setters, this one silently ignores an unlisted type and stores nothing.
void DESC_set_text_item_option(KVUI_descriptor_s *desc, bool flag) {
  if (given(desc) && is_one_of(desc->type, {KVUI_REAL, KVUI_INTEGER, KVUI_STRING, KVUI_WIDE_TEXT,
                                            KVUI_MULTI_LINE_TEXT, KVUI_COMBO_BOX, KVUI_KEY_STRING}))
    desc->text_option = flag_of(flag);
}

void DESC_set_word_wrap_flag(KVUI_descriptor_s *desc, bool flag) {
  // Only label items keep the word-wrap flag; others are ignored silently.
  if (given(desc) && desc->type == KVUI_LABEL)
    desc->word_wrap = flag_of(flag);
}

void DESC_set_item_flag_pair(KVUI_descriptor_s *desc, bool first, bool second) {
  if (!given(desc))
    return;
  // Both flags are always replaced together.
  desc->item_flags[0] = flag_of(first);
  desc->item_flags[1] = flag_of(second);
}

void DESC_set_pull_down_flag(KVUI_descriptor_s *desc, bool flag) {
  if (!given(desc))
    return;
  // Setting the flag is never checked. Clearing it on anything but a pull-down is reported and not
  // stored.
  if (!flag && !ERROR_check(desc->type == KVUI_PULL_DOWN, "desc->type == KVUI_PULL_DOWN"))
    return;
  desc->pull_down_flag = flag_of(flag);
}

// Copies all six values; null values are reported and nothing changes.
void DESC_set_extended_layout_values(KVUI_descriptor_s *desc, const std::int16_t values[2][3]) {
  if (!given(desc) || !ERROR_check(values != nullptr, "values"))
    return;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      desc->layout_values[i][j] = values[i][j];
}

void DESC_set_vis(KVUI_descriptor_s *desc, bool flag) {
  if (given(desc))
    desc->vis = flag_of(flag);
}

void DESC_set_sens(KVUI_descriptor_s *desc, bool flag) {
  if (given(desc))
    desc->sens = flag_of(flag);
}

void DESC_set_auto_trans(KVUI_descriptor_s *desc, bool flag) {
  if (given(desc))
    desc->auto_trans = flag_of(flag);
}

void DESC_set_increment_value(KVUI_descriptor_s *desc, int value) {
  if (given(desc))
    desc->increment_value = value;
}

void DESC_set_no_separator(KVUI_descriptor_s *desc, bool flag) {
  if (!given(desc))
    return;
  // Setting the flag on a non-steps item is reported and refused. Clearing it is not checked, but
  // it is stored only on a steps item with parameters.
  if (flag && !ERROR_check(desc->type == KVUI_SELECTION_STEPS,
                           "desc->type == KVUI_SELECTION_STEPS"))
    return;
  if (desc->type == KVUI_SELECTION_STEPS && desc->parms != nullptr)
    static_cast<DESC_steps_parms_s *>(desc->parms)->no_separator = flag_of(flag);
}

void DESC_set_pixmap(int dialog, KVUI_descriptor_s *desc, const char *name) {
  if (!given(desc))
    return;
  // A wrong type is only noted; the pixmap is still stored.
  if (!is_one_of(desc->type, {KVUI_REAL, KVUI_INTEGER, KVUI_STRING, KVUI_LABEL,
                              KVUI_SELECTION_STEPS, KVUI_KEY_STRING}))
    note_checking(MSG_ILLEGAL_TYPE, desc->type);
  const KVUI_dialog_header_s *header = header_of(dialog);
  // When a cached dialog is reused and a pixmap is newly named for an item that had none, a note
  // is raised.
  if (is_cached_reuse(header) && desc->pixmap == nullptr && name != nullptr)
    note_checking(MSG_CACHED_PIXMAP, dialog, header->dialog_id);
  // The last argument is true only when the dialog has a header and is persistent.
  store_pixmap(desc, name, header != nullptr && DLG_is_persistent(dialog));
}

void DESC_save_mt_attributes(KVUI_descriptor_s *desc, void *attributes, void *callbacks) {
  if (!given(desc))
    return;
  // A second save is reported but still replaces the earlier pointers.
  ERROR_check(desc->allocated_mt_attributes == nullptr, "desc->allocated_mt_attributes == NULL");
  ERROR_check(desc->allocated_mt_callbacks == nullptr, "desc->allocated_mt_callbacks == NULL");
  desc->allocated_mt_attributes = attributes;
  desc->allocated_mt_callbacks = callbacks;
}

bool DESC_ask_dynamic_layout(const KVUI_descriptor_s *desc) {
  return given(desc) && desc->dynamic_layout != 0;
}

// Answers false when no descriptor is found for the item. `out` may be null to test only for the
// descriptor's presence.
bool DESC_ask_layout_from_data(DLG_cb_data_s *cb_data, int item, bool *out) {
  const KVUI_descriptor_s *desc = DESC_ask_dialog_descriptor(cb_data, item);
  if (desc == nullptr)
    return false;
  if (out)
    *out = desc->dynamic_layout != 0;
  return true;
}

const char *DESC_ask_name(const KVUI_descriptor_s *desc) { return given(desc) ? desc->name : nullptr; }

// Answers the whole stored index, including its upper 16 bits.
int DESC_ask_mt_item_index(const KVUI_descriptor_s *desc) {
  return given(desc) ? desc->mt_index : -1;
}

// `bits` may name several flags: `on` sets them all and `off` clears them all, leaving other bits
// alone. 0x05 with bits 0x06 becomes 0x07 when on and 0x01 when off.
void DESC__set_attribute(std::uint8_t *attributes, std::uint8_t bits, bool on) {
  if (!ERROR_check(attributes != nullptr, "attributes") || !ERROR_check(bits != 0, "bits != 0"))
    return;
  *attributes = static_cast<std::uint8_t>(on ? *attributes | bits : *attributes & ~bits);
}

// True only when every bit named is set: 0x05 with bits 0x06 is false, and with 0x04 it is true.
// Zero bits is refused and answers false.
bool DESC__has_attribute(std::uint8_t attributes, std::uint8_t bits) {
  if (!ERROR_check(bits != 0, "bits != 0"))
    return false;
  return (attributes & bits) == bits;
}
