// The selection debug dialog as a developer watches it: the current
// context's address, name and gesture bits, the object types and subtypes
// its filter admits, the refreshes that follow the context in a checking
// run, and Back and Cancel closing the dialog they belong to.
#include <string>
#include <vector>

#include "../gestures/git_context_fixture.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "kvui/graphics/debug/git_dbg_internal.h"
#include "kvui/graphics/git_internal.h"
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/mt.h>
#include <kvui/mt_runtime.h>

namespace {

// Item numbers of the dialog's widgets, matched against mt_index. The first three show the current
// context, and the rest show the filter of the context last given to GIT_DBG__update_selection.
constexpr int ADDRESS = 2, NAME = 3, GESTURES = 4, TYPE_ADDRESS = 14, TYPE_NAME = 15, TYPE_COUNT = 16,
              TYPES = 17, SUBTYPE_COUNT = 25, SUBTYPES = 26;

class GitDebugDialogTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    // Keeps a Back or Cancel in the headless layer from ending the session. The dialog manager
    // gets a fixed screen area.
    HL_set_quit_ends_session(false);
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }
  void TearDown() override {
    // Restores checking level 0, because one test raises it and it would otherwise change the
    // refresh behaviour of later tests.
    ERROR_set_checking_level(0);
    GitContextTest::TearDown();
  }

  // Opens a dialog; its number.
  static int open() {
    // The dialog number is read as the new top of the stack, compared with the top before
    // creation.
    const int before = HL_dialog_on_top();
    GIT_DBG__create_dialog();
    const int dialog = HL_dialog_on_top();
    EXPECT_NE(dialog, before) << "a new dialog on top";
    return dialog;
  }
  // Searches the dialog's widgets for the item. On a miss it records a failure and returns an
  // empty static widget, so the caller's checks still run.
  static const HL_desc_widget_s &widget(int dialog, int item) {
    for (void *handle : HL_desc_dialog_widgets(dialog))
      if (const HL_desc_widget_s *w = HL_desc_find_widget(handle); w != nullptr && w->mt_index == item)
        return *w;
    ADD_FAILURE() << "no widget for item #" << item << " of dialog " << dialog;
    static const HL_desc_widget_s none;
    return none;
  }
  static std::string value(int dialog, int item) { return widget(dialog, item).value; }
  // Turns selected row indices into row texts. at() throws on an index past the rows.
  static std::vector<std::string> selected(int dialog, int item) {
    std::vector<std::string> rows;
    const HL_desc_widget_s &w = widget(dialog, item);
    for (int row : w.selected)
      rows.push_back(w.items.at(static_cast<std::size_t>(row)));
    return rows;
  }
  // The %p form of a context pointer, the same text the dialog is expected to show.
  static std::string address(const KVUI_selection_s *c) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<const void *>(c));
    return text;
  }
  // Bit n lives in word n/32 at position n%32: for example, 72 is word 2, bit 8.
  static void set_bit(std::uint32_t *words, int number) { words[number / 32] |= 1u << (number % 32); }
  // The user presses a navigation button of one dialog, on top or not.
  static void press(int dialog, int response) {
    // Calls the navigation callbacks of the given dialog directly, then runs pending work so that
    // closing takes effect.
    int answer[DLG_RESPONSE_SIZE] = {response, 0};
    DLG__dispatch_navigation_cbs(dialog, answer);
    HL_run_pending();
  }
  static bool on_screen(int dialog) {
    const std::vector<int> shown = HL_dialogs_on_screen();
    return std::find(shown.begin(), shown.end(), dialog) != shown.end();
  }
  // Runs `fn` in a dialog's loop whose context is the test's own.
  void with_own_context(const std::function<void()> &fn) { in_loop(EVT_EVENT_MODAL_DIALOG, &own_, fn); }
};

TEST_F(GitDebugDialogTest, ItOpensOnTheCurrentContextWithEveryRowOfItsThreeLists) {
  own_.type = GIT_GCB_SINGLE_SELECTION | GIT_GCB_DBCLICK;
  set_bit(own_.filter.types, 3);
  set_bit(own_.filter.subtypes, 72);
  with_own_context([&] {
    ASSERT_EQ(SEL_ask_current_selection_context(), &own_);
    const int d = open();
    EXPECT_EQ(HL_dialog_title(d), "GIT/SEL Debug Info");
    // The three lists always hold every row: 25 gestures, 241 types and 89 subtypes. Only the
    // selection reflects the context.
    EXPECT_EQ(widget(d, GESTURES).items.size(), 25u);
    EXPECT_EQ(widget(d, TYPES).items.size(), 241u);
    EXPECT_EQ(widget(d, SUBTYPES).items.size(), 89u);
    EXPECT_EQ(widget(d, TYPES).items.front(), "RM_point_type");
    EXPECT_EQ(widget(d, SUBTYPES).items.back(), "SEL_DISPLAYED_CONSTRAINT_SUBTYPE");
    EXPECT_EQ(value(d, ADDRESS), address(&own_));
    EXPECT_EQ(value(d, NAME), "test client");
    EXPECT_EQ(selected(d, GESTURES), (std::vector<std::string>{"GIT_GCB_SINGLE_SELECTION", "GIT_GCB_DBCLICK"}));
    // The gesture list scrolls to its first selected row.
    EXPECT_EQ(widget(d, GESTURES).top_row, 4) << "the first selected row shown first";
    EXPECT_EQ(value(d, TYPE_ADDRESS), address(&own_));
    // Type bit 3 selects one row and subtype bit 72 one row, so both counts read 1.
    EXPECT_EQ(selected(d, TYPES), (std::vector<std::string>{"RM_line_type"}));
    EXPECT_EQ(value(d, TYPE_COUNT), "1");
    EXPECT_EQ(selected(d, SUBTYPES), (std::vector<std::string>{"SEL_SOLID_FACE_SUBTYPE"}));
    EXPECT_EQ(value(d, SUBTYPE_COUNT), "1");
  });
}

