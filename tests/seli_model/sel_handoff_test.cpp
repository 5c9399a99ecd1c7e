// What a list hands on before blanking and to the data manager and the
// display's scratch file, and the thread arcs a solid body brings.
#include "datakeep/lm.h"
#include "rendersvc/dss_scratch.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"

namespace {

// A text model that load() reads, one object per line with its tag, type and the objects it is
// tied to. Body 70 owns thread arcs 71 and 72, and body 73 owns none. Body 200 has faces 201 and
// 202 joined by edge 203. Loose face 210 has edges 212, 213 and 215, whose other faces are the
// blanked 211, the shown 214 and none.
constexpr const char *MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=134 name=sketch
object 11 type=3 sketch=10
object 12 type=5 sketch=10
object 20 type=63 name=component_group
object 21 type=3 component=20
object 22 type=5 component=20
object 70 type=70 subtype=0 name=threaded_body
object 71 type=5 subtype=2 thread=70
object 72 type=3 thread=70
object 73 type=70 subtype=0 name=plain_body
object 80 type=134 name=other_sketch
object 81 type=3 sketch=80
object 90 type=63 shows=1 name=part_occurrence
object 91 type=134 proto=80 partocc=90
object 95 type=0 nonrm=112
object 200 type=31 subtype=12 name=analysis_body
object 201 type=31 subtype=9 body=200
object 202 type=31 subtype=9 body=200
object 203 type=31 subtype=10 face=201 face=202
object 210 type=31 subtype=9 name=loose_face
object 211 type=31 subtype=9 blank
object 214 type=31 subtype=9
object 212 type=31 subtype=10 face=210 face=211
object 213 type=31 subtype=10 face=210 face=214
object 215 type=31 subtype=10 face=210 blank
)";

// Each test starts from MODEL and fills list_, which belongs to the fixture.
class SelHandOffTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(MODEL);
  }
  void TearDown() override {
    // Frees what the test added to list_; tests that run several cases call this between them as
    // well.
    SEL__free_list_items(&list_);
    SelectionTest::TearDown();
  }
  SEL_list_s list_{};
};

using handed = std::vector<std::pair<std::uint32_t, int>>;

// The boolean picks the mode number that is handed on. To the data manager the sketch with true
// gets 7 and the component group with false gets 2; to the scratch file the sketch with false gets
// 6 and the group with true gets 3. A sketch goes with its members, a group only through its
// members 21 and 22.
TEST_F(SelHandOffTest, ComponentsAndSketchesAreHandedOnWithTheirMode) {
  SEL_add_sketch_to_lm(10, true);
  SEL_add_v9comp_to_lm(20, false);
  EXPECT_EQ(LM_ask_entities_selected(), (handed{{10, 7}, {11, 7}, {12, 7}, {21, 2}, {22, 2}}));
  SEL_add_sketch_to_dssfil(10, false);
  SEL_add_v9comp_to_dssfil(20, true);
  EXPECT_EQ(DSS_SCRATCH_ask_objects(), (handed{{10, 6}, {11, 6}, {12, 6}, {21, 3}, {22, 3}}));
}

// The arcs are appended after both listed bodies, and 73 brings none. Arc 72 is itself type 3, yet
// it is listed with the type 5, subtype 2 of 71, the first arc.
TEST_F(SelHandOffTest, ASolidBodyBringsItsThreadArcsTypedAsTheFirst) {
  SEL_add_tag_to_list(&list_, 70);
  SEL_add_tag_to_list(&list_, 73);
  SEL_add_thread_members_to_list(&list_);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{70, 73, 71, 72}));
  SEL_selected_object_s *second_arc = nullptr;
  ASSERT_TRUE(SEL_find_in_list(&list_, 72, &second_arc));
  EXPECT_EQ(second_arc->type, 5);
  EXPECT_EQ(second_arc->subtype, 2);
}

// The body's own parts come in the order face 201, edge 203, face 202.
TEST_F(SelHandOffTest, BlankingAnalysisGeometryTakesTheFacesAndEdgesThatGoWithIt) {
  SEL_add_tag_to_list(&list_, 200);
  SEL_add_tag_to_list(&list_, 210);
  SEL_preprocess_blank_unblank(&list_);
  // The body's faces and edges; of the loose face's edges only the one whose
  // other face is blanked (213's other face stays shown, 215 is blanked).
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{200, 210, 201, 203, 202, 212}));
  SEL_selected_object_s *edge = nullptr;
  ASSERT_TRUE(SEL_find_in_list(&list_, 212, &edge));
  EXPECT_EQ(edge->type, 31);
  EXPECT_EQ(edge->subtype, 10);
}

