// A small user-interface framework library for the tests: it hands the user
// interface its framework record, and its launch operation writes what it
// was asked to the system log.
#include "basesvc/errors/error.h"
#include <kvui/uifw.h>

namespace {

int launch(UIFW_s *, int edit, int undo, const char *class_name, OM_methodic_object_s *object) {
  ERROR_lprintf("shellframe: launch edit=%d undo=%d class=%s object=%s\n", edit, undo,
                class_name != nullptr ? class_name : "(null)", object != nullptr ? "yes" : "no");
  return 7;
}

const UIFW_operations_s operations{launch};
UIFW_s framework{nullptr, &operations};

} // namespace

extern "C" __attribute__((visibility("default"))) void UIFW_init_module() {
  UIFW_set_uifw(&framework);
}
