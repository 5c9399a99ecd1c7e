// Shown dialogs laid out as a toolkit lays out its windows: at their
// preferred size when shown, at the user's size after a resize.
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "headless/headless_bars.h"
#include "headless/headless_desc.h"
#include "headless_internal.h"
#include "bars/headless_layout_internal.h"
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/desc_ops.h>

namespace {

using Tarvex::UITools::Rect;

struct dialog_layout_s {
  Rect bounds;
  bool user_sized = false;
};
std::map<int, dialog_layout_s> g_dialogs;

KVUI_dialog_header_s *header_of(int dialog) {
  auto ask = hl::entry<KVUI_dialog_header_s *(*)(const DLG_cb_data_s *)>("DLG_ask_cb_data_header");
  if (ask == nullptr || dialog < 0)
    return nullptr;
  const DLG_cb_data_s data{DLG_DIALOG_DATA, dialog, nullptr};
  return ask(&data);
}

// The dialog's descriptors; false when it has none (or is gone).
bool descriptors_of(int dialog, KVUI_descriptor_s **descs, int *count) {
  auto ask = hl::entry<bool (*)(int, KVUI_descriptor_s **, int *)>("DESC__ask_dialog_descriptors");
  return ask != nullptr && ask(dialog, descs, count) && *count > 0;
}

bool lay_out_shown(int dialog, const Rect *area) {
  KVUI_dialog_header_s *h = header_of(dialog);
  KVUI_descriptor_s *descs = nullptr;
  int count = 0;
  if (h == nullptr || !descriptors_of(dialog, &descs, &count))
    return false;
  const auto kind = h->input_field && h->static_gwif ? hl::layout::kind_e::static_input_field
                                                     : hl::layout::kind_e::form;
  dialog_layout_s &d = g_dialogs[dialog];
  d.bounds = hl::layout::lay_out(dialog, descs, count, kind, area);
  d.user_sized = area != nullptr;
  return true;
}

} // namespace

namespace hl::layout {

void lay_out_dialog(int dialog) {
  // A dialog shown again starts from its preferred size.
  g_dialogs.erase(dialog);
  lay_out_shown(dialog, nullptr);
}

} // namespace hl::layout

bool HL_item_rect(int dialog, const std::string &item, Rect *rect) {
  if (rect == nullptr || item.empty())
    return false;
  const bool by_number = item.size() > 1 && item[0] == '#' &&
                         item.find_first_not_of("0123456789", 1) == std::string::npos &&
                         item.size() <= 6;
  const int number = by_number ? std::atoi(item.c_str() + 1) : -1;
  for (void *handle : HL_desc_dialog_widgets(dialog)) {
    const HL_desc_widget_s *w = HL_desc_find_widget(handle);
    if (w != nullptr && (by_number ? (w->mt_index & 0xFFFF) == number : w->label == item))
      return hl::layout::rect_of(handle, rect);
  }
  return false;
}

bool HL_dialog_rect(int dialog, Rect *rect) {
  const auto found = g_dialogs.find(dialog);
  if (found == g_dialogs.end() || rect == nullptr)
    return false;
  *rect = found->second.bounds;
  return true;
}

bool HL_resize_dialog(int dialog, int width, int height) {
  if (g_dialogs.find(dialog) == g_dialogs.end() || width <= 0 || height <= 0)
    return false;
  const Rect area(0, 0, width, height);
  if (!lay_out_shown(dialog, &area))
    return false;
  // A toolkit tells a resized drawing area, then has it drawn again.
  hl::layout::tell_drawing_areas(dialog, hl::layout::drawing_event_e::resize);
  hl::layout::tell_drawing_areas(dialog, hl::layout::drawing_event_e::redraw);
  return true;
}

namespace hl::layout {
void reset_dialogs() { g_dialogs.clear(); }

void tell_drawing_areas(int dialog, drawing_event_e event) {
  using dispatch_fn_t = void (*)(int, KVUI_descriptor_s *, KVUI_drawing_area_cb_t *);
  auto dispatch = hl::entry<dispatch_fn_t>("DESC_dispatch_drawing_area_cb");
  KVUI_descriptor_s *descs = nullptr;
  int count = 0;
  if (dispatch == nullptr || !descriptors_of(dialog, &descs, &count))
    return;
  // The areas are gathered first: a callback may rebuild the dialog.
  std::vector<void *> areas;
  for (int i = 0; i < count; ++i)
    if (descs[i].type == KVUI_DRAWING_AREA && descs[i].widget != nullptr)
      areas.push_back(descs[i].widget);
  for (void *widget : areas) {
    // The area's descriptor as it stands now, if the area is still there:
    // the one its widget was made for, when that is still one of the
    // dialog's and still holds the widget.
    const HL_desc_widget_s *w = HL_desc_find_widget(widget);
    KVUI_descriptor_s *desc = nullptr;
    if (w != nullptr && descriptors_of(dialog, &descs, &count)) {
      const std::less<const KVUI_descriptor_s *> before;
      if (!before(w->descriptor, descs) && before(w->descriptor, descs + count)) {
        KVUI_descriptor_s *made_for = descs + (w->descriptor - descs);
        if (made_for->widget == widget)
          desc = made_for;
      }
    }
    Rect rect;
    if (desc == nullptr || w == nullptr || !w->visible || !rect_of(widget, &rect))
      continue;
    KVUI_drawing_area_cb_t record{};
    record.reason = static_cast<std::int32_t>(event);
    record.item_index = desc->mt_index & 0xFFFF;
    record.x = rect.Left();
    record.y = rect.Top();
    record.width = rect.Width();
    record.height = rect.Height();
    dispatch(0, desc, &record);
  }
}
} // namespace hl::layout
