/*
 * Keeps one optional function pointer per stubbed entry point in a single registry built on first
 * use. Each register function stores its function into a slot of registries_s, chosen by member
 * pointer and passed with the slot's name as text; each ask function reads the same slot back.
 * SEL_ask_rectangle_method calls its registered function itself, and the last two functions set
 * the registry's observer and reset it for tests.
 */
#include "rendersvc/stub.h"

namespace {

// One slot per stubbed function, each starting null; pointers to these members are what the
// registry stores into and reads from.
struct registries_s {
  STUB_gt101_fn_t gt101 = nullptr;
  STUB_gt103_fn_t gt103 = nullptr;
  STUB_gt104_fn_t gt104 = nullptr;
  STUB_gt200_fn_t gt200 = nullptr;
  STUB_gt201_fn_t gt201 = nullptr;
  STUB_gt314l_fn_t gt314l = nullptr;
  STUB_gt315_fn_t gt315 = nullptr;
  STUB_mtMessageDialog_fn_t mtMessageDialog = nullptr;
  STUB_mtMessageListDialog_fn_t mtMessageListDialog = nullptr;
  STUB_mtStatusArea_fn_t mtStatusArea = nullptr;
  STUB_mtStatusAreaImmediate_fn_t mtStatusAreaImmediate = nullptr;
  STUB_DSS_refresh_display_fn_t DSS_refresh_display = nullptr;
  STUB_DSS_VIEW_clear_temp_data_fn_t DSS_VIEW_clear_temp_data = nullptr;
  STUB_SEL_ask_rectangle_method_fn_t SEL_ask_rectangle_method = nullptr;
  STUB_MT_ask_progress_cue_context_fn_t MT_ask_progress_cue_context = nullptr;
  STUB_MT_create_progress_bar_fn_t MT_create_progress_bar = nullptr;
  STUB_MT_is_progress_bar_active_fn_t MT_is_progress_bar_active = nullptr;
  STUB_MT_show_progress_bar_fn_t MT_show_progress_bar = nullptr;
  STUB_MT_delete_progress_bar_fn_t MT_delete_progress_bar = nullptr;
  STUB_MT_set_progress_range_fn_t MT_set_progress_range = nullptr;
  STUB_MT_set_progress_pos_fn_t MT_set_progress_pos = nullptr;
  STUB_MT_set_progress_text_fn_t MT_set_progress_text = nullptr;
};

// A function-local static is built on its first call, so a registration made during another file's
// static initialisation still finds it constructed, whatever order the files start in.
STUB_registry_t<registries_s> &registry() {
  static STUB_registry_t<registries_s> the_registry;
  return the_registry;
}

// Fn is deduced from both the slot and the function, so a function whose type differs from the
// slot's does not compile; the name travels with it to the registry.
template <typename Fn> void store(Fn registries_s::*slot, Fn fn, const char *name) {
  registry().store(slot, fn, name);
}

} // namespace

// Each register function pairs one slot with that slot's name as text; adding a slot takes a field
// above, a function here and an ask function below.
void STUB_register_gt101_fp(STUB_gt101_fn_t fn) {
  store(&registries_s::gt101, fn, "gt101");
}
void STUB_register_gt103_fp(STUB_gt103_fn_t fn) {
  store(&registries_s::gt103, fn, "gt103");
}
void STUB_register_gt104_fp(STUB_gt104_fn_t fn) {
  store(&registries_s::gt104, fn, "gt104");
}
void STUB_register_gt200_fp(STUB_gt200_fn_t fn) {
  store(&registries_s::gt200, fn, "gt200");
}
void STUB_register_gt201_fp(STUB_gt201_fn_t fn) {
  store(&registries_s::gt201, fn, "gt201");
}
void STUB_register_gt314l_fp(STUB_gt314l_fn_t fn) {
  store(&registries_s::gt314l, fn, "gt314l");
}
void STUB_register_gt315_fp(STUB_gt315_fn_t fn) {
  store(&registries_s::gt315, fn, "gt315");
}
void STUB_register_mtMessageDialog_fp(STUB_mtMessageDialog_fn_t fn) {
  store(&registries_s::mtMessageDialog, fn, "mtMessageDialog");
}
void STUB_register_mtMessageListDialog_fp(STUB_mtMessageListDialog_fn_t fn) {
  store(&registries_s::mtMessageListDialog, fn, "mtMessageListDialog");
}
void STUB_register_mtStatusArea_fp(STUB_mtStatusArea_fn_t fn) {
  store(&registries_s::mtStatusArea, fn, "mtStatusArea");
}
void STUB_register_mtStatusAreaImmediate_fp(STUB_mtStatusAreaImmediate_fn_t fn) {
  store(&registries_s::mtStatusAreaImmediate, fn, "mtStatusAreaImmediate");
}
void STUB_register_DSS_refresh_display_fp(STUB_DSS_refresh_display_fn_t fn) {
  store(&registries_s::DSS_refresh_display, fn, "DSS_refresh_display");
}
void STUB_register_DSS_VIEW_clear_temp_data_fp(STUB_DSS_VIEW_clear_temp_data_fn_t fn) {
  store(&registries_s::DSS_VIEW_clear_temp_data, fn, "DSS_VIEW_clear_temp_data");
}
void STUB_register_SEL_ask_rectangle_method_fp(STUB_SEL_ask_rectangle_method_fn_t fn) {
  store(&registries_s::SEL_ask_rectangle_method, fn, "SEL_ask_rectangle_method");
}
void STUB_register_MT_ask_progress_cue_context_fp(STUB_MT_ask_progress_cue_context_fn_t fn) {
  store(&registries_s::MT_ask_progress_cue_context, fn, "MT_ask_progress_cue_context");
}
void STUB_register_MT_create_progress_bar_fp(STUB_MT_create_progress_bar_fn_t fn) {
  store(&registries_s::MT_create_progress_bar, fn, "MT_create_progress_bar");
}
void STUB_register_MT_is_progress_bar_active_fp(STUB_MT_is_progress_bar_active_fn_t fn) {
  store(&registries_s::MT_is_progress_bar_active, fn, "MT_is_progress_bar_active");
}
void STUB_register_MT_show_progress_bar_fp(STUB_MT_show_progress_bar_fn_t fn) {
  store(&registries_s::MT_show_progress_bar, fn, "MT_show_progress_bar");
}
void STUB_register_MT_delete_progress_bar_fp(STUB_MT_delete_progress_bar_fn_t fn) {
  store(&registries_s::MT_delete_progress_bar, fn, "MT_delete_progress_bar");
}
void STUB_register_MT_set_progress_range_fp(STUB_MT_set_progress_range_fn_t fn) {
  store(&registries_s::MT_set_progress_range, fn, "MT_set_progress_range");
}
void STUB_register_MT_set_progress_pos_fp(STUB_MT_set_progress_pos_fn_t fn) {
  store(&registries_s::MT_set_progress_pos, fn, "MT_set_progress_pos");
}
void STUB_register_MT_set_progress_text_fp(STUB_MT_set_progress_text_fn_t fn) {
  store(&registries_s::MT_set_progress_text, fn, "MT_set_progress_text");
}

