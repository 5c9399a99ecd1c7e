// The tool tree-list application class as the object manager drives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "basesvc/memory/om.h"
#include "datakeep/undo.h"
#include "kvui/navigators/tooltl_internal.h"
#include "session_fixture.h"
#include <kvui/tooltl.h>

namespace tooltl_app_test {

// The globals exist because the initialisers and methods are plain function pointers with no
// context. SetUp resets the values but not `g_calls`' sources on the class.
std::vector<std::string> g_calls;
std::vector<std::intptr_t> g_init_args;
OM_object_s *g_init_object = nullptr;
// The class's own initialiser, saved before it is replaced so noting_initialiser can pass each
// call on to it.
TOOLTL_app_initialiser_t g_class_initialiser = nullptr;

void initialiser(OM_object_s *object, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d,
                 std::intptr_t e, std::intptr_t f) {
  g_init_object = object;
  g_init_args = {a, b, c, d, e, f};
}
// Notes what it is given, then lets the class's own initialiser work.
void noting_initialiser(OM_object_s *object, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d,
                        std::intptr_t e, std::intptr_t f) {
  initialiser(object, a, b, c, d, e, f);
  g_class_initialiser(object, a, b, c, d, e, f);
}
// Method entries that record which class's entry ran.
void base_method(OM_object_s *) { g_calls.push_back("base"); }
void parent_method(OM_object_s *) { g_calls.push_back("parent"); }

class TooltlAppTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_calls.clear();
    g_init_args.clear();
    g_init_object = nullptr;
    g_class_initialiser = nullptr;
  }
  static void set_initialiser(TOOLTL_app_initialiser_t fn) {
    // Replaces the class's initialiser constructor slot. SetUp does not put the earlier one back,
    // so each test that relies on the slot sets it itself.
    OM_set_constructor(TOOLTL__ask_app_class(), TOOLTL_APP_INITIALISER, reinterpret_cast<OM_constructor_fn_t>(fn));
  }
  static TOOLTL_app_initialiser_t class_initialiser() {
    return reinterpret_cast<TOOLTL_app_initialiser_t>(
        OM_ask_constructor(TOOLTL__ask_app_class(), TOOLTL_APP_INITIALISER));
  }
};

// The six arguments are a pointer, a negative value, INTPTR_MAX - 1, small values and INTPTR_MIN.
// Any narrowing to 32 bits would change the pointer or the wide values and fail the vector
// comparison.
TEST_F(TooltlAppTest, CreateCallsTheClassInitialiserWithTheSixArgumentsWhole) {
  set_initialiser(initialiser);
  // Pointers and values beyond 32 bits arrive unchanged.
  int marker = 0;
  const auto pointer = reinterpret_cast<std::intptr_t>(&marker);
  const std::intptr_t wide = INTPTR_MAX - 1;
  OM_object_s *object = TOOLTL__create_app_object(pointer, -2, wide, 4, 5, INTPTR_MIN);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(g_init_object, object);
  EXPECT_EQ(g_init_args, (std::vector<std::intptr_t>{pointer, -2, wide, 4, 5, INTPTR_MIN}));
  // The created object belongs to the class named TOOLTL_APP_CLASS.
  EXPECT_STREQ(OM_ask_class_name(OM_ask_object_class(object)), TOOLTL_APP_CLASS);
}

TEST_F(TooltlAppTest, TheClassTableHoldsTheInitialiserAndBothCascadingMethods) {
  OM_class_s *cls = TOOLTL__ask_app_class();
  ASSERT_NE(class_initialiser(), nullptr);
  // A cascade of the class alone is the class's own entry.
  for (const auto &[method, runner] : {std::pair{TOOLTL_APP_METHOD_20, &TOOLTL__app_method_20},
                                       std::pair{TOOLTL_APP_METHOD_28, &TOOLTL__app_method_28}}) {
    // The outputs start as -1 and null, so a call that fills nothing fails the checks instead of
    // passing by chance.
    int count = -1;
    OM_method_fn_t *functions = nullptr;
    // Builds the cascade from the class itself only. Its single entry is the class's runner,
    // TOOLTL__app_method_20 or TOOLTL__app_method_28.
    OM_init_cascading_method(cls, TOOLTL_APP_METHOD_GROUP, method, cls, true, &count, &functions);
    ASSERT_EQ(count, 1) << method;
    EXPECT_EQ(functions[0], runner) << method;
  }
}

