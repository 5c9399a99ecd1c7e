// Pick maps under any sequence of display changes: objects shown with any
// box (reversed, huge, infinite, not a number), moved, deleted and turned
// with their view, and picks by point and by rectangle. Every pick lists
// exactly the objects a brute-force look at every displayed box finds, each
// once, and the map files every displayed object once.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "modeldoc/display_index.h"
#include "modeldoc/model.h"
#include "modeldoc/view_placement.h"
#include "seli/model/pickmap/pick_map_internal.h"
#include <kvui/sel_ball.h>
#include <kvui/sel_pickmap.h>

namespace {

constexpr int VIEW = 1;
constexpr double VIEW_BOX[4] = {-400, -400, 400, 400};
constexpr int TAGS = 600;
// Each operation costs a walk of the crowd (a rebuilt map, a brute-force
// look at every box): an input does at most this many, so that a long
// input costs no more than a sequence that already reaches every path.
constexpr std::size_t MAX_OPERATIONS = 100;

class reader_s {
public:
  reader_s(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  unsigned byte() { return at_ < size_ ? data_[at_++] : 0u; }
  unsigned word() { return byte() | (byte() << 8); }
  // A coordinate: mostly within a few view widths, sometimes extreme.
  double coordinate() {
    const unsigned w = word();
    switch (w) {
    case 0xffff: return std::numeric_limits<double>::quiet_NaN();
    case 0xfffe: return std::numeric_limits<double>::infinity();
    case 0xfffd: return -std::numeric_limits<double>::infinity();
    case 0xfffc: return 1e38;
    case 0xfffb: return -3e38;
    default: return (static_cast<int>(w) - 32768) / 32.0;
    }
  }
  MODEL_tag_t tag() { return word() % TAGS + 1; }

private:
  const std::uint8_t *data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::vector<tag_t> g_listed;
bool note(SEL__pick_s *, tag_t object, tag_t) {
  g_listed.push_back(object);
  return true;
}

struct expect_s {
  double search[4];
  std::vector<tag_t> tags;
};

bool brute_force(const DSS_IIF_record_s *record, void *data) {
  auto *e = static_cast<expect_s *>(data);
  const double box[4] = {record->bounds[0], record->bounds[1], record->bounds[2], record->bounds[3]};
  if (!(box[2] < box[0]) && SEL__box_bounds_test(nullptr, e->search, box) != SEL_BOUNDS_OUTSIDE)
    e->tags.push_back(record->tag);
  return false;
}

void compare(const expect_s &expected) {
  std::vector<tag_t> listed = g_listed;
  std::sort(listed.begin(), listed.end());
  std::vector<tag_t> want = expected.tags;
  std::sort(want.begin(), want.end());
  if (listed != want)
    __builtin_trap();
}

// Every object of this model is shown in the view: the map files each once.
void check_map() {
  const SEL_idmap_s *map = SEL_ask_map_of_view(VIEW - 1);
  if (map == nullptr || map->n_entries != MODEL_ask_object_count())
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  MODEL__reset_for_tests();
  std::string error;
  if (MODEL_load_text("part 900000\nview 1 -400 -400 400 400 work\n", &error) != 0)
    __builtin_trap();
  sel::start_pick_maps();
  KVUI_selection_s context{};
  SEL_set_defaults(&context, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
  const int lines = 3;
  SEL_enable_rm_types(&context.filter, 1, &lines);
  context.view = VIEW;
  context.sel_options |= 0x8; // every view, the search box unclipped

  reader_s in(data, size);
  // A crowd to start with: past 256, so that cells split, or a few.
  const unsigned first = in.byte();
  const unsigned crowd = first >= 128 ? 256 + 2 * (first - 128) : first / 4;
  for (unsigned i = 0; i < crowd; ++i) {
    const MODEL_tag_t tag = i + 1;
    MODEL_add_object_line((std::to_string(tag) + " type=3").c_str(), &error);
    const double x = static_cast<double>((i * 37) % 700) - 350, y = static_cast<double>((i * 53) % 700) - 350;
    const double box[4] = {x, y, x + (i % 7), y + (i % 5)};
    DSS_IIF_set_box(VIEW, tag, box);
  }
  for (std::size_t operation = 0; operation < MAX_OPERATIONS && in.more(); ++operation) {
    switch (in.byte() % 6) {
    case 0: { // show or move to a box
      const MODEL_tag_t tag = in.tag();
      const double box[4] = {in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()};
      MODEL_add_object_line((std::to_string(tag) + " type=3").c_str(), &error);
      DSS_IIF_set_box(VIEW, tag, box);
      break;
    }
    case 1: { // move by
      const MODEL_tag_t tag = in.tag();
      const double dx = in.coordinate(), dy = in.coordinate();
      DSS_move_object(tag, dx, dy);
      break;
    }
    case 2:
      MODEL_delete_object(in.tag());
      break;
    case 3: { // a rectangle
      const double x0 = in.coordinate(), y0 = in.coordinate(), x1 = in.coordinate(), y1 = in.coordinate();
      const double corners[2][3] = {{x0, y0, 0}, {x1, y1, 0}};
      const SEL__polygon_s polygon{corners, 2, 8};
      expect_s expected{{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}, {}};
      for (int i = 0; i < 2; ++i) {
        expected.search[i] = std::max(expected.search[i], VIEW_BOX[i]);
        expected.search[i + 2] = std::min(expected.search[i + 2], VIEW_BOX[i + 2]);
      }
      if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1))
        break; // a rectangle must have corners
      g_listed.clear();
      SEL__create_sel_test_data(&context);
      SEL__poly_list(&polygon, nullptr, &context, note, SEL__box_bounds_test);
      SEL__delete_sel_test_data(&context);
      DSS_IIF_cycle_records(VIEW, brute_force, &expected);
      compare(expected);
      break;
    }
    case 4: { // a point with a radius
      const double p[3] = {in.coordinate(), in.coordinate(), 0};
      const double radius = (in.byte() + 1) / 8.0;
      if (std::isnan(p[0]) || std::isnan(p[1]))
        break;
      SEL_set_ball(SEL_BALL_INCHES, 2 * radius * DSS_ask_screen_inches_per_pixel());
      int type = 0;
      double ball = 0;
      SEL_ask_ball(&type, &ball);
      const double reach = ball * 0.5 / DSS_ask_screen_inches_per_pixel();
      expect_s expected{{p[0] - reach, p[1] - reach, p[0] + reach, p[1] + reach}, {}};
      g_listed.clear();
      SEL__pick_list_s list{VIEW, nullptr};
      SEL__create_sel_test_data(&context);
      SEL__multi_list(p, &context, &list, note, SEL__box_bounds_test);
      SEL__delete_sel_test_data(&context);
      DSS_IIF_cycle_records(VIEW, brute_force, &expected);
      compare(expected);
      break;
    }
    default:
      DSS_VIEW_rotate(VIEW);
      break;
    }
    check_map();
  }
  SEL__free_context_lists(&context);
  return 0;
}
