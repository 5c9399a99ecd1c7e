// Selection intent as an application and a user meet it: equipping a
// context, the rule tables it offers, widening a pick into faces and edges
// of a small box, deselecting a whole rule or one member, Any, the cue, the
// cursor, the pop-up and freeing the pool under equipped contexts.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "basesvc/memory/sm.h"
#include "datakeep/undo.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sections.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/desc_steps.h>
#include <kvui/dyn_pop.h>
#include <kvui/git_vocabulary.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_ui.h>
#include <kvui/tbr.h>

namespace {

using namespace solids_fixture;

constexpr int BOX_BODY = 10; // the box's body; its faces BOX_BODY+1..BOX_BODY+6, edges BOX_BODY+7..BOX_BODY+18
// face and edge compute the same sum, BOX_BODY plus the argument; only the fixture's numbering of
// names such as TOP and AB decides whether a tag lands among the faces or the edges.
constexpr tag_t face(int f) { return static_cast<tag_t>(BOX_BODY + f); }
constexpr tag_t edge(int e) { return static_cast<tag_t>(BOX_BODY + e); }

// What the application's rule filter was asked and what it refuses.
struct filter_log_s {
  // Every rule kind the filter was called with, in call order and with repeats; the tests only
  // search it.
  std::vector<int> kinds;
  // The one candidate the filter turns down; every other tag passes.
  tag_t refuse = NULL_TAG;
};
// Global because the filter reaches it only through the data pointer that data() sets; SetUp
// resets it so no test sees an earlier test's kinds or refusal.
filter_log_s g_filter;

// Logs the kind before deciding, so a refused candidate is logged too; the input data argument is
// never read.
bool rule_filter(tag_t candidate, int kind, const QJ_SC_input_data_s *, void *data) {
  auto *log = static_cast<filter_log_s *>(data);
  log->kinds.push_back(kind);
  return candidate != log->refuse;
}

class SelIntentTest : public SelectionTest {
protected:
  // Each test starts from one part holding the box and a single view, with the session started and
  // the intent module initialised before any context is equipped.
  void SetUp() override {
    SelectionTest::SetUp();
    load(("part 1\nview 1 0 0 1000 800 work\n" + box(BOX_BODY, 0, 0, 0, 100, 100, 100)).c_str());
    start();
    UI_SC_init_module();
    g_filter = filter_log_s{};
  }

  // Runs a case as a command would: in the session's loop, on a context of
  // its own pushed over the user's.
  void session(const std::function<void()> &fn) {
    // context_ is assigned inside the loop's callback, so every helper that reads it works only
    // within session(); before that it is null.
    in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
      context_ = SEL_push_current_selection(0, false, false, nullptr, nullptr, nullptr);
      fn();
    });
  }

  // Starts from the defaults UI_SC_init_sc_data fills in and overrides only the two face masks,
  // the two curve masks, the entity kinds, the context and the recording filter; tests change
  // other fields, such as options or any_section_types, on the returned copy before enabling.
  UI_SC_data_s data(std::uint32_t face_default, std::uint32_t faces, std::uint32_t curve_default,
                    std::uint32_t curves, std::uint32_t kinds, KVUI_selection_s *context = nullptr) {
    UI_SC_data_s d;
    UI_SC_init_sc_data(&d);
    d.face_default = face_default;
    d.face_rules = faces;
    d.curve_default = curve_default;
    d.curve_rules = curves;
    d.entity_kinds = kinds;
    d.sel_context = context != nullptr ? context : context_;
    d.rule_filter = rule_filter;
    d.rule_filter_data = &g_filter;
    return d;
  }

  // Offers faces alone, with both curve masks 0, and returns the record looked up after enabling,
  // since enabling again may replace the record a context carries, as the persistent-context test
  // shows.
  UI_SC_tbr_data_s *equip_faces(std::uint32_t face_default, std::uint32_t faces = 0x7f) {
    UI_SC_data_s d = data(face_default, faces, 0, 0, UI_SC_KIND_FACES);
    UI_SC_enable_collectors(&d);
    return sc::record_of(context_);
  }
  // The edge counterpart of equip_faces: both face masks are 0 and edges are the only kind.
  UI_SC_tbr_data_s *equip_edges(std::uint32_t curve_default, std::uint32_t curves = 0x3ff) {
    UI_SC_data_s d = data(0, 0, curve_default, curves, UI_SC_KIND_EDGES);
    UI_SC_enable_collectors(&d);
    return sc::record_of(context_);
  }

  // Feeds the selection hook one pick in view 1, the only view loaded; tests pass subtype 2 for
  // faces and 3 for edges, and the hook's answer of REPORT, DONT_REPORT or DONT_CARE comes back
  // unchanged.
  int pick(tag_t tag, int subtype) {
    SEL_selected_object_s picked = object(tag, 70, subtype);
    picked.view = 1;
    return UI_SC_process_selection(context_, &picked);
  }

  // Sorted so that comparisons against faces_of do not depend on the order in which a rule added
  // its members.
  std::vector<tag_t> selected() {
    std::vector<tag_t> out = tags(&context_->selected_list);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The rule kind an entry carries, -1 for none.
  int rule_kind_of(tag_t tag) {
    SEL_selected_object_s *entry = nullptr;
    // A tag missing from the list gives -1, just as an entry without tool data does.
    if (!SEL_find_in_list(&context_->selected_list, tag, &entry) || entry->tool_data == nullptr)
      return -1;
    // Only the first of the entry's rule kinds is read.
    return static_cast<UI_SC_rule_data_s *>(entry->tool_data)->rule_kinds[0];
  }

  // The command's context, pushed over the user's by session(); null until then.
  KVUI_selection_s *context_ = nullptr;
};

