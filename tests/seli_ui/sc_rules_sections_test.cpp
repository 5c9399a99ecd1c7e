// The rules behind a selection list, collectors and their suggested section
// types, tolerance changes, and edits of a section that must leave it (and
// the undo list) as it was when they fail.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "basesvc/memory/sm.h"
#include "datakeep/undo.h"
#include "featmodel/sc/collectors.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sections.h"
#include "headless/headless_boxes.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include <kvui/git.h>
#include <kvui/git_vocabulary.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_intent_sections.h>

namespace {

// A box body 100 (faces 101..106, edges 107..118), curves 10, 11, 12 end to
// end, a point 70.
std::string sections_model() {
  std::string m = "part 1\nview 1 -1000 -1000 2000 2000 work\n";
  m += solids_fixture::box(100, 0, 0, 0, 50, 50, 50);
  m += "object 10 type=3 line=200,0,0,300,0,0\n";
  m += "object 11 type=3 line=300,0,0,400,0,0\n";
  m += "object 12 type=3 line=400,0,0,400,100,0\n";
  m += "object 70 type=2 point=500,0,0\n";
  m += "object 71 type=2 point=300,0,0\n";
  return m;
}

constexpr tag_t BODY = 100;
constexpr tag_t TOP_FACE = BODY + solids_fixture::TOP;
constexpr tag_t EDGE_AB = BODY + solids_fixture::AB;

// Before each test runs, the kvui stubs are registered, the UI is marked as up, the model is
// loaded and started, and list_ is an empty selection list. TearDown frees that list before the
// base fixture tears down.
class ScRulesTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    STUB_register_kvui();
    MT__set_ui_up(true);
    load(sections_model().c_str());
    start();
    SEL_initialize_selection_list(&list_);
  }
  void TearDown() override {
    SEL_free_list(&list_, false);
    SelectionTest::TearDown();
  }

  // Picks a tag into list_ with the given rule data on tool_data. A null rule means the object was
  // picked alone, and group() reports such picks as one-by-one rules of their kind.
  void pick(tag_t tag, UI_SC_rule_data_s *rule = nullptr) {
    SEL_selected_object_s object{};
    SEL_initialize_selected_object_full(&object, tag);
    object.tool_data = rule;
    SEL_add_to_list(&list_, &object);
  }

  struct grouped_s {
    std::vector<int> kinds;
    std::vector<std::vector<tag_t>> entities; // of the list kinds
  };
  // Runs UI_SC_rules_from_list over list_ with all four options false. It copies each rule's kind
  // and entity tags into plain vectors, then hands the arrays the call allocated back to
  // UI_SC_free_rule_inputs, so tests compare values and own nothing. A count of 0 gives empty
  // vectors.
  grouped_s group() {
    grouped_s out;
    int count = 0;
    int *kinds = nullptr;
    QJ_SC_input_data_s *inputs = nullptr;
    const UI_SC_rules_options_s options{false, false, false, false};
    EXPECT_EQ(UI_SC_rules_from_list(&list_, &options, &count, nullptr, &kinds, &inputs), 0);
    for (int i = 0; i < count; ++i) {
      out.kinds.push_back(kinds[i]);
      const SC_entities_input_s &e = inputs[i].entities;
      out.entities.emplace_back(e.tags, e.tags + e.count);
    }
    UI_SC_free_rule_inputs(count, kinds, inputs);
    return out;
  }

  // The rule data of a chain discovered from the seed (the chain's only rule).
  static UI_SC_rule_data_s *chain_rule(tag_t seed) {
    int count = 0, n_rules = 0;
    tag_t *entities = nullptr;
    std::uint8_t closed = 0;
    UI_SC_chain_rule_s *rules = nullptr;
    UI_SC_discover_chains(seed, UI_SC_CHAIN_STRAIGHTEST, true, 0.01, 5, nullptr, nullptr, &count, &entities,
                          &closed, &n_rules, &rules);
    SM_free(entities);
    EXPECT_EQ(n_rules, 1);
    UI_SC_rule_data_s *rule = n_rules > 0 ? rules[0].rule : nullptr;
    if (n_rules > 0)
      rules[0].rule = nullptr; // kept by the caller's objects
    UI_SC_free_chain_rules(n_rules, rules);
    return rule;
  }

  // Counts the visible plus invisible undo marks. Tests compare the count before and after a step
  // to see that the step left no mark behind.
  static int marks() {
    const UNDO_mark_t *list = nullptr;
    int visible = 0, invisible = 0;
    UNDO_KV_ask_mark_list(UNDO_KV_VISIBLE_LIST, &list, &visible);
    UNDO_KV_ask_mark_list(UNDO_KV_INVISIBLE_LIST, &list, &invisible);
    return visible + invisible;
  }

  // Creates a section in the work part with distance 0.01, chaining 0.0095 and angle 5.
  // SC_section_ask_tolerances returns them in that order, and the tolerance test below starts from
  // these values.
  static SC_section_s *new_section() {
    SC_section_s *section = nullptr;
    EXPECT_EQ(SC_section_create(PART_ask_work_part(), 0.01, 0.0095, 5, &section), 0);
    return section;
  }

  static std::vector<SC_tag_t> output(SC_section_s *section) {
    std::vector<SC_tag_t> out;
    SC_section_ask_output(section, &out);
    return out;
  }

  SEL_list_s list_{};
};

