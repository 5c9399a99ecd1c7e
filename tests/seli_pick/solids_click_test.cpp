// Clicks on solid bodies in the headless graphics window: with faces in
// the filter the face under the pointer is selected, near an edge with
// edges in the filter the edge, and a component's body picks the component.
#include <gtest/gtest.h>

#include "../seli_model/sel_fixture.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_graphics.h"
#include "modeldoc/display/view_placement.h"
#include "mxkernel/kernel.h"
#include "seli/pick/sel_pick_internal.h"
#include "solids_fixture.h"
#include <kvui/sel_ball.h>
#include <kvui/sel_pick.h>

namespace {

using namespace solids_fixture;

class SolidClickTest : public SelectionTest {
protected:
  // Bit 1 enables faces and bit 2 edges; bit 4 allows type 63 as well as 70. The ball is six
  // pixels wide in screen inches.
  void open(const std::string &model, int kinds) {
    load(model.c_str());
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    // Persistent memory, freed in TearDown along with its lists.
    context_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    const int types[] = {70, 63};
    SEL_enable_rm_types(&context_->filter, kinds & 4 ? 2 : 1, types);
    if (kinds & 1)
      SEL_enable_all_faces(&context_->filter, false);
    if (kinds & 2)
      SEL_enable_all_edges(&context_->filter, false);
    SEL_set_ball(SEL_BALL_INCHES, 6 * DSS_ask_screen_inches_per_pixel());
  }
  void TearDown() override {
    if (context_ != nullptr) {
      SEL__free_context_lists(context_);
      SM_free(context_);
    }
    SEL__clear_picken_cache();
    MK__reset_for_tests();
    SelectionTest::TearDown();
  }
  // The click is queued before the call that ends the modal loop, so the pick is handled before
  // the loop returns; the result is the selected list's tags.
  std::vector<tag_t> click(double x, double y) {
    HL_queue_click_graphics(0, x, y);
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "close the dialog");
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, context_, &response, &attributes);
    return tags(&context_->selected_list);
  }
  KVUI_selection_s *context_ = nullptr;
};

// Body 10 spans x and y from 100 to 300 and z from 0 to 100 in view 1.
const std::string BLOCK = "part 1\nview 1 0 0 1000 800 work\n" + box(10, 100, 100, 0, 200, 200, 100);

TEST_F(SolidClickTest, AClickOnABodySelectsTheFaceUnderThePointer) {
  open(BLOCK, 1);
  // (200, 200) is the middle of the top, far from every edge.
  EXPECT_EQ(click(200, 200), (std::vector<tag_t>{10 + TOP}));
  EXPECT_TRUE(ES_is_highlit(10 + TOP));
}

TEST_F(SolidClickTest, AClickNearAnEdgeSelectsTheEdge) {
  open(BLOCK, 1 | 2);
  // One unit inside the right side at x 300, within the six-pixel ball, so the top edge there wins
  // over the top face.
  EXPECT_EQ(click(299, 200), (std::vector<tag_t>{10 + BC_TOP}));
}

TEST_F(SolidClickTest, ABodyOfAComponentPicksTheComponent) {
  open("part 1 root\npart 2\nview 1 0 0 1000 800 work\nrootocc 90\nobject 90 type=63 shows=1\n"
       "object 91 type=63 shows=2 parent=90 box=1:100,100,300,300\n" +
           box(10, 100, 100, 0, 200, 200, 100, "part=2") +
           "object 50 type=70 subtype=0 proto=10 partocc=91 box=1:100,100,300,300\n",
       4);
  // Components only: the part's own body, also drawn there, is no candidate.
  const int bodies[] = {70};
  // Only components remain candidates.
  SEL_disable_rm_types(&context_->filter, 1, bodies);
  const std::vector<tag_t> got = click(200, 200);
  ASSERT_FALSE(got.empty());
  // The component occurrence, not its parent 90 or the body.
  EXPECT_EQ(got.front(), 91u);
}

} // namespace
