// The motion controller's paths whose cost grows with what the session
// holds: the export of the current application's menus to the device
// maker's library (a main menubar of 1,000 and of 10,000 buttons, the
// largest a menubar reaches: the cost per button must stay within 2 of
// each other, "growth"), beside a walk of the same menus as plain vectors
// writing each button's name and label into a buffer ("ratio"); and a
// queue of motion messages that becomes one motion report (1,000 and
// 100,000 queued: the cost per message must stay within 2 a tenfold,
// "growth"), beside a std::deque of the same messages summed into one
// ("ratio").
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "basesvc/errors/error.h"
#include "basesvc/session/ldr.h"
#include "bench_pair.h"
#include "commonkit/app.h"
#include "headless/headless.h"
#include "headless/headless_controller.h"
#include "headless/headless_graphics.h"
#include "headless/headless_messages.h"
#include "kvui/graphics/input3d/input3d_actions.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"
#include "winlayer/window_sys.h"
#include <kvui/app.h>
#include <kvui/git.h>
#include <kvui/input3d.h>
#include <kvui/mb.h>
#include <kvui/sel.h>

namespace {

constexpr const char *APPLICATION = "BENCH_DEVICE_APP";
constexpr int BUTTONS_PER_MENU = 50;
constexpr int EXPORTS_PER_RUN = 5;
constexpr int GRAPHICS_WINDOW = 0;

MB_cb_status_t nothing(int, void *, void *) { return MB_CB_CONTINUE; }

// A main menubar of `buttons` push buttons in menus of 50, and the
// application's own button.
std::string menus(int buttons) {
  std::string text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Bench\nTOP_MENU\n"
                     "  CASCADE_BUTTON BENCH_APPS\n  LABEL Applications\n";
  const int count = (buttons + BUTTONS_PER_MENU - 1) / BUTTONS_PER_MENU;
  for (int m = 0; m < count; ++m)
    text += "  CASCADE_BUTTON BENCH_M" + std::to_string(m) + "\n  LABEL Menu\n";
  text += "END_OF_TOP_MENU\nMENU BENCH_APPS\n  APPLICATION_BUTTON " + std::string(APPLICATION) +
          "\n  LABEL Bench\nEND_OF_MENU\n";
  for (int m = 0; m < count; ++m) {
    text += "MENU BENCH_M" + std::to_string(m) + "\n";
    for (int b = 0; b < BUTTONS_PER_MENU && m * BUTTONS_PER_MENU + b < buttons; ++b)
      text += "  BUTTON BENCH_B" + std::to_string(m) + "_" + std::to_string(b) + "X\n  LABEL Button\n"
              "  ACTIONS bench_action\n";
    text += "END_OF_MENU\n";
  }
  return text;
}

// A session whose current application has `buttons` buttons, with the
// maker's library loaded and exporting whole trees every time.
void menus_session(const std::string &text) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  MB_init_module();
  APP_init_interactive();
  static const MB_action_t actions[] = {{"bench_action", nothing, nullptr, {}}, {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  MB_menubar_data_s *menubar = nullptr;
  if (kvui::menus::file::create_menubar_from_text("bench.men", text.c_str(), MB_MAIN_MENUBAR, &menubar) != 0)
    std::abort();
  MB_set_main_menubar(menubar);
  APP_application_data_s application{};
  if (!APP_ask_application_by_name(APPLICATION, &application))
    std::abort();
  APP_set_current(application.id);
  setenv(LDR_COMPANION_DIR_VARIABLE, KVUI_DEVICE_ACTIONS_DIR, 1);
  setenv(INPUT3D_ACTION_LIBRARY_VARIABLE, "device_actions", 1);
  input3d_load_action_library();
  void *library = dlopen(KVUI_DEVICE_ACTIONS_DIR "/device_actions.so", RTLD_NOW | RTLD_NOLOAD);
  auto every_time = library != nullptr
                        ? reinterpret_cast<void (*)(int)>(dlsym(library, "device_actions_export_every_time"))
                        : nullptr;
  if (every_time == nullptr)
    std::abort();
  every_time(1);
  dlclose(library);
}

void BM_ExportMenusToTheDeviceLibrary(benchmark::State &state) {
  constexpr int SMALL = 1000, LARGE = 10000;
  const std::string small = menus(SMALL), large = menus(LARGE);
  double small_ns = 0, large_ns = 0;
  const auto exports = [] {
    for (int i = 0; i < EXPORTS_PER_RUN; ++i)
      INPUT3D_set_application();
  };
  // The same menus as plain vectors, each export writing every button's
  // name and label into a buffer.
  const auto plain_menus = [](int buttons) {
    std::vector<std::vector<std::string>> menus((buttons + BUTTONS_PER_MENU - 1) / BUTTONS_PER_MENU);
    for (int b = 0; b < buttons; ++b)
      menus[static_cast<std::size_t>(b / BUTTONS_PER_MENU)].push_back(
          "BENCH_B" + std::to_string(b / BUTTONS_PER_MENU) + "_" + std::to_string(b % BUTTONS_PER_MENU) + "X");
    return menus;
  };
  const auto small_plain = plain_menus(SMALL), large_plain = plain_menus(LARGE);
  const auto plain_exports = [](const std::vector<std::vector<std::string>> &menus) {
    for (int i = 0; i < EXPORTS_PER_RUN; ++i) {
      std::string buffer;
      for (const auto &menu : menus) {
        buffer += "Menu\n";
        for (const std::string &name : menu)
          buffer.append(name).append("\tButton\n");
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  };
  double small_plain_ns = 0, large_plain_ns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    menus_session(small);
    state.ResumeTiming();
    small_ns += bench::cpu_ns_of(exports);
    state.PauseTiming();
    menus_session(large);
    state.ResumeTiming();
    large_ns += bench::cpu_ns_of(exports);
    small_plain_ns += bench::cpu_ns_of([&] { plain_exports(small_plain); });
    large_plain_ns += bench::cpu_ns_of([&] { plain_exports(large_plain); });
  }
  const double runs = static_cast<double>(state.iterations()) * EXPORTS_PER_RUN;
  bench::growth_counters(state, SMALL, LARGE, small_ns / runs / SMALL, large_ns / runs / LARGE,
                         small_plain_ns / runs / SMALL, large_plain_ns / runs / LARGE);
}
BENCHMARK(BM_ExportMenusToTheDeviceLibrary)->Unit(benchmark::kMillisecond);

// A session with a work view and the controller connected to graphics
// window 0.
void motion_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_set_quit_ends_session(false);
  std::string error;
  if (MODEL_load_text("part 1\nview 1 0 0 1000 800 work\n", &error) != 0)
    std::abort();
  SEL_stack_init_module();
  SEL_init_module();
  GIT_init_module();
  HL_open_graphics_window(GRAPHICS_WINDOW);
  HL_plug_controller();
  INPUT3D_init_for_windows();
  void *window = WINDOW_SYS_ask_graphics_window(GRAPHICS_WINDOW);
  INPUT3D_connect_window(nullptr, nullptr, &window, nullptr);
  HL_deliver_window_messages();
}

void BM_QueuedMotionBecomesOneReport(benchmark::State &state) {
  motion_session();
  const int pan[6] = {40, 0, 0, 0, 0, 0};
  constexpr int SMALL = 1000, LARGE = 100000;
  std::deque<std::array<int, 6>> queue;
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int queued) {
        if (!HL_controller_post_motion(pan, queued, nullptr) || HL_deliver_window_messages() != 1)
          std::abort();
      },
      [&](int queued) {
        for (int i = 0; i < queued; ++i)
          queue.push_back({pan[0], pan[1], pan[2], pan[3], pan[4], pan[5]});
        std::array<int, 6> report{};
        while (!queue.empty()) {
          for (std::size_t k = 0; k < report.size(); ++k)
            report[k] += queue.front()[k];
          queue.pop_front();
        }
        benchmark::DoNotOptimize(report.data());
      });
}
BENCHMARK(BM_QueuedMotionBecomesOneReport)->Unit(benchmark::kMillisecond);

} // namespace