// Five objects picked alone come back as three one-by-one rules. The rules are ordered edges, then
// curves, then faces, whatever the pick order. Within a rule, pick order is kept, so point 70
// joins the curve rule between 10 and 11.
TEST_F(ScRulesTest, ObjectsPickedOneByOneMakeEdgeThenCurveThenFaceRules) {
  pick(10);
  pick(EDGE_AB);
  pick(70);
  pick(TOP_FACE);
  pick(11);
  const grouped_s rules = group();
  EXPECT_EQ(rules.kinds, (std::vector<int>{SC_EDGE_DUMB_EDGES, SC_CURVE_DUMB_CURVES, SC_FACE_DUMB_FACES}));
  ASSERT_EQ(rules.entities.size(), 3u);
  EXPECT_EQ(rules.entities[0], std::vector<tag_t>{EDGE_AB});
  EXPECT_EQ(rules.entities[1], (std::vector<tag_t>{10, 70, 11}));
  EXPECT_EQ(rules.entities[2], std::vector<tag_t>{TOP_FACE});
}

// Two discoveries from seed 10 give rule data for the same chain. Curve 11 is picked with the
// second one and is a member of that chain, yet group() reports the chain once. That single rule
// carries the chain's own entities and comes before 12, which was picked alone between the two.
TEST_F(ScRulesTest, ObjectsOfOneRuleMakeOneRuleEvenWhenPickedTwice) {
  UI_SC_rule_data_s *first = chain_rule(10);
  UI_SC_rule_data_s *again = chain_rule(10); // the same rule, picked again
  ASSERT_NE(first, nullptr);
  ASSERT_NE(again, nullptr);
  pick(10, first);
  pick(12); // one by one
  pick(11, again);
  const grouped_s rules = group();
  // The chain's rule once, then the single curve picked alone.
  ASSERT_EQ(rules.kinds.size(), 2u);
  EXPECT_EQ(rules.kinds[0], first->rule_kinds[0]);
  const SC_entities_input_s &chain = first->rule_inputs[0].entities;
  EXPECT_EQ(rules.entities[0], std::vector<tag_t>(chain.tags, chain.tags + chain.count));
  EXPECT_EQ(rules.kinds[1], SC_CURVE_DUMB_CURVES);
  EXPECT_EQ(rules.entities[1], std::vector<tag_t>{12});
}

