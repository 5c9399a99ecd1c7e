// The selection scope: its values, its stack and which objects of an
// assembly it lets through.
#include "basesvc/memory/sm.h"
#include "quiln/quiln.h"
#include "sel_fixture.h"
#include "kvui/base/test_hooks.h"

namespace {

// The fixture adds nothing to SelectionTest; each test uses the selection state that SelectionTest
// gives it.
class SelScopeTest : public SelectionTest {};

TEST_F(SelScopeTest, OnlyRealScopesAreSetAndASetResetsTheShadowScope) {
  // The shadow scope is set to 2 first so that the later reset to 1 can be seen.
  SEL_set_default_shadow_scope(2);
  SEL_set_default_scope(0);
  // Neither 0 nor -99 is accepted, so the scope stays ANY_IN_ASSEMBLY and the shadow scope stays
  // 2.
  SEL_set_default_scope(-99);
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_ANY_IN_ASSEMBLY);
  EXPECT_EQ(SEL_ask_default_shadow_scope(), 2);
  // Only this valid set changes the scope, and it also puts the shadow scope back from 2 to 1.
  SEL_set_default_scope(SEL_SCOPE_WORK_PART_AND_OCC);
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_WORK_PART_AND_OCC);
  EXPECT_EQ(SEL_ask_default_shadow_scope(), 1);
}

// A post filter whose only use is that its address can be compared after the wipe.
int post(tag_t *, int *, void *, KVUI_selection_s *) { return 1; }

TEST_F(SelScopeTest, PushPushWipeRestoresEverything) {
  SEL_set_default_shadow_scope(2);
  // The post filter is set before the first push so that the wipe can be shown to bring it back.
  SEL_set_post_filter(post, nullptr);
  SEL_push_default_scope(SEL_SCOPE_WORK_PART);
  SEL_push_default_sel_scope(SEL_SCOPE_ANY_IN_WORK_PART, nullptr, nullptr);
  const int legacy = SEL_SCOPE_WORK_PART_AND_OCC;
  // The legacy entry point takes the scope by pointer; the null push on the next line adds no
  // entry, which is why the depth is 3 and not 4.
  sel_ftn_push_default_scope(&legacy);
  sel_ftn_push_default_scope(nullptr);
  EXPECT_EQ(SEL_ask_scope_stack_depth(), 3);
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_WORK_PART_AND_OCC);
  // The wipe returns to the state before the first push: scope ANY_IN_ASSEMBLY, shadow scope 2,
  // post filter post, and depth 0.
  SEL_wipe_scope_stack();
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_ANY_IN_ASSEMBLY);
  EXPECT_EQ(SEL_ask_default_shadow_scope(), 2);
  // proc starts null so that the check proves the ask wrote the saved filter.
  SEL_filter_fn_t proc = nullptr;
  SEL_ask_post_filter(&proc, nullptr);
  EXPECT_EQ(proc, post);
  EXPECT_EQ(SEL_ask_scope_stack_depth(), 0);
}

TEST_F(SelScopeTest, TheOneTooManyPushRaisesAndKeepsTheSavedEntries) {
  // Each push saves the current scope and sets the new one. The first push saves ANY_IN_ASSEMBLY,
  // the second push saves WORK_PART, and every later push saves ANY_IN_WORK_PART.
  for (int i = 0; i < SEL_SCOPE_STACK_SIZE; ++i)
    SEL_push_default_scope(i == 0 ? SEL_SCOPE_WORK_PART : SEL_SCOPE_ANY_IN_WORK_PART);
  // The push one past SEL_SCOPE_STACK_SIZE raises SEL_ERR_SCOPE_STACK_FULL and leaves the depth at
  // the capacity.
  EXPECT_EQ(raised([] { SEL_push_default_scope(SEL_SCOPE_WORK_PART); }), SEL_ERR_SCOPE_STACK_FULL);
  EXPECT_EQ(SEL_ask_scope_stack_depth(), SEL_SCOPE_STACK_SIZE);
  // Each pop restores what its matching push saved, so after SEL_SCOPE_STACK_SIZE - 1 pops the
  // scope is WORK_PART, the value the second push saved.
  for (int i = 0; i < SEL_SCOPE_STACK_SIZE - 1; ++i)
    SEL_pop_default_scope();
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_WORK_PART);
  // This last entry holds the scope from before the first push.
  SEL_pop_default_scope();
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_ANY_IN_ASSEMBLY);
  // Popping the empty stack is only written to the log.
  SEL_pop_default_scope();
  EXPECT_TRUE(logged("Empty stack in SEL_pop_default_scope"));
}