// Sorted the same way as selected(), so the two compare directly.
std::vector<tag_t> faces_of(std::initializer_list<int> fs) {
  std::vector<tag_t> out;
  for (int f : fs)
    out.push_back(face(f));
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(SelIntentTest, TablesFollowTheDefaultAndWhatIsOffered) {
  session([&] {
    // Labels follow bit order from 0x01 Single Face to 0x80 Any, as the last case shows. A default
    // sharing no bit with the offer, such as 0x40 against 0x01, falls back to Single Face with bit
    // 0x01. With only Any (0x80) offered, the rule is Any while the default bit stays 0x01. 0x81
    // against 0xff keeps both bits and makes Any the rule.
    struct case_s {
      std::uint32_t face_default, offered;
      int rule;
      std::uint32_t default_bit;
      std::vector<std::string> labels;
    } const cases[] = {
        {0x02, 0x07, UI_SC_FACE_REGION, 0x02, {"Single Face", "Region Faces", "Tangent Faces"}},
        {0x40, 0x01, UI_SC_FACE_SINGLE, 0x01, {"Single Face"}},               // shares no bit
        {0x01, 0x80, UI_SC_FACE_ANY, 0x01, {"Any"}},                          // Any alone
        {0x81, 0xff, UI_SC_FACE_ANY, 0x81,
         {"Single Face", "Region Faces", "Tangent Faces", "Tangent Region Faces", "Body Faces", "Adjacent Faces",
          "Feature Faces", "Any"}},
    };
    // Each pass equips context_ again and reads the record afresh; the curve masks are 0, so the
    // wireframe table stays empty every time.
    for (const case_s &c : cases) {
      UI_SC_tbr_data_s *record = equip_faces(c.face_default, c.offered);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->face_rule, c.rule) << c.face_default;
      EXPECT_EQ(record->face_default_bit, c.default_bit) << c.face_default;
      std::vector<std::string> labels(record->face_methods_table.labels,
                                      record->face_methods_table.labels + record->face_methods_table.n_methods);
      EXPECT_EQ(labels, c.labels) << c.face_default;
      EXPECT_EQ(record->wireframe_methods_table.n_methods, 0);
    }
    // A face default of 0 switches face rules off whatever is offered.
    UI_SC_data_s off = data(0, 0xff, 0x01, 0x01, UI_SC_KIND_EDGES);
    UI_SC_enable_collectors(&off);
    EXPECT_EQ(sc::record_of(context_)->face_methods_table.n_methods, 0);
  });
}

TEST_F(SelIntentTest, FeatureCurvesNeedMoreThanEdges) {
  session([&] {
    // With Feature Edges as the default and edges alone, that rule is neither in the wireframe
    // table nor chosen; adding curves to the kinds brings in both.
    for (std::uint32_t kinds : {UI_SC_KIND_EDGES, UI_SC_KIND_EDGES | UI_SC_KIND_CURVES}) {
      UI_SC_data_s d = data(0, 0, UI_SC_SECTION_FEATURE_EDGES, 0x3ff, kinds);
      UI_SC_enable_collectors(&d);
      const UI_SC_tbr_data_s *record = sc::record_of(context_);
      // table_entry_of gives a negative index for a rule the table lacks.
      const bool offered = sc::table_entry_of(record->wireframe_methods_table, UI_SC_CURVE_FEATURE) >= 0;
      EXPECT_EQ(offered, kinds != UI_SC_KIND_EDGES);
      EXPECT_EQ(record->curve_rule == UI_SC_CURVE_FEATURE, kinds != UI_SC_KIND_EDGES);
    }
  });
}

