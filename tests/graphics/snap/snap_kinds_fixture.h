// The example model with one object of each kind that gives snap points,
// seen from above in view 1 at scale 1 (a screen position is the model's
// x, y), and a helper that rectifies one candidate as a snap pick does: a ball of
// 4 (a tolerance of 2 model units), the candidate under the cursor, the
// methods and options given.
#pragma once
#include <string>
#include <vector>

#include "../../seli_model/sel_fixture.h"
#include "../../seli_pick/solids_fixture.h"
#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"
#include <kvui/infer_pt.h>
#include <kvui/infer_pt_pick.h>
#include <kvui/sel_ball.h>

namespace snap_fixture {

inline constexpr int LINE = 10, SHORT_LINE = 11, ARC = 12, SHORT_ARC = 13, CIRCLE = 14, SPLINE = 15,
                     LOOP = 16, ARC_SPLINE = 17, CROSSING = 18, POINT = 19, CSYS = 20, MOVED_LINE = 21,
                     EDGE_ON_ARC = 22, ELLIPSE = 23, FACETED = 24, JOINT = 25, MARKER = 26,
                     ROUTING_POINT = 27, ROUTING_CONTROL = 28, PATTERN = 29, TRACE_LINE = 30,
                     BLOCK = 100;
inline constexpr int VIEW = 1;


// One point of a rectified chain as the tests compare it.
struct snap_s {
  int type;
  bool exact;
  double point[3];
};

class SnapKindsTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_file(KVUI_EXAMPLES_DIR "/snap-kinds.kvm", &error), 0) << error;
    start();
    SEL_set_ball(SEL_BALL_INCHES, BALL);
  }
  void TearDown() override {
    INFER_PT_free_data(chain_);
    chain_ = nullptr;
    MK__reset_for_tests();
    SelectionTest::TearDown();
  }

  static SEL_selected_object_s candidate(int tag, const double at[3]) {
    SEL_selected_object_s o{};
    o.eid = static_cast<tag_t>(tag);
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(o.eid, &type, &subtype);
    o.type = static_cast<std::int16_t>(type);
    o.subtype = static_cast<std::int16_t>(subtype);
    o.view = VIEW;
    for (int i = 0; i < 3; ++i)
      o.point[i] = o.abspoint[i] = at[i];
    return o;
  }

  // Rectifies `object` (and `second`, 0 for none) with the cursor at
  // (x, y); the resulting chain, empty when nothing was found.
  std::vector<snap_s> rectify(int object, double x, double y, std::int32_t methods, std::int32_t options = 0,
                              int second = 0) {
    INFER_PT_free_data(chain_);
    chain_ = INFER_PT_create_data();
    const double cursor[3] = {x, y, 0};
    const SEL_selected_object_s first = candidate(object, cursor);
    const SEL_selected_object_s other = candidate(second, cursor);
    INFER_PT_set_snap_objects(chain_, &first, second != 0 ? &other : nullptr);
    INFER_PT_set_vdc_pos(chain_, cursor, VIEW);
    INFER_PT_set_methods_mask(chain_, methods);
    INFER_PT_set_options(chain_, options);
    std::vector<snap_s> found;
    if (!INFER_PT_rectify_pos(&chain_))
      return found;
    for (const INFER_PT_data_s *p = chain_; p != nullptr; p = p->next)
      found.push_back({p->snap_type, p->exact_snap, {p->snap_point[0], p->snap_point[1], p->snap_point[2]}});
    return found;
  }
  const INFER_PT_data_s *head() const { return chain_; }

private:
  static constexpr double BALL = 4;
  INFER_PT_data_s *chain_ = nullptr;
};

} // namespace snap_fixture