TEST_F(ScRulesTest, TangentSeedsWithoutAnEndMergeIntoOneRuleAppendedLast) {
  // Builds a tangent-edge input from a start, an optional end and an angle. It returns a copy made
  // by SC_copy_input_data, so every array slot can later go through SC_free_input_data.
  auto tangent = [](tag_t start, tag_t end, double angle) {
    QJ_SC_input_data_s input{};
    SC_init_input_data(SC_EDGE_TANGENT_EDGES, &input);
    input.chain.start = start;
    input.chain.end = end;
    input.chain.angle_tolerance = angle;
    input.chain.tangent = true;
    QJ_SC_input_data_s copy{};
    SC_copy_input_data(SC_EDGE_TANGENT_EDGES, &input, &copy);
    return copy;
  };
  const tag_t curve = 10;
  QJ_SC_input_data_s single{};
  SC_init_input_data(SC_CURVE_DUMB_CURVES, &single);
  single.entities.count = 1;
  single.entities.tags = &curve;
  QJ_SC_input_data_s single_copy{};
  SC_copy_input_data(SC_CURVE_DUMB_CURVES, &single, &single_copy);

  int kinds[] = {SC_EDGE_TANGENT_EDGES, SC_CURVE_DUMB_CURVES, SC_EDGE_TANGENT_EDGES, SC_EDGE_TANGENT_EDGES};
  // Worked example: the inputs are tangent 107 (no end, angle 1), dumb curve 10, tangent 108 (no
  // end, angle 2) and tangent 109→110 (angle 3). The count drops from 4 to 3. The curve comes
  // first and the ended chain 109→110 stays a tangent rule. The two endless seeds become one
  // multi-tangent rule, placed last, with starts 107 and 108.
  QJ_SC_input_data_s inputs[] = {tangent(107, 0, 1), single_copy, tangent(108, 0, 2), tangent(109, 110, 3)};
  const int count = UI_SC_merge_tangent_seeds(4, kinds, inputs);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(kinds[0], SC_CURVE_DUMB_CURVES);
  EXPECT_EQ(kinds[1], SC_EDGE_TANGENT_EDGES);
  EXPECT_EQ(inputs[1].chain.end, 110u);
  EXPECT_EQ(kinds[2], SC_EDGE_MULTI_TANGENT_EDGES);
  const SC_multi_tangent_input_s &merged = inputs[2].multi_tangent;
  EXPECT_EQ(std::vector<SC_tag_t>(merged.starts, merged.starts + merged.count), (std::vector<SC_tag_t>{107, 108}));
  EXPECT_EQ(merged.angle_tolerance, 2) << "the last rule taken gives the angle";
  // Only the count slots left by the merge are freed, each under the kind the merge gave it.
  for (int i = 0; i < count; ++i)
    SC_free_input_data(kinds[i], &inputs[i]);

  // Nothing to merge: the rules stay as they are.
  int plain_kinds[] = {SC_CURVE_DUMB_CURVES, SC_EDGE_TANGENT_EDGES};
  // A dumb curve next to a tangent chain that has both ends: with no endless seeds, the count
  // stays 2 and both kinds keep their places.
  QJ_SC_input_data_s plain[] = {single_copy, tangent(107, 108, 1)};
  // plain[0] is cleared and refilled by a fresh copy of single rather than kept from single_copy,
  // whose data already went through SC_free_input_data above.
  plain[0] = QJ_SC_input_data_s{};
  SC_copy_input_data(SC_CURVE_DUMB_CURVES, &single, &plain[0]);
  EXPECT_EQ(UI_SC_merge_tangent_seeds(2, plain_kinds, plain), 2);
  EXPECT_EQ(plain_kinds[0], SC_CURVE_DUMB_CURVES);
  EXPECT_EQ(plain_kinds[1], SC_EDGE_TANGENT_EDGES);
  for (int i = 0; i < 2; ++i)
    SC_free_input_data(plain_kinds[i], &plain[i]);
}

