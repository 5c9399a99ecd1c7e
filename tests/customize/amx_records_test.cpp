// Making, finding and freeing actions, lists and items.
#include <array>
#include <map>
#include <numeric>
#include <random>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include "command_fixture.h"
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

using Test = CommandTest;

// Each creator makes a record of its own type that is known as an action and not as a list, is
// found again through its widget, and shows the windowing layer its native kind. The names count
// up with the cases, so the sixth case, the substitution dropdown, is "cmd5" and the ninth, the
// user command, is "cmd8"; the checks after the loop read those two by name.
TEST_F(Test, EveryActionKindGetsItsNativeWidgetAndEntersTheTable) {
  // The expected record type and the kind the windowing layer reports differ only for the user
  // command, which the layer shows as a button.
  struct case_s {
    AMX__action_s *(*create)(const char *);
    int type;
    int native_kind;
  };
  const case_s cases[] = {
      {AMX__create_button_action, AMX_ACTION_BUTTON, AMX_ACTION_BUTTON},
      {AMX__create_toggle_action, AMX_ACTION_TOGGLE, AMX_ACTION_TOGGLE},
      {AMX__create_cascade_action, AMX_ACTION_CASCADE, AMX_ACTION_CASCADE},
      {AMX__create_edit_action, AMX_ACTION_EDIT, AMX_ACTION_EDIT},
      {AMX__create_combobox_action, AMX_ACTION_COMBOBOX, AMX_ACTION_COMBOBOX},
      {AMX__create_substdropdown_action, AMX_ACTION_SUBSTDROPDOWN, AMX_ACTION_SUBSTDROPDOWN},
      {AMX__create_optiondropdown_action, AMX_ACTION_OPTIONDROPDOWN, AMX_ACTION_OPTIONDROPDOWN},
      {AMX__create_oddbutton_action, AMX_ACTION_ODDBUTTON, AMX_ACTION_ODDBUTTON},
      // A user command is a button natively, with its own activate callback.
      {AMX__create_usrcmd_action, AMX_ACTION_USRCMD, AMX_ACTION_BUTTON},
      {AMX__create_label_action, AMX_ACTION_LABEL, AMX_ACTION_LABEL},
      {AMX__create_progress_action, AMX_ACTION_PROGRESS, AMX_ACTION_PROGRESS},
  };
  // A distinct name per case keeps each lookup by name and each HL_ask_command on the command just
  // made and on no other.
  int n = 0;
  for (const case_s &c : cases) {
    const std::string name = "cmd" + std::to_string(n++);
    AMX__action_s *action = c.create(name.c_str());
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->type, c.type);
    EXPECT_TRUE(AMX__is_action(action));
    EXPECT_FALSE(AMX__is_action_list(action));
    // The widget handle maps back to its record, so the table lookup by widget agrees with the
    // record's own widget field.
    EXPECT_EQ(AMX__find_action_by_widget(action->widget), action);
    HL_command_s shown;
    ASSERT_TRUE(HL_ask_command(name, &shown));
    EXPECT_EQ(shown.kind, c.native_kind) << name;
  }
  // The table holds one entry per case made here, so each creator adds exactly one action.
  EXPECT_EQ(AMX__get_action_manager()->actions.size(), std::size(cases));
  // "cmd5" is the substitution dropdown; a new one starts with one column and is not shown as a
  // menu.
  auto *dropdown = static_cast<AMX__dropdown_params_s *>(AMX__find_action_by_name("cmd5")->params);
  EXPECT_EQ(dropdown->columns, 1);
  EXPECT_FALSE(dropdown->show_as_menu);
  // "cmd8" is the user command: its kind is -1 and its command is null until set, yet it already
  // holds callbacks.
  auto *usrcmd = static_cast<AMX__usrcmd_params_s *>(AMX__find_action_by_name("cmd8")->params);
  EXPECT_EQ(usrcmd->kind, -1);
  EXPECT_EQ(usrcmd->command, nullptr);
  EXPECT_NE(AMX__find_action_by_name("cmd8")->callbacks, nullptr);
}

// A null name is refused, and so is a name whose native widget cannot be made; in neither case
// does a record reach the action or list table or answer a lookup by name.
TEST_F(Test, NoNameOrNoNativeWidgetMakesNothing) {
  EXPECT_EQ(AMX__create_button_action(nullptr), nullptr);
  EXPECT_EQ(AMX__create_toolbar(nullptr), nullptr);
  AMX_manager_table_s *t = table();
  // The layer's real creators are saved so they can be put back before the tables are read; a
  // failed EXPECT does not return, so they are restored either way.
  auto create_button = t->create_button;
  auto create_toolbar = t->create_toolbar;
  // The lambdas capture nothing, so they convert to the table's plain function pointers; each
  // stands for a layer that fails to make the widget.
  t->create_button = [](const char *) -> void * { return nullptr; };
  t->create_toolbar = [](const char *) -> void * { return nullptr; };
  EXPECT_EQ(AMX__create_button_action("Lost"), nullptr);
  EXPECT_EQ(AMX__create_toolbar("Lost"), nullptr);
  t->create_button = create_button;
  t->create_toolbar = create_toolbar;
  EXPECT_TRUE(AMX__get_action_manager()->actions.empty());
  EXPECT_TRUE(AMX__get_action_manager()->lists.empty());
  EXPECT_EQ(AMX__find_action_by_name("Lost"), nullptr);
}

// Lookups by name compare exactly and answer the first made of a name; a type narrows the search
// and -1 accepts any type. Once the toggle goes, the button becomes the oldest "Grid", while the
// cascade is still found by its type.
TEST_F(Test, NamesAreExactAndTheFirstMadeOfANameIsFound) {
  AMX__action_s *toggle = AMX__create_toggle_action("Grid");
  AMX__action_s *button = AMX__create_button_action("Grid");
  EXPECT_EQ(AMX__find_action("Grid", -1), toggle);
  EXPECT_EQ(AMX__find_action("Grid", AMX_ACTION_BUTTON), button);
  EXPECT_EQ(AMX__find_action("grid", -1), nullptr);
  EXPECT_EQ(AMX__find_action("Grid", AMX_ACTION_CASCADE), nullptr);
  AMX__action_s *cascade = AMX__create_cascade_action("Grid");
  AMX__destroy_action(toggle);
  EXPECT_EQ(AMX__find_action_by_name("Grid"), button);
  EXPECT_EQ(AMX__find_action("Grid", AMX_ACTION_CASCADE), cascade) << "the later ones stay behind the new first";
  AMX__destroy_action(cascade);
  // With the only cascade of the name gone, a lookup by that type answers nothing, while the
  // untyped lookup still answers the button.
  EXPECT_EQ(AMX__find_action("Grid", AMX_ACTION_CASCADE), nullptr);
  EXPECT_EQ(AMX__find_action_by_name("Grid"), button);
  // Lists follow the same rules: the popup menu, made first, answers the name, the toolbar is
  // found by its type, and a null widget matches no list.
  AMX__action_list_s *popup = AMX__create_popup_menu("Tools");
  AMX__action_list_s *bar = AMX__create_toolbar("Tools");
  EXPECT_EQ(AMX__find_action_list_by_name("Tools"), popup);
  EXPECT_EQ(AMX__find_action_list("Tools", AMX_LIST_TOOLBAR), bar);
  EXPECT_EQ(AMX__find_action_list_by_widget(bar->widget), bar);
  EXPECT_EQ(AMX__find_action_list_by_widget(nullptr), nullptr);
}

