// The persistent selection list: the selected list of the persistent
// context, read and changed for its clients, the stacks and the selection
// user interface, with its undo copy and its retained copy.
#include <cstring>

#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include "seli/model/lists/sel_list_walk.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

namespace {

constexpr int FEATURE = 205, COMPONENT = 63;
constexpr std::uint16_t ON_PERSISTENT_LIST = 0x40;

// 0 names the current selection context and 1 the persistent one; any other value, or a missing
// context, gives null.
SEL_list_s *list_of(int which) {
  KVUI_selection_s *context = which == 0   ? SEL_ask_current_selection_context()
                              : which == 1 ? SEL_ask_persistent_context()
                                           : nullptr;
  return context != nullptr ? &context->selected_list : nullptr;
}

SEL_list_s *persistent_list() { return list_of(1); }

bool any_tool_data(SEL_list_s *list) {
  // The walk starts from a null cursor, so the whole list is searched, and the first record
  // holding tool data ends it.
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(list, &cursor))
    if (cursor->tool_data != nullptr)
      return true;
  return false;
}

// The copy as its feature (type 205, subtype 0).
void make_feature(SEL_selected_object_s *copy, tag_t feature) {
  copy->eid = feature;
  copy->type = FEATURE;
  copy->subtype = 0;
}

} // namespace

bool SEL_PSCM_pers_is_active() {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  // True only when a persistent context exists and is also the current one.
  return persistent != nullptr && SEL_ask_current_selection_context() == persistent;
}

int SEL_PSCM_for_all_in_list(int which, SEL_PSCM_apply_fn_t fn, void *data) {
  SEL_list_s *list = list_of(which);
  if (fn == nullptr || list == nullptr)
    return 0;
  // The count is taken before fn runs, so the return is the size the list had when the walk began.
  const int count = SEL_ask_num_objects_in_list(list);
  SEL_apply_to_list(list, fn, data, false);
  return count;
}

bool SEL_PSCM_find_next_in_list(int which, SEL_selected_object_s **cursor) {
  SEL_list_s *list = list_of(which);
  return list != nullptr && cursor != nullptr && SEL_find_next_in_list(list, cursor);
}

int SEL_PSCM_ask_num_objects_in_list(int which) {
  return SEL_ask_num_objects_in_list(list_of(which));
}

int SEL_PSCM_ask_persistent_count() { return SEL_ask_num_objects_in_list(persistent_list()); }

int SEL_PSCM_ask_tags_in_persistent_list(unsigned **out) {
  if (out == nullptr)
    return 0;
  *out = nullptr;
  SEL_list_s *list = list_of(0);
  const int count = SEL_ask_num_objects_in_list(list);
  // An empty list leaves *out null and allocates nothing.
  if (count == 0)
    return 0;
  auto *tags = static_cast<unsigned *>(SM_alloc_persistent(sizeof(unsigned) * count));
  int n = 0;
  SEL_selected_object_s *cursor = nullptr;
  // The array is sized by the count, and the walk stops at whichever ends first, so n is the
  // number of slots filled.
  while (n < count && SEL_find_next_in_list(list, &cursor))
    tags[n++] = cursor->eid;
  *out = tags;
  return n;
}

unsigned SEL_PSCM_ask_tag_in_persistent_list(int n) {
  SEL_list_s *list = list_of(0);
  // n counts records from 0 with holes skipped; past the end, NULL_TAG is returned.
  const SEL_selected_object_s *record = SEL__record_at(list, n);
  return record != nullptr ? record->eid : NULL_TAG;
}

int SEL_PSCM_ask_psl_obj_category() {
  SEL_list_s *list = persistent_list();
  SEL_selected_object_s *first = nullptr;
  if (list == nullptr || !SEL_find_next_in_list(list, &first))
    return 0;
  // The category is judged by the first record alone: 2 for a feature, 3 for a component, 1 for
  // anything else, and 0 when the list is empty or missing.
  return first->type == FEATURE ? 2 : first->type == COMPONENT ? 3 : 1;
}

bool SEL_is_obj_non_selectable(unsigned tag) { return OCC_is_part_occurrence(tag); }

bool SEL_PSCM_add_obj_to_psl(SEL_selected_object_s *object, int flags) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  KVUI_selection_s *current = SEL_ask_current_selection_context();
  // The add is refused when another context is current; having no current context at all is
  // allowed.
  if (object == nullptr || persistent == nullptr || (current != nullptr && current != persistent))
    return false;
  const int mode = SEL_ask_current_mode_ix();
  SEL_selected_object_s copy = *object;
  copy.int_flag |= ON_PERSISTENT_LIST;
  // Modes 0 and 3 take anything as it is, mode 1 takes a feature unchanged, and mode 2 takes a
  // component unchanged.
  const bool as_is = mode == 0 || mode == 3 || (copy.type == FEATURE && mode == 1) ||
                     (copy.type == COMPONENT && mode == 2);
  if (!as_is) {
    const tag_t feature = MOD_UI_ask_frec_of_disp_entity(copy.eid);
    // Flag bit 1 in mode 1 promotes a displayed entity to its feature. Example: in mode 1 with
    // flags 1, an edge whose feature is F becomes F with type 205, subtype 0.
    if ((flags & 1) != 0 && mode == 1 && feature != NULL_TAG) {
      make_feature(&copy, feature);
    } else {
      // Without flag bit 2, no other conversion may be tried.
      if ((flags & 2) == 0)
        return false;
      // Flag bit 4 turns a feature into its first general object, with that object's type and
      // subtype.
      if ((flags & 4) != 0 && copy.type == FEATURE) {
        const std::vector<tag_t> general = MODL_ask_general_objects_of_feature(copy.eid);
        if (!general.empty()) {
          int type = 0, subtype = 0;
          RM_ask_entity_type_and_subtype(general.front(), &type, &subtype);
          copy.eid = general.front();
          copy.type = static_cast<std::int16_t>(type);
          copy.subtype = static_cast<std::int16_t>(subtype);
        }
      } else if ((flags & 4) == 0 && copy.type != FEATURE && copy.type != COMPONENT &&
                 feature != NULL_TAG) {
        make_feature(&copy, feature);
      }
      // A copy that is still a component, or still a feature under bit 4 because no general object
      // was found, is refused.
      if (copy.type == COMPONENT || (copy.type == FEATURE && (flags & 4) != 0))
        return false;
    }
  }
  // Only on success is the caller's object overwritten with the copy, including flag 0x40 and any
  // promotion.
  SEL_add_to_list(&persistent->selected_list, &copy);
  sel::highlight_object(&copy);
  *object = copy;
  return true;
}

