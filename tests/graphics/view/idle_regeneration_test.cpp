// Idle regeneration: boxed objects come back to full detail a few at a
// time while the session is idle, nearest to the eye first, with a
// progress dialog whose words are recorded and played back.
#include <string>
#include <vector>

#include "../../seli_model/sel_fixture.h"
#include "basesvc/session/clock.h"
#include "basesvc/registry/reg.h"
#include "kvui/base/test_hooks.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/view/lod_idle.h"
#include "macro_files.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/display_sets.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/display/view_table.h"
#include "winlayer/graphics/aw2d.h"
#include "winlayer/graphics/cgpx.h"
#include <kvui/dss_lod.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_support.h>

namespace {

// The registry location that start() writes "Representation" into before the start-up read, and
// that the tests read back to check the stored value was never changed by the passes.
constexpr const char *IDLE_REGENERATION_KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Visualization\\";

// Installed as the session clock source in SetUp and removed in TearDown, so session time is read
// from CGPX_ask_clock_seconds throughout each test.
double idle_regeneration_session_seconds() { return CGPX_ask_clock_seconds(); }

// `count` boxed bodies in view 1, body i nearer the eye (larger z) the
// larger i is.
std::string boxed_bodies(int count) {
  std::string text = "part 1 work root\nview 1 0 0 1000 800 work\n";
  for (int i = 0; i < count; ++i) {
    // Bodies sit 20 apart in x so their boxes never overlap, and z grows with i so the last body
    // is nearest the eye; for count 7, body 106 has x 130..135 and z 60..65.
    const int x = 10 + i * 20, z = i * 10;
    text += "object " + std::to_string(100 + i) + " type=70 box=1:" + std::to_string(x) + ",10," +
            std::to_string(x + 5) + ",15 box3=" + std::to_string(x) + ",10," + std::to_string(z) + "," +
            std::to_string(x + 5) + ",15," + std::to_string(z + 5) + " lod=1:box\n";
  }
  return text;
}

// Tags in the order the idle passes handed them to regenerate; cleared in SetUp and again before a
// fresh model is started inside a test.
std::vector<tag_t> g_regenerated;

// Callback registered in SetUp that receives each pass's batch of tags, records them, then draws
// each one at full detail through the regeneration context the pass supplies, cast to its
// DSS_REGEN type.
void regenerate(KVUI_REG_regen_context_s *context, int count, const unsigned *tags) {
  for (int i = 0; i < count; ++i) {
    g_regenerated.push_back(tags[i]);
    DSS_REGEN_draw_full_detail(reinterpret_cast<DSS_REGEN_context_s *>(context), tags[i]);
  }
}

class IdleRegenerationTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    CLOCK__set_sources_for_tests(idle_regeneration_session_seconds, nullptr);
    KVUI_REG_data_s services{};
    services.regenerate_objects = regenerate;
    // Without this registration no pass has a way to bring an object back, so every g_regenerated
    // check depends on it.
    KVUI_REG_register(&services);
    g_regenerated.clear();
    // Recording starts before every test, so take() returns the dialog's words as recorded lines.
    ASSERT_TRUE(macros_.record());
  }
  void TearDown() override {
    CLOCK__set_sources_for_tests(nullptr, nullptr);
    SelectionTest::TearDown();
  }
  // "Representation" is stored before DSS_LOD_init_interactive so the start-up read sees it, and
  // auto regeneration is switched on afterwards, which gathers the boxed bodies into the update
  // set.
  void start(int count, int representation = DSS_LOD_BOX) {
    load(boxed_bodies(count).c_str());
    REG_store_int(IDLE_REGENERATION_KEY, "Representation", representation);
    DSS_LOD_init_interactive();
    DSS_LOD_set_auto_regen(true);
  }
  static void idle(unsigned ms) {
    HL_queue_idle(ms);
    HL_run_pending();
  }
  // Size of view 1's update set number 1, the objects still waiting to come back.
  static int pending() { return DISPLAY_sizeof_lod_update_set(1, 1); }
  static bool boxed(tag_t object) {
    DSS_IIF_record_s r{};
    return DSS_IIF_lookup_in_iif(1, object, &r) && (r.flags & DSS_LOD_REC_BOX) != 0;
  }
  // Returns -1 when there is no dialog, no context or no shown picture; otherwise returns the
  // number of regions drawn in the picture of the dialog's first widget, the progress bar's
  // blocks.
  static int blocks_shown() {
    dss_lod::idle_dialog_s *d = dss_lod::idle_dialog();
    if (d == nullptr || d->context == nullptr)
      return -1;
    const AW2D_picture_s *p = AW2D__ask_shown_picture(MT_ask_widget_id(d->dialog, 0));
    return p == nullptr ? -1 : static_cast<int>(p->regions.size());
  }
  macro_files macros_;
};

