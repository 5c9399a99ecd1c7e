// Promotion of a refused candidate to the owner a command wants — feature,
// feature set, section line — routing objects that stand for themselves,
// dual objects listed through their feature, and dual-feature conversion.
#include "basesvc/memory/sm.h"
#include "headless/headless_graphics.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_pick.h>

namespace {

constexpr const char *PROMOTION_MODEL = R"(part 1
part 2
view 1 0 0 1000 800 work
object 100 type=205 fset=110 name=extrude
object 110 type=205 name=feature_set
object 101 type=70 subtype=2 form=22 feature=100 box=1:100,100,200,200
object 102 type=205 fkind=1 name=datum_plane
object 103 type=70 subtype=2 form=22 feature=102 box=1:300,100,400,200
object 104 type=70 subtype=2 form=22 part=2 feature=100 box=1:500,100,600,200
object 120 type=3 section=121 box=1:100,300,200,310
object 121 type=202 name=section_line
object 130 type=70 subtype=0 routing=1 box=1:300,300,400,400
object 131 type=70 subtype=0 routing=2 box=1:500,300,600,400
object 140 type=205 fkind=2 name=sketch_feature
object 141 type=134 feature=140 box=1:100,500,200,600
object 150 type=205 fkind=2 name=one_sketch
object 151 type=134 general=150
object 160 type=205 name=two_curves
object 161 type=196 general=160
object 162 type=196 general=160
object 170 type=205 fkind=0 name=one_curve
object 171 type=197 subtype=1 general=170
)";

class SelPromotionTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(PROMOTION_MODEL);
    start();
    context_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    context_->view = 1;
  }
  void TearDown() override {
    SEL__free_context_lists(context_);
    SM_free(context_);
    SelectionTest::TearDown();
  }

  // The test's answer and what the candidate became.
  std::pair<int, tag_t> test(tag_t object, int option = 0) {
    // The result starts as NULL_TAG; the refused cases below expect it to hold the object itself.
    tag_t result = NULL_TAG;
    const int status = SEL__test_candidate(object, context_, option, &result, nullptr);
    return {status, result};
  }

  // Clears the filter, then enables exactly the given types, subtype codes and classes. Each list
  // is passed with its length, so an empty one passes a count of zero.
  void only(std::initializer_list<int> types, std::initializer_list<int> codes = {},
            std::initializer_list<int> classes = {}) {
    SEL_clear_filter(&context_->filter);
    const std::vector<int> t(types), c(codes), k(classes);
    SEL_enable_rm_types(&context_->filter, static_cast<int>(t.size()), t.data());
    SEL_enable_rm_subtypes(&context_->filter, static_cast<int>(c.size()), c.data());
    SEL_enable_om_classes(&context_->filter, static_cast<int>(k.size()), k.data());
  }

  KVUI_selection_s *context_ = nullptr;
};

TEST_F(SelPromotionTest, AFaceIsPromotedToItsFeatureOfAWantedKindInTheWorkPart) {
  struct case_s {
    const char *what;
    tag_t object;
    std::initializer_list<int> codes;
    std::pair<int, tag_t> expected;
  } cases[] = {
      {"solid feature wanted", 101, {70}, {1, 100}},
      {"a datum needs its own code", 103, {70}, {0, 103}},
      {"datums wanted", 103, {115}, {1, 102}},
      {"a face outside the work part stays refused", 104, {70}, {0, 104}},
  };
  // Test data is made after the filter is set and deleted after each case, because the filter
  // changes per case.
  for (const case_s &c : cases) {
    only({}, c.codes);
    SEL__create_sel_test_data(context_);
    EXPECT_EQ(test(c.object), c.expected) << c.what;
    SEL__delete_sel_test_data(context_);
  }
}

TEST_F(SelPromotionTest, AFeatureAlreadySelectedGivesWayToItsFeatureSet) {
  // With 100 already selected, 101 promotes one step further, to set 110. With 110 also listed,
  // the candidate is refused.
  only({}, {70});
  SEL_selected_object_s feature = object(100, 205);
  SEL_add_to_list(&context_->selected_list, &feature);
  EXPECT_EQ(test(101), (std::pair<int, tag_t>{1, 110}));
  SEL_selected_object_s set = object(110, 205);
  SEL_add_to_list(&context_->selected_list, &set);
  EXPECT_EQ(test(101).first, 0) << "both listed: nothing left to select";
}