// Each row gives one rule to a fresh collector and checks both the suggested section type and the
// kind written back. A single curve suggests Single and two curves suggest Connected. The face
// rows expect the bare values 1 and 16 with collector kind 1, while every curve and edge row
// writes 2.
TEST_F(ScRulesTest, ACollectorSuggestsTheSectionTypeOfItsLastRule) {
  struct row_s {
    int kind;
    std::vector<tag_t> entities; // list kinds
    tag_t other;                 // body kinds, or a tangent chain's start
    int answer;
    int collector_kind;
  } rows[] = {
      {SC_CURVE_DUMB_CURVES, {10}, 0, UI_SC_SECTION_SINGLE, 2},
      {SC_CURVE_DUMB_CURVES, {10, 11}, 0, UI_SC_SECTION_CONNECTED, 2},
      {SC_EDGE_TANGENT_EDGES, {}, EDGE_AB, UI_SC_SECTION_TANGENT_CHAIN, 2},
      {SC_EDGE_BOUNDARY_EDGES, {TOP_FACE}, 0, UI_SC_SECTION_FACE_EDGES, 2},
      {SC_EDGE_BODY_EDGES, {}, BODY, UI_SC_SECTION_BODY_EDGES, 2},
      {SC_FACE_DUMB_FACES, {TOP_FACE}, 0, 1, 1},
      {SC_FACE_BODY_FACES, {}, BODY, 16, 1},
  };
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.kind);
    SC_tag_t tag = 0;
    ASSERT_EQ(JAX_SC_COLLECTOR_COLLECTION_create_collector(PART_ask_work_part(), &tag), 0);
    SC_collector_s *collector = SC_collector_of_tag(tag);
    QJ_SC_input_data_s input{};
    SC_init_input_data(row.kind, &input);
    // Tangent rows fill the chain input and rows with a body fill the body input. All other rows
    // point the entity list at the row's own vector, which stays alive for the replace call.
    if (row.kind == SC_EDGE_TANGENT_EDGES) {
      input.chain.start = row.other;
      input.chain.angle_tolerance = 5;
    } else if (row.other != 0) {
      input.body.body = row.other;
    } else {
      input.entities.count = static_cast<int>(row.entities.size());
      input.entities.tags = row.entities.data();
    }
    ASSERT_EQ(SC_collector_replace_rules(collector, 1, &row.kind, &input, false, false), 0);
    int kind = -1;
    EXPECT_EQ(UI_SC_collector_ask_suggested_type(collector, &kind), row.answer);
    EXPECT_EQ(kind, row.collector_kind);
  }
  int kind = -1;
  // A null collector still answers Single and writes kind 0. A null section answers Single and
  // clears both flags.
  EXPECT_EQ(UI_SC_collector_ask_suggested_type(nullptr, &kind), UI_SC_SECTION_SINGLE);
  EXPECT_EQ(kind, 0);
  bool first = true, second = true;
  EXPECT_EQ(UI_SC_section_ask_suggested_type(nullptr, &first, &second), UI_SC_SECTION_SINGLE);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

