// The "Select Features" dialog as a user works it: features picked on the
// faces they own are listed, with their dependents while "Add Dependent
// Features" is on, kept on the operation's selected list and marked in the
// part navigator; rows the user selects are removed, dependent rows stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_graphics.h"
#include "modeldoc/model/feature_sets.h"
#include "modeldoc/display/view_placement.h"
#include "mxkernel/kernel.h"
#include "seli/pick/sel_pick_internal.h"
#include "solids_fixture.h"
#include <kvui/mt_boxes.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_pick.h>

namespace {

using namespace solids_fixture;

// Four blocks side by side; the top face of each is owned by one feature.
// Extrude 200 has dependents Hole 201 and Blend 202; Pattern 203 repeats
// Hole 201 as its instance, Hole 204.
std::string feature_model(const std::string &extra = "", const std::string &blend = "Blend") {
  // Four boxes of view 1, plus five feature objects with their feature records. facefrecs gives a
  // face to the feature that owns it, and dependents lists each feature's direct dependents. The
  // blend argument lets a test give feature 202 any name.
  std::string m = "part 1\nview 1 0 0 1000 800 work\n";
  for (int i = 0; i < 4; ++i)
    m += box(10 + 20 * i, 100 + 200 * i, 300, 0, 100, 100, 50);
  m += "object 200 type=205 name=Extrude\nobject 201 type=205 name=Hole\nobject 202 type=205 name=" + blend + "\n"
       "object 203 type=205 name=Pattern attr=string:ATT_type__CURVES4562:LINEAR_ISET\n"
       "object 204 type=205 name=Hole\n"
       "frec 200 type=41\nfrec 201 type=42\nfrec 202 type=43\nfrec 203 type=44\nfrec 204 type=42\n"
       "facefrecs 11 200\nfacefrecs 31 201\nfacefrecs 51 202\nfacefrecs 71 203\n"
       "dependents 200 201 202\ndependents 201 202\ndependents 203 204\niset 203 master=201 204\n";
  // extra is appended last, so a test can add objects and records after the standard ones.
  return m + extra;
}

constexpr tag_t EXTRUDE = 200, HOLE = 201, BLEND = 202, PATTERN = 203, INSTANCE = 204;
// The features the operation accepts, as valid_features reports them. Tests narrow it to make a
// pick invalid. open resets it to all five, so a test must change it after open.
std::vector<tag_t> g_valid = {EXTRUDE, HOLE, BLEND, PATTERN, INSTANCE};

void valid_features(void *list) {
  for (tag_t f : g_valid)
    CM_LIST_append(static_cast<CM_LIST_s *>(list), f);
}
bool accept_all(tag_t) { return true; }
// Dependents callback: the list starts with the feature itself, followed by its direct dependents
// from the model, in model order.
int dependents_of(int, tag_t feature, void *list, void *) {
  auto *nodes = static_cast<CM_LIST_s *>(list);
  CM_LIST_append(nodes, feature);
  for (tag_t d : MODL_ask_dependents_of_feature(feature))
    CM_LIST_append(nodes, d);
  return 0;
}

// A click on the top face of block n (0 to 3).
void pick(int n, bool shift = false) { HL_queue_click_graphics(0, 150 + 200 * n, 350, shift); }

class FeatureDialogTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    open(feature_model());
  }
  // Also used by tests that rebuild the model. The caller must free the previous context first,
  // because a new one is allocated here.
  void open(const std::string &text) {
    load(text.c_str());
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    // A selection ball six pixels wide, expressed in inches so it follows the screen's resolution.
    SEL_set_ball(SEL_BALL_INCHES, 6 * DSS_ask_screen_inches_per_pixel());
    context_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    // The dialog reads its valid features, its acceptance and its dependents through these three
    // callbacks.
    SEL_setup_feature_selection(context_, valid_features, accept_all, dependents_of);
    g_valid = {EXTRUDE, HOLE, BLEND, PATTERN, INSTANCE};
  }
  void TearDown() override {
    // Lists are freed before the context that holds them. The pick cache and kernel are reset so
    // the next test starts clean.
    SEL__free_context_lists(context_);
    SM_free(context_);
    SEL__clear_picken_cache();
    MK__reset_for_tests();
    SelectionTest::TearDown();
  }
  // The user's actions, then OK (or Cancel when the list stays empty).
  // The dialog opens from the session's top level, as a command opens it.
  int run(const std::function<void()> &user, int button = HL_NAV_OK) {
    int response = 0;
    HL_queue_call(
        [&] {
          response = SEL_select_features_dialog(nullptr, context_);
          EVT_loop_set_return_value(1);
        },
        "open Select Features");
    user();
    HL_queue_press(button);
    int top = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &top, &attributes);
    return response;
  }
  // A look at the open dialog between the user's actions.
  static void look(const std::function<void()> &check) { HL_queue_call(check, "look at the dialog"); }
  static std::vector<std::string> rows() {
    // Rows of the dialog's list widget, "#2". An absent widget reads as no rows.
    const HL_desc_widget_s *w = HL_desc_find_widget(HL_desc_find_item("#2"));
    return w != nullptr ? w->items : std::vector<std::string>{};
  }
  static std::string status() { return HL_ask_status_bar().status; }
  std::vector<tag_t> selected() { return tags(&context_->selected_list); }
  KVUI_selection_s *context_ = nullptr;
};

