// The command model at the scale of a full session: commands made with
// their callback and an entry in a bar, found, clicked by name, activated
// and destroyed, at 1,000 and at 100,000 commands. Each case times a plain
// hash table doing the matching work in the same run: "ratio" is the
// library's cost of one command over the table's at 100,000, "growth" the
// library's cost of one command at 100,000 over that at 1,000 (flat is 1;
// "growth_per_decade" at most 2).
//
// Each case runs in a process of its own, forked from this one before any
// case has run, so that it starts on a fresh heap whatever the cases before
// it left there: after the large cases the heap is spread over many pages,
// and in one process the baselines' nodes at 1,000 and 10,000 then cost up
// to five times what they cost in a fresh one, for the same instructions.
// For the same reason a case runs every round of the small size before it
// makes anything of the large one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <kvui/amx.h>
#include "bench_pair.h"
#include "headless/headless.h"
#include "headless/headless_commands.h"
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

using bench::cpu_ns_of;

constexpr int ACTIONS_PER_LIST = 20;
constexpr int SMALL = 1000;
constexpr int LARGE = 100000;
// Rounds at each size: about as many commands at the small size as at the
// large, so that both figures are averages over the same work.
constexpr int LARGE_ROUNDS = 2;
constexpr int SMALL_ROUNDS = LARGE_ROUNDS * LARGE / SMALL;

// Library and baseline nanoseconds of one round.
struct round_ns_s {
  double library = 0;
  double baseline = 0;
};

// The case's counters from `round(n)`, run SMALL_ROUNDS times at the
// small size and then LARGE_ROUNDS times at the large (in one iteration:
// see the head of this file), each round doing n operations and leaving
// nothing behind.
template <class Round> void small_then_large(benchmark::State &state, Round round) {
  round_ns_s spent[2];
  for (auto _ : state)
    for (const int size : {SMALL, LARGE}) {
      round_ns_s &at = spent[size == SMALL ? 0 : 1];
      round(size);
      const int rounds = size == SMALL ? SMALL_ROUNDS : LARGE_ROUNDS;
      for (int r = 0; r < rounds; ++r) {
        const round_ns_s one = round(size);
        at.library += one.library;
        at.baseline += one.baseline;
      }
    }
  const double small_ops = static_cast<double>(state.iterations()) * SMALL_ROUNDS * SMALL;
  const double large_ops = static_cast<double>(state.iterations()) * LARGE_ROUNDS * LARGE;
  bench::growth_counters(state, SMALL, LARGE, spent[0].library / small_ops, spent[1].library / large_ops,
                         spent[0].baseline / small_ops, spent[1].baseline / large_ops);
}

enum order_t { OLDEST_FIRST, NEWEST_FIRST, SHUFFLED };

int clicks = 0;
void count_click(AMX__action_s *, AMX_button_action_cb_s *, void *) { ++clicks; }

std::vector<std::string> names_for(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i)
    names.push_back("KV_COMMAND_" + std::to_string(i));
  return names;
}

constexpr unsigned SHUFFLE_SEED = 7;
// Another seed, so that the baseline's node order is not the shuffled
// destroy order.
constexpr unsigned NODE_ORDER_SEED = 11;

std::vector<std::size_t> order_of(std::size_t n, order_t order, unsigned seed = SHUFFLE_SEED) {
  std::vector<std::size_t> at(n);
  for (std::size_t i = 0; i < n; ++i)
    at[i] = order == NEWEST_FIRST ? n - 1 - i : i;
  if (order == SHUFFLED)
    std::shuffle(at.begin(), at.end(), std::mt19937(seed));
  return at;
}

// Commands as an application makes them: each with its activate callback
// and an entry in one of count / 20 bars.
struct commands_s {
  std::vector<AMX__action_s *> actions;
  std::vector<AMX__action_list_s *> lists;

  void make(const std::vector<std::string> &names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (i % ACTIONS_PER_LIST == 0)
        lists.push_back(AMX__create_toolbar(("bar" + std::to_string(i / ACTIONS_PER_LIST)).c_str()));
      const char *name = names[i].c_str();
      AMX__action_s *action = AMX__create_button_action(name);
      AMX__add_action_callback(action, 0, count_click, nullptr);
      AMX__add_action_item(name, lists.back(), action, -1);
      actions.push_back(action);
    }
  }
  void destroy(const std::vector<std::size_t> &order) {
    for (std::size_t i : order)
      AMX__destroy_action(actions[i]);
    for (AMX__action_list_s *list : lists)
      AMX__destroy_action_list(list);
    actions.clear();
    lists.clear();
  }
};

