// The drawing libraries' answers about the pieces of their objects, read
// from the pieces the model file gave.
#include "object_pieces_internal.h"
#include "modeldoc/geometry/analysis_objects.h"

#include <algorithm>
#include <cmath>

namespace {

using pieces::piece_s;
using pieces::record_s;

// Shared empty list returned for a missing record or key, so callers can always hold a reference.
const std::vector<piece_s> NONE;

// Returns null when the statement has no records or the tag has none for it.
const record_s *find(int statement, MODEL_tag_t tag) {
  const auto &records = pieces::current().records;
  const auto by = records.find(statement);
  if (by == records.end())
    return nullptr;
  const auto at = by->second.find(tag);
  return at == by->second.end() ? nullptr : &at->second;
}

// Every value given for a key, in file order.
const std::vector<piece_s> &all(const record_s *r, int statement, const char *key) {
  // No record yields the empty list.
  if (r == nullptr)
    return NONE;
  const int k = pieces::key_of(statement, key);
  // Also covers a record whose by_key was never sized.
  return k < 0 || static_cast<std::size_t>(k) >= r->by_key.size() ? NONE
                                                                 : r->by_key[static_cast<std::size_t>(k)];
}
const std::vector<piece_s> &all(int statement, MODEL_tag_t tag, const char *key) {
  return all(find(statement, tag), statement, key);
}
// The first value given for the key, or null when none.
const piece_s *first(int statement, MODEL_tag_t tag, const char *key) {
  const auto &given = all(statement, tag, key);
  return given.empty() ? nullptr : &given.front();
}
// The n-th value of a key counted from 1.
const piece_s *nth(int statement, MODEL_tag_t tag, const char *key, int n) {
  // n out of range, including 0, gives null.
  const auto &given = all(statement, tag, key);
  return n < 1 || static_cast<std::size_t>(n) > given.size() ? nullptr
                                                             : &given[static_cast<std::size_t>(n - 1)];
}
// Fails when the piece is missing or holds fewer than n numbers. The output is untouched on
// failure, so callers pre-fill defaults.
bool copy_numbers(const piece_s *p, double *out, std::size_t n) {
  if (p == nullptr || p->numbers.size() < n)
    return false;
  std::copy_n(p->numbers.begin(), n, out);
  return true;
}
// Four corners of three coordinates, read row by row from 12 numbers.
bool copy_box(const piece_s *p, double box[4][3]) { return copy_numbers(p, &box[0][0], 12); }

// Set and read only through TOL_FEAT_set_in_tolerancing and TOL_FEAT_in_tolerancing.
bool g_in_tolerancing = false;
// Null until SMSP_register_calc_distance_fn is called.
SMSP_distance_fn_t g_distance_fn = nullptr;

} // namespace

// True for a tool path with events, an annotation with leaders, an object with analysis lines, or
// any tag with a record under any statement.
bool MODEL_has_pieces(MODEL_tag_t object) {
  const auto &store = pieces::current();
  if (store.events.count(object) != 0 || store.leaders.count(object) != 0 || ANALYSIS_has_lines(object))
    return true;
  return std::any_of(store.records.begin(), store.records.end(),
                     [&](const auto &by) { return by.second.count(object) != 0; });
}

// ---- Annotations --------------------------------------------------------------

int es2682(MODEL_tag_t annotation, int k) {
  // k 1, 2 or 3 counts the annotation's line, arc or text pieces. Any other k answers 0.
  static constexpr const char *KINDS[] = {"line", "arc", "text"};
  if (k < 1 || k > 3)
    return 0;
  return static_cast<int>(all(pieces::ANNOTATION, annotation, KINDS[k - 1]).size());
}

// A missing origin gives (0, 0, 0) and false.
bool ANN_ask_origin(MODEL_tag_t annotation, double origin[3]) {
  if (copy_numbers(first(pieces::ANNOTATION, annotation, "origin"), origin, 3))
    return true;
  std::fill_n(origin, 3, 0.0);
  return false;
}

// A line's numbers are x, y pairs, and its segments number one less than its points. Eight numbers
// make 4 points and 3 segments. Because "line" needs at least 4 numbers, a given line has at least
// one segment.
int ANN_LINE_ask_segment_count(MODEL_tag_t annotation, int line) {
  const piece_s *p = nth(pieces::ANNOTATION, annotation, "line", line);
  return p == nullptr ? 0 : static_cast<int>(p->numbers.size() / 2) - 1;
}

