// The example model with one object of each kind that gives snap points,
// seen from above in view 1 at scale 1 (a screen position is the model's
// x, y), and a helper that rectifies one candidate as a snap pick does: a ball of
// 4 (a tolerance of 2 model units), the candidate under the cursor, the
// methods and options given.
#pragma once
#include <cmath>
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
// Drafting annotations, a tolerance feature and simulation geometry.
inline constexpr int AXIS_ACROSS = 40, AXIS_UP = 41, PLAIN_ACROSS = 42, PLAIN_UP = 43, KEPT_AXIS = 44,
                     BOLT_CIRCLE = 45, TARGET_POINT = 46, DATUM_TARGET = 47, ACROSS_AXIS = 48, MESH_EDGE = 50,
                     MESH_RING = 51, MESH_CROSS = 52, MESH_FACE = 53;
inline constexpr int VIEW = 1;
inline constexpr std::int32_t ENDP = INFER_PT_METHOD_ENDP, MIDP = INFER_PT_METHOD_MIDP, CTRL = INFER_PT_METHOD_CTRL,
                       INTX = INFER_PT_METHOD_INTX, ACTR = INFER_PT_METHOD_ACTR, QUAD = INFER_PT_METHOD_QUAD,
                       CURV = INFER_PT_METHOD_CURV, TANG = INFER_PT_METHOD_TANG, EXPT = INFER_PT_METHOD_EXPT,
                       SURF = INFER_PT_METHOD_SURF;
inline constexpr std::int32_t ALL = INFER_PT_OPT_ALL_POINTS, CLOSED_ENDS = INFER_PT_OPT_CLOSED_ENDS,
                       SPLINE_ARCS = INFER_PT_OPT_SPLINE_ARCS;

// One point of a rectified chain as the tests compare it.
struct snap_s {
  int type;
  bool exact;
  double point[3];
};

// A table case: the candidate, its second object (0 for none), the cursor,
// methods and options, and the chain expected.
inline constexpr double NONE = NAN; // a coordinate not compared
struct case_s {
  const char *what;
  int object;
  double x, y;
  std::int32_t methods, options;
  int second;
  std::vector<snap_s> expected; // the chain; a NAN coordinate is not compared
};

// Whether the snaps found are the case's, in order: type, exactness and
// each given coordinate.
inline testing::AssertionResult matches(const std::vector<snap_s> &got, const case_s &c) {
  if (got.size() != c.expected.size())
    return testing::AssertionFailure() << got.size() << " snaps, " << c.expected.size() << " expected";
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i].type != c.expected[i].type || got[i].exact != c.expected[i].exact)
      return testing::AssertionFailure() << "snap " << i << ": type " << got[i].type << (got[i].exact ? " exact" : " inexact");
    for (int k = 0; k < 3; ++k)
      if (!std::isnan(c.expected[i].point[k]) && std::fabs(got[i].point[k] - c.expected[i].point[k]) > 1e-6)
        return testing::AssertionFailure() << "snap " << i << " coordinate " << k << ": " << got[i].point[k];
  }
  return testing::AssertionSuccess();
}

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