TEST_F(TooltlAppTest, TheToolTreeListUsesTheObjectItsClassMakes) {
  const TOOLTL_app_ops_s *ops = TOOLTL_ask_app_ops();
  ASSERT_NE(ops, nullptr);
  TL_initialize();
  // The real initialiser is saved before it is swapped, because noting_initialiser must forward to
  // it for Create to get a usable object.
  g_class_initialiser = class_initialiser();
  ASSERT_NE(g_class_initialiser, nullptr);
  set_initialiser(noting_initialiser);
  TL_tree_list_s *tree = TL_create_tree();
  ASSERT_NE(tree, nullptr);
  int data = 0;
  const TL_object_t app = ops->Create(tree, "Tools", true, nullptr, nullptr, &data);
  ASSERT_NE(app, 0u);
  EXPECT_EQ(OM_ask_object_tag(g_init_object), app);
  // The initialiser's first argument is the tree that Create was given.
  EXPECT_EQ(g_init_args[0], reinterpret_cast<std::intptr_t>(tree));
  EXPECT_EQ(tree->ops->get_application(tree), app);
  EXPECT_EQ(ops->AskTree(app), tree);
  EXPECT_EQ(ops->AskCallbacks(app)->data, &data);
  EXPECT_STREQ(ops->base.LongName(app), "Tools");
  // The object is fully made by the time Create returns, so later changes to it go through the
  // undo log.
  EXPECT_FALSE(OM_is_being_created(app)) << "made whole: later changes are logged for undo";
  // AddNode is given object 7, and ItemOfObject(7) then finds the item it made.
  ops->AddNode(app, 0, 7, "Drill", 0);
  EXPECT_NE(ops->ItemOfObject(app, 7), TL_NULL_ITEM);
  TL_delete_tree(tree);
}

TEST_F(TooltlAppTest, AnObjectTheInitialiserLeavesOffTheTreeIsNoApplication) {
  const TOOLTL_app_ops_s *ops = TOOLTL_ask_app_ops();
  ASSERT_NE(ops, nullptr);
  TL_initialize();
  // With the recording initialiser alone, the object is never put on the tree. Create then returns
  // 0, and the object made is deleted.
  set_initialiser(initialiser);
  TL_tree_list_s *tree = TL_create_tree();
  EXPECT_EQ(ops->Create(tree, "Tools", false, nullptr, nullptr, nullptr), 0u);
  ASSERT_NE(g_init_object, nullptr);
  EXPECT_EQ(OM_ask_object(OM_ask_object_tag(g_init_object)), nullptr) << "deleted";
  EXPECT_EQ(tree->ops->get_application(tree), 0u);
  TL_delete_tree(tree);
}

TEST_F(TooltlAppTest, EachCascadeIsBuiltOnceAndCallsItsFunctionsInOrder) {
  // The class's own entry is the runner: the parts are the classes' above it.
  OM_class_s *cls = TOOLTL__ask_app_class();
  // Entry 20 is set on the methodic object class and on the parent of the tool class, so the
  // cascade holds both, base first.
  OM_set_method(OM_lookup_class(OM_METHODIC_OBJECT_CLASS), 20, 20, base_method);
  OM_set_method(OM_ask_class_of_class_id(OM_ask_class_parent(OM_ask_class_id(cls))), 20, 20, parent_method);
  set_initialiser(initialiser);
  OM_object_s *object = TOOLTL__create_app_object(0, 0, 0, 0, 0, 0);
  TOOLTL__app_method_20(object);
  TOOLTL__app_method_20(object);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"base", "parent", "base", "parent"}));
  // Two runs of method 20 give the calls twice but build its cascade only once.
  EXPECT_EQ(OM__cascades_built_for_tests(), 1);
  // Method 28 has its own cascade, empty here: it calls nothing.
  g_calls.clear();
  TOOLTL__app_method_28(object);
  TOOLTL__app_method_28(object);
  EXPECT_TRUE(g_calls.empty());
  // The first run of method 28 builds a second cascade; with no entries set for 28 it calls
  // nothing.
  EXPECT_EQ(OM__cascades_built_for_tests(), 2);
}

TEST_F(TooltlAppTest, ClassSetIsMadeOnceWithARootAndSavedForUndoFirst) {
  UNDO_mark_t before = UNDO_NO_MARK;
  ASSERT_EQ(JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "before", &before), 0);
  // The first ask makes the set with a root object, and a second ask returns the same set.
  OM_set_s *set = TOOLTL__ask_app_set();
  ASSERT_NE(set, nullptr);
  EXPECT_NE(OM_ask_root_object(set), nullptr);
  EXPECT_EQ(TOOLTL__ask_app_set(), set);
  // Undo puts the variable back as it was before the set existed.
  EXPECT_EQ(UNDO_KV_undo_to_mark(before), 0);
  OM_set_s *again = TOOLTL__ask_app_set();
  EXPECT_NE(again, set);
}

TEST_F(TooltlAppTest, KeyTestComparesTheNodeTag) {
  OM_object_s *node = OM_create_object(OM_lookup_class(OM_METHODIC_OBJECT_CLASS));
  const OM_tag_t same = OM_ask_object_tag(node), other = same + 1;
  // Returns 0 when the given tag is the node's own tag, and nonzero for any other tag, here tag +
  // 1.
  EXPECT_EQ(TOOLTL__node_key_differs(&same, node), 0);
  EXPECT_NE(TOOLTL__node_key_differs(&other, node), 0);
}

} // namespace tooltl_app_test
