// The native menus of a large main menubar: every button in a cascade four
// menus deep (a top menu, two menus below it, then menus of ten buttons).
// "growth" is the cost of one item at 10,000 buttons (more than a main
// menubar carries) over that at 1,000 in the same run: making an item must
// not walk its menu's other entries or the menus below a cascade again, so
// it stays near 1 (at most 2). Beside it ("ratio"), a plain tree of the
// same menus: a node per item with its label and its children.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "session_reset.h"
#include <kvui/mb.h>

namespace {

constexpr int SMALL = 1000;
constexpr int LARGE = 10000;
constexpr int BUTTONS_PER_MENU = 10;
constexpr int MENUS_PER_TOP = 10;

MB_cb_status_t nothing(int, void *, void *) { return MB_CB_CONTINUE; }

std::string cascade(const std::string &name) {
  return "  CASCADE_BUTTON " + name + "\n  LABEL " + name + "\n";
}

// `buttons` buttons: each top menu holds one menu, which holds one, which
// holds ten menus of ten buttons.
std::string menu_file(int buttons) {
  const int tops = buttons / (BUTTONS_PER_MENU * MENUS_PER_TOP);
  std::string text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Bench\nTOP_MENU\n";
  for (int t = 0; t < tops; ++t)
    text += cascade("T" + std::to_string(t));
  text += "END_OF_TOP_MENU\n";
  for (int t = 0; t < tops; ++t) {
    const std::string top = "T" + std::to_string(t);
    text += "MENU " + top + "\n" + cascade(top + "_A") + "END_OF_MENU\n";
    text += "MENU " + top + "_A\n" + cascade(top + "_B") + "END_OF_MENU\n";
    text += "MENU " + top + "_B\n";
    for (int m = 0; m < MENUS_PER_TOP; ++m)
      text += cascade(top + "_C" + std::to_string(m));
    text += "END_OF_MENU\n";
    for (int m = 0; m < MENUS_PER_TOP; ++m) {
      const std::string menu = top + "_C" + std::to_string(m);
      text += "MENU " + menu + "\n";
      for (int b = 0; b < BUTTONS_PER_MENU; ++b) {
        const std::string name = menu + "_" + std::to_string(b);
        text += "  BUTTON " + name + "\n  LABEL &" + name + "\n  ACTIONS bench_action\n";
        if (b == BUTTONS_PER_MENU / 2)
          text += "  SEPARATOR\n";
      }
      text += "END_OF_MENU\n";
    }
  }
  return text;
}

// The menubar read in a fresh session (not timed).
MB_menubar_data_s *fresh_menubar(const std::string &text) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  MB_init_module();
  static const MB_action_t actions[] = {{"bench_action", nothing, nullptr, {}},
                                        {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  MB_menubar_data_s *menubar = nullptr;
  if (kvui::menus::file::create_menubar_from_text("bench.men", text.c_str(), MB_MAIN_MENUBAR,
                                                  &menubar) != 0)
    std::abort();
  return menubar;
}

// CPU nanoseconds of building the native menus of `buttons` buttons.
double native_build_ns(const std::string &text) {
  MB_menubar_data_s *menubar = fresh_menubar(text);
  return bench::cpu_ns_of([&] { MB_build_native_menus(menubar); });
}

struct node_s {
  std::string label;
  std::vector<std::unique_ptr<node_s>> children;
};

node_s *add(node_s *parent, std::string label) {
  parent->children.push_back(std::make_unique<node_s>());
  parent->children.back()->label = std::move(label);
  return parent->children.back().get();
}

// CPU nanoseconds of building the plain tree of the same menus.
double plain_build_ns(int buttons) {
  return bench::cpu_ns_of([&] {
    node_s bar;
    const int tops = buttons / (BUTTONS_PER_MENU * MENUS_PER_TOP);
    for (int t = 0; t < tops; ++t) {
      const std::string top = "T" + std::to_string(t);
      node_s *below = add(add(add(&bar, top), top + "_A"), top + "_B");
      for (int m = 0; m < MENUS_PER_TOP; ++m) {
        const std::string menu = top + "_C" + std::to_string(m);
        node_s *items = add(below, menu);
        for (int b = 0; b < BUTTONS_PER_MENU; ++b) {
          add(items, "&" + menu + "_" + std::to_string(b));
          if (b == BUTTONS_PER_MENU / 2)
            add(items, "");
        }
      }
    }
    benchmark::DoNotOptimize(bar.children.data());
  });
}

void BM_NativeItemsOfAMainMenubar(benchmark::State &state) {
  const std::string small = menu_file(SMALL);
  const std::string large = menu_file(LARGE);
  native_build_ns(small);
  native_build_ns(large);
  double small_ns = 0, large_ns = 0, small_plain_ns = 0, large_plain_ns = 0;
  for (auto _ : state) {
    small_ns += native_build_ns(small);
    large_ns += native_build_ns(large);
    small_plain_ns += plain_build_ns(SMALL);
    large_plain_ns += plain_build_ns(LARGE);
  }
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, small_ns / (iterations * SMALL), large_ns / (iterations * LARGE),
                         small_plain_ns / (iterations * SMALL), large_plain_ns / (iterations * LARGE));
}
BENCHMARK(BM_NativeItemsOfAMainMenubar)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
