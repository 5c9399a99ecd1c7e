// The feature-modelling library's rules collecting faces, edges and curves
// from small topologies (a box, a sheet with a filleted bend, a chain of
// wires), the refusals of inputs that name nothing, rule identity, and
// rule objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "featmodel/modl/features.h"
#include "featmodel/sc/rules.h"
#include "featmodel_fixture.h"
#include "modeldoc/model/model.h"
#include "session_fixture.h"

namespace {

using namespace featmodel_fixture;
using tags_t = std::vector<SC_tag_t>;
namespace sf = solids_fixture;

// Every test starts from one model that holds the box, the filleted sheet and the wires together.
// Their tags do not overlap (box 10 to 28, sheet 100 to 120, features 200 and 201, wires 501 to
// 505 and feature 600), so all three load side by side.
class FeatmodelRules : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    // ASSERT inside SetUp ends the test before its body runs if the text does not load, and the
    // loader's message is printed with the failure.
    ASSERT_EQ(MODEL_load_text((HEADER + box() + filleted_sheet() + wires()).c_str(), &error), 0) << error;
  }
};

// Box tags are BOX plus a solids_fixture offset, so b(sf::TOP) names the box's top face, and b(1)
// to b(6) are its six faces, 11 to 16.
int b(int offset) { return BOX + offset; }

// The entity list points into tags without copying it, so the vector must outlive every use of the
// returned input; region below does the same with its boundary.
QJ_SC_input_data_s entities(const tags_t &tags) {
  QJ_SC_input_data_s in;
  SC_init_input_data(0, &in);
  in.entities = {static_cast<int>(tags.size()), tags.data()};
  return in;
}

// Only the body tag is set; the refusal cases pass 0 here to mean no body at all.
QJ_SC_input_data_s body(SC_tag_t tag) {
  QJ_SC_input_data_s in;
  SC_init_input_data(0, &in);
  in.body.body = tag;
  return in;
}

// Holds a seed face, the faces that bound the spread, and an angle tolerance. The same builder
// also serves kind 15, where an empty boundary and a nonzero angle make the tangent-face cases.
QJ_SC_input_data_s region(SC_tag_t seed, const tags_t &boundary, double angle = 0) {
  QJ_SC_input_data_s in;
  SC_init_input_data(14, &in);
  in.region.seed = seed;
  in.region.boundary_count = static_cast<int>(boundary.size());
  in.region.boundary = boundary.data();
  in.region.angle_tolerance = angle;
  return in;
}

// The braces fill the fields in order: start, end, from_end, the angle, then a last flag left
// false. An end of 0 asks for a chain with no end edge, as in the laminar and tangent cases.
QJ_SC_input_data_s chain(SC_tag_t start, SC_tag_t end, bool from_end, double angle = 0) {
  QJ_SC_input_data_s in;
  SC_init_input_data(1, &in);
  in.chain = {start, end, from_end, angle, false};
  return in;
}

// As for chain, the edge and the end it is taken near come first, then the angle, then a last flag
// left false.
QJ_SC_input_data_s vertex(SC_tag_t edge, bool near_start, double angle = 0) {
  QJ_SC_input_data_s in;
  SC_init_input_data(8, &in);
  in.vertex = {edge, near_start, angle, false};
  return in;
}

// There is always one feature, the wire feature, with the given seed and a chaining tolerance of
// 0.01. Callers vary only the angle: 0 for connected curves and 1.0 for tangent ones.
QJ_SC_input_data_s feature_chain(SC_tag_t seed, double angle) {
  QJ_SC_input_data_s in;
  SC_init_input_data(22, &in);
  in.feature_chain = {1, WIRE_FEATURE, seed, false, 0.01, angle};
  return in;
}

// Takes its argument by value and sorts the copy, so cases whose rule gives no fixed order can be
// compared as sets.
tags_t sorted(tags_t t) {
  std::sort(t.begin(), t.end());
  return t;
}

// Sends a kind to its class's finder through SC_class_of_kind. Every kind that is neither a face
// kind nor an edge kind goes to the curve finder, so a wrong kind is refused there rather than
// here.
int collect(int kind, const QJ_SC_input_data_s &in, tags_t *out) {
  switch (SC_class_of_kind(kind)) {
  case SC_FACE_c: return SC_FACE_find_collected_faces_from_kveids(kind, &in, out);
  case SC_EDGE_c: return SC_EDGE_find_collected_edges_from_kveids(kind, &in, false, out);
  default: return SC_CURVE_find_collected_curves_from_kveids(kind, &in, false, out);
  }
}

