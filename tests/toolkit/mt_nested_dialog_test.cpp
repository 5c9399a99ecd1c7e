// A dialog opened from an item callback of a running dialog: the user fills
// in the inner dialog, confirms it, and goes on with the outer one.
#include <string>
#include <vector>

#include <kvui/dlg.h>
#include <kvui/mt.h>
#include "session_fixture.h"
#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "mt_items.h"

namespace {

struct Seen {
  std::vector<std::string> titles_on_screen;
  int inner_response = 0;
  int depth = 1;
  bool inner_at_top = false;
};
Seen g_seen;

// The outer dialog's "More..." button opens the inner dialog.
int open_inner(DLG_cb_data_s *, void *, void *) {
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Depth", &g_seen.depth)};
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.atTop = g_seen.inner_at_top;
  g_seen.inner_response = mtDialogExtended("Depth", "Pocket depth", static_cast<int>(items.size()),
                                           items.data(), &attributes);
  return 1;
}

// The inner dialog asks for module top (atTop) or not: either way it must not
// tear down the dialog whose callback opened it.
class NestedDialogTest : public SessionTest, public testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_seen = Seen{};
    g_seen.inner_at_top = GetParam();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }
};

TEST_P(NestedDialogTest, InnerDialogFromAButtonRunsAboveTheOuterAndBothEndWithOk) {
  int count = 3;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count),
                                  mt_item(MT_ACTION_BUTTON, "More...")};
  mtVaAddExtendedAttributes(1, &items[1], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, open_inner,
                            nullptr, 0, 0, 0);
  // The user's hands, in order: open the inner dialog, fill it in and
  // confirm it, then finish the outer one.
  HL_queue_click_item("More...");
  HL_queue_call(
      [] {
        for (int dialog : HL_dialogs_on_screen())
          g_seen.titles_on_screen.push_back(HL_dialog_title(dialog));
      },
      "look at the screen");
  HL_queue_set_item("Depth", "5");
  HL_queue_press(HL_NAV_OK);
  HL_queue_set_item("Count", "9");
  HL_queue_press(HL_NAV_OK);

  const int response =
      mtDialogExtended("Pocket", "Pocket", static_cast<int>(items.size()), items.data(), nullptr);

  EXPECT_EQ(g_seen.inner_response, MT_OK_RESPONSE);
  EXPECT_EQ(g_seen.depth, 5);
  EXPECT_EQ(response, MT_OK_RESPONSE);
  EXPECT_EQ(count, 9);
  ASSERT_EQ(g_seen.titles_on_screen.size(), 2u) << "both dialogs are up while the inner one runs";
  // The inner dialog is gone; a top dialog stays up, stranded, until the
  // session returns to module top.
  std::vector<std::string> left;
  for (int dialog : HL_dialogs_on_screen())
    left.push_back(HL_dialog_title(dialog));
  EXPECT_EQ(left, std::vector<std::string>{"Pocket"});
  EXPECT_EQ(logged("cannot return to module top while dialogs run"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(AtTop, NestedDialogTest, testing::Bool());

} // namespace
