// Run-time item access: item types, graphics items, drawing-area sizes,
// colours, attachments, rows and columns of row-column groups, callback
// switches, and the scale and spin option records.
#include <cstdint>

#include "basesvc/memory/sm.h"
#include "kvui/toolkit/access/mt_item_access_internal.h"

using namespace kvui::mtrt;

// ---- Types and odd items -----------------------------------------------------------------

int MT_ask_item_type(DLG_cb_data_s *dialog_data, int item) {
  // A missing item or inactive dialog answers MT_NULL_ITEM. A component item answers its
  // component's toolkit type, and any other item the type mapped from its descriptor type.
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    return MT_NULL_ITEM;
  return is_component(desc) ? component_mt_type(desc) : DESC_ask_mt_type(desc->type);
}

int MT_ask_base_item_type(DLG_cb_data_s *dialog_data, int item) {
  // Every found descriptor goes to component_base_mt_type, not only component items.
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  return desc == nullptr ? MT_NULL_ITEM : component_base_mt_type(desc);
}

// Each failed step is an internal error in every run and answers -1. A device index comes back
// only for a KVUI_GRAPHICS_WINDOW item that still has its widget.
int MT_ask_graphics_device_index(DLG_cb_data_s *dialog_data, int item) {
  if (dialog_data == nullptr) {
    ERROR_internal(text::NULL_HANDLE_DOT);
    return -1;
  }
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr) {
    ERROR_internal(text::NULL_DESCRIPTOR);
    return -1;
  }
  if (desc->type != KVUI_GRAPHICS_WINDOW) {
    ERROR_internal("This function is only used for the MT_graphics_area.");
    return -1;
  }
  if (desc->widget == nullptr) {
    ERROR_internal("Widget is NULL.");
    return -1;
  }
  return desc->device;
}

void MT_change_base_width(DLG_cb_data_s *dialog_data, int item, int width) {
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  // The type check only reports in checking runs. The width change is made whatever the item's
  // type.
  ERROR_check(desc->type == KVUI_DRAWING_AREA, "descriptor->type == KVUI_DRAWING_AREA");
  DESC_change_base_width(desc, width);
}

void MT_change_base_height(DLG_cb_data_s *dialog_data, int item, int height) {
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  ERROR_check(desc->type == KVUI_DRAWING_AREA, "descriptor->type == KVUI_DRAWING_AREA");
  DESC_change_base_height(desc, height);
}

namespace {

constexpr const char *kColourItemAssertion =
    "descriptor->type == KVUI_COLOR_TOOL || descriptor->type == KVUI_BEGIN_COMPONENT";

} // namespace

// Answers 0 when the strict lookup fails. A component answers through COMPONENT_ASK_COLOR_INDEXES,
// and a colour tool through DESC_ask_selected_colors, which fills *indexes.
int MT_ask_color_indexes(DLG_cb_data_s *dialog_data, int item, int **indexes) {
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  if (desc == nullptr)
    return 0;
  ERROR_check(desc->type == KVUI_COLOR_TOOL || is_component(desc), kColourItemAssertion);
  if (is_component(desc))
    return call_component<int>(desc, COMPONENT_ASK_COLOR_INDEXES, indexes);
  return DESC_ask_selected_colors(desc, indexes);
}

void MT_set_color_indexes(DLG_cb_data_s *dialog_data, int item, int *indexes, int count) {
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  ERROR_check(desc->type == KVUI_COLOR_TOOL || is_component(desc), kColourItemAssertion);
  // A component receives the indexes and count unchanged through its own method. Any other item
  // sets its selected colours directly.
  if (is_component(desc))
    return call_component(desc, COMPONENT_SET_COLOR_INDEXES, indexes, count);
  DESC_set_selected_colors(desc, indexes, count);
}

// ---- Attachments -------------------------------------------------------------------------

