// Level of detail: the settings as the registry holds them, how an object
// is represented in a view, the small-object pass, and picking a body
// drawn as its box.
#include "../seli_model/sel_fixture.h"
#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/pick_records.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/dss_lod.h>
#include <kvui/sel_pick.h>

namespace {

constexpr const char *KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Visualization\\";

// Body 70 is drawn as a box in view 1 (its model box 100..200 square,
// 0..50 deep); body 71 is small and invisible; body 72 is small and drawn
// as a box; body 73 is boxed but its primitives carry only the wireframe
// label; line 74 lies near body 70's box.
constexpr const char *LOD_MODEL = R"(part 1 work root
view 1 0 0 1000 800 work
object 70 type=70 box=1:100,100,200,200 box3=100,100,0,200,200,50 lod=1:box
object 71 type=70 box=1:400,400,401,401 box3=400,400,0,401,401,1 lod=1:small
object 72 type=70 box=1:500,500,501,501 box3=500,500,0,501,501,1 lod=1:small+box
object 73 type=70 box=1:600,100,700,200 box3=600,100,0,700,200,10 lod=1:box+wire
object 74 type=3 box=1:80,150,80,150
object 75 type=70 box=1:300,300,340,340 box3=300,300,0,340,340,5
)";

class LevelOfDetailTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(LOD_MODEL);
    start();
  }
};

TEST_F(LevelOfDetailTest, StoredSettingsOutsideTheirRangesReadAsDefaults) {
  struct row_s {
    const char *value;
    int stored;
    int read;
  } rows[] = {
      {"Representation", 1, 0}, {"Representation", 7, 0}, {"Representation", 3, 3},
      {"Regenerate Small Objects", 9, 0}, {"Regenerate Small Objects", 1, 1},
  };
  for (const row_s &row : rows) {
    REG_store_int(KEY, row.value, row.stored);
    DSS_LOD_init_interactive();
    const int read = std::string(row.value) == "Representation" ? DSS_LOD_ask_representation()
                                                                : DSS_LOD_ask_small_objects();
    EXPECT_EQ(read, row.read) << row.value << " stored as " << row.stored;
  }
  REG_store_double(KEY, "Small Object Size Sensitivity", 0.5);
  DSS_LOD_init_interactive();
  EXPECT_DOUBLE_EQ(DSS_LOD_ask_small_objects_percent(), 0.005);
}

TEST_F(LevelOfDetailTest, SettersRefuseValuesOutsideTheirRangesAndKeepTheSetting) {
  DSS_LOD_init_interactive();
  DSS_LOD_set_small_objects_percent(0.015);
  DSS_LOD_set_small_objects_percent(0.02);
  EXPECT_DOUBLE_EQ(DSS_LOD_ask_small_objects_percent(), 0.015);
  double stored = 0;
  REG_ask_double(KEY, "Small Object Size Sensitivity", 0, &stored);
  EXPECT_DOUBLE_EQ(stored, 0.015);

  DSS_LOD_set_representation(2);
  DSS_LOD_set_representation(DSS_LOD_INVISIBLE);
  DSS_LOD_set_representation(4);
  EXPECT_EQ(DSS_LOD_ask_representation(), 2);
  DSS_LOD_set_small_objects(3);
  DSS_LOD_set_small_objects(-1);
  EXPECT_EQ(DSS_LOD_ask_small_objects(), 3);
  DSS_LOD_set_volume_limit(-0.00005);
  EXPECT_EQ(DSS_LOD_ask_volume_limit(), 0.0) << "a slightly negative ratio is stored as 0";
  DSS_LOD_set_volume_limit(0.5);
  DSS_LOD_set_volume_limit(2);
  EXPECT_EQ(DSS_LOD_ask_volume_limit(), 0.5);
}

TEST_F(LevelOfDetailTest, RepresentationComesFromTheDisplayRecord) {
  struct row_s {
    tag_t object;
    int representation;
    bool small;
    bool full_detail;
  } rows[] = {
      {70, DSS_LOD_BOX, false, false},
      {71, DSS_LOD_INVISIBLE, true, false},
      {72, DSS_LOD_BOX, true, false},
      {75, DSS_LOD_NO_REPRESENTATION, false, true},
      {999, DSS_LOD_NO_REPRESENTATION, false, false},
  };
  for (const row_s &row : rows) {
    bool small = !row.small;
    EXPECT_EQ(DSS_LOD_ask_object_vrepresentation(1, row.object, &small), row.representation) << row.object;
    EXPECT_EQ(small, row.small) << row.object;
    EXPECT_EQ(DSS_LOD_is_at_full_detail(1, row.object), row.full_detail) << row.object;
  }
  // A boxed object whose primitives are only of the wireframe mode is at
  // full detail in a shaded view, boxed in a wireframe one.
  DSS_VIEW_display_style_s shaded;
  shaded.surface_kind = 2;
  DSS_VIEW__set_display_style(1, shaded);
  EXPECT_TRUE(DSS_LOD_is_at_full_detail(1, 73));
  EXPECT_EQ(DSS_LOD_ask_object_vrepresentation(1, 73, nullptr), DSS_LOD_FULL_DETAIL);
  DSS_VIEW__set_display_style(1, DSS_VIEW_display_style_s{});
  EXPECT_FALSE(DSS_LOD_is_at_full_detail(1, 73));
}