// Each row names a rule kind, its input and the members it must collect, compared as sets. A
// region seeded at the box top and bounded only by the front face spreads over every other face,
// five in all. The sheet's sheet edges drop 112 and 116, the only edges that two of its faces
// share, which leaves eight of ten. The closed box has none.
TEST_F(FeatmodelRules, EachKindCollectsFromTheTopology) {
  const tags_t box_sides = {static_cast<SC_tag_t>(b(sf::FRONT)), static_cast<SC_tag_t>(b(sf::RIGHT)),
                            static_cast<SC_tag_t>(b(sf::BACK)), static_cast<SC_tag_t>(b(sf::LEFT))};
  const tags_t front = {static_cast<SC_tag_t>(b(sf::FRONT))};
  const tags_t fillet = {FILLET};
  const tags_t top = {static_cast<SC_tag_t>(b(sf::TOP))};
  const tags_t features = {BLOCK_FEATURE};
  const tags_t wire_feature = {WIRE_FEATURE};
  const tags_t two_starts = {FLOOR_FRONT, WALL_TOP};
  const tags_t loose = {LOOSE};
  // Kind 11 takes several seed edges. FLOOR_FRONT's tangent run crosses the fillet's arc to
  // WALL_FRONT, and WALL_TOP, which meets the wall's front edge at a corner, adds only itself.
  QJ_SC_input_data_s multi;
  SC_init_input_data(11, &multi);
  multi.multi_tangent = {2, two_starts.data(), 1.0, false};
  // Kind 18 reads only the face field. It gives the faces that share an edge with the top, which
  // leaves out the top itself and the bottom.
  QJ_SC_input_data_s adjacent;
  SC_init_input_data(18, &adjacent);
  adjacent.adjacent.face = static_cast<SC_tag_t>(b(sf::TOP));
  // With no end edge and an angle of 1.0, the chain goes from the floor's front edge over the
  // tangent arc and stops at the wall's corner.
  QJ_SC_input_data_s tangent_chain = chain(FLOOR_FRONT, 0, false, 1.0);
  // Kind 24 follows the wire feature from RUN towards TURN with a chaining tolerance of 0.01.
  // Because an end is given, TURN is kept although it turns at a right angle at RUN_ON's end.
  QJ_SC_input_data_s fillet_chain;
  SC_init_input_data(24, &fillet_chain);
  fillet_chain.fillet.feature_count = 1;
  fillet_chain.fillet.features = wire_feature.data();
  fillet_chain.fillet.seed = RUN;
  fillet_chain.fillet.end = TURN;
  fillet_chain.fillet.direction = true;
  fillet_chain.fillet.chaining_tolerance = 0.01;

  struct case_s {
    const char *what;
    int kind;
    QJ_SC_input_data_s input;
    tags_t want;
  };
  // Tangent feature curves stop before TURN, which rises at right angles from RUN_ON's end at
  // (20,0,0), while connected ones keep it. Neither reaches APART, which starts at (30,5,0), away
  // from every other wire. LOOSE shares RUN's start at the origin but belongs to no feature.
  const case_s cases[] = {
      {"single faces", 13, entities(top), top},
      {"region bounded all round", 14, region(b(sf::TOP), box_sides), top},
      {"region bounded by one side", 14, region(b(sf::TOP), front),
       {static_cast<SC_tag_t>(b(sf::TOP)), static_cast<SC_tag_t>(b(sf::BOTTOM)), static_cast<SC_tag_t>(b(sf::RIGHT)),
        static_cast<SC_tag_t>(b(sf::BACK)), static_cast<SC_tag_t>(b(sf::LEFT))}},
      {"region on the sheet stops at the fillet", 14, region(FLOOR, fillet), {FLOOR}},
      {"tangent faces stop at a box's corners", 15, region(b(sf::TOP), {}, 1.0), top},
      {"tangent faces cross the fillet", 15, region(FLOOR, {}, 1.0), {FLOOR, FILLET, WALL}},
      {"feature faces", 16, entities(features), {FLOOR, WALL}},
      {"body faces", 17, body(BOX),
       {static_cast<SC_tag_t>(b(1)), static_cast<SC_tag_t>(b(2)), static_cast<SC_tag_t>(b(3)),
        static_cast<SC_tag_t>(b(4)), static_cast<SC_tag_t>(b(5)), static_cast<SC_tag_t>(b(6))}},
      {"adjacent faces", 18, adjacent, box_sides},
      {"body edges", 4, body(SHEET), {111, 112, 113, 114, 115, 116, 117, 118, 119, 120}},
      {"sheet edges of a sheet", 6, body(SHEET), {111, 113, 114, 115, 117, 118, 119, 120}},
      {"sheet edges of a solid", 6, body(BOX), {}},
      {"face edges", 7, entities(top),
       {static_cast<SC_tag_t>(b(sf::AB_TOP)), static_cast<SC_tag_t>(b(sf::BC_TOP)),
        static_cast<SC_tag_t>(b(sf::CD_TOP)), static_cast<SC_tag_t>(b(sf::DA_TOP))}},
      // AB runs from B to A (as the bottom face's loop first gives it).
      {"chain round a shared face through the start's end", 1, chain(b(sf::AB), b(sf::CD), true),
       {static_cast<SC_tag_t>(b(sf::AB)), static_cast<SC_tag_t>(b(sf::DA)), static_cast<SC_tag_t>(b(sf::CD))}},
      {"chain round a shared face through the start's start", 1, chain(b(sf::AB), b(sf::CD), false),
       {static_cast<SC_tag_t>(b(sf::AB)), static_cast<SC_tag_t>(b(sf::BC)), static_cast<SC_tag_t>(b(sf::CD))}},
      {"chain along laminar edges to an end", 1, chain(FLOOR_FRONT, WALL_FRONT, true),
       {FLOOR_FRONT, ARC_FRONT, WALL_FRONT}},
      {"laminar chain without an end", 1, chain(FLOOR_FRONT, 0, false), {111, 113, 114, 115, 117, 118, 119, 120}},
      {"tangent chain over the fillet's arc", 2, tangent_chain, {FLOOR_FRONT, ARC_FRONT, WALL_FRONT}},
      {"tangent chain over the other arc, turning the other way", 2, chain(FLOOR_BACK, 0, false, 1.0),
       {FLOOR_BACK, ARC_BACK, WALL_BACK}},
      {"tangent chain from the arc itself", 2, chain(ARC_BACK, 0, false, 1.0), {FLOOR_BACK, ARC_BACK, WALL_BACK}},
      {"vertex edges at the start", 8, vertex(b(sf::AB), true),
       {static_cast<SC_tag_t>(b(sf::AB)), static_cast<SC_tag_t>(b(sf::BC)), static_cast<SC_tag_t>(b(sf::B_UP))}},
      {"vertex edges at the end", 8, vertex(b(sf::AB), false),
       {static_cast<SC_tag_t>(b(sf::AB)), static_cast<SC_tag_t>(b(sf::DA)), static_cast<SC_tag_t>(b(sf::A_UP))}},
      {"vertex tangent edges", 9, vertex(FLOOR_FRONT, false, 1.0), {FLOOR_FRONT, ARC_FRONT}},
      {"tangent edges from several seeds", 11, multi, {FLOOR_FRONT, ARC_FRONT, WALL_FRONT, WALL_TOP}},
      {"single curves", 20, entities(loose), loose},
      {"feature curves", 21, entities(wire_feature), {RUN, RUN_ON, TURN, APART}},
      {"connected feature curves", 22, feature_chain(RUN, 0), {RUN, RUN_ON, TURN}},
      {"tangent feature curves", 23, feature_chain(RUN, 1.0), {RUN, RUN_ON}},
      {"fillet chain to its end", 24, fillet_chain, {RUN, RUN_ON, TURN}},
  };
  // EXPECT rather than ASSERT lets every row run after one fails, and each message carries the
  // row's name.
  for (const case_s &c : cases) {
    tags_t got;
    EXPECT_EQ(collect(c.kind, c.input, &got), 0) << c.what;
    EXPECT_EQ(sorted(got), sorted(c.want)) << c.what;
  }
}

