// Menu accelerators and menubar reports at scale, each beside its plain
// baseline: keys looked up among 100,000 accelerators (the index grows far
// past its first 40 buckets) beside a std::unordered_map lookup of the same
// texts, the keys of 1,000 buttons spread over the menu and of all of them
// ("growth": what a press costs as the keys pressed outgrow the caches); the usage report of a 50 MB system log beside one std::getline pass
// over it; and the duplicate-actions section of 10,000 registered actions
// beside grouping their names in a std::unordered_map.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <unistd.h>
#include <unordered_map>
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
constexpr int ACTIONS = 10000;
constexpr int DUPLICATED_NAMES = 50;
constexpr std::size_t LOG_BYTES = std::size_t{50} << 20;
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

void BM_UsageReportOfALargeLog(benchmark::State &state) {
  fresh_session();
  const std::filesystem::path log = scratch("usage.syslog");
  {
    std::ofstream out(log, std::ios::binary);
    std::size_t written = 0;
    for (int line = 0; written < LOG_BYTES; ++line) {
      std::string text = line % TAGGED_EVERY == 0
                             ? "MB_LOADED_MENU_FILE Loaded startup menu file: /opt/menus/startup_" +
                                   std::to_string(line) + ".men"
                             : "Note: the session did step " + std::to_string(line) +
                                   " of its work and goes on with the next one as planned";
      out << text << '\n';
      written += text.size() + 1;
    }
  }
  long lines = 0;
  bench::paired(
      state, 1,
      [&] {
        listUIcleanText();
        kvui::menus::write_usage_report(log.c_str());
      },
      [&] {
        std::ifstream in(log, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
          ++lines;
      });
  benchmark::DoNotOptimize(lines);
  std::filesystem::remove(log);
}
BENCHMARK(BM_UsageReportOfALargeLog)->Unit(benchmark::kMillisecond);

void BM_DuplicateActionsSection(benchmark::State &state) {
  fresh_session();
  std::vector<std::string> names(ACTIONS);
  for (int i = 0; i < ACTIONS; ++i)
    names[i] = "bench_action_" + std::to_string(i < ACTIONS - DUPLICATED_NAMES ? i : i - DUPLICATED_NAMES);
  std::vector<MB_action_t> actions;
  for (const std::string &name : names)
    actions.push_back({name.c_str(), nothing, nullptr, {}});
  actions.push_back({nullptr, nullptr, nullptr, {}});
  MB_register_user_actions(actions.data(), 2);
  std::size_t groups = 0;
  bench::paired(
      state, ACTIONS,
      [&] {
        listUIcleanText();
        kvui::menus::write_duplicate_actions();
      },
      [&] {
        std::unordered_map<std::string_view, std::vector<std::size_t>> by_name;
        for (std::size_t i = 0; i < names.size(); ++i)
          by_name[names[i]].push_back(i);
        groups += by_name.size();
      });
  benchmark::DoNotOptimize(groups);
}
BENCHMARK(BM_DuplicateActionsSection)->Unit(benchmark::kMillisecond);

} // namespace