// Removals in any order, some between creations: the table keeps creation
// order, and every record left is still found by its widget and its name.
TEST_F(Test, TheTablesKeepCreationOrderThroughRemovals) {
  // Creation numbers count every command made in the case, including those made by -1 steps. In
  // "shuffled, with new ones between" the first -1 makes command 8, the later step 8 destroys it,
  // and the second -1 makes command 9.
  struct case_s {
    const char *what;
    std::vector<int> destroyed; // by creation number; -1 makes one more
  };
  const case_s cases[] = {
      {"one in the middle, then a new one", {1, -1}},
      {"oldest first", {0, 1, 2, 3, 4, 5}},
      {"oldest first until one is left, then a new one", {0, 1, 2, 3, 4, 5, 6, -1}},
      {"newest first", {7, 6, 5, 4, 3}},
      {"shuffled, with new ones between", {5, 0, -1, 3, 7, -1, 1, 8, -1, 6}},
      {"every one, then new ones", {2, 0, 7, 5, 1, 4, 6, 3, -1, -1}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<AMX__action_s *> made;
    std::vector<AMX__action_s *> expected;
    // Each command is named by its creation number and appended to `expected`, which mirrors the
    // order the table should keep.
    const auto make = [&] {
      made.push_back(AMX__create_button_action(("cmd" + std::to_string(made.size())).c_str()));
      expected.push_back(made.back());
    };
    for (int i = 0; i < 8; ++i)
      make();
    // The manager's container is copied into a vector so it can be compared element by element, in
    // order, with `expected`.
    const auto table_is_expected = [&] {
      const auto &actions = AMX__get_action_manager()->actions;
      EXPECT_EQ(std::vector<AMX__action_s *>(actions.begin(), actions.end()), expected);
    };
    for (int step : c.destroyed) {
      // A creation is checked against the table at once; a run of removals is checked only after
      // the whole run.
      if (step < 0) {
        make();
        table_is_expected();
        continue;
      }
      // Removals in a row, each with lookups, before the table is read.
      AMX__destroy_action(made[static_cast<std::size_t>(step)]);
      // std::erase drops the destroyed record from `expected` and leaves the rest in creation
      // order.
      std::erase(expected, made[static_cast<std::size_t>(step)]);
      // Every survivor is looked up by widget and name after each single removal, so a lookup left
      // stale by a removal fails before the next removal hides it.
      for (AMX__action_s *action : expected) {
        EXPECT_EQ(AMX__find_action_by_widget(action->widget), action);
        EXPECT_EQ(AMX__find_action_by_name(action->name), action);
      }
    }
    table_is_expected();
    // Destroying what is left empties the table, so the next case starts from nothing.
    for (AMX__action_s *action : expected)
      AMX__destroy_action(action);
    EXPECT_TRUE(AMX__get_action_manager()->actions.empty());
  }
}

// Thousands of commands, names shared by up to three, each with an entry in
// a bar, destroyed in shuffled order: every command left is found by its
// widget, each name answers its oldest command left in the library and in a
// click, a name with none left answers nothing, and every bar keeps its
// entries in order at their index. (More commands than a session holds
// before a destroy starts reading ahead.)
TEST_F(Test, LookupsStayRightWhileThousandsOfCommandsGoInShuffledOrder) {
  // With 5000 commands over 1700 names, name k belongs to commands k, k + 1700 and k + 3400; names
  // 0 to 1599 have three commands and names 1600 to 1699 have two, since 1600 + 3400 reaches 5000.
  // Bars of 20 give 250 bars, and the full check runs at steps 0, 500, …, 4500 and once at the
  // end.
  constexpr int COUNT = 5000;
  constexpr int NAMES = 1700;
  constexpr int PER_BAR = 20;
  constexpr int CHECK_EVERY = 500;
  std::vector<AMX__action_s *> made;
  std::vector<AMX__action_list_s *> bars;
  for (int i = 0; i < COUNT; ++i) {
    if (i % PER_BAR == 0)
      bars.push_back(AMX__create_toolbar(("bar" + std::to_string(i / PER_BAR)).c_str()));
    const std::string name = "cmd" + std::to_string(i % NAMES);
    made.push_back(AMX__create_button_action(name.c_str()));
    // The title is the creation number, so the title shown by a click tells which command of the
    // name answered.
    AMX__set_action_title(made.back(), std::to_string(i).c_str());
    // Index -1 places each entry after the ones already there, so a bar's entries follow creation
    // order, as all_found expects.
    ASSERT_NE(AMX__add_action_item(name.c_str(), bars.back(), made.back(), -1), nullptr);
  }
  std::vector<bool> alive(COUNT, true);
  std::vector<int> order(COUNT);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(11));
  // The oldest command of a name is the first alive among name, name + 1700, name + 3400. For name
  // 5, once command 5 is destroyed, command 1705 must answer.
  const auto all_found = [&] {
    for (int name = 0; name < NAMES; ++name) {
      AMX__action_s *oldest = nullptr;
      for (int i = name; i < COUNT && oldest == nullptr; i += NAMES)
        if (alive[static_cast<std::size_t>(i)])
          oldest = made[static_cast<std::size_t>(i)];
      const std::string text = "cmd" + std::to_string(name);
      ASSERT_EQ(AMX__find_action_by_name(text.c_str()), oldest) << text;
      HL_command_s shown;
      // The windowing layer knows a name only while a command of it stands, and shows that oldest
      // command's title.
      ASSERT_EQ(HL_ask_command(text, &shown), oldest != nullptr) << text;
      if (oldest != nullptr) {
        ASSERT_EQ(shown.title, oldest->title) << text;
      }
    }
    for (int i = 0; i < COUNT; ++i)
      if (alive[static_cast<std::size_t>(i)]) {
        ASSERT_EQ(AMX__find_action_by_widget(made[static_cast<std::size_t>(i)]->widget),
                  made[static_cast<std::size_t>(i)]);
      }
    // Bar b held commands 20b to 20b + 19; its entries must be the survivors among them, in their
    // order, with indexes renumbered from 0 without gaps.
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
      std::vector<AMX__action_s *> left;
      for (std::size_t i = bar * PER_BAR; i < (bar + 1) * PER_BAR; ++i)
        if (alive[i])
          left.push_back(made[i]);
      const auto &items = bars[bar]->items;
      ASSERT_EQ(items.size(), left.size()) << "bar " << bar;
      for (std::size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(items[i]->index, static_cast<int>(i)) << "bar " << bar;
        ASSERT_EQ(items[i]->action, left[i]) << "bar " << bar;
      }
    }
  };
  // Commands go in the shuffled order; `alive` is updated before each check so the expected
  // answers match the table.
  for (int step = 0; step < COUNT; ++step) {
    const auto gone = static_cast<std::size_t>(order[static_cast<std::size_t>(step)]);
    AMX__destroy_action(made[gone]);
    alive[gone] = false;
    if (step % CHECK_EVERY == 0)
      all_found();
  }
  all_found();
  // Every command is gone, so the action table is empty; the bars, now without entries, are
  // destroyed last.
  EXPECT_TRUE(AMX__get_action_manager()->actions.empty());
  for (AMX__action_list_s *bar : bars)
    AMX__destroy_action_list(bar);
}

