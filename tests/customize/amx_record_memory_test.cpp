// The memory of commands, bars and entries as a session with many of them
// meets it: they fit a process whose address space is limited and leave
// room for what the process allocates after them; under the address
// sanitizer a destroyed command is still caught when used, and what live
// commands hold is not taken for a leak.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "command_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define COMMANDS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COMMANDS_SANITIZED 1
#endif
#endif
#ifdef COMMANDS_SANITIZED
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#endif

namespace {

using Test = CommandTest;

void on_click(AMX__action_s *, AMX_button_action_cb_s *, void *) {}

// Commands as an application makes them: each with its activate callback,
// a title, and an entry with a title of its own in one of count / 20 bars.
// Names and titles are longer than a record keeps beside it.
struct commands_s {
  static constexpr int PER_BAR = 20;
  std::vector<AMX__action_s *> actions;
  std::vector<AMX__action_list_s *> bars;

  // Whether every command, bar and entry was made.
  bool make(int count) {
    try {
      for (int i = 0; i < count; ++i) {
        if (i % PER_BAR == 0)
          bars.push_back(AMX__create_toolbar(("KV_A_TOOLBAR_WITH_A_LONG_NAME_" + std::to_string(i / PER_BAR)).c_str()));
        const std::string name = "KV_A_COMMAND_WITH_A_NAME_LONGER_THAN_ITS_ROOM_" + std::to_string(i);
        AMX__action_s *action = AMX__create_button_action(name.c_str());
        if (bars.back() == nullptr || action == nullptr)
          return false;
        actions.push_back(action);
        AMX__set_action_title(action, ("The command's title, " + std::to_string(i)).c_str());
        if (AMX__add_action_callback(action, 0, on_click, nullptr) == nullptr)
          return false;
        AMX__action_item_s *item = AMX__add_action_item(name.c_str(), bars.back(), action, -1);
        if (item == nullptr)
          return false;
        AMX__set_item_title(item, ("The entry's own title, " + std::to_string(i)).c_str());
      }
    } catch (const std::bad_alloc &) {
      return false;
    }
    return true;
  }
  void destroy() {
    for (AMX__action_s *action : actions)
      AMX__destroy_action(action);
    for (AMX__action_list_s *bar : bars)
      if (bar != nullptr)
        AMX__destroy_action_list(bar);
    actions.clear();
    bars.clear();
  }
};

// Bytes of address space the process holds now.
std::size_t address_space_in_use() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A session of many commands in a process allowed little more address
// space than it holds at the start: the records and widgets take what
// they use, and a large block allocated after them still fits.
// Own process: it limits the process's address space
TEST_F(Test, ManyCommandsFitAProcessWhoseAddressSpaceIsLimited) {
  constexpr std::size_t ROOM = std::size_t{512} << 20;
  constexpr std::size_t LATER_BLOCK = std::size_t{128} << 20;
  constexpr int COUNT = 20000;
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = address_space_in_use() + ROOM;
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limited), 0);

  commands_s commands;
  const bool made = commands.make(COUNT);
  void *later = std::malloc(LATER_BLOCK);
  const bool later_fits = later != nullptr;
  std::free(later);
  commands.destroy();
  commands_s again;
  const bool made_again = again.make(COUNT);
  again.destroy();
  ::setrlimit(RLIMIT_AS, &before);

  EXPECT_TRUE(made) << "a command, bar or entry could not be made";
  EXPECT_TRUE(later_fits) << "the commands left no room for a block allocated after them";
  EXPECT_TRUE(made_again);
}

#ifdef COMMANDS_SANITIZED
// A destroyed command's record, its entry's, its callbacks', its widget and
// a destroyed bar's are poisoned until their places are used again, so a
// use of one is reported as a use of freed memory is.
TEST_F(Test, AUseOfADestroyedCommandIsReported) {
  AMX__action_list_s *bar = AMX__create_toolbar("Gone");
  AMX__action_s *action = button("KV_GONE", bar);
  ASSERT_NE(AMX__add_action_callback(action, 0, on_click, nullptr), nullptr);
  ASSERT_EQ(bar->items.size(), 1u);
  const void *item = bar->items[0];
  const void *callbacks = action->callbacks;
  const void *widget = action->widget;
  AMX__destroy_action(action);
  for (const void *gone : {static_cast<const void *>(action), item, callbacks, widget})
    EXPECT_TRUE(__asan_address_is_poisoned(gone));
  // The system log's writer thread runs: the use is made in a new process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std::printf("%d\n", action->type), "use-after-poison");

  EXPECT_FALSE(__asan_address_is_poisoned(bar));
  const void *bar_widget = bar->widget;
  AMX__destroy_action_list(bar);
  EXPECT_TRUE(__asan_address_is_poisoned(bar));
  EXPECT_TRUE(__asan_address_is_poisoned(bar_widget));
  EXPECT_DEATH(std::printf("%s\n", bar->name), "use-after-poison");
}

// The leak checker finds what live commands hold (their names, titles,
// entries and callbacks, in the library and in the windowing layer) through
// their records, and what destroyed ones held is gone: it reports nothing.
TEST_F(Test, WhatLiveCommandsHoldIsNoLeak) {
  commands_s commands;
  ASSERT_TRUE(commands.make(500));
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
  commands.destroy();
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
#endif

} // namespace