TEST_F(GitDebugDialogTest, TypeAndSubtypeRowsAreSelectedByTheFilterBitsOfTheirNumbers) {
  const int d = open();
  const struct {
    std::vector<int> types, subtypes;
    std::vector<std::string> type_rows, subtype_rows;
  } rows[] = {
      {{2, 70, 205, 248}, {1, 116}, {"RM_point_type", "RM_solid_type", "RM_feature_type", "RM_tolerance_feature_type"},
       {"SEL_ELLIPSE", "SEL_DISPLAYED_CONSTRAINT_SUBTYPE"}},
      {{0, 42, 351}, {0, 11, 159}, {}, {}}, // bits no row stands for
      {{}, {}, {}, {}},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.type_rows.size());
    // The filter is cleared for each case, so only that case's bits are set.
    own_.filter = SEL_filter_s{};
    for (int t : r.types)
      set_bit(own_.filter.types, t);
    for (int t : r.subtypes)
      set_bit(own_.filter.subtypes, t);
    GIT_DBG__update_selection(&own_);
    EXPECT_EQ(selected(d, TYPES), r.type_rows);
    EXPECT_EQ(value(d, TYPE_COUNT), std::to_string(r.type_rows.size()));
    EXPECT_EQ(selected(d, SUBTYPES), r.subtype_rows);
    EXPECT_EQ(value(d, SUBTYPE_COUNT), std::to_string(r.subtype_rows.size()));
  }
}

// A row whose number lies past the filter's words shows unselected; no word
// past them is read.
TEST_F(GitDebugDialogTest, ANumberPastTheFiltersWordsIsNoSetBit) {
  SEL_filter_s filter{};
  // types holds 11 words, 352 bits, all set. Bit 351 is the last one, and 352 or more is unset
  // even at the largest 32-bit value.
  std::fill(std::begin(filter.types), std::end(filter.types), 0xffffffffu);
  const struct {
    std::uint32_t number;
    bool set;
  } rows[] = {{0, true}, {351, true}, {352, false}, {1000, false}, {0xffffffffu, false}};
  for (const auto &r : rows)
    EXPECT_EQ(git::dbg::bit_set(filter.types, std::size(filter.types), r.number), r.set) << r.number;
}

TEST_F(GitDebugDialogTest, NamesAreCutAtTwentyCharactersAndAMissingOneShowsABlank) {
  const int d = open();
  const struct {
    const char *name, *shown;
  } rows[] = {{nullptr, " "},
              {"", " "},
              {"exactly twenty chars", "exactly twenty chars"},
              {"a client whose name runs long", "a client whose name "},
              {"\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9",
               "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9"}};
  for (const auto &r : rows) {
    own_.debug_name = r.name;
    GIT_DBG__update_selection(&own_);
    EXPECT_EQ(value(d, TYPE_NAME), r.shown);
  }
  // Twenty-one two-byte characters: the cut keeps twenty whole ones, 40 bytes, and never half of
  // one.
  own_.debug_name = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
  GIT_DBG__update_selection(&own_);
  EXPECT_EQ(value(d, TYPE_NAME).size(), 40u) << "twenty whole two-byte characters";
}

TEST_F(GitDebugDialogTest, WithoutAContextNothingIsSelectedAndNothingCounted) {
  set_bit(own_.filter.types, 3);
  // The dialog is opened inside the loop, so it starts with own_'s type bit selected.
  with_own_context([&] { open(); });
  const int d = HL_dialog_on_top();
  ASSERT_EQ(selected(d, TYPES).size(), 1u);
  ASSERT_EQ(SEL_ask_current_selection_context(), nullptr) << "outside every loop";
  // Outside every loop there is no current context, and a null context blanks each field: the null
  // address, blank names, no selected rows and zero counts.
  GIT_DBG__update_selection(nullptr);
  GIT_DBG__update_context();
  EXPECT_EQ(value(d, TYPE_ADDRESS), address(nullptr));
  EXPECT_EQ(value(d, TYPE_NAME), " ");
  EXPECT_TRUE(selected(d, TYPES).empty());
  EXPECT_EQ(value(d, TYPE_COUNT), "0");
  EXPECT_EQ(value(d, SUBTYPE_COUNT), "0");
  EXPECT_EQ(value(d, NAME), " ");
  EXPECT_TRUE(selected(d, GESTURES).empty());
}