// Segment k runs from point k to point k + 1, which are numbers 2(k-1) to 2(k-1)+3. Segment 2 is
// numbers[2..5].
bool ANN_LINE_ask_end_points(MODEL_tag_t annotation, int line, int segment, double ends[4]) {
  const piece_s *p = nth(pieces::ANNOTATION, annotation, "line", line);
  if (p == nullptr || segment < 1 || segment > static_cast<int>(p->numbers.size() / 2) - 1)
    return false;
  std::copy_n(p->numbers.begin() + 2 * (segment - 1), 4, ends);
  return true;
}

// An arc holds centre x, y and radius, then one start, end angle pair per segment. Seven numbers
// make 2 segments.
int ANN_ARC_ask_segment_count(MODEL_tag_t annotation, int arc) {
  const piece_s *p = nth(pieces::ANNOTATION, annotation, "arc", arc);
  return p == nullptr ? 0 : static_cast<int>((p->numbers.size() - 3) / 2);
}

bool ANN_ARC_ask_center(MODEL_tag_t annotation, int arc, double centre[2]) {
  return copy_numbers(nth(pieces::ANNOTATION, annotation, "arc", arc), centre, 2);
}

double ANN_ARC_ask_radius(MODEL_tag_t annotation, int arc) {
  const piece_s *p = nth(pieces::ANNOTATION, annotation, "arc", arc);
  // Safe to index, because an arc piece holds at least 5 numbers.
  return p == nullptr ? 0.0 : p->numbers[2];
}

// Segment k's angles are numbers 3 + 2(k-1) and the next. Segment 1 is numbers[3..4].
bool ANN_ARC_ask_angles_of_segment(MODEL_tag_t annotation, int arc, int segment, double angles[2]) {
  const piece_s *p = nth(pieces::ANNOTATION, annotation, "arc", arc);
  if (p == nullptr || segment < 1 || segment > static_cast<int>((p->numbers.size() - 3) / 2))
    return false;
  std::copy_n(p->numbers.begin() + 3 + 2 * (segment - 1), 2, angles);
  return true;
}

// A text piece holds exactly 4 numbers. The fourth also goes to *height when height is not null.
bool es_ftn_ask_txtbl1_data(MODEL_tag_t annotation, int block, ANN_text_block_s *data,
                            double *height) {
  const piece_s *p = nth(pieces::ANNOTATION, annotation, "text", block);
  if (p == nullptr)
    return false;
  *data = ANN_text_block_s{{p->numbers[0], p->numbers[1]}, p->numbers[2], p->numbers[3]};
  if (height != nullptr)
    *height = p->numbers[3];
  return true;
}

