// The earlier release's menubars at the scale of a full host: configuring
// 1,000 of an application's 5,000 buttons costs per button no more than
// configuring 100 of them (one sort of the application's edits, a binary
// search per id, one pass per menu), both timed in the same run
// ("growth"; 1,000 is a fifth of the application's buttons). Beside it
// ("ratio"), the plain form: the edits' ids sorted, each chosen id found
// by a binary search and its edit's flag set, then one pass over the
// buttons.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "kvui/menus/menus_internal.h"
#include "menu_file_text.h"
#include "session_reset.h"
#include <kvui/mb.h>
#include <kvui/mb_edits.h>

namespace {

constexpr int MENU_FILE_LINES = 22500; // 250 menus of 20 buttons
constexpr int FEW = 100;
constexpr int MANY = 1000;

MB_cb_status_t nothing(int, void *, void *) { return MB_CB_CONTINUE; }

struct bars_s {
  MB_menubar_data_s *menubar = nullptr;
  MB_menubar_edit_s edit{};
  std::vector<MB_button_instance_s *> buttons;
  std::vector<int> ids;
};

// The main menubar read from a menu file, and an application's edits that
// hide every one of its buttons.
bars_s &bars() {
  static bars_s b = [] {
    bars_s made;
    kvui_test_reset_session();
    ERROR_capture_log(true);
    MB_init_module();
    static const MB_action_t actions[] = {{"bench_action", nothing, nullptr, {}}, {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    const std::string text = bench::menu_file(MENU_FILE_LINES);
    if (kvui::menus::file::create_menubar_from_text("bench.men", text.c_str(), MB_MAIN_MENUBAR, &made.menubar) != 0)
      std::abort();
    MB_init_menubar_edit_data(&made.edit);
    made.edit.menubar_id = MB_MAIN_MENUBAR;
    for (MB_button_instance_s *menu = made.menubar->first; menu != nullptr; menu = menu->next)
      for (MB_button_instance_s *entry = menu->first_child; entry != nullptr; entry = entry->next) {
        if (entry->attributes->type == MB_TYPE_SEPARATOR)
          continue;
        MB_button_edit_s record{};
        MB_init_button_edit(&record, MB_EDIT_HIDE, 0, entry);
        kvui::menus::append_edit(made.edit.edits, record, kvui::menus::CONFIG_EDIT_STEP);
        made.buttons.push_back(entry);
        made.ids.push_back(entry->attributes->button_id);
      }
    return made;
  }();
  return b;
}

// Every `step`-th button's id, `count` of them.
std::vector<int> chosen(int count) {
  const bars_s &b = bars();
  const int step = static_cast<int>(b.ids.size()) / count;
  std::vector<int> ids;
  for (int i = 0; i < count; ++i)
    ids.push_back(b.ids[static_cast<std::size_t>(i * step)]);
  return ids;
}

// Everything back on the screen, as before the configuration.
void show_everything() {
  for (MB_button_instance_s *menu = bars().menubar->first; menu != nullptr; menu = menu->next)
    for (MB_button_instance_s *entry = menu->first_child; entry != nullptr; entry = entry->next) {
      entry->shown = true;
      entry->suppressed = false;
    }
}

// The plain configuration of `ids` among the application's buttons.
double plain_configure_ns(const std::vector<int> &ids) {
  const std::vector<int> &all = bars().ids;
  return bench::cpu_ns_of([&] {
    std::vector<int> sorted(all);
    std::sort(sorted.begin(), sorted.end());
    std::vector<char> shown(sorted.size(), 0);
    for (int id : ids)
      if (const auto at = std::lower_bound(sorted.begin(), sorted.end(), id); at != sorted.end() && *at == id)
        shown[static_cast<std::size_t>(at - sorted.begin())] = 1;
    int visible = 0;
    for (char s : shown)
      visible += s;
    benchmark::DoNotOptimize(visible);
  });
}

void BM_ConfigureSomeButtons(benchmark::State &state) {
  const std::vector<int> few = chosen(FEW);
  const std::vector<int> many = chosen(MANY);
  const auto configure = [](const std::vector<int> &ids) {
    return bench::cpu_ns_of(
        [&] { MB_configure_buttons(0, ids.data(), static_cast<int>(ids.size()), &bars().edit); });
  };
  configure(many);
  show_everything();
  double few_ns = 0, many_ns = 0, plain_few_ns = 0, plain_many_ns = 0;
  for (auto _ : state) {
    few_ns += configure(few);
    show_everything();
    many_ns += configure(many);
    show_everything();
    plain_few_ns += plain_configure_ns(few);
    plain_many_ns += plain_configure_ns(many);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["buttons"] = static_cast<double>(bars().ids.size());
  bench::growth_counters(state, FEW, MANY, few_ns / (iterations * FEW), many_ns / (iterations * MANY),
                         plain_few_ns / (iterations * FEW), plain_many_ns / (iterations * MANY));
}
BENCHMARK(BM_ConfigureSomeButtons)->Unit(benchmark::kMillisecond);

} // namespace
