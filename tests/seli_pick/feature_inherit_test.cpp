// An operation on features takes over what the user selected before it
// started: objects promoted to their features as the site allows, the
// operation's acceptance, the user's answers to the two questions and the
// required count.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "basesvc/memory/sm.h"
#include "commonkit/stub.h"
#include "headless/headless_graphics.h"
#include "sitedefaults/cd.h"
#include <kvui/mt_boxes.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pscm.h>

namespace {

// Line 10 is a curve that is also feature 30; line 12 displays feature 31;
// line 11 is no feature's; feature 40 and line 41 belong to part 2; 91 is a
// component.
constexpr const char *INHERIT_MODEL = R"(part 1 root
part 2
view 1 0 0 1000 800 work
rootocc 90
object 90 type=63 shows=1
object 91 type=63 shows=2 parent=90 box=1:700,700,800,780
object 30 type=205 fkind=0 name=Curve
object 31 type=205 name=Extrude
object 32 type=205 name=Hole
object 40 type=205 part=2 name=Other
object 10 type=3 feature=30 box=1:100,100,200,120
object 11 type=3 box=1:100,300,200,320
object 12 type=3 feature=31 box=1:100,500,200,520
)";

constexpr int YES = 0, YES_ALWAYS = -4, NO = -3;
std::vector<std::string> g_boxes;
std::vector<int> g_answers; // taken in turn; "&Yes" when none is left
int box(const char *, const char *const *lines, int, bool, const MT_BUTTONS_t *) {
  g_boxes.push_back(lines[0]);
  if (g_answers.empty())
    return YES;
  const int answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

const std::string NOT_ALL = "The selected objects are not all supported by this operation.";
const std::string NONE = "The selected objects are not supported by this operation.";
const std::string TOO_MANY = "The number of selected objects exceeds the required number.";

bool refuses_32(tag_t feature) { return feature != 32; }

class FeatureInheritTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(INHERIT_MODEL);
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    global_ = SEL_ask_persistent_context();
    SEL_enable_all_std_types(&global_->filter);
    STUB_register_mtInformationDialog_fp(box);
    g_boxes.clear();
    g_answers.clear();
    site_defaults("KV_searchObjectHierarchy: 0\n");
    target_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(target_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    SEL_setup_feature_selection(target_, nullptr, refuses_32, nullptr);
  }
  void TearDown() override {
    SEL__free_context_lists(target_);
    SM_free(target_);
    SEL__free_context_lists(global_);
    std::filesystem::remove(defaults_);
    SelectionTest::TearDown();
  }
  void site_defaults(const std::string &text) {
    FILE *f = std::fopen(defaults_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    SITEDEFAULTS_reset_session();
    ASSERT_EQ(CD_load_defaults_file(defaults_.c_str()), 0);
  }
  // The user's selection before the operation starts, highlighted.
  void picks(const std::vector<tag_t> &objects) {
    in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] {
      for (tag_t tag : objects) {
        SEL_selected_object_s o;
        SEL_initialize_selected_object_full(&o, tag);
        SEL_set_selected_object_as_single(&o, 0, false);
        SEL_add_to_list(&global_->selected_list, &o);
        SEL_highlight_single(&o);
      }
    });
  }
  // Runs the inheritance as the operation would: answer, what was taken.
  bool inherit(int required, int *taken) {
    bool answer = false;
    in_loop(EVT_EVENT_TOP_LEVEL, global_,
            [&] { answer = SEL_inherit_feature_persistent_list(target_, required, true, taken); });
    return answer;
  }
  KVUI_selection_s *global_ = nullptr;
  KVUI_selection_s *target_ = nullptr;
  std::filesystem::path defaults_ =
      std::filesystem::temp_directory_path() / ("feature-inherit-" + std::to_string(getpid()) + ".def");
};

