// Pick maps under any sequence of display changes: objects shown with any
// box (reversed, huge, infinite, not a number), moved, deleted and turned
// with their view, and picks by point and by rectangle. Every pick lists
// exactly the objects a brute-force look at every displayed box finds, each
// once, and the map files every displayed object once.
//
// The crowd is built once per process and each input starts from it put
// back: filing hundreds of objects anew per input would cost more than the
// input. What an input changed is undone and the view given back the map a
// fresh set-up of that crowd filed (a copy taken from the first fresh
// set-up of each size); a digest of the display index and the map, checked
// against a fresh set-up's, aborts the run if the kept state ever differs,
// so that a finding reproduces from its input alone.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "modeldoc/display/display_index.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "seli/model/pickmap/pick_map_internal.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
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
// A turn moves every box and makes the next pick file the whole map anew:
// four turns bring the view round to where it started, and further ones
// in the same input reach nothing new at that cost.
constexpr int MAX_TURNS = 4;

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

// What the display shows, by tag, as its records give it: the brute-force
// look at every box walks this copy instead of asking the display for every
// record at every pick. It is read again for each object an operation
// touches (for every object after a turn) and checked against the display
// at the end of each input.
struct shown_s {
  bool shown = false;
  float bounds[4] = {};
};
std::vector<shown_s> g_shown(TAGS + 1);

void read_shown(MODEL_tag_t tag) {
  DSS_IIF_record_s record{};
  shown_s &s = g_shown[tag];
  s.shown = DSS_IIF_lookup_in_iif(VIEW, tag, &record);
  std::copy(record.bounds, record.bounds + 4, s.bounds);
}

bool same_as_shown(const DSS_IIF_record_s *record, void *data) {
  auto *count = static_cast<unsigned *>(data);
  const shown_s &s = record->tag <= TAGS ? g_shown[record->tag] : shown_s{};
  if (!s.shown || std::memcmp(s.bounds, record->bounds, sizeof s.bounds) != 0) {
    std::fprintf(stderr, "object %u is shown otherwise than the fuzzer read it\n", record->tag);
    std::abort();
  }
  ++*count;
  return false;
}

void check_shown() {
  unsigned count = 0;
  DSS_IIF_cycle_records(VIEW, same_as_shown, &count);
  if (count != static_cast<unsigned>(std::count_if(g_shown.begin(), g_shown.end(),
                                                   [](const shown_s &s) { return s.shown; }))) {
    std::fprintf(stderr, "the display shows other objects than the fuzzer read\n");
    std::abort();
  }
}

bool read_record(const DSS_IIF_record_s *record, void *) {
  if (record->tag <= TAGS) {
    g_shown[record->tag].shown = true;
    std::copy(record->bounds, record->bounds + 4, g_shown[record->tag].bounds);
  }
  return false;
}

void read_all_shown() {
  std::fill(g_shown.begin(), g_shown.end(), shown_s{});
  DSS_IIF_cycle_records(VIEW, read_record, nullptr);
}

struct expect_s {
  double search[4];
  std::vector<tag_t> tags;
};