// Root part 1 with component 100 (showing part 2), which holds component
// 110 (showing part 3); objects 20 and 30 live in parts 2 and 3, and 120
// and 130 are their occurrences.
constexpr const char *SCOPE_ASSEMBLY = R"(part 1 root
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

// With no work occurrence, WORK_PART takes object 10 in the root part and component 100, which
// sits directly under root occurrence 90. It refuses 110, which sits under 100. ANY_IN_ASSEMBLY
// takes 110.
TEST_F(SelScopeTest, WorkPartScopeTakesFirstLevelComponentsOnly) {
  load(SCOPE_ASSEMBLY);
  SEL_set_default_scope(SEL_SCOPE_WORK_PART);
  EXPECT_TRUE(SEL_ask_occ_and_scope_ok(nullptr, 10));
  EXPECT_TRUE(SEL_ask_occ_and_scope_ok(nullptr, 100)) << "a first-level component";
  EXPECT_FALSE(SEL_ask_occ_and_scope_ok(nullptr, 110)) << "two levels down";
  SEL_set_default_scope(SEL_SCOPE_ANY_IN_ASSEMBLY);
  EXPECT_TRUE(SEL_ask_occ_and_scope_ok(nullptr, 110));
}

TEST_F(SelScopeTest, WithAWorkOccurrenceTheScopesDiffer) {
  load(SCOPE_ASSEMBLY);
  // Occurrence 100 shows part 2, so part 2 counts as the work part. Under WORK_PART, 20 (in part
  // 2) and 120 (under 100) are in, while 10 (in part 1) and 130 (under 110) are out. Both
  // occurrence scopes take 130.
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
    // The message names the scope and the object of a failing case.
    EXPECT_EQ(SEL_ask_occ_and_scope_ok(nullptr, c.object), c.ok) << c.scope << " " << c.object;
  }
}

TEST_F(SelScopeTest, AdjustingKeepsThePrototypeAndRemembersTheOccurrence) {
  load(SCOPE_ASSEMBLY);
  SEL_set_default_scope(SEL_SCOPE_WORK_PART);
  // kept starts at 0 so that the check proves the call wrote a value.
  tag_t kept = 0;
  // Under WORK_PART, occurrence 120 is kept as its prototype 20, and 120 is remembered as the
  // picked occurrence.
  SEL_adjust_for_scope(120, &kept);
  EXPECT_EQ(kept, 20u);
  EXPECT_EQ(OCC_ask_picked_occ(), 120u);
  // Object 10 has no prototype, so it is kept as itself and the picked occurrence is cleared to
  // NULL_TAG.
  SEL_adjust_for_scope(10, &kept);
  EXPECT_EQ(kept, 10u);
  EXPECT_EQ(OCC_ask_picked_occ(), NULL_TAG);
  // The assembly scope keeps the occurrence itself instead of its prototype.
  SEL_set_default_scope(SEL_SCOPE_ANY_IN_ASSEMBLY);
  SEL_adjust_for_scope(120, &kept);
  EXPECT_EQ(kept, 120u);
}

// The assembly with a second occurrence (101) of part 2 holding 121, and a
// shadow occurrence 122 standing for 120.
std::string with_second_occurrence() {
  // 101 is a second component showing part 2 under root 90. 121 is the occurrence of 20 under 101,
  // and 122 is marked as a shadow of 120.
  return std::string(SCOPE_ASSEMBLY) + "object 101 type=63 shows=2 parent=90\n"
                                 "object 121 type=3 proto=20 partocc=101\n"
                                 "object 122 type=3 shadow=120\n";
}