// Corners run from the block's corner across width, then up height. Corner (1, 2), width 3 and
// height 4 give (1,2), (4,2), (4,6), (1,6).
void DIM__compute_box_corners(const ANN_text_block_s *b, double corners[4][2]) {
  const double x0 = b->corner[0], y0 = b->corner[1];
  const double x1 = x0 + b->width, y1 = y0 + b->height;
  const double c[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  std::copy_n(&c[0][0], 8, &corners[0][0]);
}

bool ANN_USRSYM_is_sbf(MODEL_tag_t symbol) {
  return first(pieces::ANNOTATION, symbol, "sbf") != nullptr;
}

// Each pick point is the x, y offset given, added to origin, with origin's z. At most `room` are
// written, but the full count is returned, so a caller can see its array was short.
int ANN_USRSYM_ask_pick_points(MODEL_tag_t symbol, const double origin[3], double (*points)[3],
                               int room) {
  const auto &given = all(pieces::ANNOTATION, symbol, "pickpoint");
  const int n = static_cast<int>(given.size());
  for (int i = 0; i < std::min(n, room); ++i) {
    points[i][0] = origin[0] + given[static_cast<std::size_t>(i)].numbers[0];
    points[i][1] = origin[1] + given[static_cast<std::size_t>(i)].numbers[1];
    points[i][2] = origin[2];
  }
  return n;
}

struct ANN_symbol_data_s {
  std::vector<MODEL_tag_t> members;
  std::vector<MODEL_tag_t> notes;
};

// Always succeeds. A symbol without a record gets empty lists. The caller owns *data and must
// release it with ANN_SYMBOL_free_symbol_data.
bool ANN_SYMBOL_ask_symbol_data(MODEL_tag_t symbol, ANN_symbol_data_s **data) {
  auto *d = new ANN_symbol_data_s;
  for (const piece_s &p : all(pieces::ANNOTATION, symbol, "member"))
    d->members.push_back(p.tag);
  for (const piece_s &p : all(pieces::ANNOTATION, symbol, "note"))
    d->notes.push_back(p.tag);
  *data = d;
  return true;
}
void ANN_SYMBOL_free_symbol_data(ANN_symbol_data_s *data) { delete data; }
int ANN_SYMBOL_ask_member_count(const ANN_symbol_data_s *d) {
  return d == nullptr ? 0 : static_cast<int>(d->members.size());
}
// Indices count from 0. Anything out of range, or a null d, answers tag 0.
MODEL_tag_t ANN_SYMBOL_ask_member(const ANN_symbol_data_s *d, int i) {
  return d == nullptr || i < 0 || i >= ANN_SYMBOL_ask_member_count(d) ? 0 : d->members[static_cast<std::size_t>(i)];
}
int ANN_SYMBOL_ask_text_note_count(const ANN_symbol_data_s *d) {
  return d == nullptr ? 0 : static_cast<int>(d->notes.size());
}
MODEL_tag_t ANN_SYMBOL__ask_text_note_tag(const ANN_symbol_data_s *d, int i) {
  return d == nullptr || i < 0 || i >= ANN_SYMBOL_ask_text_note_count(d) ? 0 : d->notes[static_cast<std::size_t>(i)];
}

int ANNOT_ask_leader_count(MODEL_tag_t annotation) {
  const auto &leaders = pieces::current().leaders;
  const auto at = leaders.find(annotation);
  return at == leaders.end() ? 0 : static_cast<int>(at->second.size());
}

// Calls fn once per leader, in the order the leaders were first read.
void ANNOT_for_all_leaders(MODEL_tag_t annotation, ANNOT_leader_fn_t fn, void *data) {
  const auto &leaders = pieces::current().leaders;
  const auto at = leaders.find(annotation);
  if (at == leaders.end())
    return;
  for (MODEL_tag_t leader : at->second)
    fn(leader, data);
}

// Points are x, y, z triples, passed to fn as pointers to consecutive pairs. `i + 5 < size`
// ensures the second point is complete. Nine numbers give the pairs (0,3) and (3,6).
void LEADER_for_all_segments(MODEL_tag_t leader, LEADER_segment_fn_t fn, void *data) {
  const piece_s *p = first(pieces::LEADER, leader, "points");
  if (p == nullptr)
    return;
  for (std::size_t i = 0; i + 5 < p->numbers.size(); i += 3)
    fn(&p->numbers[i], &p->numbers[i + 3], data);
}

bool ANNOT_ask_box(MODEL_tag_t object, double box[4][3]) {
  return copy_box(first(pieces::ANNOTATION, object, "box"), box);
}

// index counts from 1, and an annotation holds at most two extra lines.
bool ANNOT_ask_additional_line(MODEL_tag_t annotation, int index, double ends[2][3]) {
  return copy_numbers(nth(pieces::ANNOTATION, annotation, "extraline", index), &ends[0][0], 6);
}

int ANNOT_GROUP_ask_member_count(MODEL_tag_t group) {
  return static_cast<int>(all(pieces::ANNOTATION, group, "member").size());
}
// index counts from 0 here and is shifted for nth, which counts from 1.
MODEL_tag_t ANNOT_GROUP_ask_member(MODEL_tag_t group, int index) {
  const piece_s *p = nth(pieces::ANNOTATION, group, "member", index + 1);
  return p == nullptr ? 0 : p->tag;
}

// ---- Text objects -----------------------------------------------------------------

int kj200(MODEL_tag_t text) {
  // A text without "kind" answers 1.
  const piece_s *p = first(pieces::TEXTOBJ, text, "kind");
  return p == nullptr ? 1 : static_cast<int>(p->numbers[0]);
}
double kj201(MODEL_tag_t text) {
  const piece_s *p = first(pieces::TEXTOBJ, text, "angle");
  return p == nullptr ? 0.0 : p->numbers[0];
}
// Missing "char" numbers answer 0 for all three.
void kj202(MODEL_tag_t text, double *width, double *height, double *gap) {
  double c[3] = {0, 0, 0};
  copy_numbers(first(pieces::TEXTOBJ, text, "char"), c, 3);
  *width = c[0];
  *height = c[1];
  *gap = c[2];
}
// depth answers 0 when missing. The result says whether corners were given; corners is untouched
// when not.
bool es1323(MODEL_tag_t text, double *depth, double corners[4][2]) {
  const piece_s *d = first(pieces::TEXTOBJ, text, "depth");
  *depth = d == nullptr ? 0.0 : d->numbers[0];
  return copy_numbers(first(pieces::TEXTOBJ, text, "corners"), &corners[0][0], 8);
}

// The text's lines are separated by '|'; positions count from 4, as the
// text is stored behind a header of that length.
int es1321(MODEL_tag_t text, int position) {
  constexpr int HEADER = 4;
  const piece_s *p = first(pieces::TEXTOBJ, text, "text");
  if (p == nullptr || position < HEADER)
    return 0;
  // For text "ab|cde": position 4 gives 2, position 6 starts on the '|' and gives 0, position 7
  // gives 3.
  const std::size_t from = static_cast<std::size_t>(position - HEADER);
  if (from >= p->text.size())
    return 0;
  const std::size_t end = p->text.find('|', from);
  return static_cast<int>((end == std::string::npos ? p->text.size() : end) - from);
}

// ---- Frames and tolerance features ----------------------------------------------------

bool FCF_ask_frame_box(MODEL_tag_t fcf, double box[4][3]) { return ANNOT_ask_box(fcf, box); }

// A frame's application texts are the "apptext" tags of the annotation record with the frame's
// tag.
void FCF_for_all_app_text(MODEL_tag_t fcf, FCF_text_fn_t fn, void *data) {
  for (const piece_s &p : all(pieces::ANNOTATION, fcf, "apptext"))
    fn(p.tag, data);
}

// A feature without "kind" answers TOL_FEAT_OTHER_INSTANCE.
int TOL_FEAT_ask_instance_kind(MODEL_tag_t feature) {
  const piece_s *p = first(pieces::TOLFEAT, feature, "kind");
  return p == nullptr ? TOL_FEAT_OTHER_INSTANCE : static_cast<int>(p->numbers[0]);
}
// Each flag is true when its number is nonzero. A missing "shows" makes all three false.
void TOL_FEAT_ask_display(MODEL_tag_t feature, bool *first_box, bool *second_box, bool *items) {
  double s[3] = {0, 0, 0};
  copy_numbers(first(pieces::TOLFEAT, feature, "shows"), s, 3);
  *first_box = s[0] != 0;
  *second_box = s[1] != 0;
  *items = s[2] != 0;
}
// which == 1 selects the first box, and any other value the second.
bool TOL_FEAT_ask_box(MODEL_tag_t feature, int which, double box[4][3]) {
  return copy_box(first(pieces::TOLFEAT, feature, which == 1 ? "box1" : "box2"), box);
}
int TOL_FEAT_ask_item_box_count(MODEL_tag_t feature) {
  return static_cast<int>(all(pieces::TOLFEAT, feature, "itembox").size());
}
// index counts from 0 here and is shifted for nth, which counts from 1.
bool TOL_FEAT_ask_item_box(MODEL_tag_t feature, int index, double box[4][3]) {
  return copy_box(nth(pieces::TOLFEAT, feature, "itembox", index + 1), box);
}

namespace {
// Visits tags in file order and stops as soon as fn returns true.
void visit_tags(MODEL_tag_t feature, const char *key, TOL_FEAT_tag_fn_t fn, void *data) {
  for (const piece_s &p : all(pieces::TOLFEAT, feature, key))
    if (fn(p.tag, data))
      return;
}
} // namespace

void TOL_FEAT__for_all_fcf_instances(MODEL_tag_t f, TOL_FEAT_tag_fn_t fn, void *data) {
  visit_tags(f, "fcf", fn, data);
}
void TOL_FEAT__for_all_dim_instances(MODEL_tag_t f, TOL_FEAT_tag_fn_t fn, void *data) {
  visit_tags(f, "dim", fn, data);
}
void TOL_FEAT_visit_members(MODEL_tag_t f, TOL_FEAT_tag_fn_t fn, void *data) {
  visit_tags(f, "member", fn, data);
}
MODEL_tag_t TOL_FEAT_ask_annotation(MODEL_tag_t f) {
  const piece_s *p = first(pieces::TOLFEAT, f, "annotation");
  return p == nullptr ? 0 : p->tag;
}
MODEL_tag_t TOL_FEAT_ask_table(MODEL_tag_t f) {
  const piece_s *p = first(pieces::TOLFEAT, f, "table");
  return p == nullptr ? 0 : p->tag;
}
int TOL_FEAT_ask_ident_kind(MODEL_tag_t f) {
  const piece_s *p = first(pieces::TOLFEAT, f, "identkind");
  return p == nullptr ? 0 : static_cast<int>(p->numbers[0]);
}
// True when "showinfo" is absent or nonzero.
bool TOL_FEAT_ask_show_feat_info(MODEL_tag_t f) {
  const piece_s *p = first(pieces::TOLFEAT, f, "showinfo");
  return p == nullptr || p->numbers[0] != 0;
}
// Adds the feature's offset to each of the four corners. Without an offset the box is unchanged.
void TOL_FEAT__translate_box(double box[4][3], MODEL_tag_t f) {
  double offset[3] = {0, 0, 0};
  copy_numbers(first(pieces::TOLFEAT, f, "offset"), offset, 3);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k)
      box[i][k] += offset[k];
}
// Answers false for any arguments.
bool TOL_FEAT_v18_qrm_proj_error_recover(int, const char *, MODEL_tag_t) { return false; }
bool TOL_FEAT_in_tolerancing() { return g_in_tolerancing; }
void TOL_FEAT_set_in_tolerancing(bool on) { g_in_tolerancing = on; }