// The selection context's record and the UI data start with the same tolerances as new_section().
// Each array holds one real object next to a null, and both arrays are passed with a count of 2.
TEST_F(ScRulesTest, ToleranceChangesSkipValuesThatAreNoTolerance) {
  KVUI_selection_s context{};
  UI_SC_tbr_data_s record{};
  record.distance_tolerance = 0.01;
  record.chaining_tolerance = 0.0095;
  record.angle_tolerance = 5;
  context.sc_data = &record;
  UI_SC_data_s data{};
  data.sel_context = &context;
  data.distance_tolerance = 0.01;
  data.chaining_tolerance = 0.0095;
  data.angle_tolerance = 5;
  SC_section_s *section = new_section();
  SC_tag_t tag = 0;
  ASSERT_EQ(JAX_SC_COLLECTOR_COLLECTION_create_collector(PART_ask_work_part(), &tag), 0);
  SC_collector_s *collector = SC_collector_of_tag(tag);
  SC_collector_set_chaining_tolerance(collector, 0.0095);
  SC_section_s *sections[] = {section, nullptr};
  SC_collector_s *collectors[] = {nullptr, collector};

  // 0 and values below the slack are no change, nor is a value that is no
  // number; the angle still applies.
  UI_SC_process_tol_change(&data, 2, sections, 2, collectors, 0, std::numeric_limits<double>::quiet_NaN(), 3);
  double distance = 0, chaining = 0, angle = 0;
  SC_section_ask_tolerances(section, &distance, &chaining, &angle);
  EXPECT_DOUBLE_EQ(distance, 0.01);
  EXPECT_DOUBLE_EQ(chaining, 0.0095);
  EXPECT_DOUBLE_EQ(angle, 3);
  EXPECT_DOUBLE_EQ(data.distance_tolerance, 0.01);
  EXPECT_DOUBLE_EQ(record.chaining_tolerance, 0.0095);
  EXPECT_DOUBLE_EQ(record.angle_tolerance, 3);
  EXPECT_DOUBLE_EQ(SC_collector_ask_angle_tolerance(collector), 3);
  EXPECT_DOUBLE_EQ(SC_collector_ask_chaining_tolerance(collector), 0.0095);

  // Worked case: distance 0.02 applies everywhere, including the record. Chaining 1e-11 is below
  // the slack and leaves 0.0095 in place. Angle -1 leaves 3 in place, so a negative angle counts
  // as no change as well.
  UI_SC_process_tol_change(&data, 2, sections, 2, collectors, 0.02, 1e-11, -1);
  SC_section_ask_tolerances(section, &distance, &chaining, &angle);
  EXPECT_DOUBLE_EQ(distance, 0.02);
  EXPECT_DOUBLE_EQ(chaining, 0.0095);
  EXPECT_DOUBLE_EQ(angle, 3);
  EXPECT_DOUBLE_EQ(record.distance_tolerance, 0.02);

  // Without data only the sections and collectors change.
  UI_SC_process_tol_change(nullptr, 1, sections, 2, collectors, 0, 0.5, 0);
  EXPECT_DOUBLE_EQ(SC_collector_ask_chaining_tolerance(collector), 0.5);
  EXPECT_DOUBLE_EQ(record.chaining_tolerance, 0.0095);
}

// A rule built from 10, 10, 11 rebuilds the selection list with 10 and 11 once each, in first-seen
// order.
TEST_F(ScRulesTest, AListRebuiltFromRulesTakesEachEntityOnce) {
  const tag_t twice[] = {10, 10, 11};
  QJ_SC_input_data_s input{};
  SC_init_input_data(SC_CURVE_DUMB_CURVES, &input);
  input.entities.count = 3;
  input.entities.tags = twice;
  int error = 0;
  SC_s *rule = SC_create_rule(SC_CURVE_c, SC_CURVE_DUMB_CURVES, &input, 3, twice, false, &error);
  ASSERT_NE(rule, nullptr) << error;
  UI_SC_ask_selection_list_from_rules(1, &rule, &list_);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{10, 11}));
  SC_delete_rule(rule);
}

// Adding curve 10 gives output {10} and leaves the mark count unchanged. Adding the top face then
// gives five outputs: the curve and the face's four edges.
TEST_F(ScRulesTest, AddingOneEntityChoosesItsRuleAndUndoesAFailure) {
  SC_section_s *section = new_section();
  const int before = marks();
  EXPECT_TRUE(UI_SC_edit_add_entity(10, 0.01, false, false, section));
  EXPECT_EQ(output(section), std::vector<SC_tag_t>{10});
  EXPECT_EQ(marks(), before) << "the step's mark goes when the step succeeds";

  // A face gives its edges.
  EXPECT_TRUE(UI_SC_edit_add_entity(TOP_FACE, 0.01, true, false, section));
  EXPECT_EQ(output(section).size(), 5u);

  // A solid body that is no sheet is refused, shown and undone.
  HL_queue_answer("OK");
  const std::vector<SC_tag_t> kept = output(section);
  EXPECT_FALSE(UI_SC_edit_add_entity(BODY, 0.01, false, false, section));
  EXPECT_EQ(output(section), kept);
  EXPECT_EQ(marks(), before);
  const auto boxes = HL_ask_shown_boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().title, "Cannot add to section");
}

