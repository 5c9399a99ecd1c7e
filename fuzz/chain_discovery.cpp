// Chain discovery and section adding over random wireframes and bodies:
// the input's bytes place lines on a small grid (so that many meet end to
// end, branch and cross) and boxes among them; every chain type is
// discovered from every curve, and each chain's rules are added to a
// section. A chain lists each member once, consecutive members meet within
// the chaining tolerance, a section's output holds each entity once, and
// nothing loops.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "featmodel/sc/sections.h"
#include "featmodel/sc/sorting.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"
#include <kvui/sel_intent.h>
#include <kvui/sel_intent_sections.h>

namespace {

// Shared by discovery, the section and the meeting check, so chains are checked against the same
// tolerance they were built with.
constexpr double TOLERANCE = 0.01;
constexpr double ANGLE = 5;
// An 8 by 8 grid with spacing 10 gives coordinates 0 to 70 on each axis.
constexpr int GRID = 8;      // grid points per side
constexpr double STEP = 10;  // grid spacing
constexpr int MAX_LINES = 48;
constexpr int MAX_BOXES = 2;
// Curves take tags 10 to at most 57; body b takes 1000 + 20b through 1000 + 20b + 18, so curve and
// body tags never overlap.
constexpr int FIRST_CURVE = 10;
constexpr int FIRST_BODY = 1000;
constexpr int BODY_TAGS = 20;

std::string number(double v) { return std::to_string(v); }

// A line between two grid points, filed in view 1 and the display's octree.
std::string line(int tag, int a, int b) {
  // A grid index splits into column and row: 19 gives x = 3 * 10 = 30 and y = 2 * 10 = 20.
  const double x0 = (a % GRID) * STEP, y0 = (a / GRID % GRID) * STEP;
  const double x1 = (b % GRID) * STEP, y1 = (b / GRID % GRID) * STEP;
  const std::string lx = number(std::min(x0, x1)), hx = number(std::max(x0, x1));
  const std::string ly = number(std::min(y0, y1)), hy = number(std::max(y0, y1));
  return "object " + std::to_string(tag) + " type=3 line=" + number(x0) + "," + number(y0) + ",0," + number(x1) + "," +
         number(y1) + ",0 box3=" + lx + "," + ly + ",0," + hx + "," + hy + ",0 box=1:" + lx + "," + ly + "," + hx + "," +
         hy + "\n";
}

std::string vertex(double x, double y, double z, int edge) {
  return " " + number(x) + "," + number(y) + "," + number(z) + ":" + std::to_string(edge);
}

// A box body t (faces t+1..t+6, edges t+7..t+18) at a grid point.
std::string box(int t, int at, int side) {
  // Side is 1 or 2 steps, so a box at a far grid corner reaches past the grid (index 63 with side
  // 2 spans x from 70 to 90).
  const double x = (at % GRID) * STEP, y = (at / GRID % GRID) * STEP, z = 0;
  const double X = x + side * STEP, Y = y + side * STEP, Z = side * STEP;
  std::string s = "object " + std::to_string(t) + " type=70 subtype=0 box3=" + number(x) + "," + number(y) + ",0," +
                  number(X) + "," + number(Y) + "," + number(Z) + " box=1:" + number(x) + "," + number(y) + "," +
                  number(X) + "," + number(Y) + "\n";
  for (int f = 1; f <= 6; ++f)
    s += "object " + std::to_string(t + f) + " type=70 subtype=2 form=22\n";
  for (int e = 7; e <= 18; ++e)
    s += "object " + std::to_string(t + e) + " type=70 subtype=3 form=2\n";
  s += "body " + std::to_string(t) + " solid\n";
  // Each loop lists four corners, each followed by an edge tag; every edge tag t+7 to t+18 appears
  // in exactly two loops.
  auto loop = [&](int face) { return "loop " + std::to_string(t + face) + " " + std::to_string(t); };
  s += loop(1) + vertex(x, y, Z, t + 11) + vertex(X, y, Z, t + 12) + vertex(X, Y, Z, t + 13) + vertex(x, Y, Z, t + 14) + "\n";
  s += loop(2) + vertex(x, y, z, t + 10) + vertex(x, Y, z, t + 9) + vertex(X, Y, z, t + 8) + vertex(X, y, z, t + 7) + "\n";
  s += loop(3) + vertex(x, y, z, t + 7) + vertex(X, y, z, t + 16) + vertex(X, y, Z, t + 11) + vertex(x, y, Z, t + 15) + "\n";
  s += loop(4) + vertex(X, y, z, t + 8) + vertex(X, Y, z, t + 17) + vertex(X, Y, Z, t + 12) + vertex(X, y, Z, t + 16) + "\n";
  s += loop(5) + vertex(X, Y, z, t + 9) + vertex(x, Y, z, t + 18) + vertex(x, Y, Z, t + 13) + vertex(X, Y, Z, t + 17) + "\n";
  s += loop(6) + vertex(x, Y, z, t + 10) + vertex(x, y, z, t + 15) + vertex(x, y, Z, t + 14) + vertex(x, Y, Z, t + 18) + "\n";
  return s;
}

bool meet(tag_t a, tag_t b) {
  double as[3], ae[3], bs[3], be[3];
  bool closed = false;
  // An entity whose end points cannot be asked never meets anything, so a chain holding it next to
  // another member traps.
  if (!SC_sort_ask_end_points(a, as, ae, &closed) || !SC_sort_ask_end_points(b, bs, be, &closed))
    return false;
  auto near = [](const double *p, const double *q) {
    // The tiny relative slack keeps ends that land exactly on the tolerance from failing through
    // rounding.
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) <= TOLERANCE * (1 + 1e-9);
  };
  return near(as, bs) || near(as, be) || near(ae, bs) || near(ae, be);
}

