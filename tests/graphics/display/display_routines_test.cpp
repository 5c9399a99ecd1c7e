// The six display routines a level change draws through, and the
// regeneration that lets level of detail draw an object before drawing it
// in full.
#include <string>

#include "modeldoc/display/display_index.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_table.h"
#include "session_fixture.h"
#include <kvui/dss_frame_rate.h>

namespace {

// Object 10 has a box in view 1, 11 also has a level-of-detail setting for view 1, and 12 is in no
// view.
constexpr const char *DISPLAY_ROUTINES_MODEL = "part 1 work root\n"
                              "view 1 0 0 1000 800 work\n"
                              "object 10 type=70 subtype=0 box=1:10,10,20,20\n"
                              "object 11 type=70 subtype=0 box=1:30,30,40,40 lod=1:wire\n"
                              "object 12 type=70 subtype=0\n";

class DisplayPrimitivesTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text(DISPLAY_ROUTINES_MODEL, &error), 0) << error;
  }
};

TEST_F(DisplayPrimitivesTest, ALevelChangeDrawsThroughTheDisplayRoutinesOnly) {
  DSS_VIEW_ff_level_request_s request{10, 1, 1, 0, 0, nullptr, 0, 1, -1, false};
  // Without display routines the request draws nothing and leaves the resulting level at -1.
  EXPECT_FALSE(RM_displayable_entity_change_ff_level(&request)) << "no routines: nothing drawn";
  EXPECT_EQ(request.resulting_level, -1);

  struct row_s {
    int current, requested, display;
  } rows[] = {{0, 1, DSS_ENTITY_BOX}, {1, 2, DSS_ENTITY_HIDDEN}, {2, 0, DSS_ENTITY_SHOWN}};
  // Each row starts from the level the previous row reached: 0 to 1 shows a box, 1 to 2 hides, and
  // 2 back to 0 shows the object.
  for (const row_s &row : rows) {
    request = {10, 1, 1, 0, 0, DSS_ask_display_routines(), row.current, row.requested, -1, false};
    EXPECT_TRUE(RM_displayable_entity_change_ff_level(&request)) << row.requested;
    EXPECT_EQ(request.resulting_level, row.requested);
    EXPECT_EQ(DSS_ask_entity_display(1, 10), row.display) << row.requested;
  }
}

// Level of detail draws object 10 itself and leaves the rest to the display.
bool render_ten(void *, MODEL_tag_t object, DSS_LOD_view_data_s *) { return object == 10; }

// Both objects start with the box bit; regeneration asks level of detail once per object, and 10,
// which it draws, keeps the bit, while 11, which it declines, is drawn in full and loses it.
TEST_F(DisplayPrimitivesTest, RegenerationAsksLevelOfDetailBeforeDrawingInFull) {
  for (MODEL_tag_t object : {10u, 11u}) {
    DSS_IIF_record_s r{};
    ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, object, &r));
    r.flags |= DSS_IIF_BOX;
    DSS_IIF_update_record(1, &r);
  }
  DSS_LOD__register_fn_s fns{};
  fns.render = render_ten;
  DSS_LOD__register_functions(&fns);
  DSS_REGEN_context_s *context = DSS_REGEN_begin(1, 1, 13);
  DSS_REGEN_draw_full_detail(context, 10);
  DSS_REGEN_draw_full_detail(context, 11);
  DSS_REGEN_end(context);
  EXPECT_EQ(DSS_REGEN__ask_render_asks(), 2);
  DSS_IIF_record_s r{};
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 10, &r));
  EXPECT_NE(r.flags & DSS_IIF_BOX, 0u) << "drawn by level of detail";
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 11, &r));
  EXPECT_EQ(r.flags & DSS_IIF_BOX, 0u) << "drawn in full";
}

} // namespace
