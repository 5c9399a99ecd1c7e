// Drawing a body as its box: which bodies qualify (faces, small share of
// the view, plotting), the box as twelve lines or six outward strips, the
// display attributes it is drawn with, and the box going again when the
// body comes back to full detail.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../seli_model/sel_fixture.h"
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_sets.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/display/lod_update_sets.h"
#include "rendersvc/dvc.h"
#include <kvui/dss_lod.h>

namespace {

// The same registry location as in the other tests; settings() writes both level-of-detail values
// here before the start-up read.
constexpr const char *LOD_RENDER_KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Visualization\\";

// Body 80 has 12 faces and a large box; 81 has 9 faces and covers 1600 of
// the view's 800,000 (small at the default 0.005 share); 82 has 9 faces and
// a large box; 83 has 3 faces; 84 is a line.
constexpr const char *MODEL = R"(part 1 work root
view 1 0 0 1000 800 work
object 80 type=70 faces=12 box=1:100,100,200,200 box3=100,100,0,200,200,50
object 81 type=70 faces=9 box=1:300,300,340,340 box3=300,300,0,340,340,5
object 82 type=70 faces=9 box=1:500,100,700,300 box3=500,100,0,700,300,10
object 83 type=70 faces=3 box=1:800,100,900,200 box3=800,100,0,900,200,10
object 84 type=3 box=1:80,150,80,150
)";

// Each test starts from MODEL; TearDown puts back the display style, the studio device and the
// global regeneration answers so that no test sees another's settings.
class LodRenderTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(MODEL);
  }
  void TearDown() override {
    DSS_VIEW__set_display_style(1, DSS_VIEW_display_style_s{});
    DSS_DVC__set_studio(false);
    // Puts back the pair of global answers that APlotOrARegeneration changes, so later tests can
    // still draw boxes without a context.
    DSS_REGEN__set_global_for_tests(false, true);
    SelectionTest::TearDown();
  }
  // Settings as the user stored them, read at start-up.
  static void settings(int representation, int small_objects = 0) {
    // Both values are stored before DSS_LOD_init_interactive because it reads them only at that
    // call.
    REG_store_int(LOD_RENDER_KEY, "Representation", representation);
    REG_store_int(LOD_RENDER_KEY, "Regenerate Small Objects", small_objects);
    DSS_LOD_init_interactive();
  }
  // The display asks, inside a regeneration of view 1, whether level of
  // detail draws the object.
  static bool render(tag_t object, DSS_REGEN_context_s *context = nullptr) {
    // Each call makes its own view data for view 1 and frees it with SM_free, so nothing carries
    // over between calls.
    const DSS_LOD__register_fn_s *ops = DSS_LOD__ask_registered_functions();
    DSS_LOD_view_data_s *data = ops->create_view_data(1);
    const bool drawn = ops->render(context, object, data);
    SM_free(data);
    return drawn;
  }
  static std::vector<DSS_PRIM_record_s> primitives(tag_t object) {
    return DSS_PRIM_ask_primitives(DSS_IIF_ask_cgp_address(1, object));
  }
  static std::uint32_t flags(tag_t object) {
    DSS_IIF_record_s r{};
    // All bits set when the record is missing, so any check that expects bits to be clear fails
    // instead of passing.
    return DSS_IIF_lookup_in_iif(1, object, &r) ? r.flags : 0xffffffffu;
  }
  static void style(int surface_kind) {
    DSS_VIEW_display_style_s s;
    s.surface_kind = surface_kind;
    DSS_VIEW__set_display_style(1, s);
  }
};

