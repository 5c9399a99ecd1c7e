// A dialog opened from an item callback of a running dialog: the user fills
// in the inner dialog, confirms it, and goes on with the outer one.
#include <ostream>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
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

std::vector<std::string> titles_on_screen() {
  std::vector<std::string> titles;
  for (int dialog : HL_dialogs_on_screen())
    titles.push_back(HL_dialog_title(dialog));
  return titles;
}

// A dialog-launching dialog below the top dialog, in the level a command
// or a special function opens (with no top dialog), launches a dialog
// from its button. The launched dialog takes its place on the screen; once
// the user has ended it with OK or Cancel the launching dialog is back,
// and the user's OK ends it.
struct launch_case_s {
  const char *what;
  void (*enter_level)();
  int inner_button;
  int inner_response;
};
const launch_case_s LAUNCH_CASES[] = {
    {"command, launched dialog confirmed", DLG_continue_from_top, HL_NAV_OK, MT_OK_RESPONSE},
    {"command, launched dialog cancelled", DLG_continue_from_top, HL_NAV_CANCEL,
     MT_CANCEL_RESPONSE},
    {"special function, launched dialog confirmed", DLG_begin_special, HL_NAV_OK,
     MT_OK_RESPONSE},
    {"special function, launched dialog cancelled", DLG_begin_special, HL_NAV_CANCEL,
     MT_CANCEL_RESPONSE},
};

void PrintTo(const launch_case_s &c, std::ostream *os) { *os << c.what; }

class LaunchedDialogTest : public SessionTest, public testing::WithParamInterface<launch_case_s> {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_seen = Seen{};
    DLG_manager_init(10, 20, 400, 600);
    ERROR_set_checking_level(1); // a checking run, to hear every report
    DLG_set_current_to_top();
    GetParam().enter_level();
  }
};

TEST_P(LaunchedDialogTest, TheLaunchingDialogComesBackAndEndsWithTheUsersOk) {
  const launch_case_s &c = GetParam();
  int count = 3;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count),
                                  mt_item(MT_ACTION_BUTTON, "More...")};
  mtVaAddExtendedAttributes(1, &items[1], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, open_inner,
                            nullptr, KVUI_NULL_REASON, MT_KEY_LAUNCH_REASONS,
                            KVUI_ACTIVATE_REASON, KVUI_NULL_REASON, MT_KEY_END, 0);
  std::vector<std::string> while_launched, after_launched;
  HL_queue_click_item("More...");
  HL_queue_call([&] { while_launched = titles_on_screen(); }, "look at the screen");
  HL_queue_press(c.inner_button);
  HL_queue_call([&] { after_launched = titles_on_screen(); }, "look at the screen");
  HL_queue_set_item("Count", "9");
  HL_queue_press(HL_NAV_OK);

  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.can_launch_dialog = true;
  const int response = mtDialogExtended("Pocket", "Pocket", static_cast<int>(items.size()),
                                        items.data(), &attributes);

  EXPECT_EQ(g_seen.inner_response, c.inner_response);
  EXPECT_EQ(while_launched, std::vector<std::string>{"Pocket depth"});
  EXPECT_EQ(after_launched, std::vector<std::string>{"Pocket"});
  EXPECT_EQ(response, MT_OK_RESPONSE);
  EXPECT_EQ(count, 9);
  EXPECT_TRUE(titles_on_screen().empty());
  EXPECT_FALSE(logged("Internal error")) << log();
}

INSTANTIATE_TEST_SUITE_P(Levels, LaunchedDialogTest, testing::ValuesIn(LAUNCH_CASES));

} // namespace
