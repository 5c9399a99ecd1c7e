#include <kvui/sel.h>
#include "seli/model/sel_rectangle_method.h"
#include "kvui/base/session_state.h"

namespace {
int g_rectangle_method = SEL_DEFAULT_RECTANGLE_METHOD;
}

void SEL_set_rectangle_method(int method) { g_rectangle_method = method; }

int SEL__ask_rectangle_method() { return g_rectangle_method; }

void SEL__reset_rectangle_method_for_tests() {
  g_rectangle_method = SEL_DEFAULT_RECTANGLE_METHOD;
}

namespace {
const kvui::session_registration session_registration{"rectangle selection method", SEL__reset_rectangle_method_for_tests};
} // namespace
