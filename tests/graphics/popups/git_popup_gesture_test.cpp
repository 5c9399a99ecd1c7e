// MB3 over the graphics window as the user meets it: which keys open what,
// a list at a quick release or the radial pop-up once MB3 is held, and the
// object selected only for its menu.
#include <algorithm>
#include <string>
#include <vector>

#include "../gestures/git_context_fixture.h"
#include "headless/headless_commands.h"
#include "kvui/base/test_hooks.h"
#include "headless/headless_quick_pick.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include <kvui/dyn_pop.h>
#include <kvui/infer_pt.h>
#include <kvui/mb.h>
#include <kvui/sel.h>
#include <kvui/uipopup.h>
#include <kvui/uipos.h>
#include "kvui/menus/menus_internal.h"
#include "modeldoc/display/view_placement.h"

namespace {

int g_mb3_asked = 0;   // pop-up callbacks asked for a menu
int g_mb3_chosen = 0;  // entries run
std::vector<tag_t> g_mb3_selected_when_asked;
GIT_popup_event_s g_mb3_event{}; // what the last pop-up was asked for

std::vector<tag_t> mb3_tags(SEL_list_s *list) {
  std::vector<tag_t> tags;
  SEL_selected_object_s *o = nullptr;
  for (bool more = SEL_find_head_of_list(list, &o); more && o != nullptr; more = SEL_find_next_in_list(list, &o))
    tags.push_back(o->eid);
  return tags;
}

void mb3_entry_ran(int, void *, DYN_POP_call_data_s *) { ++g_mb3_chosen; }

// One client entry, in sector 0 of the radial pop-up.
void mb3_offer(KVUI_selection_s *context, GIT_popup_event_s *event, void *, DYN_POP_manager_list_s **popup) {
  ++g_mb3_asked;
  g_mb3_event = *event;
  g_mb3_selected_when_asked = mb3_tags(&context->selected_list);
  DYN_POP_manager_list_s *list = nullptr;
  DYN_POP_init_list(&list);
  DYN_POP_item_s *item = nullptr;
  DYN_POP_init_item(&item);
  item->kind = DYN_POP_KIND_CLIENT;
  item->id = 1;
  item->label = SM_string_copy("Probe");
  item->callback = mb3_entry_ran;
  item->radial_spot = 0;
  DYN_POP_add_item(item, -1, list);
  *popup = list;
}

class GitPopupGestureTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    g_mb3_asked = g_mb3_chosen = 0;
    SEL_enable_all_std_types(&own_.filter);
    DSS_DVC_set_cursor_window(WINDOW);
    HL_set_output([this](const std::string &line) { shown_.push_back(line); });
  }
  void run_queued() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }
  bool shown(const std::string &start) const {
    for (const std::string &line : shown_)
      if (line.rfind(start, 0) == 0)
        return true;
    return false;
  }
  std::vector<std::string> shown_;
};

// Over line 10 (100..300 x 100..110).
constexpr int MB3_ON_LINE_X = 200, MB3_ON_LINE_Y = 105;

TEST_F(GitPopupGestureTest, ModifiersDecideWhetherTheObjectMenuIsAskedFor) {
  struct case_s {
    const char *what;
    int keys;
    int asked;
  };
  const case_s cases[] = {
      {"plain MB3 asks the client", 0, 1},
      {"SHIFT opens nothing", HL_SHIFT, 0},
      {"CTRL brings the view pop-up instead", HL_CTRL, 0},
  };
  GIT_register_popup_callback(&own_, mb3_offer, nullptr, nullptr);
  GIT_set_dyn_popup_mode(&own_, GIT_DYNPOP_ANYWHERE);
  for (const case_s &c : cases) {
    g_mb3_asked = 0;
    shown_.clear();
    HL_queue_mouse_click_graphics(WINDOW, MB3_ON_LINE_X, MB3_ON_LINE_Y, HL_MB3, c.keys);
    run_queued();
    EXPECT_EQ(g_mb3_asked, c.asked) << c.what;
    EXPECT_EQ(shown("pop-up Dynamic Popup"), c.asked == 1) << c.what;
  }
}

