// Pending: application profiles, layouts, profile contents, the repository and roles, as far as the command model calls them.
#include "kvui/customize/actions/amx_actions_internal.h"

#include <kvui/desc.h>

namespace kvui::amx {

// No application has a profile yet: entering one seeds and loads nothing,
// leaving one stores and unloads nothing.
void load_application_profile(const char *) {}
void store_application_profile(const char *) {}
void unload_application_profile(const char *) {}

// No layout records a visibility yet.
bool stored_visibility(const AMX__action_list_s *, bool *) { return false; }
void store_visibility(const AMX__action_list_s *, bool) {}
void record_code_toolbar(AMX__action_list_s *) {}

// No profile content or role restores anything; the marks stay for the
// records' own reset callbacks.
void apply_contents_for_reset(AMX__action_list_s *) {}
void reset_action_from_contents(AMX__action_s *, std::uint32_t *, std::uint32_t *) {}
void reset_item_from_contents(AMX__action_item_s *, std::uint32_t *) {}
void clear_custom_action_edits(AMX__action_s *, std::uint32_t, std::uint32_t) {}

// A cascade or drop-down and the list of the same identifier that it opens.
namespace {
AMX__action_s *create_linked(AMX__action_s *action, AMX__action_list_s *list, int origin,
                             const char *title) {
  if (action == nullptr || list == nullptr) {
    AMX__destroy_action(action);
    AMX__destroy_action_list(list);
    return nullptr;
  }
  action->origin = origin;
  list->origin = origin;
  AMX__set_cascade_list(action, list);
  AMX__set_action_sensitivity(action, true);
  AMX__set_action_title(action, DESC_translate_string(title));
  return action;
}
} // namespace

AMX__action_s *create_my_menu(const char *id, int origin) {
  return create_linked(AMX__create_cascade_action(id), AMX__create_popup_menu(id), origin, "My Menu");
}

AMX__action_s *create_my_dropdown(const char *id, int origin) {
  return create_linked(AMX__create_substdropdown_action(id), AMX__create_popup_bar(id), origin,
                       "My Drop-down");
}

AMX__action_s *create_user_command(const char *id, int origin) {
  AMX__action_s *action = AMX__create_usrcmd_action(id);
  if (action != nullptr)
    action->origin = origin;
  return action;
}

} // namespace kvui::amx
