// The status-line text of each outcome of a selection step.
#include <array>

#include "commonkit/stub.h"
#include "rendersvc/stub.h"
#include "seli/model/sel_internal.h"
#include <kvui/mt_boxes.h>

namespace {

// By outcome; null for outcomes that show nothing.
constexpr std::array<const char *, 19> STATUS_TEXTS = {
    "No object selected",
    nullptr, // clears the status line
    "Reselect not available",
    "No selectable object of that name found",
    "Chain start object not on WCS plane",
    "Chain end object not on WCS plane",
    "Chaining method forced to simple",
    "Chaining not available",
    nullptr,
    "No object deselected",
    "Robust selection available",
    nullptr,
    "Selected edges not part of same solid",
    "Pick point does not intersect desired face",
    "Polygon terminated - too few vertices",
    "Invalid object for chain",
    "Invalid name",
    "No objects chained",
    nullptr,
};

} // namespace

// Shows an outcome's text from the table in the status area, between the begin and end
// transient-status calls; a status outside 0..18 does nothing. For example, status 3 shows "No
// selectable object of that name found", while 8, 11 and 18 show nothing.
void SEL_output_status_message(int status) {
  if (status < 0 || status >= static_cast<int>(STATUS_TEXTS.size()))
    return;
  // Status 1 alone clears the status area, and only when the display supplies a clear procedure;
  // the other null entries leave the area as it stands.
  if (status == 1) {
    if (STUB_mtClearStatusArea_fn_t clear = STUB_ask_mtClearStatusArea_fp())
      clear();
    return;
  }
  const char *text = STATUS_TEXTS[static_cast<std::size_t>(status)];
  STUB_mtStatusArea_fn_t show = STUB_ask_mtStatusArea_fp();
  // Nothing is shown when the outcome has no text or the display gives no procedure to show it.
  if (text == nullptr || show == nullptr)
    return;
  KVUI_begin_transient_status();
  show(text);
  KVUI_end_transient_status();
}
