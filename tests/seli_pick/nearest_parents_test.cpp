// Parents of drawing curves: a pick on a curve of a drawing view also offers
// the face and the solid body it was drawn from, and the component of a
// body occurrence, each as the filter allows, carrying the curve's distance.
#include <algorithm>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "modeldoc/geometry/drawing_curves.h"
#include "modeldoc/display/view_placement.h"
#include "mxkernel/kernel.h"
#include "seli/pick/sel_pick_internal.h"
#include "solids_fixture.h"
#include <kvui/git.h>
#include <kvui/sel_pick.h>

namespace {

using solids_fixture::box;

constexpr int VIEW = 1;
constexpr int BODY = 100, TOP_FACE = 101, BOTTOM_FACE = 102, EDGE = 107;
constexpr int SILHOUETTE = 200, DROP = 201, SECTION_EDGE = 202, PLAIN = 203, OCC_SILHOUETTE = 204;
constexpr int COMPONENT = 300, BODY_OCC = 310, FACE_OCC = 311;

// A drawing view (1) shows curves drawn from body 100 and from its
// occurrence 310 in component 300; the body and its faces, shown in the
// view as the model is, lie far from them.
std::string drawing_model() {
  std::string body = box(BODY, 800, 600, 0, 50, 50, 50, "part=2");
  for (int face = TOP_FACE; face <= BOTTOM_FACE; ++face) {
    const std::string line = "object " + std::to_string(face) + " type=70 subtype=2 form=22";
    body.replace(body.find(line), line.size(), line + " part=2 box=1:800,600,850,650");
  }
  return "part 1 work root\npart 2\nview 1 0 0 1000 800 work\n"
         "rootocc 290\nobject 290 type=63 shows=1\n"
         "object 300 type=63 shows=2 parent=290 box=1:900,600,950,650\n" +
         body +
         "object 310 type=70 subtype=0 proto=100 partocc=300 box=1:900,600,950,650\n"
         "object 311 type=70 subtype=2 form=22 proto=101 partocc=300 box=1:900,600,950,650\n"
         "object 200 type=3 box=1:101,90,101,110\n"
         "object 201 type=3 box=1:301,290,301,310\n"
         "object 202 type=3 box=1:501,90,501,110\n"
         "object 203 type=3 box=1:101,290,101,310\n"
         "object 204 type=3 box=1:501,290,501,310\n"
         "dcurve 200 solid=100 sil=101\n"
         "dcurve 201 solid=100 drop=107\n"
         "dcurve 202 solid=100 sxe=102\n"
         "dcurve 203 solid=100\n"
         "dcurve 204 solid=310 sil=311\n";
}

enum filter_e { FACES = 1, BODIES = 2, COMPONENTS = 4 };

class DrawingParentsTest : public SelectionTest {
protected:
  void TearDown() override {
    SEL__free_context_lists(&context_);
    MK__reset_for_tests();
    SelectionTest::TearDown();
  }
  void open(int filter) {
    load(drawing_model().c_str());
    ASSERT_TRUE(DSS_VIEW__set_kind(VIEW, VIEW_TYPE_DRAWING, false, true));
    start();
    SEL_set_defaults(&context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    std::vector<int> types = {3};
    if (filter & (FACES | BODIES))
      types.push_back(70);
    if (filter & COMPONENTS)
      types.push_back(63);
    SEL_enable_rm_types(&context_.filter, static_cast<int>(types.size()), types.data());
    if (filter & FACES)
      SEL_enable_all_faces(&context_.filter, false);
    if (filter & BODIES) {
      const int body[] = {71};
      SEL_enable_rm_subtypes(&context_.filter, 1, body);
    }
    context_.view = VIEW;
  }
  std::vector<tag_t> pick(double x, double y) {
    const double p[3] = {x, y, 0};
    SEL__nearest(p, &context_);
    return tags(&context_.q_cand_list);
  }
  const SEL_selected_object_s *listed(tag_t tag) {
    SEL_selected_object_s *found = nullptr;
    return SEL_find_in_list(&context_.q_cand_list, tag, &found) ? found : nullptr;
  }
  KVUI_selection_s context_{};
};

TEST_F(DrawingParentsTest, TheModelAnswersWhatEachDrawingCurveShows) {
  open(0);
  EXPECT_TRUE(DEDGE_is_curve_a_dedge(PLAIN));
  EXPECT_FALSE(DEDGE_is_curve_a_dedge(BODY));
  EXPECT_EQ(DEDGE_ask_solid(OCC_SILHOUETTE), static_cast<std::uint32_t>(BODY_OCC));
  EXPECT_EQ(SL_ask_face(SILHOUETTE), static_cast<std::uint32_t>(TOP_FACE));
  EXPECT_EQ(SXE_ask_face(SECTION_EDGE), static_cast<std::uint32_t>(BOTTOM_FACE));
  EXPECT_EQ(DROP_ask_edge(DROP), static_cast<std::uint32_t>(EDGE));
  EXPECT_FALSE(SL_is_curve_a_sil(DROP));
  EXPECT_EQ(SL_ask_face(SECTION_EDGE), 0u) << "a section edge is no silhouette";
  EXPECT_EQ(OCC_ask_part_occurrence(BODY_OCC), static_cast<std::uint32_t>(COMPONENT));
  // A deleted body is no longer shown by its curves.
  ASSERT_TRUE(MODEL_delete_object(BODY_OCC));
  EXPECT_EQ(DEDGE_ask_solid(OCC_SILHOUETTE), 0u);
}

// What a pick on each curve offers, by filter: parents follow the curve and
// only in kinds the filter takes; a drop curve never offers its edge.
TEST_F(DrawingParentsTest, APickOnADrawingCurveOffersWhatItWasDrawnFrom) {
  struct case_s {
    const char *name;
    int filter;
    double x, y;
    std::vector<tag_t> expected;
  };
  const case_s cases[] = {
      {"silhouette, faces and bodies", FACES | BODIES, 100, 100, {SILHOUETTE, TOP_FACE, BODY}},
      {"silhouette, faces only", FACES, 100, 100, {SILHOUETTE, TOP_FACE}},
      {"silhouette, bodies only", BODIES, 100, 100, {SILHOUETTE, BODY}},
      {"section edge", FACES | BODIES, 500, 100, {SECTION_EDGE, BOTTOM_FACE, BODY}},
      {"drop curve", FACES | BODIES, 300, 300, {DROP, BODY}},
      {"curve of a body alone", FACES | BODIES, 100, 300, {PLAIN, BODY}},
      {"no solid kinds in the filter", 0, 100, 100, {SILHOUETTE}},
      {"body occurrence with components", FACES | BODIES | COMPONENTS, 500, 300,
       {OCC_SILHOUETTE, FACE_OCC, BODY_OCC, COMPONENT}},
      {"components alone", COMPONENTS, 500, 300, {OCC_SILHOUETTE, COMPONENT}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.name);
    open(c.filter);
    // The curve and its parents lie equally near: how the search orders
    // equals is its own affair.
    std::vector<tag_t> found = pick(c.x, c.y), expected = c.expected;
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    const SEL_selected_object_s *curve = listed(c.expected.front());
    ASSERT_NE(curve, nullptr);
    for (tag_t parent : c.expected) {
      const SEL_selected_object_s *p = listed(parent);
      ASSERT_NE(p, nullptr);
      EXPECT_DOUBLE_EQ(p->distanceSquared, curve->distanceSquared) << parent;
      EXPECT_EQ(p->view, curve->view) << parent;
    }
    SEL__free_context_lists(&context_);
    context_ = KVUI_selection_s{};
    MODEL__reset_for_tests();
  }
}

// A filter procedure refusing the body keeps the face it was drawn from.
TEST_F(DrawingParentsTest, FilterProceduresDecideEachParent) {
  open(FACES | BODIES);
  SEL_set_filter_proc(&context_, [](tag_t *object, int *, void *, KVUI_selection_s *) {
    return *object == BODY ? 0 : 1;
  });
  std::vector<tag_t> found = pick(100, 100);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<tag_t>{TOP_FACE, SILHOUETTE}));
}

