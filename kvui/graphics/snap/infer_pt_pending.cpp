// Stands for the inferred-point module until it lands: snap records made
// and freed, and the snap-point toolbar's state kept for the toolbar to
// show when it exists.
#include <new>

#include "kvui/base/session_state.h"
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/infer_pt_pick.h>
#include <kvui/sel.h>

namespace {

struct state_s {
  INFER_PT_tb_state_s toolbar{GIT_SNAP_TB_DEFAULT_MASK, GIT_SNAP_TB_DEFAULT_MASK, false};
};
state_s s;
const kvui::session_registration reg{"inferred points pending", [] { s = state_s{}; }};

} // namespace

INFER_PT_data_s *INFER_PT_create_data() { return new INFER_PT_data_s{}; }

void INFER_PT_free_data(INFER_PT_data_s *data) {
  while (data != nullptr) {
    INFER_PT_data_s *next = data->next;
    delete data;
    data = next;
  }
}

void INFER_PT_set_tb_methods_vis(std::uint32_t mask) { s.toolbar.visible = mask; }
void INFER_PT_set_tb_methods_sens(std::uint32_t mask) { s.toolbar.sensitive = mask; }
void INFER_PT_update_tb_display(bool show) { s.toolbar.shown = show; }
INFER_PT_tb_state_s INFER_PT_ask_tb_state() { return s.toolbar; }

// No snap method is built yet: a snap search takes no object, and a
// position is never rectified into a snap point.
void INFER_PT_set_snap_filter(const INFER_PT_data_s *, SEL_filter_s *filter) {
  if (filter != nullptr)
    SEL_disable_all_types(filter);
}
std::uint32_t INFER_PT_ask_tb_toggles() { return 0; }
bool INFER_PT_rectify_pos(INFER_PT_data_s *) { return false; }
int INFER_PT_ask_snap_vseq(const INFER_PT_data_s *data) { return data != nullptr ? data->view : 0; }
const char *INFER_PT_ask_cue_for_type(int) { return ""; }
int INFER_PT_ask_tip_for_type(int) { return 0; }
