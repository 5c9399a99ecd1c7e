// An object the model deletes leaves the selection: every list of every
// context the stacks hold (selected, deselected, candidates), the
// persistent list, and the preselection with its highlight. The
// object-manager copy of the persistent list loses it by itself: its
// entries go with the objects they name.
#include <kvui/git_context.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pscm.h>

#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include "seli/model/sel_stack_internal.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

bool holds_objects(const SEL_list_s &list) { return list.objs != nullptr && list.num_objs > 0; }

// The live record before the list's last record of `tag`, null for none.
tag_t tag_before(const SEL_list_s &list, tag_t tag) {
  int slot = list.next_slot - 1;
  while (slot >= 0 && list.objs[slot].eid != tag)
    --slot;
  for (--slot; slot >= 0; --slot)
    if (list.objs[slot].eid != NULL_TAG)
      return list.objs[slot].eid;
  return NULL_TAG;
}

// Every record of the tag leaves the list, without reports: nobody is to
// be handed the object again.
void drop_from(SEL_list_s *list, tag_t tag) {
  SEL_selected_object_s *found = nullptr;
  while (holds_objects(*list) && SEL_find_in_list(list, tag, &found)) {
    sel::remove_quietly(list, found);
    found = nullptr;
  }
}

void drop_candidates(KVUI_selection_s *context, tag_t tag) {
  SEL_selected_object_s *found = nullptr;
  while (holds_objects(context->q_cand_list) && SEL_find_in_list(&context->q_cand_list, tag, &found)) {
    SEL_remove_sel_candidate(context, found);
    found = nullptr;
  }
}

// Whether the context had the object preselected.
bool drop_from_context(KVUI_selection_s *context, tag_t tag) {
  if (context->last_object == tag)
    context->last_object = holds_objects(context->selected_list)
                               ? tag_before(context->selected_list, tag)
                               : NULL_TAG;
  drop_from(&context->selected_list, tag);
  drop_from(&context->deselected_list, tag);
  // The candidates of a confirmation on screen stay as they are (it counts
  // them by place); the confirmation no longer offers the object.
  if (!GIT_is_qp_active())
    drop_candidates(context, tag);
  if (context->candidate.eid == tag)
    context->candidate.eid = NULL_TAG;
  if (context->presel.eid != tag)
    return false;
  context->presel.eid = NULL_TAG;
  GIT_set_cursor_tip(context, 0);
  return true;
}

void object_deleted(MODEL_tag_t tag) {
  if (tag == NULL_TAG)
    return;
  PSCM_object_deleted(tag);
  bool preselected = false;
  sel::for_each_stacked_context([&](KVUI_selection_s *context) {
    preselected = drop_from_context(context, tag) || preselected;
  });
  if (preselected)
    SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  // A highlight that stays while the feedback is held (a list of
  // candidates is up) goes for this object alone.
  if (DISPLAY_is_superhilite(tag)) {
    SEL_selected_object_s object{};
    int type = 0, subtype = 0;
    SEL_ask_entity_type_and_subtype(tag, &type, &subtype);
    SEL_initialize_selected_object(&object, tag, type, subtype);
    SEL_set_superhilite(&object, false);
  }
  SEL__clear_picken_cache();
}

} // namespace

namespace sel {

void listen_for_deleted_objects() { UPDATE_add_delete_cb(object_deleted); }

} // namespace sel