TEST_F(SelIntentTest, PersistentContextIsEquippedOnceUntilAnotherContextIs) {
  session([&] {
    // Enabling the same data on the persistent context twice keeps its record; equipping context_
    // in between makes the next enable build a new one.
    KVUI_selection_s *persistent = SEL_ask_persistent_context();
    UI_SC_data_s d = data(0x01, 0x01, 0, 0, UI_SC_KIND_FACES, persistent);
    UI_SC_enable_collectors(&d);
    UI_SC_tbr_data_s *first = sc::record_of(persistent);
    UI_SC_enable_collectors(&d);
    EXPECT_EQ(sc::record_of(persistent), first);
    equip_faces(0x01);
    UI_SC_enable_collectors(&d);
    EXPECT_NE(sc::record_of(persistent), first);

    // Disabling one of the two leaves the toolbar available; the second not.
    UI_SC_disable_collectors(context_);
    // The toolbar stays available while the persistent context is still equipped, even though
    // context_ has lost its record.
    EXPECT_TRUE(sc::module().available);
    EXPECT_FALSE(UI_SC_does_collector_data_exist(context_));
    UI_SC_disable_collectors(persistent);
    EXPECT_FALSE(sc::module().available);
  });
}

TEST_F(SelIntentTest, FaceRulesWidenAPickedFace) {
  session([&] {
    // Each case picks the top: Single Face selects the top alone with no rule data, Body Faces
    // selects all six faces, and Adjacent Faces selects the four sides but not the top itself.
    struct case_s {
      std::uint32_t rule_bit;
      int result;
      std::vector<tag_t> selected;
      int kind; // rule kind on each member, -1 none
    } const cases[] = {
        {UI_SC_FACE_SINGLE_BIT, UI_SC_REPORT, faces_of({TOP}), -1},
        {UI_SC_FACE_BODY_BIT, UI_SC_REPORT, faces_of({TOP, BOTTOM, FRONT, RIGHT, BACK, LEFT}), SC_FACE_BODY_FACES},
        {UI_SC_FACE_ADJACENT_BIT, UI_SC_REPORT, faces_of({FRONT, RIGHT, BACK, LEFT}), SC_FACE_ADJACENT_FACES},
    };
    for (const case_s &c : cases) {
      // Emptied before each case so the comparison sees only what this rule selected.
      SEL_free_list(&context_->selected_list, false);
      equip_faces(c.rule_bit);
      EXPECT_EQ(pick(face(TOP), 2), c.result) << c.rule_bit;
      const std::vector<tag_t> got = selected();
      EXPECT_EQ(got, c.selected) << c.rule_bit;
      // Every member of one rule carries the same kind.
      for (tag_t member : got)
        EXPECT_EQ(rule_kind_of(member), c.kind) << c.rule_bit << " member " << member;
    }
    // An edge is no face: the engine goes on as usual.
    EXPECT_EQ(pick(edge(AB), 3), UI_SC_DONT_CARE);
  });
}

TEST_F(SelIntentTest, RuleFilterRefusalsAreNotSelected) {
  session([&] {
    // Body Faces from the top with the bottom refused gives five faces, and the log shows the
    // filter was asked under the body rule's kind.
    equip_faces(UI_SC_FACE_BODY_BIT);
    g_filter.refuse = face(BOTTOM);
    EXPECT_EQ(pick(face(TOP), 2), UI_SC_REPORT);
    EXPECT_EQ(selected(), faces_of({TOP, FRONT, RIGHT, BACK, LEFT}));
    EXPECT_NE(std::find(g_filter.kinds.begin(), g_filter.kinds.end(), SC_FACE_BODY_FACES), g_filter.kinds.end());

    // The filter is consulted under Single Face too: picking the refused bottom gives DONT_REPORT
    // and selects nothing.
    SEL_free_list(&context_->selected_list, false);
    equip_faces(UI_SC_FACE_SINGLE_BIT);
    EXPECT_EQ(pick(face(BOTTOM), 2), UI_SC_DONT_REPORT);
    EXPECT_TRUE(selected().empty());
  });
}

