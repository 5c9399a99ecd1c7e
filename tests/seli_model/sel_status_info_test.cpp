// The summary the user reads on the status line after each selection
// change, and the preselection text of the object under the cursor.
#include "basesvc/memory/sm.h"
#include "headless/headless_boxes.h"
#include "headless/headless_graphics.h"
#include "sel_fixture.h"
#include <kvui/kvui_reg.h>
#include <kvui/sel_msg.h>

namespace {

// In window 1, objects 10, 11 and 12 lie inside the first drag (50..350 by 50..320); 20, 30, 31,
// 40 and 41 lie inside the second; 42 lies inside neither.
constexpr const char *MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 name=base_edge_line box=1:100,100,300,110
object 11 type=3 name=side_line box=1:100,110,110,290
object 12 type=5 name=hole_arc box=1:180,180,220,220
object 20 type=70 subtype=2 form=22 name=top_face box=1:500,100,800,400
object 30 type=15 name=fixings box=1:600,600,620,620
object 31 type=3 group=30 box=1:620,600,700,610
object 40 type=70 subtype=0 box=1:850,600,950,700
object 41 type=70 subtype=0 box=1:850,700,950,750
object 42 type=3 box=1:10,10,20,20
)";

class SelStatusInfoTest : public SelectionTest {
protected:
  // Registers the kvui stubs, opens graphics window 0 and enables every standard type on the
  // global filter, so that drags can take faces and bodies.
  void SetUp() override {
    SelectionTest::SetUp();
    STUB_register_kvui();
    load(MODEL);
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    global_ = SEL_ask_persistent_context();
    SEL_enable_all_std_types(&global_->filter);
  }
  void user(const std::function<void()> &actions) {
    actions();
    // One top-level loop on the global context processes what the actions queued.
    in_loop(EVT_EVENT_TOP_LEVEL, global_, [] {});
  }
  static std::string status() { return HL_ask_status_bar().status; }
  // Builds a record for the object and returns its preselection text, "(null)" when none is made;
  // the text is freed here.
  static std::string presel(tag_t tag, int type, int subtype, int age, const char *note) {
    SEL_selected_object_s o{};
    SEL_initialize_selected_object(&o, tag, type, subtype);
    char *text = SEL_create_presel_msg(&o, age, true, note);
    std::string out = text != nullptr ? text : "(null)";
    SM_free(text);
    return out;
  }
  KVUI_selection_s *global_ = nullptr;
};

TEST_F(SelStatusInfoTest, RectanglesCountWhatTheyAddAndTheTotal) {
  user([] { HL_queue_drag_graphics(0, 50, 50, 350, 320); });
  EXPECT_EQ(status(), "3 objects selected");
  // The toolbar's type box shows "Any": the face is taken too.
  user([] { HL_queue_drag_graphics(0, 450, 50, 960, 760); });
  // The second drag adds 20, 30, 31, 40 and 41, which makes 5 on top of the first 3, for a total
  // of 8.
  EXPECT_EQ(status(), "5 objects selected  - total 8");
}

TEST_F(SelStatusInfoTest, SinglePicksNameTheObjectAndTotalFromTheSecond) {
  // The click lands inside 10's box; the next ones hit 11 and then 31, which is in group 30.
  user([] { HL_queue_click_graphics(0, 200, 105); });
  EXPECT_EQ(status(), "Line 'base_edge_line' selected");
  user([] { HL_queue_click_graphics(0, 105, 200); });
  EXPECT_EQ(status(), "Line 'side_line' selected - total 2");
  user([] { HL_queue_click_graphics(0, 650, 605); });
  EXPECT_EQ(status(), "Line (in group) selected - total 3");
  // The fourth argument turns the click into a deselection, so the total drops back to 2.
  user([] { HL_queue_click_graphics(0, 105, 200, true); });
  EXPECT_EQ(status(), "Line 'side_line' deselected - total 2");
}

TEST_F(SelStatusInfoTest, NoSummaryForAContextThatAsksForNone) {
  // With status bit 1 set and no dialog proc, the message written by the call below stays after
  // the click.
  global_->sel_options |= 1u; // no status
  global_->appl_dialog_proc = nullptr;
  SEL_output_status_message(0);
  user([] { HL_queue_click_graphics(0, 200, 105); });
  EXPECT_EQ(status(), "No object selected");
}

TEST_F(SelStatusInfoTest, PreselectionTextsByObject) {
  struct case_s {
    tag_t tag;
    int type, subtype, age;
    const char *note;
    const char *text;
  } cases[] = {
      {10, 3, 0, 0, nullptr, "base_edge_line"},
      {20, 70, 2, 0, nullptr, "Face : top_face"},
      {31, 3, 0, 1, nullptr, "Line (older) (in group)"},
      {40, 70, 0, 2, "near", "Body (newer) (near)"},
  };
  for (const case_s &c : cases)
    EXPECT_EQ(presel(c.tag, c.type, c.subtype, c.age, c.note), c.text) << c.tag;
}

TEST_F(SelStatusInfoTest, AgesMarkOnlyTwoBodiesOfOneFile) {
  SEL_selected_object_s bodies[2]{}, mixed[2]{};
  SEL_initialize_selected_object(&bodies[0], 41, 70, 0);
  SEL_initialize_selected_object(&bodies[1], 40, 70, 0);
  // Ages are preset to 9 so that each write can be seen; the two bodies get 2 and 1, and a body
  // with a line gets 0 each.
  int ages[2] = {9, 9};
  SEL_ask_ages_for_confirmation(bodies, ages);
  EXPECT_EQ(ages[0], 2);
  EXPECT_EQ(ages[1], 1);
  SEL_initialize_selected_object(&mixed[0], 40, 70, 0);
  SEL_initialize_selected_object(&mixed[1], 42, 3, 0);
  SEL_ask_ages_for_confirmation(mixed, ages);
  EXPECT_EQ(ages[0], 0);
  EXPECT_EQ(ages[1], 0);
}

} // namespace