// ---- Tabular notes ----------------------------------------------------------------------

bool TABNOT_ask_section_margin(MODEL_tag_t note, double *margin) {
  // margin is untouched when no margin was given.
  return copy_numbers(first(pieces::TABNOTE, note, "margin"), margin, 1);
}
bool TABNOT_ask_origin(MODEL_tag_t note, double origin[3]) {
  return copy_numbers(first(pieces::TABNOTE, note, "origin"), origin, 3);
}
// Both sizes answer 0 when "size" is missing. The result says whether it was given.
bool TABNOT_ask_sizes(MODEL_tag_t note, double *size1, double *size2) {
  double s[2] = {0, 0};
  const bool given = copy_numbers(first(pieces::TABNOTE, note, "size"), s, 2);
  *size1 = s[0];
  *size2 = s[1];
  return given;
}

// ---- Facet bodies --------------------------------------------------------------------------

namespace {
// The vertices of a body, both forms, made once per model and body.
struct vertex_cache_s {
  // The cache is valid only for a store with this generation.
  std::uint64_t generation = 0;
  std::unordered_map<MODEL_tag_t, std::vector<double>> doubles;
  std::unordered_map<MODEL_tag_t, std::vector<float>> floats;
  std::unordered_map<MODEL_tag_t, std::vector<int>> triangles;
};
vertex_cache_s g_vertices;

// The cache is emptied when the store's generation changes or more than 4096 bodies are cached. A
// body's vertex pieces are joined in file order. Its triangle indices are cast to int, which is
// exact because check and number_list keep them whole.
void fill_cache(MODEL_tag_t body) {
  if (g_vertices.generation != pieces::current().generation ||
      g_vertices.doubles.size() + g_vertices.floats.size() > 4096) {
    g_vertices = vertex_cache_s{};
    g_vertices.generation = pieces::current().generation;
  }
  // A body already built, in either form, is not rebuilt.
  if (g_vertices.doubles.count(body) != 0 || g_vertices.floats.count(body) != 0)
    return;
  std::vector<double> v;
  for (const piece_s &p : all(pieces::FACETS, body, "vertices"))
    v.insert(v.end(), p.numbers.begin(), p.numbers.end());
  std::vector<int> t;
  for (const piece_s &p : all(pieces::FACETS, body, "triangles"))
    for (double index : p.numbers)
      t.push_back(static_cast<int>(index));
  g_vertices.triangles[body] = std::move(t);
  // The "float" flag stores vertices narrowed to float; otherwise they stay double.
  if (first(pieces::FACETS, body, "float") != nullptr)
    g_vertices.floats[body] = std::vector<float>(v.begin(), v.end());
  else
    g_vertices.doubles[body] = std::move(v);
}
} // namespace

