// The earlier release's own pieces of selection intent: the curve methods
// built from two flag words with their labels, whose "Any" filters like a
// chosen entry, and the Options dialog with its four chain toggles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "featmodel/sc/rules.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/mt_support.h>
#include <kvui/sel_intent.h>
#include <kvui/kvui_reg.h>

namespace {

class ScIntentPiecesEarlierTest : public SelectionTest {
protected:
  // Faces of the fixture's boxes are addressed as a body tag plus a face offset from
  // solids_fixture, such as INTENT_BODY + TOP; the load string ties feature 600 to face 101.
  static constexpr tag_t INTENT_BODY = 100, INTENT_OTHER_BODY = 200, INTENT_FEATURE = 600;
  void SetUp() override {
    SelectionTest::SetUp();
    STUB_register_kvui();
    // Stub services and the UI-up flag are set before the model loads, so the dialog and filter
    // calls below find both in place.
    MT__set_ui_up(true);
    // Feature 600 made the first body's top face.
    load(("part 1\nview 1 0 0 1000 800 work\n" + solids_fixture::box(INTENT_BODY, 0, 0, 0, 100, 100, 100) +
          solids_fixture::box(INTENT_OTHER_BODY, 300, 0, 0, 100, 100, 100) +
          "object 600 type=205\nfrec 600 type=3\nfacefrecs 101 600\n")
             .c_str());
    start();
  }

  // A toolbar record with the curve methods of two flag words.
  static UI_SC_tbr_data_s *record_with(std::uint32_t default_word, std::uint32_t offered_word, std::uint32_t kinds) {
    // The record is zero-filled, so chain, chain_tangent, chain_between, stop_at_intersection and
    // awaiting_seed all start at 0 unless a test sets them.
    auto *record = static_cast<UI_SC_tbr_data_s *>(UI_SC_calloc(1, sizeof(UI_SC_tbr_data_s)));
    record->entity_kinds = kinds;
    record->angle_tolerance = 5;
    // entity_kinds must be set before the table is built: the rows below show the feature method
    // offered only when curves are among the kinds.
    sc::build_curve_table(record, default_word, offered_word);
    return record;
  }

  static std::vector<std::string> labels_of(const UI_SC_methods_table_s &table) {
    // Labels come in table order, so index i here is also filters[i] and the index table_entry_of
    // returns.
    return {table.labels, table.labels + table.n_methods};
  }

  // Only meaningful while the options dialog is open, which is why the sensitivity test reads it
  // from inside HL_queue_call.
  static bool sensitive(const char *item) { return HL_desc_ask_sens(HL_desc_find_item(item)); }
};

TEST_F(ScIntentPiecesEarlierTest, CurveMethodsComeFromTwoFlagWords) {
  constexpr std::uint32_t EDGES = UI_SC_KIND_EDGES, BOTH = UI_SC_KIND_EDGES | UI_SC_KIND_CURVES;
  struct row_s {
    std::uint32_t default_word, offered_word, kinds;
    std::vector<std::string> labels;
    int default_rule;
    // Each offered-word bit is one method: 0x01 Single, 0x02 Connected, 0x04 Tangent Chain, 0x08
    // All of Face, 0x10 Edges of Body, 0x20 Sheet boundary, 0x40 Feature, 0x80 Any; the default
    // word's set bit picks curve_rule.
    int any_like; // the entry whose filter Any takes
    const char *why;
  } rows[] = {
      {0x10, 0x90, EDGES, {"Add Edges of Body", "Any"}, UI_SC_CURVE_BODY_EDGES, 0,
       "with nothing else to follow, Any filters like the first entry"},
      {0x01, 0x83, EDGES, {"Single", "Add Connected", "Any"}, UI_SC_CURVE_SINGLE, 1,
       "without a chain, face, sheet or feature method, like Add Connected"},
      {0x02, 0x9f, EDGES,
       {"Single", "Add Connected", "Add Tangent Chain", "Add All of Face", "Add Edges of Body", "Any"},
       UI_SC_CURVE_CONNECTED, 3, "like the last offered of tangent chain, face, sheet and feature"},
      {0x80, 0xff, EDGES,
       {"Single", "Add Connected", "Add Tangent Chain", "Add All of Face", "Add Edges of Body",
        "Add All of Boundary Edges of Sheet Body", "Any"},
       UI_SC_CURVE_ANY, 5, "Any in the first word is the default; feature curves need more than edges"},
      {0x40, 0xc1, BOTH, {"Single", "All Curves of Feature", "Any"}, UI_SC_CURVE_FEATURE, 1,
       "curves too: All Curves of Feature is offered and may be the default"},
  };
  // For 0x01/0x83 with edges the offered bits give Single, Add Connected and Any, curve_rule
  // becomes Single, and Any's filter is entry 1, Add Connected's.
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.why);
    UI_SC_tbr_data_s *record = record_with(row.default_word, row.offered_word, row.kinds);
    const UI_SC_methods_table_s &table = record->wireframe_methods_table;
    EXPECT_EQ(labels_of(table), row.labels);
    EXPECT_EQ(record->curve_rule, row.default_rule);
    const int any_at = sc::table_entry_of(table, UI_SC_CURVE_ANY);
    // Every offered word here has the 0x80 bit, so Any must be found; a negative index means the
    // rule is absent.
    ASSERT_GE(any_at, 0);
    // Function pointers are compared: Any reuses another entry's filter instead of one of its own.
    EXPECT_EQ(table.filters[any_at], table.filters[row.any_like]);
  }
}

