// The headless command widgets as the library meets them through the
// windowing table: a handle of a widget that is gone answers nothing, a
// destroyed widget's handle is not handed out again until many others have
// gone, a bar keeps its entries in order whichever of them leave, and each
// command keeps its own sensitivity whatever becomes of the commands made
// beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "headless/headless_commands.h"
#include "session_fixture.h"
#include "winlayer/amx_tables.h"
#include "winlayer/graphics/uip.h"

namespace {

class HeadlessCommandWidgets : public SessionTest {
protected:
  static AMX_manager_table_s &table() {
    return *static_cast<AMX_manager_table_s *>(UIP_query_interface(AMX_MANAGER_TABLE));
  }
  static void *bar() { return table().create_toolbar("Tools"); }
  static void *command(const std::string &name) { return table().create_button(name.c_str()); }
  static void *entry(void *list, void *action, const std::string &name) {
    return table().add_action_item(name.c_str(), list, action, -1);
  }
  static std::vector<std::string> shown(const std::string &bar_name) {
    HL_command_bar_s seen;
    EXPECT_TRUE(HL_ask_command_bar(bar_name, &seen));
    std::vector<std::string> names;
    for (const HL_command_item_s &item : seen.items)
      names.push_back(item.name);
    return names;
  }
};

// Each row makes a widget, lets it go, and asks through its old handle; a
// live neighbour must be left as it was.
TEST_F(HeadlessCommandWidgets, AGoneWidgetsHandleAnswersNothing) {
  struct case_s {
    const char *what;
    std::function<void(void *list, void *kept)> check;
  };
  const std::vector<case_s> cases = {
      {"a destroyed command",
       [](void *list, void *) {
         void *gone = command("Gone");
         table().set_action_sensitivity(gone, true);
         table().set_toggle_state(gone, 1);
         table().destroy_action(gone);
         EXPECT_FALSE(table().ask_action_sensitivity(gone));
         EXPECT_EQ(table().ask_toggle_state(gone), 0);
         EXPECT_EQ(entry(list, gone, "Gone"), nullptr) << "an entry cannot show a command that is gone";
         HL_command_s seen;
         EXPECT_FALSE(HL_ask_command("Gone", &seen)) << "its name is free";
         table().destroy_action(gone);
       }},
      {"a removed entry",
       [](void *list, void *kept) {
         void *gone = entry(list, kept, "Gone");
         table().set_item_width(gone, 40);
         table().remove_item(gone);
         EXPECT_EQ(table().ask_item_record(gone), nullptr);
         EXPECT_EQ(table().set_item_width(gone, 40), 16) << "the neutral width";
         table().remove_item(gone);
       }},
      {"an address inside a live command",
       [](void *, void *kept) {
         void *inside = static_cast<char *>(kept) + 8;
         table().set_action_sensitivity(inside, false);
         table().destroy_action(inside);
         EXPECT_FALSE(table().ask_action_sensitivity(inside));
       }},
      {"a live entry's handle given as a command's, and a command's as an entry's",
       [](void *list, void *kept) {
         void *other = entry(list, kept, "Other");
         table().destroy_action(other);
         EXPECT_FALSE(table().ask_action_sensitivity(other));
         table().remove_item(kept);
         EXPECT_EQ(table().ask_item_record(kept), nullptr);
         EXPECT_EQ(shown("Tools"), (std::vector<std::string>{"Kept", "Other"}));
         table().remove_item(other);
       }},
  };
  void *list = bar();
  void *kept = command("Kept");
  void *kept_entry = entry(list, kept, "Kept");
  table().set_action_sensitivity(kept, true);
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = HL_command_widget_count();
    c.check(list, kept);
    EXPECT_EQ(HL_command_widget_count(), before);
    EXPECT_TRUE(table().ask_action_sensitivity(kept));
    EXPECT_EQ(table().set_item_width(kept_entry, 24), 24);
    EXPECT_EQ(shown("Tools"), std::vector<std::string>{"Kept"});
  }
}