namespace {

// Names one side of an attachment and points at its field. Only top, left and right are listed, so
// these are the only sides tested before an update.
struct side_s {
  const char *name;
  std::int16_t UICOM_attachment_s::*value;
};
constexpr side_s kTestedSides[] = {
    {"Top", &UICOM_attachment_s::top},
    {"Left", &UICOM_attachment_s::left},
    {"Right", &UICOM_attachment_s::right},
};

// The nearest scrolled window or group around a descriptor, null when none.
KVUI_descriptor_s *enclosing(const KVUI_descriptor_s *desc, int begin, int end) {
  return DESC_find_matching_desc(desc, false, begin, end);
}

// Whether the attachment of one side from `from` (item `item`) to
// *target_item may stand; every refusal is noted. The end of a group stands
// for the group: *target_item then becomes the group's number.
bool side_may_attach(DLG_cb_data_s *dialog_data, const side_s &side, KVUI_descriptor_s *from,
                     int item, std::int16_t *target_number) {
  // The end descriptor of a group is swapped for the group's begin descriptor. All later checks,
  // and the number written back, then use the group's index.
  int target_item = *target_number;
  KVUI_descriptor_s *target = plain_lookup(dialog_data, target_item);
  if (target == nullptr) {
    ERROR_note("%s attachment from #%d (%s) ignored.\nItem at index #%d is not valid type for "
               "attachment",
               side.name, item, DESC_ask_mt_type_name(from), target_item);
    return false;
  }
  if (KVUI_descriptor_s *begin = DESC_get_begin_descriptor(target)) {
    target = begin;
    target_item = DESC_ask_cb_item_index(begin);
  }
  // Only backward attachments stand. Item #5 may attach to #4 but not to #5 or #7.
  if (target_item >= item) {
    ERROR_note("%s attachment from #%d (%s) to #%d (%s) ignored.\nForward attachments are not "
               "supported",
               side.name, item, DESC_ask_mt_type_name(from), target_item,
               DESC_ask_mt_type_name(target));
    return false;
  }
  struct boundary_s {
    int begin, end;
    const char *why;
  };
  static constexpr boundary_s kBoundaries[] = {
      {KVUI_BEGIN_SCROLLED_WINDOW, KVUI_END_SCROLLED_WINDOW,
       "Attachment cannot cross a scrolled window boundary"},
      {KVUI_BEGIN_GROUP, KVUI_END_GROUP, "Attachment cannot cross group boundary"},
  };
  // The source must sit in the same scrolled window and the same group as the target, or the
  // target must be that enclosing begin itself. For example, an item inside the group begun at #3
  // may attach to #3.
  for (const boundary_s &boundary : kBoundaries) {
    KVUI_descriptor_s *around = enclosing(from, boundary.begin, boundary.end);
    if (around == enclosing(target, boundary.begin, boundary.end) || around == target)
      continue;
    ERROR_note("%s attachment from %d (%s) to %d (%s) ignored.\n%s", side.name, item,
               DESC_ask_mt_type_name(from), target_item, DESC_ask_mt_type_name(target),
               boundary.why);
    return false;
  }
  *target_number = static_cast<std::int16_t>(target_item);
  return true;
}

} // namespace

void MT_set_attachments(DLG_cb_data_s *dialog_data, int item,
                        const UICOM_attachment_s *attachment) {
  if (!require_dialog_handle(dialog_data, text::NULL_HANDLE) || attachment == nullptr)
    return;
  // The checks work on a copy, since side_may_attach may rewrite a side's target number. The
  // caller's record is left untouched.
  UICOM_attachment_s copy = *attachment;
  KVUI_descriptor_s *from = nullptr;
  for (const side_s &side : kTestedSides) {
    // Skipped sides need no lookup, so when every tested side is negative the descriptor is only
    // fetched after the loop.
    if (copy.*side.value < 0)
      continue; // attached to the form, or left as it is
    from = plain_lookup(dialog_data, item);
    if (from == nullptr) {
      ERROR_check(false, "from_desc != NULL");
      return;
    }
    // A negative item number is replaced by the descriptor's own callback index, so the
    // forward-attachment test compares real indexes.
    const int own_item = item < 0 ? DESC_ask_cb_item_index(from) : item;
    // A single refused side drops the whole update: no side of the attachment is applied.
    if (!side_may_attach(dialog_data, side, from, own_item, &(copy.*side.value)))
      return;
  }
  from = plain_lookup(dialog_data, item);
  if (from == nullptr) {
    ERROR_check(false, "descriptor");
    return;
  }
  DESC_update_desc_attachlist(from, &copy);
}

// A missing item fails the checking assertion and returns before the record is touched. A null
// record is accepted and ignored.
void MT_ask_attachments(DLG_cb_data_s *dialog_data, int item, UICOM_attachment_s *attachment) {
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr) {
    ERROR_check(false, "descriptor");
    return;
  }
  if (attachment == nullptr)
    return;
  DESC_ask_attachments(desc, attachment);
}

// All seven fields are set to UICOM_ATTACH_KEEP, which leaves every side as it is until a caller
// sets one.
void MT_init_attachments(UICOM_attachment_s *attachment) {
  if (attachment == nullptr)
    return;
  *attachment = UICOM_attachment_s{UICOM_ATTACH_KEEP, UICOM_ATTACH_KEEP, UICOM_ATTACH_KEEP,
                                   UICOM_ATTACH_KEEP, UICOM_ATTACH_KEEP, UICOM_ATTACH_KEEP,
                                   UICOM_ATTACH_KEEP};
}

// ---- Rows and columns of row-column groups -----------------------------------------------