void brute_force(expect_s *e) {
  for (MODEL_tag_t tag = 1; tag <= TAGS; ++tag) {
    const shown_s &s = g_shown[tag];
    if (!s.shown)
      continue;
    const double box[4] = {s.bounds[0], s.bounds[1], s.bounds[2], s.bounds[3]};
    if (!(box[2] < box[0]) && SEL__box_bounds_test(nullptr, e->search, box) != SEL_BOUNDS_OUTSIDE)
      e->tags.push_back(tag);
  }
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

// ---- The crowd an input starts from -------------------------------------------------

// The crowd's size from an input's first byte: past 256, so that cells
// split, or a few.
unsigned crowd_size(unsigned first) { return first >= 128 ? 256 + 2 * (first - 128) : first / 4; }

void crowd_box(unsigned i, double box[4]) {
  const double x = static_cast<double>((i * 37) % 700) - 350, y = static_cast<double>((i * 53) % 700) - 350;
  box[0] = x;
  box[1] = y;
  box[2] = x + (i % 7);
  box[3] = y + (i % 5);
}

// The i-th object of the crowd (tag i + 1), shown with its box.
void add_crowd_object(unsigned i) {
  std::string error;
  const MODEL_tag_t tag = i + 1;
  MODEL_add_object_line((std::to_string(tag) + " type=3").c_str(), &error);
  double box[4];
  crowd_box(i, box);
  DSS_IIF_set_box(VIEW, tag, box);
}

// A fresh process's ball, which every input starts with.
struct ball_s {
  int type = 0;
  double size = 0;
};
const ball_s &first_ball() {
  static const ball_s ball = [] {
    ball_s b;
    SEL_ask_ball_unscaled(&b.type, &b.size);
    return b;
  }();
  return ball;
}

// The set-up from nothing: the model, the maps and the crowd.
void fresh_set_up(unsigned crowd) {
  MODEL__reset_for_tests();
  std::string error;
  if (MODEL_load_text("part 900000\nview 1 -400 -400 400 400 work\n", &error) != 0)
    __builtin_trap();
  sel::start_pick_maps();
  for (unsigned i = 0; i < crowd; ++i)
    add_crowd_object(i);
  SEL_set_ball(first_ball().type, first_ball().size);
}

// A fresh set-up of a crowd size: its digest and its map.
struct fresh_s {
  std::uint64_t digest = 0;
  sel::map_copy_t map;
};

// What an input changed of the crowd, to be undone before the next one.
struct kept_s {
  unsigned crowd = 0;
  std::vector<bool> touched = std::vector<bool>(TAGS + 1, false); // by tag
  bool rotated = false;
  std::unordered_map<unsigned, fresh_s> fresh; // by crowd size
};
kept_s g_kept;

void touch(MODEL_tag_t tag) { g_kept.touched[tag] = true; }

void forget_changes(unsigned crowd) {
  g_kept.crowd = crowd;
  std::fill(g_kept.touched.begin(), g_kept.touched.end(), false);
  g_kept.rotated = false;
}

// Puts the crowd back as `crowd` objects with their boxes, and gives the
// view the map a fresh set-up of that crowd filed.
void put_back(unsigned crowd, const sel::map_copy_s &fresh_map) {
  // Without a map meanwhile, nothing is filed only to be thrown away.
  SEL_delete_map_of_view(VIEW);
  const unsigned before = g_kept.crowd;
  // From the last tag down, so that the table moves no record to close a gap.
  for (MODEL_tag_t tag = TAGS; tag > crowd; --tag)
    if (g_kept.touched[tag] || tag <= before)
      MODEL_delete_object(tag);
  for (unsigned i = 0; i < crowd; ++i) {
    const MODEL_tag_t tag = i + 1;
    if (tag <= before && !g_kept.touched[tag] && !g_kept.rotated)
      continue;
    if (DSS_IIF_lookup_in_iif(VIEW, tag, nullptr)) {
      double box[4];
      crowd_box(i, box);
      DSS_IIF_set_box(VIEW, tag, box);
    } else {
      add_crowd_object(i);
    }
  }
  DSS_VIEW_clear_rotation_flag(VIEW);
  if (!sel::restore_pick_map(fresh_map))
    __builtin_trap();
  SEL_set_ball(first_ball().type, first_ball().size);
  forget_changes(crowd);
}

// ---- The digest of where an input starts ------------------------------------------

class digest_s {
public:
  void bytes(const void *data, std::size_t size) {
    const auto *p = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i)
      value_ = (value_ ^ p[i]) * PRIME;
  }
  template <typename T> void add(const T &v) { bytes(&v, sizeof v); }
  std::uint64_t value() const { return value_; }

private:
  static constexpr std::uint64_t PRIME = 0x100000001b3ULL;
  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

bool digest_record(const DSS_IIF_record_s *record, void *data) {
  auto *d = static_cast<digest_s *>(data);
  d->add(record->tag);
  d->add(record->flags);
  d->bytes(record->bounds, sizeof record->bounds);
  return false;
}

void digest_cell(digest_s &d, const SEL_idmap_s *map, const SEL_idmap_cell_s *cell) {
  for (double b : cell->bounds)
    d.add(std::bit_cast<std::uint64_t>(b));
  d.add(cell->flags);
  d.add(cell->n_children);
  d.add(cell->n_entries);
  d.add(cell->capacity);
  d.bytes(cell->entries, sizeof(tag_t) * static_cast<std::size_t>(cell->n_entries));
  const std::vector<sel::filed_box_t> *filed = sel::filed_boxes(map, cell);
  d.add(filed != nullptr);
  if (filed != nullptr)
    d.bytes(filed->data(), sizeof(sel::filed_box_t) * filed->size());
  for (int i = 0; i < cell->n_children; ++i)
    digest_cell(d, map, &cell->children[i]);
}

// The display index (tags, boxes, flags), the view's pending work, the map
// (cells, their entries in order, the boxes filed) and the ball.
std::uint64_t state_digest() {
  digest_s d;
  d.add(MODEL_ask_object_count());
  DSS_IIF_cycle_records(VIEW, digest_record, &d);
  d.add(DSS_VIEW_ask_rotation_flag(VIEW));
  d.add(DSS_VIEW_ask_scale_flag(VIEW));
  d.add(DSS_VIEW_ask_out_of_date(VIEW).size());
  for (int slot = 0; slot < 2; ++slot) {
    const SEL_idmap_s *map = SEL_ask_map_of_view(slot);
    d.add(map != nullptr);
    if (map == nullptr)
      continue;
    d.add(map->vseq);
    d.add(map->max_level);
    d.add(map->n_cells);
    d.add(map->n_entries);
    d.add(map->n_bytes);
    d.add(map->clip_boundary != nullptr);
    digest_cell(d, map, map->root);
  }
  int type = 0;
  double size = 0;
  SEL_ask_ball_unscaled(&type, &size);
  d.add(type);
  d.add(std::bit_cast<std::uint64_t>(size));
  return d.value();
}

// Brings the kept crowd to where a fresh set-up of `crowd` objects starts;
// the first input of each size makes that fresh set-up, to learn its digest
// and copy its map, and puts it back over itself. Aborts when the kept
// crowd's digest differs from the fresh one's.
void start_from(unsigned crowd) {
  auto known = g_kept.fresh.find(crowd);
  if (known == g_kept.fresh.end()) {
    fresh_set_up(crowd);
    forget_changes(crowd);
    fresh_s fresh{state_digest(), sel::copy_pick_map(VIEW)};
    if (fresh.map == nullptr)
      __builtin_trap();
    known = g_kept.fresh.emplace(crowd, std::move(fresh)).first;
  }
  put_back(crowd, *known->second.map);
  const std::uint64_t kept = state_digest();
  if (known->second.digest != kept) {
    std::fprintf(stderr, "the kept crowd of %u objects does not start as a fresh one\n", crowd);
    std::abort();
  }
  read_all_shown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  reader_s in(data, size);
  start_from(crowd_size(in.byte()));
  KVUI_selection_s context{};
  SEL_set_defaults(&context, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
  const int lines = 3;
  SEL_enable_rm_types(&context.filter, 1, &lines);
  context.view = VIEW;
  context.sel_options |= 0x8; // every view, the search box unclipped

  std::string error;
  int turns = 0;
  for (std::size_t operation = 0; operation < MAX_OPERATIONS && in.more(); ++operation) {
    switch (in.byte() % 6) {
    case 0: { // show or move to a box
      const MODEL_tag_t tag = in.tag();
      const double box[4] = {in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()};
      touch(tag);
      if (!g_shown[tag].shown) // a shown object is there already
        MODEL_add_object_line((std::to_string(tag) + " type=3").c_str(), &error);
      DSS_IIF_set_box(VIEW, tag, box);
      read_shown(tag);
      break;
    }
    case 1: { // move by
      const MODEL_tag_t tag = in.tag();
      const double dx = in.coordinate(), dy = in.coordinate();
      touch(tag);
      DSS_move_object(tag, dx, dy);
      read_shown(tag);
      break;
    }
    case 2: {
      const MODEL_tag_t tag = in.tag();
      touch(tag);
      MODEL_delete_object(tag);
      read_shown(tag);
      break;
    }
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
      brute_force(&expected);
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
      brute_force(&expected);
      compare(expected);
      break;
    }
    default:
      if (turns == MAX_TURNS)
        break;
      ++turns;
      g_kept.rotated = true;
      DSS_VIEW_rotate(VIEW);
      read_all_shown();
      break;
    }
    check_map();
  }
  check_shown();
  SEL__free_context_lists(&context);
  return 0;
}