// Entries leave a bar from anywhere in it, and the bar shows the rest in
// their order, then places and moves entries among them by index as if
// the ones gone had never been there.
TEST_F(HeadlessCommandWidgets, ABarKeepsItsEntriesInOrderWhateverLeavesIt) {
  struct step_s {
    enum { remove, add_at, move_to } what;
    const char *name;
    int index = -1;
  };
  struct case_s {
    const char *what;
    std::vector<step_s> steps;
    std::vector<std::string> shown;
  };
  const std::vector<case_s> cases = {
      {"two from the middle", {{step_s::remove, "B"}, {step_s::remove, "D"}}, {"A", "C", "E", "F"}},
      {"one from the middle, then one added at an index",
       {{step_s::remove, "B"}, {step_s::remove, "D"}, {step_s::add_at, "G", 2}},
       {"A", "C", "G", "E", "F"}},
      {"two from the middle, then one added after an entry they shifted, which then leaves",
       {{step_s::remove, "B"}, {step_s::remove, "C"}, {step_s::add_at, "G", 3}, {step_s::remove, "E"}},
       {"A", "D", "G", "F"}},
      {"one from the middle, then a later one moved first",
       {{step_s::remove, "C"}, {step_s::move_to, "E", 0}},
       {"E", "A", "B", "D", "F"}},
      {"one from the middle, then the first moved last",
       {{step_s::remove, "C"}, {step_s::move_to, "A", 4}},
       {"B", "D", "E", "F", "A"}},
      {"the last after two before it, then one added at the end",
       {{step_s::remove, "D"}, {step_s::remove, "E"}, {step_s::remove, "F"}, {step_s::add_at, "G", -1}},
       {"A", "B", "C", "G"}},
      {"all from the front, then one added",
       {{step_s::remove, "A"},
        {step_s::remove, "B"},
        {step_s::remove, "C"},
        {step_s::remove, "D"},
        {step_s::remove, "E"},
        {step_s::remove, "F"},
        {step_s::add_at, "G", 3}},
       {"G"}},
      {"every other, then the rest from the back",
       {{step_s::remove, "B"},
        {step_s::remove, "D"},
        {step_s::remove, "F"},
        {step_s::remove, "E"},
        {step_s::remove, "C"}},
       {"A"}},
  };
  const std::vector<std::string> first = {"A", "B", "C", "D", "E", "F"};
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    HL_reset_commands();
    void *list = bar();
    std::map<std::string, void *> entries;
    for (const std::string &name : first)
      entries[name] = entry(list, command(name), name);
    for (const step_s &step : c.steps) {
      if (step.what == step_s::remove) {
        table().remove_item(entries.at(step.name));
      } else if (step.what == step_s::add_at) {
        table().add_action_item(step.name, list, command(step.name), step.index);
      } else {
        EXPECT_EQ(table().move_item(entries.at(step.name), step.index), step.index);
      }
    }
    EXPECT_EQ(shown("Tools"), c.shown);
    // Each entry answers at its index, and no index past them answers.
    for (std::size_t at = 0; at < c.shown.size(); ++at) {
      const auto made = entries.find(c.shown[at]);
      if (made != entries.end()) {
        EXPECT_EQ(HL_command_item_widget("Tools", static_cast<int>(at)), made->second) << c.shown[at];
      }
    }
    EXPECT_EQ(HL_command_item_widget("Tools", static_cast<int>(c.shown.size())), nullptr);
    table().destroy_list(list);
    for (const auto &[name, handle] : entries)
      EXPECT_EQ(table().ask_item_record(handle), nullptr) << name << " went with its bar";
  }
}

// A command destroyed while other widgets still point at it: each of them
// lets go of it and stays as it was otherwise, whatever the command had.
TEST_F(HeadlessCommandWidgets, DestroyingACommandLetsGoOfWhatShowsIt) {
  struct case_s {
    const char *what;
    bool titled;
    bool current_of_dropdown;
    bool opens_list;
  };
  const std::vector<case_s> cases = {
      {"a plain command", false, false, false},
      {"a command with a title", true, false, false},
      {"a drop-down's current command", false, true, false},
      {"a titled command opening a list, current in a drop-down", true, true, true},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    HL_reset_commands();
    void *list = bar();
    void *gone = command("Gone");
    if (c.titled)
      table().set_action_title(gone, "Shown title");
    entry(list, gone, "Gone");
    void *dropdown = table().create_substdropdown("Pick");
    if (c.current_of_dropdown)
      table().set_dropdown_current_action(dropdown, gone, nullptr);
    void *menu = table().create_popup_menu("More");
    if (c.opens_list)
      table().set_cascade_list(gone, menu);
    const std::size_t before = HL_command_widget_count();

    table().destroy_action(gone);
    EXPECT_EQ(HL_command_widget_count(), before - 1);
    HL_command_s seen;
    ASSERT_TRUE(HL_ask_command("Pick", &seen));
    EXPECT_EQ(seen.current, "") << "the drop-down shows no command";
    EXPECT_EQ(table().set_dropdown_current_action(dropdown, nullptr, nullptr), nullptr);
    HL_command_bar_s tools;
    ASSERT_TRUE(HL_ask_command_bar("Tools", &tools));
    ASSERT_EQ(tools.items.size(), 1u);
    EXPECT_EQ(tools.items[0].name, "Gone") << "the entry keeps its name";
    EXPECT_EQ(tools.items[0].action, "");
    table().destroy_list(menu);
  }
}