TEST_F(FeatureDialogTest, APickListsTheFeatureWithItsDependentsWhileTheToggleIsOn) {
  struct case_s {
    bool dependents;
    int block;
    std::vector<std::string> rows;
    std::vector<tag_t> selected;
  };
  const case_s cases[] = {
      {true, 0, {"Extrude(200)", "   Hole(201)", "   Blend(202)"}, {EXTRUDE, HOLE, BLEND}},
      {false, 0, {"Extrude(200)"}, {EXTRUDE}},
      {true, 2, {"Blend(202)"}, {BLEND}}, // depends on nothing: one row either way
      {false, 2, {"Blend(202)"}, {BLEND}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(std::to_string(c.dependents) + " block " + std::to_string(c.block));
    // Each case starts from empty lists with the callbacks set again, so picks from the previous
    // case are not carried over.
    SEL__free_context_lists(context_);
    SEL_setup_feature_selection(context_, valid_features, accept_all, dependents_of);
    const int response = run([&] {
      // The toggle's state persists between cases, so it is clicked only when it differs from the
      // case.
      if (SEL_ask_add_dependent_features() != c.dependents)
        HL_queue_click_item("Add Dependent Features");
      pick(c.block);
      look([&] {
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(selected(), c.selected);
        for (tag_t f : c.selected)
          EXPECT_EQ(MODL_ask_feature_attention(f), f != c.selected.front()) << f << ": dependents are marked";
      });
    });
    EXPECT_EQ(response, MT_RESPONSE_OK);
    EXPECT_EQ(selected(), c.selected) << "the chosen features stay selected";
    EXPECT_TRUE(MODL_ask_features_under_attention().empty()) << "marks go with the dialog";
  }
}

TEST_F(FeatureDialogTest, DependentRowsStayAndARemovedRowsDependentsAreListedOnTheirOwn) {
  ASSERT_TRUE(SEL_ask_add_dependent_features());
  run([] {
    pick(0);
    // A dependent row cannot be removed. Choosing it leaves the list as it was and reports why on
    // the status line.
    HL_queue_choose_item("#2", "   Hole(201)");
    look([] {
      EXPECT_EQ(rows(), (std::vector<std::string>{"Extrude(200)", "   Hole(201)", "   Blend(202)"}));
      EXPECT_EQ(status(), "Children features cannot be removed from the list");
    });
    // Extrude goes; Hole, listed nowhere else, comes back with its own
    // dependents, and Blend, listed under it, stays chosen.
    HL_queue_choose_item("#2", "Extrude(200)");
    look([&] {
      EXPECT_EQ(rows(), (std::vector<std::string>{"Hole(201)", "   Blend(202)"}));
      EXPECT_FALSE(MODL_ask_feature_attention(EXTRUDE));
      EXPECT_TRUE(MODL_ask_feature_attention(BLEND));
    });
    HL_queue_choose_item("#2", "Hole(201)");
    HL_queue_choose_item("#2", "Blend(202)");
    look([] {
      EXPECT_TRUE(rows().empty());
      EXPECT_FALSE(HL_dialog_nav_button(HL_dialog_on_top(), HL_NAV_OK).sensitive) << "OK needs a row";
    });
  }, HL_NAV_CANCEL);
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(MODL_ask_features_under_attention().empty());
}

TEST_F(FeatureDialogTest, ADeselectingPickRemovesAChosenRowButNotADependentOne) {
  run([] {
    pick(0);
    // Blend's top face is picked with shift, but Blend is listed only under Extrude, so the row
    // stays.
    pick(2, true); // Blend is only listed as a dependent: it stays chosen
    look([] {
      EXPECT_EQ(rows(), (std::vector<std::string>{"Extrude(200)", "   Hole(201)", "   Blend(202)"}));
    });
    pick(0, true);
    look([] { EXPECT_EQ(rows(), (std::vector<std::string>{"Hole(201)", "   Blend(202)"})); });
  });
  EXPECT_EQ(selected(), (std::vector<tag_t>{HOLE, BLEND}));
  EXPECT_FALSE(ES_is_highlit(EXTRUDE));
}

TEST_F(FeatureDialogTest, SwitchingTheToggleListsTheChosenFeaturesAgain) {
  ASSERT_TRUE(SEL_ask_add_dependent_features());
  run([] {
    pick(0);
    HL_queue_click_item("Add Dependent Features");
    // With the toggle off, the same features are listed flat, without the indent that marks
    // dependents.
    look([] { EXPECT_EQ(rows(), (std::vector<std::string>{"Extrude(200)", "Hole(201)", "Blend(202)"})); });
    HL_queue_click_item("Add Dependent Features");
    look([] {
      EXPECT_EQ(rows(), (std::vector<std::string>{"Extrude(200)", "   Hole(201)", "   Blend(202)"}));
    });
  });
  EXPECT_EQ(selected(), (std::vector<tag_t>{EXTRUDE, HOLE, BLEND}));
}

TEST_F(FeatureDialogTest, PicksThatCannotBeTakenAreReportedAndDeselected) {
  g_valid = {EXTRUDE, HOLE, PATTERN, INSTANCE}; // the operation cannot use Blend
  run([] {
    HL_queue_click_item("Add Dependent Features"); // off
    pick(1);
    // A second pick of a listed feature does not add a row.
    pick(1); // listed already
    look([] {
      EXPECT_EQ(status(), "Hole is not valid for this operation");
      EXPECT_EQ(rows(), (std::vector<std::string>{"Hole(201)"}));
    });
    pick(2);
    look([] { EXPECT_EQ(status(), "Blend is not valid for this operation"); });
  }, HL_NAV_CANCEL);
  EXPECT_EQ(selected(), std::vector<tag_t>{}) << "the feature picked again and the invalid one are deselected";
}

TEST_F(FeatureDialogTest, TheNotValidMessageKeepsToTheStatusLinesLength) {
  // The context is freed and the model reset before open builds both again with the long blend
  // name.
  SEL__free_context_lists(context_);
  SM_free(context_);
  MODEL__reset_for_tests();
  open(feature_model("", std::string(127, 'B'))); // the longest name a model gives
  g_valid = {EXTRUDE};
  run([] {
    pick(2);
    look([] {
      // The name (127) plus the message (32) is 159 characters. The status line keeps the first
      // 132.
      EXPECT_EQ(status(), (std::string(127, 'B') + " is not valid for this operation").substr(0, 132));
    });
  }, HL_NAV_CANCEL);
}

TEST_F(FeatureDialogTest, APatternsInstancesKeepTheirStateWhenThePatternRowGoes) {
  run([] {
    pick(3);
    look([] {
      EXPECT_EQ(rows(), (std::vector<std::string>{"Pattern(203)", "   Hole(204)"}));
    });
    HL_queue_choose_item("#2", "Pattern(203)");
    look([] {
      EXPECT_TRUE(rows().empty());
      EXPECT_FALSE(MODL_ask_feature_attention(PATTERN));
      EXPECT_FALSE(MODL_ask_feature_attention(HOLE)) << "the pattern's master is not marked";
    });
  }, HL_NAV_CANCEL);
  // Removing the pattern row leaves its instance on the selected list, and its master is not
  // marked.
  EXPECT_EQ(selected(), (std::vector<tag_t>{INSTANCE}));
}

TEST_F(FeatureDialogTest, ManyRowsGrowTheListAndShowItsEnd) {
  // Feature 300 with 300 dependents: 301 rows.
  std::string extra = "object 300 type=205 name=Base\nfrec 300 type=41\nfacefrecs 11 300\ndependents 300";
  std::string objects;
  g_valid = {300};
  for (tag_t t = 301; t <= 600; ++t) {
    objects += "object " + std::to_string(t) + " type=205 name=F\n";
    extra += " " + std::to_string(t);
    g_valid.push_back(t);
  }
  SEL__free_context_lists(context_);
  SM_free(context_);
  MODEL__reset_for_tests();
  std::string text = feature_model(objects + extra + "\n");
  // Block 0's top face now belongs to feature 300 alone.
  text.replace(text.find("facefrecs 11 200\n"), 17, "");
  open(text);
  // Set again because open overwrote the list filled in above.
  g_valid = {300};
  for (tag_t t = 301; t <= 600; ++t)
    g_valid.push_back(t);
  run([] {
    pick(0);
    look([] {
      ASSERT_EQ(rows().size(), 301u);
      EXPECT_EQ(rows().back(), "   F(600)");
      const HL_desc_widget_s *w = HL_desc_find_widget(HL_desc_find_item("#2"));
      // With 301 rows and 12 visible, the first visible row is 290, so the last row shows.
      EXPECT_EQ(w->top_row, 301 - 12 + 1) << "the last 12 rows show";
    });
  });
  EXPECT_EQ(tags(&context_->selected_list).size(), 301u);
}

} // namespace