// Commands and bars of shared names destroyed and made again, round after
// round, in each order: each name still answers its oldest command and bar
// that stand, in the library and in a click, the click reaches that
// command alone, and a command made where others went shows its own entry
// and no other.
TEST_F(Test, NamesStayRightThroughRoundsOfDestroyingAndRemakingTheSameNames) {
  enum order_t { OLDEST_FIRST, NEWEST_FIRST, SHUFFLED };
  constexpr std::size_t COUNT = 1200;
  constexpr std::size_t NAMES = 300; // each shared by four commands
  // Forty bars over ten names: each bar name is shared by four bars.
  constexpr std::size_t BARS = 40;
  constexpr std::size_t BAR_NAMES = 10;
  constexpr int ROUNDS = 3;
  struct live_s {
    std::size_t name;
    AMX__action_s *action;
    std::size_t made; // creation number, its click counter
  };
  // The unary plus turns the captureless lambda into a function pointer; it counts one run into
  // the int passed as client data.
  const auto run = +[](AMX__action_s *, AMX_button_action_cb_s *, void *data) { ++*static_cast<int *>(data); };
  for (order_t order : {OLDEST_FIRST, NEWEST_FIRST, SHUFFLED}) {
    SCOPED_TRACE(order);
    AMX__action_list_s *entries = AMX__create_toolbar("Entries");
    // Each round destroys half of the 1200 live commands and makes 600, so 1200 + 3 × 600 = 3000
    // are made in all, well inside the 4800 counters; a command's counter is runs[made].
    std::vector<int> runs(COUNT * (ROUNDS + 1), 0);
    std::size_t made = 0;
    // Each command gets a callback counting into its own slot and one entry of its own name on the
    // shared "Entries" bar; `made` then advances.
    const auto make = [&](std::size_t name) {
      const std::string text = "CMD_" + std::to_string(name);
      AMX__action_s *action = AMX__create_button_action(text.c_str());
      AMX__add_action_callback(action, 0, run, &runs[made]);
      AMX__add_action_item(text.c_str(), entries, action, -1);
      return live_s{name, action, made++};
    };
    std::vector<live_s> live; // creation order
    for (std::size_t i = 0; i < COUNT; ++i)
      live.push_back(make(i % NAMES));
    std::vector<std::pair<std::size_t, AMX__action_list_s *>> bars;
    for (std::size_t i = 0; i < BARS; ++i)
      bars.emplace_back(i % BAR_NAMES, AMX__create_toolbar(("bar" + std::to_string(i % BAR_NAMES)).c_str()));
    std::mt19937 random(5);
    for (int round = 0; round < ROUNDS; ++round) {
      SCOPED_TRACE(round);
      // The index order is truncated to half: oldest-first destroys the older half of `live`,
      // newest-first the newer half, and shuffled a different half each round because `random`
      // carries over between rounds.
      std::vector<std::size_t> at(live.size());
      std::iota(at.begin(), at.end(), std::size_t{0});
      if (order == NEWEST_FIRST)
        std::reverse(at.begin(), at.end());
      if (order == SHUFFLED)
        std::shuffle(at.begin(), at.end(), random);
      at.resize(live.size() / 2);
      std::vector<std::size_t> names;
      for (std::size_t k : at) {
        names.push_back(live[k].name);
        // The slot is nulled rather than erased, so the indexes in `at` stay valid through the
        // loop; erase_if then drops the nulls and keeps the survivors in creation order.
        AMX__destroy_action(std::exchange(live[k].action, nullptr));
      }
      std::erase_if(live, [](const live_s &command) { return command.action == nullptr; });
      // The destroyed names are made again and appended, so `live` stays in creation order with
      // the new commands last.
      for (std::size_t name : names)
        live.push_back(make(name));
      // Every other bar goes, starting at 0 or 1 by round, so 20 of the 40 are destroyed and 20
      // new ones of the shared names are appended, keeping 40.
      for (std::size_t k = round % 2; k < bars.size(); k += 2) {
        AMX__destroy_action_list(bars[k].second);
        bars[k].second = nullptr;
      }
      std::erase_if(bars, [](const auto &bar) { return bar.second == nullptr; });
      for (std::size_t i = 0; i < BARS / 2; ++i)
        bars.emplace_back(i % BAR_NAMES, AMX__create_toolbar(("bar" + std::to_string(i % BAR_NAMES)).c_str()));

      // Since `live` is in creation order, the first command seen for a name is its oldest that
      // stands; every command must also hold exactly one entry, pointing back to it.
      std::vector<const live_s *> oldest(NAMES, nullptr);
      for (const live_s &command : live) {
        if (oldest[command.name] == nullptr)
          oldest[command.name] = &command;
        ASSERT_EQ(command.action->items.size(), 1u);
        ASSERT_EQ(command.action->items[0]->action, command.action);
      }
      for (std::size_t name = 0; name < NAMES; ++name) {
        const std::string text = "CMD_" + std::to_string(name);
        ASSERT_NE(oldest[name], nullptr) << text;
        ASSERT_EQ(AMX__find_action_by_name(text.c_str()), oldest[name]->action) << text;
        // The whole counter vector is compared, so the click must raise the oldest command's
        // counter and leave every other one untouched.
        std::vector<int> expected = runs;
        ++expected[oldest[name]->made];
        ASSERT_TRUE(HL_activate_command(text)) << text;
        ASSERT_EQ(runs, expected) << text;
      }
      for (std::size_t name = 0; name < BAR_NAMES; ++name) {
        // `bars` keeps creation order, so the first bar found with a name is its oldest standing
        // bar, which the library's lookup must answer.
        const auto first = std::find_if(bars.begin(), bars.end(), [&](const auto &bar) { return bar.first == name; });
        ASSERT_NE(first, bars.end());
        EXPECT_EQ(AMX__find_action_list_by_name(("bar" + std::to_string(name)).c_str()), first->second);
      }
      // One entry per live command remains on "Entries"; destroyed commands took theirs off.
      EXPECT_EQ(bar("Entries").items.size(), live.size());
    }
    for (const live_s &command : live)
      AMX__destroy_action(command.action);
    for (const auto &bar : bars)
      AMX__destroy_action_list(bar.second);
    AMX__destroy_action_list(entries);
    // With all commands gone, neither the library's lookup nor a click finds the name.
    EXPECT_EQ(AMX__find_action_by_name("CMD_0"), nullptr);
    EXPECT_FALSE(HL_activate_command("CMD_0"));
  }
}

// The windowing layer hands a destroyed command's handle to a later command
// only once many others went after it, whatever order they went in; the
// handles it does hand out again come in the order the first commands were
// made, so that commands made together lie together again. Each order runs
// in a fresh session, as the handles a layer hands out depend on its past.
enum class destroy_order_t { oldest_first, newest_first, shuffled };
// The fixture is run once per destroy order, each in its own session.
class HandleReuseTest : public CommandTest, public ::testing::WithParamInterface<destroy_order_t> {};
// The enum value indexes the suffix table, so the table follows the enum's declaration order.
std::string order_name(const ::testing::TestParamInfo<destroy_order_t> &info) {
  constexpr const char *NAMES[] = {"OldestFirst", "NewestFirst", "Shuffled"};
  return NAMES[static_cast<int>(info.param)];
}

