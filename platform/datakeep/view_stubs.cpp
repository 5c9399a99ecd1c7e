// The data manager's view stubs (see datakeep/view_stubs.h).
#include "datakeep/view_stubs.h"

namespace {

struct state_s {
  STUB_dss_view_setup_fn_t setup = nullptr;
  STUB_dss_view_apply_fn_t apply = nullptr;
  STUB_DSS_scale_view_fn_t scale = nullptr;
  STUB_DSS_rotate_view_fn_t rotate = nullptr;
  STUB_DSS_translate_view_fn_t translate = nullptr;
  STUB_DSS_reset_view_fn_t reset = nullptr;
  STUB_DSS_restore_view_fn_t restore = nullptr;
  STUB_DSS_expand_view_fn_t expand = nullptr;
  STUB_DSS_view_GetExpFactor_fn_t expansion = nullptr;
  STUB_DSS_fit_view_percent_fn_t fit_percent = nullptr;
  STUB_DSS_fit_view_all_fn_t fit_all = nullptr;
  STUB_view_observer_fn_t observer = nullptr;
};
state_s s;

template <typename F> void store(F *slot, F fn, const char *name) {
  *slot = fn;
  if (s.observer != nullptr)
    s.observer(name);
}

} // namespace

void STUB_register_dss_view_setup_fp(STUB_dss_view_setup_fn_t fn) { store(&s.setup, fn, "dss_view_setup"); }
void STUB_register_dss_view_apply_fp(STUB_dss_view_apply_fn_t fn) { store(&s.apply, fn, "dss_view_apply"); }
void STUB_register_DSS_scale_view_fp(STUB_DSS_scale_view_fn_t fn) { store(&s.scale, fn, "DSS_scale_view"); }
void STUB_register_DSS_rotate_view_fp(STUB_DSS_rotate_view_fn_t fn) { store(&s.rotate, fn, "DSS_rotate_view"); }
void STUB_register_DSS_translate_view_fp(STUB_DSS_translate_view_fn_t fn) {
  store(&s.translate, fn, "DSS_translate_view");
}
void STUB_register_DSS_reset_view_fp(STUB_DSS_reset_view_fn_t fn) { store(&s.reset, fn, "DSS_reset_view"); }
void STUB_register_DSS_restore_view_fp(STUB_DSS_restore_view_fn_t fn) { store(&s.restore, fn, "DSS_restore_view"); }
void STUB_register_DSS_expand_view_fp(STUB_DSS_expand_view_fn_t fn) { store(&s.expand, fn, "DSS_expand_view"); }
void STUB_register_DSS_view_GetExpFactor_fp(STUB_DSS_view_GetExpFactor_fn_t fn) {
  store(&s.expansion, fn, "DSS_view_GetExpFactor");
}
void STUB_register_DSS_fit_view_percent_fp(STUB_DSS_fit_view_percent_fn_t fn) {
  store(&s.fit_percent, fn, "DSS_fit_view_percent");
}
void STUB_register_DSS_fit_view_all_fp(STUB_DSS_fit_view_all_fn_t fn) { store(&s.fit_all, fn, "DSS_fit_view_all"); }

STUB_dss_view_setup_fn_t STUB_ask_dss_view_setup_fp() { return s.setup; }
STUB_dss_view_apply_fn_t STUB_ask_dss_view_apply_fp() { return s.apply; }
STUB_DSS_scale_view_fn_t STUB_ask_DSS_scale_view_fp() { return s.scale; }
STUB_DSS_rotate_view_fn_t STUB_ask_DSS_rotate_view_fp() { return s.rotate; }
STUB_DSS_translate_view_fn_t STUB_ask_DSS_translate_view_fp() { return s.translate; }
STUB_DSS_reset_view_fn_t STUB_ask_DSS_reset_view_fp() { return s.reset; }
STUB_DSS_restore_view_fn_t STUB_ask_DSS_restore_view_fp() { return s.restore; }
STUB_DSS_expand_view_fn_t STUB_ask_DSS_expand_view_fp() { return s.expand; }
STUB_DSS_view_GetExpFactor_fn_t STUB_ask_DSS_view_GetExpFactor_fp() { return s.expansion; }
STUB_DSS_fit_view_percent_fn_t STUB_ask_DSS_fit_view_percent_fp() { return s.fit_percent; }
STUB_DSS_fit_view_all_fn_t STUB_ask_DSS_fit_view_all_fp() { return s.fit_all; }

void dss_view_setup(int vsn) {
  if (s.setup != nullptr)
    s.setup(vsn);
}
void dss_view_apply(int) {
  if (s.apply != nullptr)
    s.apply();
}

void STUB__set_datakeep_view_observer_for_tests(STUB_view_observer_fn_t observer) { s.observer = observer; }
void STUB__reset_datakeep_views_for_tests() { s = state_s{}; }
