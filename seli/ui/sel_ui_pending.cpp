// Stands for the selection user interface (toolbar, tabular notes) until
// it is built: it keeps nothing on screen.
#include "basesvc/errors/error.h"
#include "featmodel/modl/features.h"
#include "modeldoc/model/model.h"
#include "kvui/base/session_state.h"
#include <kvui/evt.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_inherit.h>
#include <kvui/sel_ui.h>
#include "kvui/base/test_hooks.h"


// Returns 3 when the context ends with objects selected and 2 when inheriting brought none. A
// context that is not live gets cancel; otherwise the event loop's response is returned. When
// inheriting, a target count of one or less is passed as 0.
int select_class(const char *, const char *, KVUI_selection_s *context, int, bool allow_inherit,
                 bool) {
  if (!SEL_is_live_context(context))
    return MT_RESPONSE_CANCEL;
  // What the user selected first goes to the command when it can use it.
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  if (allow_inherit && persistent != nullptr && persistent != context &&
      SEL_ask_num_objects_in_list(&persistent->selected_list) > 0) {
    const int maximum = context->num_to_select > 1 ? context->num_to_select : 0;
    return SEL_inherit_persistent_list(0, maximum, context) > 0 ? 3 : 2;
  }
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  // The modal loop fills response; OK becomes 3 only when something is selected.
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, context, &response, &attributes);
  if (response == MT_RESPONSE_OK && SEL_ask_num_objects_in_list(&context->selected_list) > 0)
    return 3;
  return response;
}

namespace {

// The owner one level above an object in the model's data.
tag_t owner_one_level_up(tag_t object) {
  // A group is asked first, then a user-defined object, then a feature; the first owner found
  // wins.
  if (const tag_t group = GROUP_ask_first_owning_group(object); group != NULL_TAG)
    return group;
  if (const tag_t udo = UDOBJ_ask_owning_udo(object); udo != NULL_TAG)
    return udo;
  return MODL_ask_feature_of_rm_entity(object);
}

} // namespace

void SEL_up_one_level(KVUI_selection_s *context, const SEL_selected_object_s *object,
                      SEL_selected_object_s *parent) {
  // parent is cleared before any other check, so every early return leaves it empty. A null parent
  // does nothing.
  if (parent == nullptr)
    return;
  *parent = SEL_selected_object_s{};
  if (context == nullptr || object == nullptr || object->eid == NULL_TAG)
    return;
  const tag_t owner = owner_one_level_up(object->eid);
  // An object with no owner, or that owns itself, leaves parent empty.
  if (owner == NULL_TAG || owner == object->eid)
    return;
  SEL_initialize_selected_object_full(parent, owner);
  parent->view = object->view;
  for (int i = 0; i < 3; ++i)
    parent->point[i] = object->point[i];
  SEL_selected_object_s *listed = nullptr;
  // The list entry is copied before it is removed so that it can still be unhighlighted; tool_data
  // is cleared on the copy.
  if (SEL_find_in_list(&context->selected_list, object->eid, &listed)) {
    SEL_selected_object_s taken = *listed;
    taken.tool_data = nullptr;
    SEL_remove_object_from_list(&context->selected_list, listed);
    SEL_unhighlight_single(&taken);
  }
  SEL_selected_object_s *already = nullptr;
  // The owner is added and highlighted only when it is not already in the list, so it is never
  // listed twice.
  if (!SEL_find_in_list(&context->selected_list, owner, &already)) {
    SEL_add_to_list(&context->selected_list, parent);
    SEL_highlight_single(parent);
  }
}