TEST_F(LodRenderTest, ABoxIsTwelveEdgesInWireframeAndSixOutwardFacesOtherwise) {
  struct row_s {
    const char *name;
    int surface_kind;
    bool studio_device;
    int kind;
    std::size_t count;
    int label;
    int strip_mode;
  } rows[] = {
      {"wireframe", 0, false, DSS_PRIM_LINE, 12, 256, 0},
      {"shaded", 2, false, DSS_PRIM_TRI_STRIP, 6, 512, 1},
      {"studio", 4, true, DSS_PRIM_TRI_STRIP, 6, 1152, 7},
  };
  // Each row reloads the model so a box drawn for the row before it cannot be counted again.
  for (const row_s &row : rows) {
    MODEL__reset_for_tests();
    load(MODEL);
    style(row.surface_kind);
    DSS_DVC__set_studio(row.studio_device);
    settings(DSS_LOD_BOX);
    DSS_LOD_set_auto_regen(true);
    // The calls nest as begin, begin_in_view, render, end_in_view, end, which is the order this
    // regeneration expects.
    DSS_REGEN_context_s *context = DSS_REGEN_begin(1, 1, 0);
    DSS_REGEN_begin_in_view(context);
    ASSERT_TRUE(render(80, context)) << row.name;
    DSS_REGEN_end_in_view(context);
    DSS_REGEN_end(context);

    const std::vector<DSS_PRIM_record_s> drawn = primitives(80);
    ASSERT_EQ(drawn.size(), row.count) << row.name;
    // The middle of body 80's 3-D box: (100 + 200) / 2 = 150 in x and y, (0 + 50) / 2 = 25 in z.
    const double centre[3] = {150, 150, 25};
    for (const DSS_PRIM_record_s &p : drawn) {
      EXPECT_EQ(p.kind, row.kind) << row.name;
      EXPECT_EQ(p.label, row.label) << row.name;
      EXPECT_EQ(p.box_flags & DSS_LOD_REC_BOX, DSS_LOD_REC_BOX) << row.name;
      if (p.kind != DSS_PRIM_TRI_STRIP)
        continue;
      EXPECT_EQ(p.strip_mode, row.strip_mode) << row.name;
      // Four corners of one face, the normal pointing out of the box.
      ASSERT_EQ(p.points.size(), 4u);
      // The dot product of the face's middle less the centre with the normal is positive only for
      // an outward normal; for the top face, (0, 0, 25) against (0, 0, 1) gives 25.
      double out = 0;
      for (int k = 0; k < 3; ++k) {
        double mid = 0;
        for (const auto &q : p.points)
          mid += q[k] / 4;
        out += (mid - centre[k]) * p.normal[k];
      }
      EXPECT_GT(out, 0) << row.name << ": an inward normal";
      EXPECT_DOUBLE_EQ(std::hypot(p.normal[0], p.normal[1], p.normal[2]), 1.0);
    }
    EXPECT_EQ(flags(80) & DSS_LOD_REC_BOX, DSS_LOD_REC_BOX) << row.name;
    // Drawing the box also puts the body into view 1's first update set, so idle regeneration can
    // bring it back later.
    EXPECT_EQ(DISPLAY_sizeof_lod_update_set(1, 1), 1) << row.name << ": handed to the idle regeneration";
  }
}