TEST_F(SelIntentTest, EdgeRulesCollectFromTheBody) {
  session([&] {
    // From edge AB, Body Edges takes all 12 edges of the box and the vertex rule takes 3. Face
    // Edges from the top takes its 4 boundary edges. Single and Connected without Chain Between
    // keep the pick alone, with no rule data.
    struct case_s {
      std::uint32_t rule_bit;
      tag_t picked;
      std::size_t count;
      int kind;
    } const cases[] = {
        {UI_SC_SECTION_BODY_EDGES, edge(AB), 12, SC_EDGE_BODY_EDGES},
        {UI_SC_SECTION_FACE_EDGES, face(TOP), 4, SC_EDGE_BOUNDARY_EDGES},
        {UI_SC_CURVE_VERTEX_BIT, edge(AB), 3, SC_EDGE_VERTEX_EDGES},
        {UI_SC_SECTION_SINGLE, edge(AB), 1, -1},
        // Connected edges without Chain Between: the picked edge alone.
        {UI_SC_SECTION_CONNECTED, edge(AB), 1, -1},
    };
    for (const case_s &c : cases) {
      SEL_free_list(&context_->selected_list, false);
      equip_edges(c.rule_bit);
      // Subtype 2 only for the top face, 3 for the edges.
      EXPECT_EQ(pick(c.picked, c.picked == face(TOP) ? 2 : 3), UI_SC_REPORT) << c.rule_bit;
      const std::vector<tag_t> got = selected();
      EXPECT_EQ(got.size(), c.count) << c.rule_bit;
      // Guarded because back() needs a member; only the last member's kind is checked.
      if (!got.empty()) {
        EXPECT_EQ(rule_kind_of(got.back()), c.kind) << c.rule_bit;
      }
    }
    // A face goes only to Face Edges; Single Curve leaves it to the engine.
    EXPECT_EQ(pick(face(TOP), 2), UI_SC_DONT_CARE);
  });
}

TEST_F(SelIntentTest, AnyResolvesByTheObjectAndTheAnySectionTypes) {
  session([&] {
    // A face resolves to Face Edges only when Face Edges is among any_section_types; with 0 it
    // resolves to Single Curve, as an edge always does here.
    struct case_s {
      std::uint32_t any_types;
      tag_t entity;
      int resolved;
    } const cases[] = {
        {UI_SC_SECTION_FACE_EDGES, face(TOP), UI_SC_CURVE_FACE_EDGES},
        {0, face(TOP), UI_SC_CURVE_SINGLE},
        {UI_SC_SECTION_FACE_EDGES, edge(AB), UI_SC_CURVE_SINGLE},
    };
    for (const case_s &c : cases) {
      // Re-enabled in each case so that each any_section_types value is read afresh.
      UI_SC_data_s d = data(0, 0, UI_SC_SECTION_ANY, 0x3ff, UI_SC_KIND_EDGES | UI_SC_KIND_FACES);
      d.any_section_types = c.any_types;
      UI_SC_enable_collectors(&d);
      EXPECT_EQ(UI_SC_resolve_curve_method(sc::record_of(context_), c.entity), c.resolved) << c.any_types;
    }
    // Any without Face Edges on a face: Single Curve, which does not take faces.
    UI_SC_data_s plain = data(0, 0, UI_SC_SECTION_ANY, 0x3ff, UI_SC_KIND_EDGES | UI_SC_KIND_FACES);
    UI_SC_enable_collectors(&plain);
    EXPECT_EQ(pick(face(TOP), 2), UI_SC_DONT_CARE);

    // Face Any resolves through the global face rule.
    UI_SC_tbr_data_s *record = equip_faces(UI_SC_FACE_ANY_BIT | UI_SC_FACE_BODY_BIT, 0xff);
    EXPECT_EQ(UI_SC_resolve_face_method(record), UI_SC_FACE_BODY);
  });
}

TEST_F(SelIntentTest, DeselectingOneMemberKeepsTheRestAsSingleFaces) {
  session([&] {
    equip_faces(UI_SC_FACE_BODY_BIT);
    ASSERT_EQ(pick(face(TOP), 2), UI_SC_REPORT);
    // Built afresh, this object carries no tool data, so only the one member leaves; the next test
    // passes a candidate that carries the rule.
    SEL_selected_object_s one = object(face(FRONT), 70, 2);
    EXPECT_EQ(UI_SC_process_deselection(context_, &one), UI_SC_REPORT);
    EXPECT_EQ(selected(), faces_of({TOP, BOTTOM, RIGHT, BACK, LEFT}));
    // The five that remain lose the body rule: each now carries a dumb-faces rule whose first
    // input lists all five, that is 6 faces less the one deselected.
    for (tag_t member : selected()) {
      SEL_selected_object_s *entry = nullptr;
      ASSERT_TRUE(SEL_find_in_list(&context_->selected_list, member, &entry));
      const auto *rule = static_cast<UI_SC_rule_data_s *>(entry->tool_data);
      ASSERT_NE(rule, nullptr);
      EXPECT_EQ(rule->rule_kinds[0], SC_FACE_DUMB_FACES);
      EXPECT_EQ(rule->rule_inputs[0].entities.count, 5);
    }
    // Only the deselected face reaches the deselected list, not the rest of the old rule.
    EXPECT_EQ(tags(&context_->deselected_list), std::vector<tag_t>{face(FRONT)});
  });
}

