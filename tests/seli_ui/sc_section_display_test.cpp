// A section's output on screen: shown it is awake, on the work layer,
// shown through and (when asked) highlighted, drawn and picked; hidden it
// is erased and asleep, neither drawn nor picked, until shown again.
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sections.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/sleep_state.h"
#include "modeldoc/display/view_table.h"
#include "modeldoc/model/point_collection.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_intent_sections.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>

namespace {

// Lines 10 and 11 end to end on layer 2, drawn in view 1 around y = 100;
// layer 7 is the work layer.
constexpr const char *SECTION_DISPLAY_MODEL = R"(part 1 work root
view 1 -1000 -1000 2000 2000 work
layer 1 selectable
layer 7 work
object 10 type=3 layer=2 line=200,100,0,300,100,0 box=1:200,100,300,100
object 11 type=3 layer=2 line=300,100,0,400,100,0 box=1:300,100,400,100
)";

// The fixture builds context_ on view 1 with all standard types enabled, plus a section holding
// one dumb-curve rule over 10 and 11. TearDown deletes the section and resets the point
// collection, because one test adds a smart point there.
class ScSectionDisplayTest : public SelectionTest {
protected:
  static constexpr int DISPLAY_VIEW = 1;
  static constexpr int WORK_LAYER = 7;

  void SetUp() override {
    SelectionTest::SetUp();
    load(SECTION_DISPLAY_MODEL);
    start();
    GIT_init_context(&context_, nullptr);
    SEL_enable_all_std_types(&context_.filter);
    context_.view = DISPLAY_VIEW;
    SEL_set_object_selection(&context_, 2);
    ASSERT_EQ(SC_section_create(PART_ask_work_part(), 0.01, 0.0095, 5, &section_), 0);
    const SC_tag_t curves[2] = {10, 11};
    QJ_SC_input_data_s input;
    // SC_init_input_data runs first so the other members of the input hold their initial values;
    // only the entity list is then set to the two curves.
    SC_init_input_data(SC_CURVE_DUMB_CURVES, &input);
    input.entities = {2, curves};
    const int kind = SC_CURVE_DUMB_CURVES;
    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(SC_section__add_rules_to_section(section_, 1, &kind, &input, 0.0095, 0.01, 5, 0, 0, 10, origin,
                                               true, false, 0),
              0);
  }
  void TearDown() override {
    SEL__free_context_lists(&context_);
    SC_section_delete(section_);
    JA_POINT__reset_for_tests();
    SelectionTest::TearDown();
  }

  // What a pick at (x, y) of the view offers.
  std::vector<tag_t> picked_at(double x, double y) {
    // Runs the nearest-object search at the view position and returns the candidate tags it
    // collected.
    const double at[3] = {x, y, 0};
    SEL__nearest(at, &context_);
    return tags(&context_.q_cand_list);
  }
  // An object counts as drawn when view 1's display index holds it.
  static bool drawn(tag_t object) { return DSS_IIF_lookup_in_iif(DISPLAY_VIEW, object, nullptr); }
  // Reads the object's layer from its display attributes; the read itself is expected to succeed.
  static int layer_of(tag_t object) {
    MODEL_display_attributes_s attributes{};
    EXPECT_TRUE(ES_ask_display_attributes(object, &attributes));
    return attributes.layer;
  }

  KVUI_selection_s context_;
  SC_section_s *section_ = nullptr;
};

