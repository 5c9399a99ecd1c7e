// The status-line summary of each selection change: what happened to the
// object just picked, or how many objects a rectangle or a chain took, and
// the new total.
#include <string>

#include "kvui/base/reports.h"
#include "modeldoc/model/model.h"
#include "rendersvc/stub.h"
#include "commonkit/stub.h"
#include "modeldoc/model/entity_types.h"
#include "seli/model/messages/sel_messages_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/macro.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_pscm.h>

namespace {

constexpr int GESTURE_SELECT_RECT_BIT = 5;
constexpr int SEL_OPTION_NO_STATUS_BIT = 0;

bool wants_status(const KVUI_selection_s *c) {
  // A context with a dialog procedure always gets status text; any other needs bit 5 of its type
  // set and the no-status option clear.
  if (c->appl_dialog_proc != nullptr)
    return true;
  return ((c->type >> GESTURE_SELECT_RECT_BIT) & 1u) != 0 &&
         !sel::flag(c, SEL_OPTION_NO_STATUS_BIT);
}

// The owner a modelling entity linked to or owned by a user-defined object
// names, else "in group" for a group member; empty for none.
std::string qualifier(tag_t object) {
  if (RM_is_rm_object(object) && UDOBJ_is_owned(object)) {
    const std::string owner = sel::type_name(UDOBJ_ask_owning_udo(object));
    // An owner without a type name still gives a non-empty qualifier, a single space, so the
    // parentheses are shown.
    return owner.empty() ? " " : owner;
  }
  return GROUP_is_member_of_some_group(object) ? "in group" : "";
}

std::string single_pick_text(const KVUI_selection_s *c, int count) {
  const tag_t object = c->candidate.eid;
  const std::string type = sel::type_name(object);
  const std::string name = sel::entity_name(object);
  // Gesture 10 counts as a single deselect.
  const bool deselect = c->g == DESELECT_SINGLE || c->g == 10;
  const std::string verb = deselect ? "deselected" : "selected";
  const std::string q = deselect ? "" : qualifier(object);
  std::string text = type;
  if (!name.empty())
    text += " '" + name + "'";
  if (!q.empty())
    text += " (" + q + ")";
  text += " " + verb;
  // The total is added for every deselect and for a select that leaves more than one object.
  // Example: type T named N picked into an empty list gives "T 'N' selected", and a second pick
  // gives "... selected - total 2".
  if (deselect || count > 1)
    text += " - total " + std::to_string(count);
  return text;
}

void show(const std::string &text) {
  // Nothing is shown when no status function is provided.
  if (STUB_mtStatusArea_fn_t status = STUB_ask_mtStatusArea_fp())
    status(text.c_str());
}

void clear_status() {
  if (STUB_mtClearStatusArea_fn_t clear = STUB_ask_mtClearStatusArea_fp())
    clear();
}

} // namespace

void SEL_output_status_info(KVUI_selection_s *context, int previous_count) {
  if (context == nullptr || !wants_status(context))
    return;
  // A live candidate that may not be selected gets no text, and the old status stays.
  if (OM_is_object_alive(context->candidate.eid) && SEL_is_obj_non_selectable(context->candidate.eid))
    return;
  const int count = SEL_ask_num_objects_in_list(&context->selected_list);
  std::string text;
  switch (context->g) {
  case SELECT_SINGLE:
  case RESELECT_SINGLE:
  case DESELECT_SINGLE:
  case 9:
  case 10: text = single_pick_text(context, count); break;
  case SELECT_RECT:
  case 27: {
    // Rectangle picks report the gain, and from an empty list the total is left out because it
    // equals the gain. Example: 3 objects before and 8 after give "5 objects selected  - total 8".
    const int n = count - previous_count;
    text = previous_count == 0
               ? std::to_string(n) + " objects selected"
               : std::to_string(n) + " objects selected  - total " + std::to_string(count);
    break;
  }
  case DESELECT_RECT:
  case 28:
    // The number reported is the loss, previous count minus current count.
    text = std::to_string(previous_count - count) + " objects deselected  - total " +
           std::to_string(count);
    break;
  case SELECT_CHAIN:
    text = std::to_string(count - previous_count) +
           (context->candidate.type == RM_SOLID_TYPE ? " edges" : " curves") + " chained - total " +
           std::to_string(count);
    break;
  // Any other gesture clears the status line instead of showing text.
  default: clear_status(); return;
  }
  show(text);
}

void SEL_output_macro_sync_error() {
  MACRO_sync_error("Selection Processor", nullptr, "an object to have been selected",
                   "no object selected");
}