// Exactly one of *floats and *doubles is set, and count is numbers / 3. The pointers stay valid
// until a later fill_cache empties the cache.
bool FACET_ask_vertices(MODEL_tag_t body, const float **floats, const double **doubles,
                        int *count) {
  *floats = nullptr;
  *doubles = nullptr;
  *count = 0;
  if (all(pieces::FACETS, body, "vertices").empty())
    return false;
  fill_cache(body);
  if (const auto f = g_vertices.floats.find(body); f != g_vertices.floats.end()) {
    *floats = f->second.data();
    *count = static_cast<int>(f->second.size() / 3);
  } else {
    // Present, because fill_cache just stored the body in one of the two maps.
    const auto &d = g_vertices.doubles[body];
    *doubles = d.data();
    *count = static_cast<int>(d.size() / 3);
  }
  return true;
}

// Answers nothing unless the body has vertices. True only when at least one full triangle exists.
bool FACET_ask_triangles(MODEL_tag_t body, const int **indices, int *count) {
  *indices = nullptr;
  *count = 0;
  if (all(pieces::FACETS, body, "vertices").empty())
    return false;
  fill_cache(body);
  const auto &t = g_vertices.triangles[body];
  *indices = t.data();
  *count = static_cast<int>(t.size() / 3);
  return *count > 0;
}

