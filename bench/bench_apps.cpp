// Cost of the applications' hot paths at the scale a long session reaches,
// each beside its plain form ("ratio") and at two sizes ("growth"): the
// next undo mark among 1,000 and among 100,000 marks spread over the
// journal's two lists, and an application change with 20 and with 200
// applications registered (more than any site registers).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "host_services.h"
#include "datakeep/undo.h"
#include "headless/headless.h"
#include <kvui/app.h>
#include <kvui/dlg_stack.h>
#include <kvui/mb.h>
#include <kvui/mt_init.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_te.h>
#include "session_reset.h"

namespace {

// FEW_MARKS and MANY_MARKS are the two journal sizes; each size is queried QUERIES times, and each
// application count is switched SWITCHES times.
constexpr int FEW_MARKS = 1000, MANY_MARKS = 100000;
constexpr int QUERIES = 1000;
constexpr int FEW_APPLICATIONS = 20, MANY_APPLICATIONS = 200;
constexpr int SWITCHES = 200;

// The plain way: both lists scanned from the newest end for the entry just
// before the first one not above the mark.
int next_by_scan(const std::vector<int> &newest_first_a, const std::vector<int> &newest_first_b,
                 int mark) {
  // Each list is newest first, so the last id seen above the mark is that list's smallest one
  // above it. Example: lists {9,6,3} and {8,4} with mark 5 give 6 and 8, so the result is 6.
  int best = 0;
  for (const std::vector<int> *list : {&newest_first_a, &newest_first_b}) {
    int previous = 0;
    for (int id : *list) {
      if (id <= mark)
        break;
      previous = id;
    }
    // A list with no entry above the mark leaves previous at 0 and is skipped; the result stays 0
    // if neither list has one.
    if (previous != 0 && (best == 0 || previous < best))
      best = previous;
  }
  return best;
}

void BM_NextUndoMark(benchmark::State &state) {
  std::vector<int> visible, invisible, queries;
  int sink = 0;
  bench::sized_pair(state, FEW_MARKS, MANY_MARKS, [](int) { return QUERIES; }, [&](int marks) {
    // The session is reset for each size so that the marks of the other size are not left in the
    // journal.
    kvui_test_reset_session();
    ERROR_capture_log(true);
    visible.clear();
    invisible.clear();
    for (int i = 0; i < marks; ++i) {
      // Two in three marks are ones the user sees.
      const bool shown = i % 3 != 0;
      const int mark = UI_TE_set_undo_mark(shown ? 1 : 0, "mark");
      (shown ? visible : invisible).push_back(mark);
    }
    // Marks are pushed in the order they were set, so reversing puts the latest first, the order
    // next_by_scan scans in.
    std::reverse(visible.begin(), visible.end());
    std::reverse(invisible.begin(), invisible.end());
    queries.clear();
    for (int i = 0; i < QUERIES; ++i)
      queries.push_back((i * 7919) % marks);
    auto library = [&] {
      for (int mark : queries) {
        int next = 0;
        UI_TE_ask_next_undo_mark(mark, &next);
        // Adding every answer to sink keeps both loops' results in use, so neither is dropped as
        // dead work.
        sink += next;
      }
    };
    auto baseline = [&] {
      for (int mark : queries)
        sink += next_by_scan(visible, invisible, mark);
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_NextUndoMark)->Unit(benchmark::kMicrosecond);

void word() {}
void loop_word() {}

struct plain_application_s {
  int id;
  void (*entry)();
  void (*leave)();
};

void BM_ApplicationSwitch(benchmark::State &state) {
  std::vector<plain_application_s> plain;
  int plain_current = 0;
  bench::sized_pair(state, FEW_APPLICATIONS, MANY_APPLICATIONS, [](int) { return SWITCHES; }, [&](int applications) {
    // Each application count starts a fresh session, so applications registered for the other
    // count are gone.
    kvui_test_reset_session();
    ERROR_capture_log(true);
    HL_set_quit_ends_session(false);
    bench::register_host_services();
    STUB_register_kvui();
    MT_init_module();
    smUImanage(MB_ask_main_menubar());
    DLG_manager_init(0, 0, 1280, 1024);
    APP_init_interactive();
    plain.clear();
    plain_current = 0;
    for (int i = 0; i < applications; ++i) {
      APP_application_data_s data;
      APP_init_data(&data);
      const std::string name = "APP_" + std::to_string(i);
      std::strncpy(data.name, name.c_str(), APP_NAME_LENGTH);
      // Ids run from 100 upward, the range that both loops below cycle through.
      data.id = 100 + i;
      data.built_in = 1;
      data.entry = word;
      data.leave = word;
      data.initialise = word;
      data.loop = reinterpret_cast<void *>(&loop_word);
      APP_register_application(&data);
      plain.push_back(plain_application_s{data.id, word, word});
    }
    auto library = [applications] {
      for (int i = 0; i < SWITCHES; ++i)
        UI_APP__change_application(100 + i % applications, "", false);
    };
    auto baseline = [&, applications] {
      for (int i = 0; i < SWITCHES; ++i) {
        const int id = 100 + i % applications;
        // Searching the vector by id, leaving the current entry and entering the found one is the
        // plain form of a switch; plain_current carries over from one run to the next within a
        // size.
        const auto found =
            std::find_if(plain.begin(), plain.end(), [id](const plain_application_s &a) { return a.id == id; });
        plain[static_cast<std::size_t>(plain_current)].leave();
        found->entry();
        plain_current = static_cast<int>(found - plain.begin());
      }
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  benchmark::DoNotOptimize(plain_current);
}
BENCHMARK(BM_ApplicationSwitch)->Unit(benchmark::kMicrosecond);

} // namespace