TEST_P(HandleReuseTest, HandlesOfDestroyedCommandsComeBackLateAndInTheOrderFirstMade) {
  constexpr std::size_t COUNT = 3000;
  constexpr std::size_t KEPT_BACK = 100; // the last destroyed, never the next made
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  const auto make = [&](std::size_t i) {
    const std::string name = "cmd" + std::to_string(i);
    AMX__action_s *action = AMX__create_button_action(name.c_str());
    AMX__add_action_item(name.c_str(), list, action, -1);
    return action;
  };
  std::vector<AMX__action_s *> first;
  // Made commands are keyed by widget handle; a later command whose handle is found here got a
  // handle the layer reused.
  std::unordered_map<void *, std::size_t> made_at;
  for (std::size_t i = 0; i < COUNT; ++i) {
    first.push_back(make(i));
    made_at[first.back()->widget] = i;
  }
  std::vector<std::size_t> order(COUNT);
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (GetParam() == destroy_order_t::newest_first)
    std::reverse(order.begin(), order.end());
  if (GetParam() == destroy_order_t::shuffled)
    std::shuffle(order.begin(), order.end(), std::mt19937(17));
  std::unordered_set<void *> last_gone;
  for (std::size_t k = 0; k < COUNT; ++k) {
    // The last 100 destroyed, from k = 2900 on, have handles that none of the next 3000 commands
    // may get.
    if (k >= COUNT - KEPT_BACK)
      last_gone.insert(first[order[k]]->widget);
    AMX__destroy_action(first[order[k]]);
  }

  std::vector<std::size_t> reused;
  for (std::size_t i = 0; i < COUNT; ++i) {
    AMX__action_s *action = make(i);
    EXPECT_FALSE(last_gone.contains(action->widget)) << "command " << i;
    // A reused handle maps to the new command, not to the destroyed one that held it.
    EXPECT_EQ(AMX__find_action_by_widget(action->widget), action);
    if (const auto found = made_at.find(action->widget); found != made_at.end())
      reused.push_back(found->second);
  }
  // More than half the new commands must reuse handles, and their first-creation numbers must
  // rise; they cannot repeat, since each handle is one key.
  EXPECT_GT(reused.size(), COUNT / 2);
  EXPECT_TRUE(std::is_sorted(reused.begin(), reused.end()));
  const HL_command_bar_s shown = bar("Bar");
  ASSERT_EQ(shown.items.size(), COUNT);
  // The bar keeps all 3000 entries in making order; every 300th is checked by name.
  for (std::size_t i = 0; i < COUNT; i += COUNT / 10)
    EXPECT_EQ(shown.items[i].name, "cmd" + std::to_string(i));
}
INSTANTIATE_TEST_SUITE_P(Orders, HandleReuseTest,
                         ::testing::Values(destroy_order_t::oldest_first, destroy_order_t::newest_first,
                                           destroy_order_t::shuffled),
                         order_name);

// Commands destroyed and made again reuse what the destroyed ones held
// (records, native widgets, names): every look-up answers the command
// that stands now, a destroyed one's state never shows through, and a
// handle the windowing layer does not hold is answered neutrally.
TEST_F(Test, CommandsMadeWhereOthersWereDestroyedAnswerForThemselves) {
  struct case_s {
    const char *what;
    std::vector<std::string> first;  // made in order, each with an entry on one bar
    std::vector<int> insensitive;    // of the first, made insensitive
    std::vector<int> destroyed;      // of the first, in this order
    std::vector<std::string> then;   // made after, on the same bar
  };
  const case_s cases[] = {
      {"a name freed and made again", {"A", "B", "C"}, {1}, {1}, {"B"}},
      {"the oldest of a name goes, then a third comes", {"A", "A", "B"}, {0}, {0}, {"A"}},
      {"every command goes, as many come back", {"A", "B", "C", "D"}, {0, 2}, {3, 0, 2, 1}, {"D", "C", "E", "A"}},
      {"a long name beside short ones", {std::string(200, 'L'), "S"}, {}, {0}, {std::string(200, 'L'), "T"}},
  };
  // The layer's widget count before the cases; every widget the cases make must be gone at the
  // end.
  const std::size_t widgets_before = HL_command_widget_count();
  // `runs` only numbers the bars, giving each case its own bar, "Bar0", "Bar1" and so on.
  int runs = 0;
  std::vector<int> calls;
  const auto run = +[](AMX__action_s *, AMX_button_action_cb_s *, void *data) { ++*static_cast<int *>(data); };
  // An address that was never a widget, for the layer's neutral answers.
  int stack_value = 0;
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bar_name = "Bar" + std::to_string(runs++);
    AMX__action_list_s *list = AMX__create_toolbar(bar_name.c_str());
    struct command_s {
      AMX__action_s *action;
      std::string name;
      bool sensitive;
      void *widget;
    };
    std::vector<command_s> live;
    std::vector<void *> gone_widgets;
    // A command's counter slot is its creation number in the case, counted as live plus destroyed.
    // In the first case A, B and C get 0, 1 and 2; B is destroyed, leaving two live and one gone,
    // so the new B gets 3.
    calls.assign(c.first.size() + c.then.size(), 0);
    const auto make = [&](const std::string &name) {
      const std::size_t n = live.size() + gone_widgets.size();
      AMX__action_s *action = AMX__create_button_action(name.c_str());
      AMX__set_action_title(action, ("title " + std::to_string(n)).c_str());
      AMX__add_action_callback(action, 0, run, &calls[n]);
      AMX__add_action_item(name.c_str(), list, action, -1);
      // The widget is kept beside the record so it can be looked up after the command is
      // destroyed.
      live.push_back({action, name, true, action->widget});
    };
    for (const std::string &name : c.first)
      make(name);
    for (int i : c.insensitive) {
      AMX__set_action_sensitivity(live[static_cast<std::size_t>(i)].action, false);
      live[static_cast<std::size_t>(i)].sensitive = false;
    }
    // A snapshot of the first commands, so destroyed positions keep naming the originals while
    // `live` shrinks.
    std::vector<command_s> first = live;
    for (int i : c.destroyed) {
      const command_s &gone = first[static_cast<std::size_t>(i)];
      gone_widgets.push_back(gone.widget);
      AMX__destroy_action(gone.action);
      std::erase_if(live, [&](const command_s &cmd) { return cmd.action == gone.action; });
    }
    for (const std::string &name : c.then)
      make(name);

    std::vector<std::string> shown_titles;
    // For each standing command, the name answers the first of that name in `live`, which is the
    // oldest; its title and sensitivity, not those of a destroyed command whose places were
    // reused, are what the layer shows.
    for (const command_s &cmd : live) {
      EXPECT_EQ(AMX__find_action_by_widget(cmd.widget), cmd.action) << cmd.name;
      EXPECT_EQ(AMX__ask_action_sensitivity(cmd.action), cmd.sensitive) << cmd.name;
      EXPECT_EQ(HL_command_bar_name(cmd.widget), "") << "a command's handle is no bar";
      const auto oldest = std::find_if(live.begin(), live.end(), [&](const command_s &o) { return o.name == cmd.name; });
      EXPECT_EQ(AMX__find_action_by_name(cmd.name.c_str()), oldest->action) << cmd.name;
      HL_command_s shown;
      ASSERT_TRUE(HL_ask_command(cmd.name, &shown)) << cmd.name;
      EXPECT_EQ(shown.title, oldest->action->title) << cmd.name;
      EXPECT_EQ(shown.sensitive, oldest->sensitive) << cmd.name;
      shown_titles.push_back(cmd.action->title);
    }
    // A destroyed command's handle answers the command that now holds it, if any, and otherwise no
    // command.
    for (void *widget : gone_widgets) {
      const auto reused = std::find_if(live.begin(), live.end(), [&](const command_s &o) { return o.widget == widget; });
      EXPECT_EQ(AMX__find_action_by_widget(widget), reused != live.end() ? reused->action : nullptr);
    }
    // Each command runs its own callback, only while it is sensitive.
    for (const command_s &cmd : live) {
      // The callback's client data was &calls[n], so its distance from calls.data() recovers the
      // creation number; `calls` is not resized after the commands are made, so the pointers stay
      // valid.
      const std::size_t n = static_cast<std::size_t>(static_cast<int *>(cmd.action->callbacks->client_data[0]) - calls.data());
      AMX__launch_action_activate_callback(cmd.action);
      // An insensitive command's activate callback does not run; a sensitive one runs exactly
      // once.
      EXPECT_EQ(calls[n], cmd.sensitive ? 1 : 0) << cmd.name;
    }
    std::vector<std::string> on_screen;
    for (const HL_command_item_s &item : bar(bar_name).items)
      on_screen.push_back(item.name);
    std::vector<std::string> expected;
    for (const command_s &cmd : live)
      expected.push_back(cmd.name);
    EXPECT_EQ(on_screen, expected);

    // Handles the layer does not hold: another kind's, a destroyed bar's,
    // and an address that was never a widget.
    AMX_manager_table_s *layer = table();
    // A bar's widget and a stack address are not command widgets, so sensitivity reads false; a
    // command's widget is not an item, so no item record comes back.
    EXPECT_FALSE(layer->ask_action_sensitivity(list->widget));
    EXPECT_FALSE(layer->ask_action_sensitivity(&stack_value));
    EXPECT_EQ(layer->ask_item_record(live.front().widget), nullptr);
    // The bar's handle is kept before it goes, to ask about it afterwards.
    void *bar_widget = list->widget;
    for (const command_s &cmd : live)
      AMX__destroy_action(cmd.action);
    AMX__destroy_action_list(list);
    EXPECT_EQ(HL_command_bar_name(bar_widget), "");
    // After its command is destroyed, the front command's handle answers neutrally.
    EXPECT_FALSE(layer->ask_action_sensitivity(live.front().widget));
  }
  // Every widget the cases made is gone, so the layer's count is back where it started.
  EXPECT_EQ(HL_command_widget_count(), widgets_before);
}

