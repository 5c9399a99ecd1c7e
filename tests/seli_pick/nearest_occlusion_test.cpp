// Candidates hidden behind a body: after a pick, lines lying under a solid
// move to the end of the candidate list, marked occluded, so that a pick
// takes what the user sees first; how the view is drawn decides whether and
// by what they are hidden.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_placement.h"
#include "mxkernel/kernel.h"
#include "seli/pick/sel_pick_internal.h"
#include "seli/pick/solids/solids.h"
#include "solids_fixture.h"
#include <kvui/git_vocabulary.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_pick.h>

namespace {

using solids_fixture::box;

// A cube from (100, 100, 0) to (200, 200, 100) in view 1, which looks down
// on it (larger z is nearer the eye).
const std::string OCCLUSION_HEAD = "part 1\nview 1 0 0 1000 800 work\n";

// A line of view 1 running along x from 120 to 180 at height y and depth z.
std::string line(int tag, double y, double z) {
  const std::string Y = std::to_string(y), Z = std::to_string(z);
  return "object " + std::to_string(tag) + " type=3 line=120," + Y + "," + Z + ",180," + Y + "," + Z +
         " box=1:120," + Y + ",180," + Y + " box3=120," + Y + "," + Z + ",180," + Y + "," + Z + "\n";
}

// The cube; `unshaded`: it and its faces are drawn as wireframe in shaded views.
std::string cube(bool unshaded = false) {
  std::string text = box(10, 100, 100, 0, 100, 100, 100);
  if (!unshaded)
    return text;
  std::string out;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    const std::string row = text.substr(from, end - from);
    const bool body_or_face =
        row.rfind("object ", 0) == 0 && row.find("subtype=3") == std::string::npos;
    out += row + (body_or_face ? " unshaded" : "") + "\n";
    from = end + 1;
  }
  return out;
}

constexpr double PICK_X = 150, PICK_Y = 150;
constexpr std::uint32_t TEST_REGARDLESS_OF_COUNT = 1u << 12;

class OccludedCandidatesTest : public SelectionTest {
protected:
  void TearDown() override {
    SEL__free_context_lists(&context_);
    SEL__clear_picken_cache();
    DSS_VIEW__set_display_style(1, DSS_VIEW_display_style_s{});
    MK__reset_for_tests();
    SelectionTest::TearDown();
  }
  void open(const std::string &model, int rendering_style, bool parametric = true) {
    SEL__free_context_lists(&context_);
    SEL__clear_picken_cache();
    MODEL__reset_for_tests();
    load(model.c_str());
    start();
    DSS_VIEW_display_style_s style;
    style.surface_kind = 2;
    style.rendering_style = rendering_style;
    style.parametric = parametric;
    DSS_VIEW__set_display_style(1, style);
    GIT_init_context(&context_, nullptr);
    const int lines[] = {3};
    SEL_enable_rm_types(&context_.filter, 1, lines);
    context_.view = 1;
    SEL_set_ball(SEL_BALL_INCHES, 4 * DSS_ask_screen_inches_per_pixel()); // 2 view units
  }
  // The candidates of a pick, each with whether it is marked occluded.
  std::vector<std::pair<tag_t, bool>> pick() {
    context_.point[0] = PICK_X;
    context_.point[1] = PICK_Y;
    context_.point[2] = 0;
    SEL__nearest(context_.point, &context_);
    std::vector<std::pair<tag_t, bool>> got;
    SEL_list_s *list = &context_.q_cand_list;
    for (int i = 0; i < list->next_slot; ++i)
      if (list->objs[i].eid != NULL_TAG)
        got.emplace_back(list->objs[i].eid, (list->objs[i].int_flag & SEL_OBJ_OCCLUDED) != 0);
    return got;
  }
  KVUI_selection_s context_{};
};

using listed_t = std::vector<std::pair<tag_t, bool>>;

