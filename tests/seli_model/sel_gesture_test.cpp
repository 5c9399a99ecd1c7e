// Clicks and drags in a graphics window, through the headless windowing
// layer, over a small model: what is selected, what is refused, and what
// the application's gesture callback hears.
#include "basesvc/memory/sm.h"
#include "headless/headless_graphics.h"
#include "rendersvc/stub.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"
#include <kvui/desc_steps.h>
#include <kvui/sel_pick.h>

namespace {

constexpr const char *GESTURE_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120 name=line_a
object 11 type=3 box=1:300,300,320,400 layer=5
object 12 type=3 box=1:500,100,520,120 blank
object 13 type=5 box=1:400,500,420,520 colour=7
object 20 type=70 subtype=2 form=22 box=1:600,600,700,700
object 30 type=15 box=1:50,50,60,60
object 31 type=3 group=30 box=1:800,100,850,120
object 40 type=60 box=1:900,700,950,750
object 50 type=0 nonrm=112 box=1:20,700,30,710
object 80 type=149 box=1:40,300,50,310
object 81 type=149 unselectable box=1:40,320,50,330
object 90 type=87 name=link
object 91 type=70 subtype=3 form=3 link=90 box=1:40,400,80,410
object 130 type=191 subtype=7 box=1:900,100,950,150
object 131 type=3 udo=130 box=1:900,200,950,210
object 132 type=191 subtype=8 ownedsel=1 box=1:900,300,950,350
object 133 type=3 udo=132 box=1:900,400,950,410
)";

// Reports the gesture callback has had. It is reset in SetUp and handed to the callback as its
// data pointer.
int g_reports = 0;
// What the last report's context held in its deselected list (emptied
// once the report is over).
std::vector<tag_t> g_reported_deselected;
int count_gesture(DLG_cb_data_s *, void *data, KVUI_DIALOG_PICK_CB_s *pick) {
  ++*static_cast<int *>(data);
  g_reported_deselected.clear();
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(&pick->selection->deselected_list, &cursor))
    g_reported_deselected.push_back(cursor->eid);
  return 0;
}

// Fixture with graphics window 0 and a context on the heap. The context takes single select,
// single deselect and rectangle gestures, reports to count_gesture and filters types 3, 5 and 60.
class SelGestureTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(GESTURE_MODEL);
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    g_reports = 0;
    // Allocated with SM_calloc_persistent, so it starts zeroed before SEL_set_defaults fills it.
    // TearDown releases it with SM_free.
    context_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    const std::uint32_t gestures = GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION | GIT_GCB_RECTANGLE_SELECTION;
    SEL_set_defaults(context_, gestures, 0, nullptr, count_gesture, &g_reports);
    const int curves[] = {3, 5, 60};
    SEL_enable_rm_types(&context_->filter, 3, curves);
  }
  void TearDown() override {
    // The lists go first, while the context they hang from is still allocated.
    SEL__free_context_lists(context_);
    SM_free(context_);
    SelectionTest::TearDown();
  }

  // The user's actions, queued before the dialog's loop takes them.
  void run_dialog(const std::function<void()> &user) {
    // The user's actions are only queued here. They run once the modal loop below is entered with
    // context_, and the last queued call ends that loop.
    user();
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "close the dialog");
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, context_, &response, &attributes);
  }

  std::vector<tag_t> selected() { return tags(&context_->selected_list); }

  KVUI_selection_s *context_ = nullptr;
};

// y = 123 is 3 units below line_a's box and still picks it. The click at y = 300 finds nothing and
// is not reported, so g_reports ends at 1.
TEST_F(SelGestureTest, ClickSelectsTheNearestObjectAndTellsTheApplication) {
  run_dialog([] {
    HL_queue_click_graphics(0, 150, 123); // 3 units below line_a's box
    HL_queue_click_graphics(0, 150, 300); // nothing within the pick radius
  });
  EXPECT_EQ(selected(), (std::vector<tag_t>{10}));
  EXPECT_TRUE(ES_is_highlit(10));
  EXPECT_EQ(g_reports, 1) << "the pick is reported; a click on nothing selects nothing and is "
                              "not reported to a client that takes no positions";
  // A click marks what it selects with SEL_OBJ_SINGLE_PICK.
  EXPECT_EQ(context_->selected_list.objs[0].int_flag & SEL_OBJ_SINGLE_PICK, SEL_OBJ_SINGLE_PICK);
}