// Destroy N commands in the order of range(1) (oldest first, newest first,
// shuffled), beside the erase of N keys from an unordered_map in the same
// order. Making them is not timed.
//
// The map's nodes are made in an order of their own, neither the order of
// the erases nor one that follows the library's records: nodes made just
// before timing in the order they are then erased would lie in sequence
// wherever the heap is unfragmented, and the baseline would then time a
// walk through memory, faster or slower by what the library's side happened
// to leave in the heap, rather than the erase of a key as an application's
// own table of its commands pays for it.
void BM_CommandDestroy(benchmark::State &state) {
  HL_reset();
  const auto order_kind = static_cast<order_t>(state.range(0));
  const std::vector<std::string> names = names_for(LARGE);
  small_then_large(state, [&](int size) {
    const auto n = static_cast<std::size_t>(size);
    const auto order = order_of(n, order_kind);
    commands_s commands;
    commands.make(names, n);
    std::unordered_map<const void *, void *> plain;
    for (std::size_t i : order_of(n, SHUFFLED, NODE_ORDER_SEED))
      plain.emplace(commands.actions[i], commands.actions[i]->widget);
    round_ns_s spent;
    spent.library = cpu_ns_of([&] { commands.destroy(order); });
    spent.baseline = cpu_ns_of([&] {
      for (std::size_t i : order)
        plain.erase(commands.actions[i]);
    });
    return spent;
  });
  HL_reset();
}
BENCHMARK(BM_CommandDestroy)->Arg(OLDEST_FIRST)->Arg(NEWEST_FIRST)->Arg(SHUFFLED)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a plain table of commands keeps for each: the callback a click
// calls, with its data.
struct plain_command_s {
  AMX__action_s *action;
  AMX_action_cb_t callback;
  void *data;
};

// A click in a plain table: the command found, then its callback called.
template <class Map, class Key> void plain_click(Map &plain, const Key &key) {
  const auto found = plain.find(key);
  if (found != plain.end())
    found->second.callback(found->second.action, nullptr, found->second.data);
}

// One round of clicks in shuffled order: `library(i)` and `baseline(i)`
// each click command i once; both must reach its callback every time.
template <class Library, class Baseline>
round_ns_s timed_clicks(benchmark::State &state, std::size_t n, Library library, Baseline baseline) {
  const auto order = order_of(n, SHUFFLED);
  round_ns_s spent;
  const int before = clicks;
  spent.library = cpu_ns_of([&] {
    for (std::size_t i : order)
      library(i);
  });
  spent.baseline = cpu_ns_of([&] {
    for (std::size_t i : order)
      baseline(i);
  });
  if (static_cast<std::size_t>(clicks - before) != 2 * n)
    state.SkipWithError("a click did not reach its command");
  return spent;
}

// A user clicks N commands by name in the headless layer, in shuffled
// order, beside finding each name in an unordered_map of the names and
// calling the callback found.
void BM_CommandClickByName(benchmark::State &state) {
  HL_reset();
  const std::vector<std::string> names = names_for(LARGE);
  small_then_large(state, [&](int size) {
    const auto n = static_cast<std::size_t>(size);
    commands_s commands;
    commands.make(names, n);
    std::unordered_map<std::string, plain_command_s> plain;
    for (std::size_t i = 0; i < n; ++i)
      plain.emplace(names[i], plain_command_s{commands.actions[i], count_click, nullptr});
    const round_ns_s spent = timed_clicks(
        state, n, [&](std::size_t i) { HL_activate_command(names[i]); },
        [&](std::size_t i) { plain_click(plain, names[i]); });
    commands.destroy(order_of(n, NEWEST_FIRST));
    return spent;
  });
  HL_reset();
}
BENCHMARK(BM_CommandClickByName)->Iterations(1)->Unit(benchmark::kMillisecond);

// The library's entry point for a chosen command (asks the windowing layer
// whether it is sensitive, then calls its callback) for N commands in
// shuffled order, beside finding each command in an unordered_map keyed by
// the address the caller holds and calling the callback found. The
// baseline reads nothing of the library's records (keyed by the widget, it
// would read each command's record for its key, and time the library's
// layout), and its nodes are made in an order of their own, for the reason
// the destroy case gives: made in creation order, they would lie as the
// library's records lie, and the baseline would gain or lose with how
// tidily the library left the heap.
void BM_CommandActivate(benchmark::State &state) {
  HL_reset();
  const std::vector<std::string> names = names_for(LARGE);
  small_then_large(state, [&](int size) {
    const auto n = static_cast<std::size_t>(size);
    commands_s commands;
    commands.make(names, n);
    std::unordered_map<const void *, plain_command_s> plain;
    for (std::size_t i : order_of(n, SHUFFLED, NODE_ORDER_SEED)) {
      AMX__action_s *action = commands.actions[i];
      plain.emplace(action, plain_command_s{action, count_click, nullptr});
    }
    const round_ns_s spent = timed_clicks(
        state, n, [&](std::size_t i) { AMX__launch_action_activate_callback(commands.actions[i]); },
        [&](std::size_t i) { plain_click(plain, commands.actions[i]); });
    commands.destroy(order_of(n, NEWEST_FIRST));
    return spent;
  });
  HL_reset();
}
BENCHMARK(BM_CommandActivate)->Iterations(1)->Unit(benchmark::kMillisecond);

