// Selection modes: what each mode lets a context pick, the procedures an
// application puts in their place, the mode buttons the user presses and
// the global context's filter procedure.
#include "basesvc/memory/sm.h"
#include "headless/headless_graphics.h"
#include "kvui/base/test_hooks.h"
#include "main_menubar_toggles.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"
#include <kvui/mb.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

namespace {

// The button ids are given to SEL_define_sel_buttons in this order. Pressing FEATURES then yields
// mode index 1 and COMPONENTS index 2.
constexpr int GENERAL = 601, FEATURES = 602, COMPONENTS = 603;
// This bit of options_mask is expected to be set exactly when the mode admits components.
constexpr std::uint32_t COMPONENT_BIT = 1u << 23;

// The call count shows whether an application's procedure ran in place of the standard set-up.
int g_mode_setup_calls = 0;
// This is a mode procedure that admits type 3 only; admit_arcs below admits type 5 only.
void count_and_admit_lines(KVUI_selection_s *c) {
  ++g_mode_setup_calls;
  const int line = 3;
  SEL_enable_rm_types(&c->filter, 1, &line);
}
void admit_arcs(KVUI_selection_s *c) {
  const int arc = 5;
  SEL_enable_rm_types(&c->filter, 1, &arc);
}
// These filter procedures return 0 to refuse an object and 1 to keep it. refuse_ten refuses tag 10
// only, and refuse_eleven refuses tag 11 only.
int refuse_ten(tag_t *object, int *, void *, KVUI_selection_s *) { return *object == 10 ? 0 : 1; }
int refuse_eleven(tag_t *object, int *, void *, KVUI_selection_s *) {
  return *object == 11 ? 0 : 1;
}
int keep_all(tag_t *, int *, void *, KVUI_selection_s *) { return 1; }

class SelModeSetupTest : public SelectionTest {
protected:
  // Each test gets two lines in separate boxes, a heap context with single-selection defaults, and
  // the three mode buttons on the standard toolbar. Matching menubar toggles are created so that
  // pressed() can read each button's state.
  void SetUp() override {
    SelectionTest::SetUp();
    load("part 1\nview 1 0 0 100 100\nobject 10 type=3 box=1:0,0,10,10\n"
         "object 11 type=3 box=1:20,20,30,30\n");
    start();
    g_mode_setup_calls = 0;
    // SM_calloc_persistent returns zeroed memory. TearDown frees the context's lists before the
    // context itself is released with SM_free.
    context_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    const int ids[] = {GENERAL, FEATURES, COMPONENTS};
    SEL_define_sel_buttons(ids, 3, nullptr, 0);
    SEL_show_std_selection_toolbar();
    make_main_menubar_toggles({GENERAL, FEATURES, COMPONENTS});
  }
  void TearDown() override {
    SEL__free_context_lists(context_);
    SM_free(context_);
    SelectionTest::TearDown();
  }
  static bool admits(const KVUI_selection_s *c, int type) {
    return SEL__filter_type_bit(&c->filter, type);
  }
  static bool pressed(int id) {
    bool on = false;
    // The result is false both when the toggle cannot be queried and when it is off.
    return MB_main_ask_toggle_state(id, &on) == MB_RESULT_OK && on;
  }
  KVUI_selection_s *context_ = nullptr;
};

// Each case gives a mode index and, for that mode, whether line type 3, component type 63 and
// feature type 205 are admitted, and whether the maximal filter is marked. Mode -1 admits nothing
// yet is still expected to be marked maximal.
TEST_F(SelModeSetupTest, EachStandardModeAdmitsItsKindsOfObject) {
  const struct {
    int mode;
    bool lines, components, features, maximal;
  } cases[] = {
      {0, true, false, false, true}, // general objects
      {1, false, false, true, false}, // features
      {2, false, true, false, true},  // components only
      {3, true, true, true, true},    // combination
      {-1, false, false, false, true}, // nothing
  };
  for (const auto &c : cases) {
    // The flag is reset in each case, so the maximal result comes from this call. keep_all is
    // installed to check that the set-up leaves the context's own filter procedure alone.
    context_->max_filter_used = 0;
    context_->filter.filterProc = keep_all;
    ASSERT_TRUE(SEL_setup_mode(context_, c.mode));
    EXPECT_EQ(admits(context_, 3), c.lines) << c.mode;
    EXPECT_EQ(admits(context_, 63), c.components) << c.mode;
    EXPECT_EQ(admits(context_, 205), c.features) << c.mode;
    EXPECT_EQ(SEL_is_maxFilter_used(context_), c.maximal) << c.mode;
    EXPECT_EQ((context_->options_mask & COMPONENT_BIT) != 0, c.components) << c.mode;
    EXPECT_EQ(context_->filter.filterProc, keep_all) << "the context's procedure is kept";
    // The context type is expected to be the same value after every mode.
    EXPECT_EQ(context_->type, 0x60A4ECu);
  }
  // Mode 7, which is outside the table, and a null context are both refused.
  EXPECT_FALSE(SEL_setup_mode(context_, 7));
  EXPECT_FALSE(SEL_setup_mode(nullptr, 0));
}

TEST_F(SelModeSetupTest, AnApplicationsProceduresStandInUntilItResetsThem) {
  // A mode level is pushed whose general-mode procedure replaces the standard one. The single
  // application procedure then serves mode 4.
  SEL_set_sel_mode_procs(count_and_admit_lines, nullptr, nullptr, nullptr);
  const SEL_mode_proc_t app[] = {admit_arcs};
  SEL_set_app_mode_procs(app, 1);
  SEL_setup_mode(context_, 0);
  EXPECT_EQ(g_mode_setup_calls, 1);
  // The application's procedure ran instead of the standard one, so the maximal filter is not
  // marked.
  EXPECT_FALSE(SEL_is_maxFilter_used(context_)) << "the standard set-up did not run";
  SEL_setup_mode(context_, 4);
  EXPECT_TRUE(admits(context_, 5) && !admits(context_, 3));
  // Mode 5 has no procedure. The call still reports success, and the arcs admitted for mode 4 are
  // expected to be gone.
  EXPECT_TRUE(SEL_setup_mode(context_, 5)) << "no procedure: nothing is set up";
  EXPECT_FALSE(admits(context_, 5));
  SEL_reset_sel_mode_procs();
  SEL_setup_mode(context_, 4);
  EXPECT_FALSE(admits(context_, 5)) << "the application's procedures went with their level";
  // Five pushes are made so that one is refused and logged with the limit of 4. The four resets
  // that follow are expected to run out of levels and log that too.
  for (int i = 0; i < 5; ++i)
    SEL_set_sel_mode_procs(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(logged("Too many selection mode levels: 4"));
  for (int i = 0; i < 4; ++i)
    SEL_reset_sel_mode_procs();
  EXPECT_TRUE(logged("No selection mode level to reset"));
}

TEST_F(SelModeSetupTest, APartialSetUpOnlyAddsAndOnlyAtAPlusLevel) {
  // Mode 2 admits components only. The partial set-up that follows must add to this filter and
  // never clear it.
  SEL_setup_mode(context_, 2);
  context_->filter.filterProc = keep_all;
  EXPECT_FALSE(SEL_setup_mode_partial(context_, 0)) << "no plus level";
  EXPECT_TRUE(admits(context_, 63) && !admits(context_, 3));
  // The plus level gives a procedure only for mode 3, which admits arcs.
  SEL_set_sel_mode_procs_plus(nullptr, nullptr, nullptr, admit_arcs);
  EXPECT_FALSE(SEL_setup_mode_partial(context_, 4)) << "only the four standard modes";
  EXPECT_TRUE(SEL_setup_mode_partial(context_, 3));
  EXPECT_TRUE(admits(context_, 63) && admits(context_, 5)) << "added to what was there";
  // The partial set-up flag is expected to be clear again once the call has returned.
  EXPECT_FALSE(SEL_is_in_mode_partial_setup());
  SEL_reset_sel_mode_procs();
}

TEST_F(SelModeSetupTest, PressingAModeButtonChangesModeAndClearsThePersistentSelection) {
  KVUI_selection_s *global = SEL_ask_persistent_context();
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    add(&global->selected_list, 10);
    SEL_PSCM_retain_psl();
    MB_callback_info_t press{1, nullptr};
    EXPECT_EQ(SEL_features_button(FEATURES, nullptr, &press), MB_CB_CONTINUE);
  });
  EXPECT_EQ(SEL_ask_current_mode_ix(), 1);
  EXPECT_FALSE(pressed(GENERAL) || pressed(COMPONENTS));
  // After the press, the persistent selection, its retained copy and the highlight of 10 are all
  // expected to be gone, and one filter reset must have been noticed.
  EXPECT_EQ(SEL_PSCM_ask_persistent_count(), 0);
  EXPECT_EQ(SEL_ask_om_list_count(SEL_ask_om_retained_list()), 0) << "the kept copy goes too";
  EXPECT_FALSE(ES_is_highlit(10));
  EXPECT_EQ(PSCM__ask_notice_counts().filter_resets, 1);