TEST_F(ScIntentPiecesEarlierTest, TheOptionsTogglesExcludeTheirPartnersAndChainBetweenAwaitsASeed) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    UI_SC_tbr_data_s *record = record_with(0x01, 0x07, UI_SC_KIND_EDGES | UI_SC_KIND_CURVES);
    // Stop starts on so the first pass can show Chain Between turning it off.
    record->stop_at_intersection = 1;
    // Chain Between with no chain on turns Chain on, and Stop off.
    HL_queue_set_item("Chain Tangent", "on");
    // The queued items are applied in order when the dialog opens: Chain after Chain Tangent turns
    // Tangent off, and Chain Between after both turns Stop off and Chain stays on.
    HL_queue_set_item("Chain", "on");
    HL_queue_set_item("Chain Between", "on");
    HL_queue_set_item("Tangent Angle (Degrees)", "3");
    HL_queue_press(HL_NAV_OK);
    UI_SC_chain_options_dialog(record);
    EXPECT_EQ(record->chain, 1);
    EXPECT_EQ(record->chain_tangent, 0) << "Chain turned Chain Tangent off";
    EXPECT_EQ(record->chain_between, 1);
    EXPECT_EQ(record->stop_at_intersection, 0);
    // With Chain Between on, the record now waits for a seed pick.
    EXPECT_EQ(record->awaiting_seed, 1);
    EXPECT_DOUBLE_EQ(record->angle_tolerance, 3);

    // stop_at_intersection is already 0 from the first pass, so only these three need resetting.
    record->chain = record->chain_between = record->awaiting_seed = 0;
    HL_queue_set_item("Chain Between", "on");
    HL_queue_set_item("Stop At Intersection", "on");
    HL_queue_press(HL_NAV_OK);
    // Here Stop comes after Chain Between, so Stop wins: Chain Between is turned off while the
    // Chain it switched on stays on, and no seed is awaited.
    UI_SC_chain_options_dialog(record);
    EXPECT_EQ(record->chain, 1) << "Chain Between turned it on";
    EXPECT_EQ(record->chain_between, 0) << "Stop At Intersection turned it off";
    EXPECT_EQ(record->stop_at_intersection, 1);
    EXPECT_EQ(record->awaiting_seed, 0);

    // Cancel keeps the typed angle as OK does.
    HL_queue_set_item("Tangent Angle (Degrees)", "2.5");
    HL_queue_press(HL_NAV_CANCEL);
    UI_SC_chain_options_dialog(record);
    // Cancel still stores the typed tolerance, 2.5, in the record, as OK stored 3 above.
    EXPECT_DOUBLE_EQ(record->angle_tolerance, 2.5);
  });
}