TEST_F(IdleRegenerationTest, MarkingDoesNothingWhileIdleRegenerationIsOff) {
  load(boxed_bodies(3).c_str());
  DSS_LOD_init_interactive();
  const DSS_LOD__register_fn_s *ops = DSS_LOD__ask_registered_functions();
  ASSERT_NE(ops, nullptr);
  // With auto regeneration off, marking returns 0 and adds nothing, and no idle time-out opens a
  // dialog.
  EXPECT_EQ(ops->mark_for_update(1, 1, 100), 0);
  EXPECT_EQ(pending(), 0);
  idle(2000);
  EXPECT_EQ(dss_lod::idle_dialog(), nullptr);
}

TEST_F(IdleRegenerationTest, PassesBringTheNearestBackFirstWithTheirProgress) {
  start(7);
  ASSERT_EQ(pending(), 7);
  // The first time-out shows the dialog at 0 percent; the next runs a pass.
  idle(500);
  // The first 500 ms idle only opens the dialog; no object has been handed to regenerate yet.
  ASSERT_NE(dss_lod::idle_dialog(), nullptr);
  EXPECT_EQ(dss_lod::idle_dialog()->percent, 0);
  idle(500);
  // One pass takes five objects, nearest first: of 100..106 the larger tags have the larger z, so
  // 106 down to 102 come back and 101 and 100 wait.
  EXPECT_EQ(g_regenerated, (std::vector<tag_t>{106, 105, 104, 103, 102}));
  // Two of seven are left, and 200 / 7 is 28 in integer arithmetic, so the dialog shows 100 - 28 =
  // 72 percent.
  EXPECT_EQ(dss_lod::idle_dialog()->percent, 72) << "100 - 200 / 7";
  EXPECT_STREQ(dss_lod::idle_dialog()->percent_text, "72%");
  // At one block for every five percent, 72 / 5 gives 14 blocks.
  EXPECT_EQ(blocks_shown(), 14);
  EXPECT_EQ(GIT_CSR_ask_override_cursor(), -1) << "the busy cursor ends with the pass";
  // The following pass brings back the last two objects, which empties the set and closes the
  // dialog.
  idle(1000);
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(dss_lod::idle_dialog(), nullptr) << "gone once everything is back";
  for (tag_t object = 100; object < 107; ++object)
    EXPECT_FALSE(boxed(object)) << object;
  // "Representation" was 0 only for the passes, and never stored so.
  EXPECT_EQ(DSS_LOD_ask_representation(), DSS_LOD_BOX);
  int stored = -1;
  REG_ask_int(IDLE_REGENERATION_KEY, "Representation", -1, &stored);
  EXPECT_EQ(stored, DSS_LOD_BOX);
  // The recorded lines must show the dialog being created, updated and destroyed.
  const std::string lines = macros_.take();
  EXPECT_NE(lines.find("SUB_SELECT 4  Create "), std::string::npos) << lines;
  EXPECT_NE(lines.find("SUB_SELECT 4  Update "), std::string::npos) << lines;
  EXPECT_NE(lines.find("SUB_SELECT 4  Destroy "), std::string::npos) << lines;
}

