// Sections and collectors of the feature-modelling library: rules added in
// chain order, removal of a rule or one member, self-crossing, points
// closing a section, tolerances, everything undone with the journal; the
// sorting services; sorted collectors searched for crossings; following a
// chain through an octree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "datakeep/undo.h"
#include "featmodel/sc/collectors.h"
#include "featmodel/sc/sections.h"
#include "featmodel/sc/sorting.h"
#include "featmodel_fixture.h"
#include "modeldoc/display/octree.h"
#include "modeldoc/model/model.h"
#include "session_fixture.h"

namespace {

using namespace featmodel_fixture;
using tags_t = std::vector<SC_tag_t>;

// Extra geometry for crossings and closing points. 506 runs from (5,-5) to (5,5) and crosses RUN
// at (5,0), and 509 runs from (15,5) to (25,5) and crosses TURN at (20,5). 507 sits at (20,10),
// TURN's far end, and 508 at (50,50) is near nothing.
constexpr SC_tag_t ACROSS_RUN = 506, ACROSS_TURN = 509, END_POINT = 507, FAR_POINT = 508;

const std::string EXTRA = "object 506 type=3 line=5,-5,0,5,5,0\n"
                          "object 509 type=3 line=15,5,0,25,5,0\n"
                          "object 507 type=2 point=20,10,0\n"
                          "object 508 type=2 point=50,50,0\n";

// Every test gets a fresh section with distance and chaining tolerances of 0.01 and an angle
// tolerance of 1.0. The tolerance checks below expect to find these values unchanged.
class FeatmodelSections : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    // The sheet is left out: only the box, the wires and the extra curves and points are loaded.
    ASSERT_EQ(MODEL_load_text((HEADER + box() + wires() + EXTRA).c_str(), &error), 0) << error;
    ASSERT_EQ(SC_section_create(1, 0.01, 0.01, 1.0, &section_), 0);
  }
  // Returns the section's current members in the order the section holds them.
  tags_t output() const {
    tags_t out;
    SC_section_ask_output(section_, &out);
    return out;
  }
  // Adds the connected curves of the wire feature from `seed`, and the listed curves.
  int add_chain(SC_tag_t seed, bool crossing_allowed = false) {
    // Adds one kind 22 rule seeded at seed, with a pick point at the origin, which is RUN's start.
    // The tolerances passed match the section's own.
    QJ_SC_input_data_s in;
    SC_init_input_data(22, &in);
    in.feature_chain = {1, WIRE_FEATURE, seed, false, 0.01, 0};
    const int kind = 22;
    const double pick[3] = {0, 0, 0};
    return SC_section__add_rules_to_section(section_, 1, &kind, &in, 0.01, 0.01, 1.0, 0, 0, seed, pick,
                                            crossing_allowed, false, 0);
  }
  // Like add_chain, but with one kind 20 rule that lists the curves themselves, with no seed and
  // no pick point.
  int add_curves(const tags_t &curves, bool crossing_allowed = false) {
    QJ_SC_input_data_s in;
    SC_init_input_data(20, &in);
    in.entities = {static_cast<int>(curves.size()), curves.data()};
    const int kind = 20;
    return SC_section__add_rules_to_section(section_, 1, &kind, &in, 0.01, 0.01, 1.0, 0, 0, 0, nullptr,
                                            crossing_allowed, false, 0);
  }
  SC_section_s *section_ = nullptr;
};

// TURN and RUN come first, in one rule, although they do not touch. The chain rule from RUN then
// brings RUN_ON, which joins them, and the two already held are not added again. That leaves three
// members end to end with RUN_ON in the middle, whichever way the chain runs.
TEST_F(FeatmodelSections, RulesComeInChainOrderAndLeaveByRuleOrByMember) {
  ASSERT_EQ(add_curves({TURN, RUN}), 0);
  ASSERT_EQ(add_chain(RUN), 0) << "members held already are not added twice";
  const tags_t chain = output();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[1], static_cast<SC_tag_t>(RUN_ON)) << "sorted end to end";
  EXPECT_EQ(SC_section_ask_rule_count(section_), 2);

  // Removing one member takes it out of both the output and what the section holds.
  ASSERT_EQ(SC_section__remove_single_section_element(section_, RUN_ON, false, 0), 0);
  EXPECT_EQ(output().size(), 2u);
  EXPECT_FALSE(SC_section_holds(section_, RUN_ON));
  ASSERT_EQ(SC_section__remove_all_of_intent(section_, TURN, false, 0), 0);
  EXPECT_EQ(output(), (tags_t{RUN})) << "the last rule that brought TURN leaves; RUN stays by the first";
  // No rule ever brought APART in, so there is nothing of it to remove.
  EXPECT_EQ(SC_section__remove_all_of_intent(section_, APART, false, 0), SC_ERR_BAD_ENTITY);
}

