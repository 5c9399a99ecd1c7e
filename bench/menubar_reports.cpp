// Menu accelerators and menubar reports at scale, each beside its plain
// baseline ("ratio") and at two sizes ("growth"): keys looked up among
// 100,000 accelerators (the index grows far past its first 40 buckets)
// beside a std::unordered_map lookup of the same texts, the keys of 1,000
// buttons spread over the menu and of all of them (what a press costs as
// the keys pressed outgrow the caches); the usage report of a 0.5 MB and a
// 50 MB system log beside one std::getline pass over it; and the
// duplicate-actions section of 1,000 and 100,000 registered actions beside
// grouping their names in a std::unordered_map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "headless/headless.h"
#include "kvui/menus/menus_internal.h"
#include "session_reset.h"
#include <kvui/listui.h>
#include <kvui/mb.h>

namespace {

constexpr int FEW_KEYS = 1000;
constexpr int ACCELERATORS = 100000;
constexpr int FEW_ACTIONS = 1000, MANY_ACTIONS = 100000;
constexpr int DUPLICATED_NAMES = 50;
constexpr int SMALL_LOG_KB = 512, LARGE_LOG_KB = 50 * 1024;
constexpr int TAGGED_EVERY = 1000; // one tagged line among so many

// 0 to n-1 in an order fixed from run to run.
std::vector<int> shuffled(int n) {
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(n));
  return order;
}

void fresh_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_install();
  HL_set_output([](const std::string &) {});
  listUIinit();
  MB_init_module();
}

std::filesystem::path scratch(const std::string &name) {
  return std::filesystem::temp_directory_path() /
         ("kvui-bench-" + std::to_string(getpid()) + "-" + name);
}

MB_cb_status_t nothing(int, void *, void *) { return MB_CB_CONTINUE; }

void BM_KeyAmongManyAccelerators(benchmark::State &state) {
  fresh_session();
  static const MB_action_t actions[] = {{"bench_action", nothing, nullptr, {}}, {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  std::string menu = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Keys\nTOP_MENU\n"
                     "  CASCADE_BUTTON B_MENU\n  LABEL Keys\nEND_OF_TOP_MENU\nMENU B_MENU\n";
  for (int i = 0; i < ACCELERATORS; ++i)
    menu += "  BUTTON B_KEY_" + std::to_string(i) + "\n  ACTIONS bench_action\n";
  menu += "END_OF_MENU\n";
  const std::filesystem::path file = scratch("keys.men");
  std::ofstream(file) << menu;
  MB_menubar_data_s *menubar = nullptr;
  MB_create_menubar_from_file(file.c_str(), MB_MAIN_MENUBAR, MB_OTHER_MENUBAR, 0, nullptr, &menubar);
  std::filesystem::remove(file);
  std::vector<std::string> keys(ACCELERATORS);
  std::unordered_map<std::string, int> plain;
  for (int i = 0; i < ACCELERATORS; ++i) {
    int id = 0;
    MB_is_defined_button(("B_KEY_" + std::to_string(i)).c_str(), &id);
    keys[i] = "K" + std::to_string(i);
    MB_add_accelerator(id, true, keys[i].c_str(), MB_MOD_CTRL | MB_MOD_ALT, nullptr);
    plain.emplace(kvui::menus::accelerator_text(keys[i].c_str(), MB_MOD_CTRL | MB_MOD_ALT), id);
  }
  // The keys pressed: the first n of the buttons in a shuffled order, so
  // that neither size walks the records in the order they were made.
  const std::vector<int> order = shuffled(ACCELERATORS);
  const auto pressed = [&](int n, auto press) {
    for (int i = 0; i < n; ++i)
      press(keys[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
  };
  long found = 0;
  bench::paired_growth(
      state, FEW_KEYS, ACCELERATORS,
      [&](int n) {
        pressed(n, [&](const std::string &key) {
          found += MB_ask_button_by_accelerator(MB_MOD_CTRL | MB_MOD_ALT, key.c_str());
        });
      },
      [&](int n) {
        pressed(n, [&](const std::string &key) {
          const auto at = plain.find(kvui::menus::accelerator_text(key.c_str(), MB_MOD_CTRL | MB_MOD_ALT));
          found += at != plain.end() ? at->second : 0;
        });
      });
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_KeyAmongManyAccelerators)->Unit(benchmark::kMillisecond);

// A system log of about `kilobytes`, one tagged line among TAGGED_EVERY.
std::filesystem::path write_log(int kilobytes) {
  const std::filesystem::path log = scratch("usage-" + std::to_string(kilobytes) + ".syslog");
  std::ofstream out(log, std::ios::binary);
  const std::size_t bytes = static_cast<std::size_t>(kilobytes) << 10;
  std::size_t written = 0;
  for (int line = 0; written < bytes; ++line) {
    std::string text = line % TAGGED_EVERY == 0
                           ? "MB_LOADED_MENU_FILE Loaded startup menu file: /opt/menus/startup_" +
                                 std::to_string(line) + ".men"
                           : "Note: the session did step " + std::to_string(line) +
                                 " of its work and goes on with the next one as planned";
    out << text << '\n';
    written += text.size() + 1;
  }
  return log;
}

// Per kilobyte of the log.
void BM_UsageReportOfALargeLog(benchmark::State &state) {
  fresh_session();
  const std::filesystem::path small = write_log(SMALL_LOG_KB), large = write_log(LARGE_LOG_KB);
  const auto log = [&](int kilobytes) { return kilobytes == SMALL_LOG_KB ? small : large; };
  long lines = 0;
  bench::paired_growth(
      state, SMALL_LOG_KB, LARGE_LOG_KB,
      [&](int kilobytes) {
        listUIcleanText();
        kvui::menus::write_usage_report(log(kilobytes).c_str());
      },
      [&](int kilobytes) {
        std::ifstream in(log(kilobytes), std::ios::binary);
        std::string line;
        while (std::getline(in, line))
          ++lines;
      });
  benchmark::DoNotOptimize(lines);
  std::filesystem::remove(small);
  std::filesystem::remove(large);
}
BENCHMARK(BM_UsageReportOfALargeLog)->Unit(benchmark::kMillisecond);

void BM_DuplicateActionsSection(benchmark::State &state) {
  std::vector<std::string> names;
  std::vector<MB_action_t> actions;
  std::size_t groups = 0;
  bench::sized_pair(state, FEW_ACTIONS, MANY_ACTIONS, [](int n) { return n; }, [&](int count) {
    fresh_session();
    names.assign(static_cast<std::size_t>(count), "");
    for (int i = 0; i < count; ++i)
      names[static_cast<std::size_t>(i)] =
          "bench_action_" + std::to_string(i < count - DUPLICATED_NAMES ? i : i - DUPLICATED_NAMES);
    actions.clear();
    for (const std::string &name : names)
      actions.push_back({name.c_str(), nothing, nullptr, {}});
    actions.push_back({nullptr, nullptr, nullptr, {}});
    MB_register_user_actions(actions.data(), 2);
    auto library = [] {
      listUIcleanText();
      kvui::menus::write_duplicate_actions();
    };
    auto baseline = [&] {
      std::unordered_map<std::string_view, std::vector<std::size_t>> by_name;
      for (std::size_t i = 0; i < names.size(); ++i)
        by_name[names[i]].push_back(i);
      groups += by_name.size();
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  benchmark::DoNotOptimize(groups);
}
BENCHMARK(BM_DuplicateActionsSection)->Unit(benchmark::kMillisecond);

} // namespace
