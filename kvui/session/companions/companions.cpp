// The companion libraries loaded at run time: the user-interface framework
// and the options wizard.
#include <string>

#include "basesvc/errors/debug_registry.h"
#include "basesvc/session/ldr.h"
#include "kvui/base/session_state.h"
#include <kvui/uifw.h>

namespace {

// Session state: the class the next launch_current uses, the framework pointer set by
// UIFW_set_uifw, and the wizard library handle with its entry point.
struct state_s {
  std::string current_class;
  bool has_class = false;
  UIFW_s *framework = nullptr;
  void *optwiz = nullptr;
  OPTWIZ_ui_main_fn_t optwiz_main = nullptr;
};
state_s s;
// The framework library stays loaded for the process; the wizard is
// unloaded with the session.
const kvui::session_registration reg{"companion libraries", [] {
  // The wizard is unloaded before the state is cleared. The reset also drops the framework
  // pointer, so launches answer 0 until UIFW_set_uifw is called again.
  OPTWIZ_unload_module();
  s = state_s{};
}};

// Answers 0 without launching when no framework, operations table or launch entry is set;
// otherwise it answers whatever the framework's launch returns.
int launch(int edit, int undo, const char *class_name, OM_methodic_object_s *object) {
  if (s.framework == nullptr || s.framework->operations == nullptr ||
      s.framework->operations->launch == nullptr)
    return 0;
  return s.framework->operations->launch(s.framework, edit, undo, class_name, object);
}

// The stored class is used at most once. It is cleared whether or not one was set, so a second
// call without a new UIFW_set_uifw launches nothing.
void launch_current(int edit, int undo) {
  if (s.has_class)
    launch(edit, undo, s.current_class.c_str(), nullptr);
  s.has_class = false;
  s.current_class.clear();
}

} // namespace

// Any pending class is dropped first. The module's init runs only when the image loads and its
// entry is found.
void UIFW_init() {
  s.has_class = false;
  s.current_class.clear();
  if (void *library = LDR_load_image(UIFW_LIBRARY))
    if (auto init = reinterpret_cast<UIFW_init_module_fn_t>(LDR_find_entry(library, UIFW_ENTRY)))
      init();
  RDEBUG_register_token("UIFW_demo");
}

void UIFW_set_uifw(UIFW_s *framework) { s.framework = framework; }
UIFW_s *UIFW_ask_uifw() { return s.framework; }

// The three commands differ only in the (edit, undo) pair: create passes (0,1), edit (1,0) and
// edit with undo (1,1).
int UIFW_create_command(const char *class_name, OM_methodic_object_s *object) {
  return launch(0, 1, class_name, object);
}
int UIFW_edit_command(const char *class_name, OM_methodic_object_s *object) {
  return launch(1, 0, class_name, object);
}
int UIFW_edit_with_undo_command(const char *class_name, OM_methodic_object_s *object) {
  return launch(1, 1, class_name, object);
}

void UIFW_set_current_class(const char *class_name) {
  // A null name clears the pending class rather than storing an empty one.
  s.has_class = class_name != nullptr;
  s.current_class = class_name != nullptr ? class_name : "";
}
void UIFW_launch_command() { launch_current(0, 1); }
void UIFW_launch_edit_command() { launch_current(1, 1); }

// Loads at most once while a handle is held. A failed load leaves the handle null, so the next
// call tries again.
void OPTWIZ_load_module() {
  if (s.optwiz != nullptr)
    return;
  s.optwiz = LDR_load_image(OPTWIZ_LIBRARY);
  s.optwiz_main = reinterpret_cast<OPTWIZ_ui_main_fn_t>(LDR_find_entry(s.optwiz, OPTWIZ_ENTRY));
}

// The wizard is unloaded after every run, even when its entry was not found, so it never stays
// loaded after this call.
void OPTWIZ_go() {
  if (s.optwiz == nullptr)
    OPTWIZ_load_module();
  if (s.optwiz_main != nullptr)
    s.optwiz_main();
  OPTWIZ_unload_module();
}

// Both the handle and the entry are cleared even when nothing was loaded, so the entry never
// outlives its image.
void OPTWIZ_unload_module() {
  if (s.optwiz != nullptr)
    ldr_unload_module(s.optwiz);
  s.optwiz = nullptr;
  s.optwiz_main = nullptr;
}