// Callers remember handles: a widget's handle stays unanswered while a
// thousand others of its kind are made and destroyed after it, and its
// slot serves again later, so that a long session does not grow.
TEST_F(HeadlessCommandWidgets, AHandleIsHandedOutAgainOnlyAfterAThousandOthersHaveGone) {
  constexpr int KEPT_APART = 1000;
  constexpr int SERVED_AGAIN_WITHIN = 3000;
  struct case_s {
    const char *what;
    std::function<void *()> make;
    std::function<void(void *)> destroy;
  };
  void *list = bar();
  void *shown_command = command("Shown");
  const std::vector<case_s> cases = {
      {"commands", [] { return command("Made"); }, [](void *w) { table().destroy_action(w); }},
      {"entries", [&] { return entry(list, shown_command, "Made"); }, [](void *w) { table().remove_item(w); }},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    void *first = c.make();
    c.destroy(first);
    int served_again_after = -1;
    for (int gone = 1; gone <= SERVED_AGAIN_WITHIN && served_again_after < 0; ++gone) {
      void *next = c.make();
      if (next == first)
        served_again_after = gone;
      c.destroy(next);
    }
    EXPECT_GT(served_again_after, KEPT_APART);
    EXPECT_GT(served_again_after, 0) << "the slot is never used again";
  }
}

// Commands made side by side keep their own sensitivity through the
// destruction of their neighbours, and a command made in the slot one of
// them left starts sensitive whatever that one was.
TEST_F(HeadlessCommandWidgets, EachCommandKeepsItsOwnSensitivity) {
  constexpr int COUNT = 200;
  constexpr int INSENSITIVE_EVERY = 3;
  constexpr int DESTROYED_EVERY = 5;
  // Enough others destroyed after them that the slots serve again.
  constexpr int FILLERS = 1100;
  std::vector<void *> made;
  for (int i = 0; i < COUNT; ++i) {
    made.push_back(command("C" + std::to_string(i)));
    if (i % INSENSITIVE_EVERY == 0)
      table().set_action_sensitivity(made.back(), false);
  }
  std::vector<void *> fillers;
  for (int i = 0; i < FILLERS; ++i)
    fillers.push_back(command("F"));
  std::vector<void *> destroyed;
  for (int i = 0; i < COUNT; i += DESTROYED_EVERY) {
    destroyed.push_back(made[static_cast<std::size_t>(i)]);
    table().destroy_action(destroyed.back());
  }
  for (void *filler : fillers)
    table().destroy_action(filler);
  std::vector<void *> later;
  for (int i = 0; i < COUNT; ++i)
    later.push_back(command("L" + std::to_string(i)));

  int in_old_slots = 0;
  for (void *handle : later)
    in_old_slots += static_cast<int>(std::count(destroyed.begin(), destroyed.end(), handle));
  ASSERT_GT(in_old_slots, 0) << "no later command took a slot of the destroyed ones";
  for (int i = 0; i < COUNT; ++i) {
    void *handle = made[static_cast<std::size_t>(i)];
    if (i % DESTROYED_EVERY == 0)
      continue;
    EXPECT_EQ(table().ask_action_sensitivity(handle), i % INSENSITIVE_EVERY != 0) << "C" << i;
  }
  for (int i = 0; i < COUNT; ++i)
    EXPECT_TRUE(table().ask_action_sensitivity(later[static_cast<std::size_t>(i)])) << "L" << i;
}

// A session of many thousand commands: the pool's memory grows past its
// small first parts into large ones, and every command keeps answering for
// itself there, and answers nothing once gone.
TEST_F(HeadlessCommandWidgets, CommandsPastTheFirstLargePartAnswerForThemselves) {
  constexpr int COUNT = 40000; // more than the small parts and a large one hold
  constexpr int INSENSITIVE_EVERY = 7;
  std::vector<void *> made;
  made.reserve(COUNT);
  for (int i = 0; i < COUNT; ++i) {
    made.push_back(command("C" + std::to_string(i)));
    if (i % INSENSITIVE_EVERY == 0)
      table().set_action_sensitivity(made.back(), false);
  }
  for (int i = 0; i < COUNT; ++i)
    ASSERT_EQ(table().ask_action_sensitivity(made[static_cast<std::size_t>(i)]), i % INSENSITIVE_EVERY != 0)
        << "C" << i;
  for (void *handle : made)
    table().destroy_action(handle);
  for (void *handle : made)
    ASSERT_FALSE(table().ask_action_sensitivity(handle));
}

} // namespace