// The client learns where the pop-up was asked for: the view and the
// pop-up point in model space in that view.
TEST_F(GitPopupGestureTest, TheClientIsToldWhereThePopUpWasAskedFor) {
  GIT_register_popup_callback(&own_, mb3_offer, nullptr, nullptr);
  GIT_set_dyn_popup_mode(&own_, GIT_DYNPOP_ANYWHERE);
  const struct {
    const char *what;
    int x, y;
  } cases[] = {{"over line 10", MB3_ON_LINE_X, MB3_ON_LINE_Y}, {"over nothing", 600, 400}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    g_mb3_event = GIT_popup_event_s{};
    g_mb3_event.flag = 1;
    HL_queue_mouse_click_graphics(WINDOW, c.x, c.y, HL_MB3, 0);
    run_queued();
    const double device[3] = {static_cast<double>(c.x), static_cast<double>(c.y), 0};
    double vdc[3] = {0, 0, 0};
    DSS_DVC_map_device_point(WINDOW, DSS_DVC_DEVICE_TO_VDC, device, vdc);
    const int view = UIPOS_ask_view(vdc);
    double model[3] = {0, 0, 0};
    ASSERT_TRUE(UIPOS_in_view(vdc, view, model));
    EXPECT_NE(g_mb3_event.view_seq, 0u);
    EXPECT_EQ(g_mb3_event.view_seq, DISPLAY_ask_tag_of_active_vseq(view));
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(g_mb3_event.point[axis], model[axis], 1e-9) << axis;
    EXPECT_EQ(g_mb3_event.flag, 0);
  }
}

TEST_F(GitPopupGestureTest, AQuickReleaseShowsAListAndAHeldButtonTheRadialPopUp) {
  GIT_register_popup_callback(&own_, mb3_offer, nullptr, nullptr);
  GIT_set_dyn_popup_mode(&own_, GIT_DYNPOP_ANYWHERE);
  HL_queue_mouse_click_graphics(WINDOW, MB3_ON_LINE_X, MB3_ON_LINE_Y, HL_MB3, 0);
  run_queued();
  EXPECT_TRUE(shown("pop-up Dynamic Popup: Probe"));
  EXPECT_FALSE(shown("radial pop-up"));
  // The radial pop-up is wanted though no application offers one.
  DYN_POP_set_radial_popup_state(DYN_POP_RADIAL_STATE_OWN_SPOTS);
  // Held for 250 ms: still no radial; past 300 ms it comes, and a release
  // in sector 0 runs the entry.
  shown_.clear();
  HL_queue_press_graphics(WINDOW, MB3_ON_LINE_X, MB3_ON_LINE_Y, HL_MB3);
  HL_queue_wait(250);
  bool radial_early = true;
  HL_queue_call([&] { radial_early = shown("radial pop-up"); }, "look at 250 ms");
  HL_queue_wait(100);
  HL_queue_move_graphics(WINDOW, MB3_ON_LINE_X, MB3_ON_LINE_Y - 60);
  HL_queue_release_graphics(WINDOW, MB3_ON_LINE_X, MB3_ON_LINE_Y - 60, HL_MB3);
  run_queued();
  EXPECT_FALSE(radial_early);
  EXPECT_TRUE(shown("radial pop-up: 0 Probe, 1 -"));
  EXPECT_TRUE(shown("radial pop-up: chose 0 Probe"));
  EXPECT_EQ(g_mb3_chosen, 1);
  EXPECT_FALSE(shown("pop-up Dynamic Popup"));
}

// The press is the context's own user gesture, taken on the road every
// gesture takes: the context keeps it and its post callback runs once per
// menu, also for a context that selects nothing by itself.
TEST_F(GitPopupGestureTest, ThePressIsTheContextsPopUpGestureAndItsPostCallbackRunsOnce) {
  struct post_count_s {
    static void count(KVUI_selection_s *, void *data) { ++*static_cast<int *>(data); }
  };
  int posts = 0;
  GIT_register_post_callback(&own_, post_count_s::count, &posts);
  GIT_register_popup_callback(&own_, mb3_offer, nullptr, nullptr);
  GIT_set_dyn_popup_mode(&own_, GIT_DYNPOP_ANYWHERE);
  ASSERT_EQ(own_.type, 0u);
  HL_queue_mouse_click_graphics(WINDOW, MB3_ON_LINE_X, MB3_ON_LINE_Y, HL_MB3, 0);
  run_queued();
  EXPECT_EQ(g_mb3_asked, 1);
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(own_.user_gesture, GIT_U_POPUP);
  EXPECT_EQ(own_.action, GIT_A_popup);
  EXPECT_EQ(own_.device, WINDOW);
  EXPECT_GT(own_.view, 0);
  GIT_register_post_callback(&own_, nullptr, nullptr);
}

