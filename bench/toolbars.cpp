// Toolbar files at scale, each growth timed in one run beside a plain
// reader of the same files ("ratio"): a toolbar file of 100,000 lines costs
// per line what one of 1,000 does ("growth" near 1), one of 100,000 buttons
// per button what one of 1,000 does, and 200 start-up toolbars, each then
// found by its file name, cost per toolbar what 20 do (the list is indexed
// by file name: no scan of every file per lookup, no walk of item lists;
// 200 is more start-up toolbars than any site has).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "bench_files.h"
#include "bench_pair.h"
#include "session_reset.h"
#include <kvui/mt_init.h>
#include <kvui/tbr.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace fs = std::filesystem;

namespace {

const fs::path &work_dir() { return bench::scratch_dir("toolbars"); }

void write(const fs::path &path, const std::string &text) { bench::write_file(path, text); }

// A toolbar file of about `lines` lines: buttons with labels and images,
// separators and dropdowns of eight buttons.
std::string toolbar_file(int lines) {
  std::string text = "TITLE Bench\nVERSION 170\nDOCK TOP\n";
  int written = 3;
  for (int i = 0; written < lines; ++i) {
    const std::string name = "B" + std::to_string(i);
    if (i % 20 == 19) {
      text += "BEGIN_DROPDOWN D" + name + "\nLABEL Drop " + name + "\n";
      for (int j = 0; j < 8; ++j)
        text += "BUTTON " + name + "_" + std::to_string(j) + "\nBITMAP image" + std::to_string(j) + "\n";
      text += "END_DROPDOWN\n";
      written += 19;
      continue;
    }
    text += "BUTTON " + name + "\nLABEL Button " + name + "\nBITMAP image_" + name + "\n";
    written += 3;
    if (i % 10 == 9) {
      text += "SEPARATOR\n";
      ++written;
    }
  }
  return text;
}

void start_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  TBR_init_module();
}

// The plain reader: each line split at its first space into a keyword and
// a value, buttons indexed by name. Returns the lines read.
int plain_read(const std::string &path, std::unordered_map<std::string, int> *buttons) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::pair<std::string, std::string>> records;
  buttons->clear();
  while (std::getline(in, line)) {
    const std::size_t space = line.find(' ');
    records.emplace_back(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
    if (records.back().first == "BUTTON")
      buttons->emplace(records.back().second, static_cast<int>(records.size()));
  }
  return static_cast<int>(records.size());
}

void BM_ToolbarFileLines(benchmark::State &state) {
  constexpr int SMALL = 1000;
  constexpr int LARGE = 100000;
  for (const int lines : {SMALL, LARGE})
    write(work_dir() / ("lines" + std::to_string(lines) + ".tbr"), toolbar_file(lines));
  const auto path_of = [](int lines) { return (work_dir() / ("lines" + std::to_string(lines) + ".tbr")).string(); };
  start_session();
  std::unordered_map<std::string, int> buttons;
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int lines) {
        TBR__toolbar_s *toolbar = TBR__load_toolbar_from_path(path_of(lines).c_str(), true, TBR__LOAD_MANUAL);
        if (toolbar == nullptr)
          std::abort();
        TBR__unload_toolbar(toolbar);
        ERROR_take_captured_log();
      },
      [&](int lines) { benchmark::DoNotOptimize(plain_read(path_of(lines), &buttons)); });
}
BENCHMARK(BM_ToolbarFileLines)->Unit(benchmark::kMillisecond);

// A toolbar file of `count` buttons, each with a label and an image.
std::string buttons_file(int count) {
  std::string text = "TITLE Buttons\nVERSION 170\n";
  for (int i = 0; i < count; ++i) {
    const std::string name = "BUTTON_" + std::to_string(i);
    text += "BUTTON " + name + "\nLABEL " + name + "\nBITMAP image_" + std::to_string(i % 50) + "\n";
  }
  return text;
}