TEST_F(ScRulesTest, APointStepThatCannotSetItsMarkChangesNothing) {
  SC_section_s *section = new_section();
  // Setting marks is made to fail with the given code while the point step runs. raised() returns
  // the code the step raised. The failure is switched off again before anything else, so later
  // steps and the fixture can set marks.
  UNDO__fail_marks(1520009);
  int code = raised([&] { UI_SC_add_point_to_section(section, 70, 0.01); });
  UNDO__fail_marks(0);
  EXPECT_EQ(code, 1520009);
  EXPECT_TRUE(output(section).empty());
  EXPECT_TRUE(logged("Cannot set undo mark"));

  // Without a point the step ends at once, leaving no mark behind.
  const int before = marks();
  // A point tag of 0 makes the step return before any mark is set.
  UI_SC_add_point_to_section(section, 0, 0.01);
  EXPECT_EQ(marks(), before);
}


// What section completion tells the application, in order.
struct completion_seen_s {
  // Events in the order the callbacks ran: "added N" or "removed N", where N is the output size
  // after the change, and "done" when completion ends.
  std::vector<std::string> events;
};
void completion_changed(SC_section_s *section, tag_t, bool added, void *data) {
  std::vector<SC_tag_t> out;
  SC_section_ask_output(section, &out);
  static_cast<completion_seen_s *>(data)->events.push_back(std::string(added ? "added " : "removed ") +
                                                           std::to_string(out.size()));
}
void completion_done(SC_section_s *, void *data) { static_cast<completion_seen_s *>(data)->events.push_back("done"); }

// Adds a parent context for completing a section. It is a persistent allocation set to single
// selection, whose sc_data points at record_, and record_ allows curves, edges and points with the
// same tolerances as the section. TearDown clears sc_data before freeing the context's lists and
// the context itself, because record_ is a fixture member rather than part of that allocation.
class ScCompletionTest : public ScRulesTest {
protected:
  void SetUp() override {
    ScRulesTest::SetUp();
    parent_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(parent_, 1u << SELECT_SINGLE, 0, nullptr, nullptr, nullptr);
    parent_->g = KVUI_SELECT_SINGLE;
    record_.sel_context = parent_;
    record_.entity_kinds = UI_SC_KIND_CURVES | UI_SC_KIND_EDGES | UI_SC_KIND_POINTS;
    record_.distance_tolerance = 0.01;
    record_.chaining_tolerance = 0.0095;
    record_.angle_tolerance = 5;
    parent_->sc_data = &record_;
    section_ = new_section();
  }
  void TearDown() override {
    parent_->sc_data = nullptr;
    SEL__free_context_lists(parent_);
    SM_free(parent_);
    ScRulesTest::TearDown();
  }
  // Completes section_ from the parent's current selection, with both callbacks writing into
  // seen_. Every test below expects -2 from this call.
  int complete() {
    UI_SC_section_data_s data{};
    data.section = section_;
    data.parent_context = parent_;
    data.apply_current_selection = 1;
    data.changed_cb = completion_changed;
    data.done_cb = completion_done;
    data.client_data = &seen_;
    return UI_SC_complete_section(&data);
  }
  // Selects into the parent context's list, not into list_, because completion reads the parent's
  // selection.
  void select(tag_t tag) {
    SEL_selected_object_s object{};
    SEL_initialize_selected_object_full(&object, tag);
    SEL_add_to_list(&parent_->selected_list, &object);
  }
  KVUI_selection_s *parent_ = nullptr;
  UI_SC_tbr_data_s record_{};
  SC_section_s *section_ = nullptr;
  completion_seen_s seen_;
};

