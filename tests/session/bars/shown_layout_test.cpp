// The windowing layer places the items of every dialog it shows with the
// layout classes, as a toolkit would: a shown item has a rectangle, and a
// dialog the user resizes is laid out again.
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_bars.h"
#include "headless/headless_dialogs.h"
#include "mt_items.h"
#include "session_fixture.h"
#include <kvui/dlg.h>
#include <kvui/mt.h>

namespace {

using Tarvex::UITools::Rect;

class ShownLayoutTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }
};

TEST_F(ShownLayoutTest, ItemsAreStackedAndFollowAResize) {
  int count = 3;
  char name[32] = "flange";
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count),
                                  mt_item(MT_STRING, "Name", name)};
  static Rect count_rect, name_rect, dialog_rect, wide_name, wide_dialog;
  static bool resized = false;
  HL_queue_call(
      [] {
        const int dialog = HL_dialog_on_top();
        ASSERT_TRUE(HL_item_rect(dialog, "Count", &count_rect));
        ASSERT_TRUE(HL_item_rect(dialog, "Name", &name_rect));
        ASSERT_TRUE(HL_dialog_rect(dialog, &dialog_rect));
        resized = HL_resize_dialog(dialog, dialog_rect.Width() + 100, dialog_rect.Height() + 40);
        HL_item_rect(dialog, "Name", &wide_name);
        HL_dialog_rect(dialog, &wide_dialog);
      },
      "look at the dialog");
  HL_queue_press(HL_NAV_OK);
  mtDialog("Values", "Block", 2, items.data());

  // One item under the other, inside the dialog's margins.
  EXPECT_EQ(count_rect.Left(), 2);
  EXPECT_EQ(count_rect.Top(), 2);
  EXPECT_GT(count_rect.Height(), 0);
  EXPECT_EQ(name_rect.Top(), count_rect.Bottom() + 2);
  EXPECT_LE(name_rect.Right(), dialog_rect.Right() - 2);
  // The text field follows the dialog's new width.
  ASSERT_TRUE(resized);
  EXPECT_EQ(wide_dialog.Width(), dialog_rect.Width() + 100);
  EXPECT_EQ(wide_name.Right(), wide_dialog.Right() - 2);
  EXPECT_EQ(wide_name.Left(), name_rect.Left());
}

TEST_F(ShownLayoutTest, NothingIsLaidOutForADialogNotShown) {
  Rect rect;
  EXPECT_FALSE(HL_dialog_rect(77, &rect));
  EXPECT_FALSE(HL_item_rect(77, "Count", &rect));
  EXPECT_FALSE(HL_resize_dialog(77, 100, 100));
}

} // namespace
