// Chains of edges around a loop of a face of a solid: which face is
// followed, which way the walk goes, where it stops, and what a chain that
// fails leaves on the selected list.
#include <algorithm>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "basesvc/memory/sm.h"
#include "seli/pick/sel_pick_internal.h"
#include "solids_fixture.h"
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>

namespace {

using namespace solids_fixture;

// A cube from (100, 100, 0) to (200, 200, 100) seen from above in view 1;
// its edges are drawn there (each with its box), unless named in `hidden`.
constexpr int T = 10;
constexpr double X0 = 100, Y0 = 100, X1 = 200, Y1 = 200;

std::string edge_box(int edge) {
  struct run_s {
    int edge;
    double x0, y0, x1, y1;
  } const runs[] = {
      {AB, X0, Y0, X1, Y0},     {BC, X1, Y0, X1, Y1},     {CD, X0, Y1, X1, Y1},     {DA, X0, Y0, X0, Y1},
      {AB_TOP, X0, Y0, X1, Y0}, {BC_TOP, X1, Y0, X1, Y1}, {CD_TOP, X0, Y1, X1, Y1}, {DA_TOP, X0, Y0, X0, Y1},
      {A_UP, X0, Y0, X0, Y0},   {B_UP, X1, Y0, X1, Y0},   {C_UP, X1, Y1, X1, Y1},   {D_UP, X0, Y1, X0, Y1},
  };
  for (const run_s &r : runs)
    if (r.edge == edge)
      return " box=1:" + std::to_string(r.x0) + "," + std::to_string(r.y0) + "," + std::to_string(r.x1) + "," +
             std::to_string(r.y1);
  return "";
}

std::string cube_model(const std::vector<int> &hidden = {}) {
  std::string text = "part 1\nview 1 0 0 1000 800 work\n" + box(T, X0, Y0, 0, 100, 100, 100);
  for (int e = AB; e <= D_UP; ++e) {
    const std::string line = "object " + std::to_string(T + e) + " type=70 subtype=3 form=2";
    const bool drawn = std::find(hidden.begin(), hidden.end(), e) == hidden.end();
    text.replace(text.find(line), line.size(), line + (drawn ? edge_box(e) : ""));
  }
  return text;
}

constexpr tag_t edge(int e) { return static_cast<tag_t>(T + e); }
constexpr tag_t face(int f) { return static_cast<tag_t>(T + f); }

// The edge refused by the filter procedure, and what it does on the way.
struct filter_s {
  tag_t refuse = NULL_TAG;
  tag_t raise_on = NULL_TAG;     // raises an error when asked about this edge
  tag_t also_select = NULL_TAG;  // appended to the selected list before raising
};
filter_s g_filter;

int edge_filter(tag_t *object, int *, void *, KVUI_selection_s *) {
  return *object == g_filter.refuse ? 0 : 1;
}

// The application's filter of every pick, which fails on one edge.
int failing_application_filter(tag_t object, int *, void *, KVUI_selection_s *context, tag_t *) {
  if (object == g_filter.raise_on) {
    if (g_filter.also_select != NULL_TAG) {
      SEL_selected_object_s other{};
      SEL_initialize_selected_object_full(&other, g_filter.also_select);
      SEL_add_to_list(&context->selected_list, &other);
    }
    ERROR_raise(930099);
  }
  return 1;
}

class EdgeChainTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    g_filter = {};
  }
  void TearDown() override {
    if (ctx_ != nullptr) {
      SEL__free_context_lists(ctx_);
      SM_free(ctx_);
    }
    SelectionTest::TearDown();
  }
  void begin(const std::vector<int> &hidden = {}) {
    load(cube_model(hidden).c_str());
    start();
    ctx_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(ctx_, 1u << SELECT_SINGLE, 0, edge_filter, nullptr, nullptr);
    SEL_enable_all_edges(&ctx_->filter, false);
    ctx_->view = ctx_->objView = 1;
  }
  // Chains from `start` picked at (x, y) to `end` (0: none).
  int chain(tag_t start, tag_t end, bool pick_direction, double x, double y, tag_t *followed, int *count) {
    ctx_->point[0] = x;
    ctx_->point[1] = y;
    return SEL__chain_edges(start, end, NULL_TAG, ctx_, pick_direction ? 1 : 0, 1, followed, count);
  }
  std::vector<tag_t> selected() { return tags(&ctx_->selected_list); }
  KVUI_selection_s *ctx_ = nullptr;
};

