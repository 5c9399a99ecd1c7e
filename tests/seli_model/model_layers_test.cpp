// The model file's words for layers, categories, part kinds, the active
// sketch and light-weight occurrences: what loads and what is refused.
#include <algorithm>

#include "modeldoc/display/sleep_state.h"
#include "modeldoc/model/layers.h"
#include "sel_fixture.h"

namespace {

// Adds nothing to SelectionTest, whose load() puts each model in place.
class ModelLayersTest : public SelectionTest {};

// layer 9 work moves the work layer off layer 1, which then reads as selectable. The state array
// counts from 0, so states[8] is layer 9. The range 5-7 in a category expands to 5, 6 and 7.
TEST_F(ModelLayersTest, LayerStatesAndCategoriesLoadWithTheModel) {
  load("part 1 work\npart 2 fem\npart 3 sim\nlayer 3 hidden\nlayer 4 visible\nlayer 9 work\n"
       "category BOLTS 5-7,9\nobject 10 type=134\nactivesketch 10\n"
       "object 20 type=63 shows=2 lightweight\nobject 21 type=3 part=2\nobject 22 type=3 proto=21 partocc=20\n");
  int states[LAYER_LAST];
  base_Layer_AskStates(states);
  EXPECT_EQ(states[0], LAYER_STATE_SELECTABLE) << "layer 9 took over the work layer";
  EXPECT_EQ(states[2], LAYER_STATE_HIDDEN);
  EXPECT_EQ(states[3], LAYER_STATE_VISIBLE);
  EXPECT_EQ(states[8], LAYER_STATE_WORK);
  // A layer the file does not name, here the last one, is selectable.
  EXPECT_EQ(states[LAYER_LAST - 1], LAYER_STATE_SELECTABLE);
  std::vector<int> bolts;
  ASSERT_TRUE(base_Layer_AskCategory("BOLTS", &bolts));
  EXPECT_EQ(bolts, (std::vector<int>{5, 6, 7, 9}));
  EXPECT_EQ(base_Layer_CreateCategoryList(), std::vector<std::string>{"BOLTS"});
  EXPECT_FALSE(PART_is_fem_part(1));
  EXPECT_TRUE(PART_is_fem_part(2));
  EXPECT_TRUE(PART_is_simulation_part(3));
  EXPECT_EQ(SKET_ask_active_sketch(), 10u);
  EXPECT_TRUE(OCC_is_lightweight(20));
  EXPECT_EQ(OCC_ask_entity_occurrences(20), std::vector<MODEL_tag_t>{22});
}

// Each row is loaded fresh. With no layer lines the work layer is 1, and the last work line given
// wins. Naming the same layer twice still leaves a single work layer, and dsp451 answers the same
// number.
TEST_F(ModelLayersTest, APartHasOneWorkLayerAtATime) {
  const struct {
    const char *layers;
    int work;
  } rows[] = {{"", 1}, {"layer 9 work\n", 9}, {"layer 9 work\nlayer 4 work\n", 4},
              {"layer 9 work\nlayer 1 work\n", 1}, {"layer 9 work\nlayer 9 work\n", 9}};
  for (const auto &row : rows) {
    load((std::string("part 1\n") + row.layers).c_str());
    int states[LAYER_LAST];
    base_Layer_AskStates(states);
    EXPECT_EQ(std::count(std::begin(states), std::end(states), LAYER_STATE_WORK), 1) << row.layers;
    EXPECT_EQ(states[row.work - 1], LAYER_STATE_WORK) << row.layers;
    EXPECT_EQ(dsp451(), row.work) << row.layers;
  }
}

// Each row is added after "part 1" and must be refused with its reason somewhere in the error
// text. The loaded model must still have its category KEPT.
TEST_F(ModelLayersTest, BadLayerWordsAreRefusedWithTheirReasonAndTheModelKept) {
  load("part 1\ncategory KEPT 1\n");
  const struct {
    const char *line;
    const char *why;
  } rows[] = {
      {"layer 0 hidden", "a layer needs a number from 1 to 256 and a state"},
      {"layer 257 hidden", "a layer needs a number from 1 to 256 and a state"},
      {"layer 5 glowing", "unknown layer state \"glowing\""},
      {"category A 1-300", "bad layers \"1-300\""},
      {"category A 7-5", "bad layers \"7-5\""},
      {"category A", "a category needs a name of at most 128 characters and its layers"},
      {"category A 1\ncategory A 2", "category \"A\" is given twice"},
      {"activesketch x", "\"activesketch\" needs one tag"},
      {"object 5 type=3\nactivesketch 5", "the active sketch names no sketch"},
  };
  for (const auto &row : rows) {
    std::string error;
    EXPECT_NE(MODEL_load_text((std::string("part 1\n") + row.line + "\n").c_str(), &error), 0) << row.line;
    EXPECT_NE(error.find(row.why), std::string::npos) << row.line << ": " << error;
    EXPECT_TRUE(base_Layer_AskCategory("KEPT", nullptr)) << "the model in place stays";
  }
}

} // namespace
