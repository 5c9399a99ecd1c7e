// The global context's popup: the object-specific popup of what the user
// has selected, when it is asked for over nothing or over a selected
// object; over an object that is not selected there is none.
#include <source_location>

#include "kvui/base/reports.h"
#include <kvui/git.h>
#include <kvui/sel.h>

namespace {

void global_popup_cb(KVUI_selection_s *context, GIT_popup_event_s *event, void *,
                     DYN_POP_manager_list_s **popup) {
  if (popup != nullptr)
    *popup = nullptr;
  if (context == nullptr || event == nullptr || popup == nullptr)
    return;
  const tag_t object = event->object;
  SEL_list_s *list = &context->selected_list;
  SEL_selected_object_s *cursor = nullptr;
  if (object != NULL_TAG && !SEL_find_in_list(list, object, &cursor))
    return;
  const KVUI_selection_s *persistent = SEL_ask_persistent_context();
  if (persistent == nullptr || persistent->selected_list.num_objs == 0)
    kvui::report(std::source_location::current(), "Asked for dynamic popup with nothing selected");
  DYN_POP_manager_list_s *built = nullptr;
  if (GS_build_popup(list, &built, false, GS_MB3_POPUP_LOCATION) != 0) {
    kvui::note("Object specific popup requested but no objects were selected.");
    return;
  }
  *popup = built;
}

} // namespace

void SEL_register_std_gs_popup_cb(KVUI_selection_s *context) {
  GIT_register_popup_callback(context, global_popup_cb, nullptr, nullptr);
}