// The top face's loop runs A'B', B'C', C'D', D'A'; the front face's AB,
// BB', A'B', AA'. Picks near B (195, 105) or A (105, 105) lie on the top face.
TEST_F(EdgeChainTest, FollowsTheSharedOrPickedFaceInTheDirectionThePickSays) {
  struct row_s {
    const char *why;
    int start, end; // 0: no end edge
    bool pick_direction;
    double x, y;
    int face;
    std::vector<int> chained;
  } const rows[] = {
      {"one shared face, leaving by the end near the pick", AB_TOP, CD_TOP, true, 195, 105, TOP,
       {BC_TOP, CD_TOP}},
      {"one shared face, the pick at the other end turns the walk", AB_TOP, CD_TOP, true, 105, 105, TOP,
       {DA_TOP, CD_TOP}},
      {"without the pick's direction the walk goes against the loop", AB_TOP, CD_TOP, false, 195, 105, TOP,
       {DA_TOP, CD_TOP}},
      {"the shared face is followed even where the pick lies on another", AB, AB_TOP, true, 195, 105, FRONT,
       {B_UP, AB_TOP}},
      {"no end edge: the face under the pick, round to the start", AB_TOP, 0, true, 195, 105, TOP,
       {BC_TOP, CD_TOP, DA_TOP}},
      {"no end edge, no pick direction: the first face, against the loop", AB_TOP, 0, false, 195, 105, TOP,
       {DA_TOP, CD_TOP, BC_TOP}},
      {"an end edge off the loop does not stop the walk", AB_TOP, BC, true, 195, 105, TOP,
       {BC_TOP, CD_TOP, DA_TOP}},
  };
  begin();
  for (const row_s &row : rows) {
    SEL_free_list(&ctx_->selected_list, true);
    tag_t followed = NULL_TAG;
    int count = -1;
    EXPECT_EQ(chain(edge(row.start), row.end != 0 ? edge(row.end) : NULL_TAG, row.pick_direction, row.x, row.y,
                    &followed, &count),
              SEL_CHAIN_CHAINED)
        << row.why;
    EXPECT_EQ(followed, face(row.face)) << row.why;
    std::vector<tag_t> expected;
    for (int e : row.chained)
      expected.push_back(edge(e));
    EXPECT_EQ(selected(), expected) << row.why;
    EXPECT_EQ(count, static_cast<int>(expected.size())) << row.why;
    for (tag_t e : expected)
      EXPECT_TRUE(ES_is_highlit(e)) << row.why;
  }
}

TEST_F(EdgeChainTest, AnEdgeThatMayNotBeSelectedEndsTheChainBeforeIt) {
  struct row_s {
    const char *why;
    std::vector<int> hidden;
    int refused;
    int status;
    std::vector<int> chained;
  } const rows[] = {
      {"refused by the filter procedure", {}, CD_TOP, SEL_CHAIN_CHAINED, {BC_TOP}},
      {"drawn in no view", {CD_TOP}, 0, SEL_CHAIN_CHAINED, {BC_TOP}},
      {"the first edge refused: nothing chained", {}, BC_TOP, SEL_CHAIN_NONE_CHAINED, {}},
  };
  for (const row_s &row : rows) {
    if (ctx_ != nullptr) {
      SEL__free_context_lists(ctx_);
      SM_free(ctx_);
    }
    begin(row.hidden);
    g_filter.refuse = row.refused != 0 ? edge(row.refused) : NULL_TAG;
    int count = -1;
    tag_t followed = NULL_TAG;
    EXPECT_EQ(chain(edge(AB_TOP), NULL_TAG, true, 195, 105, &followed, &count), row.status) << row.why;
    std::vector<tag_t> expected;
    for (int e : row.chained)
      expected.push_back(edge(e));
    EXPECT_EQ(selected(), expected) << row.why;
    EXPECT_EQ(count, static_cast<int>(expected.size())) << row.why;
  }
}

TEST_F(EdgeChainTest, APickOffTheStartEdgesFacesFindsNoFaceAndChangesNothing) {
  begin();
  int count = -1;
  tag_t followed = 99;
  EXPECT_EQ(chain(edge(AB_TOP), NULL_TAG, true, 600, 600, &followed, &count), SEL_CHAIN_NO_FACE);
  EXPECT_EQ(followed, NULL_TAG);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(selected().empty());
}

// An error in the walk takes back exactly the edges this chain added, also
// when something else was appended to the list meanwhile.
TEST_F(EdgeChainTest, AnErrorInTheWalkTakesBackTheChainedEdgesByTag) {
  begin();
  add(&ctx_->selected_list, 5000); // the user's earlier selection
  g_filter.raise_on = edge(DA_TOP);
  g_filter.also_select = face(TOP);
  SEL_set_appl_wide_filter(failing_application_filter, nullptr);
  int count = -1;
  tag_t followed = NULL_TAG;
  EXPECT_EQ(raised([&] { chain(edge(AB_TOP), NULL_TAG, true, 195, 105, &followed, &count); }), 930099);
  EXPECT_EQ(selected(), (std::vector<tag_t>{5000, face(TOP)}));
  EXPECT_FALSE(ES_is_highlit(edge(BC_TOP)));
  EXPECT_FALSE(ES_is_highlit(edge(CD_TOP)));
  SEL_reset_appl_wide_filter();
}

} // namespace
