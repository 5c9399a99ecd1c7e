// Selection intent at scale, each case's cost per member of the large case
// over that of the small one ("growth", flat is 1; at most 2 holds):
// chain discovery (connected and straightest) along a staircase of 10,000
// curves among 100,000 displayed objects against 1,000 curves among 1,000,
// the grouping of 10,000 selected objects in 100 rules against 1,000
// objects in 100 rules, and deselecting one face of a region of 10,000
// faces against one of 1,000. Times are the thread's CPU time. Each case
// runs beside a plain form of the same work ("ratio"): a breadth-first
// walk over the curves' shared end points, a hash map grouping the objects
// by their rule's seed, and a vector of the faces taking one out and
// giving each other a rule of its own. 10,000 members is the largest size:
// the staircases and strips are loaded whole for each run.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bench_pair.h"

#include "basesvc/memory/sm.h"
#include "featmodel/sc/rules.h"
#include "headless/headless.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_intent_sections.h>

namespace {

constexpr int SMALL = 1000, LARGE = 10000;
constexpr int LARGE_DISPLAYED = 100000;
constexpr double STEP = 10;
constexpr double TOLERANCE = 0.01;
constexpr int RULES = 100;

std::string num(double v) { return std::to_string(v); }

// A staircase of `count` lines from the origin, tags from 1, and `others`
// short lines far from it (tags after), every object in view 1 and the
// display's octree.
std::string staircase_model(int count, int others) {
  std::string m = "part 900000\nview 1 -1000 -1000 2000000 2000000 work\n";
  m.reserve(static_cast<std::size_t>(count + others) * 120);
  auto corner = [](int k, double *x, double *y) {
    *x = ((k + 1) / 2) * STEP;
    *y = (k / 2) * STEP;
  };
  auto line = [&m](int tag, double x0, double y0, double x1, double y1) {
    const std::string lx = num(std::min(x0, x1)), hx = num(std::max(x0, x1));
    const std::string ly = num(std::min(y0, y1)), hy = num(std::max(y0, y1));
    m += "object " + std::to_string(tag) + " type=3 line=" + num(x0) + "," + num(y0) + ",0," + num(x1) + "," +
         num(y1) + ",0 box3=" + lx + "," + ly + ",0," + hx + "," + hy + ",0 box=1:" + lx + "," + ly + "," + hx +
         "," + hy + "\n";
  };
  for (int i = 0; i < count; ++i) {
    double a[2], b[2];
    corner(i, &a[0], &a[1]);
    corner(i + 1, &b[0], &b[1]);
    line(i + 1, a[0], a[1], b[0], b[1]);
  }
  // The others in rows below the staircase, apart from each other.
  for (int j = 0; j < others; ++j) {
    const double x = (j % 1000) * 3 * STEP, y = -STEP * (2 + 2 * (j / 1000));
    line(count + 1 + j, x, y, x + STEP, y);
  }
  return m;
}

void load(const std::string &model, benchmark::State &state) {
  kvui_test_reset_session();
  HL_install();
  std::string error;
  if (MODEL_load_text(model.c_str(), &error) != 0)
    state.SkipWithError(error.c_str());
}

// CPU nanoseconds of one discovery along the staircase (the members found
// must be all of it).
double discover(int count, int type, benchmark::State &state) {
  int found = 0, n_rules = 0;
  tag_t *entities = nullptr;
  std::uint8_t closed = 0;
  UI_SC_chain_rule_s *rules = nullptr;
  const double ns = bench::cpu_ns_of([&] {
    UI_SC_discover_chains(count / 2, type, true, TOLERANCE, 5, nullptr, nullptr, &found, &entities, &closed,
                          &n_rules, &rules);
  });
  if (found != count)
    state.SkipWithError("the chain did not run the whole staircase");
  SM_free(entities);
  UI_SC_free_chain_rules(n_rules, rules);
  return ns;
}

// The plain walk of the staircase: its lines' end points hashed, then a
// breadth-first walk from the middle line over shared end points.
int plain_chain(int count) {
  const auto key = [](int k) { return k; }; // the staircase's corner k
  std::unordered_map<int, std::vector<int>> at_corner;
  for (int i = 0; i < count; ++i) {
    at_corner[key(i)].push_back(i);
    at_corner[key(i + 1)].push_back(i);
  }
  std::vector<char> seen(static_cast<std::size_t>(count), 0);
  std::vector<int> queue{count / 2};
  seen[static_cast<std::size_t>(count / 2)] = 1;
  for (std::size_t at = 0; at < queue.size(); ++at)
    for (int corner : {queue[at], queue[at] + 1})
      for (int next : at_corner[key(corner)])
        if (!seen[static_cast<std::size_t>(next)]) {
          seen[static_cast<std::size_t>(next)] = 1;
          queue.push_back(next);
        }
  return static_cast<int>(queue.size());
}

void BM_DiscoverChains(benchmark::State &state) {
  const int type = static_cast<int>(state.range(0));
  const std::string small_model = staircase_model(SMALL, 0);
  const std::string large_model = staircase_model(LARGE, LARGE_DISPLAYED - LARGE);
  double small_ns = 0, large_ns = 0, small_plain_ns = 0, large_plain_ns = 0;
  for (auto _ : state) {
    load(small_model, state);
    small_ns += discover(SMALL, type, state);
    load(large_model, state);
    large_ns += discover(LARGE, type, state);
    for (const int count : {SMALL, LARGE}) {
      const double ns = bench::cpu_ns_of([&] {
        if (plain_chain(count) != count)
          state.SkipWithError("the plain walk did not run the whole staircase");
      });
      (count == SMALL ? small_plain_ns : large_plain_ns) += ns;
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, small_ns / (iterations * SMALL), large_ns / (iterations * LARGE),
                         small_plain_ns / (iterations * SMALL), large_plain_ns / (iterations * LARGE));
  kvui_test_reset_session();
}
BENCHMARK(BM_DiscoverChains)->Arg(UI_SC_CHAIN_CONNECTED)->Arg(UI_SC_CHAIN_STRAIGHTEST)->Unit(benchmark::kMillisecond)->Iterations(1);

// A list of `count` curves selected by `RULES` rules, each rule's objects
// carrying its own copy of the rule's input (as a rule selects them).
void fill_list(SEL_list_s *list, int count) {
  std::vector<tag_t> seeds(RULES);
  for (int r = 0; r < RULES; ++r)
    seeds[r] = static_cast<tag_t>(r + 1);
  for (int i = 0; i < count; ++i) {
    const int r = i % RULES;
    QJ_SC_input_data_s input{};
    SC_init_input_data(SC_CURVE_DUMB_CURVES, &input);
    input.entities.count = 1;
    input.entities.tags = &seeds[r];
    auto *rule = static_cast<UI_SC_rule_data_s *>(UI_SC_calloc(1, sizeof(UI_SC_rule_data_s)));
    rule->n_rules = 1;
    rule->rule_kinds = static_cast<std::int32_t *>(UI_SC_calloc(1, sizeof(std::int32_t)));
    rule->rule_kinds[0] = SC_CURVE_DUMB_CURVES;
    rule->rule_inputs = static_cast<QJ_SC_input_data_s *>(UI_SC_calloc(1, sizeof(QJ_SC_input_data_s)));
    SC_copy_input_data(SC_CURVE_DUMB_CURVES, &input, rule->rule_inputs);
    SEL_selected_object_s object{};
    SEL_initialize_selected_object_full(&object, static_cast<tag_t>(1 + i));
    object.tool_data = rule;
    SEL_add_to_list(list, &object);
  }
}

void BM_GroupRules(benchmark::State &state) {
  load(staircase_model(LARGE, 0), state);
  SEL_list_s small{}, large{};
  SEL_initialize_selection_list(&small);
  SEL_initialize_selection_list(&large);
  fill_list(&small, SMALL);
  fill_list(&large, LARGE);
  auto run = [&](int n) {
    SEL_list_s *list = n == SMALL ? &small : &large;
    int count = 0;
    int *kinds = nullptr;
    QJ_SC_input_data_s *inputs = nullptr;
    const UI_SC_rules_options_s options{false, false, false, false};
    UI_SC_rules_from_list(list, &options, &count, nullptr, &kinds, &inputs);
    if (count != RULES)
      state.SkipWithError("the list did not group into its rules");
    UI_SC_free_rule_inputs(count, kinds, inputs);
  };
  // The plain grouping: the objects by their rule's seed.
  const auto plain = [&](int n) {
    std::unordered_map<int, std::vector<int>> groups;
    for (int i = 0; i < n; ++i)
      groups[i % RULES + 1].push_back(1 + i);
    if (static_cast<int>(groups.size()) != RULES)
      state.SkipWithError("the plain grouping missed rules");
  };
  bench::paired_growth(state, SMALL, LARGE, run, plain);
  SEL_free_list(&small, false);
  SEL_free_list(&large, false);
  kvui_test_reset_session();
}
BENCHMARK(BM_GroupRules)->Unit(benchmark::kMillisecond)->Iterations(1);

// A sheet strip of `faces` squares (body 1, faces from 2, edges after
// them): one region of faces. Each line names one square's four corners.
std::string strip_model(int faces) {
  std::string m = "part 900001 work\n";
  m.reserve(static_cast<std::size_t>(faces) * 160);
  const int bottoms = 2 + faces, tops = bottoms + faces, rungs = tops + faces, end = rungs + faces + 1;
  m += "object 1 type=70 subtype=0\n";
  for (int f = 0; f < faces; ++f)
    m += "object " + std::to_string(2 + f) + " type=70 subtype=2 form=22\n";
  for (int e = bottoms; e < end; ++e)
    m += "object " + std::to_string(e) + " type=70 subtype=3 form=2\n";
  m += "body 1 sheet\n";
  auto corner = [](double x, double y, int edge) { return " " + num(x) + "," + num(y) + ",0:" + std::to_string(edge); };
  for (int f = 0; f < faces; ++f) {
    const double x = f * STEP;
    m += "loop " + std::to_string(2 + f) + " 1" + corner(x, 0, bottoms + f) + corner(x + STEP, 0, rungs + f + 1) +
         corner(x + STEP, STEP, tops + f) + corner(x, STEP, rungs + f) + "\n";
  }
  return m;
}

struct region_s {
  KVUI_selection_s context{};
  int faces = 0;
};

// Loads the strip and selects its region on a context equipped with face
// rules, each face carrying its own copy of the region rule as the rule
// selects them.
void select_region(region_s *region, int faces, benchmark::State &state) {
  load(strip_model(faces), state);
  SEL_stack_init_module();
  SEL_init_module();
  GIT_init_module();
  region->context = KVUI_selection_s{};
  region->faces = faces;
  SEL_init_select_class(&region->context, 0, nullptr, nullptr);
  UI_SC_data_s intent;
  UI_SC_init_sc_data(&intent);
  intent.face_default = UI_SC_FACE_REGION_BIT;
  intent.face_rules = UI_SC_FACE_SINGLE_BIT | UI_SC_FACE_REGION_BIT;
  intent.entity_kinds = UI_SC_KIND_FACES;
  intent.sel_context = &region->context;
  UI_SC_enable_collectors(&intent);
  QJ_SC_input_data_s input;
  SC_init_input_data(SC_FACE_REGION_FACES, &input);
  input.region.seed = 2;
  std::vector<SC_tag_t> members;
  SC_FACE_find_collected_faces_from_kveids(SC_FACE_REGION_FACES, &input, &members);
  if (static_cast<int>(members.size()) != faces)
    state.SkipWithError("the region did not take every face of the strip");
  for (SC_tag_t member : members) {
    auto *rule = static_cast<UI_SC_rule_data_s *>(UI_SC_calloc(1, sizeof(UI_SC_rule_data_s)));
    rule->n_rules = 1;
    rule->rule_kinds = static_cast<std::int32_t *>(UI_SC_calloc(1, sizeof(std::int32_t)));
    rule->rule_kinds[0] = SC_FACE_REGION_FACES;
    rule->rule_inputs = static_cast<QJ_SC_input_data_s *>(UI_SC_calloc(1, sizeof(QJ_SC_input_data_s)));
    SC_copy_input_data(SC_FACE_REGION_FACES, &input, rule->rule_inputs);
    SEL_selected_object_s object{};
    SEL_initialize_selected_object(&object, static_cast<tag_t>(member), 70, 2);
    object.tool_data = rule;
    SEL_add_to_list(&region->context.selected_list, &object);
  }
}

// CPU nanoseconds of deselecting the region's middle face; the others stay.
double deselect_one(region_s *region, benchmark::State &state) {
  SEL_selected_object_s picked{};
  SEL_initialize_selected_object(&picked, static_cast<tag_t>(2 + region->faces / 2), 70, 2);
  const double ns = bench::cpu_ns_of([&] { UI_SC_process_deselection(&region->context, &picked); });
  if (SEL_ask_num_objects_in_list(&region->context.selected_list) != region->faces - 1)
    state.SkipWithError("the deselection did not keep the other faces");
  UI_SC_disable_collectors(&region->context);
  SEL__free_context_lists(&region->context);
  return ns;
}

void BM_DeselectOneFaceOfARegion(benchmark::State &state) {
  double small_ns = 0, large_ns = 0, small_plain_ns = 0, large_plain_ns = 0;
  region_s region;
  // The plain form: the faces with a rule each; the middle one taken out
  // and every other given a rule of its own in place of the region's.
  struct plain_face_s {
    int tag;
    QJ_SC_input_data_s rule;
  };
  const auto plain = [](int faces) {
    QJ_SC_input_data_s region_rule;
    SC_init_input_data(SC_FACE_REGION_FACES, &region_rule);
    std::vector<plain_face_s> list;
    for (int f = 0; f < faces; ++f)
      list.push_back({2 + f, region_rule});
    return bench::cpu_ns_of([&] {
      list.erase(list.begin() + faces / 2);
      for (plain_face_s &face : list)
        SC_init_input_data(SC_FACE_DUMB_FACES, &face.rule);
      benchmark::DoNotOptimize(list.data());
    });
  };
  for (auto _ : state) {
    select_region(&region, SMALL, state);
    small_ns += deselect_one(&region, state);
    select_region(&region, LARGE, state);
    large_ns += deselect_one(&region, state);
    small_plain_ns += plain(SMALL);
    large_plain_ns += plain(LARGE);
  }
  // Per face of the region: every other face keeps its selection with a rule.
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, small_ns / (iterations * SMALL), large_ns / (iterations * LARGE),
                         small_plain_ns / (iterations * SMALL), large_plain_ns / (iterations * LARGE));
  kvui_test_reset_session();
}
BENCHMARK(BM_DeselectOneFaceOfARegion)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