TEST_F(GitPopupGestureTest, AnUnselectedObjectIsSelectedForItsMenuAndPutBackWhenNothingIsChosen) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  ASSERT_NE(persistent, nullptr);
  SEL_stack_set_selection_on_device(WINDOW, 1, persistent);
  GIT_register_popup_callback(persistent, mb3_offer, nullptr, nullptr);
  struct case_s {
    const char *what;
    bool choose;
    std::vector<tag_t> after;
  };
  const case_s cases[] = {
      {"closed without a choice: the user's selection comes back", false, {11}},
      {"an entry chosen: the object stays selected alone", true, {10}},
  };
  for (const case_s &c : cases) {
    GIT_deselect_all(persistent);
    SEL_selected_object_s line{};
    SEL_initialize_selected_object(&line, 11, 3, 0);
    line.view = 1;
    GIT_select_single(persistent, 1, &line);
    g_mb3_selected_when_asked.clear();
    if (c.choose)
      HL_choose_in_next_popup("Probe");
    HL_queue_mouse_click_graphics(WINDOW, MB3_ON_LINE_X, MB3_ON_LINE_Y, HL_MB3, 0);
    in_loop(EVT_EVENT_TOP_LEVEL, persistent, [] {});
    EXPECT_EQ(g_mb3_selected_when_asked, std::vector<tag_t>{10}) << c.what;
    EXPECT_EQ(mb3_tags(&persistent->selected_list), c.after) << c.what;
  }
  GIT_deselect_all(persistent);
}

std::vector<int> g_mb3_heard; // the gestures the persistent context's client heard
int mb3_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  g_mb3_heard.push_back(pick->selection->g);
  return 0;
}

// The selection put back after the menu is put back whole: in its order,
// each object's clients told of it, and the context's client hears one
// selection of many objects rather than one gesture per object.
TEST_F(GitPopupGestureTest, APutBackSelectionComesBackWholeInOneReport) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  ASSERT_NE(persistent, nullptr);
  SEL_stack_set_selection_on_device(WINDOW, 1, persistent);
  GIT_register_popup_callback(persistent, mb3_offer, nullptr, nullptr);
  GIT_deselect_all(persistent);
  for (const tag_t tag : {12u, 11u}) {
    SEL_selected_object_s object{};
    SEL_initialize_selected_object(&object, tag, tag == 12 ? 5 : 3, 0);
    object.view = 1;
    GIT_select_single(persistent, 1, &object);
  }
  GIT_register_gesture_cb(persistent, mb3_hear);
  g_mb3_heard.clear();
  const int added_before = GIT__ask_report_counts().added_persistent;
  HL_queue_mouse_click_graphics(WINDOW, MB3_ON_LINE_X, MB3_ON_LINE_Y, HL_MB3, 0);
  in_loop(EVT_EVENT_TOP_LEVEL, persistent, [] {});
  EXPECT_EQ(mb3_tags(&persistent->selected_list), (std::vector<tag_t>{12, 11}));
  EXPECT_EQ(GIT__ask_report_counts().added_persistent - added_before, 3) << "10 for the menu, then 12 and 11";
  EXPECT_EQ(std::count(g_mb3_heard.begin(), g_mb3_heard.end(), KVUI_SELECT_SINGLE), 1) << "the menu's object";
  EXPECT_EQ(std::count(g_mb3_heard.begin(), g_mb3_heard.end(), KVUI_SELECT_RECTANGLE), 1) << "the put back";
  ASSERT_FALSE(g_mb3_heard.empty());
  EXPECT_EQ(g_mb3_heard.back(), KVUI_SELECT_RECTANGLE);
  GIT_deselect_all(persistent);
}

// A client that snaps to every object under the pointer, exactly, and
// whose pop-up, built after a search of its own that found nothing to snap
// to, offers one entry.
std::vector<int> g_mb3_snap_heard; // the gestures the client heard

