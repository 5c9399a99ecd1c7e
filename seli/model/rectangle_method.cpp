/*
 * Keeps the session's rectangle selection method. Setting it also stores the method plus one in
 * idcom and tells the registered class-select callback, if there is one. The session reset
 * restores the default method and drops the callback.
 */
#include <kvui/sel.h>
#include "modeldoc/model/pick_records.h"
#include "rendersvc/stub.h"
#include "seli/model/sel_internal.h"
#include "seli/model/sel_rectangle_method.h"
#include "kvui/base/session_state.h"

namespace {
int g_rectangle_method = SEL_DEFAULT_RECTANGLE_METHOD;
SEL_class_select_method_cb_t g_class_select_method = nullptr;
}

void SEL_set_rectangle_method(int method) {
  g_rectangle_method = method;
  // idcom holds the method offset by one, so method 0 stores 1.
  idcom.method = method + 1;
  if (g_class_select_method != nullptr)
    g_class_select_method(method);
}

void SEL__set_class_select_method(SEL_class_select_method_cb_t callback) {
  g_class_select_method = callback;
}

int SEL__ask_rectangle_method() { return g_rectangle_method; }

int SEL__pick_rectangle_method() {
  // A negative answer falls back to the stored method, so -1 gives g_rectangle_method.
  const int method = SEL_ask_rectangle_method();
  return method >= 0 ? method : g_rectangle_method;
}

void SEL__reset_rectangle_method_for_tests() {
  g_rectangle_method = SEL_DEFAULT_RECTANGLE_METHOD;
  g_class_select_method = nullptr;
}

namespace {
const kvui::session_registration session_registration{"rectangle selection method", SEL__reset_rectangle_method_for_tests};
} // namespace