// value is untouched when no bound was given.
bool BBOX_ask_box(MODEL_tag_t body, double *value) {
  return copy_numbers(first(pieces::FACETS, body, "bound"), value, 1);
}

MODEL_tag_t DMV_facet_ask_facet_model_of_solid(MODEL_tag_t solid) {
  const piece_s *p = first(pieces::FACETS, solid, "facetmodel");
  return p == nullptr ? 0 : p->tag;
}

// ---- Tool paths --------------------------------------------------------------------------------

namespace {
// Converted events per path, kept while the store's generation is unchanged.
struct event_cache_s {
  std::uint64_t generation = 0;
  std::unordered_map<MODEL_tag_t, std::vector<PATH_event_s>> paths;
};
event_cache_s g_events;

// Converts a path's event records once, in file order. Returns null for a path without events. The
// cache is emptied when the generation changes or it holds more than 4096 paths.
const std::vector<PATH_event_s> *events_of(MODEL_tag_t path) {
  const auto &store = pieces::current();
  if (g_events.generation != store.generation || g_events.paths.size() > 4096) {
    g_events = event_cache_s{};
    g_events.generation = store.generation;
  }
  if (const auto at = g_events.paths.find(path); at != g_events.paths.end())
    return &at->second;
  const auto given = store.events.find(path);
  if (given == store.events.end())
    return nullptr;
  auto &out = g_events.paths[path];
  out.reserve(given->second.size());
  for (const record_s &r : given->second) {
    PATH_event_s e{};
    // Copies from the first piece of key, if any. Fails when the key is missing.
    auto numbers = [&](const char *key, double *to, std::size_t n) {
      return copy_numbers(all(&r, pieces::EVENT, key).empty() ? nullptr
                                                              : &all(&r, pieces::EVENT, key).front(),
                          to, n);
    };
    double motion = 0;
    numbers("motion", &motion, 1);
    e.motion = static_cast<int>(motion);
    numbers("tip", e.tip, 3);
    // Without "contact", the contact point equals the tip.
    if (!numbers("contact", e.contact, 3))
      std::copy_n(e.tip, 3, e.contact);
    numbers("delta", e.delta, 3);
    numbers("centre", e.centre, 3);
    // e is zero-initialised, so a missing axis becomes (0, 0, 1).
    if (!numbers("axis", e.axis, 3))
      e.axis[2] = 1;
    // Events are shown unless flagged "hidden", and in the index unless flagged "outside".
    e.shown = all(&r, pieces::EVENT, "hidden").empty();
    e.in_index = all(&r, pieces::EVENT, "outside").empty();
    out.push_back(e);
  }
  return &out;
}
} // namespace

