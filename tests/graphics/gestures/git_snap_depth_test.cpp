// Snap points against an exact hit on a solid body: a point on the face the
// user points at is offered, one hidden behind the body is not, unless the
// view is drawn in the style that has no depth.
#include <string>
#include <vector>

#include "../../seli_pick/solids_fixture.h"
#include "git_context_fixture.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "modeldoc/display/lod_display.h"
#include "mxkernel/kernel.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/infer_pt.h>
#include <kvui/sel_pick.h>

namespace {

using namespace solids_fixture;

constexpr int BODY = 10;
constexpr double TOP_Z = 100; // the body's face nearest the eye
constexpr double AT[3] = {200, 200, 0};

void take_bodies(KVUI_selection_s *, INFER_PT_data_s *, KVUI_selection_s *temporary) {
  const int bodies[] = {70};
  SEL_enable_rm_types(&temporary->filter, 1, bodies);
}

// Two exact points of a kind that is always kept, at the pointer: one on
// the top face, one on the bottom face behind it.
bool front_and_back(KVUI_selection_s *, INFER_PT_data_s **record) {
  constexpr int ALWAYS_KEPT_KIND = 11;
  INFER_PT_data_s *front = *record;
  INFER_PT_data_s *back = INFER_PT_create_data();
  *back = *front;
  for (INFER_PT_data_s *p : {front, back}) {
    p->snap_type = ALWAYS_KEPT_KIND;
    p->exact_snap = true;
    p->snap_point[0] = AT[0];
    p->snap_point[1] = AT[1];
  }
  front->snap_point[2] = TOP_Z;
  back->snap_point[2] = 0;
  back->next = nullptr;
  front->next = back;
  return true;
}

class GitSnapDepthTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    load(("part 1\nview 1 0 0 1000 800 work\n" + box(BODY, 100, 100, 0, 200, 200, TOP_Z)).c_str());
    const int bodies[] = {70};
    SEL_enable_rm_types(&own_.filter, 1, bodies);
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SNAP);
    GIT_register_snap_filter_mask_cb(&own_, take_bodies);
    GIT_register_snap_rectify_cb(&own_, front_and_back);
  }
  void TearDown() override {
    git::clear_snap_data(&own_);
    SEL__clear_picken_cache();
    MK__reset_for_tests();
    GitContextTest::TearDown();
  }
  // Snap points and candidates under the pointer, as the MB3 pop-up counts.
  int count_under_pointer() {
    for (int i = 0; i < 3; ++i)
      own_.point[i] = AT[i];
    own_.view = own_.vsn = 1;
    own_.device = WINDOW;
    return git::candidate_count(&own_);
  }
};

TEST_F(GitSnapDepthTest, ASnapPointBehindTheBodyUnderThePointerIsDropped) {
  struct case_s {
    const char *what;
    int rendering_style;
    int count; // the body and the snap points kept
  };
  const case_s cases[] = {
      {"the point behind the body goes", 0, 2},
      {"a view without depth keeps both", 5, 3},
  };
  for (const case_s &c : cases) {
    DSS_VIEW_display_style_s style;
    style.rendering_style = c.rendering_style;
    DSS_VIEW__set_display_style(1, style);
    EXPECT_EQ(count_under_pointer(), c.count) << c.what;
    if (c.count == 2) {
      const INFER_PT_data_s *kept = git::snap_point(0);
      ASSERT_NE(kept, nullptr);
      EXPECT_DOUBLE_EQ(kept->snap_point[2], TOP_Z) << "the point on the face the user sees";
    }
  }
}

} // namespace