TEST_F(OccludedCandidatesTest, ALineUnderABodyGoesBehindTheVisibleOneWhereTheViewHidesIt) {
  // Line 40 lies nearer the pick than line 41; 41 runs over the top face.
  const listed_t hidden_last = {{41, false}, {40, true}};
  const listed_t as_measured = {{40, false}, {41, false}};
  constexpr int SHADED_ONLY = 4, NO_OCCLUSION = 5;
  const struct {
    const char *what;
    int style;
    bool unshaded;
    double depth_of_40;
    listed_t expected;
    bool parametric = true;
  } cases[] = {
      {"under the body", 0, false, -20, hidden_last},
      {"drawn in the style that hides nothing", NO_OCCLUSION, false, -20, as_measured},
      {"not a parametric view", 0, false, -20, as_measured, false},
      {"shaded-only style, shaded body", SHADED_ONLY, false, -20, hidden_last},
      {"shaded-only style, body drawn as wireframe", SHADED_ONLY, true, -20, as_measured},
      {"other style, body drawn as wireframe", 2, true, -20, hidden_last},
      // On the top face, within the tolerance of a hundredth of a model unit.
      {"on the top face", 0, false, 99.995, as_measured},
      {"just under the top face", 0, false, 99.9, hidden_last},
  };
  for (const auto &c : cases) {
    open(OCCLUSION_HEAD + cube(c.unshaded) + line(40, 149, c.depth_of_40) +
             line(41, 151.5, 120),
         c.style, c.parametric);
    EXPECT_EQ(pick(), c.expected) << c.what;
  }
}

TEST_F(OccludedCandidatesTest, WithoutABodyNearTheLineItKeepsItsPlace) {
  // The cube stands far from the lines; another scene without any body.
  for (const std::string &body : {box(10, 500, 500, 0, 100, 100, 100), std::string{}}) {
    open(OCCLUSION_HEAD + body + line(40, 149, -20) + line(41, 151.5, 120), 0);
    EXPECT_EQ(pick(), (listed_t{{40, false}, {41, false}})) << (body.empty() ? "no body" : "far body");
  }
}

// `visible` lines on top of the cube nearest the pick (100, 101, ...), then
// a line under the cube (60), then one more visible line (61).
std::string crowd(int visible) {
  std::string s = OCCLUSION_HEAD + cube();
  for (int i = 0; i < visible; ++i)
    s += line(100 + i, PICK_Y + 0.02 * (i + 1), 120);
  return s + line(60, PICK_Y + 1, -20) + line(61, PICK_Y - 1.5, 120);
}

// Candidate-list callbacks stand in for the flexible-priority procedures
// that ask for the test whatever the count.
void ask_test_of_60(KVUI_selection_s *, SEL_list_s *list, void *) {
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid == 60)
      list->objs[i].fp_word |= TEST_REGARDLESS_OF_COUNT;
}

TEST_F(OccludedCandidatesTest, AConfirmationTestsUpToTwentyVisibleCandidatesUnlessOneAsksForIt) {
  const struct {
    const char *what;
    bool confirm;
    int visible;
    bool asks;
    bool hidden_moved;
  } cases[] = {
      {"a plain pick stops at the first visible candidate", false, 1, false, false},
      {"a confirmation tests past visible candidates", true, 19, false, true},
      {"a confirmation stops after twenty visible candidates", true, 20, false, false},
      {"a candidate asking for the test is tested after twenty", true, 20, true, true},
  };
  for (const auto &c : cases) {
    open(crowd(c.visible), 0);
    context_.action = c.confirm ? GIT_A_confirm_pt : GIT_A_void;
    context_.cand_list_cb = c.asks ? ask_test_of_60 : nullptr;
    const listed_t got = pick();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(c.visible) + 2) << c.what;
    const std::size_t in_place = static_cast<std::size_t>(c.visible);
    if (c.hidden_moved) {
      EXPECT_EQ(got.back(), std::make_pair(tag_t{60}, true)) << c.what;
      EXPECT_EQ(got[in_place], std::make_pair(tag_t{61}, false)) << c.what;
    } else {
      EXPECT_EQ(got[in_place], std::make_pair(tag_t{60}, false)) << c.what;
      EXPECT_EQ(got.back(), std::make_pair(tag_t{61}, false)) << c.what;
    }
  }
}

} // namespace