TEST_F(SelGestureTest, ShiftClickDeselectsAndFillsTheDeselectedList) {
  run_dialog([] {
    HL_queue_click_graphics(0, 150, 110);
    HL_queue_click_graphics(0, 150, 110, true);
  });
  EXPECT_TRUE(selected().empty());
  EXPECT_FALSE(ES_is_highlit(10));
  EXPECT_EQ(g_reported_deselected, (std::vector<tag_t>{10})) << "the report hears what went";
  EXPECT_TRUE(tags(&context_->deselected_list).empty()) << "and the list is emptied after it";
}

TEST_F(SelGestureTest, DragSelectsWhatTheRectangleCatchesButNotTheRefused) {
  run_dialog([] { HL_queue_drag_graphics(0, 1, 1, 999, 799); });
  // Line 11 is on layer 5 and line 12 blanked: both would pass the type.
  // The view went because the rectangle caught other objects. Line 131
  // stands on its own; line 133 would select its owner, which is not wanted.
  EXPECT_EQ(selected(), (std::vector<tag_t>{10, 11, 13, 31, 131}));
  // One report for the whole rectangle, not one per object caught.
  EXPECT_EQ(g_reports, 1) << "the rectangle is reported once";
}

TEST_F(SelGestureTest, LayersColoursAndTheRectangleMethodDecide) {
  context_->full_filter.layers[0] &= ~(1u << 5);    // layer 5 not selectable
  context_->full_filter.colours[0] &= ~(1u << 7);   // colour 7 not selectable
  SEL_set_rectangle_method(0);                       // inside only
  run_dialog([] { HL_queue_drag_graphics(0, 90, 90, 190, 790); });
  EXPECT_TRUE(selected().empty()) << "line_a only crosses the rectangle";
  SEL_set_rectangle_method(3);
  run_dialog([] { HL_queue_drag_graphics(0, 1, 1, 999, 799); });
  EXPECT_EQ(selected(), (std::vector<tag_t>{10, 31, 131}));
}

// A pick reads the method back from the display library, which answers
// with whatever function start-up handed it.
int inside_only() { return 0; }

// The method is read through the registered function. inside_only answers 0, so the crossing line
// is not taken. With nothing registered, the selection model's own method takes it.
TEST_F(SelGestureTest, TheRectangleMethodIsTheOneTheDisplayLibraryAnswers) {
  STUB_register_SEL_ask_rectangle_method_fp(inside_only);
  run_dialog([] { HL_queue_drag_graphics(0, 90, 90, 190, 790); });
  EXPECT_TRUE(selected().empty()) << "line_a only crosses the rectangle";
  STUB_register_SEL_ask_rectangle_method_fp(nullptr);
  run_dialog([] { HL_queue_drag_graphics(0, 90, 90, 190, 790); });
  EXPECT_FALSE(selected().empty()) << "nothing handed over: the selection model's own method";
}

