// The candidate filter of fillet chains and of the intersection search:
// which continuations and crossings a chain takes, and that the chains
// built through it stop where the filter says.
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "basesvc/memory/sm.h"
#include "featmodel/sc/sections.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "modeldoc/model/tag_sets.h"
#include <kvui/kvui_reg.h>
#include <kvui/mt_support.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_intent_sections.h>

namespace {

// A box body 100; a run of lines 10 -> 11 -> 12 end to end along x; a
// conic 20 (a type the context filter leaves out); a thread arc 21 of the
// body; a sketch 30 with a reference line 31 and a line 32 it may sweep;
// a line 40 the section holds; a line 41 the application's rule filter
// refuses; points 50 and 51.
std::string xfilter_model() {
  std::string m = "part 1\nview 1 -1000 -1000 2000 2000 work\n";
  m += solids_fixture::box(100, 0, 0, 0, 50, 50, 50);
  auto line = [](int tag, int x0, int x1, const std::string &more = "") {
    const std::string a = std::to_string(x0), b = std::to_string(x1);
    return "object " + std::to_string(tag) + " type=3 line=" + a + ",500,0," + b + ",500,0 box3=" + a + ",500,0," +
           b + ",500,0 box=1:" + a + ",500," + b + ",500" + more + "\n";
  };
  m += line(10, 0, 100);
  m += line(11, 100, 200);
  m += line(12, 200, 300);
  m += "object 20 type=6\n";
  m += "object 21 type=5 thread=100\n";
  m += "object 30 type=134\n";
  m += "object 31 type=3 sketch=30 reference line=0,800,0,100,800,0\n";
  m += "object 32 type=3 sketch=30 line=0,900,0,100,900,0\n";
  m += "object 40 type=3 line=600,0,0,700,0,0\n";
  m += "object 41 type=3 line=600,100,0,700,100,0\n";
  m += "object 50 type=2 point=900,0,0\n";
  m += "object 51 type=2 point=950,0,0\n";
  return m;
}

constexpr tag_t XF_BODY = 100;
constexpr tag_t XF_EDGE = XF_BODY + solids_fixture::AB;
constexpr tag_t XF_REFUSED = 41;

bool xfilter_rule_filter(tag_t candidate, int, const QJ_SC_input_data_s *, void *) {
  return candidate != XF_REFUSED;
}

class ScIntersectionFilterTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    STUB_register_kvui();
    MT__set_ui_up(true);
    load(xfilter_model().c_str());
    start();
    context_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(context_, 1u << SELECT_SINGLE, 0, nullptr, nullptr, nullptr);
    // Wires and edges pass the context filter; conics and points do not.
    SEL_enable_all_wires_and_edges(&context_->filter, true);
    const int every_edge_form = 1;
    SEL_enable_om_classes(&context_->filter, 1, &every_edge_form);
    const int conic = 6;
    SEL_disable_rm_types(&context_->filter, 1, &conic);
    record_.sel_context = context_;
    record_.entity_kinds = UI_SC_KIND_CURVES | UI_SC_KIND_EDGES | UI_SC_KIND_POINTS;
    record_.distance_tolerance = 0.01;
    record_.chaining_tolerance = 0.0095;
    record_.angle_tolerance = 5;
    record_.rule_filter = xfilter_rule_filter;
    context_->sc_data = &record_;
    ASSERT_EQ(SC_section_create(PART_ask_work_part(), 0.01, 0.0095, 5, &section_), 0);
    ASSERT_TRUE(UI_SC_edit_add_entity(40, 0.01, true, false, section_));
    record_.section_obj = section_;
    tag_set_ = OM_create_tag_set();
  }
  void TearDown() override {
    OM_delete_object(tag_set_);
    record_.section_obj = nullptr;
    SC_section_delete(section_);
    context_->sc_data = nullptr;
    SEL__free_context_lists(context_);
    SM_free(context_);
    SelectionTest::TearDown();
  }

  KVUI_selection_s *context_ = nullptr;
  UI_SC_tbr_data_s record_{};
  SC_section_s *section_ = nullptr;
  tag_t tag_set_ = NULL_TAG;
};

TEST_F(ScIntersectionFilterTest, EachCandidateIsTakenOrRefusedForItsReason) {
  const tag_t smart_point = 50;
  ASSERT_TRUE(OM_insert_into_tag_set(tag_set_, smart_point));
  struct case_s {
    const char *why;
    tag_t candidate, curve;
    bool accepted;
  } cases[] = {
      {"a point that marks the chain's own crossing, whatever its type", smart_point, smart_point, true},
      {"a point outside the set fails the context filter", 51, 51, false},
      {"a type the context filter leaves out", 20, 10, false},
      {"a symbolic thread", 10, 21, false},
      {"a sketch's reference curve, never swept", 10, 31, false},
      {"a sketch curve that may be swept", 32, 32, true},
      {"a solid edge", XF_EDGE, XF_EDGE, true},
      {"a curve the section already holds", 40, 40, false},
      {"a curve the application's rule filter refuses", XF_REFUSED, XF_REFUSED, false},
      {"a plain curve", 11, 11, true},
      {"the type is the candidate's, the rest the curve's", 10, 20, true},
  };
  UI_SC_intersection_filter_data_s data{&record_, tag_set_};
  const double point[3] = {0, 0, 0};
  for (const case_s &c : cases)
    EXPECT_EQ(discover_intersection_filter_cb(c.candidate, c.curve, point, &data), c.accepted) << c.why;

  // Without a set the point is tested as any other candidate.
  UI_SC_intersection_filter_data_s no_set{&record_, NULL_TAG};
  EXPECT_FALSE(discover_intersection_filter_cb(smart_point, smart_point, point, &no_set));
  // Without a toolbar record there is nothing to refuse by.
  UI_SC_intersection_filter_data_s no_record{nullptr, NULL_TAG};
  EXPECT_TRUE(discover_intersection_filter_cb(21, 21, point, &no_record));
}

TEST_F(ScIntersectionFilterTest, AFilletChainStopsAtAContinuationTheFilterRefuses) {
  auto chain_from = [&](tag_t seed) {
    int count = 0;
    tag_t *entities = nullptr;
    std::uint8_t closed = 0;
    UI_SC_chain_rule_s *rule = nullptr;
    const double pick[3] = {0, 500, 0};
    EXPECT_EQ(UI_SC_discover_fillet_chain(seed, pick, NULL_TAG, true, false, record_.chaining_tolerance,
                                          record_.angle_tolerance, discover_intersection_filter_cb, &record_, &count,
                                          &entities, &closed, &rule),
              0);
    std::vector<tag_t> out(entities, entities + count);
    SM_free(entities);
    UI_SC_free_chain_rules(rule != nullptr ? 1 : 0, rule);
    return out;
  };
  EXPECT_EQ(chain_from(10), (std::vector<tag_t>{10, 11, 12}));
  // Once the section holds the middle line the chain ends before it.
  ASSERT_TRUE(UI_SC_edit_add_entity(11, 0.01, true, false, section_));
  EXPECT_EQ(chain_from(10), (std::vector<tag_t>{10}));
}

} // namespace