// Reloads with a root part 1 and a second part 2, where 21 and 22 are copies made in part 2. Each
// case starts from an empty list and highlights what it selects, so the copy that is taken out can
// be checked afterwards.
TEST_F(SelHandOffTest, ProductInformationBringsWhatItIsTiedToAndStandsForItsSource) {
  load(R"(part 1 root work
part 2
object 10 type=3
object 11 type=5
object 12 type=3
object 20 type=25 pmiwith=10 pmiwith=11
object 21 type=158 inherited=20 part=2
object 22 type=26 inherited=30 part=2 pmiwith=12
object 30 type=26 part=2
object 40 type=3
)");
  const struct {
    std::vector<tag_t> selected, after;
  } cases[] = {
      {{20}, {20, 10, 11}},     // tied objects come along
      {{21, 40}, {40, 20, 10, 11}}, // the inherited copy stands for its root-part source
      {{22}, {22, 12}},         // a source outside the root part: the copy stays
      {{30, 11, 20}, {30, 11, 20, 10}}, // what is listed already is not added twice
  };
  for (const auto &c : cases) {
    for (tag_t tag : c.selected) {
      SEL_add_tag_to_list(&list_, tag);
      DSS_HILT_highlight(tag, true);
    }
    SEL_preprocess_blank_unblank(&list_);
    EXPECT_EQ(tags(&list_), c.after) << c.selected.front();
    SEL__free_list_items(&list_);
  }
  // 21 was highlighted by the second case and then swapped for its source 20.
  EXPECT_FALSE(ES_is_highlit(21)) << "the copy taken out is no longer shown selected";
  EXPECT_TRUE(PMI_is_inherited(21));
  EXPECT_FALSE(PMI_is_inherited(20));
}

// Face 201 is listed before its body, yet it is not added again and does not bring loose-face
// edges. The body then adds only 203 and 202.
TEST_F(SelHandOffTest, AFaceOfAListedBodyIsNotTakenForALooseFace) {
  SEL_add_tag_to_list(&list_, 201);
  SEL_add_tag_to_list(&list_, 200);
  SEL_preprocess_blank_unblank(&list_);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{201, 200, 203, 202}));
}

// A sketch class that selects a sketch as its members, as a modelling
// library may.
std::vector<RM_selection_ops_s> g_calls;
// Records every call, turns an occurrence into its prototype, then adds each member of the sketch
// through ops->add and highlights it only when the caller asked for highlighting.
void sketch_selects_members(const RM_selection_ops_s *ops) {
  g_calls.push_back(*ops);
  const tag_t sketch = ops->occurrence ? OCC_ask_prototype(ops->object) : ops->object;
  struct add_s {
    const RM_selection_ops_s *ops;
  } a{ops};
  ES_loop_over_sketch(sketch, 0,
                      [](MODEL_tag_t member, void *data) {
                        const auto *ops = static_cast<add_s *>(data)->ops;
                        ops->add(ops->list, member);
                        if (ops->highlight_on)
                          ops->highlight(member);
                        return false;
                      },
                      &a);
}

// The context's options_mask reaches the class method unchanged, as g_calls[0] shows. Object 10 is
// type 3, so no sketch method is called for it.
TEST_F(SelHandOffTest, AnObjectIsAddedAsItsModellingClassDecides) {
  KVUI_selection_s context{};
  context.options_mask = SEL_OPT_HILITED_OK;
  SEL__add_object_by_class(&context, &list_, 10, true);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{10})) << "the entity class adds the object";
  EXPECT_TRUE(ES_is_highlit(10));
  g_calls.clear();
  RM_set_add_to_selection_method(134, sketch_selects_members);
  // Added without highlight, so member 81 stays unlit.
  SEL__add_object_by_class(&context, &list_, 80, false);
  // Occurrence 91 has prototype 80, so its member is 81 again, and 81 is not listed twice.
  SEL__add_object_by_class(&context, &list_, 91, false);
  SEL__add_object_by_class(&context, &list_, 95, true);
  SEL__add_object_by_class(&context, &list_, 999, true);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{10, 81, 95}))
      << "the sketch class adds members; the occurrence finds the same member; a "
         "non-modelling object goes in as it is; an unknown tag not at all";
  EXPECT_FALSE(ES_is_highlit(81));
  EXPECT_TRUE(ES_is_highlit(95));
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].options_mask, SEL_OPT_HILITED_OK);
  EXPECT_FALSE(g_calls[0].occurrence);
  EXPECT_TRUE(g_calls[1].occurrence);
  EXPECT_EQ(g_calls[1].object, 91u);
}

} // namespace