// Part 2 is used twice in the assembly (100, the work occurrence, and 101)
// and has an occurrence tree of its own (200); each holds an occurrence of
// part 3's line 30.
TEST_F(SelGestureTest, UnderTheWorkOccurrenceScopeAClickKeepsTheWorkPartsOwnOccurrence) {
  load(R"(part 1 root
part 2
part 3
view 1 0 0 1000 800 work
rootocc 90
object 90 type=63 shows=1
object 100 type=63 shows=2 parent=90
object 101 type=63 shows=2 parent=90
object 110 type=63 shows=3 parent=100
object 111 type=63 shows=3 parent=101
object 200 type=63 shows=2
object 210 type=63 shows=3 parent=200
object 30 type=3 part=3
object 130 type=3 proto=30 partocc=110 box=1:100,100,200,120
object 131 type=3 proto=30 partocc=111 box=1:100,500,200,520
object 230 type=3 proto=30 partocc=210
)");
  // With 100 as work occurrence and this scope, clicking 130 selects 230, the work part's own
  // occurrence, and clicking 131 selects nothing.
  ASSY_set_work_occurrence(100);
  SEL_set_default_scope(SEL_SCOPE_WORK_PART_AND_WP_OCC);
  run_dialog([] {
    HL_queue_click_graphics(0, 150, 110); // on the occurrence below the work occurrence
    HL_queue_click_graphics(0, 150, 510); // on the one below the other occurrence of part 2
  });
  EXPECT_EQ(selected(), (std::vector<tag_t>{230}));
}

// The rectangle (890–960, 690–760) holds only view 40, which is kept because nothing else was
// caught.
TEST_F(SelGestureTest, ARectangleOfOnlyAViewKeepsIt) {
  run_dialog([] { HL_queue_drag_graphics(0, 890, 690, 960, 760); });
  EXPECT_EQ(selected(), (std::vector<tag_t>{40}));
}

// With all faces enabled, a click inside face 20's box selects it.
TEST_F(SelGestureTest, APlanarFacePassesTheFullTest) {
  SEL_enable_all_faces(&context_->filter, true);
  run_dialog([] { HL_queue_click_graphics(0, 650, 650); });
  EXPECT_EQ(selected(), (std::vector<tag_t>{20}));
}

// With promote-to-group set, clicking member 31 selects nothing until groups (type 15) are in the
// filter. After that, 31 and its group 30 are selected and 30 is highlighted.
TEST_F(SelGestureTest, AGroupMemberIsPromotedToItsGroupOnlyWhenGroupsAreWanted) {
  SEL_set_options_mask(context_, SEL_OPT_PROMOTE_TO_GROUP);
  run_dialog([] { HL_queue_click_graphics(0, 820, 110); });
  EXPECT_TRUE(selected().empty()) << "groups are not in the filter";
  const int groups[] = {15};
  SEL_enable_rm_types(&context_->filter, 1, groups);
  run_dialog([] { HL_queue_click_graphics(0, 820, 110); });
  EXPECT_EQ(selected(), (std::vector<tag_t>{31, 30})) << "the group brings its members";
  EXPECT_TRUE(ES_is_highlit(30));
}

// A context type of 0 gives no gestures, so the click is not processed. A click in window 7, which
// is not open, only logs.
TEST_F(SelGestureTest, AWindowWithoutGesturesOrWithoutAContextTakesNothing) {
  context_->type = 0;
  run_dialog([] { HL_queue_click_graphics(0, 150, 110); });
  EXPECT_FALSE(HL_last_graphics_action_processed());
  EXPECT_TRUE(selected().empty());
  run_dialog([] { HL_queue_click_graphics(7, 150, 110); });
  EXPECT_TRUE(logged("no graphics window 7 is open"));
}

// Outside any dialog, the click queued before the top-level loop lands in the persistent global
// context once its filter takes the standard types.
TEST_F(SelGestureTest, AClickInTheMainWindowSelectsIntoTheGlobalContext) {
  KVUI_selection_s *global = SEL_ask_persistent_context();
  SEL_enable_all_std_types(&global->filter);
  HL_queue_click_graphics(0, 150, 110);
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [] {});
  EXPECT_EQ(tags(&global->selected_list), (std::vector<tag_t>{10}));
  EXPECT_TRUE(ES_is_highlit(10));
  // TearDown frees only context_, so the global context's lists are freed here.
  SEL__free_context_lists(global);
}