// The mark is set after the chain is in, so undoing to it must bring back exactly that state:
// three members, one rule and the first distance tolerance.
TEST_F(FeatmodelSections, EveryEditIsUndoneToItsMark) {
  ASSERT_EQ(add_chain(RUN), 0);
  UNDO_mark_t mark = 0;
  ASSERT_EQ(UNDO_KV_set_mark(UNDO_KV_VISIBLE, nullptr, &mark), 0);
  // Four edits of different sorts follow, the last of which clears the section, and all of them
  // are undone together.
  ASSERT_EQ(add_curves({LOOSE}), 0);
  ASSERT_EQ(JA_SECTION_set_distance_tolerance(SC_section_ask_tag(section_), 0.5), 0);
  ASSERT_EQ(SC_section__remove_all_of_intent(section_, RUN, false, 0), 0);
  ASSERT_EQ(SC_section_clear(section_, false), 0);
  ASSERT_EQ(UNDO_KV_undo_to_mark(mark), 0);
  EXPECT_EQ(output().size(), 3u);
  double distance = 0, chaining = 0, angle = 0;
  SC_section_ask_tolerances(section_, &distance, &chaining, &angle);
  EXPECT_EQ(distance, 0.01);
  EXPECT_EQ(SC_section_ask_rule_count(section_), 1);
}

