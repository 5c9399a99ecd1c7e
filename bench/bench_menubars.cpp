// Menubars at the scale of a full host, each at two sizes ("growth") beside
// a plain form of the same work ("ratio"), in thread CPU time: 1,000 and
// 40,000 standard buttons registered one at a time beside inserting the
// same ids into a std::unordered_map; a main menu file of 1,000 and of
// 100,000 lines, whose cost per line must stay flat as the file grows,
// beside splitting the same lines into keywords and values and indexing
// the buttons; and a cascade moved from menu to menu 1,000 and 100,000
// times in a file, whose cost must not grow with what lies below it
// ("ratio": the cascade with 5,000 buttons below it over one with one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include <kvui/mb.h>
#include "menu_file_text.h"
#include "session_reset.h"

namespace {

// 40,000 standard buttons: near the most standard ids a menubar takes.
constexpr int FEW_BUTTONS = 1000, MANY_BUTTONS = 40000;
constexpr int SHORT_FILE = 1000, LONG_FILE = 100000;

void fresh_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  MB_init_module();
}

// What the baseline keeps per button: the id, its type and its name.
struct plain_record_s {
  int id;
  char type;
  std::string name;
};

void BM_RegisterStandardButtons(benchmark::State &state) {
  std::vector<std::string> names(MANY_BUTTONS);
  for (int i = 0; i < MANY_BUTTONS; ++i)
    names[static_cast<std::size_t>(i)] = "BENCH_BUTTON_" + std::to_string(i);
  double ns[2] = {}, plain_ns[2] = {};
  for (auto _ : state)
    for (int k = 0; k < 2; ++k) {
      const int buttons = k == 0 ? FEW_BUTTONS : MANY_BUTTONS;
      fresh_session();
      ns[k] += bench::cpu_ns_of([&] {
        for (int i = 0; i < buttons; ++i) {
          MB_standard_buttons_t record{};
          record.button_id = i + 1;
          record.type = MB_TYPE_BUTTON;
          record.name = names[static_cast<std::size_t>(i)].c_str();
          MB_register_standard_button(&record);
        }
      });
      plain_ns[k] += bench::cpu_ns_of([&] {
        std::unordered_map<int, plain_record_s> plain;
        for (int i = 0; i < buttons; ++i)
          plain.emplace(i + 1, plain_record_s{i + 1, MB_TYPE_BUTTON, names[static_cast<std::size_t>(i)]});
        benchmark::DoNotOptimize(plain);
      });
    }
  const double runs = static_cast<double>(state.iterations());
  bench::growth_counters(state, FEW_BUTTONS, MANY_BUTTONS, ns[0] / runs / FEW_BUTTONS, ns[1] / runs / MANY_BUTTONS,
                         plain_ns[0] / runs / FEW_BUTTONS, plain_ns[1] / runs / MANY_BUTTONS);
}
BENCHMARK(BM_RegisterStandardButtons)->Unit(benchmark::kMillisecond);

MB_cb_status_t nothing(int, void *, void *) { return MB_CB_CONTINUE; }

