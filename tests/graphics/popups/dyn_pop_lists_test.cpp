// Dynamic pop-up lists as a client builds, shows and plays them back: the
// order entries take, what the user sees of the menu, what the chosen
// entry's callback is told, and which recorded choices can be played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_commands.h"
#include "session_fixture.h"
#include <kvui/dyn_pop.h>

namespace {

// Each callback run appends its id and the state it was passed, in call order; raise makes
// record_call raise once it has recorded.
struct dyn_pop_calls_s {
  std::vector<int> ids;
  std::vector<int> states;
  bool raise = false;
};

class DynPopListsTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    calls_ = dyn_pop_calls_s{};
    // Every line the headless layer prints lands in printed_, so a test can compare the menu
    // exactly as the user would see it.
    HL_set_output([this](const std::string &line) { printed_.push_back(line); });
    DYN_POP_init_list(&list_);
    // Set to zero so DYN_POP_show_menu leaves list_ in place for the checks after showing and for
    // the single DYN_POP_free_list in TearDown.
    list_->free_after_show = 0;
  }
  void TearDown() override {
    // The output hook is dropped first, so nothing printed while the list is freed reaches
    // printed_.
    HL_set_output(nullptr);
    DYN_POP_free_list(list_);
    SessionTest::TearDown();
  }

  // data is the client_data set by client(); a null call is recorded as -99 so it can never be
  // mistaken for a real toggle state.
  static void record_call(int id, void *data, DYN_POP_call_data_s *call) {
    auto *calls = static_cast<dyn_pop_calls_s *>(data);
    calls->ids.push_back(id);
    calls->states.push_back(call != nullptr ? call->state : -99);
    // The raise comes after recording, so the raising test sees both the id and the error report.
    if (calls->raise)
      ERROR_raise(3290001);
  }

  // Builds one client entry with record_call as its callback; the label is copied with
  // SM_string_copy rather than pointing at the caller's string.
  DYN_POP_item_s *client(const char *label, int id, DYN_POP_item_type_t type = DYN_POP_BUTTON,
                         std::int32_t flags = 0) {
    DYN_POP_item_s *item = nullptr;
    DYN_POP_init_item(&item);
    item->type = type;
    item->kind = DYN_POP_KIND_CLIENT;
    item->id = id;
    item->flags = flags;
    item->label = SM_string_copy(label);
    item->callback = record_call;
    item->client_data = &calls_;
    return item;
  }

  // Follows next links from first; an entry without a label, such as a separator, reads as "|".
  std::vector<std::string> labels(DYN_POP_item_s *first) const {
    std::vector<std::string> out;
    for (DYN_POP_item_s *item = first; item != nullptr; item = item->next)
      out.push_back(item->label != nullptr ? item->label : "|");
    return out;
  }

  DYN_POP_manager_list_s *list_ = nullptr;
  dyn_pop_calls_s calls_;
  std::vector<std::string> printed_;
};

TEST_F(DynPopListsTest, EntriesGoWhereTheirPositionSaysAndTheCountStaysTrue) {
  const struct {
    const char *label;
    int position;
  } steps[] = {{"a", -1}, {"b", 0}, {"c", 2}, {"d", 1}, {"e", 4}, {"f", 9}, {"g", -1}};
  // The rules traced below: position 0 puts the entry first, n puts it after the nth entry, -1
  // appends, and anything past the count is logged and appended.
  for (const auto &step : steps)
    DYN_POP_add_item(client(step.label, 0), step.position, list_);
  // b a, c after the 2nd (last), d after the 1st, e after the 4th (last),
  // f beyond the end goes last after the error, g appended.
  EXPECT_EQ(labels(list_->first), (std::vector<std::string>{"b", "d", "a", "c", "e", "f", "g"}));
  // f is counted although its position was out of range, and last follows the appended g.
  EXPECT_EQ(list_->count, 7);
  EXPECT_STREQ(list_->last->label, "g");
  EXPECT_TRUE(logged("Trying to insert beyond the limits of the list!"));
  // DYN_POP_get_item counts from zero: 6 is the seventh and last entry, and 7 is past the end,
  // giving null and a log line.
  EXPECT_STREQ(DYN_POP_get_item(list_->first, 6)->label, "g");
  EXPECT_EQ(DYN_POP_get_item(list_->first, 7), nullptr);
  EXPECT_TRUE(logged("Invalid index 7 passed in"));
  // An added entry points back to the list it joined.
  EXPECT_EQ(list_->first->list, list_);
}

TEST_F(DynPopListsTest, CascadeSubEntriesInsertLikeTheList) {
  DYN_POP_item_s *cascade = client("More", 1, DYN_POP_CASCADE);
  DYN_POP_add_item(cascade, -1, list_);
  // Same rules as the list: x at 0 gives [x], y after the 1st gives [x,y], w at 0 gives [w,x,y], z
  // after the 3rd appends, and q at 8 is beyond the end and goes last.
  DYN_POP_add_cascade_subitem(client("x", 2), 0, cascade);
  DYN_POP_add_cascade_subitem(client("y", 3), 1, cascade);
  DYN_POP_add_cascade_subitem(client("w", 4), 0, cascade);
  DYN_POP_add_cascade_subitem(client("z", 5), 3, cascade);
  DYN_POP_add_cascade_subitem(client("q", 6), 8, cascade);
  EXPECT_EQ(labels(cascade->children), (std::vector<std::string>{"w", "x", "y", "z", "q"}));
  // A cascade's children point at the top-level list, not at the cascade entry.
  EXPECT_EQ(cascade->children->list, list_);
}