TEST_F(LodRenderTest, WhichBodiesBecomeBoxes) {
  struct row_s {
    const char *variable; // KVII_MAX_FACES_FOR_FULL_DETAIL_REP, null: unset
    int small_objects;
    tag_t object;
    bool drawn;
    std::uint32_t bits;
    bool noted; // the variable was refused with a note
  } rows[] = {
      {nullptr, 0, 80, true, DSS_LOD_REC_BOX, false},
      {nullptr, 0, 82, false, 0, false},         // 9 faces, small objects off
      {nullptr, 0, 84, false, 0, false},         // not a body
      {nullptr, 2, 81, true, DSS_LOD_REC_SMALL | DSS_LOD_REC_BOX, false},
      {nullptr, 2, 82, false, 0, false},         // 9 faces, not small
      {nullptr, 1, 81, true, DSS_LOD_REC_SMALL, false},
      {"3", 0, 83, true, DSS_LOD_REC_BOX, false},
      {"0", 0, 83, false, 0, true},
      {"2147483647", 0, 80, true, DSS_LOD_REC_BOX, true},
      {"-5", 0, 83, false, 0, true},
      {"99999999999999999999", 0, 83, false, 0, true},
      {"3 faces", 0, 83, false, 0, true},
      {"", 0, 83, false, 0, true},
  };
  // Each row resets the session and the model so the environment variable is read again at
  // settings(); where the number is refused, the default limit applies, so 83 stays in full and 80
  // is still boxed.
  for (const row_s &row : rows) {
    const std::string name = std::string(row.variable != nullptr ? row.variable : "(unset)") + " object " +
                             std::to_string(row.object);
    kvui::reset_session();
    MODEL__reset_for_tests();
    load(MODEL);
    if (row.variable != nullptr)
      setenv("KVII_MAX_FACES_FOR_FULL_DETAIL_REP", row.variable, 1);
    else
      unsetenv("KVII_MAX_FACES_FOR_FULL_DETAIL_REP");
    // Body 81 covers 40 x 40 = 1600 of 1000 x 800 = 800,000, a 0.002 share below 0.005;
    // small-object setting 2 marks it small and boxed, while 1 marks it small only.
    settings(DSS_LOD_BOX, row.small_objects);
    // The log is captured around the render call only, so a note about the variable can come only
    // from this row's read.
    ERROR_capture_log(true);
    EXPECT_EQ(render(row.object), row.drawn) << name;
    const std::string log = ERROR_take_captured_log();
    ERROR_capture_log(false);
    EXPECT_EQ(flags(row.object) & (DSS_LOD_REC_SMALL | DSS_LOD_REC_BOX), row.bits) << name;
    EXPECT_EQ(log.find("KVII_MAX_FACES_FOR_FULL_DETAIL_REP") != std::string::npos, row.noted) << name << log;
  }
  // A small body drawn as nothing has no primitives at all.
  EXPECT_TRUE(primitives(81).empty());
}

TEST_F(LodRenderTest, APlotOrARegenerationWithoutLevelOfDetailDrawsInFull) {
  settings(DSS_LOD_BOX);
  DSS_REGEN_context_s *context = DSS_REGEN_begin(1, 1, 0);
  // Plotting makes render refuse to draw the box and turns level of detail off in the view data
  // for the rest of the regeneration.
  DSS_REGEN_set_plotting(context, true, true);
  const DSS_LOD__register_fn_s *ops = DSS_LOD__ask_registered_functions();
  DSS_LOD_view_data_s *data = ops->create_view_data(1);
  EXPECT_FALSE(ops->render(context, 80, data));
  EXPECT_FALSE(data->level_of_detail_on) << "the rest of the regeneration draws in full too";
  SM_free(data);
  DSS_REGEN_end(context);
  // Without a context the display's own answers count.
  DSS_REGEN__set_global_for_tests(false, false);
  // Without a context, the second global answer decides: false draws in full, true draws the box
  // as 12 lines in the default style.
  EXPECT_FALSE(render(80));
  DSS_REGEN__set_global_for_tests(false, true);
  EXPECT_TRUE(render(80));
  EXPECT_EQ(primitives(80).size(), 12u);
}

