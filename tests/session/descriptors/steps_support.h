// A toolkit dialog with a selection-steps item and a selection context,
// run by the headless layer over a small model, with a registered step
// logic that records what it is asked and highlights what it draws.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "headless/headless_graphics.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "tests/toolkit/mt_item_access_fixture.h"
#include <kvui/mt_steps.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>

namespace steps_test {

// The steps module the tests register: it keeps each step's selected array
// and answers the active-step change by moving the dialog's selected list
// into the old step's selection list and the new step's into the dialog.
struct module_s {
  std::vector<std::pair<tag_t, bool>> drawn; // tag, unhighlight
  std::vector<std::pair<int, int>> active_changes;
  std::vector<std::vector<tag_t>> arrays = std::vector<std::vector<tag_t>>(3);
  std::vector<tag_t> asked; // what ask-selected-array hands out
};
inline module_s &module() {
  static module_s m;
  return m;
}

inline void draw_object(tag_t tag, bool unhighlight) {
  module().drawn.push_back({tag, unhighlight});
  DSS_HILT_highlight(tag, !unhighlight);
}
inline void draw_selected(DLG_cb_data_s *, int, int) {}
inline void clear_array(DLG_cb_data_s *, int step) { module().arrays.at(step).clear(); }
inline void add_to_array(DLG_cb_data_s *, int step, tag_t tag) { module().arrays.at(step).push_back(tag); }
inline void ask_array(DLG_cb_data_s *, int step, tag_t **tags, int *count) {
  module().asked = module().arrays.at(step);
  *tags = module().asked.data();
  *count = static_cast<int>(module().asked.size());
}
inline void remove_from_array(DLG_cb_data_s *, int step, tag_t tag) {
  std::erase(module().arrays.at(step), tag);
}
inline void ask_number_of_filter(DLG_cb_data_s *, int, int *result) { *result = 1; }
inline void set_active_step(DLG_cb_data_s *handle, int old_step, int new_step) {
  module().active_changes.push_back({old_step, new_step});
  KVUI_selection_s *selection = DLG_ask_selection_data(handle->index);
  UICOM_private_step_definition_s *old_rec = nullptr, *new_rec = nullptr;
  MT_steps_ask_private_step_rec(handle, old_step, &old_rec);
  MT_steps_ask_private_step_rec(handle, new_step, &new_rec);
  if (selection != nullptr && old_rec != nullptr)
    MT_steps_set_sel_list(handle, old_step, &selection->selected_list);
  if (selection != nullptr && new_rec != nullptr)
    SEL_copy_selection_list(&new_rec->selection_list, &selection->selected_list);
  MT_steps_set_active_step(handle, new_step);
}
inline int set_step_filter(DLG_cb_data_s *, int, int filter) { return filter; }
inline void update_sel_filter(DLG_cb_data_s *, int) {}

inline void register_module() {
  module() = module_s{};
  MT_steps_register_functions(draw_selected, clear_array, draw_object, add_to_array,
                              update_sel_filter, ask_array, remove_from_array,
                              ask_number_of_filter, set_active_step, set_step_filter);
}

constexpr const char *MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120
object 11 type=3 box=1:300,100,400,120
object 12 type=3 box=1:500,100,600,120
object 13 type=3 box=1:700,100,800,120
)";

} // namespace steps_test

class StepsDialogTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text(steps_test::MODEL, &error), 0) << error;
    SEL_stack_init_module();
    SEL_init_module();
    GIT_init_module();
    ASSERT_TRUE(HL_open_graphics_window(0));
    GIT_init_device(0);
    steps_test::register_module();
    const char *names[] = {"Edge", "Face", "Body"};
    const char *cues[] = {"Select the edge", "Select faces", "Select the body"};
    defs_.assign(3, UICOM_step_definition_s{});
    for (int i = 0; i < 3; ++i) {
      defs_[i].name = const_cast<char *>(names[i]);
      defs_[i].cue = const_cast<char *>(cues[i]);
      defs_[i].num_filters = 1;
    }
    context_ = KVUI_selection_s{};
    const std::uint32_t gestures =
        GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION | GIT_GCB_RECTANGLE_SELECTION;
    // Objects of other steps stay highlighted: the steps decide what is taken.
    SEL_set_defaults(&context_, gestures, SEL_OPT_HILITED_OK, nullptr, nullptr, nullptr);
    const int curves[] = {3};
    SEL_enable_rm_types(&context_.filter, 1, curves);
  }
  void TearDown() override {
    SEL__free_context_lists(&context_);
    kvui::reset_session();
    MODEL__reset_for_tests();
    RuntimeTest::TearDown();
  }

  // Runs the steps dialog (item 1 is the steps item): `user` queues the
  // application's and the user's actions in turn, then the user presses OK.
  int run_steps(const std::function<void()> &user) {
    MT_item_s items[] = {mt_item(MT_EXTENDED_CURSOR, nullptr, &context_),
                         mt_item(MT_SELECTION_STEPS, "Steps", &filter_choice_)};
    items[1].steps = defs_.data();
    items[1].num_steps = static_cast<int>(defs_.size());
    items[1].steps_data = &defs_;
    items[1].options = &filter_options_;
    user();
    HL_queue_press(HL_NAV_OK);
    MT_attributes_s attributes;
    MT_init_attributes(&attributes, 4711); // steps dialogs are cached
    return mtDialogExtended("Cue", "Steps", 2, items, &attributes);
  }
  // An application callback run while the dialog waits.
  void app(std::function<void(DLG_cb_data_s *)> fn) {
    HL_queue_call([this, fn] { fn(dialog_handle()); }, "application callback");
  }

  static constexpr int STEPS_ITEM = 1;
  static std::vector<tag_t> tags(SEL_list_s *list) {
    std::vector<tag_t> out;
    SEL_selected_object_s *cursor = nullptr;
    while (list != nullptr && SEL_find_next_in_list(list, &cursor))
      out.push_back(cursor->eid);
    return out;
  }
  static std::vector<tag_t> step_objects(DLG_cb_data_s *h, int step) {
    SEL_list_s *list = nullptr;
    MT_steps_ask_selected_objects(h, step, &list);
    return tags(list);
  }

  std::vector<UICOM_step_definition_s> defs_;
  KVUI_selection_s context_{};
  int filter_choice_ = 0;
  const char *filter_labels_[2] = {"Any", "Curves"};
  MT_options_s filter_options_{2, filter_labels_, nullptr};
};
