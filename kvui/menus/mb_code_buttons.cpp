// Buttons that code makes rather than menu files: invisible buttons (a
// command with no visible item that the state manager still follows) and
// the buttons of code-defined menus, whose functions run as legacy actions.
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kvui/base/release.h"
#include "kvui/menus/mb_earlier_hooks.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/actions/mb_runners.h"
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/menus/menubar_lifetime.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/desc.h>
#include <kvui/mb_edits.h>
#include <kvui/sm_ui.h>

using namespace kvui::menus;

namespace {

// Invisible buttons follow this button of their application.
constexpr int INVISIBLE_ANCHOR = 1025;
// The list of created buttons grows in these steps.
constexpr int CREATION_EDIT_STEP = 25;
// The base application without a part: only its own post-load callbacks
// run for it.
constexpr int APPLICATION_NO_PART = 80;

struct edit_free {
  void operator()(MB_menubar_edit_s *edit) const {
    MB_free_menubar_edit_data(edit);
    delete edit;
  }
};
using edit_t = std::unique_ptr<MB_menubar_edit_s, edit_free>;

edit_t fresh_edit() {
  edit_t edit(new MB_menubar_edit_s);
  MB_init_menubar_edit_data(edit.get());
  return edit;
}

struct state_s {
  std::deque<legacy_s> legacy; // never moved: actions point at them
  int legacy_actions = 0;      // LegacyAction_%d
  // What the menus being created for an application made: the
  // application's edit data with a list of its own, where invisible
  // buttons record themselves.
  std::optional<int> creation_application;
  edit_t creation = fresh_edit();
  struct post_load_s {
    bool done = false;
    MB_post_load_fn_t function = nullptr;
    int application = 0;
  };
  std::vector<post_load_s> post_load;
};
state_s s;

const kvui::session_registration reg{"menubar code buttons", [] { s = state_s{}; }};

MB_button_instance_s *existing_instance(MB_menubar_data_s *menubar, const char *name,
                                        int application) {
  int id = 0;
  if (name == nullptr || !MB_is_defined_button(name, &id))
    return nullptr;
  return MB__find_button_instance(menubar, id, application, false);
}

// The earlier release runs a code-defined button through its native
// callback, which finds the button's instance for its toggle state.
MB_cb_status_t run_legacy_action(int id, void *client_data, void *info) {
  if constexpr (kvui::earlier_release) {
    const legacy_s &legacy = *static_cast<const legacy_s *>(client_data);
    return kvui::menus::earlier_hooks.legacy_button_callback(id, legacy.function, legacy.client_data);
  }
  return MB__run_legacy_action(id, client_data, info);
}

} // namespace

bool MB_create_invisible_button(MB_menubar_data_s *menubar, const char *name,
                                const char *popup_label, const char *bitmap) {
  if (menubar == nullptr)
    return false;
  const int application = current_application();
  if (existing_instance(menubar, name, application) != nullptr)
    return false;
  // The anchor is looked for first, so a refusal leaves no half-made button.
  MB_button_instance_s *anchor =
      MB__find_button_instance(menubar, INVISIBLE_ANCHOR, application, false);
  if (anchor == nullptr)
    return false;
  MB_button_instance_s *instance = nullptr;
  if (MB__new_instance_and_button(menubar, application, MB_TYPE_BUTTON, name, "Invisible", &instance) !=
      MB_RESULT_OK) {
    remove_instance(instance);
    return false;
  }
  MB_button_attributes_s *attributes = instance->attributes;
  instance->shown = true;
  instance->suppressed = false;
  attributes->hidden = true;
  attributes->invisible = true;
  instance->popup_label = popup_label != nullptr ? DESC_translate_string(popup_label) : "";
  instance->bitmap = bitmap != nullptr ? bitmap : "";
  MB__apply_std_registration(attributes);
  MB__insert_child(anchor->parent, anchor, instance);
  if (menubar->native_list != nullptr)
    build_native_menus(menubar);
  MB_button_edit_s record{};
  MB_init_button_edit(&record, MB_EDIT_SHOW, MB_EDIT_WAS_HIDDEN, instance);
  append_edit(s.creation->edits, record, CREATION_EDIT_STEP);
  MB_set_sensitivity(menubar, attributes->button_id, true);
  STATE_register_invisible_button(attributes);
  return true;
}

void MB_store_app_id_for_creation(int application, const MB_menubar_edit_s *edits) {
  edit_t kept = fresh_edit();
  if (edits != nullptr) {
    kept->file_name = edits->file_name != nullptr ? strdup(edits->file_name) : nullptr;
    kept->merged = edits->merged;
    kept->not_app_popup = edits->not_app_popup;
    kept->menubar_id = edits->menubar_id;
  }
  s.creation = std::move(kept);
  s.creation_application = application;
}

MB_menubar_edit_s *MB_recall_app_id_for_creation(int application) {
  return s.creation_application == application ? s.creation.get() : nullptr;
}

void kvui::menus::forget_created_buttons(const MB_menubar_data_s *menubar) {
  forget_menubar_edits(s.creation->edits, menubar);
}

void MB_register_post_load_callback(MB_post_load_fn_t function, int application) {
  if (function != nullptr)
    s.post_load.push_back({false, function, application});
}

void MB_dispatch_post_load_cbs(int application) {
  // By position: a callback may register another while this runs.
  for (std::size_t i = 0; i < s.post_load.size(); ++i) {
    state_s::post_load_s &record = s.post_load[i];
    const bool for_it = record.application == application ||
                        (record.application == 0 && application != APPLICATION_NO_PART);
    if (record.done || !for_it)
      continue;
    record.done = true;
    const MB_post_load_fn_t function = record.function;
    function(application);
  }
}

MB_button_instance_s *MB_create_legacy_button(MB_menubar_data_s *menubar, int application,
                                              char type, const char *name, const char *label,
                                              bool qj_states, MB_legacy_fn_t function,
                                              void *client_data) {
  if (menubar == nullptr)
    return nullptr;
  if (MB_button_instance_s *found = existing_instance(menubar, name, application))
    return found;
  MB_button_instance_s *instance = nullptr;
  MB__new_instance_and_button(menubar, application, type, name, label, &instance);
  if (qj_states)
    merge_qj_states(instance->attributes);
  if (function != nullptr) {
    legacy_s &legacy = s.legacy.emplace_back(legacy_s{function, client_data});
    const std::string action_name = "LegacyAction_" + std::to_string(++s.legacy_actions);
    const int action =
        MB__add_action(action_name.c_str(), MB_KIND_LEGACY, run_legacy_action, &legacy, 2);
    add_action_index(instance->attributes, action, false);
  }
  return instance;
}

bool MB__is_button_invisible(int id) {
  const button_obj_s *object = MB__get_button_obj(id);
  return object != nullptr && object->has_attributes && object->attributes.invisible;
}
