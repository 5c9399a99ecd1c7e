// Member expansions and the preprocessing of lists over a model with a
// sketch, a component group, a motion link, a group and an assembly.
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"

namespace {

// Each owner object is followed by members that point back to it through a sketch=, component=,
// link=, group=, partocc= or memberof= key: sketch 10 has 11 and 12, component group 20 has 21,
// link 30 has 31, group 40 has 41 and 42, part occurrence 50 has 51, and note 60 has 61 and 62.
// Object 52 has a proto but no partocc, so it belongs to no listed occurrence.
constexpr const char *MEMBERS_MODEL = R"(part 1
part 2
view 1 0 0 1000 800 work
object 10 type=134 name=sketch
object 11 type=3 sketch=10
object 12 type=5 sketch=10
object 20 type=63 name=component_group
object 21 type=3 component=20
object 30 type=87 name=link
object 31 type=70 subtype=3 form=3 link=30
object 40 type=15 name=group
object 41 type=3 group=40
object 42 type=5 group=40
object 50 type=63 shows=2 name=part_occurrence
object 51 type=3 proto=11 partocc=50
object 52 type=3 proto=12
object 60 type=14 name=note
object 61 type=3 memberof=60
object 62 type=5 memberof=60
)";

// Every test starts from this model and from an empty list_, because the list's items are freed
// again in TearDown.
class SelMembersTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(MEMBERS_MODEL);
  }
  void TearDown() override {
    SEL__free_list_items(&list_);
    SelectionTest::TearDown();
  }
  void add_tags(std::initializer_list<tag_t> tags) {
    for (tag_t t : tags)
      SEL_add_tag_to_list(&list_, t);
  }
  // The list is value-initialised, so the first SEL_add_tag_to_list call starts from an empty
  // list.
  SEL_list_s list_{};
};

// Each case adds only the owner and then expands it twice. The expected list must not change on
// the second call, which shows that members already listed are skipped: the sketch stays {10, 11,
// 12} and does not grow to {10, 11, 12, 11, 12}.
TEST_F(SelMembersTest, OwnersBringTheirMembersOnce) {
  struct case_s {
    const char *what;
    tag_t owner;
    void (*expand)(SEL_list_s *);
    std::vector<tag_t> after;
  } cases[] = {
      {"sketch", 10, [](SEL_list_s *l) { SEL_add_sketch_members_to_list(l, 6); }, {10, 11, 12}},
      {"component group", 20, [](SEL_list_s *l) { SEL_add_v9comp_members_to_list(l, 2); },
       {20, 21}},
      {"motion link", 30, SEL_add_motion_link_geom_to_list, {30, 31}},
  };
  for (const case_s &c : cases) {
    // The list is emptied at the start of each case, so the members of one case cannot leak into
    // the next. After the loop the list still holds {30, 31} from the motion link case, and the
    // lookup of 31 below depends on that.
    SEL__free_list_items(&list_);
    add_tags({c.owner});
    c.expand(&list_);
    c.expand(&list_);
    EXPECT_EQ(tags(&list_), c.after) << c.what << ", expanded twice";
  }
  SEL_selected_object_s *edge = nullptr;
  ASSERT_TRUE(SEL_find_in_list(&list_, 31, &edge));
  EXPECT_EQ(edge->type, 70) << "members carry their own type";
  EXPECT_EQ(edge->subtype, 3);
}

// Member 41 is already listed, so only 42 is added, right after its group 40 and before 11. In
// this way {41, 40, 11} becomes {41, 40, 42, 11}.
TEST_F(SelMembersTest, GroupsAreReplacedByTheirMembersInListOrder) {
  add_tags({41, 40, 11});
  SEL_preprocess_for_group(&list_);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{41, 40, 42, 11}));
  EXPECT_EQ(list_.next_slot, 4) << "rebuilt without holes";

  SEL__free_list_items(&list_);
  add_tags({11, 12});
  // The head pointer is taken before and after preprocessing. If the list had been rebuilt, the
  // head would be a different item.
  SEL_selected_object_s *first = nullptr;
  ASSERT_TRUE(SEL_find_head_of_list(&list_, &first));
  SEL_preprocess_for_group(&list_);
  SEL_selected_object_s *again = nullptr;
  ASSERT_TRUE(SEL_find_head_of_list(&list_, &again));
  EXPECT_EQ(first, again) << "a list without groups is left alone";
}

// Object 51 names part occurrence 50 through partocc and 52 names none. The first call, made
// before member selection is switched on, must leave all three objects in the list.
TEST_F(SelMembersTest, ComponentMembersLeaveOnlyWithMemberSelectionOn) {
  add_tags({50, 51, 52});
  SEL_remove_component_members(&list_);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{50, 51, 52}));
  ASSY_set_member_select(1);
  SEL_remove_component_members(&list_);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{50, 52})) << "52's part occurrence is not listed";
}

// Note 60 has members 61 and 62 through memberof=60. With the context's member options untouched,
// adding the note must bring in only the note itself.
TEST_F(SelMembersTest, ADraftingObjectBringsItsMembersWhenTheContextAsks) {
  KVUI_selection_s context{};
  GIT_init_context(&context, nullptr);
  SEL_selected_object_s note = object(60, 14, 0);
  SEL_process_add_to_any_list(&context, &list_, &note, false);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{60}));

  SEL__free_list_items(&list_);
  // Option 0 is switched on before its value is set; the options test shows that setting the value
  // first is logged. The add then returns 3, the note plus its two members.
  SEL_set_object_member_option(0, true, &context);
  SEL_set_object_member_value(0, true, &context);
  EXPECT_EQ(SEL_process_add_to_any_list(&context, &list_, &note, false), 3);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{60, 61, 62}));
  SEL_selected_object_s *arc = nullptr;
  ASSERT_TRUE(SEL_find_in_list(&list_, 62, &arc));
  // Member 62 keeps its own type, 5, from the model and does not take the note's type 14.
  EXPECT_EQ(arc->type, 5);
}

} // namespace
