// Class selection: the user picks in the graphics window while the dialog
// is up; the entry points differ in the context and in inheriting.
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_graphics.h"
#include "modeldoc/model/pick_records.h"
#include "pickgeom/udo_filters.h"
#include "basesvc/files/recfile.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"
#include <kvui/mt_boxes.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pscm.h>

namespace {

// The drags below cover either boxes 10, 11 and 12 (90,90 to 330,410) or box 40 alone (790,90 to
// 860,160). Object 31 is a member of group 30, and that group lies outside both drags.
constexpr const char *CLASS_SELECT_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120
object 11 type=5 box=1:300,300,320,400
object 12 type=70 subtype=2 form=22 box=1:150,150,250,250
object 30 type=15 box=1:600,600,620,620
object 31 type=3 group=30 box=1:700,600,720,620
object 40 type=191 subtype=3 box=1:800,100,850,150
)";

// An older command's counted prompt: the length, then the characters.
struct counted_s {
  // The count passed in need not match the text; ALegacyPromptCountIsBoundedAndABadOneIsEmpty
  // passes bad ones on purpose.
  int length;
  // Holds up to 140 characters; every prompt in these tests is shorter.
  char text[140];
};

// The tags in the legacy selection file, after its count.
std::vector<tag_t> selection_file() {
  // Returns an empty list when the file cannot be opened (handle 0) or holds no count. Otherwise
  // it reads tags until a read fails and checks that their number equals the count.
  std::vector<tag_t> out;
  const int handle = RECF_open("SELECT", 0);
  std::int64_t count = -1, tag = 0;
  if (handle == 0 || !RECF_read(handle, &count))
    return out;
  while (RECF_read(handle, &tag))
    out.push_back(static_cast<tag_t>(tag));
  RECF_close(handle);
  EXPECT_EQ(count, static_cast<std::int64_t>(out.size()));
  return out;
}

// Each test has the class-selection model loaded and started, with graphics window 0 open as the
// target of the queued drags.
class SelClassSelectTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(CLASS_SELECT_MODEL);
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
  }
  void TearDown() override {
    // list_ is freed after every test, whether or not a selection filled it.
    SEL__free_list(&list_, true, false);
    SelectionTest::TearDown();
  }
  // The user closes the dialog with a button of its short form in the
  // dialog bar.
  static void answer(int response) {
    // Any response other than OK clicks Cancel.
    HL_queue_click_item(response == MT_RESPONSE_OK ? "OK" : "Cancel");
  }
  SEL_list_s list_{};
};

// Cancel returns 2 and OK returns 3; only OK fills the list.
TEST_F(SelClassSelectTest, ByClassHandsOverWhatTheUserSelectedOnlyOnOk) {
  SEL_filter_s curves{};
  SEL_clear_filter(&curves);
  const int types[] = {3, 5};
  SEL_enable_rm_types(&curves, 2, types);
  // The filter array ends with nullptr.
  SEL_filter_s *filters[2] = {&curves, nullptr};

  HL_queue_drag_graphics(0, 90, 90, 330, 410);
  answer(MT_RESPONSE_CANCEL);
  EXPECT_EQ(SEL_select_by_class("Select curves", nullptr, 0, filters, &list_), 2);
  // On Cancel nothing is put in the list and every highlight is removed.
  EXPECT_EQ(list_.objs, nullptr);
  EXPECT_EQ(DSS_HILT_ask_highlight_count(), 0) << "a cancelled selection leaves nothing shown";

  HL_queue_drag_graphics(0, 90, 90, 330, 410);
  answer(MT_RESPONSE_OK);
  EXPECT_EQ(SEL_select_by_class("Select curves", nullptr, 0, filters, &list_), 3);
  // Object 12, a face inside the same drag, is left out by the curve filter.
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{10, 11})) << "the face is not a curve";

  // With no drag queued, OK meets an empty selection, so the dialog stays up for the Cancel queued
  // after it.
  answer(MT_RESPONSE_OK);
  answer(MT_RESPONSE_CANCEL);
  SEL_list_s untouched{};
  EXPECT_EQ(SEL_select_by_class("Nothing", nullptr, 0, filters, &untouched), 2)
      << "OK with nothing selected is refused; Cancel ends";
  EXPECT_EQ(untouched.objs, nullptr);
}

