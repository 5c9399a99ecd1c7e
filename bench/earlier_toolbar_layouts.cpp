// The earlier release's toolbars at the scale a user reaches, each
// timed beside its plain baseline or its smaller case in one run.

// ---- Toolbar layouts and the idle sync of toolbar buttons ----
// 1,000 remembered toolbars cost per find and capture what 100 do (the
// entries are found through an index by title and file name, not by a walk
// of the application's list); and an idle pass over 50 toolbars of 30
// buttons costs within twice a plain loop making the same sensitivity
// queries of the menubar.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "earlier/toolbars/tbr_earlier_internal.h"
#include "headless/headless.h"
#include "session_reset.h"
#include <kvui/listui.h>
#include <kvui/mb.h>
#include <kvui/mt_init.h>
#include <kvui/tbr.h>
#include <kvui/tbr_layout.h>

namespace {

constexpr int LAYOUT_FEW = 100;
constexpr int LAYOUT_MANY = 1000;
constexpr int SYNC_TOOLBARS = 50;
constexpr int SYNC_ITEMS = 30;

std::filesystem::path layout_scratch(const std::string &name) {
  return std::filesystem::temp_directory_path() /
         ("kvui-bench-" + std::to_string(getpid()) + "-" + name);
}

void layout_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_install();
  HL_set_output([](const std::string &) {});
  listUIinit();
  MB_init_module();
  TBR_init_module();
}

// A toolbar of `items` buttons named B0, B1, ...
std::string toolbar_text(const std::string &title, int items) {
  std::string text = "TITLE " + title + "\nVERSION 170\n";
  for (int i = 0; i < items; ++i)
    text += "BUTTON B" + std::to_string(i) + "\n";
  return text;
}

TBR__toolbar_s *load_toolbar(const std::string &title, int items) {
  const std::filesystem::path file = layout_scratch(title + ".tbr");
  std::ofstream(file) << toolbar_text(title, items);
  TBR__toolbar_s *toolbar = TBR__load_toolbar_from_path(file.c_str(), true, TBR__LOAD_MANUAL);
  std::filesystem::remove(file);
  if (toolbar == nullptr)
    std::abort();
  return toolbar;
}

void BM_EarlierLayoutFindAndCapture(benchmark::State &state) {
  layout_session();
  TBR__toolbar_s *toolbar = load_toolbar("Captured", SYNC_ITEMS);
  for (const int count : {LAYOUT_FEW, LAYOUT_MANY}) {
    TBR_application_layouts_s *application = TBR__layout_application(("Bench" + std::to_string(count)).c_str());
    for (int i = 0; i < count; ++i)
      TBR__layout_create(application, ("Bar " + std::to_string(i)).c_str(),
                         ("/site/bar_" + std::to_string(i) + ".tbr").c_str());
  }
  std::vector<std::string> titles, files;
  for (int i = 0; i < LAYOUT_MANY; ++i) {
    titles.push_back("Bar " + std::to_string(i));
    files.push_back("bar_" + std::to_string(i) + ".tbr");
  }
  bench::growth(state, LAYOUT_FEW, LAYOUT_MANY, [&](int count) {
    TBR_application_layouts_s *application = TBR__layout_application(("Bench" + std::to_string(count)).c_str());
    for (int i = 0; i < count; ++i) {
      TBR_layout_entry_s *entry = TBR__layout_find(application, titles[static_cast<std::size_t>(i)].c_str(),
                                                   files[static_cast<std::size_t>(i)].c_str());
      if (entry == nullptr)
        std::abort();
      TBR__layout_capture(entry, toolbar, true);
    }
  });
}
BENCHMARK(BM_EarlierLayoutFindAndCapture)->Unit(benchmark::kMillisecond);

MB_cb_status_t sync_nothing(int, void *, void *) { return MB_CB_CONTINUE; }

void BM_EarlierIdleSyncOfToolbarButtons(benchmark::State &state) {
  layout_session();
  static const MB_action_t actions[] = {{"bench_sync_action", sync_nothing, nullptr, {}},
                                        {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  std::string menu = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Sync\nTOP_MENU\n"
                     "  CASCADE_BUTTON S_MENU\n  LABEL Sync\nEND_OF_TOP_MENU\nMENU S_MENU\n";
  for (int i = 0; i < SYNC_ITEMS; ++i)
    menu += "  BUTTON B" + std::to_string(i) + "\n  ACTIONS bench_sync_action\n";
  menu += "END_OF_MENU\n";
  const std::filesystem::path file = layout_scratch("sync.men");
  std::ofstream(file) << menu;
  MB_menubar_data_s *menubar = nullptr;
  MB_create_menubar_from_file(file.c_str(), MB_MAIN_MENUBAR, MB_OTHER_MENUBAR, 0, nullptr, &menubar);
  std::filesystem::remove(file);
  std::vector<std::string> names;
  for (int t = 0; t < SYNC_TOOLBARS; ++t)
    load_toolbar("Sync" + std::to_string(t), SYNC_ITEMS);
  for (int t = 0; t < SYNC_TOOLBARS; ++t)
    for (int i = 0; i < SYNC_ITEMS; ++i)
      names.push_back("B" + std::to_string(i));
  int sensitive = 0;
  bench::paired(
      state, SYNC_TOOLBARS * SYNC_ITEMS, [] { kvui::earlier_toolbars::sync_buttons(); },
      [&] {
        for (const std::string &name : names)
          sensitive += MB_is_menu_item_sensitive(name.c_str()) ? 1 : 0;
      });
  benchmark::DoNotOptimize(sensitive);
  ERROR_take_captured_log();
}
BENCHMARK(BM_EarlierIdleSyncOfToolbarButtons)->Unit(benchmark::kMillisecond);

} // namespace