TEST_F(FeatureInheritTest, TheSiteDecidesWhichObjectsArePromotedToTheirFeatures) {
  struct case_s {
    const char *setting;
    std::vector<tag_t> taken;
    std::vector<std::string> boxes;
  };
  // Selected: the dual curve 10, the plain line 11, line 12 of feature 31,
  // and feature 31 itself.
  const case_s cases[] = {
      {"0", {30, 31}, {NOT_ALL}},      // only the dual curve is promoted; the user is asked
      {"1", {30, 31}, {}},             // any object standing for a feature; 31 taken once
      {"2", {31}, {}},                 // nothing is promoted
      {"one", {31}, {}},               // no whole number: nothing is promoted
      {"1x", {31}, {}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.setting);
    site_defaults(std::string("KV_searchObjectHierarchy: ") + c.setting + "\n");
    g_boxes.clear();
    SEL__free_context_lists(target_);
    picks({10, 11, 12, 31});
    int taken = -1;
    EXPECT_TRUE(inherit(0, &taken));
    EXPECT_EQ(taken, static_cast<int>(c.taken.size()));
    EXPECT_EQ(tags(&target_->selected_list), c.taken);
    EXPECT_EQ(g_boxes, c.boxes);
    EXPECT_FALSE(ES_is_highlit(11)) << "a refused object loses its highlight";
    EXPECT_EQ(SEL_PSCM_ask_num_objects_in_list(1), 0) << "the persistent list is cleared";
  }
}

TEST_F(FeatureInheritTest, AnswersToTheQuestionsDecideWhatIsTaken) {
  // No: nothing is taken and the suitable objects lose their highlight.
  picks({11, 31});
  g_answers = {NO};
  int taken = -1;
  EXPECT_FALSE(inherit(0, &taken));
  EXPECT_EQ(taken, 0);
  EXPECT_TRUE(tags(&target_->selected_list).empty());
  EXPECT_FALSE(ES_is_highlit(31));

  // Yes Always: that question is not asked again this session ...
  picks({11, 31});
  g_answers = {YES_ALWAYS};
  EXPECT_TRUE(inherit(0, &taken));
  EXPECT_EQ(tags(&target_->selected_list), (std::vector<tag_t>{31}));
  SEL__free_context_lists(target_);
  g_boxes.clear();
  // ... but the other one is: two suitable features where one is needed.
  picks({11, 30, 31});
  g_answers = {NO};
  EXPECT_FALSE(inherit(1, &taken) && taken > 0);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{TOO_MANY}));
  EXPECT_TRUE(tags(&target_->selected_list).empty());
  EXPECT_FALSE(ES_is_highlit(30));
  EXPECT_FALSE(ES_is_highlit(31));
}

TEST_F(FeatureInheritTest, ARequiredCountKeepsTheLastAccepted) {
  struct case_s {
    int required;
    std::vector<tag_t> taken;
    std::vector<std::string> boxes;
  };
  const case_s cases[] = {
      {0, {30, 31}, {}},         // 0 takes everything accepted
      {2, {30, 31}, {}},         // no excess: no question
      {1, {31}, {TOO_MANY}},     // the first accepted beyond the number goes
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.required);
    g_boxes.clear();
    SEL__free_context_lists(target_);
    picks({30, 31});
    int taken = -1;
    EXPECT_TRUE(inherit(c.required, &taken));
    EXPECT_EQ(taken, static_cast<int>(c.taken.size()));
    EXPECT_EQ(tags(&target_->selected_list), c.taken);
    EXPECT_EQ(g_boxes, c.boxes);
  }
  EXPECT_FALSE(ES_is_highlit(30)) << "the feature beyond the number lost its highlight";
}

TEST_F(FeatureInheritTest, ObjectsNoOperationCanTakeAreRefusedQuietlyOrWithAMessage) {
  // Only a component: never kept on persistent lists, nothing and no message.
  picks({91});
  int taken = -1;
  EXPECT_FALSE(inherit(0, &taken));
  EXPECT_EQ(taken, 0);
  EXPECT_TRUE(g_boxes.empty());

  // A feature of another part and one the operation refuses: the user is
  // told, and nothing is taken.
  picks({40, 32});
  EXPECT_TRUE(inherit(0, &taken));
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{NONE}));
  EXPECT_FALSE(ES_is_highlit(40));
  EXPECT_FALSE(ES_is_highlit(32));

  // With the site's wider search the message is not shown.
  site_defaults("KV_searchObjectHierarchy: 1\n");
  g_boxes.clear();
  picks({40});
  EXPECT_TRUE(inherit(0, &taken));
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(FeatureInheritTest, FeatureRecordsComeBackInListOrder) {
  site_defaults("KV_searchObjectHierarchy: 1\n");
  picks({12, 10, 11});
  tag_t *features = nullptr;
  int count = 0;
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] { count = SEL_inherit_frecs(refuses_32, 0, &features); });
  ASSERT_EQ(count, 2);
  EXPECT_EQ(features[0], 31u);
  EXPECT_EQ(features[1], 30u);
  SM_free(features);
  EXPECT_EQ(SEL_PSCM_ask_num_objects_in_list(1), 0);
}

} // namespace