TEST_F(ScSectionDisplayTest, HiddenOutputIsNeitherDrawnNorPickedUntilShownAgain) {
  // Showing with highlighting wakes each curve, moves it from layer 2 to the work layer 7, sets
  // show-through, highlights it and draws it. Hiding with unhighlighting reverses each of these,
  // leaves no pick candidates at the curves' midpoints and no open highlight series.
  UI_SC_section_show(section_, true);
  for (tag_t curve : {10u, 11u}) {
    SCOPED_TRACE(curve);
    EXPECT_FALSE(RM_ask_sleep_state(curve));
    EXPECT_EQ(layer_of(curve), WORK_LAYER);
    EXPECT_TRUE(DSS_ATTR_ask_show_through(curve));
    EXPECT_TRUE(ES_is_highlit(curve));
    EXPECT_TRUE(drawn(curve));
  }

  UI_SC_section_hide(section_, true);
  for (tag_t curve : {10u, 11u}) {
    SCOPED_TRACE(curve);
    EXPECT_TRUE(RM_ask_sleep_state(curve));
    EXPECT_FALSE(DSS_ATTR_ask_show_through(curve));
    EXPECT_FALSE(ES_is_highlit(curve));
    EXPECT_FALSE(drawn(curve));
  }
  EXPECT_TRUE(picked_at(250, 100).empty());
  EXPECT_TRUE(picked_at(350, 100).empty());
  EXPECT_EQ(DSS_HILT_ask_counts().open_series, 0);

  // A regeneration leaves asleep objects off the screen.
  const tag_t both[2] = {10, 11};
  DSS_REGEN_regen_objs_in_views(2, both, 0, nullptr);
  EXPECT_FALSE(drawn(10));

  // Shown again without highlighting: back where it was, and pickable.
  UI_SC_section_show(section_, false);
  EXPECT_TRUE(drawn(10));
  EXPECT_TRUE(drawn(11));
  EXPECT_FALSE(ES_is_highlit(10));
  EXPECT_EQ(picked_at(350, 100), std::vector<tag_t>{11});
}

// Hiding with false keeps the highlight, even though the curve is asleep and no longer drawn.
TEST_F(ScSectionDisplayTest, HidingWithoutUnhighlightingKeepsTheHighlight) {
  UI_SC_section_show(section_, true);
  UI_SC_section_hide(section_, false);
  EXPECT_TRUE(ES_is_highlit(10));
  EXPECT_TRUE(RM_ask_sleep_state(10));
  EXPECT_FALSE(drawn(10));
}

TEST_F(ScSectionDisplayTest, InTheContextOfAnAssemblyTheOutputKeepsItsLayer) {
  // Setting a work occurrence puts the session in an assembly context. There the output stays on
  // layer 2 but is still shown through.
  ASSY_set_work_occurrence(500);
  ASSERT_TRUE(CONTEXT_ask_in_context());
  UI_SC_section_show(section_, false);
  EXPECT_EQ(layer_of(10), 2);
  EXPECT_TRUE(DSS_ATTR_ask_show_through(10));
  EXPECT_FALSE(ES_is_highlit(10));
}

TEST_F(ScSectionDisplayTest, AFailedLayerMoveIsLoggedAndTheRestIsShown) {
  // A point of the point collection is no object of the model: moving it
  // to a layer fails.
  tag_t x = 0, y = 0, z = 0, point = 0;
  // A smart point at (400, 100, 0) is built from three scalars and added to the section, then put
  // to sleep so that showing has to wake it.
  ASSERT_EQ(JA_SCALAR_COLLECTION_create_scalar(1, 400, 0, 1, &x), 0);
  ASSERT_EQ(JA_SCALAR_COLLECTION_create_scalar(1, 100, 0, 1, &y), 0);
  ASSERT_EQ(JA_SCALAR_COLLECTION_create_scalar(1, 0, 0, 1, &z), 0);
  ASSERT_EQ(JA_POINT_COLLECTION_create_point_three_scalars(1, x, y, z, 1, &point), 0);
  ASSERT_EQ(JA_SECTION_add_smart_point(SC_section_ask_tag(section_), point, 0.01), 0);
  RM_set_sleep_state(point, true);

  ERROR_capture_log(true);
  UI_SC_section_show(section_, true);
  const std::string log = ERROR_take_captured_log();
  ERROR_capture_log(false);

  // The log names the point, layer 7 and the no-object error code, and also the source file that
  // logged it. The point is still woken and shown through, and curve 11 is still moved and
  // highlighted.
  EXPECT_NE(log.find("moving object " + std::to_string(point) + " to layer 7 failed with " +
                     std::to_string(ES_ERR_NO_OBJECT)),
            std::string::npos)
      << "log: " << log;
  EXPECT_NE(log.find("section_display.cpp:"), std::string::npos) << log;
  EXPECT_FALSE(RM_ask_sleep_state(point));
  EXPECT_TRUE(DSS_ATTR_ask_show_through(point));
  EXPECT_EQ(layer_of(11), WORK_LAYER);
  EXPECT_TRUE(ES_is_highlit(11));
}

} // namespace