// Kind 1 chains are compared unsorted. The laminar chain must come out as its start, then the arc,
// then its end edge, and the box chain through the start's start must begin at AB and finish at
// CD.
TEST_F(FeatmodelRules, OrderedRulesKeepTheirChainOrder) {
  tags_t got;
  ASSERT_EQ(collect(1, chain(FLOOR_FRONT, WALL_FRONT, true), &got), 0);
  EXPECT_EQ(got, (tags_t{FLOOR_FRONT, ARC_FRONT, WALL_FRONT}));
  // got is reused, and its front must be AB, so the finder replaces what got held rather than
  // appending to it.
  ASSERT_EQ(collect(1, chain(b(sf::AB), b(sf::CD), false), &got), 0);
  EXPECT_EQ(got.front(), static_cast<SC_tag_t>(b(sf::AB)));
  EXPECT_EQ(got.back(), static_cast<SC_tag_t>(b(sf::CD)));
}

TEST_F(FeatmodelRules, InputsThatNameNothingOrTheWrongThingAreRefused) {
  const tags_t none;
  const tags_t an_edge = {static_cast<SC_tag_t>(b(sf::AB))};
  struct case_s {
    const char *what;
    int kind;
    QJ_SC_input_data_s input;
    int error;
  };
  const case_s cases[] = {
      {"no faces", 13, entities(none), SC_ERR_EMPTY_INPUT},
      {"no region seed", 14, region(0, {}), SC_ERR_EMPTY_INPUT},
      {"no body", 17, body(0), SC_ERR_EMPTY_INPUT},
      {"no start edge", 2, chain(0, 0, false, 1.0), SC_ERR_EMPTY_INPUT},
      {"no vertex edge", 9, vertex(0, true, 1.0), SC_ERR_EMPTY_INPUT},
      {"no curves", 20, entities(none), SC_ERR_EMPTY_INPUT},
      {"an edge as a face", 13, entities(an_edge), SC_ERR_BAD_ENTITY},
      {"an edge as a region seed", 14, region(b(sf::AB), {}), SC_ERR_BAD_ENTITY},
      {"a face as a chain start", 1, chain(b(sf::TOP), 0, false), SC_ERR_BAD_ENTITY},
      {"a non-finite angle", 15, region(FLOOR, {}, NaN), SC_ERR_BAD_VALUE},
      {"a negative angle", 2, chain(FLOOR_FRONT, 0, false, -1), SC_ERR_BAD_VALUE},
      {"a negative chaining tolerance", 22, [] {
         // Starts from a valid feature chain and spoils only its tolerance, so the refusal can
         // come from that field alone.
         QJ_SC_input_data_s in = feature_chain(RUN, 0);
         in.feature_chain.chaining_tolerance = -1;
         return in;
       }(), SC_ERR_BAD_VALUE},
  };
  for (const case_s &c : cases) {
    // Seeded with one stray tag, so the emptiness check below shows that a refusal clears the
    // output rather than leaving it as it was.
    tags_t got = {1};
    EXPECT_EQ(collect(c.kind, c.input, &got), c.error) << c.what;
    EXPECT_TRUE(got.empty()) << c.what;
  }
  tags_t got;
  // Calling the finders directly skips collect's dispatch. Kind 0 given to the face finder and
  // face kind 13 given to the curve finder are both refused for their kind, even though the edge
  // would also be the wrong entity.
  const QJ_SC_input_data_s edges = entities(an_edge);
  EXPECT_EQ(SC_FACE_find_collected_faces_from_kveids(0, &edges, &got), SC_ERR_BAD_KIND);
  EXPECT_EQ(SC_CURVE_find_collected_curves_from_kveids(13, &edges, false, &got), SC_ERR_BAD_KIND);
}