// Make N commands with callback and entry, beside N records made and put
// in an unordered_map. Destroying them is not timed.
void BM_CommandCreate(benchmark::State &state) {
  HL_reset();
  const std::vector<std::string> names = names_for(LARGE);
  struct record_s {
    std::string name;
    void *callback;
    void *entry;
  };
  small_then_large(state, [&](int size) {
    const auto n = static_cast<std::size_t>(size);
    round_ns_s spent;
    commands_s commands;
    spent.library = cpu_ns_of([&] { commands.make(names, n); });
    commands.destroy(order_of(n, NEWEST_FIRST));
    std::unordered_map<const void *, record_s *> table;
    spent.baseline = cpu_ns_of([&] {
      for (std::size_t i = 0; i < n; ++i) {
        auto *record = new record_s{names[i], nullptr, nullptr};
        table.emplace(record, record);
      }
    });
    for (auto &[key, record] : table)
      delete record;
    return spent;
  });
  HL_reset();
}
BENCHMARK(BM_CommandCreate)->Iterations(1)->Unit(benchmark::kMillisecond);

// The names of the cases the command line chooses, in the order they run.
std::vector<std::string> chosen_cases(char *program) {
  const auto list = [program](const char *flag) {
    char *args[] = {program, const_cast<char *>(flag), nullptr};
    int count = 2;
    benchmark::Initialize(&count, args);
  };
  std::ostringstream names;
  benchmark::ConsoleReporter lister;
  lister.SetOutputStream(&names);
  list("--benchmark_list_tests=true");
  benchmark::RunSpecifiedBenchmarks(&lister);
  list("--benchmark_list_tests=false");
  std::vector<std::string> cases;
  std::istringstream lines(names.str());
  for (std::string name; std::getline(lines, name);)
    if (!name.empty())
      cases.push_back(name);
  return cases;
}

// A filter that chooses the case of that name alone.
std::string only(const std::string &name) {
  std::string pattern = "^";
  for (const char c : name) {
    if (std::string_view(".[]{}()\\*+?|^$").find(c) != std::string_view::npos)
      pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// The console's report of one case among the others: one table, its header
// and the machine's description printed by the first case only, its names
// as wide as the widest of all.
class one_case_reporter : public benchmark::ConsoleReporter {
public:
  one_case_reporter(bool first, std::size_t name_width)
      : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None), first_(first), name_width_(name_width) {}
  bool ReportContext(const Context &context) override {
    if (!first_)
      SetErrorStream(&nowhere_);
    Context widened = context;
    widened.name_field_width = std::max(context.name_field_width, name_width_);
    return ConsoleReporter::ReportContext(widened);
  }

protected:
  void PrintHeader(const Run &run) override {
    if (first_)
      ConsoleReporter::PrintHeader(run);
  }

private:
  bool first_;
  std::size_t name_width_;
  std::ostream nowhere_{nullptr};
};

// Runs the case in a child forked now; whether it ran to its end.
bool run_alone(const std::string &name, bool first, std::size_t name_width) {
  std::cout.flush();
  const pid_t child = ::fork();
  if (child < 0)
    return false;
  if (child == 0) {
    one_case_reporter reporter(first, name_width);
    benchmark::SetBenchmarkFilter(only(name));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout.flush();
    std::_Exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv) {
  // A listing of the cases runs none: the framework gives it as usual.
  bool listing = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    listing = listing || (arg.starts_with("--benchmark_list_tests") && !arg.ends_with("=false"));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  if (listing) {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  const std::vector<std::string> cases = chosen_cases(argv[0]);
  std::size_t name_width = 0;
  for (const std::string &name : cases)
    name_width = std::max(name_width, name.size());
  std::cout << "Each case runs in a process of its own, forked before any case ran: it starts on a fresh heap.\n";
  int failed = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (!run_alone(cases[i], i == 0, name_width)) {
      std::cerr << "bench_command_model: the case " << cases[i] << " did not run to its end\n";
      ++failed;
    }
  }
  benchmark::Shutdown();
  return failed == 0 ? 0 : 1;
}