TEST_F(SelGestureTest, SettingDefaultsAgainGivesUpTheListsItHeld) {
  run_dialog([] { HL_queue_drag_graphics(0, 90, 90, 330, 410); });
  ASSERT_EQ(selected().size(), 2u);
  // Setting defaults again frees the held selected list (objs becomes null) and removes its
  // highlighting, leaving no highlight at all.
  SEL_set_defaults(context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(context_->selected_list.objs, nullptr);
  EXPECT_FALSE(ES_is_highlit(10)) << "what was selected is no longer shown selected";
  EXPECT_EQ(DSS_HILT_ask_highlight_count(), 0);
}

TEST_F(SelGestureTest, ScriptCommandsDriveTheSameGestures) {
  std::string error;
  ASSERT_TRUE(HL_load_script_text("click graphics 150 110\ndrag graphics 290 290 330 410\n", &error))
      << error;
  EXPECT_FALSE(HL_load_script_text("drag graphics 1 2 3\n", &error));
  EXPECT_FALSE(HL_load_script_text("click graphics 1 x\n", &error));
  run_dialog([] {});
  EXPECT_EQ(selected(), (std::vector<tag_t>{10, 11}));
}

// ---- The chain, asked directly ----

int refusing_filter(tag_t *, int *, void *, KVUI_selection_s *) { return 0; }
// Changes context->g before raising, so the test can show that the chain puts the gesture back.
int raising_filter(tag_t *, int *, void *, KVUI_selection_s *context) {
  context->g = 99; // changed, then the error
  ERROR_raise(4711);
}

TEST_F(SelGestureTest, FilterProceduresDecideAndAnErrorRefusesWithTheGestureRestored) {
  const int curve[] = {3};
  (void)curve;
  context_->view = 1;
  context_->g = PRE_SELECT;
  SEL_set_filter_proc(context_, refusing_filter);
  EXPECT_EQ(SEL__test_candidate(10, context_, 0, nullptr, nullptr), 0);
  SEL_set_filter_proc(context_, raising_filter);
  EXPECT_EQ(SEL__test_candidate(10, context_, 0, nullptr, nullptr), 0);
  EXPECT_EQ(context_->g, PRE_SELECT);
  SEL_set_filter_proc(context_, nullptr);
  EXPECT_EQ(SEL__test_candidate(10, context_, 0, nullptr, nullptr), 1);
}

TEST_F(SelGestureTest, SolidBodiesSkipTheProceduresUnlessAsked) {
  std::string error;
  // Adds body 60 (70, 0, 36) after loading, and the triple below puts exactly that kind in the
  // filter.
  ASSERT_TRUE(MODEL_add_object_line("60 type=70 subtype=0 form=36 box=1:10,10,20,20", &error)) << error;
  const SEL_filter_triple_s bodies{70, 0, 36};
  SEL_enable_filter_triples(&context_->filter, 1, &bodies, false);
  context_->view = 1;
  SEL_set_filter_proc(context_, refusing_filter);
  // The refusing procedure is skipped for the body unless SEL__OPT_FILTER_SOLIDS asks for it, and
  // then the body is refused.
  EXPECT_EQ(SEL__test_candidate(60, context_, 0, nullptr, nullptr), 1);
  EXPECT_EQ(SEL__test_candidate(60, context_, SEL__OPT_FILTER_SOLIDS, nullptr, nullptr), 0);
}

TEST_F(SelGestureTest, ANonModellingObjectGetsOneAnswerPerPick) {
  context_->view = 1;
  // With test data created, object 50's answer is cached for the pick, so the two calls below
  // agree.
  SEL__create_sel_test_data(context_);
  const int first = SEL__test_candidate(50, context_, 0, nullptr, nullptr);
  const int second = SEL__test_candidate(50, context_, 0, nullptr, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, 0) << "its type is not in the filter";
  const int display[] = {112};
  SEL_enable_nonrm_types(&context_->filter, 1, display, false);
  context_->view = 2; // another view empties the cache
  context_->view = 1;
  // The test data is deleted after enabling type 112, so the next call decides afresh and accepts
  // 50.
  SEL__delete_sel_test_data(context_);
  EXPECT_EQ(SEL__test_candidate(50, context_, 0, nullptr, nullptr), 1);
}

// Sequence with the cache on: accepted; refused while highlighted; still refused after
// unhighlighting, because the result is cached; refused in view 2, which does not show it;
// accepted again after the view change.
TEST_F(SelGestureTest, TheCacheForgetsAViewChangeAndNoticesNewHighlighting) {
  context_->view = 1;
  SEL__create_sel_test_data(context_);
  EXPECT_EQ(SEL__test_candidate(10, context_, 0, nullptr, nullptr), 1);
  DSS_HILT_highlight(10, true);
  EXPECT_EQ(SEL__test_candidate(10, context_, 0, nullptr, nullptr), 0)
      << "a highlighted object is refused for selection without option 8";
  DSS_HILT_highlight(10, false);
  EXPECT_EQ(SEL__test_candidate(10, context_, 0, nullptr, nullptr), 0) << "now cached invalid";
  context_->view = 2;
  EXPECT_EQ(SEL__test_candidate(10, context_, 0, nullptr, nullptr), 0) << "view 2 does not show it";
  context_->view = 1;
  EXPECT_EQ(SEL__test_candidate(10, context_, 0, nullptr, nullptr), 1) << "tested afresh";
  SEL__delete_sel_test_data(context_);
}

TEST_F(SelGestureTest, DisplayObjectsOnlyWhenTheContextTakesThem) {
  context_->view = 1;
  const int display_objects[] = {149};
  SEL_enable_rm_types(&context_->filter, 1, display_objects);
  EXPECT_EQ(SEL__test_candidate(80, context_, 0, nullptr, nullptr), 0) << "regular objects only";
  SEL_set_object_selection(context_, 1);
  struct case_s {
    tag_t object;
    int status;
  } cases[] = {{80, 1}, {81, 0}, {10, 0}};
  for (const case_s &c : cases)
    EXPECT_EQ(SEL__test_candidate(c.object, context_, 0, nullptr, nullptr), c.status) << c.object;
}

// Edge 91 belongs to link 90. It is refused while links (type 87) are not wanted, and accepted
// once they are, with 90 returned and promoted set.
TEST_F(SelGestureTest, LinkGeometryIsPromotedToItsLinkWhenLinksAreWanted) {
  context_->view = 1;
  tag_t result = 0;
  bool promoted = false;
  EXPECT_EQ(SEL__test_candidate(91, context_, 0, &result, &promoted), 0);
  const int links[] = {87};
  SEL_enable_rm_types(&context_->filter, 1, links);
  EXPECT_EQ(SEL__test_candidate(91, context_, 0, &result, &promoted), 1);
  EXPECT_EQ(result, 90u);
  EXPECT_TRUE(promoted);
}

TEST_F(SelGestureTest, OwnedObjectsStandAloneOrSelectTheirOwner) {
  context_->view = 1;
  tag_t result = 0;
  EXPECT_EQ(SEL__test_candidate(131, context_, 0, &result, nullptr), 1);
  EXPECT_EQ(result, 131u) << "its owner's class lets it stand alone";
  EXPECT_EQ(SEL__test_candidate(133, context_, 0, &result, nullptr), 0)
      << "its owner selects it, and owners are not wanted";
  const int owners[] = {191};
  SEL_enable_rm_types(&context_->filter, 1, owners);
  EXPECT_EQ(SEL__test_candidate(133, context_, 0, &result, nullptr), 1);
  EXPECT_EQ(result, 132u);
}

TEST_F(SelGestureTest, AddingAnOwnerAddsWhatItOwnsUnlessItIsRefused) {
  SEL_selected_object_s owner = object(132, 191, 8);
  EXPECT_EQ(SEL_process_add_to_any_list(context_, &context_->selected_list, &owner, true), 0)
      << "owners are not wanted: neither it nor what it owns";
  const int owners[] = {191};
  SEL_enable_rm_types(&context_->filter, 1, owners);
  EXPECT_EQ(SEL_process_add_to_any_list(context_, &context_->selected_list, &owner, true), 2);
  EXPECT_EQ(selected(), (std::vector<tag_t>{133, 132}));
  EXPECT_TRUE(ES_is_highlit(132));
}

TEST_F(SelGestureTest, TheOtherLibrariesQuestionsGoThroughTheSameChain) {
  context_->view = 1;
  tag_t result = 0;
  // A tag with no object (999) passes and comes back as itself.
  EXPECT_TRUE(SEL_test_psc_candidate(999, context_, &result)) << "nothing to test";
  EXPECT_EQ(result, 999u);
  EXPECT_TRUE(SEL_test_psc_candidate(10, context_, &result));
  EXPECT_FALSE(SEL_test_psc_candidate(20, context_, &result)) << "faces are not wanted";

  // The candidate's eid is set to 4242 beforehand so the test can show it comes through unchanged.
  context_->candidate.eid = 4242;
  EXPECT_FALSE(SEL__smdm_test_candidate(context_, 20, 0, NULL_TAG, false, &result));
  EXPECT_TRUE(SEL__smdm_test_candidate(context_, 20, 1, NULL_TAG, false, &result))
      << "flag bit 0 skips the type test";
  EXPECT_EQ(context_->candidate.eid, 4242u) << "the current candidate is kept";

  // sel_ftn_test_selectability reads the filter from the shared records, so they are loaded first.
  // The line gives status 1 and the face 0.
  SEL__load_filters_in_common(&context_->filter, &context_->full_filter);
  int status = -1;
  const tag_t line = 10, face = 20;
  sel_ftn_test_selectability(&line, nullptr, &status);
  EXPECT_EQ(status, 1);
  sel_ftn_test_selectability(&face, nullptr, &status);
  EXPECT_EQ(status, 0);
}

// A group is visible through any member the view shows. Group 36 has the shown 37; group 34's only
// member, 35, is blanked.
TEST_F(SelGestureTest, AGroupIsSeenThroughAMemberTheViewShows) {
  load(R"(part 1
view 1 0 0 1000 800 work
object 34 type=15
object 35 type=3 group=34 box=1:600,100,620,120 blank
object 36 type=15
object 37 type=3 group=36 box=1:600,200,620,220
object 38 type=3 group=36 box=1:600,300,620,320 blank
)");
  const int groups[] = {15};
  SEL_enable_rm_types(&context_->filter, 1, groups);
  context_->view = 1;
  EXPECT_EQ(SEL__test_candidate(36, context_, 0, nullptr, nullptr), 1) << "one member is shown";
  EXPECT_EQ(SEL__test_candidate(34, context_, 0, nullptr, nullptr), 0) << "its only member is blanked";
}

// View 40 is refused once layer 256 is off, which is word 8, bit 0, since 8 × 32 = 256.
TEST_F(SelGestureTest, ViewsAreRefusedWhileSelectingByLayer) {
  context_->view = 1;
  EXPECT_EQ(SEL__test_candidate(40, context_, 0, nullptr, nullptr), 1);
  context_->full_filter.layers[8] &= ~1u; // layer 256
  EXPECT_EQ(SEL__test_candidate(40, context_, 0, nullptr, nullptr), 0);
}

} // namespace

