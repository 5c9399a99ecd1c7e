// The earlier release's toolbars at the scale a user reaches, each
// timed beside its plain baseline and at two sizes in one run.

// ---- Toolbar layouts and the idle sync of toolbar buttons ----
// 10,000 remembered toolbars cost per find and capture what 1,000 do (the
// entries are found through an index by title and file name, not by a walk
// of the application's list; 10,000 is far more than a user keeps), beside
// a hash map find by title and file name and a copy of what the capture
// keeps ("ratio"); and an idle pass over 50 toolbars of 30
// buttons costs within twice a plain loop making the same sensitivity
// queries of the menubar ("ratio"), and per button what a pass over 5
// toolbars costs ("growth"; 50 toolbars is more than a session shows).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>
#include <unistd.h>
#include <utility>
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

constexpr int LAYOUT_FEW = 1000;
constexpr int LAYOUT_MANY = 10000;
constexpr int FEW_SYNC_TOOLBARS = 5, SYNC_TOOLBARS = 50;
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
  // The baseline's entries: what a capture keeps of a toolbar (its place,
  // its visibility and its buttons' names), found by title and file name.
  struct plain_entry_s {
    int x = 0, y = 0;
    bool shown = false;
    std::vector<std::string> buttons;
  };
  std::unordered_map<std::string, plain_entry_s> plain[2];
  std::vector<std::string> buttons;
  for (int i = 0; i < SYNC_ITEMS; ++i)
    buttons.push_back("B" + std::to_string(i));
  for (int i = 0; i < LAYOUT_MANY; ++i)
    for (int k = 0; k < 2; ++k)
      if (k == 1 || i < LAYOUT_FEW)
        plain[k][titles[static_cast<std::size_t>(i)] + '\n' + files[static_cast<std::size_t>(i)]] = {};
  bench::paired_growth(
      state, LAYOUT_FEW, LAYOUT_MANY,
      [&](int count) {
        TBR_application_layouts_s *application = TBR__layout_application(("Bench" + std::to_string(count)).c_str());
        for (int i = 0; i < count; ++i) {
          TBR_layout_entry_s *entry = TBR__layout_find(application, titles[static_cast<std::size_t>(i)].c_str(),
                                                       files[static_cast<std::size_t>(i)].c_str());
          if (entry == nullptr)
            std::abort();
          TBR__layout_capture(entry, toolbar, true);
        }
      },
      [&](int count) {
        auto &entries = plain[count == LAYOUT_FEW ? 0 : 1];
        for (int i = 0; i < count; ++i) {
          const auto found =
              entries.find(titles[static_cast<std::size_t>(i)] + '\n' + files[static_cast<std::size_t>(i)]);
          if (found == entries.end())
            std::abort();
          found->second = {i, i, true, buttons};
        }
      });
}
BENCHMARK(BM_EarlierLayoutFindAndCapture)->Unit(benchmark::kMillisecond);

MB_cb_status_t sync_nothing(int, void *, void *) { return MB_CB_CONTINUE; }

// A session whose main menubar holds the toolbars' buttons, with
// `toolbars` toolbars of them loaded; answers the names the plain loop asks.
std::vector<std::string> sync_session(int toolbars) {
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
  for (int t = 0; t < toolbars; ++t)
    load_toolbar("Sync" + std::to_string(t), SYNC_ITEMS);
  for (int t = 0; t < toolbars; ++t)
    for (int i = 0; i < SYNC_ITEMS; ++i)
      names.push_back("B" + std::to_string(i));
  return names;
}

void BM_EarlierIdleSyncOfToolbarButtons(benchmark::State &state) {
  std::vector<std::string> names;
  int sensitive = 0;
  bench::sized_pair(
      state, FEW_SYNC_TOOLBARS, SYNC_TOOLBARS, [](int toolbars) { return toolbars * SYNC_ITEMS; },
      [&](int toolbars) {
        names = sync_session(toolbars);
        auto library = [] { kvui::earlier_toolbars::sync_buttons(); };
        auto baseline = [&] {
          for (const std::string &name : names)
            sensitive += MB_is_menu_item_sensitive(name.c_str()) ? 1 : 0;
        };
        return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
      });
  benchmark::DoNotOptimize(sensitive);
  ERROR_take_captured_log();
}
BENCHMARK(BM_EarlierIdleSyncOfToolbarButtons)->Unit(benchmark::kMillisecond);

} // namespace