// A user's click by name reaches the oldest command of the name that
// stands, through the callbacks that command holds now, however commands
// of the name came and went and whenever they got their callbacks.
TEST_F(Test, AClickByNameReachesTheOldestCommandOfTheNameThatStands) {
  // MAKE adds a callback at once, MAKE_BARE adds none, GIVE_CALLBACK adds one later to a command
  // by creation number, and DESTROY destroys one.
  enum op_t { MAKE, MAKE_BARE, GIVE_CALLBACK, DESTROY };
  struct step_s {
    op_t op;
    std::string name; // MAKE, MAKE_BARE
    int command = 0;  // GIVE_CALLBACK, DESTROY: by creation number
  };
  // NOTHING_RUNS means the click is accepted but no callback runs; NO_SUCH_COMMAND means the click
  // is refused.
  constexpr int NOTHING_RUNS = -1;
  constexpr int NO_SUCH_COMMAND = -2;
  struct click_s {
    std::string name;
    int runs; // creation number, NOTHING_RUNS or NO_SUCH_COMMAND
  };
  struct case_s {
    const char *what;
    std::vector<step_s> steps;
    std::vector<click_s> clicks;
  };
  const std::string at_limit(30, 'N'); // the longest name a widget holds in its own record
  // In the case using these, commands 0 and 2 share the 30-character name and 1 has 31; once 0
  // goes, the 30-character click runs 2 and the 31-character one runs 1, while 29 and 32
  // characters match nothing, so names must match in full.
  const std::string past_limit(31, 'N');
  const std::string long_name(200, 'L');
  const case_s cases[] = {
      {"a name destroyed and made again", {{MAKE, "A"}, {DESTROY, "", 0}, {MAKE, "A"}}, {{"A", 1}}},
      {"two of one name: the oldest answers", {{MAKE, "A"}, {MAKE, "A"}}, {{"A", 0}}},
      {"the oldest goes: the next answers, not one made after",
       {{MAKE, "A"}, {MAKE, "A"}, {DESTROY, "", 0}, {MAKE, "A"}},
       {{"A", 1}}},
      {"the oldest gets its callbacks after a later one",
       {{MAKE_BARE, "A"}, {MAKE, "A"}},
       {{"A", NOTHING_RUNS}}},
      {"then the oldest gets them", {{MAKE_BARE, "A"}, {MAKE, "A"}, {GIVE_CALLBACK, "", 0}}, {{"A", 0}}},
      {"a later one gets them: the oldest still answers",
       {{MAKE, "A"}, {MAKE_BARE, "A"}, {GIVE_CALLBACK, "", 1}},
       {{"A", 0}}},
      {"the oldest goes and the next has none", {{MAKE, "A"}, {MAKE_BARE, "A"}, {DESTROY, "", 0}}, {{"A", NOTHING_RUNS}}},
      {"every one of the name goes", {{MAKE, "A"}, {MAKE, "A"}, {DESTROY, "", 1}, {DESTROY, "", 0}}, {{"A", NO_SUCH_COMMAND}}},
      {"names on either side of what a widget holds",
       {{MAKE, at_limit}, {MAKE, past_limit}, {MAKE, at_limit}, {DESTROY, "", 0}},
       {{at_limit, 2}, {past_limit, 1}, {std::string(29, 'N'), NO_SUCH_COMMAND}, {past_limit + "N", NO_SUCH_COMMAND}}},
      {"a long name whose oldest goes", {{MAKE, long_name}, {MAKE, long_name}, {DESTROY, "", 0}}, {{long_name, 1}}},
  };
  const auto run = +[](AMX__action_s *, AMX_button_action_cb_s *, void *data) { ++*static_cast<int *>(data); };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<AMX__action_s *> made;
    // One counter per step is enough, as no case makes more commands than it has steps; counters
    // are indexed by creation number.
    std::vector<int> runs(c.steps.size(), 0);
    for (const step_s &step : c.steps) {
      // The step's creation number is read only by GIVE_CALLBACK and DESTROY.
      const std::size_t n = static_cast<std::size_t>(step.command);
      switch (step.op) {
      case MAKE:
      case MAKE_BARE:
        made.push_back(AMX__create_button_action(step.name.c_str()));
        if (step.op == MAKE)
          AMX__add_action_callback(made.back(), 0, run, &runs[made.size() - 1]);
        break;
      case GIVE_CALLBACK:
        AMX__add_action_callback(made[n], 0, run, &runs[n]);
        break;
      case DESTROY:
        // The destroyed slot is nulled so the cleanup below skips it.
        AMX__destroy_action(std::exchange(made[n], nullptr));
        break;
      }
    }
    for (const click_s &click : c.clicks) {
      // The trace shows at most 30 characters, keeping the 200-character name out of failure
      // messages.
      SCOPED_TRACE(click.name.substr(0, 30));
      std::vector<int> expected = runs;
      // A non-negative expectation raises exactly that command's counter; the negative ones expect
      // every counter unchanged.
      if (click.runs >= 0)
        ++expected[static_cast<std::size_t>(click.runs)];
      // The click succeeds whenever a command of the name stands, even one with no callback to
      // run.
      EXPECT_EQ(HL_activate_command(click.name), click.runs != NO_SUCH_COMMAND);
      EXPECT_EQ(runs, expected);
    }
    for (AMX__action_s *action : made)
      if (action != nullptr)
        AMX__destroy_action(action);
  }
}