// A regeneration of every view (as error recovery asks) gathers the boxed
// objects again; with idle regeneration off it leaves the sets alone.
TEST_F(IdleRegenerationTest, RegeneratingEveryViewGathersTheBoxesAgain) {
  start(3);
  ASSERT_EQ(pending(), 3);
  // Emptying the set and then regenerating every view must refill it from the boxes still drawn;
  // once auto regeneration is off, the same steps leave it empty.
  DISPLAY_remove_all_from_lod_update_set(1, 1);
  DSS_REGEN_regenerate_display(DSS_REGEN_ALL_VIEWS, 0);
  EXPECT_EQ(pending(), 3);
  DSS_LOD_set_auto_regen(false);
  DISPLAY_remove_all_from_lod_update_set(1, 1);
  DSS_REGEN_regenerate_display(DSS_REGEN_ALL_VIEWS, 0);
  EXPECT_EQ(pending(), 0);
}

TEST_F(IdleRegenerationTest, FinishCancelAndPauseAsPlayedBack) {
  struct row_s {
    const char *word;
    bool ok_without_dialog;
  } rows[] = {{"Finish", false}, {"Cancel", false}, {"Pause", false}, {"Sideways", false}};
  // With no dialog open, every word is refused, the unknown one included.
  for (const row_s &row : rows)
    EXPECT_EQ(DSS_LOD_idle_play_back_action(row.word), row.ok_without_dialog) << row.word;

  start(12);
  idle(500);
  ASSERT_NE(dss_lod::idle_dialog(), nullptr);
  // Pause twice: running again, " Resume " then " Pause " recorded.
  macros_.take();
  // Words are accepted with surrounding spaces; the take() just above drops the earlier lines, so
  // the check at the end sees only the lines recorded by the two toggles.
  EXPECT_TRUE(DSS_LOD_idle_play_back_action(" Pause "));
  EXPECT_TRUE(dss_lod::idle_dialog_paused(dss_lod::idle_dialog()));
  const DSS_LOD__register_fn_s *ops = DSS_LOD__ask_registered_functions();
  // While paused, marking still counts the object, but no pass runs during the following three
  // seconds of idle.
  EXPECT_EQ(ops->mark_for_update(1, 1, 100), 1) << "paused: marked, nothing scheduled";
  idle(3000);
  EXPECT_TRUE(g_regenerated.empty()) << "no pass while paused";
  EXPECT_TRUE(DSS_LOD_idle_play_back_action("Resume"));
  EXPECT_FALSE(dss_lod::idle_dialog_paused(dss_lod::idle_dialog()));
  EXPECT_EQ(macros_.take(), "SUB_SELECT 4  Resume \nSUB_SELECT 4  Pause \n");

  // Finish: everything at once, the dialog gone, "Representation" as before.
  EXPECT_TRUE(DSS_LOD_idle_play_back_action("Finish"));
  EXPECT_EQ(dss_lod::idle_dialog(), nullptr);
  EXPECT_EQ(pending(), 0);
  // Finish brings back all twelve at once and closes the dialog, so a second Finish has nothing to
  // act on.
  EXPECT_EQ(g_regenerated.size(), 12u);
  EXPECT_EQ(DSS_LOD_ask_representation(), DSS_LOD_BOX);
  EXPECT_FALSE(DSS_LOD_idle_play_back_action("Finish")) << "no dialog any more";

  // Cancel: the sets emptied, the boxes stay.
  kvui::reset_session();
  // The session and model are reset so Cancel is tried on a fresh dialog with four new boxes.
  MODEL__reset_for_tests();
  g_regenerated.clear();
  start(4);
  idle(500);
  ASSERT_NE(dss_lod::idle_dialog(), nullptr);
  EXPECT_TRUE(DSS_LOD_idle_play_back_action("Cancel"));
  EXPECT_EQ(pending(), 0);
  idle(3000);
  EXPECT_TRUE(g_regenerated.empty());
  EXPECT_TRUE(boxed(100));
}