namespace {

// Name fixture with objects named rib or edge: rib 12 has no box and rib 13 is an arc. Only lines
// (type 3) are in the filter.
class SelNameTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(R"(part 1
view 1 0 0 100 100 work
object 10 type=3 name=rib box=1:1,1,2,2
object 11 type=3 name=rib box=1:3,3,4,4
object 12 type=3 name=rib
object 13 type=5 name=rib box=1:5,5,6,6
object 14 type=70 subtype=3 form=3 name=edge box=1:7,7,8,8
)");
    GIT_init_context(&c_, nullptr);
    const int lines[] = {3};
    SEL_enable_rm_types(&c_.filter, 1, lines);
  }
  void TearDown() override {
    SEL__free_context_lists(&c_);
    SelectionTest::TearDown();
  }
  KVUI_selection_s c_{};
};

TEST_F(SelNameTest, FirstMatchOrAllMatchesOfTheWantedKinds) {
  // Mode 0 takes the first match only (10). Mode 1 adds the other lines shown in a view (11), and
  // 12 only once SEL_OPT_NAME_ANY_VIEW is set. Arc 13 never passes the filter.
  EXPECT_EQ(SEL_process_name_selection(&c_, "rib", 0), 1);
  EXPECT_EQ(tags(&c_.selected_list), (std::vector<tag_t>{10}));
  EXPECT_EQ(c_.g, SELECT_SINGLE);
  EXPECT_EQ(c_.prev_g, SELECT_SINGLE) << "a chain may start from it";
  EXPECT_EQ(c_.last_sel_view, 0) << "only a single solid edge keeps its view";
  EXPECT_EQ(c_.selected_list.objs[0].int_flag & SEL_OBJ_BY_NAME, SEL_OBJ_BY_NAME);
  EXPECT_EQ(SEL_process_name_selection(&c_, "rib", 1), 1) << "10 is listed; 12 is in no view";
  EXPECT_EQ(tags(&c_.selected_list), (std::vector<tag_t>{10, 11}));
  EXPECT_FALSE(SEL_is_selected_by_name(&c_)) << "the flag is cleared afterwards";
  SEL_add_to_options_mask(&c_, SEL_OPT_NAME_ANY_VIEW);
  EXPECT_EQ(SEL_process_name_selection(&c_, "rib", 1), 1);
  EXPECT_EQ(tags(&c_.selected_list), (std::vector<tag_t>{10, 11, 12}));

  // Enabling edges lets the name "edge" select edge 14, and a single solid edge found by name sets
  // last_sel_view to -1.
  SEL_enable_all_edges(&c_.filter, false);
  EXPECT_EQ(SEL_process_name_selection(&c_, "edge", 0), 1);
  EXPECT_EQ(c_.last_sel_view, -1) << "a single solid edge by name, found in view 1";
}

