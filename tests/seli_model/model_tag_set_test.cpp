// Tag sets of the object manager: members once each and in the order they
// went in, tags that collide with nothing, and deletion.
#include <algorithm>
#include <random>

#include "sel_fixture.h"

namespace {

class TagSetTest : public SelectionTest {};

// Walks one set through its whole life. Three new tags go in, then a duplicate and NULL_TAG are
// refused. Tag 3 is removed and put back, which moves it from second place to last, so 5, 3, 9
// becomes 5, 9, 3. The set is then emptied and deleted.
TEST_F(TagSetTest, MembersAreHeldOnceInTheOrderTheyWentIn) {
  const tag_t set = OM_create_tag_set();
  ASSERT_TRUE(OM_is_tag_set(set));
  EXPECT_TRUE(OM_is_object_alive(set)) << "a tag set is an object of the object manager";
  for (tag_t t : {5u, 3u, 9u})
    EXPECT_TRUE(OM_insert_into_tag_set(set, t));
  EXPECT_FALSE(OM_insert_into_tag_set(set, 3)) << "held already";
  EXPECT_FALSE(OM_insert_into_tag_set(set, NULL_TAG));
  EXPECT_TRUE(OM_remove_from_tag_set(set, 3));
  EXPECT_FALSE(OM_remove_from_tag_set(set, 3));
  EXPECT_TRUE(OM_insert_into_tag_set(set, 3)) << "back in, at the end";
  EXPECT_EQ(OM_ask_tag_set_members(set), (std::vector<tag_t>{5, 9, 3}));
  EXPECT_EQ(OM_ask_tag_set_count(set), 3);
  EXPECT_TRUE(OM_is_in_tag_set(set, 9));
  OM_empty_tag_set(set);
  EXPECT_EQ(OM_ask_tag_set_count(set), 0);
  EXPECT_TRUE(OM_is_tag_set(set)) << "an emptied set stays";
  // Deletion goes through the general object call; the later calls show that a deleted tag is
  // neither a set nor deletable a second time.
  EXPECT_TRUE(OM_delete_object(set));
  EXPECT_FALSE(OM_is_tag_set(set));
  EXPECT_FALSE(OM_insert_into_tag_set(set, 5)) << "a deleted set takes nothing";
  EXPECT_FALSE(OM_delete_object(set));
}

// Every step is mirrored in a plain vector. Each insert must return true exactly when the vector
// lacks the tag, and each remove exactly when the vector holds it. The final member list must
// equal the vector, order included.
TEST_F(TagSetTest, OrderSurvivesLongChurn) {
  // Enough removals to close the gaps many times over.
  const tag_t set = OM_create_tag_set();
  std::vector<tag_t> expected;
  // The fixed seed repeats the same 20000 steps on every run. Tags are drawn from 1 to 500, so
  // both branches keep meeting tags that are already present and tags that are not.
  std::mt19937 random(3);
  for (int step = 0; step < 20000; ++step) {
    const tag_t t = static_cast<tag_t>(random() % 500 + 1);
    auto it = std::find(expected.begin(), expected.end(), t);
    if (random() % 2 == 0) {
      ASSERT_EQ(OM_remove_from_tag_set(set, t), it != expected.end());
      if (it != expected.end())
        expected.erase(it);
    } else {
      ASSERT_EQ(OM_insert_into_tag_set(set, t), it == expected.end());
      if (it == expected.end())
        expected.push_back(t);
    }
  }
  EXPECT_EQ(OM_ask_tag_set_members(set), expected);
  OM_delete_object(set);
}

// Loading a model whose object tag is one below the first set's tag must still return 1. This
// shows that set tags lie above the model's tags and are not model objects themselves.
TEST_F(TagSetTest, SetsTakeNoTagOfTheModelOrOfEachOther) {
  load("part 1\nobject 2 type=3\n");
  const tag_t first = OM_create_tag_set();
  const tag_t second = OM_create_tag_set();
  EXPECT_NE(second, first);
  for (tag_t set : {first, second})
    EXPECT_FALSE(RM_is_rm_object(set)) << set;
  std::string error;
  const std::string text = "part 1\nobject " + std::to_string(first - 1) + " type=3\n";
  EXPECT_EQ(MODEL_load_text(text.c_str(), &error), 1) << "model tags lie below the sets' range";
  EXPECT_FALSE(OM_delete_object(2)) << "model objects are not deleted here";
  EXPECT_TRUE(OM_is_object_alive(2));
  OM_delete_object(first);
  OM_delete_object(second);
}

} // namespace
