// The tool tree list's application class: its object-manager entry points.
#include <cstdint>

#include "basesvc/memory/om.h"
#include "datakeep/undo.h"
#include "kvui/base/session_state.h"
#include "kvui/navigators/tooltl_internal.h"
#include <kvui/tooltl.h>

namespace {

struct cascade_s {
  int count = -1; // below 0 until built
  OM_method_fn_t *functions = nullptr;
};

struct state_s {
  cascade_s method_20;
  cascade_s method_28;
  OM_set_s *set = nullptr;
};
state_s s;
const kvui::session_registration reg{"tool tree-list application", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// The runner is the class's own entry of the method, so the cascade built
// from the class holds it too: calling it again would never end.
void run_cascade(cascade_s &cascade, int method, OM_method_fn_t runner, OM_object_s *object) {
  if (cascade.count < 0) {
    OM_class_s *base = OM_lookup_class(OM_METHODIC_OBJECT_CLASS);
    OM_init_cascading_method(TOOLTL__ask_app_class(), TOOLTL_APP_METHOD_GROUP, method, base, true,
                             &cascade.count, &cascade.functions);
  }
  for (int i = 0; i < cascade.count; ++i)
    if (cascade.functions[i] != runner)
      cascade.functions[i](object);
}

} // namespace

OM_class_s *TOOLTL__ask_app_class() {
  // A class without its initialiser has not had its definitions filled.
  OM_class_s *cls = OM_lookup_class(TOOLTL_APP_CLASS);
  if (cls != nullptr && OM_ask_constructor(cls, TOOLTL_APP_INITIALISER) != nullptr)
    return cls;
  return TOOLTL_init_schema();
}

OM_object_s *TOOLTL__create_app_object(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4,
                                       std::intptr_t a5, std::intptr_t a6) {
  OM_class_s *cls = TOOLTL__ask_app_class();
  OM_object_s *object = OM_create_object(cls);
  auto initialise =
      reinterpret_cast<TOOLTL_app_initialiser_t>(OM_ask_constructor(cls, TOOLTL_APP_INITIALISER));
  if (object != nullptr && initialise != nullptr)
    initialise(object, a1, a2, a3, a4, a5, a6);
  return object;
}

void TOOLTL__app_method_20(OM_object_s *object) {
  run_cascade(s.method_20, TOOLTL_APP_METHOD_20, TOOLTL__app_method_20, object);
}

void TOOLTL__app_method_28(OM_object_s *object) {
  run_cascade(s.method_28, TOOLTL_APP_METHOD_28, TOOLTL__app_method_28, object);
}

OM_set_s *TOOLTL__ask_app_set() {
  if (s.set != nullptr)
    return s.set;
  UNDO_save_bytes(&s.set, sizeof s.set);
  s.set = OM_create_set(nullptr);
  OM_create_root_object(s.set, nullptr);
  return s.set;
}

int TOOLTL__node_key_differs(const void *key, const OM_object_s *node) {
  if (key == nullptr)
    return 1;
  return OM_ask_object_tag(node) != *static_cast<const OM_tag_t *>(key) ? 1 : 0;
}