TEST_F(SelScopeTest, AShadowOccurrenceIsJudgedAndKeptAsItsRealOccurrence) {
  load(with_second_occurrence().c_str());
  ASSY_set_work_occurrence(100);
  SEL_set_default_scope(SEL_SCOPE_WORK_PART);
  // 122 is judged as 120 would be, and 120 lies under the work occurrence 100.
  EXPECT_TRUE(SEL_ask_occ_and_scope_ok(nullptr, 122));
  // Setting the scope puts the shadow scope back to 1.
  SEL_set_default_scope(SEL_SCOPE_ANY_IN_ASSEMBLY);
  tag_t kept = 0;
  SEL_adjust_for_scope(122, &kept);
  EXPECT_EQ(kept, 122u) << "shadow scope 1 keeps shadows";
  // With shadow scope 2, the shadow 122 is replaced by its real occurrence 120.
  SEL_set_default_shadow_scope(2);
  SEL_adjust_for_scope(122, &kept);
  EXPECT_EQ(kept, 120u);
  // This set resets the shadow scope to 1, yet 120 is still kept, so this scope takes the real
  // occurrence whatever the shadow scope is.
  SEL_set_default_scope(SEL_SCOPE_WORK_PART_AND_WP_OCC);
  SEL_adjust_for_scope(122, &kept);
  EXPECT_EQ(kept, 120u) << "scope 5 always takes the real occurrence";
}

TEST_F(SelScopeTest, AShadowOfAComponentIsKeptAsAComponentByTheWorkPartScopes) {
  // 123 is a shadow of component 101.
  load((with_second_occurrence() + "object 123 type=63 shadow=101\n").c_str());
  ASSY_set_work_occurrence(100);
  for (int scope : {SEL_SCOPE_WORK_PART, SEL_SCOPE_WORK_PART_AND_OCC}) {
    SEL_set_default_scope(scope);
    // A picked occurrence is preset so that the check can show the adjust clears it.
    OCC_set_picked_occ(121);
    tag_t kept = 0;
    // Under both work part scopes, the component shadow 123 is kept as picked and the picked
    // occurrence is cleared.
    SEL_adjust_for_scope(123, &kept);
    EXPECT_EQ(kept, 123u) << scope;
    EXPECT_EQ(OCC_ask_picked_occ(), NULL_TAG) << scope;
  }
}

// Part 2 as a tree of its own (root 200) next to its two occurrences in
// the assembly, 100 (the work occurrence) and 101. Part 2 holds two
// occurrences of part 3: 110 and 112 under 100, 111 and 113 under 101,
// 210 and 212 in its own tree; 13x and 23x are occurrences of object 30.
std::string with_work_part_tree() {
  // The 11x lines give each occurrence of part 2 two components showing part 3. The 200 tree is
  // part 2 on its own, and 131, 132, 133, 230 and 232 are occurrences of object 30.
  return with_second_occurrence() + "object 112 type=63 shows=3 parent=100\n"
                                    "object 111 type=63 shows=3 parent=101\n"
                                    "object 113 type=63 shows=3 parent=101\n"
                                    "object 200 type=63 shows=2\n"
                                    "object 210 type=63 shows=3 parent=200\n"
                                    "object 212 type=63 shows=3 parent=200\n"
                                    "object 131 type=3 proto=30 partocc=111\n"
                                    "object 132 type=3 proto=30 partocc=112\n"
                                    "object 133 type=3 proto=30 partocc=113\n"
                                    "object 230 type=3 proto=30 partocc=210\n"
                                    "object 232 type=3 proto=30 partocc=212\n";
}

TEST_F(SelScopeTest, WorkPartAndWorkOccurrenceScopeKeepsTheWorkPartsOwnOccurrence) {
  load(with_work_part_tree().c_str());
  ASSY_set_work_occurrence(100);
  SEL_set_default_scope(SEL_SCOPE_WORK_PART_AND_WP_OCC);
  struct case_s {
    tag_t picked;
    bool ok;
    tag_t kept;
  } cases[] = {
      {130, true, 230},  {132, true, 232}, // under the work occurrence: its own tree's twin
      {120, true, 120},  // held by the work occurrence itself: nothing in part 2's tree stands for it
      {110, true, 110},  // part occurrences are kept as picked
      {131, false, 131}, {133, false, 133}, // under the other occurrence of the work part
  };
  for (const case_s &c : cases) {
    EXPECT_EQ(SEL_ask_occ_and_scope_ok(nullptr, c.picked), c.ok) << c.picked;
    // 999 is preset so that every case, refused ones included, shows the picked occurrence cleared
    // to NULL_TAG.
    OCC_set_picked_occ(999);
    tag_t kept = 0;
    SEL_adjust_for_scope(c.picked, &kept);
    EXPECT_EQ(kept, c.kept) << c.picked;
    EXPECT_EQ(OCC_ask_picked_occ(), NULL_TAG) << "scope 5 keeps no picked occurrence";
  }
}

