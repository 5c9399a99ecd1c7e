// The selection scope: its values, its stack and which objects of an
// assembly it lets through.
#include "sel_fixture.h"

namespace {

class SelScopeTest : public SelectionTest {};

TEST_F(SelScopeTest, OnlyRealScopesAreSetAndASetResetsTheShadowScope) {
  SEL_set_default_shadow_scope(2);
  SEL_set_default_scope(0);
  SEL_set_default_scope(-99);
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_ANY_IN_ASSEMBLY);
  EXPECT_EQ(SEL_ask_default_shadow_scope(), 2);
  SEL_set_default_scope(SEL_SCOPE_WORK_PART_AND_OCC);
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_WORK_PART_AND_OCC);
  EXPECT_EQ(SEL_ask_default_shadow_scope(), 1);
}

int post(tag_t *, int *, void *, KVUI_selection_s *) { return 1; }

TEST_F(SelScopeTest, PushPushWipeRestoresEverything) {
  SEL_set_default_shadow_scope(2);
  SEL_set_post_filter(post, nullptr);
  SEL_push_default_scope(SEL_SCOPE_WORK_PART);
  SEL_push_default_sel_scope(SEL_SCOPE_ANY_IN_WORK_PART, nullptr, nullptr);
  SEL_wipe_scope_stack();
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_ANY_IN_ASSEMBLY);
  EXPECT_EQ(SEL_ask_default_shadow_scope(), 2);
  SEL_filter_fn_t proc = nullptr;
  SEL_ask_post_filter(&proc, nullptr);
  EXPECT_EQ(proc, post);
  EXPECT_EQ(SEL_ask_scope_stack_depth(), 0);
}

TEST_F(SelScopeTest, TheOneTooManyPushRaisesAndKeepsTheSavedEntries) {
  for (int i = 0; i < SEL_SCOPE_STACK_SIZE; ++i)
    SEL_push_default_scope(i == 0 ? SEL_SCOPE_WORK_PART : SEL_SCOPE_ANY_IN_WORK_PART);
  EXPECT_EQ(raised([] { SEL_push_default_scope(SEL_SCOPE_WORK_PART); }), SEL_ERR_SCOPE_STACK_FULL);
  EXPECT_EQ(SEL_ask_scope_stack_depth(), SEL_SCOPE_STACK_SIZE);
  for (int i = 0; i < SEL_SCOPE_STACK_SIZE - 1; ++i)
    SEL_pop_default_scope();
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_WORK_PART);
  SEL_pop_default_scope();
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_ANY_IN_ASSEMBLY);
  SEL_pop_default_scope();
  EXPECT_TRUE(logged("Empty stack in SEL_pop_default_scope"));
}

// Root part 1 with component 100 (showing part 2), which holds component
// 110 (showing part 3); objects 20 and 30 live in parts 2 and 3, and 120
// and 130 are their occurrences.
constexpr const char *ASSEMBLY = R"(part 1 root
part 2
part 3
rootocc 90
object 90 type=63 shows=1
object 100 type=63 shows=2 parent=90
object 110 type=63 shows=3 parent=100
object 10 type=3
object 20 type=3 part=2
object 30 type=3 part=3
object 120 type=3 proto=20 partocc=100
object 130 type=3 proto=30 partocc=110
)";

TEST_F(SelScopeTest, WorkPartScopeTakesFirstLevelComponentsOnly) {
  load(ASSEMBLY);
  SEL_set_default_scope(SEL_SCOPE_WORK_PART);
  EXPECT_TRUE(SEL_ask_occ_and_scope_ok(nullptr, 10));
  EXPECT_TRUE(SEL_ask_occ_and_scope_ok(nullptr, 100)) << "a first-level component";
  EXPECT_FALSE(SEL_ask_occ_and_scope_ok(nullptr, 110)) << "two levels down";
  SEL_set_default_scope(SEL_SCOPE_ANY_IN_ASSEMBLY);
  EXPECT_TRUE(SEL_ask_occ_and_scope_ok(nullptr, 110));
}

TEST_F(SelScopeTest, WithAWorkOccurrenceTheScopesDiffer) {
  load(ASSEMBLY);
  ASSY_set_work_occurrence(100);
  struct case_s {
    int scope;
    tag_t object;
    bool ok;
  } cases[] = {
      {SEL_SCOPE_WORK_PART, 20, true},           {SEL_SCOPE_WORK_PART, 10, false},
      {SEL_SCOPE_WORK_PART, 120, true},          {SEL_SCOPE_WORK_PART, 130, false},
      {SEL_SCOPE_WORK_PART_AND_OCC, 130, true},  {SEL_SCOPE_WORK_PART_AND_WP_OCC, 130, true},
      {SEL_SCOPE_ANY_IN_WORK_PART, 120, true},   {SEL_SCOPE_ANY_IN_WORK_PART, 130, false},
  };
  for (const case_s &c : cases) {
    SEL_set_default_scope(c.scope);
    EXPECT_EQ(SEL_ask_occ_and_scope_ok(nullptr, c.object), c.ok) << c.scope << " " << c.object;
  }
}

TEST_F(SelScopeTest, AdjustingKeepsThePrototypeAndRemembersTheOccurrence) {
  load(ASSEMBLY);
  SEL_set_default_scope(SEL_SCOPE_WORK_PART);
  tag_t kept = 0;
  SEL_adjust_for_scope(120, &kept);
  EXPECT_EQ(kept, 20u);
  EXPECT_EQ(SEL_ask_picked_occ(), 120u);
  SEL_adjust_for_scope(10, &kept);
  EXPECT_EQ(kept, 10u);
  EXPECT_EQ(SEL_ask_picked_occ(), NULL_TAG);
  SEL_set_default_scope(SEL_SCOPE_ANY_IN_ASSEMBLY);
  SEL_adjust_for_scope(120, &kept);
  EXPECT_EQ(kept, 120u);
}

TEST_F(SelScopeTest, ThePersistentScopeBelongsToThePersistentContext) {
  load("part 1\n");
  start();
  SEL_set_persistent_scope(SEL_SCOPE_WORK_PART);
  KVUI_selection_s ordinary{};
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_WORK_PART) << "the persistent selection is active";
    EXPECT_EQ(SEL_ask_context_scope(&ordinary), SEL_SCOPE_ANY_IN_ASSEMBLY);
    EXPECT_EQ(SEL_ask_context_scope(SEL_ask_persistent_context()), SEL_SCOPE_WORK_PART);
  });
}

} // namespace