// Discovers one chain, traps on a repeated member or non-meeting neighbours, and when given a
// section adds the chain's rules to it and traps on a repeated output entity.
void check_chain(tag_t seed, int type, SC_section_s *section) {
  int count = 0, n_rules = 0;
  tag_t *entities = nullptr;
  std::uint8_t closed = 0;
  UI_SC_chain_rule_s *rules = nullptr;
  UI_SC_discover_chains(seed, type, true, TOLERANCE, ANGLE, nullptr, nullptr, &count, &entities, &closed, &n_rules,
                        &rules);
  const std::set<tag_t> distinct(entities, entities + count);
  if (static_cast<int>(distinct.size()) != count)
    __builtin_trap(); // a member twice
  for (int i = 0; i + 1 < count; ++i)
    if (!meet(entities[i], entities[i + 1]))
      __builtin_trap(); // neighbours that do not meet
  if (section != nullptr && n_rules > 0) {
    std::vector<int> kinds;
    std::vector<QJ_SC_input_data_s> inputs;
    for (int i = 0; i < n_rules; ++i) {
      // Only each rule's first kind and first input are passed to the section.
      kinds.push_back(rules[i].rule->rule_kinds[0]);
      inputs.push_back(rules[i].rule->rule_inputs[0]);
    }
    const double origin[3] = {0, 0, 0};
    SC_section__add_rules_to_section(section, n_rules, kinds.data(), inputs.data(), TOLERANCE, TOLERANCE, ANGLE, 0, 0,
                                     seed, origin, true, false, 0);
    std::vector<SC_tag_t> output;
    SC_section_ask_output(section, &output);
    if (std::set<SC_tag_t>(output.begin(), output.end()).size() != output.size())
      __builtin_trap(); // an entity twice in a section
  }
  SM_free(entities);
  UI_SC_free_chain_rules(n_rules, rules);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  kvui_test_reset_session();
  std::string model = "part 1\nview 1 -100 -100 200 200 work\n";
  std::size_t at = 0;
  int boxes = 0;
  // An odd first byte turns boxes on; that byte is also the first box's position, and each box
  // takes two bytes before the lines start.
  if (size > 0 && (data[0] & 1) != 0) {
    for (; boxes < MAX_BOXES && at + 2 <= size; ++boxes, at += 2)
      model += box(FIRST_BODY + boxes * BODY_TAGS, data[at] % (GRID * GRID), 1 + data[at + 1] % 2);
  }
  int lines = 0;
  // Each following byte pair joins two grid points; equal points are skipped without using a line
  // slot.
  for (; lines < MAX_LINES && at + 2 <= size; at += 2) {
    const int a = data[at] % (GRID * GRID), b = data[at + 1] % (GRID * GRID);
    if (a == b)
      continue;
    model += line(FIRST_CURVE + lines, a, b);
    ++lines;
  }
  // A model that fails to load ends the input without checks.
  if (MODEL_load_text(model.c_str(), nullptr) != 0)
    return 0;
  SC_section_s *section = nullptr;
  SC_section_create(PART_ask_work_part(), TOLERANCE, TOLERANCE, ANGLE, &section);
  // Only connected chains feed the one section, so its output grows across seeds and must stay
  // free of repeats.
  for (int i = 0; i < lines; ++i)
    for (int type : {UI_SC_CHAIN_CONNECTED, UI_SC_CHAIN_TANGENT, UI_SC_CHAIN_STRAIGHTEST})
      check_chain(FIRST_CURVE + i, type, type == UI_SC_CHAIN_CONNECTED ? section : nullptr);
  // Each box is seeded from its first edge, t+7.
  for (int b = 0; b < boxes; ++b)
    check_chain(FIRST_BODY + b * BODY_TAGS + 7, UI_SC_CHAIN_CONNECTED, nullptr);
  if (section != nullptr)
    SC_section_delete(section);
  return 0;
}
