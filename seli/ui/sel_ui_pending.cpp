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

namespace {
struct state_s {
  int toolbar_updates = 0;
  int macro_prefs_flags = 0;
  int type_filter_index = 0;
  // A type-filter index to put back at the next toolbar update of its context.
  struct {
    bool pending = false;
    int index = 0;
    KVUI_selection_s *context = nullptr;
  } deferred;
};
state_s s;
const kvui::session_registration reg{"selection ui", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};
} // namespace

void SEL_update_toolbar(KVUI_selection_s *context, int, int, int, int) {
  ++s.toolbar_updates;
  if (s.deferred.pending && s.deferred.context == context)
    s.type_filter_index = s.deferred.index;
  s.deferred = {};
}
int SEL__ask_toolbar_update_count() { return s.toolbar_updates; }

// The macro engine keeps no preferences flag yet: the calls are counted.
void SEL_set_macro_sel_prefs_flag() { ++s.macro_prefs_flags; }
int SEL__ask_macro_sel_prefs_count() { return s.macro_prefs_flags; }
// No edge-highlight toggle buttons exist yet.
void SEL_process_edge_highlight_button() {}


void SEL_register_error_table() {
  // Texts whose arguments are known only when raised are registered then.
  static const struct {
    int code;
    const char *text;
  } table[] = {
      {SEL_ERR_LIST_FULL, "Not enough memory allocated for selected objects!"},
      {SEL_ERR_HEAD_NULL, "NULL selection data sent to SEL_find_head_of_list"},
      {SEL_ERR_HEAD_CORRUPT, "Corrupt selection list found in SEL_find_head_of_list"},
      {SEL_ERR_NEXT_NULL, "NULL selection list sent to SEL_find_next_in_list"},
      {SEL_ERR_TAIL_NULL, "NULL selection list sent to SEL_find_tail_of_list"},
      {SEL_ERR_FIND_NULL, "NULL selection list sent to SEL_find_in_list"},
      {SEL_ERR_SCOPE_NOT_VALID, "Selection scope not valid"},
      {SEL_ERR_SCOPE_STACK_FULL, "Selection scope stack not large enough"},
      {SEL_ERR_SET_DEFAULTS_NULL, "NULL selection structure sent to SEL_set_defaults"},
  };
  for (const auto &entry : table)
    ERROR_register_message(entry.code, entry.text);
}

// No tabular note can be picked before tabular-note selection exists.
int SEL_tabnot_gesture_cb(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) { return 0; }
bool SEL_tabnot_drag_filter_cb(KVUI_selection_s *, tag_t) { return false; }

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
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, context, &response, &attributes);
  if (response == MT_RESPONSE_OK && SEL_ask_num_objects_in_list(&context->selected_list) > 0)
    return 3;
  return response;
}

// The selection toolbar has no chaining button yet.
bool SEL_ask_toolbar_chaining() { return false; }

// The selection toolbar's type-filter box does not exist yet: the index is
// kept, so that a caller that sets the filter up again can put it back; a
// deferred index is put back at the next toolbar update of the context
// current when it was asked for.
int SEL_ask_type_filter_index() { return s.type_filter_index; }
void SEL_set_type_filter_index(int index, int, int deferred) {
  if (deferred != 0) {
    s.deferred.pending = true;
    s.deferred.index = index;
    s.deferred.context = SEL_ask_current_selection_context();
    return;
  }
  s.type_filter_index = index;
  SEL_type_filter_select(index);
}

namespace {

// The owner one level above an object in the model's data.
tag_t owner_one_level_up(tag_t object) {
  if (const tag_t group = GROUP_ask_first_owning_group(object); group != NULL_TAG)
    return group;
  if (const tag_t udo = UDOBJ_ask_owning_udo(object); udo != NULL_TAG)
    return udo;
  return MODL_ask_feature_of_rm_entity(object);
}

} // namespace

void SEL_up_one_level(KVUI_selection_s *context, const SEL_selected_object_s *object,
                      SEL_selected_object_s *parent) {
  if (parent == nullptr)
    return;
  *parent = SEL_selected_object_s{};
  if (context == nullptr || object == nullptr || object->eid == NULL_TAG)
    return;
  const tag_t owner = owner_one_level_up(object->eid);
  if (owner == NULL_TAG || owner == object->eid)
    return;
  SEL_initialize_selected_object_full(parent, owner);
  parent->view = object->view;
  for (int i = 0; i < 3; ++i)
    parent->point[i] = object->point[i];
  SEL_selected_object_s *listed = nullptr;
  if (SEL_find_in_list(&context->selected_list, object->eid, &listed)) {
    SEL_selected_object_s taken = *listed;
    taken.tool_data = nullptr;
    SEL_remove_object_from_list(&context->selected_list, listed);
    SEL_unhighlight_single(&taken);
  }
  SEL_selected_object_s *already = nullptr;
  if (!SEL_find_in_list(&context->selected_list, owner, &already)) {
    SEL_add_to_list(&context->selected_list, parent);
    SEL_highlight_single(parent);
  }
}