TEST_F(SelScopeTest, TheSelectedOccurrenceIsTheOnePickedOnlyInAnAssemblyContext) {
  load(SCOPE_ASSEMBLY);
  SEL_set_default_scope(SEL_SCOPE_WORK_PART);
  // The record names the prototype 20; the occurrence comes from what the adjust remembered.
  SEL_selected_object_s record{};
  record.eid = 20;
  tag_t kept = 0, occ = 0;
  // Without a work occurrence the ask ignores the remembered 120 and gives the record's own
  // object.
  SEL_adjust_for_scope(120, &kept);
  SEL_ask_selected_occ(&record, &occ);
  EXPECT_EQ(occ, 20u) << "no work occurrence: the object itself";
  ASSY_set_work_occurrence(100);
  SEL_adjust_for_scope(120, &kept);
  SEL_ask_selected_occ(&record, &occ);
  EXPECT_EQ(occ, 120u);
  // Adjusting object 10 clears the picked occurrence, so the ask falls back to 20 even with a work
  // occurrence.
  SEL_adjust_for_scope(10, &kept);
  SEL_ask_selected_occ(&record, &occ);
  EXPECT_EQ(occ, 20u) << "nothing picked through an occurrence";
}

TEST_F(SelScopeTest, NamedObjectsAreNarrowedAndOrderedByTheScope) {
  load(with_work_part_tree().c_str());
  ASSY_set_work_occurrence(100);
  struct case_s {
    int scope;
    std::vector<tag_t> in, out;
  } cases[] = {
      {SEL_SCOPE_WORK_PART, {10, 121, 120}, {10, 120}},
      {SEL_SCOPE_WORK_PART, {121}, {120}},
      {SEL_SCOPE_ANY_IN_ASSEMBLY, {10, 121, 120, 130}, {120, 130, 10, 121}},
      {SEL_SCOPE_ANY_IN_WORK_PART, {121, 120}, {120, 121}},
      {SEL_SCOPE_WORK_PART_AND_OCC, {10, 121, 130}, {130, 120}},
      {SEL_SCOPE_WORK_PART_AND_OCC, {131, 133}, {130, 132}}, // two levels down, each to its twin
      {SEL_SCOPE_WORK_PART_AND_WP_OCC, {10, 20, 120, 121}, {20, 120}},
  };
  for (const case_s &c : cases) {
    SEL_set_default_scope(c.scope);
    // A fresh set is made for each case because the call takes it over, as the check after it
    // shows.
    const tag_t set = OM_create_tag_set();
    for (tag_t t : c.in)
      OM_insert_into_tag_set(set, t);
    tag_t *objects = nullptr;
    // count starts at -1 and objects at null so that both writes are checked.
    int count = -1;
    SEL_process_set_for_scope(nullptr, set, &objects, &count);
    EXPECT_EQ(std::vector<tag_t>(objects, objects + count), c.out) << "scope " << c.scope;
    EXPECT_FALSE(OM_is_tag_set(set)) << "the set was handed over";
    // The caller frees the returned array.
    SM_free(objects);
  }
  tag_t *objects = nullptr;
  int count = -1;
  // Object 10 is passed where a tag set is expected.
  SEL_process_set_for_scope(nullptr, 10, &objects, &count);
  EXPECT_EQ(count, 0) << "an object that is no tag set gives nothing";
  EXPECT_EQ(objects, nullptr);
  EXPECT_TRUE(OM_is_object_alive(10)) << "and is left alone";
}

TEST_F(SelScopeTest, ThePersistentScopeBelongsToThePersistentContext) {
  load("part 1\n");
  start();
  // The persistent scope is set before the loop and takes effect inside it.
  SEL_set_persistent_scope(SEL_SCOPE_WORK_PART);
  KVUI_selection_s ordinary{};
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_WORK_PART) << "the persistent selection is active";
    // A zero-initialised context gets ANY_IN_ASSEMBLY; only the persistent context answers with
    // the persistent scope.
    EXPECT_EQ(SEL_ask_context_scope(&ordinary), SEL_SCOPE_ANY_IN_ASSEMBLY);
    EXPECT_EQ(SEL_ask_context_scope(SEL_ask_persistent_context()), SEL_SCOPE_WORK_PART);
    // In batch mode the default scope reads ANY_IN_ASSEMBLY whatever the persistent scope is; the
    // flag is reset so that later checks are not affected.
    QUILN_set_batch(true);
    EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_ANY_IN_ASSEMBLY) << "a batch program's scope";
    QUILN_set_batch(false);
  });
}

} // namespace