int PTHDSP_ask_event_count(MODEL_tag_t path) {
  const auto *events = events_of(path);
  return events == nullptr ? 0 : static_cast<int>(events->size());
}
const PATH_event_s *PTHDSP_ask_event(MODEL_tag_t path, int index) {
  const auto *events = events_of(path);
  return events == nullptr || index < 0 || index >= static_cast<int>(events->size())
             ? nullptr
             : &(*events)[static_cast<std::size_t>(index)];
}
// Answers 0 when the path has any event, else -1.
int PTHDSP_ask_first_event(MODEL_tag_t path) { return PTHDSP_ask_event_count(path) > 0 ? 0 : -1; }

// direction 0 searches from event itself. A positive direction searches from the next event, a
// negative one from the previous. Hidden events are skipped, and -1 means none. With shown flags
// [yes, no, yes], a step forward from 0 gives 2, and a step back from 2 gives 0.
int PTHDSP_step(MODEL_tag_t path, int event, int direction) {
  const auto *events = events_of(path);
  if (events == nullptr || event < 0 || event >= static_cast<int>(events->size()))
    return -1;
  const int n = static_cast<int>(events->size());
  int at = direction == 0 ? event : event + (direction > 0 ? 1 : -1);
  const int step = direction < 0 ? -1 : 1;
  for (; at >= 0 && at < n; at += step)
    if ((*events)[static_cast<std::size_t>(at)].shown)
      return at;
  return -1;
}

bool PTHDSP__initial_tool_position(MODEL_tag_t path, double position[3]) {
  return copy_numbers(first(pieces::TOOLPATH, path, "start"), position, 3);
}
bool PTHDSP_is_measured_at_contact(MODEL_tag_t path) {
  return first(pieces::TOOLPATH, path, "contact") != nullptr;
}

// ---- Routing ----------------------------------------------------------------------------------------

bool ES_ROUTE_ask_rcp_position(MODEL_tag_t point, double position[3]) {
  return copy_numbers(first(pieces::ROUTE, point, "position"), position, 3);
}
bool ES_ROUTE_ask_anchor_position(MODEL_tag_t anchor, double position[3]) {
  return ES_ROUTE_ask_rcp_position(anchor, position);
}
// Fails unless a position is given. Missing align, rotate or lengths are left as ROUTE_port_s{}
// sets them.
bool ROUTE_ask_port(MODEL_tag_t port, ROUTE_port_s *d) {
  *d = ROUTE_port_s{};
  if (!copy_numbers(first(pieces::ROUTE, port, "position"), d->position, 3))
    return false;
  copy_numbers(first(pieces::ROUTE, port, "align"), d->align, 3);
  copy_numbers(first(pieces::ROUTE, port, "rotate"), d->rotate, 3);
  d->rotate_flag = first(pieces::ROUTE, port, "rotateflag") != nullptr ? 1 : 0;
  double lengths[2] = {0, 0};
  copy_numbers(first(pieces::ROUTE, port, "lengths"), lengths, 2);
  d->align_length = lengths[0];
  d->rotate_length = lengths[1];
  return true;
}
// Answers 0 with the guide curve when one is given, else 1 with *curve set to 0.
int ES_ROUTE_ask_segment_guide_crv(MODEL_tag_t segment, MODEL_tag_t *curve) {
  const piece_s *p = first(pieces::ROUTE, segment, "guide");
  *curve = p == nullptr ? 0 : p->tag;
  return p == nullptr ? 1 : 0;
}

// ---- Cable joints -------------------------------------------------------------------------------------

bool KMC_ask_cable_jnt_atten_point(MODEL_tag_t joint, double points[2][3]) {
  return copy_numbers(first(pieces::CABLE, joint, "points"), &points[0][0], 6);
}

// ---- Occurrences and parts -----------------------------------------------------------------

void OCC_transform_point(MODEL_tag_t, double[3]) {}
// Answers 1.0 for any part.
double PART_ask_mx_scale_factor(MODEL_tag_t) { return 1.0; }

// ---- Registered distances ----------------------------------------------------------------------------

void SMSP_register_calc_distance_fn(SMSP_distance_fn_t fn) { g_distance_fn = fn; }
// Answers the most recently registered function, or null before any registration.
SMSP_distance_fn_t SMSP_ask_register_calc_distance_fn() { return g_distance_fn; }