TEST_F(SelIntentTest, DeselectingWithRuleDataTakesTheWholeRule) {
  session([&] {
    equip_faces(UI_SC_FACE_BODY_BIT);
    ASSERT_EQ(pick(face(TOP), 2), UI_SC_REPORT);
    SEL_selected_object_s *entry = nullptr;
    ASSERT_TRUE(SEL_find_in_list(&context_->selected_list, face(LEFT), &entry));
    SEL_selected_object_s candidate = *entry; // the candidate carries the rule
    // With the rule's data on the candidate, the whole rule goes: nothing stays selected and all 6
    // faces reach the deselected list.
    EXPECT_EQ(UI_SC_process_deselection(context_, &candidate), UI_SC_REPORT);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(tags(&context_->deselected_list).size(), 6u);
  });
}

TEST_F(SelIntentTest, RegionTakesBoundaryPicksInAContextOfItsOwn) {
  session([&] {
    UI_SC_tbr_data_s *record = equip_faces(UI_SC_FACE_REGION_BIT);
    // Region waits for a seed as soon as it is equipped.
    ASSERT_EQ(record->awaiting_seed, 1);
    // The seed is not reported. Instead it opens a further context, which becomes current, shows
    // the seed and marks further picks as pending.
    EXPECT_EQ(pick(face(FRONT), 2), UI_SC_DONT_REPORT);
    KVUI_selection_s *further = record->mpicks_context;
    ASSERT_NE(further, nullptr);
    EXPECT_EQ(SEL_ask_current_selection_context(), further);
    EXPECT_EQ(tags(&further->selected_list), std::vector<tag_t>{face(FRONT)}); // the seed, shown
    EXPECT_EQ(sc::module().options.further_picks_pending, 1);
    // The filter refuses a pick again; opening again changes nothing.
    EXPECT_FALSE(UI_SC_candidate_filter(face(FRONT), context_));
    UI_SC_enable_mpicks(nullptr);
    EXPECT_EQ(record->mpicks_context, further);

    // A face of the seed's body may bound the region.
    tag_t boundary = face(TOP);
    // The boundary filter callback accepts the top, a face of the seed's body, by returning 1.
    EXPECT_EQ(sc::mpicks_filter_cb(&boundary, nullptr, further->appl_data, further), 1);
    // Boundary faces top and bottom, then the context ends: the region runs once.
    for (int f : {TOP, BOTTOM}) {
      SEL_selected_object_s boundary = object(face(f), 70, 2);
      SEL_add_to_list(&further->selected_list, &boundary);
    }
    // Simulates a single select gesture in the further context; the callback leaves that context
    // current, unlike the chain's end pick.
    further->g = SELECT_SINGLE;
    KVUI_DIALOG_PICK_CB_s gesture{0, further};
    sc::mpicks_sel_cb(nullptr, further->appl_data, &gesture);
    EXPECT_EQ(SEL_ask_current_selection_context(), further); // any number of boundary faces
    // Popping the further context runs the region: bounded by top and bottom, the seed FRONT
    // widens to the four sides, and the record waits for the next seed.
    SEL_pop_current_selection(further);
    EXPECT_EQ(record->mpicks_context, nullptr);
    EXPECT_EQ(selected(), faces_of({FRONT, RIGHT, BACK, LEFT}));
    EXPECT_EQ(rule_kind_of(face(FRONT)), SC_FACE_REGION_FACES);
    EXPECT_EQ(record->awaiting_seed, 1);
  });
}

TEST_F(SelIntentTest, RegionWithTheSeedAloneSelectsTheSeedWithoutRule) {
  session([&] {
    UI_SC_tbr_data_s *record = equip_faces(UI_SC_FACE_REGION_BIT);
    ASSERT_EQ(pick(face(FRONT), 2), UI_SC_DONT_REPORT);
    // Popping right after the seed runs no region, so FRONT is selected alone and without rule
    // data.
    SEL_pop_current_selection(record->mpicks_context);
    EXPECT_EQ(selected(), faces_of({FRONT}));
    EXPECT_EQ(rule_kind_of(face(FRONT)), -1);
  });
}

