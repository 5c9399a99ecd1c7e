// "Inherit From Object": while the picker runs, a selection context of its
// own takes single picks in the graphics window; with the toggle on, the
// picked object's colour is picked in the cube.
#include "kvui/toolkit/colour/colour_internal.h"

#include <iterator>
#include <utility>

#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include <kvui/git.h>
#include <kvui/sel.h>

namespace kvui::colour {
namespace {

constexpr int INHERIT_SCOPE = 3;
constexpr std::uint32_t INHERIT_OPTIONS = 0x800000;
// Selection type while the toggle is on. The graphics-window engine takes a
// click only with the single-select gesture bit, so that bit goes with it.
constexpr std::uint32_t INHERIT_TYPE = 4u | (1u << SELECT_SINGLE);
constexpr int INHERIT_KINDS[] = {14, 198, 191, 232, 237, 238, 134, 248, 158, 87, 86, 88, 98, 90, 99, 145, 97};
constexpr int EXCLUDED_KINDS[] = {15};

struct state_s {
  KVUI_selection_s *context = nullptr;
  int scope = 0;
  int shadow_scope = 0;
};
state_s s;
const session_registration reg{"colour picker inherit", [] { s = state_s{}; }, kvui::reset_phase::normal,
                               [] { return kvui::record_digest(s); }};

// The context's end puts the default scopes back.
void restore_scopes(int, int, void *) {
  SEL_set_default_scope(s.scope);
  SEL_set_default_shadow_scope(s.shadow_scope);
}

// The object picked last stays the only one selected; its colour is taken
// when it is displayed.
int inherit_gesture(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) {
  if (s.context == nullptr)
    return 0;
  SEL_list_s *list = &s.context->selected_list;
  SEL_selected_object_s *last = nullptr;
  if (!SEL_find_tail_of_list(list, &last))
    return 0;
  const tag_t kept = last->eid;
  // One walk from the head: a removal leaves a hole that the next step
  // passes over, where asking for the head again would pass over every
  // hole made so far.
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(list, &cursor) && cursor->eid != kept) {
    DSS_HILT_highlight(cursor->eid, false);
    SEL_remove_object_from_list(list, cursor);
  }
  MODEL_display_attributes_s attributes{};
  if (ES_ask_display_attributes(kept, &attributes) && !attributes.blanked)
    inherit_colour(attributes.colour);
  return 0;
}

} // namespace

void start_inherit_context() {
  if (s.context != nullptr)
    return;
  s.scope = SEL_ask_default_scope();
  s.shadow_scope = SEL_ask_default_shadow_scope();
  SEL_set_default_scope(INHERIT_SCOPE);
  s.context = SEL_push_current_selection(0, false, false, restore_scopes, nullptr, nullptr);
  if (s.context == nullptr) {
    restore_scopes(0, 0, nullptr);
    return;
  }
  GIT_register_gesture_cb(s.context, inherit_gesture);
  SEL_set_options_mask(s.context, INHERIT_OPTIONS);
  SEL_filter_s *filter = &s.context->filter;
  SEL_enable_all_std_types(filter);
  SEL_enable_rm_types(filter, static_cast<int>(std::size(INHERIT_KINDS)), INHERIT_KINDS);
  SEL_enable_all_faces(filter, false);
  SEL_disable_rm_types(filter, static_cast<int>(std::size(EXCLUDED_KINDS)), EXCLUDED_KINDS);
  SEL_disable_confirmation(s.context);
  SEL_set_type(s.context, view().inherit ? INHERIT_TYPE : 0);
}

void set_inherit_type(bool on) {
  if (s.context != nullptr)
    SEL_set_type(s.context, on ? INHERIT_TYPE : 0);
}

void forget_inherit_context() { s.context = nullptr; }

void end_inherit_context() {
  KVUI_selection_s *context = std::exchange(s.context, nullptr);
  if (context == nullptr)
    return;
  SEL_free_list(&context->selected_list, true);
  SEL_pop_current_selection(context);
}

} // namespace kvui::colour
