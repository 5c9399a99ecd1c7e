// An edit read of a small edit file (a move, a modified label and action
// list, a hide and a show, one new button) with 100 and with 10,000
// buttons loaded. What the read keeps for undoing a failure follows what
// the file changes, so "growth" (the cost of a read with 10,000 loaded
// over that with 100) stays near 1 for a refused read, which restores
// what it changed. A read that stands also has the state manager take up
// the buttons it has not listed yet: the layer notes each button that gains
// attributes or is let go by the manager, so the take-up visits the read's
// new and changed buttons only, and its growth stays near 1 too.
//
// The plain baseline is what each read paid before: a copy of every
// button object and of the menubar's instances, taken at both sizes;
// "ratio" is a whole read over that copy with 10,000 loaded.
//
// No native menus are built: an edit read makes the edited menubar's
// native menus again afterwards, which costs what they hold.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include <kvui/mb.h>
#include "menu_file_text.h"
#include "session_reset.h"

namespace {

constexpr int SMALL = 100;
constexpr int LARGE = 10000;
constexpr int READS = 100;
// bench::menu_file gives 20 buttons for each 90 lines.
constexpr int LINES_PER_BUTTON = 90 / 20;

constexpr const char *EDIT_FILE = "VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\n"
                                  "AFTER B0_3\n  BUTTON B0_1\nEND_OF_AFTER\n"
                                  "MODIFY\n  BUTTON B1_2\n  LABEL &Renamed\n  ACTIONS bench_action\nEND_OF_MODIFY\n"
                                  "HIDE B2_0\nSHOW B2_0\n"
                                  "MENU M3\n  BUTTON E_NEW\n  LABEL New\n  ACTIONS bench_action\nEND_OF_MENU\n";
// The same, refused at its last line.
const std::string REFUSED_FILE = std::string(EDIT_FILE) + "FROBNICATE\n";

MB_cb_status_t nothing(int, void *, void *) { return MB_CB_CONTINUE; }

// A fresh session with a main menubar of `buttons` buttons.
MB_menubar_data_s *load(int buttons) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  MB_init_module();
  static const MB_action_t actions[] = {{"bench_action", nothing, nullptr, {}},
                                        {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  const std::string text = bench::menu_file(buttons * LINES_PER_BUTTON);
  MB_menubar_data_s *menubar = nullptr;
  if (kvui::menus::file::create_menubar_from_text("bench.men", text.c_str(), MB_MAIN_MENUBAR, &menubar) != 0)
    std::abort();
  return menubar;
}

// One read of the text; it must be refused or stand as `refused` says.
void read(const std::string &text, bool refused) {
  const int result = kvui::menus::file::edit_menubar_from_text("edit.men", text.c_str(), 0, nullptr, false);
  if ((result != 0) != refused)
    std::abort();
}

// CPU nanoseconds of `READS` reads of the text.
double reads_ns(const std::string &text, bool refused) {
  // The first read of a session makes what later ones find (the new
  // button, the state manager's lists).
  read(text, refused);
  return bench::cpu_ns_of([&] {
    for (int n = 0; n < READS; ++n)
      read(text, refused);
  });
}

// What the undo of a read copied before: every object with a button and
// the menubar's instances.
double copy_all_ns(const MB_menubar_data_s *menubar) {
  return bench::cpu_ns_of([&] {
    for (int read = 0; read < READS; ++read) {
      std::vector<kvui::menus::button_obj_s> objects;
      for (const kvui::menus::button_obj_s &object : kvui::menus::objects())
        if (object.has_attributes || !object.instances.empty())
          objects.push_back(object);
      std::vector<MB_button_instance_s> instances(menubar->instances.begin(), menubar->instances.end());
      benchmark::DoNotOptimize(objects.data());
      benchmark::DoNotOptimize(instances.data());
    }
  });
}

void edit_reads(benchmark::State &state, const std::string &text, bool refused) {
  double small_ns = 0, large_ns = 0, small_copy_ns = 0, large_copy_ns = 0;
  for (auto _ : state) {
    const MB_menubar_data_s *small = load(SMALL);
    small_copy_ns += copy_all_ns(small);
    small_ns += reads_ns(text, refused);
    const MB_menubar_data_s *large = load(LARGE);
    large_copy_ns += copy_all_ns(large);
    large_ns += reads_ns(text, refused);
  }
  // Per read: the file's edits are the same at both sizes.
  const double reads = static_cast<double>(state.iterations()) * READS;
  bench::growth_counters(state, SMALL, LARGE, small_ns / reads, large_ns / reads, small_copy_ns / reads,
                         large_copy_ns / reads);
}

void BM_RefusedEditRead(benchmark::State &state) {
  edit_reads(state, REFUSED_FILE, true);
}
BENCHMARK(BM_RefusedEditRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditRead(benchmark::State &state) { edit_reads(state, EDIT_FILE, false); }
BENCHMARK(BM_EditRead)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
