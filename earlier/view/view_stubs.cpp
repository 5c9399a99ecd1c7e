// The view stubs the lower libraries reach through the data manager: the
// setup and apply with their own nesting, scaling, rotation, translation,
// reset and restore, expansion and fitting.
#include <kvui/dss_attr.h>
#include <kvui/dss_view_earlier.h>

#include "basesvc/errors/error.h"
#include "datakeep/view_stubs.h"
#include "earlier/view/view_internal.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/startup/stub_registration_internal.h"
#include "modelcore/views.h"
#include "modeldoc/display/view_params.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/view_table.h"
#include "modeldoc/display/lod_display.h"
#include "rendersvc/cgp_temp_data.h"
#include "rendersvc/dss.h"
#include "rendersvc/stub.h"

namespace {

// Either negative number given to the restore stub stands for the work view and is replaced by the
// work view's sequence number.
constexpr int WORK_VIEW_A = -1, WORK_VIEW_B = -2;
constexpr int FITTED_VIEWS = 3;
constexpr int UPDATE_MODE = 1;
constexpr int TEMP_DATA_APPEND = 1;

// Depth of setups not yet closed by an apply: setup raises it, apply lowers it but never below
// zero, and the session registration puts it back to zero.
struct state_s {
  int nesting = 0;
};
state_s s;
const kvui::session_registration reg{"earlier view stubs", [] { s = state_s{}; }};

// Only an outer setup, or a nested one whose current view has lost its active tag, selects the
// view and sets up the pipeline. Example: setup, setup, apply, apply leaves the count at 2 after
// the second setup; the first apply only lowers it to 1, and the second applies and lowers it to
// 0.
void stub_dss_view_setup(int vsn) {
  const bool nested = s.nesting > 0;
  ++s.nesting;
  if (nested) {
    const int current = DSS_VIEW_ask_viewSeqNum();
    // A view that went away under a nested setup starts the setup afresh.
    if (current == 0 || DISPLAY_ask_tag_of_active_vseq(current) != 0)
      return;
    // Dropping the count to 1 makes the very next apply the one that applies.
    s.nesting = 1;
  }
  // A zero view is still counted, so its apply keeps the count balanced.
  if (vsn == 0)
    return;
  DSS_VIEW_set_viewSeqNum(vsn);
  dssv2::device_check();
  DSSV2_setup_view(vsn);
}

void stub_dss_view_apply() {
  const int current = DSS_VIEW_ask_viewSeqNum();
  // Only the apply that closes the outermost setup applies, and only while some view is current;
  // that view's transform instance is then invalidated.
  if (s.nesting == 1 && current != 0) {
    dssv2::device_check();
    if (kvui::checking())
      ERROR_check(DISPLAY_ask_tag_of_vseq(current) != 0, "DISPLAY_ask_tag_of_vseq(viewSeqNum) != NULL_TAG");
    DSSV2_apply_view(current);
    DSS_invalidate_xform_instance(current);
  }
  if (s.nesting > 0)
    --s.nesting;
}

// Bracketing in setup and apply means a scale made inside an outer setup is applied only by the
// outer apply; the result is 0 on every path.
int stub_DSS_scale_view(int vsn, int mode, double value) {
  if (vsn == 0)
    return 0;
  dss_view_setup(vsn);
  dssv2::device_check();
  DSSV2_scale_view(vsn, mode, value);
  dss_view_apply(0);
  return 0;
}

void stub_DSS_rotate_view(int vsn, int about_point, const double point[3], int mode, const double matrix[9]) {
  dss_view_setup(vsn);
  dssv2::device_check();
  DSSV2_rotate_view(vsn, about_point, point, mode, matrix);
  dss_view_apply(0);
}

// The translation goes to the current view, which setup has made vsn unless a nested setup
// returned early or vsn is 0.
void stub_DSS_translate_view(int vsn, const double vector[3]) {
  dss_view_setup(vsn);
  DSS_translate_view_space(DSS_VIEW_ask_viewSeqNum(), dssv2::SPACE_VIEW, vector);
  dss_view_apply(0);
}

void stub_DSS_reset_view(int vsn) {
  if (vsn == 0)
    return;
  dssv2::device_check();
  DSSV2_reset_view(vsn);
}

// Returns 1 when the pipeline restores nothing (result 0); otherwise the restored view's transform
// instance is invalidated and 0 is returned.
int stub_DSS_restore_view(int vsn, bool animated) {
  dssv2::device_check();
  if (vsn == WORK_VIEW_A || vsn == WORK_VIEW_B)
    vsn = DSS_VIEW_ask_work_vseq();
  const int restored = animated ? DSSV2_restore_view_animated(vsn) : DSSV2_restore_view(vsn);
  if (restored == 0)
    return 1;
  DSS_invalidate_xform_instance(vsn);
  return 0;
}

void stub_DSS_expand_view(int vsn, int expand) {
  dssv2::device_check();
  DSSV2_expand_view(vsn, expand);
}

void stub_DSS_view_expansion_factor(int vsn, double *value) {
  DSSV2_ask_expanded_view_data(DISPLAY_ask_tag_of_active_vseq(vsn), 0, value, 0, vsn);
}

// A fitted view brought to the screen.
void update_fitted(int vsn) {
  const std::uint32_t view = DISPLAY_ask_tag_of_active_vseq(vsn);
  if (DSS_VIEW_ask_perspective(view))
    DISPLAY_set_view_rotation_flag(view, 1);
  // A view needing further update types is redrawn through its negated number; otherwise temporary
  // data is appended and closed before the view is drawn and updated in UPDATE_MODE.
  if (DSS_UPDATE_ask_update_types(view, vsn, 0) != 0) {
    const int redraw = -vsn;
    gt660_(&redraw);
  } else {
    CGPAppendToTempData(vsn, TEMP_DATA_APPEND);
    CGPCloseTempData();
    gt660_(&vsn);
    DSS_UPDATE_update_with_mode(vsn, UPDATE_MODE);
  }
  dssv2::call_reason(dssv2::REASON_VIEW_FITTED, static_cast<int>(view));
}

void fit(int vsn, int percent) {
  MDPCOM_set_MDVSEQ(vsn);
  DSS_FIT_update_view_params(vsn, percent);
  update_fitted(vsn);
}

// A fit outside any setup of the stubs is a view change of its own.
void bracketed_fit(int vsn, int percent) {
  // No open setup (count below 1) means the fit is wrapped in dsp091_ and dsp092_ here; inside a
  // setup it runs unwrapped.
  const bool bracket = s.nesting < 1;
  if (bracket)
    dsp091_();
  fit(vsn, percent);
  if (bracket)
    dsp092_();
}

void stub_DSS_fit_view_percent(int vsn, int percent) {
  dssv2::device_check();
  if (dssv2::valid(vsn))
    bracketed_fit(vsn, percent);
}

void stub_DSS_fit_view_all(int percent) {
  dssv2::device_check();
  // An expanded work view is first unexpanded, then each listed view is fitted, and the
  // workstation is updated once after all of them.
  if (DISPLAY_ask_work_view_expanded_in_layout(0))
    DSSV2_expand_view(DSS_VIEW_ask_work_vseq(), 0);
  for (int vsn : DSS_VIEW_ask_list_of_views(FITTED_VIEWS))
    bracketed_fit(vsn, percent);
  DSS_update_ws_immediate();
}

} // namespace