  // A state of 0 passed to the button callback leaves FEATURES pressed and the mode unchanged.
  // SEL_process_mode_button with the same state, by contrast, releases the mode to -1.
  MB_callback_info_t release{0, nullptr};
  SEL_features_button(FEATURES, nullptr, &release);
  EXPECT_TRUE(pressed(FEATURES)) << "a mode button is not switched off by itself";
  EXPECT_EQ(SEL_ask_current_mode_ix(), 1);

  SEL_process_mode_button(FEATURES, &release);
  EXPECT_EQ(SEL_ask_current_mode_ix(), -1) << "released: no mode";
  // An id that is not on the mode button list is logged and leaves the mode at -1.
  SEL_process_mode_button(777, &release);
  EXPECT_TRUE(logged("Button number 777 is not on the mode button list"));
  EXPECT_EQ(SEL_ask_current_mode_ix(), -1);
}

TEST_F(SelModeSetupTest, TheGlobalFilterAsksTheModeThenTheClients) {
  KVUI_selection_s *global = SEL_ask_persistent_context();
  SEL_install_global_filter_proc(global);
  SEL_filter_fn_t filter = global->filter.filterProc;
  ASSERT_NE(filter, nullptr);
  // The filter reads the object's type, 3, from the first element of the triple.
  int triple[3] = {3, 0, 0};
  tag_t ten = 10, eleven = 11;
  EXPECT_EQ(filter(&ten, triple, nullptr, global), 1) << "nobody refuses";
  SEL_set_global_filter_proc(refuse_ten);
  SEL_register_pscm_filter_cb(refuse_eleven);
  // Once refuse_ten and refuse_eleven are registered, any refusal makes the filter return 0. Tag
  // 10 is refused by one procedure and tag 11 by the other.
  EXPECT_EQ(filter(&ten, triple, nullptr, global), 0);
  EXPECT_EQ(filter(&eleven, triple, nullptr, global), 0) << "passed by the mode, refused by a client";
}