int count_lines(const std::string &text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

double read_ns(const std::string &text) {
  fresh_session();
  static const MB_action_t actions[] = {{"bench_action", nothing, nullptr, {}},
                                        {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  MB_menubar_data_s *menubar = nullptr;
  int result = 0;
  const double ns = bench::cpu_ns_of([&] {
    result = kvui::menus::file::create_menubar_from_text("bench.men", text.c_str(), MB_MAIN_MENUBAR, &menubar);
  });
  if (result != 0)
    std::abort();
  return ns;
}

// The plain reading of a menu file: each line split at its first word,
// the buttons indexed by name.
double plain_read_ns(const std::string &text) {
  return bench::cpu_ns_of([&] {
    std::istringstream in(text);
    std::string line;
    std::vector<std::pair<std::string, std::string>> records;
    std::unordered_map<std::string, std::size_t> buttons;
    while (std::getline(in, line)) {
      const std::size_t start = line.find_first_not_of(' ');
      const std::size_t space = line.find(' ', start == std::string::npos ? 0 : start);
      records.emplace_back(line.substr(start == std::string::npos ? 0 : start, space),
                           space == std::string::npos ? "" : line.substr(space + 1));
      if (records.back().first.find("BUTTON") != std::string::npos)
        buttons.emplace(records.back().second, records.size());
    }
    benchmark::DoNotOptimize(buttons.size());
  });
}

void BM_ReadMenuFile(benchmark::State &state) {
  const std::string small = bench::menu_file(SHORT_FILE);
  const std::string large = bench::menu_file(LONG_FILE);
  const double small_lines = count_lines(small);
  const double large_lines = count_lines(large);
  double small_ns = 0, large_ns = 0, small_plain_ns = 0, large_plain_ns = 0;
  for (auto _ : state) {
    small_ns += read_ns(small);
    large_ns += read_ns(large);
    small_plain_ns += plain_read_ns(small);
    large_plain_ns += plain_read_ns(large);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["lines_small"] = small_lines;
  state.counters["lines_large"] = large_lines;
  bench::growth_counters(state, SHORT_FILE, LONG_FILE, small_ns / runs / small_lines, large_ns / runs / large_lines,
                         small_plain_ns / runs / small_lines, large_plain_ns / runs / large_lines);
}
BENCHMARK(BM_ReadMenuFile)->Unit(benchmark::kMillisecond);

constexpr int NESTED_MENUS = 50;    // a chain of cascades below the one that moves
constexpr int BUTTONS_PER_LEVEL = 100;
constexpr int FEW_MOVES = 1000, MANY_MOVES = 100000;

// A main menubar whose menu A holds the cascades BIG (5,000 buttons in 50
// nested menus) and SMALL (one button), then `MOVES` statements that move
// `moving` between the menus B and A.
std::string moves_file(const char *moving, int moves) {
  std::string text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Bench\nTOP_MENU\n"
                     "  CASCADE_BUTTON T_A\n  LABEL A\n  CASCADE_BUTTON T_B\n  LABEL B\nEND_OF_TOP_MENU\n"
                     "MENU T_A\n  CASCADE_BUTTON BIG\n  CASCADE_BUTTON SMALL\nEND_OF_MENU\n"
                     "MENU SMALL\n  BUTTON S_ONE\n  ACTIONS bench_action\nEND_OF_MENU\n";
  for (int level = 0; level < NESTED_MENUS; ++level) {
    text += "MENU " + std::string(level == 0 ? "BIG" : "L" + std::to_string(level - 1)) + "\n";
    if (level + 1 < NESTED_MENUS)
      text += "  CASCADE_BUTTON L" + std::to_string(level) + "\n";
    for (int b = 0; b < BUTTONS_PER_LEVEL; ++b)
      text += "  BUTTON N" + std::to_string(level) + "_" + std::to_string(b) + "\n  ACTIONS bench_action\n";
    text += "END_OF_MENU\n";
  }
  for (int move = 0; move < moves; move += 2)
    text += std::string("MENU T_B\n  CASCADE_BUTTON ") + moving + "\nEND_OF_MENU\nMENU T_A\n  CASCADE_BUTTON " +
            moving + "\nEND_OF_MENU\n";
  return text;
}

// The same file read twice: once moving the cascade with 5,000 buttons
// below it, once (the baseline) moving the one with a single button. The
// "ratio" stays near 1 when a move costs the moved cascade alone (each
// figure is the whole read over the moves); "growth" compares the cost of
// a move among 100,000 with that among 1,000.
void BM_MoveCascadeWithItsSubtree(benchmark::State &state) {
  const std::string big[2] = {moves_file("BIG", FEW_MOVES), moves_file("BIG", MANY_MOVES)};
  const std::string small[2] = {moves_file("SMALL", FEW_MOVES), moves_file("SMALL", MANY_MOVES)};
  bench::paired_growth(
      state, FEW_MOVES, MANY_MOVES, [&](int moves) { benchmark::DoNotOptimize(read_ns(big[moves == FEW_MOVES ? 0 : 1])); },
      [&](int moves) { benchmark::DoNotOptimize(read_ns(small[moves == FEW_MOVES ? 0 : 1])); });
}
BENCHMARK(BM_MoveCascadeWithItsSubtree)->Unit(benchmark::kMillisecond);

} // namespace