TEST_F(GitDebugDialogTest, TheContextRefreshWritesTheAddressAndMaskOnlyWhenTheyChanged) {
  with_own_context([&] {
    own_.type = GIT_GCB_SNAP;
    const int d = open();
    const int top = widget(d, GESTURES).top_row;
    // Something else wrote the address: the same context leaves it alone.
    DLG_cb_data_s *data = DLG_ask_cb_data(d);
    // Writes over both fields behind the refresh's back.
    MT_set_item_value(data, ADDRESS, "written", false);
    MT_set_item_value(data, NAME, "written", false);
    // The context is unchanged, so the address is not rewritten, but the name and gesture
    // selection are.
    GIT_DBG__update_context();
    EXPECT_EQ(value(d, ADDRESS), "written");
    EXPECT_EQ(value(d, NAME), "test client") << "the name is written every time";
    EXPECT_EQ(selected(d, GESTURES), (std::vector<std::string>{"GIT_GCB_SNAP"}));
    own_.type = 0;
    GIT_DBG__update_context();
    EXPECT_TRUE(selected(d, GESTURES).empty());
    // An empty mask selects no row, so the list keeps its scroll position.
    EXPECT_EQ(widget(d, GESTURES).top_row, top) << "no row to scroll to";
  });
}

TEST_F(GitDebugDialogTest, InACheckingRunTheMaskSettersAndTheSelectionStackRefreshIt) {
  with_own_context([&] {
    const int d = open();
    GIT_set_gesture_mask(&own_, GIT_GCB_CHAIN_SELECTION);
    // Outside a checking run, setting the mask leaves the dialog as it was.
    EXPECT_TRUE(selected(d, GESTURES).empty()) << "no refresh outside a checking run";
    ERROR_set_checking_level(1);
    GIT_set_gesture_mask(&own_, GIT_GCB_CHAIN_SELECTION);
    EXPECT_EQ(selected(d, GESTURES), (std::vector<std::string>{"GIT_GCB_CHAIN_SELECTION"}));
    GIT_add_gesture_bits(&own_, GIT_GCB_SINGLE_POSITION);
    // Rows follow list order, not the order in which the bits were set.
    EXPECT_EQ(selected(d, GESTURES),
              (std::vector<std::string>{"GIT_GCB_SINGLE_POSITION", "GIT_GCB_CHAIN_SELECTION"}));
    // Pushing a selection makes a new current context, and the dialog follows it. Popping it
    // returns the dialog to own_.
    KVUI_selection_s *pushed = SEL_push_current_selection(0, false, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(value(d, ADDRESS), address(pushed));
    EXPECT_EQ(value(d, NAME), "PUSHED_SEL_CTX");
    SEL_pop_current_selection(pushed);
    EXPECT_EQ(value(d, ADDRESS), address(&own_));
    SEL_safe_pop_if_needed();
  });
}

TEST_F(GitDebugDialogTest, BackAndCancelCloseTheirOwnDialogAndOnlyTheNewestIsServed) {
  const int older = open();
  const int newer = open();
  ASSERT_NE(older, newer);
  own_.debug_name = "first";
  GIT_DBG__update_selection(&own_);
  // Of two open dialogs, only the newer one is refreshed.
  EXPECT_EQ(value(newer, TYPE_NAME), "first");
  EXPECT_NE(value(older, TYPE_NAME), "first") << "only the newest is refreshed";

  // Back is pressed on the older dialog even though it is not on top. It closes that dialog, and
  // the newer one keeps being refreshed.
  press(older, DLG_RESPONSE_BACK);
  EXPECT_FALSE(on_screen(older));
  EXPECT_TRUE(on_screen(newer)) << "Back closes its own dialog, not the newest";
  own_.debug_name = "second";
  GIT_DBG__update_selection(&own_);
  EXPECT_EQ(value(newer, TYPE_NAME), "second") << "the newest is still served";

  press(newer, DLG_RESPONSE_CANCEL);
  EXPECT_FALSE(on_screen(newer));
  // With no dialog left, both refreshes change nothing on screen.
  GIT_DBG__update_selection(&own_);
  GIT_DBG__update_context();
  EXPECT_TRUE(HL_dialogs_on_screen().empty());

  const int again = open();
  // The new dialog is created outside any loop, so with no current context its name field is
  // blank.
  EXPECT_EQ(value(again, NAME), " ") << "a new dialog starts afresh";
  // A Back pressed through the headless input goes to the dialog on top.
  HL_queue_press(HL_NAV_BACK);
  HL_run_pending();
  EXPECT_FALSE(on_screen(again)) << "the user's Back on the dialog on top";
}

} // namespace
