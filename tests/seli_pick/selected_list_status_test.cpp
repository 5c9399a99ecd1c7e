// Whether a listed or unlisted object may be picked again: deselection wants
// it listed, a pick of any object takes it, and otherwise a listed object
// comes back only as the double click the gesture engine expects.
#include "pick_fixture.h"
#include "seli/pick/sel_pick_internal.h"

#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>

namespace {

class SelectedListStatusTest : public PickTest {
protected:
  void SetUp() override {
    PickTest::SetUp();
    load("part 1\nview 1 0 0 1000 800 work\nobject 7 type=3\nobject 8 type=3\n");
    GIT_init_context(&context_, nullptr);
    SEL_selected_object_s listed{};
    SEL_initialize_selected_object(&listed, 7, 3, 0);
    SEL_add_to_list(&context_.selected_list, &listed);
  }
  void TearDown() override {
    SEL_free_list(&context_.selected_list, false);
    PickTest::TearDown();
  }
  static bool double_clicks_on_seven(KVUI_selection_s *, std::uint32_t tag) { return tag == 7; }
  KVUI_selection_s context_{};
};

TEST_F(SelectedListStatusTest, TheListDecidesByTheKindOfPick) {
  GIT_register_dbclick_filter_cb(&context_, double_clicks_on_seven);
  GIT_set_gesture_mask(&context_, GIT_ask_gesture_mask(&context_) | GIT_GCB_DBCLICK);
  context_.user_gesture = GIT_U_SEL_SNGL;
  const struct {
    const char *what;
    std::uint32_t options;
    tag_t object;
    bool double_click, expected;
  } cases[] = {
      {"unlisted", 0, 8, false, true},
      {"listed", 0, 7, false, false},
      {"listed, a double click expected", 0, 7, true, true},
      {"deselecting a listed one", SEL_OPT_DESELECT, 7, false, true},
      {"deselecting an unlisted one", SEL_OPT_DESELECT, 8, false, false},
      {"any object", SEL_OPT_HILITED_OK, 7, false, true},
  };
  for (const auto &c : cases) {
    context_.options_mask = c.options;
    EXPECT_EQ(SEL__test_selected_list_status(&context_, c.object, c.double_click), c.expected) << c.what;
  }
  EXPECT_FALSE(SEL__test_selected_list_status(nullptr, 8, false));
}

} // namespace