TEST_F(LodRenderTest, AttributesOutOfRangeAreDrawnWithTheirReplacements) {
  settings(DSS_LOD_BOX);
  // Colour 217, font 9 and width 3 are out of range and are drawn as the body colour, font 1 and
  // width 0; checking level 1 makes each replacement write the log lines checked below.
  RM__store_display_data_for_tests(80, RM_display_data_s{217, 9, 3, 1, 0, 0});
  ERROR_set_checking_level(1);
  ERROR_capture_log(true);
  ASSERT_TRUE(render(80));
  const std::string log = ERROR_take_captured_log();
  ERROR_capture_log(false);
  ERROR_set_checking_level(0);
  const std::vector<DSS_PRIM_record_s> drawn = primitives(80);
  ASSERT_FALSE(drawn.empty());
  const DSS_PRIM_record_s &p = drawn.front();
  EXPECT_EQ(p.colour, DSS_OPT__ask_bdycol());
  EXPECT_EQ(p.font, 1);
  EXPECT_EQ(p.width, 0);
  // Each line must appear somewhere in the log; their order is not checked.
  for (const char *line : {"+++ Invalid Color: 217", "+++ Object 80", "+++ Invalid Font: 9", "+++ Invalid Width: 3",
                           "+++ Object: 80", "Displaying an object with an invalid color.",
                           "Displaying an object with an invalid width."})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(LodRenderTest, BoxesGoWhenTheBodyComesBackAndARedrawReplacesThem) {
  style(2);
  settings(DSS_LOD_BOX);
  ASSERT_TRUE(render(80));
  // The second render deletes the first box before drawing, so six strips remain rather than
  // twelve.
  ASSERT_TRUE(render(80)) << "drawn again over its own box";
  EXPECT_EQ(primitives(80).size(), 6u) << "the old box was deleted first";
  const tag_t objects[] = {80};
  // Bringing body 80 back to full detail deletes its primitives and clears both box bits.
  DSS_LOD_update_objects_to_full_detail(objects, 1);
  EXPECT_TRUE(primitives(80).empty());
  EXPECT_EQ(flags(80) & (DSS_LOD_REC_BOX | DSS_LOD_REC_BOX_SELECT), 0u);
  // Not a candidate any more (representation off): a box left is deleted.
  ASSERT_TRUE(render(80));
  // With the representation set to full detail, the body no longer qualifies, so render returns
  // false and deletes the box left by the render just before.
  settings(DSS_LOD_FULL_DETAIL);
  EXPECT_FALSE(render(80));
  EXPECT_TRUE(primitives(80).empty());
  EXPECT_EQ(flags(80) & DSS_LOD_REC_BOX, 0u);
}

TEST_F(LodRenderTest, TheSmallObjectPassDrawsItsBoxes) {
  struct row_s {
    int small_objects;
    std::size_t lines;
  } rows[] = {{DSS_LOD_BOX, 12}, {DSS_LOD_BOX_SELECT_DETAIL, 12}, {DSS_LOD_INVISIBLE, 0}};
  // Box and box-select both draw 81 as twelve lines, while invisible draws nothing; in every case
  // the small bit is set, and 80, which is not small, gets no box.
  for (const row_s &row : rows) {
    MODEL__reset_for_tests();
    load(MODEL);
    settings(DSS_LOD_FULL_DETAIL, row.small_objects);
    // The small-object pass draws these boxes by itself, with no render call.
    DSS_LOD_update_small_object_reps();
    EXPECT_EQ(primitives(81).size(), row.lines) << row.small_objects;
    EXPECT_NE(flags(81) & DSS_LOD_REC_SMALL, 0u) << row.small_objects;
    EXPECT_TRUE(primitives(80).empty()) << "not small";
  }
}

TEST_F(LodRenderTest, FastFacetsFollowTheVariableAndTheSetter) {
  struct row_s {
    const char *value;
    bool on;
  } rows[] = {{nullptr, false}, {"0", false}, {"0yes", false}, {"1", true}, {"yes", true}};
  // Each row resets the session and the primitives and then starts up again, so the variable is
  // read fresh; only "1" and "yes" turn fast facets on, and when they are on, the faceting
  // parameters keep facets.
  for (const row_s &row : rows) {
    kvui::reset_session();
    DSS_PRIM__reset_for_tests();
    if (row.value != nullptr)
      setenv("KVII_USE_CACHED_FACETS_SOLID_DISPLAY", row.value, 1);
    else
      unsetenv("KVII_USE_CACHED_FACETS_SOLID_DISPLAY");
    DSS_LOD_init_interactive();
    EXPECT_EQ(DSS_LOD__ask_registered_functions()->fast_facets(), row.on) << (row.value ? row.value : "(unset)");
    FACET_faceting_parms_s parms{};
    FACET_ask_faceting_parms(&parms);
    EXPECT_EQ(parms.keep_facets, row.on) << "facets are kept for reuse once fast facets are on";
  }
  // The setter's results match the state before each call: on after the last row, so turning it
  // off gives true, and off by then, so turning it on gives false.
  EXPECT_TRUE(DSS_LOD_set_fast_facets(false));
  EXPECT_FALSE(DSS_LOD__ask_registered_functions()->fast_facets());
  EXPECT_FALSE(DSS_LOD_set_fast_facets(true));
}

} // namespace