TEST_F(SelIntentTest, SinglePickTestTakesTheSeedAlone) {
  session([&] {
    UI_SC_data_s d = data(UI_SC_FACE_REGION_BIT, 0x7f, 0, 0, UI_SC_KIND_FACES);
    // A single-pick test that answers 1 for every pick makes Region take the seed alone, reported
    // at once and with no further context.
    d.single_pick_test = [](SEL_selected_object_s *, void *) { return 1; };
    UI_SC_enable_collectors(&d);
    EXPECT_EQ(pick(face(FRONT), 2), UI_SC_REPORT);
    EXPECT_EQ(sc::record_of(context_)->mpicks_context, nullptr);
    EXPECT_EQ(selected(), faces_of({FRONT}));
  });
}

TEST_F(SelIntentTest, ChainBetweenRunsOnceFromStartToEnd) {
  session([&] {
    UI_SC_data_s d = data(0, 0, UI_SC_SECTION_CONNECTED, 0x3ff, UI_SC_KIND_EDGES);
    d.options.chain_between = 1;
    UI_SC_enable_collectors(&d);
    UI_SC_tbr_data_s *record = sc::record_of(context_);
    // Connected with chain_between set waits for a start edge.
    ASSERT_EQ(record->awaiting_seed, 1);
    // The start opens a further context, and the status area asks for the end edge.
    EXPECT_EQ(pick(edge(AB), 3), UI_SC_DONT_REPORT);
    KVUI_selection_s *further = record->mpicks_context;
    ASSERT_NE(further, nullptr);
    EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Select end edge of connected chain");

    // Adding CD as the end and sending a select gesture runs the chain once from AB to CD. AB then
    // carries the chain-edges kind, and a new seed is awaited.
    SEL_selected_object_s end = object(edge(CD), 70, 3);
    SEL_add_to_list(&further->selected_list, &end);
    further->g = SELECT_SINGLE;
    KVUI_DIALOG_PICK_CB_s gesture{0, further};
    sc::mpicks_sel_cb(nullptr, further->appl_data, &gesture); // the end closes the context
    EXPECT_EQ(record->mpicks_context, nullptr);
    const std::vector<tag_t> got = selected();
    EXPECT_NE(std::find(got.begin(), got.end(), edge(AB)), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), edge(CD)), got.end());
    EXPECT_EQ(rule_kind_of(edge(AB)), SC_EDGE_CHAIN_EDGES);
    EXPECT_EQ(record->awaiting_seed, 1);
  });
}

TEST_F(SelIntentTest, DeselectingTheStartForgetsTheChainPicks) {
  session([&] {
    UI_SC_data_s d = data(0, 0, UI_SC_SECTION_CONNECTED, 0x3ff, UI_SC_KIND_EDGES);
    d.options.chain_between = 1;
    UI_SC_enable_collectors(&d);
    UI_SC_tbr_data_s *record = sc::record_of(context_);
    ASSERT_EQ(pick(edge(AB), 3), UI_SC_DONT_REPORT);
    KVUI_selection_s *further = record->mpicks_context;
    ASSERT_NE(further, nullptr);
    // Simulates the user deselecting the start inside the further context: a copy without tool
    // data goes to the deselected list, and the edge leaves the selected list before the deselect
    // gesture is sent.
    SEL_selected_object_s *start = nullptr;
    ASSERT_TRUE(SEL_find_in_list(&further->selected_list, edge(AB), &start));
    SEL_selected_object_s gone = *start;
    gone.tool_data = nullptr;
    SEL_add_to_list(&further->deselected_list, &gone);
    SEL_find_and_remove_from_list(&further->selected_list, edge(AB));
    further->g = DESELECT_SINGLE;
    KVUI_DIALOG_PICK_CB_s gesture{0, further};
    sc::mpicks_sel_cb(nullptr, further->appl_data, &gesture);
    // The chain is dropped: the context is closed, nothing is selected, a seed is awaited again
    // and the pick count is back to 0.
    EXPECT_EQ(record->mpicks_context, nullptr);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(record->awaiting_seed, 1);
    EXPECT_EQ(record->n_picks, 0);
  });
}