TEST_F(DynPopListsTest, TheMenuShowsWhatIsNotHiddenAndTheChosenToggleIsToldItsNewState) {
  DYN_POP_add_item(client("Grid", 7, DYN_POP_TOGGLE, DYN_POP_FLAG_ON), -1, list_);
  DYN_POP_add_item(client("Secret", 8, DYN_POP_BUTTON, DYN_POP_FLAG_HIDDEN), -1, list_);
  DYN_POP_item_s *separator = nullptr;
  DYN_POP_init_item(&separator);
  separator->type = DYN_POP_SEPARATOR;
  DYN_POP_add_item(separator, -1, list_);
  DYN_POP_add_item(client("Fit", 9), -1, list_);
  // The headless layer picks "Grid" in the next pop-up, so DYN_POP_show_menu returns with that
  // choice instead of waiting for the user.
  HL_choose_in_next_popup("Grid");
  EXPECT_TRUE(DYN_POP_show_menu(nullptr, 10, 10, list_, false));
  ASSERT_FALSE(printed_.empty());
  // The hidden "Secret" is left out, and the separator shows as "|".
  EXPECT_EQ(printed_.front(), "pop-up Dynamic Popup: Grid | Fit");
  EXPECT_EQ(calls_.ids, std::vector<int>{7});
  // The callback is told the toggle's new state, not the old one.
  EXPECT_EQ(calls_.states, std::vector<int>{0}) << "the toggle was on";
  EXPECT_EQ(list_->first->flags, DYN_POP_FLAG_OFF);
  EXPECT_EQ(list_->first->native_action, nullptr) << "the native menu is gone";

  // Closed without a choice: nothing runs; a list to be freed goes.
  DYN_POP_manager_list_s *once = nullptr;
  DYN_POP_init_list(&once);
  DYN_POP_add_item(client("Fit", 9), -1, once);
  // No choice is queued, so the menu closes empty and show_menu returns false; once keeps
  // free_after_show as DYN_POP_init_list set it and is not freed here.
  EXPECT_FALSE(DYN_POP_show_menu(nullptr, 10, 10, once, false));
  // Still only the Grid call from before.
  EXPECT_EQ(calls_.ids.size(), 1u);
}

TEST_F(DynPopListsTest, ACallbackThatRaisesIsReportedAndTheMenuCodeGoesOn) {
  DYN_POP_add_item(client("Fit", 9), -1, list_);
  calls_.raise = true;
  HL_choose_in_next_popup("Fit");
  // show_menu still reports the choice although the entry's callback raised.
  EXPECT_TRUE(DYN_POP_show_menu(nullptr, 10, 10, list_, false));
  EXPECT_EQ(calls_.ids, std::vector<int>{9});
  EXPECT_TRUE(logged("raised by a pop-up entry's callback"));
}

TEST_F(DynPopListsTest, RecordedChoicesPlayOnlyWhereTheyCanBeCarriedOut) {
  DYN_POP_add_item(client("Grid", 7, DYN_POP_TOGGLE, DYN_POP_FLAG_ON), -1, list_);
  DYN_POP_add_item(client("Dim", 8, DYN_POP_BUTTON, DYN_POP_FLAG_INSENSITIVE), -1, list_);
  DYN_POP_item_s *cascade = client("More", 1, DYN_POP_CASCADE);
  DYN_POP_add_item(cascade, -1, list_);
  DYN_POP_add_cascade_subitem(client("Deep", 5), -1, cascade);
  DYN_POP_add_item(client("Boom", 6), -1, list_);
  const struct {
    const char *what;
    DYN_POP_item_type_t type;
    int id, state;
    bool played;
    // played is what DYN_POP_macro_playback_action returns; calls is how many callbacks it ran.
    int calls;
  } cases[] = {
      {"a toggle already on", DYN_POP_TOGGLE, 7, 1, true, 0},
      {"a toggle turned off", DYN_POP_TOGGLE, 7, 0, true, 1},
      {"a button in a cascade", DYN_POP_BUTTON, 5, -1, true, 1},
      {"an unavailable entry", DYN_POP_BUTTON, 8, -1, false, 0},
      {"a missing entry (the playback's internal error)", DYN_POP_BUTTON, 42, -1, true, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one list and run in order: the first leaves Grid on, the second turns it
    // off, so reordering them would change which one calls.
    calls_ = dyn_pop_calls_s{};
    EXPECT_EQ(DYN_POP_macro_playback_action(list_, c.type, c.id, c.state), c.played);
    EXPECT_EQ(static_cast<int>(calls_.ids.size()), c.calls);
  }
  calls_ = dyn_pop_calls_s{};
  calls_.raise = true;
  // Unlike show_menu, playback returns false when the entry's callback raises.
  EXPECT_FALSE(DYN_POP_macro_playback_action(list_, DYN_POP_BUTTON, 6, -1)) << "its callback raised";
}

} // namespace