TEST_F(ScIntentPiecesEarlierTest, TheOptionsOfferWhatTheMethodsAndKindsAllow) {
  struct row_s {
    std::uint32_t offered_word, kinds;
    bool chain, chain_tangent, chain_between, stop;
    const char *why;
  } rows[] = {
      {0x07, UI_SC_KIND_EDGES | UI_SC_KIND_CURVES, true, true, true, true, "chains of edges and curves"},
      {0x03, UI_SC_KIND_EDGES, true, false, true, false, "no tangent method; edges alone cannot stop"},
      {0x01, UI_SC_KIND_EDGES | UI_SC_KIND_CURVES, false, false, false, true, "no chain method"},
  };
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.why);
    in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
      // Offered 0x07 is Single, Connected and Tangent; 0x03 lacks Tangent; 0x01 has no chain
      // method, so only Stop stays sensitive, and only because curves are among the kinds.
      UI_SC_tbr_data_s *record = record_with(0x01, row.offered_word, row.kinds);
      // The check is queued to run while the dialog is open, before Cancel closes it without
      // changes.
      HL_queue_call(
          [&] {
            EXPECT_EQ(sensitive("Chain"), row.chain);
            EXPECT_EQ(sensitive("Chain Tangent"), row.chain_tangent);
            EXPECT_EQ(sensitive("Chain Between"), row.chain_between);
            EXPECT_EQ(sensitive("Stop At Intersection"), row.stop);
          },
          "look at the options");
      HL_queue_press(HL_NAV_CANCEL);
      UI_SC_chain_options_dialog(record);
    });
  }
}

TEST_F(ScIntentPiecesEarlierTest, ARegionBoundaryFaceIsOfferedOnlyOnTheSeedsBody) {
  using namespace solids_fixture;
  struct asked_s {
    tag_t candidate;
    int kind;
    tag_t seed;
    std::vector<tag_t> boundary;
    double angle;
  };
  std::vector<asked_s> asked;
  UI_SC_tbr_data_s *record = record_with(0x01, 0x01, UI_SC_KIND_FACES);
  tag_t picks[1] = {INTENT_BODY + TOP};
  // The seed is the first body's top face; picks points at this local array, so it is reset at the
  // end of the test.
  record->picks = picks;
  record->n_picks = 1;
  record->angle_tolerance = 12;
  // The application's filter logs what it is passed for each candidate and accepts all, so the
  // expectations below see exactly what the face filter hands on.
  record->rule_filter = [](tag_t candidate, int kind, const QJ_SC_input_data_s *input, void *data) {
    const SC_region_input_s &region = input->region;
    static_cast<std::vector<asked_s> *>(data)->push_back(
        {candidate, kind, region.seed, {region.boundary, region.boundary + region.boundary_count},
         region.angle_tolerance});
    return true;
  };
  record->rule_filter_data = &asked;
  KVUI_selection_s context{};
  context.sc_data = record;
  const UI_SC_candidate_filter_fn_t filter = sc::face_filter(UI_SC_FACE_REGION);
  EXPECT_FALSE(filter(INTENT_OTHER_BODY + FRONT, &context)) << "another body";
  EXPECT_FALSE(filter(INTENT_BODY + TOP, &context)) << "the seed again";
  // Both refusals are made by the face filter itself, before rule_filter is called.
  EXPECT_TRUE(asked.empty()) << "both refused before the application is asked";
  EXPECT_TRUE(filter(INTENT_BODY + FRONT, &context));
  ASSERT_EQ(asked.size(), 1u);
  // The region rule is passed to the application under number 13.
  EXPECT_EQ(asked[0].kind, 13);
  EXPECT_EQ(asked[0].seed, INTENT_BODY + TOP);
  // The region input carries the candidate itself as the boundary, and the record's
  // angle_tolerance of 12 as the angle.
  EXPECT_EQ(asked[0].boundary, std::vector<tag_t>{INTENT_BODY + FRONT});
  EXPECT_DOUBLE_EQ(asked[0].angle, 12);
  context.sc_data = nullptr;
  record->picks = nullptr;
}