// Each refused call below must leave the three members and the tolerances as they were.
TEST_F(FeatmodelSections, RefusedEditsChangeNothing) {
  ASSERT_EQ(add_chain(RUN), 0);
  EXPECT_EQ(add_curves({}), SC_ERR_EMPTY_INPUT);
  EXPECT_EQ(add_curves({static_cast<SC_tag_t>(BOX)}), SC_ERR_BAD_ENTITY) << "a body is no curve";
  // Zero rules with null arrays is refused as empty input.
  EXPECT_EQ(SC_section__add_rules_to_section(section_, 0, nullptr, nullptr, 0.01, 0.01, 1, 0, 0, 0, nullptr, false,
                                             false, 0),
            SC_ERR_EMPTY_INPUT);
  EXPECT_EQ(output().size(), 3u);
  const SC_tag_t tag = SC_section_ask_tag(section_);
  // NaN, a negative value and infinity are each refused for both the chaining tolerance and the
  // angle tolerance.
  for (double bad : {NaN, -1.0, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(JA_SECTION_set_chaining_tolerance(tag, bad), SC_ERR_BAD_VALUE);
    EXPECT_EQ(JAX_SECTION_set_angle_tolerance(tag, bad), SC_ERR_BAD_VALUE);
  }
  double distance = 0, chaining = 0, angle = 0;
  SC_section_ask_tolerances(section_, &distance, &chaining, &angle);
  EXPECT_EQ(chaining, 0.01);
  EXPECT_EQ(angle, 1.0);
  // A tag 1000 past the section's own names no section.
  EXPECT_EQ(JA_SECTION_set_distance_tolerance(tag + 1000, 1), SC_ERR_NO_SECTION);
}

// ACROSS_RUN crosses RUN at (5,0), so adding it reports a crossing. The rule is still kept, and
// the one crossing is reported at that point.
TEST_F(FeatmodelSections, ASectionCrossingItselfIsReportedWithWhereItCrosses) {
  ASSERT_EQ(add_chain(RUN), 0);
  EXPECT_EQ(add_curves({ACROSS_RUN}), SC_ERR_SELF_INTERSECTION);
  EXPECT_TRUE(SC_section_holds(section_, ACROSS_RUN)) << "the rule stays; the caller undoes it";
  std::vector<SC_section_crossing_s> crossings;
  SC_section_ask_self_intersections(section_, &crossings);
  ASSERT_EQ(crossings.size(), 1u);
  EXPECT_TRUE(crossings[0].flag);
  EXPECT_NEAR(crossings[0].point[0], 5, 1e-9);
  EXPECT_NEAR(crossings[0].point[1], 0, 1e-9);
  // Once the section is cleared and rebuilt, the same crossing is accepted when the call allows
  // it.
  ASSERT_EQ(SC_section_clear(section_, false), 0);
  ASSERT_EQ(add_chain(RUN), 0);
  EXPECT_EQ(add_curves({ACROSS_RUN}, true), 0) << "crossing allowed";
  ASSERT_EQ(SC_section_clear(section_, false), 0);
  // LOOSE and RUN share only the origin, an end of each, and that does not count as a crossing.
  ASSERT_EQ(add_curves({LOOSE, RUN}), 0) << "meeting end to end is no crossing";
}

// The chain's ends are (0,0,0) and (20,10,0). FAR_POINT at (50,50,0) is at neither, so it is
// refused and the output stays as it was. END_POINT lies on TURN's far end and joins as the last
// member.
TEST_F(FeatmodelSections, APointClosesTheSectionOnlyAtAnEnd) {
  ASSERT_EQ(add_chain(RUN), 0);
  const SC_tag_t tag = SC_section_ask_tag(section_);
  EXPECT_EQ(JA_SECTION_add_smart_point(tag, FAR_POINT, 0.01), SC_ERR_POINT_AWAY);
  EXPECT_EQ(output().size(), 3u);
  ASSERT_EQ(JA_SECTION_add_smart_point(tag, END_POINT, 0.01), 0);
  EXPECT_EQ(output().back(), END_POINT);
  tags_t entries;
  // The point is its own single entry, and its element is marked as a point entity.
  SC_section_ask_entries_of_point(section_, END_POINT, &entries);
  EXPECT_EQ(entries, (tags_t{END_POINT}));
  SC_section_element_s element{};
  ASSERT_TRUE(SC_section_ask_element_of_entity(section_, END_POINT, &element));
  EXPECT_TRUE(element.is_point_entity);

  // A collector use made for the far point is accepted, which the message puts down to its own
  // tolerance. The section then holds two uses: the first is chained to a sorted collector
  // carrying the chain's one rule, and the second to nothing.
  SC_collector_use_s *use = SC_collector_use_create_for_point(FAR_POINT, 100, 0.01, 0);
  EXPECT_EQ(SC_section_add_collector_use(section_, use), 0) << "within its own tolerance";
  std::vector<SC_collector_use_s *> uses;
  SC_section__ask_sc_uses(section_, &uses);
  ASSERT_EQ(uses.size(), 2u);
  const SC_tag_t chained = SC_collector_use__ask_chained_entity(uses[0]);
  EXPECT_TRUE(SC_is_of_class(chained, SC_sorted_collector_c));
  EXPECT_EQ(SC_collector_ask_rule_count(SC_collector_of_tag(chained)), 1);
  EXPECT_EQ(SC_collector_use__ask_chained_entity(uses[1]), 0u);
}

// The mark is set before the collector is made, so undoing to it must take the collector away
// altogether.
TEST_F(FeatmodelSections, CollectorsKeepRulesAndTolerancesUnderTheJournal) {
  SC_tag_t tag = 0;
  UNDO_mark_t mark = 0;
  ASSERT_EQ(UNDO_KV_set_mark(UNDO_KV_VISIBLE, nullptr, &mark), 0);
  ASSERT_EQ(JAX_SC_COLLECTOR_COLLECTION_create_collector(1, &tag), 0);
  ASSERT_TRUE(SC_is_of_class(tag, SC_collector_c));
  EXPECT_FALSE(SC_is_of_class(tag, SC_sorted_collector_c));
  SC_collector_s *collector = SC_collector_of_tag(tag);
  const tags_t curves = {RUN, LOOSE};
  QJ_SC_input_data_s in;
  SC_init_input_data(20, &in);
  in.entities = {2, curves.data()};
  const int kind = 20;
  // The members come back as listed, RUN then LOOSE.
  ASSERT_EQ(SC_collector_replace_rules(collector, 1, &kind, &in, false, false), 0);
  tags_t members;
  SC_collector_ask_members(collector, &members);
  EXPECT_EQ(members, curves);
  // Only the count is cut to 0, so the empty rule is refused and the one rule set before it stays.
  in.entities.count = 0;
  EXPECT_EQ(SC_collector_replace_rules(collector, 1, &kind, &in, false, false), SC_ERR_EMPTY_INPUT);
  EXPECT_EQ(SC_collector_ask_rule_count(collector), 1) << "rules kept";
  // NaN is refused as the angle tolerance, and 0.2 becomes the chaining tolerance that the undo
  // below returns to.
  EXPECT_EQ(SC_collector_set_angle_tolerance(collector, NaN), SC_ERR_BAD_VALUE);
  ASSERT_EQ(SC_collector_set_chaining_tolerance(collector, 0.2), 0);

  // A second mark sits between the two chaining tolerances, so undoing to it brings back 0.2, not
  // the value the collector started with.
  UNDO_mark_t second = 0;
  ASSERT_EQ(UNDO_KV_set_mark(UNDO_KV_VISIBLE, nullptr, &second), 0);
  ASSERT_EQ(SC_collector_set_chaining_tolerance(collector, 0.7), 0);
  ASSERT_EQ(UNDO_KV_undo_to_mark(second), 0);
  EXPECT_EQ(SC_collector_ask_chaining_tolerance(collector), 0.2);
  ASSERT_EQ(UNDO_KV_undo_to_mark(mark), 0);
  EXPECT_EQ(SC_collector_of_tag(tag), nullptr) << "its making is undone too";
}

// Four wires given out of order sort into two pieces: RUN, RUN_ON and TURN joined end to end, and
// APART alone. Only the first piece is checked, and since its ends (0,0,0) and (20,10,0) differ,
// it is not closed.
TEST_F(FeatmodelSections, SortingFindsLoopsSensesAndCrossings) {
  const tags_t mixed = {TURN, RUN, RUN_ON, APART};
  std::vector<SC_sort_loop_s> loops;
  ASSERT_EQ(SC_sort_wireframes(4, mixed.data(), 0.01, false, &loops), 0);
  ASSERT_EQ(loops.size(), 2u);
  const auto &run = loops[0].wireframes;
  ASSERT_EQ(run.size(), 3u);
  EXPECT_FALSE(loops[0].closed);
  double start[3], end[3];
  // Consecutive wireframes meet end to end in the senses given.
  for (std::size_t i = 0; i + 1 < run.size(); ++i) {
    double next_start[3], next_end[3];
    SC_sort_ask_end_points_1(run[i].tag, run[i].sense, start, end);
    SC_sort_ask_end_points_1(run[i + 1].tag, run[i + 1].sense, next_start, next_end);
    EXPECT_NEAR(std::hypot(end[0] - next_start[0], end[1] - next_start[1], end[2] - next_start[2]), 0, 1e-9);
  }
  // These four box edges sort into one closed loop.
  const SC_tag_t bottom[4] = {BOX + 7, BOX + 9, BOX + 8, BOX + 10};
  ASSERT_EQ(SC_sort_wireframes(4, bottom, 0.01, false, &loops), 0);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_TRUE(loops[0].closed);
  // A NaN tolerance is refused.
  EXPECT_EQ(SC_sort_wireframes(1, bottom, NaN, false, &loops), SC_ERR_BAD_VALUE);

  // Against RUN and RUN_ON, ACROSS_RUN crosses RUN at (5,0). TURN meets RUN_ON only at (20,0,0),
  // and LOOSE meets RUN only at the origin; both meet at ends, so neither counts.
  const tags_t members = {RUN, RUN_ON};
  EXPECT_TRUE(SC_sort_check_self_intersection(2, members.data(), ACROSS_RUN, 0.01));
  EXPECT_FALSE(SC_sort_check_self_intersection(2, members.data(), TURN, 0.01));
  EXPECT_TRUE(SC_sort_check_self_intersection(2, members.data(), LOOSE, 0.01) == false);
  // RUN is 10 long, so it is degenerate under a tolerance of 20 but not under 0.01.
  EXPECT_FALSE(SC_sort_is_curve_degenerate(RUN, 0.01));
  EXPECT_TRUE(SC_sort_is_curve_degenerate(RUN, 20));
}

// The octree holds all seven curves, including the two that cross the chain. With no crossing
// turned down, the chain RUN, RUN_ON, TURN picked on RUN_ON at (15,0,0) is cut at RUN by
// ACROSS_RUN and at TURN by ACROSS_TURN, at (20,5,0).
TEST_F(FeatmodelSections, ASortedCollectorsChainIsCutAtTheNearestCrossings) {
  OCTR_octree_s *octree = OCTR_create();
  const tags_t all = {RUN, RUN_ON, TURN, APART, LOOSE, ACROSS_RUN, ACROSS_TURN};
  SC_add_to_octree(octree, static_cast<int>(all.size()), all.data());
  QJ_SC_input_data_s in;
  SC_init_input_data(22, &in);
  in.feature_chain = {1, WIRE_FEATURE, RUN_ON, false, 0.01, 0};
  const int kind = 22;
  SC_collector_s *sorted = nullptr;
  ASSERT_EQ(SC_sorted_collector_create(1, 1, &kind, &in, 0.01, false, &sorted), 0);
  const tags_t chain = {RUN, RUN_ON, TURN};
  const bool reversed[3] = {false, false, false};
  SC_tag_t start = 0, end = 0;
  SC_sort_sin_reference_data_s ref{};
  const double pick[3] = {15, 0, 0};
  struct reject_s {
    SC_tag_t other;
  } reject{0};
  // Accepts every crossing except those with reject.other, which starts at 0 and so turns down
  // none; the other arguments are ignored.
  auto filter = [](SC_tag_t, SC_tag_t other, const double *, void *data) {
    return other != static_cast<reject_s *>(data)->other;
  };
  ASSERT_EQ(SC_collector_use__discover_intersections(sorted, octree, 3, chain.data(), reversed, false, RUN_ON, pick,
                                                     0.01, filter, &reject, &start, &end, &ref),
            0);
  EXPECT_EQ(start, static_cast<SC_tag_t>(RUN));
  EXPECT_EQ(end, static_cast<SC_tag_t>(TURN));
  ASSERT_TRUE(ref.ends[0].found && ref.ends[1].found);
  EXPECT_EQ(ref.ends[0].other, ACROSS_RUN);
  EXPECT_NEAR(ref.ends[1].point[1], 5, 1e-9);

  // Turning down ACROSS_TURN leaves the far end with no crossing at all. ref is reused, and that
  // end comes back reset to not found, with end 0.
  reject.other = ACROSS_TURN;
  ASSERT_EQ(SC_collector_use__discover_intersections(sorted, octree, 3, chain.data(), reversed, false, RUN_ON, pick,
                                                     0.01, filter, &reject, &start, &end, &ref),
            0);
  EXPECT_FALSE(ref.ends[1].found) << "an end with no crossing stays not found";
  EXPECT_EQ(end, 0u);

  // A sorted collector with two rules is refused, here with no filter given.
  SC_collector_s *two = nullptr;
  const int kinds[2] = {22, 22};
  const QJ_SC_input_data_s inputs[2] = {in, in};
  ASSERT_EQ(SC_sorted_collector_create(1, 2, kinds, inputs, 0.01, false, &two), 0);
  EXPECT_EQ(SC_collector_use__discover_intersections(two, octree, 3, chain.data(), reversed, false, RUN_ON, pick, 0.01,
                                                     nullptr, nullptr, &start, &end, &ref),
            SC_ERR_NOT_ONE_RULE);
  OCTR_delete(octree);
}

// Starting from RUN's start at the origin, with no end given, the follow takes RUN, RUN_ON and
// TURN. It never reaches APART, which touches none of them.
TEST_F(FeatmodelSections, AChainIsFollowedThroughTheOctreeToItsEndOrABranch) {
  OCTR_octree_s *octree = OCTR_create();
  const tags_t all = {RUN, RUN_ON, TURN, APART};
  SC_add_to_octree(octree, static_cast<int>(all.size()), all.data());
  std::vector<SC_fillet_track_s> tracks;
  const double near_start[3] = {0, 0, 0};
  // Reads tracks by reference, so it sees tracks as each call below left it; the shrinking results
  // show that every call replaces what tracks held.
  auto entities = [&] {
    tags_t t;
    for (const auto &x : tracks)
      t.push_back(x.entity);
    return t;
  };
  ASSERT_EQ(SC_follow_fillet_get_all_wireframes(octree, RUN, near_start, 0, true, false, 0.01, 1, nullptr, nullptr,
                                                &tracks),
            0);
  EXPECT_EQ(entities(), (tags_t{RUN, RUN_ON, TURN}));
  // Setting the sixth argument to true keeps to tangent wires, so TURN's right-angle turn at
  // (20,0,0) stops the follow.
  ASSERT_EQ(SC_follow_fillet_get_all_wireframes(octree, RUN, near_start, 0, true, true, 0.01, 1, nullptr, nullptr,
                                                &tracks),
            0);
  EXPECT_EQ(entities(), (tags_t{RUN, RUN_ON})) << "tangent only";
  // Giving RUN_ON as the end entity stops the follow there.
  ASSERT_EQ(SC_follow_fillet_get_all_wireframes(octree, RUN, near_start, RUN_ON, true, false, 0.01, 1, nullptr,
                                                nullptr, &tracks),
            0);
  EXPECT_EQ(entities(), (tags_t{RUN, RUN_ON})) << "up to the end entity";
  // A start wire of 0 is refused as empty input.
  EXPECT_EQ(SC_follow_fillet_get_all_wireframes(octree, 0, near_start, 0, true, false, 0.01, 1, nullptr, nullptr,
                                                &tracks),
            SC_ERR_EMPTY_INPUT);
  OCTR_delete(octree);
}

} // namespace