// One file of 100,000 buttons costs per button what one of 1,000 does
// ("growth" near 1), each read into a fresh session so that every button
// makes its command and its placeholder anew: the lists they go to grow by
// a share of their size, never by a fixed step.
void BM_ToolbarFileButtons(benchmark::State &state) {
  constexpr int SMALL = 1000;
  constexpr int LARGE = 100000;
  for (const int count : {SMALL, LARGE})
    write(work_dir() / ("buttons" + std::to_string(count) + ".tbr"), buttons_file(count));
  // The session's reset is not the load's cost: only the load is timed.
  const auto load_ns = [](int count) {
    start_session();
    const std::string path = (work_dir() / ("buttons" + std::to_string(count) + ".tbr")).string();
    const double ns = bench::cpu_ns_of([&] {
      TBR__toolbar_s *toolbar = TBR__load_toolbar_from_path(path.c_str(), true, TBR__LOAD_MANUAL);
      if (toolbar == nullptr)
        std::abort();
      TBR__unload_toolbar(toolbar);
    });
    ERROR_take_captured_log();
    return ns;
  };
  std::unordered_map<std::string, int> buttons;
  const auto plain_ns = [&](int count) {
    const std::string path = (work_dir() / ("buttons" + std::to_string(count) + ".tbr")).string();
    return bench::cpu_ns_of([&] { benchmark::DoNotOptimize(plain_read(path, &buttons)); });
  };
  load_ns(SMALL);
  load_ns(LARGE);
  plain_ns(SMALL);
  plain_ns(LARGE);
  double small_ns = 0, large_ns = 0, small_plain_ns = 0, large_plain_ns = 0;
  for (auto _ : state) {
    small_ns += load_ns(SMALL);
    large_ns += load_ns(LARGE);
    small_plain_ns += plain_ns(SMALL);
    large_plain_ns += plain_ns(LARGE);
  }
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, small_ns / (iterations * SMALL), large_ns / (iterations * LARGE),
                         small_plain_ns / (iterations * SMALL), large_plain_ns / (iterations * LARGE));
}
BENCHMARK(BM_ToolbarFileButtons)->Unit(benchmark::kMillisecond)->Iterations(1);

// `count` start-up directories' toolbars loaded, then each found by name.
void BM_StartupToolbarsFoundByName(benchmark::State &state) {
  constexpr int SMALL = 20;
  constexpr int LARGE = 200;
  for (const int count : {SMALL, LARGE})
    for (int i = 0; i < count; ++i)
      write(work_dir() / ("startup" + std::to_string(count)) / "startup" / ("tool" + std::to_string(i) + ".tbr"),
            toolbar_file(30));
  std::unordered_map<std::string, int> buttons;
  std::unordered_map<std::string, int> by_name;
  bench::paired_growth(
      state, SMALL, LARGE,
      [](int count) {
        start_session();
        setenv("KVOPEN_CUSTOM_DIRS", (work_dir() / ("startup" + std::to_string(count))).c_str(), 1);
        TBR_load_startup_toolbars();
        for (int i = 0; i < count; ++i) {
          const std::string name = "tool" + std::to_string(i);
          if (TBR__find_toolbar_by_file_part(name.c_str()) == nullptr)
            std::abort();
        }
        TBR__unload_all_toolbars();
        ERROR_take_captured_log();
      },
      [&](int count) {
        // Each file of the directory read plainly and indexed by its name,
        // then each found.
        by_name.clear();
        const fs::path dir = work_dir() / ("startup" + std::to_string(count)) / "startup";
        for (const auto &entry : fs::directory_iterator(dir))
          by_name.emplace(entry.path().stem().string(), plain_read(entry.path().string(), &buttons));
        for (int i = 0; i < count; ++i)
          if (by_name.find("tool" + std::to_string(i)) == by_name.end())
            std::abort();
      });
}
BENCHMARK(BM_StartupToolbarsFoundByName)->Unit(benchmark::kMillisecond);

} // namespace