// With the persistent selection active at the top level, the call returns 3 and copies 11 into the
// context without a dialog. The variant without inheriting opens the dialog, which the queued
// cancel press ends with 2.
TEST_F(SelClassSelectTest, InheritingTakesThePersistentSelectionWithoutADialog) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  add(&persistent->selected_list, 11);
  KVUI_selection_s context{};
  SEL_init_select_class(&context, 0, nullptr, nullptr);
  // A command started from the user's own selection (the persistent one).
  in_loop(EVT_EVENT_TOP_LEVEL, persistent, [&] {
    ASSERT_TRUE(SEL_PSCM_pers_is_active());
    EXPECT_EQ(SEL_select_class_or_inherit("Pick", nullptr, &context, 0), 3);
  });
  EXPECT_EQ(tags(&context.selected_list), (std::vector<tag_t>{11}));
  // Freed so the same context can be used again below.
  SEL__free_context_lists(&context);

  HL_queue_press(HL_NAV_CANCEL);
  EXPECT_EQ(select_class_no_inherit("Pick", nullptr, &context, 0), 2)
      << "no inheriting: the full dialog runs";
  // Object 11 was added to the persistent context, so its lists are freed here.
  SEL__free_context_lists(persistent);
}

// Initialising asks only for rectangles, keeps every option except no-highlight, and loads the
// standard types. Bit 24 of the options (restriction 1) also stores the given filter as the
// maximal one.
TEST_F(SelClassSelectTest, InitialisingSetsRectanglesTheFilterAndTheMaximalFilter) {
  KVUI_selection_s context{};
  SEL_init_select_class(&context, SEL_OPT_NO_HILITE | SEL_OPT_HILITED_OK, nullptr, nullptr);
  EXPECT_EQ(context.type, 1u << SELECT_RECT);
  EXPECT_EQ(context.options_mask, SEL_OPT_HILITED_OK) << "no-highlight is dropped";
  EXPECT_TRUE(SEL__filter_type_bit(&context.filter, 3)) << "every standard type";
  EXPECT_FALSE(SEL_is_maxFilter_used(&context));

  SEL_filter_s faces{};
  SEL_clear_filter(&faces);
  SEL_enable_all_faces(&faces, true);
  SEL_init_select_class(&context, 1u << 24, &faces, nullptr);
  EXPECT_TRUE(SEL_is_maxFilter_used(&context)) << "restriction 1 loads the filter as maximal";
  EXPECT_TRUE(SEL_is_filter_same_as_maximal(&context, &faces));
  SEL__free_context_lists(&context);
}

// The older entry point takes its prompt and options by pointer and writes a status. Cancel gives
// 2 and writes no file; OK gives 5 and writes the selected tags to the legacy file.
TEST_F(SelClassSelectTest, OlderCommandsGetTheSelectionInTheLegacyFile) {
  SEL_filter_s curves{};
  SEL_clear_filter(&curves);
  const int types[] = {3, 5};
  SEL_enable_rm_types(&curves, 2, types);
  // The curve filter is put in the shared record, where the older entry point takes it from.
  SEL__load_filters_in_common(&curves, nullptr);
  const counted_s prompt{13, "Select curves"};
  int options = 0, status = -1;

  HL_queue_drag_graphics(0, 90, 90, 330, 410);
  answer(MT_RESPONSE_CANCEL);
  b108(&prompt, &options, &status);
  EXPECT_EQ(status, 2) << "the dialog's result";
  EXPECT_TRUE(selection_file().empty()) << "nothing written";

  HL_queue_drag_graphics(0, 90, 90, 330, 410);
  answer(MT_RESPONSE_OK);
  b108(&prompt, &options, &status);
  EXPECT_EQ(status, 5);
  EXPECT_EQ(selection_file(), (std::vector<tag_t>{10, 11}));
  // The options come back with bit 24 set when a maximal filter was built.
  EXPECT_EQ(options & (1 << 24), 1 << 24) << "a maximal filter was built";
  SEL_filter_s shared{};
  SEL_load_filter_from_common(&shared);
  // Type 15 is the type of group 30. Finding it shows that group types are added to the maximal
  // filter that is shared.
  EXPECT_TRUE(SEL__filter_type_bit(&shared, 15)) << "the maximal filter, groups added, is shared";

  // Clears the highlight of every object listed in the file.
  SEL_unhighlight_all_in_old_selection_file();
  EXPECT_FALSE(ES_is_highlit(10));
  EXPECT_FALSE(ES_is_highlit(11));
}

