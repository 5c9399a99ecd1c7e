// Blank and unblank as the display library and the host drive them: the
// lists the blank routine reads, the unblank routine, the partitions of
// objects in the views with their undo entries, the unblank of one object,
// and what the user's undo takes back.
#include <string>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "datakeep/lm.h"
#include "datakeep/undo.h"
#include "kvui/graphics/display/dss_attr_internal.h"
#include "modeldoc/display/display_blank.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_table.h"
#include "quiln/quiln.h"
#include "rendersvc/dss_scratch.h"
#include "rendersvc/stub.h"
#include "session_fixture.h"
#include <kvui/dss_attr.h>
#include <kvui/kvui_reg.h>

namespace {

// Two views show objects 10, 11 and 131 (a type shown by its display
// switch); 12 is in no view and 20 is an occurrence of 10.
constexpr const char *MODEL = "part 1 work root\n"
                              "view 1 0 0 1000 800 work\n"
                              "view 2 0 0 1000 800\n"
                              "object 10 type=70 subtype=0 box=1:10,10,20,20 box=2:10,10,20,20\n"
                              "object 11 type=70 subtype=0 box=1:30,30,40,40 box=2:30,30,40,40 blank\n"
                              "object 12 type=70 subtype=0\n"
                              "object 13 type=131 subtype=0 box=1:50,50,60,60 blank\n"
                              "object 20 type=70 subtype=0 proto=10 box=1:70,70,80,80 blank\n";

// True only when the attribute query succeeds and its blanked flag is set, so an object whose
// attributes cannot be read counts as not blanked instead of failing the test.
bool blanked(std::uint32_t object) {
  MODEL_display_attributes_s attrs{};
  return ES_ask_display_attributes(object, &attrs) && attrs.blanked;
}

class BlankTest : public SessionTest {
protected:
  // The model is loaded before the kvui stubs are registered; a load failure stops the test with
  // the loader's message, so no later check runs against an empty model.
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text(MODEL, &error), 0) << error;
    STUB_register_kvui();
  }
  // Calls the blank routine through the function pointer the stub hands out, passing the list type
  // by address: 1 reads the data manager's current list, 2 the part display list, 3 the scratch
  // file, and any other value is reported and read as the scratch file.
  static void blank_list(int list_type) { STUB_ask_gt314l_fp()(&list_type); }
  // Sets an undo mark at the visible level, so one user undo takes back everything done after it;
  // callers ignore the returned mark.
  static UNDO_mark_t mark() {
    UNDO_mark_t m = UNDO_NO_MARK;
    JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "before", &m);
    return m;
  }
};

// Object 10 has a box in both views, so blanking it changes two partitions and writes two
// attribute undo entries; 12 has no box in any view and adds nothing, leaving the count at 2.
TEST_F(BlankTest, PartitionsChangeOncePerViewShowingTheObjectWithAnUndoEntryEach) {
  const std::uint32_t objects[] = {10, 12};
  EXPECT_EQ(DSS_ATTR__blank_partitions(2, objects), 2) << "10 in both views; 12 has no primitives";
  EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_CGP_ATTR), 2);
  EXPECT_TRUE(DSS_ask_partition_blanked(1, 10));
  EXPECT_TRUE(DSS_ask_partition_blanked(2, 10));
  EXPECT_EQ(DSS_VIEW_ask_drawn_level(1, 10), DSS_LEVEL_HIDDEN);

  // View 2's display style is reset with its last field false, and the unblank then leaves that
  // view alone: only view 1's partition comes back, giving 1, and view 1 returns to full detail
  // while view 2 stays blanked.
  DSS_VIEW__set_display_style(2, DSS_VIEW_display_style_s{0, 0, 0, false});
  EXPECT_EQ(DSS_ATTR__unblank_partitions(2, objects), 1) << "view 2 is neither parametric nor a drawing";
  EXPECT_FALSE(DSS_ask_partition_blanked(1, 10));
  EXPECT_TRUE(DSS_ask_partition_blanked(2, 10));
  EXPECT_EQ(DSS_VIEW_ask_drawn_level(1, 10), DSS_LEVEL_FULL_DETAIL);
}

TEST_F(BlankTest, PartitionsAreLeftAloneInBatch) {
  const std::uint32_t objects[] = {10};
  // With batch mode on, the call changes nothing; batch is switched off again before the checks so
  // the rest of the session runs interactively.
  QUILN_set_batch(true);
  EXPECT_EQ(DSS_ATTR__blank_partitions(1, objects), 0);
  QUILN_set_batch(false);
  EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_CGP_ATTR), 0);
  EXPECT_FALSE(DSS_ask_partition_blanked(1, 10));
}

TEST_F(BlankTest, TheBlankRoutineReadsEachListType) {
  // Selecting 10 fills the data manager's current list, which list type 1 reads.
  LM_add_entity_selected(10, 0);
  blank_list(1);
  EXPECT_TRUE(blanked(10)) << "the data manager's current list";

  // An empty part display list must still be opened and ended, leaving no read open, and still
  // produces one blank-changed undo entry.
  PART_DISPLAY__set_current_list({});
  blank_list(2);
  EXPECT_EQ(PART_DISPLAY__ask_open_reads(), 0) << "an empty part display list is read and ended";
  EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_BLANK_CHANGED), 1);
  PART_DISPLAY__set_current_list({12});
  blank_list(2);
  EXPECT_TRUE(blanked(12));
  EXPECT_EQ(PART_DISPLAY__ask_open_reads(), 0);

  // Object 11 is loaded blanked, so it is unblanked first; otherwise the check after list type 3
  // would pass without the scratch file having been read.
  DSS_SCRATCH_add_object_to_file(11, 0);
  DSS_set_blanked(11, false);
  blank_list(3);
  EXPECT_TRUE(blanked(11)) << "the scratch file";
}