bool SEL_PSCM_retain_psl() {
  SEL_list_s *list = persistent_list();
  SEL_om_selection_list_s *retained = SEL_ask_om_retained_list();
  // An empty list or a missing retained copy leaves the retained copy as it was.
  if (SEL_ask_num_objects_in_list(list) == 0 || retained == nullptr)
    return false;
  // Clients are told before the retained copy is replaced.
  PSCM_persistent_selection_list_retained();
  SEL_clear_om_selection_list(retained);
  SEL_copy_list_to_om(list, retained);
  return true;
}

bool SEL_PSCM_restore_psl() {
  SEL_list_s *list = persistent_list();
  SEL_om_selection_list_s *retained = SEL_ask_om_retained_list();
  if (list == nullptr || retained == nullptr)
    return false;
  // Records are tested again only when visibility has changed, and the change flag is cleared
  // after the test.
  const bool check = DSS_ask_visibility_changed();
  const int added = SEL_update_list_from_om(retained, true, check, list);
  if (check)
    DSS_clear_visibility_changed();
  // True when at least one record went back on the list.
  return added > 0;
}

void SEL_PSCM_clear_psls(bool unhighlight, bool report_each, bool clear_retained,
                         bool tell_clients) {
  SEL_list_s *list = persistent_list();
  // One deselect-all report instead of one per object: it names what went.
  SEL_list_s gone{};
  // A copy is made before freeing, so the single report can still name every object that went.
  const bool report_once = !report_each && SEL_ask_num_objects_in_list(list) > 0;
  if (report_once) {
    SEL_initialize_selection_list(&gone);
    SEL_copy_selection_list(list, &gone);
  }
  // Clients are told before the list is freed.
  if (tell_clients)
    PSCM_persistent_selection_list_cleared();
  SEL__free_list(list, unhighlight, report_each);
  SEL_clear_om_selection_list(SEL_ask_om_persistent_list());
  if (clear_retained) {
    SEL_clear_om_selection_list(SEL_ask_om_retained_list());
    // UI_SC_free_all(3) runs only when the retained copy is cleared; SEL_PSCM_restore_undo_copy
    // uses 2.
    UI_SC_free_all(3);
  }
  if (report_once) {
    if (KVUI_selection_s *persistent = SEL_ask_persistent_context())
      GIT_report_deselect_all(persistent, &gone);
    // The copy's records are freed after the report.
    SEL__free_list_items(&gone);
  }
}

void SEL_PSCM_remove_tool_data() {
  // The copies hold no tool data; the list frees what its records own.
  SEL_list_s *list = persistent_list();
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(list, &cursor)) {
    // Every record's tool data is freed and its pointer nulled, so no record keeps a pointer to
    // freed data.
    SM_free(cursor->tool_data);
    cursor->tool_data = nullptr;
  }
}

bool SEL_PSCM_ask_tool_data(int where) {
  if (where != 1 && where != 3)
    return false; // the retained copy never holds tool data
  return any_tool_data(persistent_list());
}

void SEL_PSCM_add_to_om_psl(const SEL_selected_object_s *object) {
  SEL_add_to_om_list(object, SEL_ask_om_persistent_list());
}

bool SEL_PSCM_remove_from_om_psl(const SEL_selected_object_s *object) {
  return SEL_remove_from_om_list(object, SEL_ask_om_persistent_list());
}

void SEL_PSCM_restore_undo_copy() {
  SEL_list_s *list = persistent_list();
  SEL_om_selection_list_s *undo_copy = SEL_ask_om_persistent_list();
  if (list == nullptr || undo_copy == nullptr)
    return;
  // The list is freed without unhighlighting or reports; the replay below highlights what returns.
  SEL__free_list(list, false, false);
  SEL_om_selection_list_s *held = SEL_create_om_selection_list();
  // The entries are moved out first because adding to the persistent list changes the undo copy,
  // and replaying from the undo copy directly would change the entries being read.
  SEL_move_om_list(undo_copy, held);
  // The held list is deleted on both paths, and an exception is rethrown after the delete.
  try {
    SEL_update_list_from_om(held, true, false, list);
  } catch (...) {
    SEL_delete_om_selection_list(held);
    throw;
  }
  SEL_delete_om_selection_list(held);
  UI_SC_free_all(2);
}

int SEL_PSCM_set_gesture_mask(int mask) {
  if (KVUI_selection_s *persistent = SEL_ask_persistent_context())
    GIT_set_gesture_mask(persistent, static_cast<std::uint32_t>(mask));
  // Always returns 0, whether or not a persistent context exists.
  return 0;
}
