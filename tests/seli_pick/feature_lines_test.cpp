// The model file's feature relation lines: dependents and instance sets as
// the modelling library answers them, and every malformed line refused
// with its line number, the model in place kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeldoc/model/feature_sets.h"
#include "modeldoc/model/model.h"

namespace {

// Lines 1 to 7; the line under test is line 8.
const std::string MODEL = "part 1\n"
                          "object 10 type=3\n"
                          "object 200 type=205 name=Extrude\n"
                          "object 201 type=205 name=Hole\n"
                          "object 202 type=205\n"
                          "object 203 type=205 name=Pattern\n"
                          "object 204 type=205 name=Hole\n";

// Each test loads its own model; the fixture only resets after it.
class FeatureLinesTest : public ::testing::Test {
protected:
  // Resetting after every test keeps one test's loaded model from being seen by the next.
  void TearDown() override { MODEL__reset_for_tests(); }
};

TEST_F(FeatureLinesTest, TheModelAnswersDependentsInstanceSetsAndNames) {
  std::string error;
  ASSERT_EQ(MODEL_load_text((MODEL + "dependents 200 202 201\niset 203 master=201 204\n").c_str(), &error), 0)
      << error;
  // Dependents come back in the order the line names them, 202 before 201, not sorted.
  EXPECT_EQ(MODL_ask_dependents_of_feature(200), (std::vector<std::uint32_t>{202, 201}));
  EXPECT_TRUE(MODL_ask_dependents_of_feature(201).empty());
  EXPECT_TRUE(ISET_is_instance_set(203));
  EXPECT_EQ(ISET_ask_master_of_iset(203), 201u);
  EXPECT_EQ(ISET_ask_child_features(203), (std::vector<std::uint32_t>{204}));
  // Only 204 is an instance of set 203; the master 201 belongs to no set, so it reads 0.
  EXPECT_EQ(ISET_ask_iset_of_instance(204), 203u);
  EXPECT_EQ(ISET_ask_iset_of_instance(201), 0u);
  // The marked name is the object's name followed by its tag in parentheses.
  EXPECT_EQ(FREC_ask_feature_name_with_mark(204), "Hole(204)");
  // Object 202 has no name= key, so it falls back to the plain word.
  EXPECT_EQ(get_proper_feature_name(202), "FEATURE");
  // Object 10 has type 3, not 205, so it is left out; the features come in tag order.
  EXPECT_EQ(MODL_ask_features_of_work_part(), (std::vector<std::uint32_t>{200, 201, 202, 203, 204}));
}

TEST_F(FeatureLinesTest, MalformedLinesAreRefusedWithTheirLineAndTheModelStays) {
  std::string error;
  // This first load is the model in place, with 201 as 200's only dependent; every refused case
  // below is checked against it.
  ASSERT_EQ(MODEL_load_text((MODEL + "dependents 200 201\n").c_str(), &error), 0) << error;
  struct case_s {
    const char *lines;
    const char *error;
  };
  const case_s cases[] = {
      {"dependents 200", "line 8: \"dependents\" needs a feature and the features that depend on it"},
      {"dependents x 201", "line 8: \"dependents\" needs a feature"},
      {"dependents 200 0", "line 8: bad feature \"0\""},
      {"dependents 200 200", "line 8: feature 200 cannot depend on itself"},
      {"dependents 200 201 201", "line 8: feature 201 is named twice"},
      {"dependents 200 201\ndependents 200 202", "line 9: the dependents of feature 200 are given twice"},
      {"dependents 200 999", "line 8: object 999 is no feature"},
      {"dependents 10 201", "line 8: object 10 is no feature"},
      {"iset 203 201 204", "line 8: \"iset\" needs a set, master=<feature> and its instances"},
      {"iset 203 master=x 204", "line 8: \"iset\" needs a set"},
      {"iset 203 master=203 204", "line 8: instance set 203 cannot be its own master"},
      {"iset 203 master=201 203", "line 8: instance set 203 cannot hold itself or its master"},
      {"iset 203 master=201 204\niset 200 master=201 204", "line 9: feature 204 is an instance of two sets"},
      {"iset 203 master=201\niset 203 master=202", "line 9: instance set 203 is given twice"},
      {"iset 203 master=10 204", "line 8: object 10 is no feature"},
      {"iset 203 master=201 204 77", "line 8: object 77 is no feature"},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.lines);
    error.clear();
    // A return of 1 means the whole text was refused.
    EXPECT_EQ(MODEL_load_text((MODEL + c.lines + "\n").c_str(), &error), 1);
    // Only the start of the message is compared, so any further detail after it may differ.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
    // The refused load must leave 200's dependents as the earlier load set them.
    EXPECT_EQ(MODL_ask_dependents_of_feature(200), (std::vector<std::uint32_t>{201})) << "the model in place stays";
  }
}

} // namespace
