// Model points a command makes from a snap: the point each snap kind gives,
// on the geometry it was snapped on, and none where a kind gives none.
#include <gtest/gtest.h>

#include <string>

#include "modeldoc/model/model.h"
#include "modeldoc/model/point_collection.h"
#include "session_fixture.h"
#include <kvui/infer_pt.h>

namespace {

// The expected points treat object 10 as a line from (100,100,0) to (300,100,0), 12 as an arc
// centred at (200,200,0) and 20 as the point (40,50,60).
class InferPtModlTest : public SessionTest {
protected:
  // The model's objects; members, so that no other test file compiled in
  // the same unit sees these names.
  static constexpr tag_t LINE = 10, ARC = 12, POINT = 20;

  // An ASSERT failure in SetUp returns from it and stops the test, printing the loader's error
  // text.
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 1000 800 work\n"
                              "object 10 type=3 line=100,100,0,300,100,0 box=1:100,100,300,110\n"
                              "object 12 type=5 arc=0,3.14159,200,200,0,50 box=1:150,150,250,250\n"
                              "object 20 type=2 point=40,50,60 box=1:40,50,41,51\n",
                              &error),
              0)
        << error;
  }
  // A rectified snap of a kind on an object at a model point.
  static INFER_PT_data_s *snap(INFER_PT_snap_type_t type, tag_t object, double x, double y, double z) {
    // Builds a snap record with only the first object set, the given kind, and a rectified
    // position whose vdc part is zero.
    INFER_PT_data_s *data = INFER_PT_create_data();
    SEL_selected_object_s first{};
    first.eid = object;
    INFER_PT_set_snap_objects(data, &first, nullptr);
    INFER_PT_set_snap_type(data, type);
    const double vdc[3] = {0, 0, 0}, at[3] = {x, y, z};
    INFER_PT_set_rectified_pos(data, vdc, at);
    return data;
  }
  // The point made and its coordinates; "none" when no point was made.
  static std::string made(INFER_PT_data_s *data) {
    // Starts at a value that is neither NULL_TAG nor a loaded object, so a call that never writes
    // the output ends up as "made, no coordinates", not "none".
    tag_t point = 12345;
    // Creation is expected to return 0 even for kinds that make no point. The record is freed
    // here, so each caller hands over ownership.
    EXPECT_EQ(INFER_PT_modl_create_point(data, data->object1.eid, &point), 0);
    INFER_PT_free_data(data);
    double at[3] = {0, 0, 0};
    if (point == NULL_TAG)
      return "none";
    if (!JA_POINT_ask_coordinates(point, at))
      return "made, no coordinates";
    char text[96];
    // %g prints 100 rather than 100.000000, which matches the case strings.
    std::snprintf(text, sizeof text, "%g %g %g", at[0], at[1], at[2]);
    return text;
  }
};

// End snaps take the nearer end: 110 gives 100, 290 gives 300, and the tie at 200 goes to the
// start. Midpoint and origin ignore the cursor. Knot, tangent, control and no snap make no point.
TEST_F(InferPtModlTest, EachSnapKindMakesItsPointOnTheSnappedGeometry) {
  const struct {
    const char *what;
    INFER_PT_snap_type_t type;
    tag_t object;
    double x, y;
    const char *point;
  } cases[] = {
      {"an end snapped near the start", INFER_PT_snap_start, LINE, 110, 100, "100 100 0"},
      {"an end snapped near the end", INFER_PT_snap_end, LINE, 290, 100, "300 100 0"},
      {"an end snapped halfway is the start", INFER_PT_snap_end, LINE, 200, 100, "100 100 0"},
      {"a midpoint", INFER_PT_snap_mid, LINE, 120, 100, "200 100 0"},
      {"a point on the curve", INFER_PT_snap_curve, LINE, 150, 100, "150 100 0"},
      {"an existing point", INFER_PT_snap_exist, POINT, 40, 50, "40 50 60"},
      {"an arc centre", INFER_PT_snap_center, ARC, 200, 200, "200 200 0"},
      {"the origin", INFER_PT_snap_origin, LINE, 7, 7, "0 0 0"},
      {"a knot point", INFER_PT_snap_knot, LINE, 100, 100, "none"},
      {"a tangent point", INFER_PT_snap_tangent, ARC, 200, 250, "none"},
      {"a control point", INFER_PT_snap_control, LINE, 100, 100, "none"},
      {"no snap", INFER_PT_no_snap, LINE, 100, 100, "none"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(made(snap(c.type, c.object, c.x, c.y, 0)), c.point) << c.what;
}

TEST_F(InferPtModlTest, APointOnASurfaceKeepsTheSnappedParametersAndAnIntersectionItsHelpPoint) {
  INFER_PT_data_s *data = snap(INFER_PT_snap_surf, LINE, 0, 0, 0);
  const double uv[2] = {0.25, 0.5};
  // The count passed is 0, yet the test expects both uv values back as the point's two scalars.
  INFER_PT_set_snap_data(data, 0, uv);
  // If no point is made it stays NULL_TAG, and the definition assert stops the test.
  tag_t point = NULL_TAG;
  INFER_PT_modl_create_point(data, LINE, &point);
  INFER_PT_free_data(data);
  JA_point_definition_s definition{};
  ASSERT_TRUE(JA_POINT_ask_definition(point, &definition));
  EXPECT_EQ(definition.kind, JA_POINT_ON_SURFACE);
  double u = 0, v = 0;
  ASSERT_TRUE(JA_SCALAR_ask_value(definition.scalars[0], &u));
  ASSERT_TRUE(JA_SCALAR_ask_value(definition.scalars[1], &v));
  EXPECT_EQ(u, 0.25);
  EXPECT_EQ(v, 0.5);

  data = snap(INFER_PT_snap_intersection, LINE, 250, 100, 0);
  SEL_selected_object_s second{};
  second.eid = ARC;
  // The null first object keeps LINE as object1, and ARC becomes the second curve of the
  // intersection.
  INFER_PT_set_snap_objects(data, nullptr, &second);
  INFER_PT_modl_create_point(data, LINE, &point);
  INFER_PT_free_data(data);
  ASSERT_TRUE(JA_POINT_ask_definition(point, &definition));
  EXPECT_EQ(definition.kind, JA_POINT_INTERSECT_CURVE_CURVE);
  EXPECT_EQ(definition.objects[0], LINE);
  EXPECT_EQ(definition.objects[1], ARC);
  EXPECT_EQ(definition.help_point[0], 250) << "the first curve's point at the snapped parameter";
}

} // namespace