namespace dssv2 {
int stub_nesting() { return s.nesting; }
} // namespace dssv2

void DSS_VIEW_register_view_stubs(void (*display_refresh)()) {
  STUB_register_DSS_expand_view_fp(stub_DSS_expand_view);
  STUB_register_DSS_fit_view_all_fp(stub_DSS_fit_view_all);
  STUB_register_DSS_fit_view_percent_fp(stub_DSS_fit_view_percent);
  STUB_register_DSS_refresh_display_fp(display_refresh);
  STUB_register_DSS_reset_view_fp(stub_DSS_reset_view);
  STUB_register_DSS_restore_view_fp(stub_DSS_restore_view);
  STUB_register_DSS_rotate_view_fp(stub_DSS_rotate_view);
  STUB_register_DSS_scale_view_fp(stub_DSS_scale_view);
  STUB_register_DSS_translate_view_fp(stub_DSS_translate_view);
  STUB_register_DSS_view_GetExpFactor_fp(stub_DSS_view_expansion_factor);
  STUB_register_dss_view_apply_fp(stub_dss_view_apply);
  STUB_register_dss_view_setup_fp(stub_dss_view_setup);
}

namespace {

// The earlier release repairs what temporary drawing erased as soon as the
// display is refreshed.
void refresh_display() {
  DSS_REFRSH_refresh_display();
  DSS_REFRSH_repair_erasures_immed(true);
}

// The view stubs, then the earlier release's own list blanking.
void register_stubs() {
  DSS_VIEW_register_view_stubs(refresh_display);
  DSS_ATTR_register_blank_stubs();
}

const bool registered = [] {
  kvui::stubs::earlier_hooks.register_stubs = register_stubs;
  return true;
}();

} // namespace