// Many names made and half of them destroyed, some of each kept in the
// widget's own record and some too long for it: each name left is clicked
// to its own command, and a destroyed one to none.
TEST_F(Test, ClicksByNameAmongManyMadeAndDestroyedReachTheirOwnCommands) {
  constexpr int COUNT = 600;
  std::vector<AMX__action_s *> made;
  std::vector<std::string> names;
  std::vector<int> runs(COUNT, 0);
  const auto run = +[](AMX__action_s *, AMX_button_action_cb_s *, void *data) { ++*static_cast<int *>(data); };
  for (int i = 0; i < COUNT; ++i) {
    // Every third name carries 30 leading X characters, which puts it past 30 characters, while
    // the others stay short.
    names.push_back((i % 3 == 0 ? std::string(30, 'X') : std::string()) + "CMD_" + std::to_string(i));
    made.push_back(AMX__create_button_action(names.back().c_str()));
    AMX__add_action_callback(made.back(), 0, run, &runs[static_cast<std::size_t>(i)]);
  }
  std::vector<int> order(COUNT / 2);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  // Only even creation numbers are destroyed, half × 2 for each half in 0 to 299, in shuffled
  // order, so every odd command stands.
  for (int half : order)
    AMX__destroy_action(std::exchange(made[static_cast<std::size_t>(half * 2)], nullptr));
  for (int i = 0; i < COUNT; ++i) {
    const bool stands = i % 2 == 1;
    EXPECT_EQ(HL_activate_command(names[static_cast<std::size_t>(i)]), stands) << names[static_cast<std::size_t>(i)];
    // Each standing command ran exactly once from its own click; a destroyed name ran nothing.
    EXPECT_EQ(runs[static_cast<std::size_t>(i)], stands ? 1 : 0) << names[static_cast<std::size_t>(i)];
  }
  for (AMX__action_s *action : made)
    if (action != nullptr)
      AMX__destroy_action(action);
}