TEST_F(ScIntentPiecesEarlierTest, AFeatureFaceIsOfferedUnderTheEarlierRuleNumberWithItsFeature) {
  using namespace solids_fixture;
  struct feature_asked_s {
    tag_t candidate;
    int kind;
    std::vector<tag_t> features;
  };
  std::vector<feature_asked_s> asked;
  UI_SC_tbr_data_s *record = record_with(0x20, 0x20, UI_SC_KIND_FACES);
  record->rule_filter = [](tag_t candidate, int kind, const QJ_SC_input_data_s *input, void *data) {
    const SC_entities_input_s &entities = input->entities;
    auto *seen = static_cast<std::vector<feature_asked_s> *>(data);
    seen->push_back({candidate, kind, {entities.tags, entities.tags + entities.count}});
    // Only the top face, the one feature 600 made, is refused, so a false result below must come
    // from the application.
    return candidate != INTENT_BODY + TOP; // the application refuses the face itself
  };
  record->rule_filter_data = &asked;
  KVUI_selection_s context{};
  context.sc_data = record;
  const UI_SC_candidate_filter_fn_t filter = sc::face_filter(UI_SC_FACE_FEATURE);

  // FRONT belongs to no feature, so it is accepted without asking the application.
  EXPECT_TRUE(filter(INTENT_BODY + FRONT, &context)) << "a face of no feature";
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(filter(INTENT_BODY + TOP, &context));
  // For TOP the application is asked first about feature 600, then about the face; the face's
  // refusal makes the result false.
  ASSERT_EQ(asked.size(), 2u) << "the feature, then the face";
  const std::vector<tag_t> feature{INTENT_FEATURE};
  EXPECT_EQ(asked[0].candidate, INTENT_FEATURE);
  EXPECT_EQ(asked[1].candidate, INTENT_BODY + TOP);
  for (const feature_asked_s &a : asked) {
    // Every ask uses the earlier rule number 14 and passes the face's feature, 600, as the
    // entities.
    EXPECT_EQ(a.kind, 14);
    EXPECT_EQ(a.features, feature);
  }
  asked.clear();
  // The feature tag as a candidate is asked once, as itself.
  EXPECT_TRUE(filter(INTENT_FEATURE, &context)) << "the feature offered itself";
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, 14);
  context.sc_data = nullptr;
}

TEST_F(ScIntentPiecesEarlierTest, TheToolbarStateCarriesTheMethodsSectionBitsAndTheChainBytes) {
  // Offered word 0xff gives every curve method, since curves are among the kinds.
  UI_SC_tbr_data_s *record = record_with(0x01, 0xff, UI_SC_KIND_EDGES | UI_SC_KIND_CURVES);
  struct row_s {
    int rule;
    // state is reused across rows, and no expected value keeps the bit of the row before, so each
    // publish replaces curve_rule; Any publishes 64 | 128 = 192.
    std::uint32_t bits; // after the rule before it
  } rows[] = {{UI_SC_CURVE_SINGLE, 1},      {UI_SC_CURVE_CONNECTED, 2},  {UI_SC_CURVE_TANGENT, 4},
              {UI_SC_CURVE_FACE_EDGES, 8},  {UI_SC_CURVE_BODY_EDGES, 16}, {UI_SC_CURVE_SHEET_EDGES, 32},
              {UI_SC_CURVE_FEATURE, 64},    {UI_SC_CURVE_ANY, 64 | 128}};
  UI_SC_toolbar_method_data_s state{};
  for (const row_s &row : rows) {
    record->curve_rule = row.rule;
    sc::publish_curve_rule(record);
    UI_SC_ask_toolbar_method(&state);
    EXPECT_EQ(state.curve_rule, row.bits) << "rule " << row.rule;
  }
  // With the Connected rule and Chain on, only connected_chain is published as set; tangent_chain
  // stays 0.
  record->curve_rule = UI_SC_CURVE_CONNECTED;
  record->chain = 1;
  record->chain_between = 1;
  sc::publish_curve_rule(record);
  UI_SC_ask_toolbar_method(&state);
  EXPECT_EQ(state.connected_chain, 1);
  EXPECT_EQ(state.tangent_chain, 0);
  EXPECT_EQ(state.chain_between, 1);
  // The record's chain_between stays 1; only the published state hides it.
  record->stop_at_intersection = 1;
  sc::publish_curve_rule(record);
  UI_SC_ask_toolbar_method(&state);
  EXPECT_EQ(state.chain_between, 0) << "Chain Between is published only while Stop At Intersection is off";
  EXPECT_EQ(state.stop_at_intersection, 1);
}

} // namespace
