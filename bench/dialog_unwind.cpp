// Unwinding nested dialogs after an error: a dialog opened from each
// dialog's callback, up to the depth bound, then an error raised in the
// innermost loop that passes out through every dialog's recovery; and the
// error clean-up of a stack of dialogs above a dialog-launching one. Each
// case times the plain way beside the library at two depths and reports
// the cost per dialog ("ratio", "growth"; flat is 1, quadratic unwinding
// shows as growth with the depth). The sessions have the host's services
// registered, as a host starts them: a dialog's end calls up to the host,
// and without them each end would log an internal error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "host_services.h"
#include "session_reset.h"
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/mt.h>
#include "headless/headless.h"

namespace {

constexpr int kRaisedCode = 4711;

struct values_s {
  int count = 3;
  double length = 2.5;
  int flag = 0;
};

// When the error was raised, in the thread's CPU nanoseconds.
double g_raised_ns = 0;

void open_dialog(int depth, int deepest) {
  HL_queue_call(
      [depth, deepest] {
        if (depth == deepest) {
          g_raised_ns = bench::cpu_ns();
          ERROR_raise(kRaisedCode);
        }
        open_dialog(depth + 1, deepest);
      },
      "open the next dialog");
  values_s values;
  MT_item_s items[3];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  items[0].type = MT_INTEGER;
  items[0].label = "Count";
  items[0].data = &values.count;
  items[1].type = MT_REAL;
  items[1].label = "Length";
  items[1].data = &values.length;
  items[2].type = MT_TOGGLE_BUTTON;
  items[2].label = "Flag";
  items[2].data = &values.flag;
  mtDialogExtended("Nested", "Nested", 3, items, nullptr);
}

// A fresh session, started as a host starts one: the host's services
// first, then the toolkit and the dialog manager (once each: a second start
// in one session would register the toolkit's event callbacks twice).
void start_session() {
  kvui_test_reset_session();
  bench::register_host_services();
  MT_init_module();
  DLG_manager_init(0, 0, 1280, 1024);
}

// The lines the log was given since it was last asked (while it keeps them
// in memory), all of them and those reporting an internal error or a
// failed assertion.
struct log_lines_s {
  long all = 0;
  long errors = 0;
  log_lines_s &operator+=(const log_lines_s &more) {
    all += more.all;
    errors += more.errors;
    return *this;
  }
};

log_lines_s log_lines() {
  const std::string text = ERROR_take_captured_log();
  log_lines_s lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, end - at);
    ++lines.all;
    lines.errors += line.starts_with(ERROR_internal_error_text) || line.starts_with(ERROR_assertion_failed_text);
    at = end + 1;
  }
  return lines;
}

// CPU nanoseconds spent unwinding `depth` nested dialogs; the lines the
// dialogs logged, from the first's opening to the last's end, are added to
// `lines`.
double unwind_ns(int depth, log_lines_s &lines) {
  start_session();
  log_lines();
  try {
    open_dialog(1, depth);
  } catch (const ERROR_exception_s &) {
  }
  const double ns = bench::cpu_ns() - g_raised_ns;
  lines += log_lines();
  return ns;
}

// The plain way: each nested loop holds its dialog's record, and an error
// thrown in the innermost passes out through every loop, each taking its
// dialog off the stack and passing the error on.
struct plain_dialog_s {
  std::string title;
  values_s values;
};

[[gnu::noinline]] void plain_nested(int depth, int deepest, std::vector<plain_dialog_s> &stack) {
  stack.push_back(plain_dialog_s{"Nested", values_s{}});
  try {
    if (depth == deepest) {
      g_raised_ns = bench::cpu_ns();
      throw std::runtime_error("raised");
    }
    plain_nested(depth + 1, deepest, stack);
  } catch (...) {
    stack.pop_back();
    throw;
  }
}

double plain_unwind_ns(int depth) {
  std::vector<plain_dialog_s> stack;
  try {
    plain_nested(1, depth, stack);
  } catch (const std::runtime_error &) {
  }
  return bench::cpu_ns() - g_raised_ns;
}