// ---- Toolbar controls ----
// An update-UI pass over 100 and 1,000 registered controls on toolbars
// (half combo boxes, half palettes; 1,000 is more than any set of toolbars
// shows) beside a plain loop that calls the same update callbacks: the
// pass costs per control what the loop does ("ratio" within 2), and as
// much among 1,000 as among 100 ("growth").
#include <vector>

#include <kvui/evt.h>
#include <kvui/mt_toolbar.h>

namespace {

constexpr int FEW_OF_EACH_KIND = 50, MANY_OF_EACH_KIND = 500;
int g_updates = 0;

void box_update(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  g_updates += data->type;
  benchmark::DoNotOptimize(g_updates);
}
void menu_update(TBR_optionmenu_s *, void *, UICOM_toolbar_optionmenu_cb_data_t *data) {
  g_updates += data->type;
  benchmark::DoNotOptimize(g_updates);
}
void quiet_box(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *) {}
void quiet_menu(TBR_optionmenu_s *, void *, UICOM_toolbar_optionmenu_cb_data_t *) {}

// A session with `controls` toolbar controls registered, half of each kind.
void register_controls(int controls, std::vector<TBR_combobox_s *> *boxes, std::vector<TBR_optionmenu_s *> *menus) {
  start_session();
  boxes->clear();
  menus->clear();
  for (int i = 0; i < controls / 2; ++i) {
    const std::string box_id = "BOX" + std::to_string(i);
    UICOM_toolbar_combobox_attributes_t box;
    MT_init_toolbar_combobox_attributes(&box, box_id.c_str());
    box.label = "Box";
    MT_init_toolbar_combobox(&box);
    UICOM_toolbar_combobox_data_t box_data;
    MT_init_toolbar_combobox_data(&box_data);
    box_data.init_cb = box_data.value_cb = quiet_box;
    box_data.update_cb = box_update;
    boxes->push_back(MT_register_toolbar_combobox(box_id.c_str(), &box_data));
    TBR__find_combobox_by_name(box_id.c_str());

    const std::string menu_id = "MENU" + std::to_string(i);
    UICOM_toolbar_optionmenu_attributes_t menu;
    MT_init_toolbar_optionmenu_attributes(&menu, menu_id.c_str());
    menu.label = "Menu";
    MT_init_toolbar_optionmenu(&menu, TBR_OPTIONMENU_PALETTE_STYLE);
    UICOM_toolbar_optionmenu_data_t menu_data;
    MT_init_toolbar_optionmenu_data(&menu_data);
    menu_data.init_cb = menu_data.value_cb = quiet_menu;
    menu_data.update_cb = menu_update;
    menus->push_back(MT_register_toolbar_optionmenu(menu_id.c_str(), &menu_data));
    TBR__find_optionmenu_by_name(menu_id.c_str());
  }
}

void BM_UpdatePassOverToolbarControls(benchmark::State &state) {
  std::vector<TBR_combobox_s *> boxes;
  std::vector<TBR_optionmenu_s *> menus;
  bench::sized_pair(state, 2 * FEW_OF_EACH_KIND, 2 * MANY_OF_EACH_KIND, [](int n) { return n; }, [&](int controls) {
    register_controls(controls, &boxes, &menus);
    auto library = [] { EVT_dispatch_update_ui_callback(); };
    auto baseline = [&] {
      UICOM_toolbar_combobox_cb_data_t box_data;
      for (TBR_combobox_s *box : boxes) {
        TBR__init_combobox_cb_data(&box_data, TBR_COMBOBOX_CB_UPDATE);
        box->update_cb(box, box->client_data, &box_data);
      }
      UICOM_toolbar_optionmenu_cb_data_t menu_data;
      for (TBR_optionmenu_s *menu : menus) {
        TBR__init_optionmenu_cb_data(&menu_data, TBR_OPTIONMENU_CB_UPDATE);
        menu->update_cb(menu, menu->client_data, &menu_data);
      }
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
}
BENCHMARK(BM_UpdatePassOverToolbarControls);

} // namespace