TEST_F(SelIntentTest, PopupRuleChangeWithoutAnUndoMarkLeavesTheSectionAlone) {
  session([&] {
    UI_SC_tbr_data_s *record = equip_edges(UI_SC_SECTION_BODY_EDGES);
    SC_section_s *section = nullptr;
    // A section holding one dumb-edges rule on AB, so the pop-up has a section to edit.
    ASSERT_EQ(SC_section_create(1, 0.01, 0.0095, 0.5, &section), 0);
    const SC_tag_t picked[1] = {edge(AB)};
    QJ_SC_input_data_s input;
    SC_init_input_data(SC_EDGE_DUMB_EDGES, &input);
    input.entities = {1, picked};
    const int kind = SC_EDGE_DUMB_EDGES;
    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(SC_section__add_rules_to_section(section, 1, &kind, &input, 0.0095, 0.01, 0.5, 0, 0, edge(AB),
                                               origin, true, false, 0),
              0);
    ASSERT_EQ(pick(edge(AB), 3), UI_SC_REPORT);
    // The section is attached to the record after the pick. The selection is then kept as the
    // baseline that the failed change must leave untouched.
    record->section_obj = section;
    const std::vector<tag_t> before = selected();

    SEL_selected_object_s under = object(edge(AB), 70, 3);
    DYN_POP_manager_list_s *list = nullptr;
    UI_SC_process_popup(context_, 1, &under, nullptr, &list);
    ASSERT_NE(list, nullptr);
    DYN_POP_item_s *single = nullptr;
    for (DYN_POP_item_s *item = list->first; item != nullptr; item = item->next)
      if (std::string(item->label) == "Single Curve")
        single = item;
    ASSERT_NE(single, nullptr);
    // The gesture set here must survive the failed change.
    context_->g = KVUI_PRE_SELECT;
    constexpr int MARK_FAILURE = 660001;
    // Undo marks now raise MARK_FAILURE, and raised() returns the code that the Single Curve
    // callback raised.
    UNDO__fail_marks(MARK_FAILURE);
    EXPECT_EQ(raised([&] { single->callback(single->id, single->client_data, nullptr); }), MARK_FAILURE);
    // Marks work again before cleanup.
    UNDO__fail_marks(0);
    DYN_POP_free_list(list);
    // After the raise no section edit stays open, the gesture and the selection are as before, and
    // awaiting_seed is still 0.
    EXPECT_EQ(record->editing_section, 0);
    EXPECT_EQ(context_->g, KVUI_PRE_SELECT);
    EXPECT_EQ(selected(), before);
    EXPECT_EQ(record->awaiting_seed, 0);
    // Detached before deletion so the record keeps no pointer to the freed section.
    record->section_obj = nullptr;
    SC_section_delete(section);
  });
}

TEST_F(SelIntentTest, CueAndCursor) {
  session([&] {
    equip_faces(UI_SC_FACE_BODY_BIT);
    SEL_selected_object_s top = object(face(TOP), 70, 2);
    char *text = nullptr;
    bool own = false;
    // The pre-selection cue on the top names the rule first; anything after the name must follow
    // "Body Faces : ".
    ASSERT_TRUE(UI_SC_get_selection_cue(context_, &top, 2, &text, &own));
    ASSERT_NE(text, nullptr);
    // rfind from position 0 tests for the prefix.
    EXPECT_EQ(std::string(text).rfind("Body Faces", 0), 0u) << text;
    if (std::string(text) != "Body Faces") {
      EXPECT_EQ(std::string(text).substr(0, 13), "Body Faces : ");
    }
    // The cue text is freed with SM_free; the own flag is not checked.
    SM_free(text);

    ASSERT_EQ(pick(face(TOP), 2), UI_SC_REPORT);
    SEL_selected_object_s *member = nullptr;
    ASSERT_TRUE(SEL_find_in_list(&context_->selected_list, face(LEFT), &member));
    // With a pre-deselect gesture on a member of a rule, the cue says the whole intent goes, which
    // matches the whole-rule deselection.
    context_->g = KVUI_PRE_DESEL;
    ASSERT_TRUE(UI_SC_get_selection_cue(context_, member, 1, &text, &own));
    EXPECT_STREQ(text, "All of Intent");
    SM_free(text);

    // The command context under Body Faces gives cursor 7, while the persistent context equipped
    // with the same rule gives 0.
    EXPECT_EQ(UI_SC_ask_cursor_cdec(context_), 7);
    UI_SC_data_s d = data(UI_SC_FACE_BODY_BIT, 0x7f, 0, 0, UI_SC_KIND_FACES, SEL_ask_persistent_context());
    UI_SC_enable_collectors(&d);
    EXPECT_EQ(UI_SC_ask_cursor_cdec(SEL_ask_persistent_context()), 0);
  });
}

