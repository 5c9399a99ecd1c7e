// The data manager's view stubs (see datakeep/view_stubs.h).
#include "datakeep/view_stubs.h"

#include "basesvc/session/stub_registry.h"

namespace {

// One slot for each view operation, each null until a function is registered; the registry reaches
// them by member pointer.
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
};
// Every registration, ask and dispatch goes through this one instance, so the stored functions are
// process-wide.
STUB_registry_t<state_s> registry;

// F is deduced from both the member pointer and the function, so each registration must pass
// exactly the slot's type; the name is what the test observer is told.
template <typename F> void store(F state_s::*slot, F fn, const char *name) { registry.store(slot, fn, name); }

} // namespace

// Each registration pairs one slot with its registry name; a null function goes through the same
// path as any other.
void STUB_register_dss_view_setup_fp(STUB_dss_view_setup_fn_t fn) { store(&state_s::setup, fn, "dss_view_setup"); }
void STUB_register_dss_view_apply_fp(STUB_dss_view_apply_fn_t fn) { store(&state_s::apply, fn, "dss_view_apply"); }
void STUB_register_DSS_scale_view_fp(STUB_DSS_scale_view_fn_t fn) { store(&state_s::scale, fn, "DSS_scale_view"); }
void STUB_register_DSS_rotate_view_fp(STUB_DSS_rotate_view_fn_t fn) { store(&state_s::rotate, fn, "DSS_rotate_view"); }
void STUB_register_DSS_translate_view_fp(STUB_DSS_translate_view_fn_t fn) {
  store(&state_s::translate, fn, "DSS_translate_view");
}
void STUB_register_DSS_reset_view_fp(STUB_DSS_reset_view_fn_t fn) { store(&state_s::reset, fn, "DSS_reset_view"); }
void STUB_register_DSS_restore_view_fp(STUB_DSS_restore_view_fn_t fn) { store(&state_s::restore, fn, "DSS_restore_view"); }
void STUB_register_DSS_expand_view_fp(STUB_DSS_expand_view_fn_t fn) { store(&state_s::expand, fn, "DSS_expand_view"); }
void STUB_register_DSS_view_GetExpFactor_fp(STUB_DSS_view_GetExpFactor_fn_t fn) {
  store(&state_s::expansion, fn, "DSS_view_GetExpFactor");
}
void STUB_register_DSS_fit_view_percent_fp(STUB_DSS_fit_view_percent_fn_t fn) {
  store(&state_s::fit_percent, fn, "DSS_fit_view_percent");
}
void STUB_register_DSS_fit_view_all_fp(STUB_DSS_fit_view_all_fn_t fn) { store(&state_s::fit_all, fn, "DSS_fit_view_all"); }

// Each ask answers the slot's present value, null when nothing is registered.
STUB_dss_view_setup_fn_t STUB_ask_dss_view_setup_fp() { return registry.ask(&state_s::setup); }
STUB_dss_view_apply_fn_t STUB_ask_dss_view_apply_fp() { return registry.ask(&state_s::apply); }
STUB_DSS_scale_view_fn_t STUB_ask_DSS_scale_view_fp() { return registry.ask(&state_s::scale); }
STUB_DSS_rotate_view_fn_t STUB_ask_DSS_rotate_view_fp() { return registry.ask(&state_s::rotate); }
STUB_DSS_translate_view_fn_t STUB_ask_DSS_translate_view_fp() { return registry.ask(&state_s::translate); }
STUB_DSS_reset_view_fn_t STUB_ask_DSS_reset_view_fp() { return registry.ask(&state_s::reset); }
STUB_DSS_restore_view_fn_t STUB_ask_DSS_restore_view_fp() { return registry.ask(&state_s::restore); }
STUB_DSS_expand_view_fn_t STUB_ask_DSS_expand_view_fp() { return registry.ask(&state_s::expand); }
STUB_DSS_view_GetExpFactor_fn_t STUB_ask_DSS_view_GetExpFactor_fp() { return registry.ask(&state_s::expansion); }
STUB_DSS_fit_view_percent_fn_t STUB_ask_DSS_fit_view_percent_fp() { return registry.ask(&state_s::fit_percent); }
STUB_DSS_fit_view_all_fn_t STUB_ask_DSS_fit_view_all_fp() { return registry.ask(&state_s::fit_all); }

// The registry is asked on every call, so a registration made later is used by the next call.
void dss_view_setup(int vsn) {
  if (const STUB_dss_view_setup_fn_t setup = registry.ask(&state_s::setup); setup != nullptr)
    setup(vsn);
}
// The int is not read, since the apply stub takes no argument.
void dss_view_apply(int) {
  if (const STUB_dss_view_apply_fn_t apply = registry.ask(&state_s::apply); apply != nullptr)
    apply();
}

// The observer is kept by the registry, which tells it each name as a function is stored.
void STUB__set_datakeep_view_observer_for_tests(STUB_view_observer_fn_t observer) { registry.set_observer(observer); }
// Forwarded to the registry, which empties the slots and forgets the observer.
void STUB__reset_datakeep_views_for_tests() { registry.reset(); }