// Each ask function returns whatever the registry holds in its slot, without calling it.
STUB_gt101_fn_t STUB_ask_gt101_fp() { return registry().ask(&registries_s::gt101); }
STUB_gt103_fn_t STUB_ask_gt103_fp() { return registry().ask(&registries_s::gt103); }
STUB_gt104_fn_t STUB_ask_gt104_fp() { return registry().ask(&registries_s::gt104); }
STUB_gt200_fn_t STUB_ask_gt200_fp() { return registry().ask(&registries_s::gt200); }
STUB_gt201_fn_t STUB_ask_gt201_fp() { return registry().ask(&registries_s::gt201); }
STUB_gt314l_fn_t STUB_ask_gt314l_fp() { return registry().ask(&registries_s::gt314l); }
STUB_gt315_fn_t STUB_ask_gt315_fp() { return registry().ask(&registries_s::gt315); }
STUB_mtMessageDialog_fn_t STUB_ask_mtMessageDialog_fp() { return registry().ask(&registries_s::mtMessageDialog); }
STUB_mtMessageListDialog_fn_t STUB_ask_mtMessageListDialog_fp() { return registry().ask(&registries_s::mtMessageListDialog); }
STUB_mtStatusArea_fn_t STUB_ask_mtStatusArea_fp() { return registry().ask(&registries_s::mtStatusArea); }
STUB_mtStatusAreaImmediate_fn_t STUB_ask_mtStatusAreaImmediate_fp() { return registry().ask(&registries_s::mtStatusAreaImmediate); }
STUB_DSS_refresh_display_fn_t STUB_ask_DSS_refresh_display_fp() { return registry().ask(&registries_s::DSS_refresh_display); }
STUB_DSS_VIEW_clear_temp_data_fn_t STUB_ask_DSS_VIEW_clear_temp_data_fp() { return registry().ask(&registries_s::DSS_VIEW_clear_temp_data); }
STUB_SEL_ask_rectangle_method_fn_t STUB_ask_SEL_ask_rectangle_method_fp() { return registry().ask(&registries_s::SEL_ask_rectangle_method); }
STUB_MT_ask_progress_cue_context_fn_t STUB_ask_MT_ask_progress_cue_context_fp() { return registry().ask(&registries_s::MT_ask_progress_cue_context); }
STUB_MT_create_progress_bar_fn_t STUB_ask_MT_create_progress_bar_fp() { return registry().ask(&registries_s::MT_create_progress_bar); }
STUB_MT_is_progress_bar_active_fn_t STUB_ask_MT_is_progress_bar_active_fp() { return registry().ask(&registries_s::MT_is_progress_bar_active); }
STUB_MT_show_progress_bar_fn_t STUB_ask_MT_show_progress_bar_fp() { return registry().ask(&registries_s::MT_show_progress_bar); }
STUB_MT_delete_progress_bar_fn_t STUB_ask_MT_delete_progress_bar_fp() { return registry().ask(&registries_s::MT_delete_progress_bar); }
STUB_MT_set_progress_range_fn_t STUB_ask_MT_set_progress_range_fp() { return registry().ask(&registries_s::MT_set_progress_range); }
STUB_MT_set_progress_pos_fn_t STUB_ask_MT_set_progress_pos_fp() { return registry().ask(&registries_s::MT_set_progress_pos); }
STUB_MT_set_progress_text_fn_t STUB_ask_MT_set_progress_text_fp() { return registry().ask(&registries_s::MT_set_progress_text); }

int SEL_ask_rectangle_method() {
  // Reads the slot directly rather than through STUB_ask_SEL_ask_rectangle_method_fp; the result
  // is the same.
  const STUB_SEL_ask_rectangle_method_fn_t ask = registry().ask(&registries_s::SEL_ask_rectangle_method);
  // -1 stands for no registered function; otherwise the registered function's own result is
  // returned.
  return ask != nullptr ? ask() : -1;
}

void STUB__set_rendersvc_observer_for_tests(STUB_registration_observer_fn_t observer) {
  registry().set_observer(observer);
}

void STUB__reset_rendersvc_for_tests() {
  // RENDERSVC_reset_session calls this first, before the other modules' resets.
  registry().reset();
}
