// Menubars at the scale of a full host: 50,000 standard buttons registered
// one at a time beside inserting the same ids into a std::unordered_map,
// and a main menu file of 1,000 and of 10,000 lines, whose cost per line
// must stay flat as the file grows; and a cascade moved from menu to menu
// in a file, whose cost must not grow with what lies below it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include <kvui/mb.h>
#include "menu_file_text.h"
#include "session_reset.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int BUTTONS = 50000;

double since(clock_type::time_point start) {
  return std::chrono::duration<double, std::nano>(clock_type::now() - start).count();
}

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
  std::vector<std::string> names(BUTTONS);
  for (int i = 0; i < BUTTONS; ++i)
    names[i] = "BENCH_BUTTON_" + std::to_string(i);
  double library_ns = 0;
  double baseline_ns = 0;
  for (auto _ : state) {
    fresh_session();
    const auto t0 = clock_type::now();
    for (int i = 0; i < BUTTONS; ++i) {
      MB_standard_buttons_t record{};
      record.button_id = i + 1;
      record.type = MB_TYPE_BUTTON;
      record.name = names[i].c_str();
      MB_register_standard_button(&record);
    }
    library_ns += since(t0);
    const auto t1 = clock_type::now();
    std::unordered_map<int, plain_record_s> plain;
    for (int i = 0; i < BUTTONS; ++i)
      plain.emplace(i + 1, plain_record_s{i + 1, MB_TYPE_BUTTON, names[i]});
    benchmark::DoNotOptimize(plain);
    baseline_ns += since(t1);
  }
  const double total = static_cast<double>(state.iterations()) * BUTTONS;
  state.counters["ns_per_button"] = library_ns / total;
  state.counters["baseline_ns_per_button"] = baseline_ns / total;
  state.counters["ratio"] = library_ns / baseline_ns;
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
  const auto t0 = clock_type::now();
  const int result = kvui::menus::file::create_menubar_from_text("bench.men", text.c_str(),
                                                                 MB_MAIN_MENUBAR, &menubar);
  const double ns = since(t0);
  if (result != 0)
    std::abort();
  return ns;
}

void BM_ReadMenuFile(benchmark::State &state) {
  const std::string small = bench::menu_file(1000);
  const std::string large = bench::menu_file(10000);
  const double small_lines = count_lines(small);
  const double large_lines = count_lines(large);
  double small_ns = 0;
  double large_ns = 0;
  for (auto _ : state) {
    small_ns += read_ns(small);
    large_ns += read_ns(large);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["lines_small"] = small_lines;
  state.counters["lines_large"] = large_lines;
  state.counters["ns_per_line_small"] = small_ns / runs / small_lines;
  state.counters["ns_per_line_large"] = large_ns / runs / large_lines;
  state.counters["ratio"] = (large_ns / large_lines) / (small_ns / small_lines);
}
BENCHMARK(BM_ReadMenuFile)->Unit(benchmark::kMillisecond);

constexpr int NESTED_MENUS = 50;    // a chain of cascades below the one that moves
constexpr int BUTTONS_PER_LEVEL = 100;
constexpr int MOVES = 20000;

// A main menubar whose menu A holds the cascades BIG (5,000 buttons in 50
// nested menus) and SMALL (one button), then `MOVES` statements that move
// `moving` between the menus B and A.
std::string moves_file(const char *moving) {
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
  for (int move = 0; move < MOVES; move += 2)
    text += std::string("MENU T_B\n  CASCADE_BUTTON ") + moving + "\nEND_OF_MENU\nMENU T_A\n  CASCADE_BUTTON " +
            moving + "\nEND_OF_MENU\n";
  return text;
}

// The same file read twice: once moving the cascade with 5,000 buttons
// below it, once (the baseline) moving the one with a single button. The
// "ratio" stays near 1 when a move costs the moved cascade alone (each
// figure is the whole read over the moves).
void BM_MoveCascadeWithItsSubtree(benchmark::State &state) {
  const std::string big = moves_file("BIG");
  const std::string small = moves_file("SMALL");
  bench::paired(state, MOVES, [&] { benchmark::DoNotOptimize(read_ns(big)); },
                [&] { benchmark::DoNotOptimize(read_ns(small)); });
}
BENCHMARK(BM_MoveCascadeWithItsSubtree)->Unit(benchmark::kMillisecond);

} // namespace