int mb3_snap_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  g_mb3_snap_heard.push_back(pick->selection->g);
  return 0;
}
void mb3_snap_to_every_object(KVUI_selection_s *, INFER_PT_data_s *, KVUI_selection_s *temporary) {
  SEL_enable_all_std_types(&temporary->filter);
}
bool mb3_exact_snap(KVUI_selection_s *, INFER_PT_data_s **point) {
  constexpr int ALWAYS_KEPT_KIND = 11;
  (*point)->snap_type = ALWAYS_KEPT_KIND;
  (*point)->exact_snap = true;
  return true;
}
void mb3_offer_after_a_search(KVUI_selection_s *context, GIT_popup_event_s *event, void *data,
                              DYN_POP_manager_list_s **popup) {
  git::free_snap_candidates();
  mb3_offer(context, event, data, popup);
}

// Where lines 10 and 11 meet, the pick is ambiguous.
constexpr int MB3_ON_CROSSING_X = 105, MB3_ON_CROSSING_Y = 110;

// "Select from List..." opens QuickPick on what the press found: its
// candidates and its snap points, though the menu searched again before
// the entry ran. The snap point comes first and is taken as a position.
TEST_F(GitPopupGestureTest, SelectFromListOpensQuickPickOnThePressesSnapPoints) {
  g_mb3_snap_heard.clear();
  GIT_register_gesture_cb(&own_, mb3_snap_hear);
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION | GIT_GCB_PRESEL_NOTIFY |
                                  GIT_GCB_SNAP);
  GIT_register_snap_filter_mask_cb(&own_, mb3_snap_to_every_object);
  GIT_register_snap_rectify_cb(&own_, mb3_exact_snap);
  GIT_set_use_quick_pick(true);
  GIT_set_confirmation_delay(0);
  GIT_register_popup_callback(&own_, mb3_offer_after_a_search, nullptr, nullptr);
  GIT_set_dyn_popup_mode(&own_, GIT_DYNPOP_ANYWHERE);
  // The entry runs the view pop-up's button, as the menu files place it.
  static const MB_button_definition_s view_popup[] = {
      {UIPOPUP_SELECT_FROM_LIST_BUTTON, MB_TYPE_BUTTON, "TEST_SELECT_FROM_LIST", "Select from List...",
       GIT_quick_pick_button_cb, nullptr, nullptr, nullptr, 0},
      {}};
  MB_menubar_data_s *menubar = MB__new_menubar(MB_VIEW_POPUP, nullptr, nullptr, false);
  MB__build_menubar_instances(menubar, nullptr, view_popup);
  MB__register_button_instances(menubar, MB_ask_first_instance(menubar));
  MB_register_menubar(menubar);
  HL_choose_in_next_popup("Select from List...");
  HL_queue_mouse_click_graphics(WINDOW, MB3_ON_CROSSING_X, MB3_ON_CROSSING_Y, HL_MB3, 0);
  // QuickPick starts from the loop once the pop-up is gone, around the
  // next event.
  HL_queue_idle(300);
  HL_queue_move_graphics(WINDOW, MB3_ON_CROSSING_X, MB3_ON_CROSSING_Y);
  HL_queue_mouse_click_graphics(WINDOW, MB3_ON_CROSSING_X, MB3_ON_CROSSING_Y, HL_MB1, 0); // the first row
  run_queued();
  EXPECT_TRUE(shown("pop-up Dynamic Popup: Select from List... | Probe"));
  EXPECT_EQ(HL_ask_quick_pick().runs, 1);
  // The list's first row is the press's snap point, and taking it gives
  // the client a position.
  bool snap_point_first = false;
  for (const std::string &line : shown_)
    snap_point_first |= line.find("1 | blank | Point On Surface - Line") != std::string::npos;
  EXPECT_TRUE(snap_point_first);
  ASSERT_FALSE(g_mb3_snap_heard.empty());
  EXPECT_EQ(g_mb3_snap_heard.back(), KVUI_SNAP_POSITION);
  EXPECT_EQ(g_mb3_chosen, 0) << "the client's entry did not run";
  GIT_register_popup_callback(&own_, nullptr, nullptr, nullptr);
}

} // namespace