TEST_F(FeatmodelRules, SameRulesCompareAndHashAlikeAndCopiesOwnTheirArrays) {
  tags_t faces = {FLOOR};
  QJ_SC_input_data_s a = region(FLOOR, faces, 1.0);
  QJ_SC_input_data_s copy;
  // The copy must take its own boundary array. Just after, the original's vector is changed and
  // its pointer cleared, yet the copy must still match a rule bounded by FLOOR.
  SC_copy_input_data(15, &a, &copy);
  faces[0] = WALL; // the copy keeps its own array
  a.region.boundary = nullptr;
  a.region.boundary_count = 0;
  // The {FLOOR} argument is a temporary that is gone once region returns, so the boundary is
  // pointed at floor, which lives until the test ends.
  QJ_SC_input_data_s with_floor = region(FLOOR, {FLOOR}, 1.0);
  const tags_t floor = {FLOOR};
  with_floor.region.boundary = floor.data();
  // Equal data must give an equal hash as well as compare the same.
  EXPECT_TRUE(SC_FACE__is_data_same(15, &copy, 15, &with_floor));
  EXPECT_EQ(SC_hash_input_data(15, &copy), SC_hash_input_data(15, &with_floor));
  // wider differs only in its angle tolerance, and that alone makes the two rules differ.
  QJ_SC_input_data_s wider = with_floor;
  wider.region.angle_tolerance = 2.0;
  EXPECT_FALSE(SC_FACE__is_data_same(15, &copy, 15, &wider));
  EXPECT_FALSE(SC_FACE__is_data_same(15, &copy, 14, &with_floor)) << "another kind";
  EXPECT_FALSE(SC_EDGE__is_data_same(15, &copy, 15, &with_floor)) << "a face rule is no edge rule";
  // Two chain inputs built apart from the same values compare the same.
  const QJ_SC_input_data_s c1 = chain(FLOOR_FRONT, 0, true, 1.0), c2 = chain(FLOOR_FRONT, 0, true, 1.0);
  EXPECT_TRUE(SC_EDGE__is_data_same(2, &c1, 2, &c2));
  // Only the copy is freed, since a's and with_floor's arrays are this test's vectors. Afterwards
  // the copy owns nothing and its boundary pointer is null.
  SC_free_input_data(15, &copy);
  EXPECT_FALSE(copy.owned);
  EXPECT_EQ(copy.region.boundary, nullptr);
}