TEST_F(SelClassSelectTest, AnOlderCommandAskingForUserDefinedObjectsCanPickThem) {
  const counted_s prompt{6, "Select"};
  // 2 << 24 is restriction 2, which builds no maximal filter.
  int options = 2 << 24, status = -1; // no maximal filter
  // The older command hands its filter over in the shared record.
  std::fill(std::begin(acom.types), std::end(acom.types), 0u);
  // Type 191 sits in word 191 / 32 = 5, bit 191 % 32 = 31, of the shared type mask. The fill above
  // has cleared every other type.
  acom.types[191 / 32] |= 1u << (191 % 32);
  // Before the call the check is false. With type 191 in the shared record, the drag then finds
  // 40.
  EXPECT_FALSE(SEL_ask_udo_filter_active(40)) << "no class may be picked yet";
  HL_queue_drag_graphics(0, 790, 90, 860, 160);
  answer(MT_RESPONSE_OK);
  b108(&prompt, &options, &status);
  EXPECT_EQ(status, 5);
  EXPECT_EQ(selection_file(), (std::vector<tag_t>{40}));
  SEL_unhighlight_all_in_old_selection_file();

  // With class 3 switched off again, a candidate test in a fresh context refuses 40, whose subtype
  // is 3, by returning 0.
  SEL_set_udo_filter_active(3, false);
  KVUI_selection_s context{};
  SEL_init_select_class(&context, 0, nullptr, nullptr);
  context.view = 1;
  tag_t result = 0;
  EXPECT_EQ(SEL__test_candidate(40, &context, 0, &result, nullptr), 0) << "its class set apart";
  SEL__free_context_lists(&context);
}

// When group 30 is written to the file, its member 31 loses its highlight along with it. Object
// 10, highlighted but not in the file, keeps its own.
TEST_F(SelClassSelectTest, UnhighlightingTheLegacyFileReachesGroupMembers) {
  SEL_list_s list{};
  SEL_add_tag_to_list(&list, 30);
  // The build returns the number of entries written, here the one group.
  EXPECT_EQ(SEL_build_old_selection_file(&list), 1);
  DSS_HILT_highlight(30, true);
  DSS_HILT_highlight(31, true);
  DSS_HILT_highlight(10, true);
  SEL_unhighlight_all_in_old_selection_file();
  EXPECT_FALSE(ES_is_highlit(30));
  EXPECT_FALSE(ES_is_highlit(31));
  EXPECT_TRUE(ES_is_highlit(10)) << "not in the file";
  SEL__free_list_items(&list);
}

// A count below zero and one far past the 140 characters are both handled. The dialog still runs
// through to Cancel, giving status 2.
TEST_F(SelClassSelectTest, ALegacyPromptCountIsBoundedAndABadOneIsEmpty) {
  for (int length : {-5, 1000}) {
    const counted_s prompt{length, "x"};
    int options = 2 << 24, status = -1;
    answer(MT_RESPONSE_CANCEL);
    b108(&prompt, &options, &status);
    EXPECT_EQ(status, 2) << length;
    EXPECT_EQ(options & (1 << 24), 0) << "restriction 2 builds no maximal filter";
  }
}

// Holds -1 until the callback is registered; it is global so that a captureless lambda can set it.
int g_method_told = -1;

TEST_F(SelClassSelectTest, TheClassDialogHearsOfEveryNewRectangleMethod) {
  // Set before any callback is registered, the method reaches nobody.
  SEL_set_rectangle_method(2);
  EXPECT_EQ(g_method_told, -1) << "no callback yet";
  SEL__set_class_select_method([](int method) { g_method_told = method; });
  SEL_set_rectangle_method(4);
  EXPECT_EQ(g_method_told, 4);
  EXPECT_EQ(idcom.method, 5) << "the shared record holds the method plus 1";
}

} // namespace
