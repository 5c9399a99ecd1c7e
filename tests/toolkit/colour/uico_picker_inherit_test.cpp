// "Inherit From Object" in the colour picker: a click on an object in the
// graphics window picks the object's colour while the toggle is on.
#include <kvui/uico.h>

#include <vector>

#include "basesvc/memory/sm.h"
#include "headless/headless_desc.h"
#include "headless/headless_graphics.h"
#include "kvui/toolkit/colour/colour_internal.h"
#include "tests/seli_model/sel_fixture.h"
#include <kvui/dlg.h>

namespace {

// The three objects carry colours 7, 40 and 9, and the third is blank; each graphics click in the
// tests lands inside one of their boxes: (150,110) in object 10, (350,310) in object 11, (550,510)
// in object 12.
constexpr const char *MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120 colour=7
object 11 type=3 box=1:300,300,400,320 colour=40
object 12 type=3 box=1:500,500,600,520 colour=9 blank
)";

// Holds the colours of the latest report; SetUp clears it so a run that reports nothing leaves it
// empty.
std::vector<int> g_colours;
// The callback receives ownership of the colour array: it copies the colours, then frees the array
// with SM_free.
void owner_cb(int *colours, int count, int, bool, void *, bool) {
  g_colours.assign(colours, colours + count);
  SM_free(colours);
}

class ColourInheritTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    HL_set_quit_ends_session(false);
    DLG_manager_init(10, 20, 400, 600);
    load(MODEL);
    start();
    // Every queued graphics click targets window 0, so that window has to be open before a test
    // runs.
    ASSERT_TRUE(HL_open_graphics_window(0));
    g_colours.clear();
  }
};

TEST_F(ColourInheritTest, AClickedObjectGivesItsColourOnlyWhileTheToggleIsOn) {
  // Scope 1 is set so the test can see the picker switch it to 3 while the toggle is on and give 1
  // back once the picker closes.
  SEL_set_default_scope(1);
  HL_queue_click_graphics(0, 150, 110); // toggle off: nothing is picked
  HL_queue_set_item("Inherit From Object", "on");
  HL_queue_call([] { EXPECT_EQ(SEL_ask_default_scope(), 3); }, "check");
  HL_queue_click_graphics(0, 150, 110);
  HL_queue_click_graphics(0, 550, 510); // a blanked object gives nothing
  HL_queue_click_graphics(0, 350, 310);
  HL_queue_click_item("OK");
  // The queued script runs while this call waits: one click before the toggle, three after it,
  // then OK. The call returns only when OK closes the picker.
  UICO_create_color_cube_dialog(5, nullptr, 0, false, true, owner_cb, nullptr);
  // 7 comes from object 10 and 40 from object 11; the click made before the toggle and the click
  // on the blank object add nothing.
  EXPECT_EQ(g_colours, (std::vector<int>{7, 40}));
  EXPECT_EQ(SEL_ask_default_scope(), 1) << "the picker's context gave the scope back";
}

TEST_F(ColourInheritTest, InSingleSelectionTheInheritedColourIsReportedAtOnce) {
  HL_queue_click_item("More Colors");
  HL_queue_set_item("Inherit From Object", "on");
  HL_queue_click_graphics(0, 350, 310);
  // A maximum of 1 makes this a single selection, so the inherited colour ends the picker without
  // an OK.
  UICO_create_color_cube_dialog(1, nullptr, 0, false, false, owner_cb, nullptr);
  EXPECT_EQ(g_colours, (std::vector<int>{40}));
  EXPECT_FALSE(UICO_is_color_picker_up());
}

} // namespace
