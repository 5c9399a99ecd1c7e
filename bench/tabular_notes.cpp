// Resting the cursor on a parts list: each move hit-tests the table under
// the cursor and redraws the preselection feedback. Rows and columns keep
// their sizes as running offsets, so a move over a list of 5,000 rows by
// 12 columns costs what one over 50 rows does: "growth" (at most 2) is the
// cost of one move over the large list over that of one over the small
// list, timed in the same iteration. Beside it, the plain hit test: the
// rows' and columns' running offsets in vectors, searched for the cell
// under the point, and the cell's outline worked out when the cell changes
// ("ratio", per move over the large list). The lists are of 50 and 5,000
// rows rather than 1,000 and 100,000: 5,000 rows of a tenth fill most of
// the view's height, and the rows of a longer list in that height would be
// too thin for a pointer to rest on.
//
// In the preselection colour 0 the outline brings the list's header and
// parts-list marks, which walk every row; they are drawn when the cursor
// comes to the list and kept while it moves from cell to cell.
// "marks_vs_plain" is a move over the large list in colour 0 over one in
// another colour (no marks), timed in the same iteration: 1.3 to 1.6, what
// the display pays to erase the outline's labels among the marks' kept
// polylines, which it looks through one by one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_pair.h"
#include "session_reset.h"

#include "grids/grids.h"
#include "headless/headless.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>
#include <kvui/sel.h>
#include <kvui/sel_ui.h>
#include <kvui/desc_steps.h>
#include <kvui/mt_boxes.h>
#include <kvui/uipos.h>