TEST_F(SelModeSetupTest, BackAtTheTopLevelTheGlobalContextIsSetUpForTheModeAgain) {
  KVUI_selection_s *global = SEL_ask_persistent_context();
  // This plus level has no procedures, so the components mode is set up by the standard code. It
  // is popped again at the end of the test.
  SEL_set_sel_mode_procs_plus(nullptr, nullptr, nullptr, nullptr);
  SEL_set_mode_button(COMPONENTS);
  EXPECT_TRUE(admits(global, 63)) << "the toolbar's filter is the mode's";
  // Something took the components out meanwhile.
  SEL_disable_all_types(&global->filter);
  // The queued command runs a modal dialog loop on context_, then queues a call that ends the
  // top-level loop with the value 1. When control comes back to the top level, the global filter
  // must admit components again.
  HL_queue_call(
      [&] {
        in_loop(EVT_EVENT_MODAL_DIALOG, context_, [] {});
        HL_queue_call([] { EVT_loop_set_return_value(1); }, "after the command");
      },
      "command");
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
  EXPECT_TRUE(admits(global, 63)) << "the component mode was added to the global filter";
  EXPECT_NE(global->filter.filterProc, nullptr) << "the global filter procedure is installed";
  SEL_reset_sel_mode_procs();
}

// Root part 1 (root occurrence 90) holds component 100 (part 2), which
// holds component 110 (part 3); 120 and 130 are occurrences of lines of
// parts 2 and 3, 10 a line of the root part.
constexpr const char *ASSEMBLY = R"(part 1 root work
part 2
part 3
rootocc 90
view 1 0 0 1000 800 work
object 90 type=63 shows=1
object 100 type=63 shows=2 parent=90 box=1:300,300,400,400
object 110 type=63 shows=3 parent=100 box=1:500,300,600,400
object 10 type=3 box=1:100,100,200,110
object 20 type=3 part=2
object 30 type=3 part=3
object 120 type=3 proto=20 partocc=100 box=1:100,500,200,510
object 130 type=3 proto=30 partocc=110 box=1:700,500,800,510
)";

TEST_F(SelModeSetupTest, TheScopeBoxDecidesWhatTheMainWindowTakesOfAnAssembly) {
  load(ASSEMBLY);
  ASSERT_TRUE(HL_open_graphics_window(0));
  KVUI_selection_s *global = SEL_ask_persistent_context();
  // Id 999 is not a mode button, so the mode becomes index 3, the combination of all modes.
  SEL_set_mode_button(999); // no mode button: the combination of all modes
  ASSERT_EQ(SEL_ask_current_mode_ix(), 3);
  SEL_install_global_filter_proc(global);
  const struct {
    int scope_index;
    bool rectangle;
    int x0, y0, x1, y1;
    std::vector<tag_t> selected;
  } cases[] = {
      {0, true, 50, 450, 250, 550, {100}},   // a member by rectangle: its component
      {0, false, 150, 505, 0, 0, {120}},     // ... by a click: itself
      {1, false, 150, 105, 0, 0, {10}},      // the work part's own line
      {1, false, 750, 505, 0, 0, {}},        // a line of a component: not the work part's
      {1, false, 550, 350, 0, 0, {100}},     // a nested component: the one below the root
  };
  for (const auto &c : cases) {
    SEL_set_scope_filter_index(c.scope_index);
    if (c.rectangle)
      HL_queue_drag_graphics(0, c.x0, c.y0, c.x1, c.y1);
    else
      HL_queue_click_graphics(0, c.x0, c.y0);
    // The top-level loop processes the queued gesture with the global context.
    in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [] {});
    EXPECT_EQ(tags(&global->selected_list), c.selected) << c.scope_index << " " << c.x0;
    // The persistent lists are cleared so that each case starts from an empty selection.
    SEL_PSCM_clear_psls(true, false, false, false);
  }
  SEL_set_scope_filter_index(7);
  tag_t line = 10;
  int triple[2] = {3, 0};
  EXPECT_EQ(global->filter.filterProc(&line, triple, nullptr, global), 0);
}

} // namespace