namespace {

enum class line_t { row, column };

// Whether member i of a group of span s lies in the row or column `index`.
// Rows run across a group whose orientation is not 0, down one that is 0.
bool in_line(line_t line, bool across, int i, int span, int index) {
  // Rows pick by remainder in a group running across and by quotient otherwise; columns do the
  // reverse. With span 3 and across, row 1 is members 1, 4, 7 and column 1 is members 3, 4, 5.
  const bool by_remainder = (line == line_t::row) == across;
  return by_remainder ? i % span == index : i / span == index;
}

std::uint32_t component_half(const KVUI_descriptor_s *desc) {
  // Keeps only the upper 16 bits of mt_index. A member is counted only when this half matches the
  // group's: 0x00030007 matches a group at 0x00030005, but 0x00000007 does not.
  return static_cast<std::uint32_t>(desc->mt_index) & 0xFFFF0000u;
}

void set_line(DLG_cb_data_s *dialog_data, int item, line_t line, int index, bool on,
              bool visibility) {
  KVUI_descriptor_s *group = strict_lookup(dialog_data, item);
  if (group == nullptr)
    return;
  if (checking()) {
    ERROR_check(index >= 0, line == line_t::row ? "row >= 0" : "column >= 0");
    ERROR_check(group->type == KVUI_BEGIN_ROW_COLUMN,
                "descriptor->type == KVUI_BEGIN_ROW_COLUMN");
    ERROR_check(group->span >= 0 && index < group->span,
                line == line_t::row ? "descriptor->span >= 0 && row < descriptor->span"
                                    : "descriptor->span >= 0 && column < descriptor->span");
  }
  // Without members per line there is nothing to choose from.
  if (group->type != KVUI_BEGIN_ROW_COLUMN || group->span <= 0 || index < 0)
    return;
  KVUI_descriptor_s *descs = nullptr;
  int count = 0;
  DLG_ask_descriptors(group->dialog, &descs, &count);
  // Members are reached by stepping through the dialog's descriptor array, so the group must lie
  // inside it.
  if (descs == nullptr || group < descs || group >= descs + count)
    return;
  const bool across = group->orientation != 0;
  int member = 0;
  const KVUI_descriptor_s *curr = group + 1;
  // Stops at the group's end descriptor or at the end of the array. Skipped descriptors do not
  // advance the member count, so positions count matching members only.
  for (; curr < descs + count && curr->type != KVUI_END_ROW_COLUMN; ++curr) {
    if (component_half(curr) != component_half(group))
      continue;
    auto *desc = const_cast<KVUI_descriptor_s *>(curr);
    if (in_line(line, across, member++, group->span, index)) {
      if (visibility)
        DESC_do_set_vis_method(desc, on);
      else
        DESC_do_set_sens_method(desc, on);
    }
  }
  // Reaching the array's end means no KVUI_END_ROW_COLUMN closed the group. Any changes already
  // made stay in place.
  if (curr >= descs + count)
    ERROR_check(false, "curr->type == KVUI_END_ROW_COLUMN");
}

} // namespace

void MT_set_row_sensitivity(DLG_cb_data_s *dialog_data, int item, int row, bool sens) {
  set_line(dialog_data, item, line_t::row, row, sens, false);
}

void MT_set_column_sensitivity(DLG_cb_data_s *dialog_data, int item, int column, bool sens) {
  set_line(dialog_data, item, line_t::column, column, sens, false);
}

void MT_set_row_visibility(DLG_cb_data_s *dialog_data, int item, int row, bool vis) {
  set_line(dialog_data, item, line_t::row, row, vis, true);
}

void MT_set_column_visibility(DLG_cb_data_s *dialog_data, int item, int column, bool vis) {
  set_line(dialog_data, item, line_t::column, column, vis, true);
}

// ---- Callback switches -------------------------------------------------------------------

bool MT_disable_callback(DLG_cb_data_s *dialog_data, int item, int reason) {
  // A strict-lookup failure answers false; otherwise the DESC call's own result is returned.
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  return desc != nullptr && DESC_disable_callback(desc, reason);
}

bool MT_enable_callback(DLG_cb_data_s *dialog_data, int item, int reason) {
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  return desc != nullptr && DESC_enable_callback(desc, reason);
}

bool MT_is_callback_enabled(DLG_cb_data_s *dialog_data, int item, int reason) {
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  return desc != nullptr && DESC_is_callback_enabled(desc, reason);
}

// ---- Option records ----------------------------------------------------------------------

void MT_init_scale_options_extended(UICOM_scale_options_t *options, double minimum,
                                    double maximum, int decimals, bool horizontal, bool real,
                                    int height, bool show_limits, bool show_value,
                                    const char *min_label, const char *max_label) {
  if (options == nullptr)
    return;
  options->minimum = minimum;
  options->maximum = maximum;
  options->decimals = decimals;
  options->is_horizontal = horizontal;
  options->is_real = real;
  options->height = height;
  options->show_limits = show_limits;
  options->show_value = show_value;
  // Each label is translated and then copied, so the record does not refer to the caller's string.
  // A null label stays null.
  options->min_label = min_label == nullptr ? nullptr : SM_string_copy(DESC_translate_string(min_label));
  options->max_label = max_label == nullptr ? nullptr : SM_string_copy(DESC_translate_string(max_label));
}

void MT_init_spin_options_extended(UICOM_spin_options_t *options, double minimum, double maximum,
                                   double increment, bool wrap) {
  if (options == nullptr)
    return;
  options->minimum = minimum;
  options->maximum = maximum;
  options->increment = increment;
  options->wrap = wrap;
  // Whatever the arguments, the spin is marked shown and given the default decimals.
  options->spin_shown = 1;
  options->decimals = MT_DEFAULT_SPIN_DECIMALS;
}