TEST_F(BlankTest, AnUnknownListTypeIsReportedAndReadAsTheScratchFile) {
  // At checking level 1 the unknown list type 9 logs the failed check on the list type; the
  // routine then carries on with the scratch file, so object 10 still ends up blanked.
  ERROR_set_checking_level(1);
  DSS_SCRATCH_add_object_to_file(10, 0);
  blank_list(9);
  ERROR_set_checking_level(0);
  EXPECT_TRUE(blanked(10));
  EXPECT_TRUE(logged("list_type == DSS_FILE")) << log();
}

TEST_F(BlankTest, TheUnblankRoutineUnblanksTheCurrentListAndSaysDone) {
  LM_add_entity_selected(11, 0);
  int status = 0;
  // The unblank routine writes 1 into the status it is handed once it has unblanked the current
  // list, here the selected object 11.
  STUB_ask_gt315_fp()(&status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(blanked(11));
}

TEST_F(BlankTest, UnblankingOneObjectTakesThePathItsDisplayCallsFor) {
  struct case_s {
    std::uint32_t object;
    int type_switch; // for type 131
    bool blanked_after;
    bool in_scratch_file;
  };
  // The switch for type 131 only matters for object 13; the other cases pass 2 so it cannot
  // interfere. Every case, even 13 kept blanked by switch 1, must set bit 512 of the shadow
  // attribute, record a visibility change and add one object-unblanked undo entry, so the running
  // count rises by one per case.
  const case_s cases[] = {
      {11, 2, false, false}, // displayed: made visible
      {12, 2, false, true},  // in no view: to the scratch file
      {13, 1, true, false},  // its type's switch keeps it blanked
      {13, 2, false, false}, // the switch shows it
      {20, 2, false, false}, // an occurrence, through the occurrence library
  };
  int entries = 0;
  for (const case_s &c : cases) {
    DSS_ATTR__set_type_switch(131, c.type_switch);
    int data[2] = {0, 0};
    DSS_ATTR__unblank_object(c.object, data);
    EXPECT_EQ(blanked(c.object), c.blanked_after) << c.object;
    bool in_file = false;
    // The scratch file is searched for this object rather than counted, so objects an earlier case
    // put there do not disturb later cases.
    for (const auto &[object, mode] : DSS_SCRATCH_ask_objects())
      in_file = in_file || object == c.object;
    EXPECT_EQ(in_file, c.in_scratch_file) << c.object;
    EXPECT_NE(DISP_OBJ_ask_shadow_attr(c.object) & 512u, 0u) << c.object;
    EXPECT_GT(SOLVIEW__ask_visibility_changes(c.object), 0) << c.object;
    EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_OBJECT_UNBLANKED), ++entries) << c.object;
  }
}

TEST_F(BlankTest, UnblankTracesWithItsToken) {
  // Tracing needs both checking level 1 and the debug token; object 12 is in no view, so the trace
  // shows the not-displayed path and the nested undo journal entry, indented one level, before the
  // default exit.
  ERROR_set_checking_level(1);
  DEBUG_set_enabled("DSS_ATTR_blank", true);
  int data[2] = {0, 0};
  DSS_ATTR__unblank_object(12, data);
  DEBUG_set_enabled("DSS_ATTR_blank", false);
  ERROR_set_checking_level(0);
  EXPECT_TRUE(logged("Entering DSS_ATTR__unblank_object: ")) << log();
  EXPECT_TRUE(logged("Object is not displayed - must display it now")) << log();
  EXPECT_TRUE(logged("  Entering add_unblank_undo_journal: ")) << log();
  EXPECT_TRUE(logged("Leaving  DSS_ATTR__unblank_object: default exit")) << log();
}

// The display's entries are taken back between the filters' save and
// restore: the save sees the object shown, the restore blanked again.
std::vector<std::string> g_seen;
// Undo filter save: records whether object 11 is blanked at the moment the save runs.
void save_seen(int, void *) { g_seen.push_back(blanked(11) ? "save: blanked" : "save: shown"); }
// Undo filter restore: records the same after the display's entries have been taken back.
void restore_seen(const DSS_UNDO_post_undo_status_s *, void *) {
  g_seen.push_back(blanked(11) ? "restore: blanked" : "restore: shown");
}

// The first mark covers the unblank of 11; after undo it is blanked again, and the filters saw it
// shown at save and blanked at restore, so the display's entries were taken back between them.
TEST_F(BlankTest, UndoTakesBackUnblanksAndBlanksInsideTheFilters) {
  g_seen.clear();
  DSS_UNDO_register_filter_func(save_seen, restore_seen, 1, nullptr);
  mark();
  int data[2] = {0, 0};
  DSS_ATTR__unblank_object(11, data);
  ASSERT_FALSE(blanked(11));
  ASSERT_TRUE(UNDO_KV_user_undo());
  EXPECT_TRUE(blanked(11));
  EXPECT_EQ(g_seen, (std::vector<std::string>{"save: shown", "restore: blanked"}));

  // The second mark covers both a list blank and a partition blank of 10; one undo must reverse
  // both, clearing the object's blank and its partitions in both views.
  mark();
  LM_add_entity_selected(10, 0);
  blank_list(1);
  const std::uint32_t objects[] = {10};
  DSS_ATTR__blank_partitions(1, objects);
  ASSERT_TRUE(blanked(10));
  ASSERT_TRUE(UNDO_KV_user_undo());
  EXPECT_FALSE(blanked(10));
  EXPECT_FALSE(DSS_ask_partition_blanked(1, 10));
  EXPECT_FALSE(DSS_ask_partition_blanked(2, 10));
}

} // namespace