TEST_F(SelIntentTest, PopupOffersTheOtherRulesThatSuitAFace) {
  session([&] {
    equip_faces(UI_SC_FACE_BODY_BIT, 0xff);
    ASSERT_EQ(pick(face(TOP), 2), UI_SC_REPORT);
    // With 0xff offered and Body Faces current, the pop-up on the top lists five rules in table
    // order, leaving out Region, Tangent Region and Any.
    ASSERT_TRUE(UI_SC_can_process_popup(context_));
    SEL_selected_object_s under = object(face(TOP), 70, 2);
    DYN_POP_manager_list_s *list = nullptr;
    UI_SC_process_popup(context_, 1, &under, nullptr, &list);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> labels;
    for (DYN_POP_item_s *item = list->first; item != nullptr; item = item->next)
      labels.push_back(item->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Single Face", "Tangent Faces", "Body Faces", "Adjacent Faces",
                                                 "Feature Faces"}));
    // Choosing Adjacent Faces re-applies it to the face.
    for (DYN_POP_item_s *item = list->first; item != nullptr; item = item->next)
      if (std::string(item->label) == "Adjacent Faces")
        item->callback(item->id, item->client_data, nullptr);
    DYN_POP_free_list(list);
    // The body's rule goes as a whole; the faces around the top come in.
    EXPECT_EQ(selected(), faces_of({FRONT, RIGHT, BACK, LEFT}));
    EXPECT_EQ(rule_kind_of(face(FRONT)), SC_FACE_ADJACENT_FACES);
    EXPECT_EQ(sc::record_of(context_)->face_rule, UI_SC_FACE_ADJACENT);

    // A table of one entry offers no pop-up.
    SEL_free_list(&context_->selected_list, false);
    equip_faces(UI_SC_FACE_BODY_BIT, UI_SC_FACE_BODY_BIT);
    ASSERT_EQ(pick(face(TOP), 2), UI_SC_REPORT);
    UI_SC_process_popup(context_, 1, &under, nullptr, &list);
    EXPECT_EQ(list, nullptr);
  });
}

TEST_F(SelIntentTest, ComboIndexOutsideTheTableKeepsTheRule) {
  session([&] {
    // 0x13 offers bits 0x01, 0x02 and 0x10, that is Single, Region and Body, at positions 0, 1 and
    // 2.
    UI_SC_tbr_data_s *record = equip_faces(UI_SC_FACE_BODY_BIT, 0x13);
    auto *box = static_cast<TBR_combobox_s *>(sc::module().face_combo);
    ASSERT_NE(box, nullptr);
    // Positions 3, -1 and 1<<20 lie outside the three entries and leave Body in place.
    for (int position : {3, -1, 1 << 20}) {
      UICOM_toolbar_combobox_cb_data_t chosen{1, position, nullptr, nullptr};
      box->value_cb(box, box->client_data, &chosen);
      EXPECT_EQ(record->face_rule, UI_SC_FACE_BODY) << position;
    }
    // Position 1 picks Region: the record then waits for a seed, and the module's option takes the
    // Region bit.
    UICOM_toolbar_combobox_cb_data_t chosen{1, 1, nullptr, nullptr};
    box->value_cb(box, box->client_data, &chosen);
    EXPECT_EQ(record->face_rule, UI_SC_FACE_REGION);
    EXPECT_EQ(record->awaiting_seed, 1);
    EXPECT_EQ(sc::module().options.face_rule, UI_SC_FACE_REGION_BIT);
  });
}

TEST_F(SelIntentTest, FreeingThePoolLeavesNothingPointingIntoIt) {
  session([&] {
    UI_SC_tbr_data_s *record = equip_faces(UI_SC_FACE_REGION_BIT);
    ASSERT_EQ(pick(face(FRONT), 2), UI_SC_DONT_REPORT); // a multiple-picks context open
    KVUI_selection_s *further = record->mpicks_context;
    ASSERT_NE(further, nullptr);
    // Reasons other than 3, or the skip switch, free nothing.
    UI_SC_free_all(2);
    UI_SC_skip_free_all(true);
    UI_SC_free_all(3);
    EXPECT_EQ(sc::record_of(context_), record);
    // Switched off again; otherwise the next reason-3 call would free nothing either.
    UI_SC_skip_free_all(false);

    // Both contexts lose their record, and the pop-up records go too.
    UI_SC_free_all(3);
    EXPECT_EQ(context_->sc_data, nullptr);
    EXPECT_EQ(further->sc_data, nullptr);
    EXPECT_EQ(sc::module().popup_records, nullptr);
    // The hooks see no record; ending the picks context touches nothing freed.
    EXPECT_EQ(pick(face(TOP), 2), UI_SC_DONT_CARE);
    SEL_pop_current_selection(further);
    // The next allocation makes the pool afresh.
    UI_SC_tbr_data_s *fresh = equip_faces(UI_SC_FACE_BODY_BIT);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pick(face(TOP), 2), UI_SC_REPORT);
  });
}

} // namespace