TEST_F(LevelOfDetailTest, TheSmallObjectPassMarksObjectsAtOrBelowTheSensitivityShare) {
  REG_store_int(KEY, "Regenerate Small Objects", DSS_LOD_BOX);
  DSS_LOD_init_interactive();
  // View 1 clips 1000 x 800; at 0.005 an area of 4000 is small: body 75
  // (40 x 40 = 1600) is, body 70 (100 x 100) is not.
  DSS_LOD_update_small_object_reps();
  DSS_IIF_record_s r{};
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 75, &r));
  EXPECT_EQ(r.flags & (DSS_LOD_REC_SMALL | DSS_LOD_REC_BOX), DSS_LOD_REC_SMALL | DSS_LOD_REC_BOX);
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 70, &r));
  EXPECT_EQ(r.flags & DSS_LOD_REC_SMALL, 0u);
  // The invisible small body 71 is drawn as a box now.
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 71, &r));
  EXPECT_EQ(r.flags & DSS_LOD_REC_BOX, DSS_LOD_REC_BOX);

  // Exactly at the share counts as small.
  DSS_LOD_set_small_objects_percent(0.002); // 1600
  DSS_IIF_set_flags(1, 75, 0);
  DSS_LOD_update_small_object_reps();
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 75, &r));
  EXPECT_NE(r.flags & DSS_LOD_REC_SMALL, 0u);

  // A view with hidden edges gets no small-object handling.
  DSS_VIEW_display_style_s hidden;
  hidden.hidden_edges = 3;
  DSS_VIEW__set_display_style(1, hidden);
  DSS_IIF_set_flags(1, 75, 0);
  DSS_LOD_update_small_object_reps();
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 75, &r));
  EXPECT_EQ(r.flags, 0u);
}

TEST_F(LevelOfDetailTest, TheDisplayLibraryAsksThroughTheOperationsItWasHanded) {
  EXPECT_EQ(DSS_LOD__ask_registered_functions(), nullptr);
  DSS_LOD_init_interactive();
  const DSS_LOD__register_fn_s *fns = DSS_LOD__ask_registered_functions();
  ASSERT_NE(fns, nullptr);
  DSS_LOD_view_data_s *data = fns->create_view_data(1);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->level_of_detail_on);
  EXPECT_DOUBLE_EQ(data->clipping_area, 1000.0 * 800.0);
  bool small = true;
  EXPECT_EQ(fns->representation(data, 70, &small), DSS_LOD_BOX);
  EXPECT_FALSE(small);
  EXPECT_EQ(fns->representation(nullptr, 70, &small), DSS_LOD_NO_REPRESENTATION);
  SM_free(data);
}

TEST_F(LevelOfDetailTest, ABoxIsHitInsideItsFrontFaceAndMeasuredToItsOutlineOutside) {
  ASSERT_TRUE(DSS_VIEW_load_entsel(1));
  // Positions in pick space: model x and y plus the view's translation.
  const double tx = entsel.T[0], ty = entsel.T[1];
  DSS_LOD_pick_request_s request{{150 + tx, 150 + ty}, 1, nullptr, 10, 1, 0};
  double d = -1, at[2] = {0, 0};
  ASSERT_TRUE(DSS_LOD_ask_distance_squared(70, &request, &d, at));
  EXPECT_EQ(d, 0.0);
  EXPECT_DOUBLE_EQ(request.depth, 50) << "the face nearest the eye";
  request.position[0] = 100 + tx; // on the outline
  EXPECT_TRUE(DSS_LOD_ask_distance_squared(70, &request, &d, at));
  EXPECT_EQ(d, 0.0);
  request.position[0] = 97 + tx;
  ASSERT_TRUE(DSS_LOD_ask_distance_squared(70, &request, &d, at));
  EXPECT_NEAR(d, 9, 1e-9);
  EXPECT_NEAR(at[0], 100 + tx, 1e-9);
  request.position[0] = 50 + tx; // beyond the radius
  EXPECT_FALSE(DSS_LOD_ask_distance_squared(70, &request, &d, at));
  EXPECT_FALSE(DSS_LOD_ask_distance_squared(74, &request, &d, at)) << "no box";
}

TEST_F(LevelOfDetailTest, APickOnABodyDrawnAsABoxFindsTheBody) {
  KVUI_selection_s c;
  GIT_init_context(&c, nullptr);
  SEL_enable_all_std_types(&c.filter);
  const int bodies[] = {70};
  SEL_enable_rm_types(&c.filter, 1, bodies);
  c.view = 1;
  const double inside[3] = {150, 150, 0};
  SEL__nearest(inside, &c);
  EXPECT_EQ(tags(&c.q_cand_list), std::vector<tag_t>{70});
  // The small invisible body is never a candidate.
  const double small[3] = {400.5, 400.5, 0};
  SEL__nearest(small, &c);
  EXPECT_EQ(c.q_cand_list.num_objs, 0);
  SEL__free_context_lists(&c);
}

} // namespace