TEST_F(IdleRegenerationTest, TheBarHasABlockForEveryFivePercent) {
  start(2);
  idle(500);
  dss_lod::idle_dialog_s *d = dss_lod::idle_dialog();
  ASSERT_NE(d, nullptr);
  struct row_s {
    int percent, blocks;
  } rows[] = {{4, 0}, {5, 1}, {99, 19}, {100, 20}, {250, 20}, {-3, 0}};
  // Rows cover both edges of a block (4 and 5), just under full (99 gives 19), full, and values
  // outside 0..100, which are clamped so 250 draws 20 blocks and -3 draws none.
  for (const row_s &row : rows) {
    dss_lod::idle_dialog_update(d, row.percent);
    EXPECT_EQ(blocks_shown(), row.blocks) << row.percent;
    EXPECT_GE(d->percent, 0);
    EXPECT_LE(d->percent, 100);
  }
}

TEST_F(IdleRegenerationTest, UpdateToFullDetailTakesListedBoxesEverywhere) {
  start(5);
  // Tag 999 is not in the model and is passed over; the two listed boxes come back at once,
  // leaving 5 - 2 = 3 pending.
  const tag_t listed[] = {101, 103, 999};
  DSS_LOD_update_objects_to_full_detail(listed, 3);
  EXPECT_FALSE(boxed(101));
  EXPECT_FALSE(boxed(103));
  EXPECT_TRUE(boxed(100));
  EXPECT_EQ(pending(), 3);
  EXPECT_EQ(DSS_LOD_ask_representation(), DSS_LOD_BOX);
}

TEST_F(IdleRegenerationTest, OtherOccurrencesOfAPrototypeComeBackWithIt) {
  // Occurrences 120 and 121 of body 20; 120 is nearest the centre of the
  // view's front, 121 farther than five other boxed bodies.
  std::string text = "part 1 work root\npart 2\nview 1 0 0 1000 800 work\nrootocc 90\n"
                     "object 90 type=63 shows=1\nobject 100 type=63 shows=2 parent=90\n"
                     "object 101 type=63 shows=2 parent=90\nobject 20 type=70 part=2\n"
                     "object 120 type=70 proto=20 partocc=100 box=1:490,390,495,395 box3=490,390,90,495,395,95 lod=1:box\n"
                     "object 121 type=70 proto=20 partocc=101 box=1:30,10,35,15 box3=30,10,0,35,15,5 lod=1:box\n";
  // Bodies 130..134 sit at z 20..60, all behind occurrence 120 at z 90, so 134 is the nearest of
  // them.
  for (int i = 0; i < 5; ++i) {
    const std::string x = std::to_string(50 + i * 20), z = std::to_string(20 + i * 10);
    text += "object " + std::to_string(130 + i) + " type=70 box=1:" + x + ",10," + x + ",15 box3=" + x + ",10," +
            z + "," + x + ",15," + z + " lod=1:box\n";
  }
  load(text.c_str());
  REG_store_int(IDLE_REGENERATION_KEY, "Representation", DSS_LOD_BOX);
  DSS_LOD_init_interactive();
  DSS_LOD_set_auto_regen(true);
  ASSERT_EQ(pending(), 7);
  idle(500); // the dialog
  idle(500); // one pass
  // The pass takes the five nearest, 120 and then 134..131, and 121 is brought back with 120 as
  // another occurrence of the same prototype, so six tags are handed over and 130 stays boxed.
  EXPECT_EQ(g_regenerated, (std::vector<tag_t>{120, 121, 134, 133, 132, 131}));
  EXPECT_FALSE(boxed(121));
  EXPECT_TRUE(boxed(130)) << "the sixth nearest waits for the next pass";
}

} // namespace