// The nesting cannot pass the loop depth bound (a few hundred), so the
// sizes are a quarter of the bound and the bound: the outermost dialog
// runs inside no other loop. The timed runs' log lines are counted per
// dialog: "log_lines_per_dialog" all of them (the dialogs' macro lines and
// the error's passage), "error_lines_per_dialog" those that report an
// internal error (none in a session set up as a host sets it up).
void BM_UnwindNestedDialogs(benchmark::State &state) {
  HL_install();
  ERROR_capture_log(true);
  const int deepest = DLG_MAX_LOOP_DEPTH - 1;
  const int quarter = deepest / 4;
  const int depths[2] = {quarter, deepest};
  double ns[2] = {}, plain_ns[2] = {};
  log_lines_s untimed, lines;
  for (int k = 0; k < 2; ++k) {
    unwind_ns(depths[k], untimed);
    plain_unwind_ns(depths[k]);
  }
  for (auto _ : state)
    for (int k = 0; k < 2; ++k) {
      ns[k] += unwind_ns(depths[k], lines);
      plain_ns[k] += plain_unwind_ns(depths[k]);
    }
  ERROR_capture_log(false);
  const double runs = static_cast<double>(state.iterations());
  bench::growth_counters(state, quarter, deepest, ns[0] / (runs * quarter), ns[1] / (runs * deepest),
                         plain_ns[0] / (runs * quarter), plain_ns[1] / (runs * deepest));
  state.counters["dialogs"] = deepest;
  const double dialogs = runs * (quarter + deepest);
  state.counters["log_lines_per_dialog"] = static_cast<double>(lines.all) / dialogs;
  state.counters["error_lines_per_dialog"] = static_cast<double>(lines.errors) / dialogs;
}
BENCHMARK(BM_UnwindNestedDialogs)->Unit(benchmark::kMillisecond);

int quiet_panic(DLG_cb_data_s *, void *, void *) { return 0; }

int allocate(KVUI_DIALOG_CLASS dialog_class) {
  KVUI_dialog_attributes_s *attributes = nullptr;
  const int dialog = DLG_allocate_dialog(DLG_NULL_DIALOG_ID, false, dialog_class, "Nested", "bench",
                                         0, 0, false, &attributes);
  if (attributes != nullptr)
    attributes->title = "Nested";
  return dialog;
}

// The plain stack: the dialogs in order, those holding a panic callback
// apart, and where the newest dialog-launching dialog stands.
struct plain_stack_s {
  struct dialog_s {
    bool launching = false;
    int (*panic)(DLG_cb_data_s *, void *, void *) = nullptr;
  };
  std::vector<dialog_s> dialogs;
  std::vector<std::size_t> with_panic;
  std::size_t launching_at = 0;
};

// Per level: the panic callbacks of the dialogs above the launching one,
// newest first, then the top dialog goes.
[[gnu::noinline]] void plain_panic_unwind(plain_stack_s &stack, int depth) {
  for (int i = 0; i < depth; ++i) {
    for (auto at = stack.with_panic.rbegin(); at != stack.with_panic.rend() && *at > stack.launching_at; ++at)
      stack.dialogs[*at].panic(nullptr, nullptr, nullptr);
    stack.dialogs.pop_back();
  }
}

// The depths of the panic walk. Dialogs are numbered in shorts, so the
// header table holds a little under SHRT_MAX of them; both runs' dialogs of
// a depth stand at once, with the two beneath them.
constexpr int PANIC_SMALL_DEPTH = 1000;
constexpr int PANIC_LARGE_DEPTH = 10000;
static_assert(2 * PANIC_LARGE_DEPTH + 2 < SHRT_MAX - DLG_HEADER_GROWTH);

// The error clean-up of `depth` dialogs standing above a dialog-launching
// dialog, beneath which a dialog keeps a panic callback that must not run:
// per level, the panic dispatch, then the dialog goes.
void BM_PanicWalkBeneathLaunchingDialog(benchmark::State &state) {
  HL_install();
  std::vector<int> nested;
  plain_stack_s plain;
  bench::sized_pair(state, PANIC_SMALL_DEPTH, PANIC_LARGE_DEPTH, [](int depth) { return depth; }, [&](int depth) {
    start_session();
    DLG_set_current_to_top();
    const int keeper = allocate(KVUI_DIALOG_CLASS_TOOLKIT);
    DLG_set_panic_cb(keeper, quiet_panic, nullptr);
    allocate(KVUI_DIALOG_CLASS_LAUNCHING);
    plain = plain_stack_s{};
    plain.dialogs.push_back({false, quiet_panic});
    plain.with_panic.push_back(0);
    plain.dialogs.push_back({true, nullptr});
    plain.launching_at = 1;
    // Each side runs once untimed and once timed: both runs' dialogs stand.
    nested.clear();
    for (int i = 0; i < 2 * depth; ++i) {
      nested.push_back(allocate(KVUI_DIALOG_CLASS_TOOLKIT));
      plain.dialogs.push_back({});
    }
    auto library = [&nested, depth] {
      for (int i = 0; i < depth; ++i) {
        DLG_dispatch_panic_cbs(0, 2);
        DLG_deactivate_dialog(nested.back(), true);
        nested.pop_back();
      }
    };
    auto baseline = [&plain, depth] { plain_panic_unwind(plain, depth); };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
}
// Each iteration opens 22,000 dialogs: three iterations.
BENCHMARK(BM_PanicWalkBeneathLaunchingDialog)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