namespace {

constexpr int COLUMNS = 12;
constexpr int SMALL_ROWS = 50, LARGE_ROWS = 5000;
constexpr int MOVES = 5000;
constexpr double ROW_HEIGHT = 0.1, COLUMN_WIDTH = 10;
constexpr tag_t SMALL_SECTION = 100, LARGE_SECTION = 200;
constexpr int MARKS_COLOUR = 0, PLAIN_COLOUR = 186; // the outline's colour brings the marks or not

// A parts list of `rows` rows: its section at (x, 790), rows from tag
// `first_row` on, their cells from `first_cell` on.
std::string parts_list(tag_t table, tag_t section, double x, int rows, tag_t first_col, tag_t first_row,
                       tag_t first_cell) {
  std::string text = "object " + std::to_string(section) + " type=165\ntable " + std::to_string(table) +
                     " kind=parts\nsection " + std::to_string(section) + " table=" + std::to_string(table) +
                     " origin=" + std::to_string(x) + ",790,0 header=1\n";
  for (int c = 0; c < COLUMNS; ++c)
    text += "column " + std::to_string(first_col + c) + " section=" + std::to_string(section) +
            " width=" + std::to_string(COLUMN_WIDTH) + "\n";
  for (int r = 0; r < rows; ++r)
    text += "row " + std::to_string(first_row + r) + " section=" + std::to_string(section) +
            " height=" + std::to_string(ROW_HEIGHT) + " cells=" + std::to_string(first_cell + r * COLUMNS) +
            (r % 7 == 3 ? " flagged" : "") + "\n";
  return text;
}

KVUI_selection_s g_context{};

// One cursor move over a section: the callback's preselection road.
void move_over(tag_t section, double x0, int rows, int step) {
  const int row = (step * 7919) % rows, col = (step * 31) % COLUMNS;
  const double model[3] = {x0 + (col + 0.5) * COLUMN_WIDTH, 790 - (row + 0.5) * ROW_HEIGHT, 0};
  double view[3], screen[2];
  map02(model, view);
  UIPOS_view_to_vdc(view, 1, screen);
  g_context.g = KVUI_PRE_SELECT;
  g_context.point[0] = screen[0];
  g_context.point[1] = screen[1];
  g_context.presel.eid = section;
  KVUI_DIALOG_PICK_CB_s pick{0, &g_context};
  SEL_tabnot_gesture_cb(nullptr, nullptr, &pick);
}

// The plain hit test of a list of `rows`: the rows' and columns' running
// offsets, searched for the cell under the point; the outline of the cell
// worked out when the cell changes.
struct plain_list_s {
  std::vector<double> row_ends, column_ends;
  double x0 = 0;
  int cell = -1;
  double outline[4] = {};
  plain_list_s(double x, int rows) : x0(x) {
    for (int r = 1; r <= rows; ++r)
      row_ends.push_back(r * ROW_HEIGHT);
    for (int c = 1; c <= COLUMNS; ++c)
      column_ends.push_back(c * COLUMN_WIDTH);
  }
  int move(int step) {
    const int rows = static_cast<int>(row_ends.size());
    const int row = (step * 7919) % rows, col = (step * 31) % COLUMNS;
    const double x = x0 + (col + 0.5) * COLUMN_WIDTH, y = 790 - (row + 0.5) * ROW_HEIGHT;
    const auto r = std::upper_bound(row_ends.begin(), row_ends.end(), 790 - y) - row_ends.begin();
    const auto c = std::upper_bound(column_ends.begin(), column_ends.end(), x - x0) - column_ends.begin();
    const int at = static_cast<int>(r * COLUMNS + c);
    if (at != cell) {
      cell = at;
      outline[0] = x0 + (c == 0 ? 0 : column_ends[c - 1]);
      outline[1] = 790 - row_ends[r];
      outline[2] = x0 + column_ends[c];
      outline[3] = 790 - (r == 0 ? 0 : row_ends[r - 1]);
    }
    return cell;
  }
  void run() {
    cell = -1;
    for (int step = 0; step < MOVES; ++step)
      benchmark::DoNotOptimize(move(step));
    benchmark::DoNotOptimize(outline);
  }
};

void BM_TabularNoteCursorMoves(benchmark::State &state) {
  kvui_test_reset_session();
  HL_install();
  const std::string model = "part 1\nview 1 0 0 1000 800 work\n" +
                            parts_list(90, SMALL_SECTION, 0, SMALL_ROWS, 1000, 2000, 100000) +
                            parts_list(91, LARGE_SECTION, 300, LARGE_ROWS, 3000, 10000, 200000);
  std::string error;
  if (MODEL_load_text(model.c_str(), &error) != 0)
    throw std::runtime_error(error);
  SEL_stack_init_module();
  SEL_init_module();
  SEL_set_defaults(&g_context, 0, 0, nullptr, nullptr, nullptr);
  auto run = [](tag_t section, double x0, int rows) {
    // The cursor comes to the list from elsewhere: what rested on the other
    // list ends.
    g_context.g = KVUI_PRE_POSITION;
    g_context.presel.eid = 0;
    KVUI_DIALOG_PICK_CB_s leave{0, &g_context};
    SEL_tabnot_gesture_cb(nullptr, nullptr, &leave);
    for (int step = 0; step < MOVES; ++step)
      move_over(section, x0, rows, step);
  };
  run(SMALL_SECTION, 0, SMALL_ROWS);
  run(LARGE_SECTION, 300, LARGE_ROWS);
  if (!SEL_tabnot_is_tabnot_select() || TABNOT_ask_current_section(TABNOT_ask_module_root()) != LARGE_SECTION)
    throw std::runtime_error("the cursor found no parts list");
  const auto polylines = DSS_TEMP__ask_polylines();
  if (std::none_of(polylines.begin(), polylines.end(), [](const DSS_TEMP_polyline_s &p) { return p.label == 22; }))
    throw std::runtime_error("the outline in colour 0 brought no header marks");
  plain_list_s small_plain(0, SMALL_ROWS), large_plain(300, LARGE_ROWS);
  double small_ns = 0, large_ns = 0, no_marks_ns = 0, small_plain_ns = 0, large_plain_ns = 0;
  for (auto _ : state) {
    DSS_HILT__set_pre_sel_color(MARKS_COLOUR);
    small_ns += bench::cpu_ns_of([&] { run(SMALL_SECTION, 0, SMALL_ROWS); });
    large_ns += bench::cpu_ns_of([&] { run(LARGE_SECTION, 300, LARGE_ROWS); });
    DSS_HILT__set_pre_sel_color(PLAIN_COLOUR);
    no_marks_ns += bench::cpu_ns_of([&] { run(LARGE_SECTION, 300, LARGE_ROWS); });
    small_plain_ns += bench::cpu_ns_of([&] { small_plain.run(); });
    large_plain_ns += bench::cpu_ns_of([&] { large_plain.run(); });
  }
  DSS_HILT__set_pre_sel_color(MARKS_COLOUR);
  const double moves = static_cast<double>(state.iterations()) * MOVES;
  bench::growth_counters(state, SMALL_ROWS, LARGE_ROWS, small_ns / moves, large_ns / moves, small_plain_ns / moves,
                         large_plain_ns / moves);
  state.counters["marks_vs_plain"] = large_ns / no_marks_ns;
  SEL_tabnot_cleanup();
  SEL_free_list(&g_context.selected_list, false);
  kvui_test_reset_session();
}
BENCHMARK(BM_TabularNoteCursorMoves)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