// Commands sharing a name, of lengths on either side of what a widget keeps
// in its own record, destroyed in every order: after each, a click by name
// reaches the oldest that stands, and the bar shows the entries left in
// their order under their own names, named as their command or not.
TEST_F(Test, CommandsOfOneNameGoInAnyOrderAndAClickReachesTheOldestLeft) {
  // Three commands share a name, with lengths just below, at, just above and well past 30
  // characters, and all six destroy orders are tried.
  constexpr std::size_t SHARING = 3;
  const std::size_t lengths[] = {1, 29, 30, 31, 64};
  const auto run = +[](AMX__action_s *, AMX_button_action_cb_s *, void *data) { ++*static_cast<int *>(data); };
  for (std::size_t length : lengths) {
    const std::string name(length, 'N');
    const std::string other = name + "'";
    // The order starts sorted, so next_permutation visits all six permutations before it returns
    // false.
    std::array<std::size_t, SHARING> order{0, 1, 2};
    do {
      SCOPED_TRACE(std::to_string(length) + " characters, destroyed in the order " + std::to_string(order[0]) +
                   std::to_string(order[1]) + std::to_string(order[2]));
      AMX__action_list_s *list = AMX__create_toolbar("Bar");
      std::vector<AMX__action_s *> made;
      std::vector<int> runs(SHARING, 0);
      for (std::size_t i = 0; i < SHARING; ++i) {
        made.push_back(AMX__create_button_action(name.c_str()));
        AMX__add_action_callback(made.back(), 0, run, &runs[i]);
        AMX__add_action_item(name.c_str(), list, made.back(), -1);
        // Each command gets two entries, one named as itself and one with an added quote mark, so
        // the bar alternates the two names command by command.
        AMX__add_action_item(other.c_str(), list, made.back(), -1);
      }
      for (std::size_t gone : order) {
        AMX__destroy_action(std::exchange(made[gone], nullptr));
        // The first non-null slot is the oldest command left; if none is left, the click must be
        // refused and no counter may move.
        const auto oldest = std::find_if(made.begin(), made.end(), [](AMX__action_s *a) { return a != nullptr; });
        std::vector<int> expected = runs;
        if (oldest != made.end())
          ++expected[static_cast<std::size_t>(oldest - made.begin())];
        EXPECT_EQ(HL_activate_command(name), oldest != made.end());
        EXPECT_EQ(runs, expected);
        std::vector<std::string> left;
        for (AMX__action_s *action : made)
          if (action != nullptr)
            left.insert(left.end(), {name + " of " + name, other + " of " + name});
        std::vector<std::string> shown;
        for (const HL_command_item_s &item : bar("Bar").items)
          shown.push_back(item.name + " of " + item.action);
        EXPECT_EQ(shown, left);
      }
      AMX__destroy_action_list(list);
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

// An entry the windowing layer still shows after its command's widget went
// keeps the name it was given, whether or not that was the command's.
TEST_F(Test, AnEntryKeepsItsNameWhenItsCommandsWidgetGoesFirst) {
  // The layer is driven directly, without library records: a command widget is destroyed while a
  // bar still holds its two entries.
  AMX_manager_table_s *layer = table();
  for (const std::string &name : {std::string("SHORT"), std::string(40, 'L')}) {
    SCOPED_TRACE(name);
    void *list = layer->create_toolbar("Bar");
    void *command = layer->create_button(name.c_str());
    layer->add_action_item(name.c_str(), list, command, -1);
    layer->add_action_item("other", list, command, -1);
    layer->destroy_action(command);
    std::vector<std::string> shown;
    for (const HL_command_item_s &item : bar("Bar").items)
      shown.push_back(item.name + " of '" + item.action + "'");
    // Both entries keep the names they were given and report no command, and the name no longer
    // clicks, for short and long names alike.
    EXPECT_EQ(shown, (std::vector<std::string>{name + " of ''", "other of ''"}));
    EXPECT_FALSE(HL_activate_command(name));
    layer->destroy_list(list);
  }
}

// Bars with entries destroyed in any order, some between creations: the
// windowing layer shows the bars left in creation order with their own
// entries, as the library's table lists them.
TEST_F(Test, BarsLeftKeepTheirOrderAndEntriesOnScreen) {
  // Each bar gets three entries, each with its own button command named after the bar. Steps of -1
  // number new bars by `made`, so in the shuffled case the first -1 makes Bar6 and the second
  // Bar7, both destroyed later.
  struct case_s {
    const char *what;
    std::vector<int> destroyed; // by creation number; -1 makes one more
  };
  const case_s cases[] = {
      {"oldest first", {0, 1, 2, 3, 4}},
      {"newest first", {5, 4, 3, 2}},
      {"shuffled, with new ones between", {3, 0, -1, 5, 6, -1, 1, 7, 2}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<AMX__action_list_s *> made;
    std::vector<std::string> expected;
    const auto make = [&] {
      const std::string name = "Bar" + std::to_string(made.size());
      AMX__action_list_s *list = AMX__create_toolbar(name.c_str());
      for (const char *entry : {"A", "B", "C"}) {
        const std::string command = name + entry;
        AMX__add_action_item(command.c_str(), list, AMX__create_button_action(command.c_str()), -1);
      }
      made.push_back(list);
      expected.push_back(name);
    };
    for (int i = 0; i < 6; ++i)
      make();
    for (int step : c.destroyed) {
      if (step < 0) {
        make();
      } else {
        AMX__destroy_action_list(made[static_cast<std::size_t>(step)]);
        std::erase(expected, "Bar" + std::to_string(step));
      }
      // The layer's bar list is compared after every step, a creation or a destroy.
      EXPECT_EQ(HL_command_bar_names(), expected);
    }
    // The library's list table names the same bars in the same order.
    std::vector<std::string> listed;
    for (AMX__action_list_s *list : AMX__get_action_manager()->lists)
      listed.emplace_back(list->name);
    EXPECT_EQ(listed, expected);
    for (const std::string &name : expected) {
      HL_command_bar_s shown;
      ASSERT_TRUE(HL_ask_command_bar(name, &shown));
      // A bar left keeps its three entries, its third named after the bar with "C".
      ASSERT_EQ(shown.items.size(), 3U);
      EXPECT_EQ(shown.items[2].name, name + "C");
    }
    for (const std::string &name : expected)
      AMX__destroy_action_list(AMX__find_action_list_by_name(name.c_str()));
    EXPECT_TRUE(HL_command_bar_names().empty());
    // The actions table is copied first, since destroying an action changes the container being
    // walked.
    for (AMX__action_s *action : std::vector<AMX__action_s *>(AMX__get_action_manager()->actions.begin(),
                                                              AMX__get_action_manager()->actions.end()))
      AMX__destroy_action(action);
  }
}

// Commands of one name: a click by name reaches the oldest one left, the
// library's lookup by name agrees, and a name with none left is refused.
TEST_F(Test, AClickByNameReachesTheOldestCommandOfTheName) {
  std::vector<std::string> clicked;
  // The callback records the title of the command it ran for, telling which of the three commands
  // of one name answered.
  const auto on_click = [](AMX__action_s *action, AMX_button_action_cb_s *, void *data) {
    static_cast<std::vector<std::string> *>(data)->push_back(action->title);
  };
  AMX__action_s *made[3];
  for (int i = 0; i < 3; ++i) {
    made[i] = AMX__create_button_action("Fit");
    AMX__set_action_title(made[i], ("Fit " + std::to_string(i)).c_str());
    AMX__add_action_callback(made[i], 0, on_click, &clicked);
  }
  struct case_s {
    int destroyed;
    const char *reached; // null: no command of the name is left
  };
  // The cases run in turn on the same three commands, each destroying one more: after 1 goes, "Fit
  // 0" answers; after 0, "Fit 2"; after 2, nothing.
  for (case_s c : {case_s{1, "Fit 0"}, {0, "Fit 2"}, {2, nullptr}}) {
    AMX__destroy_action(made[c.destroyed]);
    clicked.clear();
    EXPECT_EQ(HL_activate_command("Fit"), c.reached != nullptr);
    if (c.reached == nullptr) {
      EXPECT_TRUE(clicked.empty());
      EXPECT_EQ(AMX__find_action_by_name("Fit"), nullptr);
      continue;
    }
    EXPECT_EQ(clicked, std::vector<std::string>{c.reached});
    EXPECT_STREQ(AMX__find_action_by_name("Fit")->title, c.reached);
  }
}

// The items go into an initially empty bar, and each insert returns the index it used: -1 on the
// empty bar gives 0, 5 on one item gives 1 (the end), 0 gives 0, 1 gives 1, and 99 on four items
// gives 4. Indexes are renumbered to 0 through 4 afterwards.
TEST_F(Test, InsertedItemsAlwaysSitAtTheirIndex) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  AMX__action_s *action = button("A");
  struct case_s {
    int index;
    int placed;
  };
  for (case_s c : {case_s{-1, 0}, {5, 1}, {0, 0}, {1, 1}, {99, 4}}) {
    AMX__action_item_s *item = AMX__new_action_item(action);
    EXPECT_EQ(AMX__insert_item(list, item, c.index), c.placed);
    EXPECT_EQ(list->items[static_cast<std::size_t>(c.placed)], item);
  }
  EXPECT_EQ(indexes(list), (std::vector<int>{0, 1, 2, 3, 4}));
  AMX__action_item_s *second = list->items[1];
  // An item already in a list is refused with -1.
  EXPECT_EQ(AMX__insert_item(list, second, 0), -1) << "an item is in one list at most";
  // Unlinking takes the item out of its list, renumbers the rest and clears its parent; freeing it
  // then leaves four of the action's five items.
  AMX__unlink_item(second);
  EXPECT_EQ(indexes(list), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(second->parent, nullptr);
  AMX__free_action_item(second);
  EXPECT_EQ(action->items.size(), 4U);
}

// An action made with AMX__new_action but never entered into the session gets no item.
TEST_F(Test, AnItemIsOnlyMadeForAnActionOfTheSession) {
  AMX__action_s *loose = AMX__new_action("Loose");
  EXPECT_EQ(AMX__new_action_item(loose), nullptr);
  AMX__free_action(loose);
}

// The command's widget and its two entries, one per bar, go, so the layer's count drops by three;
// "Save" moves up to index 0.
TEST_F(Test, DestroyingAnActionTakesItsEntriesOffEveryBar) {
  AMX__action_list_s *bar1 = AMX__create_toolbar("One");
  AMX__action_list_s *bar2 = AMX__create_popup_menu("Two");
  AMX__action_s *open = button("Open", bar1);
  AMX__add_action_item("Open", bar2, open, -1);
  button("Save", bar1);
  const std::size_t widgets = HL_command_widget_count();
  AMX__destroy_action(open);
  EXPECT_EQ(entries("One"), (std::vector<std::string>{"Save"}));
  EXPECT_TRUE(entries("Two").empty());
  EXPECT_EQ(HL_command_widget_count(), widgets - 3);
  EXPECT_EQ(indexes(bar1), (std::vector<int>{0}));
  EXPECT_TRUE(bar2->items.empty());
  EXPECT_EQ(AMX__find_action_by_name("Open"), nullptr);
}

// Whatever took entries of a command away first (removing one, a bar
// destroyed with one in it), destroying the command takes the rest off
// their bars, each bar's entries stay at their index, and nothing else goes.
TEST_F(Test, DestroyingAnActionTakesTheEntriesLeftOffTheirBars) {
  // Before the command is destroyed, some of its entries are taken away, either removed one by one
  // or lost with a destroyed bar; the cases cover the first, last and every entry.
  enum first_t { NOTHING, REMOVE_LAST_MADE, REMOVE_FIRST_MADE, REMOVE_ALL, DESTROY_LAST_BAR, DESTROY_FIRST_BAR };
  struct case_s {
    const char *what;
    first_t first;
    std::vector<std::string> bars_left;
  };
  const case_s cases[] = {
      {"nothing first", NOTHING, {"One", "Two", "Three"}},
      {"the entry made last removed", REMOVE_LAST_MADE, {"One", "Two", "Three"}},
      {"the entry made first removed", REMOVE_FIRST_MADE, {"One", "Two", "Three"}},
      {"every entry removed", REMOVE_ALL, {"One", "Two", "Three"}},
      {"the bar of the entry made last destroyed", DESTROY_LAST_BAR, {"One", "Two"}},
      {"the bar of the entry made first destroyed", DESTROY_FIRST_BAR, {"Two", "Three"}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<AMX__action_list_s *> bars;
    for (const char *name : {"One", "Two", "Three"})
      bars.push_back(AMX__create_toolbar(name));
    button("Before", bars[0]);
    AMX__action_s *open = AMX__create_button_action("Open");
    for (AMX__action_list_s *bar : bars)
      AMX__add_action_item("Open", bar, open, 0);
    button("After", bars[2]);
    switch (c.first) {
    case NOTHING:
      break;
    case REMOVE_LAST_MADE:
      AMX__remove_action_item(open->items.back());
      break;
    case REMOVE_FIRST_MADE:
      AMX__remove_action_item(open->items.front());
      break;
    case REMOVE_ALL:
      while (!open->items.empty())
        AMX__remove_action_item(open->items.back());
      break;
    case DESTROY_LAST_BAR:
      AMX__destroy_action_list(bars[2]);
      bars.pop_back();
      break;
    case DESTROY_FIRST_BAR:
      AMX__destroy_action_list(bars[0]);
      bars.erase(bars.begin());
      break;
    }
    const std::size_t widgets = HL_command_widget_count();
    // Destroying the command must remove its remaining entries and its own widget, so the count
    // drops by entries_left + 1.
    const std::size_t entries_left = open->items.size();
    AMX__destroy_action(open);
    EXPECT_EQ(HL_command_widget_count(), widgets - entries_left - 1);
    EXPECT_EQ(AMX__find_action_by_name("Open"), nullptr);
    // What each bar must keep afterwards, whichever bars remain; at() throws for a bar name not
    // listed.
    const std::map<std::string, std::vector<std::string>> kept = {
        {"One", {"Before"}}, {"Two", {}}, {"Three", {"After"}}};
    std::vector<std::string> names;
    for (AMX__action_list_s *bar : bars) {
      names.push_back(bar->name);
      EXPECT_EQ(entries(bar->name), kept.at(bar->name));
      std::vector<int> expected(bar->items.size());
      std::iota(expected.begin(), expected.end(), 0);
      // Entries left on each bar are renumbered from 0 without gaps.
      EXPECT_EQ(indexes(bar), expected) << bar->name;
    }
    EXPECT_EQ(names, c.bars_left);
    for (AMX__action_list_s *bar : bars)
      AMX__destroy_action_list(bar);
    // The two other commands are found by name and destroyed, so the next case starts without
    // them.
    AMX__destroy_action(AMX__find_action_by_name("Before"));
    AMX__destroy_action(AMX__find_action_by_name("After"));
  }
}

// A destroyed list returns null, clears the cascade's link so the layer shows no cascade, frees
// the entries it held so "Open" has none, and no longer answers its name.
TEST_F(Test, DestroyingAListFreesItsEntriesAndUnlinksItsCascade) {
  AMX__action_list_s *menu = AMX__create_popup_menu("File");
  AMX__action_s *cascade = AMX__create_cascade_action("File");
  AMX__set_cascade_list(cascade, menu);
  AMX__action_s *open = button("Open", menu);
  EXPECT_EQ(AMX__destroy_action_list(menu), nullptr);
  EXPECT_EQ(cascade->cascade_list, nullptr);
  HL_command_s shown;
  ASSERT_TRUE(HL_ask_command("File", &shown));
  EXPECT_EQ(shown.cascade, "");
  EXPECT_TRUE(open->items.empty());
  EXPECT_EQ(AMX__find_action_list_by_name("File"), nullptr);
}

// Bars named on either side of the room a bar keeps for a short name: each
// keeps its name whole and answers for it until destroyed, whichever goes first.
TEST_F(Test, BarsOfShortAndLongNamesKeepTheirNamesAndGoCleanly) {
  // Names of 1, 31, 32 and 200 characters, destroyed oldest first and then newest first.
  const std::vector<std::string> names = {"B", std::string(31, 'S'), std::string(32, 'M'), std::string(200, 'L')};
  for (const bool oldest_first : {true, false}) {
    SCOPED_TRACE(oldest_first ? "oldest first" : "newest first");
    std::vector<AMX__action_list_s *> bars;
    for (const std::string &name : names) {
      bars.push_back(AMX__create_toolbar(name.c_str()));
      ASSERT_NE(bars.back(), nullptr);
    }
    // Before each destroy, the bars already gone answer nothing and each remaining one answers its
    // own name, held whole.
    for (std::size_t gone = 0; gone < names.size(); ++gone) {
      for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t at = oldest_first ? i : names.size() - 1 - i;
        if (i < gone) {
          EXPECT_EQ(AMX__find_action_list_by_name(names[at].c_str()), nullptr) << names[at].size();
          continue;
        }
        EXPECT_EQ(AMX__find_action_list_by_name(names[at].c_str()), bars[at]) << names[at].size();
        EXPECT_EQ(bars[at]->name, names[at]);
      }
      const std::size_t at = oldest_first ? gone : names.size() - 1 - gone;
      // A successful destroy returns null.
      EXPECT_EQ(AMX__destroy_action_list(bars[at]), nullptr);
    }
  }
}

// A second create returns the same menubar, and a destroy is refused by returning the menubar
// itself; it stays the one bar the layer shows, with its defaults.
TEST_F(Test, TheMenubarIsMadeOnceAndNeverDestroyed) {
  AMX__action_list_s *menubar = AMX__create_menubar();
  ASSERT_NE(menubar, nullptr);
  EXPECT_EQ(AMX__create_menubar(), menubar);
  EXPECT_EQ(AMX__destroy_action_list(menubar), menubar);
  const HL_command_bar_s shown = bar("MenuBar");
  EXPECT_EQ(shown.kind, AMX_LIST_MENUBAR);
  EXPECT_EQ(shown.title, "Menu Bar");
  EXPECT_TRUE(shown.shown);
  EXPECT_EQ(shown.placement.position, AMX_DOCK_TOP);
  EXPECT_EQ(shown.placement.float_x, 200);
  EXPECT_EQ(HL_command_bar_names(), (std::vector<std::string>{"MenuBar"}));
}

// A panel toolbar is made non-customizable; the other creators give their list types.
TEST_F(Test, APanelToolbarIsNotCustomizable) {
  AMX__action_list_s *panel = AMX__create_panel_toolbar("Panel", nullptr, 2);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->customizable);
  EXPECT_EQ(AMX__create_popup_bar("Pop")->type, AMX_LIST_POPUPBAR);
  EXPECT_EQ(AMX__create_dialog_bar("Dlg")->type, AMX_LIST_DIALOGBAR);
  EXPECT_EQ(AMX__create_view_popup_menu("KV_VIEW_POPUP_MENU")->type, AMX_LIST_POPUPMENU);
}

// At checking level 1, freeing a record whose widget field is still non-null is logged; the
// record's own address serves as that non-null widget.
TEST_F(Test, FreeingARecordThatStillHasAWidgetIsReportedWhenChecking) {
  ERROR_set_checking_level(1);
  AMX__action_s *action = AMX__new_action("Loose");
  action->widget = action;
  AMX__free_action(action);
  EXPECT_TRUE(logged("action->widget == NULL"));
}

} // namespace