// Groups 20 and 21 are members of each other, and the visibility walk still ends, answering false.
TEST_F(SelNameTest, GroupsHoldingEachOtherEndTheVisibilityWalk) {
  load("part 1\nview 1 0 0 100 100 work\nobject 20 type=15 group=21\nobject 21 type=15 group=20\n");
  tag_t group = 20;
  const int triple[3] = {15, 0, 0};
  EXPECT_FALSE(SEL_ask_name_selectable(&group, triple, &c_));
}

// Names of 30 and 31 characters, and a null name, all select nothing and return 0.
TEST_F(SelNameTest, LongNamesAreRefused) {
  const std::string thirty(30, 'a'), thirty_one(31, 'a');
  EXPECT_EQ(SEL_process_name_selection(&c_, thirty_one.c_str(), 1), 0);
  EXPECT_EQ(SEL_process_name_selection(&c_, thirty.c_str(), 1), 0);
  EXPECT_EQ(SEL_process_name_selection(&c_, nullptr, 1), 0);
}

int raising(tag_t *, int *, void *, KVUI_selection_s *) { ERROR_raise(4712); }

// Error 4712 from the filter procedure propagates out of name selection, and the by-name flag is
// still cleared.
TEST_F(SelNameTest, AnErrorWhileSelectingByNameClearsTheFlag) {
  SEL_set_filter_proc(&c_, raising);
  EXPECT_EQ(raised([&] { SEL_process_name_selection(&c_, "rib", 1); }), 4712);
  EXPECT_FALSE(SEL_is_selected_by_name(&c_));
}

} // namespace
