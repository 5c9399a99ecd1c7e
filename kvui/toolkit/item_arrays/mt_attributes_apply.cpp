// Applying an item's element attributes to its descriptor while the dialog
// is built.
#include "basesvc/errors/error.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/toolkit/item_arrays/mt_items_internal.h"

namespace kvui::mt {

namespace {

// The built descriptor at `position` of the dialog under construction; null
// outside the built items.
KVUI_descriptor_s *built_descriptor(int dialog, int position) {
  // Only positions already filled in the dialog under construction, those below nextAvailable,
  // give a descriptor.
  KVUI_dialog_header_s *header = DLG__ask_header(dialog);
  if (header == nullptr || header->descriptors == nullptr || position < 0 ||
      position >= header->nextAvailable)
    return nullptr;
  return &header->descriptors[position];
}

bool attached_left(const MT_element_attributes_s &a) {
  return (a.form_mask & MT_ATTACH_LEFT_FORM) || a.left_item != KVUI_ATTACH_NONE;
}
bool attached_right(const MT_element_attributes_s &a) {
  return (a.form_mask & MT_ATTACH_RIGHT_FORM) || a.right_item != KVUI_ATTACH_NONE;
}

void set_attachments(int dialog, int position, const MT_element_attributes_s &a) {
  KVUI_attachments_s at{};
  at.form_mask = static_cast<std::uint8_t>(a.form_mask);
  at.top_item = a.top_item;
  at.left_item = a.left_item;
  at.right_item = a.right_item;
  at.bottom_item = a.bottom_item;
  at.top_offset = a.top_offset;
  at.left_offset = a.left_offset;
  at.right_offset = a.right_offset;
  at.bottom_offset = a.bottom_offset;
  // With default attachments the check is skipped. Otherwise, a centred item held on both left and
  // right loses its right attachment. Example: CENTERED with the left form bit and right_item 5
  // keeps the left side and clears right_item.
  if (!a.default_attachments && (a.form_mask & MT_ATTACH_CENTERED) && attached_left(a) &&
      attached_right(a)) {
    // A centred item cannot also be held on both sides.
    ERROR_lprintf("%s", MSG_FULLY_CONSTRAINED);
    at.form_mask &= static_cast<std::uint8_t>(~MT_ATTACH_RIGHT_FORM);
    at.right_item = KVUI_ATTACH_NONE;
  }
  DESC_set_attachments(dialog, position, a.default_attachments, &at);
}

} // namespace

// Does nothing for a position not yet built or for null attributes. Otherwise it pushes every
// field of the record onto the descriptor, and the callbacks onto the dialog's callback data.
// Callbacks are skipped for formwright dynamic dialogs.
void apply_element_attributes(int dialog, int position, const MT_element_attributes_s *attributes) {
  KVUI_descriptor_s *desc = built_descriptor(dialog, position);
  if (desc == nullptr || attributes == nullptr)
    return;
  const MT_element_attributes_s &a = *attributes;
  DLG_cb_data_s *cb_data = DLG_ask_cb_data(dialog);
  if (a.callbacks != nullptr && !DLG_is_formwright_dynamic_dialog(dialog))
    DESC_add_desc_cbs(cb_data, position, a.callbacks, a.launch_reasons);
  DESC_set_vis(desc, a.visibility);
  DESC_set_sens(desc, a.sensitivity);
  set_attachments(dialog, position, a);
  DESC_set_increment_value(desc, a.scale_increment);

  DESC_set_word_wrap_flag(desc, a.word_wrap);
  DESC_set_element_span(cb_data, position, a.span);
  DESC_set_max_string_len(cb_data, position, a.max_string_length);
  DESC_set_auto_trans(desc, a.translate);
  if (a.password)
    DESC_set_is_password(desc, true);
  DESC_set_orientation(desc, a.orientation);
  DESC_set_text_alignment(desc, a.text_alignment);
  DESC_set_width(desc, a.width);
  DESC_set_border_thickness(desc, a.border_thickness);
  DESC_set_height(desc, a.height);
  DESC_set_fixed_font(desc, a.fixed_font);
  DESC_set_base_width(desc, a.base_width);
  DESC_set_base_height(desc, a.base_height);
  DESC_set_tablike(desc, a.tablike);
  DESC_set_indicator_off(desc, a.indicator_off);
  DESC_set_resize_policy(desc, a.resize_policy);
  DESC_set_packing(desc, a.packing);
  DESC_set_display_background(desc, a.display_background);
  DESC_set_use_rgb(desc, a.use_rgb);
  DESC_set_text_item_option(desc, a.text_option);
  DESC_set_margin(desc, a.margin);
  DESC_set_item_flag_pair(desc, a.item_flags[0], a.item_flags[1]);
  DESC_set_pull_down_flag(desc, a.pull_down_flag);
  DESC_set_equal_height_index(desc, a.equal_height_index);
  DESC_set_equal_width_index(desc, a.equal_width_index);
  DESC_set_extended_layout_values(desc, a.layout_values);
  if (a.no_separator)
    DESC_set_no_separator(desc, true);

  // scale_increment doubles as the master group index set by the group-master key. It is converted
  // from an mt item index only when resize_policy is above 2 and the value is not negative.
  if (a.resize_policy > 2 && a.scale_increment >= 0)
    DESC_set_master_group_index(desc, DESC_convert_mt_item_index(desc, a.scale_increment));
  // A peer index applies only to pull-downs and, like the master index, is converted from an mt
  // item index.
  if (desc->type == KVUI_PULL_DOWN && a.peer_index >= 0)
    DESC_set_peer_index(desc, DESC_convert_mt_item_index(desc, a.peer_index));

  bool dynamic_layout = a.dynamic_layout;
  // A record that did not come from the element initialiser is still applied, but with dynamic
  // layout forced off.
  if (a.init_check != MT_ELEMENT_ATTRIBUTES_INIT_CHECK) {
    note_checking("%s", MSG_ELEMENT_NOT_INITIALISED);
    dynamic_layout = false;
  }
  DESC_set_dynamic_layout(dialog, position, dynamic_layout);
  // A cached dialog built again keeps what it saved the first time.
  if (a.allocated && desc->allocated_mt_attributes != attributes)
    DESC_save_mt_attributes(desc, const_cast<MT_element_attributes_s *>(attributes), a.callbacks);
}

} // namespace kvui::mt