TEST_F(FeatmodelRules, RuleObjectsKeepTheirInputAndWhatTheySelected) {
  const tags_t feature = {BLOCK_FEATURE};
  const QJ_SC_input_data_s in = entities(feature);
  int error = -1;
  // With no references given, the rule works out its own selection from the input: feature 200
  // holds the floor and the wall.
  SC_s *rule = SC_create_rule(SC_FACE_c, 16, &in, 0, nullptr, false, &error);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(error, 0);
  tags_t got;
  SC_ask_entities(rule, &got);
  EXPECT_EQ(sorted(got), (tags_t{FLOOR, WALL}));
  QJ_SC_input_data_s back;
  // The input comes back as data the caller frees with SC_free_input_data, and it must compare the
  // same as the input the rule was made from.
  SC_ask_input(rule, &back);
  EXPECT_TRUE(SC_FACE__is_data_same(16, &back, 16, &in));
  SC_free_input_data(16, &back);
  SC_delete_rule(rule);

  // Given a list of references, the rule keeps exactly those as its selection instead of working
  // one out. got holds the floor's reference rather than the two faces, and that reference maps
  // back to FLOOR.
  const tags_t references = {MOD_UI_ask_ref_of_disp_entity(FLOOR)};
  rule = SC_create_rule(SC_FACE_c, 16, &in, 1, references.data(), false, &error);
  SC_ask_entities(rule, &got);
  EXPECT_EQ(got, references);
  EXPECT_EQ(MOD_UI_disp_entity_of_ref(got[0]), static_cast<SC_tag_t>(FLOOR));
  SC_delete_rule(rule);

  // Feature-face kind 16 under the edge class is refused, no rule is made, and error says why.
  EXPECT_EQ(SC_create_rule(SC_EDGE_c, 16, &in, 0, nullptr, false, &error), nullptr);
  EXPECT_EQ(error, SC_ERR_BAD_KIND);
  const tags_t none;
  const QJ_SC_input_data_s empty = entities(none);
  // An empty entity list makes no rule either.
  EXPECT_EQ(SC_create_rule(SC_FACE_c, 16, &empty, 0, nullptr, false, &error), nullptr);
  EXPECT_EQ(error, SC_ERR_EMPTY_INPUT);
}

// The floor gives 200 and the fillet 201, and the wall's 200 is not repeated. The comparison is
// unsorted, so the order 200 then 201 is checked too.
TEST_F(FeatmodelRules, FeaturesCurvesAndValidChainCurves) {
  tags_t features;
  const tags_t faces = {FLOOR, FILLET, WALL};
  SC_FACE__ask_features_of_faces(3, faces.data(), &features);
  EXPECT_EQ(features, (tags_t{BLOCK_FEATURE, BLEND_FEATURE}));
  EXPECT_EQ(MODL_ask_feature_of_rm_entity(RUN), static_cast<SC_tag_t>(WIRE_FEATURE));
  // A curve that belongs to no feature answers 0.
  EXPECT_EQ(MODL_ask_feature_of_rm_entity(LOOSE), 0u);
  EXPECT_TRUE(FREC_is_curve_frec(WIRE_FEATURE));
  EXPECT_FALSE(FREC_is_curve_frec(BLOCK_FEATURE));
  // An edge counts as a valid curve, as a wire does; a feature record and a face do not.
  EXPECT_TRUE(SC_CURVE_is_valid_curve(RUN));
  EXPECT_TRUE(SC_CURVE_is_valid_curve(ARC_FRONT));
  EXPECT_FALSE(SC_CURVE_is_valid_curve(WIRE_FEATURE));
  EXPECT_FALSE(SC_CURVE_is_valid_curve(FLOOR));
}

} // namespace