TEST_F(SelPromotionTest, ASectionCurveIsPromotedToItsSectionLineOfTheWantedType) {
  // Wanting type 200 refuses 120 because its section line is of type 202; wanting 202 promotes it
  // to 121.
  only({200});
  EXPECT_EQ(test(120).first, 0) << "its section line is of type 202";
  only({202});
  EXPECT_EQ(test(120), (std::pair<int, tag_t>{1, 121}));
}

TEST_F(SelPromotionTest, RoutingObjectsStandForThemselvesWhenTheirClassIsWanted) {
  // Class 91 accepts 130 as itself and class 92 accepts 131; each class refuses the other object.
  only({}, {}, {91});
  EXPECT_EQ(test(130), (std::pair<int, tag_t>{1, 130})) << "a segment";
  EXPECT_EQ(test(131).first, 0) << "stock needs the stock class";
  only({}, {}, {92});
  EXPECT_EQ(test(131), (std::pair<int, tag_t>{1, 131}));
  EXPECT_EQ(test(130).first, 0);
}

TEST_F(SelPromotionTest, OnlyOnListFindsADualObjectThroughItsListedFeature) {
  only({134, 205});
  // With only-on-list set, 141 is accepted once its feature 140 is listed, and it stays 141 rather
  // than becoming 140.
  context_->sel_options |= 1u << SEL_FLAG_ONLY_ON_LIST;
  EXPECT_EQ(test(141).first, 0) << "nothing listed";
  SEL_selected_object_s feature = object(140, 205);
  SEL_add_to_list(&context_->selected_list, &feature);
  EXPECT_EQ(test(141), (std::pair<int, tag_t>{1, 141}));
}

TEST_F(SelPromotionTest, AFeatureWithOneDualObjectBecomesItWhenItsClassIsNotWanted) {
  // 150 converts to its one general object 151 only when class 88 alone is allowed. 160 has two
  // general objects and stays, and 151 is no feature. out.eid holds the input tag whenever nothing
  // converts, and a null context returns false.
  struct case_s {
    const char *what;
    tag_t feature;
    std::initializer_list<int> classes;
    bool converted;
    tag_t eid;
  } cases[] = {
      {"sketch feature, curve class only", 150, {88}, true, 151},
      {"sketch feature, sketch class wanted", 150, {87}, false, 150},
      {"both dual classes", 150, {87, 88}, false, 150},
      {"two general objects", 160, {87}, false, 160},
      {"curve feature, sketch class only", 170, {87}, true, 171},
      {"not a feature", 151, {}, false, 151},
  };
  for (const case_s &c : cases) {
    only({}, {}, c.classes);
    SEL_selected_object_s in = object(c.feature, SEL_ask_entity_type(c.feature));
    SEL_selected_object_s out{};
    EXPECT_EQ(SEL_convert_dual_feature(context_, &in, &out), c.converted) << c.what;
    EXPECT_EQ(out.eid, c.eid) << c.what;
    if (c.converted) {
      EXPECT_EQ(out.type, SEL_ask_entity_type(c.eid)) << c.what;
    }
  }
  SEL_selected_object_s in = object(150, 205), out{};
  EXPECT_FALSE(SEL_convert_dual_feature(nullptr, &in, &out));
}

TEST_F(SelPromotionTest, AClickOnAFeatureFaceSelectsTheFeature) {
  ASSERT_TRUE(HL_open_graphics_window(0));
  only({}, {70});
  // The click at (150,150) lands in 101's box. With code 70 wanted, the modal loop lists feature
  // 100, not the face. The queued call then ends the loop.
  HL_queue_click_graphics(0, 150, 150);
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "close the dialog");
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, context_, &response, &attributes);
  EXPECT_EQ(tags(&context_->selected_list), (std::vector<tag_t>{100}));
}

} // namespace