// Completing from 10 and 11 puts both into the section and empties the parent's list. It also
// opens a new current context whose own record points back at the parent and the section, and
// which has the output selected. Disabling restores the earlier context and clears
// completion_context. The only event reported is "done", because the first apply raises no change
// event.
TEST_F(ScCompletionTest, ASelectionGoesIntoTheSectionAndACompletionContextEditsItFurther) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    select(10);
    select(11);
    KVUI_selection_s *before = SEL_ask_current_selection_context();
    EXPECT_EQ(complete(), -2);
    EXPECT_EQ(output(section_), (std::vector<SC_tag_t>{10, 11}));
    EXPECT_TRUE(tags(&parent_->selected_list).empty()) << "the step's objects leave the parent's list";
    KVUI_selection_s *completion = SEL_ask_current_selection_context();
    ASSERT_NE(completion, before);
    ASSERT_EQ(record_.completion_context, completion);
    const auto *own = static_cast<const UI_SC_tbr_data_s *>(completion->sc_data);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->parent_context, parent_);
    EXPECT_EQ(own->section_obj, section_);
    EXPECT_EQ(tags(&completion->selected_list), (std::vector<tag_t>{10, 11})) << "the output is selected there";

    UI_SC_disable_section();
    EXPECT_EQ(SEL_ask_current_selection_context(), before);
    EXPECT_EQ(record_.completion_context, nullptr);
    EXPECT_EQ(seen_.events, std::vector<std::string>{"done"});
  });
}

// The test does by hand what the engine does on deselection. It copies the listed object without
// its tool_data, moves it to the deselected list, sets a single-deselect gesture and reports it.
// The section then drops 11, the list is resynchronised to the output, and exactly one "removed 1"
// event follows.
TEST_F(ScCompletionTest, ADeselectionInTheCompletionContextTakesTheObjectOutOfTheSection) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    select(10);
    select(11);
    EXPECT_EQ(complete(), -2);
    KVUI_selection_s *completion = SEL_ask_current_selection_context();
    ASSERT_EQ(record_.completion_context, completion);
    // The user deselects one of the two: the engine moves it to the
    // deselected list and reports the gesture.
    SEL_selected_object_s *listed = nullptr;
    ASSERT_TRUE(SEL_find_in_list(&completion->selected_list, 11, &listed));
    SEL_selected_object_s gone = *listed;
    gone.tool_data = nullptr;
    SEL_find_and_remove_from_list(&completion->selected_list, 11);
    SEL_add_to_list(&completion->deselected_list, &gone);
    completion->g = DESELECT_SINGLE;
    GIT_report_gesture(completion);
    EXPECT_EQ(output(section_), std::vector<SC_tag_t>{10});
    EXPECT_EQ(tags(&completion->selected_list), std::vector<tag_t>{10}) << "the list shows the section's output";
    EXPECT_EQ(seen_.events, std::vector<std::string>{"removed 1"});
    UI_SC_disable_section();
  });
}

// After a first completion and disable, the section holds curve 10, which runs from x=200 to
// x=300. Point 70 at x=500 touches no end of it, so it is refused with one box and no completion
// context stays open. Point 71 at x=300 is 10's end, so the section closes there without another
// box and its output grows past one.
TEST_F(ScCompletionTest, ASinglePointClosesTheSectionAtOnce) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    select(10);
    EXPECT_EQ(complete(), -2);
    UI_SC_disable_section();
    KVUI_selection_s *before = SEL_ask_current_selection_context();

    // A point away from the section's ends is refused: shown, and undone.
    select(70);
    HL_queue_answer("OK");
    EXPECT_EQ(complete(), -2);
    EXPECT_EQ(SEL_ask_current_selection_context(), before) << "no completion context is left open";
    EXPECT_EQ(output(section_), std::vector<SC_tag_t>{10});
    const auto boxes = HL_ask_shown_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Cannot add to section");

    // A point at an end closes the section there.
    select(71);
    EXPECT_EQ(complete(), -2);
    EXPECT_EQ(SEL_ask_current_selection_context(), before);
    EXPECT_GT(output(section_).size(), 1u);
    EXPECT_EQ(HL_ask_shown_boxes().size(), 1u);
  });
}

} // namespace
