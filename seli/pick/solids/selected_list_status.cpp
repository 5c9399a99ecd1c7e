// Whether an object's place on the selected list lets it be picked: a
// single deselection wants listed objects, a pick of any object takes
// everything, and otherwise a listed object is offered again only to a
// double click that the gesture engine expects.
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

bool SEL__test_selected_list_status(KVUI_selection_s *context, tag_t object, bool double_click) {
  if (context == nullptr)
    return false;
  tag_t adjusted = object;
  SEL_adjust_for_context_scope(context, object, &adjusted);
  SEL_selected_object_s *found = nullptr;
  const bool listed = SEL_find_in_list(&context->selected_list, adjusted, &found);
  if (context->options_mask & SEL_OPT_DESELECT)
    return listed;
  if (context->options_mask & SEL_OPT_HILITED_OK)
    return true;
  return !listed || (double_click && GIT_is_dbclick_candidate(context, object));
}
