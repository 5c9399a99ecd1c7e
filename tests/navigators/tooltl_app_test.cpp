// The tool tree-list application class as the object manager drives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/memory/om.h"
#include "datakeep/undo.h"
#include "session_fixture.h"
#include <kvui/tooltl.h>

namespace {

std::vector<std::string> g_calls;
std::vector<int> g_init_args;
OM_object_s *g_init_object = nullptr;

void initialiser(OM_object_s *object, int a, int b, int c, int d, int e, int f) {
  g_init_object = object;
  g_init_args = {a, b, c, d, e, f};
}
void base_method(OM_object_s *) { g_calls.push_back("base"); }
void app_method(OM_object_s *) { g_calls.push_back("app"); }

class TooltlAppTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_calls.clear();
    g_init_args.clear();
    g_init_object = nullptr;
  }
};

TEST_F(TooltlAppTest, CreateCallsTheClassInitialiserWithTheSixArguments) {
  OM_set_constructor(TOOLTL__ask_app_class(), TOOLTL_APP_INITIALISER,
                     reinterpret_cast<OM_constructor_fn_t>(initialiser));
  OM_object_s *object = TOOLTL__create_app_object(1, -2, 3, 4, 5, 6);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(g_init_object, object);
  EXPECT_EQ(g_init_args, (std::vector<int>{1, -2, 3, 4, 5, 6}));
  EXPECT_STREQ(OM_ask_class_name(OM_ask_object_class(object)), TOOLTL_APP_CLASS);
}

TEST_F(TooltlAppTest, EachCascadeIsBuiltOnceAndCallsItsFunctionsInOrder) {
  OM_set_method(OM_lookup_class(OM_METHODIC_OBJECT_CLASS), 20, 20, base_method);
  OM_set_method(TOOLTL__ask_app_class(), 20, 20, app_method);
  OM_object_s *object = TOOLTL__create_app_object(0, 0, 0, 0, 0, 0);
  TOOLTL__app_method_20(object);
  TOOLTL__app_method_20(object);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"base", "app", "base", "app"}));
  EXPECT_EQ(OM__cascades_built_for_tests(), 1);
  // Method 28 has its own cascade, empty here: it calls nothing.
  g_calls.clear();
  TOOLTL__app_method_28(object);
  TOOLTL__app_method_28(object);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(OM__cascades_built_for_tests(), 2);
}

TEST_F(TooltlAppTest, ClassSetIsMadeOnceWithARootAndSavedForUndoFirst) {
  UNDO_mark_t before = UNDO_NO_MARK;
  ASSERT_EQ(JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "before", &before), 0);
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
  EXPECT_EQ(TOOLTL__node_key_differs(&same, node), 0);
  EXPECT_NE(TOOLTL__node_key_differs(&other, node), 0);
}

} // namespace