// A body occurrence whose prototype is not in the session is passed over;
// the face and component the curve stands for are still offered.
TEST_F(DrawingParentsTest, AnOccurrenceWithoutItsPrototypeIsPassedOver) {
  open(FACES | BODIES | COMPONENTS);
  ASSERT_TRUE(MODEL_delete_object(BODY));
  std::vector<tag_t> found = pick(500, 300);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<tag_t>{OCC_SILHOUETTE, COMPONENT, FACE_OCC}));
}

// What a model file may not say of drawing curves.
TEST(DrawingCurveLines, BadLinesAreRefusedWithTheirLine) {
  const std::string head = "part 1\nview 1 0 0 10 10\n" + box(100, 0, 0, 0, 5, 5, 5) +
                           "object 200 type=3\nobject 201 type=3\n";
  struct case_s {
    const char *line;
    const char *why;
  } cases[] = {
      {"dcurve 200", "needs a curve and solid="},
      {"dcurve 0 solid=100", "needs a curve and solid="},
      {"dcurve 200 sil=101", "needs a curve and solid="},
      {"dcurve 200 solid=100 solid=100", "bad value in \"solid=100\""},
      {"dcurve 200 solid=100 sil=101 drop=107", "one face or edge only"},
      {"dcurve 200 solid=100 sil=x", "bad value in \"sil=x\""},
      {"dcurve 200 solid=100 colour=2", "unknown word \"colour=2\""},
      {"dcurve 200 solid=100\ndcurve 200 solid=100", "drawing curve 200 is given twice"},
      {"dcurve 999 solid=100", "no object 999"},
      {"dcurve 200 solid=201", "object 201 is no solid body"},
      {"dcurve 200 solid=100 sil=107", "object 107 is no solid face for a silhouette"},
      {"dcurve 200 solid=100 drop=101", "object 101 is no solid edge for a drop curve"},
      {"dcurve 200 solid=200", "refers to itself"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    EXPECT_EQ(MODEL_load_text((head + c.line + "\n").c_str(), &error), 1);
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_NE(error.find("line "), std::string::npos) << error;
    MODEL__reset_for_tests();
  }
  // A face of another body.
  std::string error;
  EXPECT_EQ(MODEL_load_text((head + box(120, 10, 0, 0, 5, 5, 5) + "dcurve 200 solid=100 sil=121\n").c_str(),
                            &error),
            1);
  EXPECT_NE(error.find("object 121 does not lie on body 100"), std::string::npos) << error;
  MODEL__reset_for_tests();
}

} // namespace
