// Sections: the rules a section took, their members, its output in chain
// order and the points added to it. Every change is journaled as the
// section's state before it, so rolling back to a mark restores it.
#include "featmodel/sc/sections.h"
#include "featmodel/sc/collectors.h"
#include "sc_internal.h"

#include <cmath>
#include <map>
#include <memory>
#include <unordered_set>

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/point_collection.h"

// Records what one addition brought to a section: either the sorted collector made from the added
// rules, or a single point, together with the tolerances in force.
struct SC_collector_use_s {
  SC_tag_t tag = 0;
  SC_tag_t chained = 0; // the sorted collector of the rules it brought
  SC_tag_t point = 0;   // or the point it brought
  double tolerance = 0;
  double section_tolerance = 0;
  std::uint8_t setting = 0;
};

// Everything that changes sits in `state`. Journaling a copy of it before a change and assigning
// the copy back later restores the section whole. tag and part never change after creation.
struct SC_section_s {
  SC_tag_t tag = 0;
  SC_tag_t part = 0;
  struct state_s {
    std::vector<scm::rule_s> rules;
    // members[i] belongs to rules[i]. Every removal keeps the two vectors the same length and in
    // the same order.
    std::vector<std::vector<SC_tag_t>> members; // what each rule brought
    std::vector<SC_tag_t> output;
    std::vector<SC_tag_t> points;
    // Held by shared_ptr so that a journaled copy of the state and the live state can hold the
    // same use.
    std::vector<std::shared_ptr<SC_collector_use_s>> uses;
    double distance = 0, chaining = 0, angle = 0;
    bool hidden = false;
    bool sorts = true;
    bool first = false, second = false;
  } state;
};

namespace {

using point_t = std::array<double, 3>;

// Owns every section by tag. `skipping` counts nested SC_skip_sorting calls, and loose_uses owns
// point uses until a section adds them.
struct sections_s {
  std::map<SC_tag_t, std::unique_ptr<SC_section_s>> by_tag;
  int skipping = 0;
  std::vector<std::unique_ptr<SC_collector_use_s>> loose_uses; // made, unadded
};
sections_s g_sections;

// Tolerances must be finite and not negative, so NaN and infinity are refused.
bool good_value(double v) { return std::isfinite(v) && v >= 0; }

// Journals the section's state as it is now.
void before_change(SC_section_s *section) {
  // Captures the tag rather than the pointer. A take-back for a section deleted in the meantime
  // finds nothing and does nothing.
  scm::log_change([tag = section->tag, before = section->state] {
    if (SC_section_s *s = SC_section_of_tag(tag))
      s->state = before;
  });
}

bool point_coordinates(SC_tag_t point, double out[3]) {
  return JA_POINT_ask_coordinates(point, out) || ES_ask_coordinates_of_point(point, out);
}

// The output again from the rules' members (each once, in rule order) and
// the points, sorted into chains unless sorting is off.
void rebuild(SC_section_s *section) {
  auto &st = section->state;
  std::vector<SC_tag_t> curves;
  std::unordered_set<SC_tag_t> seen;
  // The same seen set filters the points below, so a point that is also a curve member is listed
  // only once.
  for (const auto &members : st.members)
    for (SC_tag_t m : members)
      if (seen.insert(m).second)
        curves.push_back(m);
  // Sorting needs two or more curves. If SC_sort_wireframes fails, the curves stay in rule order;
  // otherwise the loops are flattened wireframe by wireframe.
  if (st.sorts && !SC_is_sorting_skipped() && curves.size() > 1) {
    std::vector<SC_sort_loop_s> loops;
    if (SC_sort_wireframes(static_cast<int>(curves.size()), curves.data(), st.chaining, false, &loops) == 0) {
      curves.clear();
      for (const SC_sort_loop_s &loop : loops)
        for (const SC_sort_wireframe_s &w : loop.wireframes)
          curves.push_back(w.tag);
    }
  }
  // Points always come after the curves, unsorted and in the order they were added.
  st.output = curves;
  for (SC_tag_t p : st.points)
    if (seen.insert(p).second)
      st.output.push_back(p);
}

// Cuts the output to the stretch between the members nearest the limit points.
void cut_at_limits(SC_section_s *section, SC_tag_t start_limit, SC_tag_t end_limit) {
  auto &out = section->state.output;
  // Gives the index of the output entry that has a polyline point nearest the limit. It gives -1
  // for no limit, for a limit without coordinates, or when no entry has polyline points.
  auto nearest = [&](SC_tag_t limit) -> long {
    double p[3];
    if (limit == 0 || !point_coordinates(limit, p))
      return -1;
    long best = -1;
    double best_d = HUGE_VAL;
    for (std::size_t i = 0; i < out.size(); ++i)
      for (const point_t &q : scm::polyline(out[i]))
        if (const double d = scm::distance(p, q.data()); d < best_d) {
          best_d = d;
          best = static_cast<long>(i);
        }
    return best;
  };
  long from = nearest(start_limit), to = nearest(end_limit);
  // With neither limit found, the output is left whole. A missing limit stands for that end of the
  // output, and limits in reverse order are swapped. With output a,b,c,d, a start nearest c and no
  // end keeps c,d; a start nearest c and an end nearest a keeps a,b,c.
  if (from < 0 && to < 0)
    return;
  if (from < 0)
    from = 0;
  if (to < 0)
    to = static_cast<long>(out.size()) - 1;
  if (from > to)
    std::swap(from, to);
  std::vector<SC_tag_t> kept(out.begin() + from, out.begin() + to + 1);
  // Members outside the kept stretch are dropped from every rule, but the rules' inputs stay as
  // given. After a cut, a rule's input and its members can therefore differ.
  for (auto &members : section->state.members) {
    std::vector<SC_tag_t> left;
    for (SC_tag_t m : members)
      if (std::find(kept.begin(), kept.end(), m) != kept.end())
        left.push_back(m);
    members = left;
  }
  out = kept;
}

// The rule standing for the members one rule has left.
scm::rule_s rule_of_members(const std::vector<SC_tag_t> &members) {
  QJ_SC_input_data_s in{};
  SC_init_input_data(0, &in);
  // The input points into `members`, but rule_s deep-copies it on construction, so the returned
  // rule does not depend on `members` afterwards.
  in.entities = {static_cast<int>(members.size()), members.data()};
  // The kind is chosen from the first member alone: edges give a dumb-edges rule, and anything
  // else, or an empty list, gives a dumb-curves rule.
  const bool edges = !members.empty() && scm::is_edge(members.front());
  return scm::rule_s(edges ? SC_EDGE_DUMB_EDGES : SC_CURVE_DUMB_CURVES, &in);
}

bool remove_member(SC_section_s *section, SC_tag_t entity) {
  auto &st = section->state;
  bool found = false;
  // Each rule holding the entity loses one occurrence of it. That rule is then replaced by an
  // explicit list of what remains, so its original input is no longer kept.
  for (std::size_t r = 0; r < st.members.size(); ++r) {
    auto &members = st.members[r];
    const auto at = std::find(members.begin(), members.end(), entity);
    if (at == members.end())
      continue;
    members.erase(at);
    st.rules[r] = rule_of_members(members);
    found = true;
  }
  // Only the first occurrence in the points list is removed.
  const auto p = std::find(st.points.begin(), st.points.end(), entity);
  if (p != st.points.end()) {
    st.points.erase(p);
    found = true;
  }
  return found;
}

void drop_empty_rules(SC_section_s *section) {
  auto &st = section->state;
  // Walks backwards so that erasing does not shift indices still to be visited. Rules and members
  // are erased together so they stay paired.
  for (std::size_t r = st.members.size(); r-- > 0;)
    if (st.members[r].empty()) {
      st.members.erase(st.members.begin() + static_cast<long>(r));
      st.rules.erase(st.rules.begin() + static_cast<long>(r));
    }
}

// A polyline and its box, for the crossing tests.
struct piece_s {
  SC_tag_t tag;
  std::vector<point_t> points;
  double box[6];
};

} // namespace

void scm::reset_sections() { g_sections = sections_s{}; }

int SC_section_create(SC_tag_t part, double distance_tolerance, double chaining_tolerance, double angle_tolerance,
                      SC_section_s **out) {
  *out = nullptr;
  // All three tolerances are checked first. On failure *out stays null and no tag is drawn.
  if (!good_value(distance_tolerance) || !good_value(chaining_tolerance) || !good_value(angle_tolerance))
    return SC_ERR_BAD_VALUE;
  auto section = std::make_unique<SC_section_s>();
  section->tag = scm::next_tag();
  section->part = part;
  section->state.distance = distance_tolerance;
  section->state.chaining = chaining_tolerance;
  section->state.angle = angle_tolerance;
  *out = section.get();
  // The registry takes ownership. The pointer in *out stays valid until SC_section_delete or
  // reset_sections.
  g_sections.by_tag.emplace(section->tag, std::move(section));
  return 0;
}

void SC_section_delete(SC_section_s *section) {
  // Deleting is not journaled, so a later take-back for this tag finds no section.
  if (section != nullptr)
    g_sections.by_tag.erase(section->tag);
}

SC_tag_t SC_section_ask_tag(const SC_section_s *section) { return section != nullptr ? section->tag : 0; }

SC_section_s *SC_section_of_tag(SC_tag_t tag) {
  const auto at = g_sections.by_tag.find(tag);
  return at != g_sections.by_tag.end() ? at->second.get() : nullptr;
}

int SC_section__add_rules_to_section(SC_section_s *section, int count, const int *kinds,
                                     const QJ_SC_input_data_s *inputs, double chaining_tolerance,
                                     double distance_tolerance, double angle_tolerance, SC_tag_t start_limit,
                                     SC_tag_t end_limit, SC_tag_t, const double *, bool self_crossing_allowed,
                                     bool, SC_mode_t) {
  if (section == nullptr)
    return SC_ERR_NO_SECTION;
  if (count <= 0 || kinds == nullptr || inputs == nullptr)
    return SC_ERR_EMPTY_INPUT;
  if (!good_value(chaining_tolerance) || !good_value(distance_tolerance) || !good_value(angle_tolerance))
    return SC_ERR_BAD_VALUE;
  // All rules are collected before the section is touched. A collection error therefore returns
  // with the section unchanged and nothing journaled.
  std::vector<std::vector<SC_tag_t>> collected(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    if (const int error = scm::collect(kinds[i], &inputs[i], false, &collected[static_cast<std::size_t>(i)]);
        error != 0)
      return error;
  before_change(section);
  auto &st = section->state;
  std::vector<scm::rule_s> added;
  for (int i = 0; i < count; ++i) {
    // Each rule is copied twice: once into the section, and once into the list that the new use's
    // sorted collector is made from.
    st.rules.emplace_back(kinds[i], &inputs[i]);
    added.emplace_back(kinds[i], &inputs[i]);
    st.members.push_back(std::move(collected[static_cast<std::size_t>(i)]));
  }
  rebuild(section);
  // The limits cut the whole rebuilt output, including members brought by earlier additions.
  cut_at_limits(section, start_limit, end_limit);
  auto use = std::make_shared<SC_collector_use_s>();
  use->tag = scm::next_tag();
  use->chained = scm::make_sorted_collector(section->part, added, chaining_tolerance);
  use->tolerance = distance_tolerance;
  use->section_tolerance = st.distance;
  st.uses.push_back(use);
  // The crossing check runs after the rules, the cut and the use are already in place and
  // journaled. When it reports SC_ERR_SELF_INTERSECTION, only rolling back to an earlier mark
  // takes them out.
  if (!self_crossing_allowed) {
    std::vector<SC_section_crossing_s> crossings;
    SC_section_ask_self_intersections(section, &crossings);
    if (!crossings.empty())
      return SC_ERR_SELF_INTERSECTION;
  }
  return 0;
}

int SC_section__remove_all_of_intent(SC_section_s *section, SC_tag_t entity, bool, SC_mode_t) {
  if (section == nullptr)
    return SC_ERR_NO_SECTION;
  if (!SC_section_holds(section, entity))
    return SC_ERR_BAD_ENTITY;
  before_change(section);
  auto &st = section->state;
  // Empties only the last rule holding the entity, so everything that rule brought goes.
  // remove_member then takes the entity out of any other rule and out of the points.
  for (std::size_t r = st.members.size(); r-- > 0;)
    if (std::find(st.members[r].begin(), st.members[r].end(), entity) != st.members[r].end()) {
      st.members[r].clear();
      break;
    }
  remove_member(section, entity);
  drop_empty_rules(section);
  rebuild(section);
  return 0;
}

int SC_section__remove_single_section_element(SC_section_s *section, SC_tag_t entity, bool, SC_mode_t) {
  if (section == nullptr)
    return SC_ERR_NO_SECTION;
  if (!SC_section_holds(section, entity))
    return SC_ERR_BAD_ENTITY;
  before_change(section);
  remove_member(section, entity);
  drop_empty_rules(section);
  rebuild(section);
  return 0;
}

void SC_section_ask_output(const SC_section_s *section, std::vector<SC_tag_t> *objects) {
  objects->clear();
  if (section != nullptr)
    *objects = section->state.output;
}

// Judged on the output alone, so members cut away by limits count as not held. Tag 0 is never
// held.
bool SC_section_holds(const SC_section_s *section, SC_tag_t entity) {
  if (section == nullptr || entity == 0)
    return false;
  const auto &out = section->state.output;
  return std::find(out.begin(), out.end(), entity) != out.end();
}

bool SC_section_ask_element_of_entity(const SC_section_s *section, SC_tag_t entity, SC_section_element_s *element) {
  if (!SC_section_holds(section, entity))
    return false;
  const auto &points = section->state.points;
  const bool point = std::find(points.begin(), points.end(), entity) != points.end();
  *element = SC_section_element_s{entity, point ? 0 : entity, 0, false, point};
  return true;
}

void SC_section_ask_self_intersections(const SC_section_s *section, std::vector<SC_section_crossing_s> *crossings) {
  crossings->clear();
  if (section == nullptr)
    return;
  // Boxes are grown by the chaining tolerance, or by at least SLACK, so pieces that come within
  // tolerance of each other still reach the finer test.
  const double tol = std::max(section->state.chaining, scm::SLACK);
  std::vector<piece_s> pieces;
  for (SC_tag_t t : section->state.output) {
    if (scm::is_point(t))
      continue;
    // Points, and entries whose polyline has fewer than two points, take no part in the crossing
    // tests.
    piece_s p{t, scm::polyline(t), {}};
    if (p.points.size() < 2)
      continue;
    for (int k = 0; k < 3; ++k) {
      p.box[k] = HUGE_VAL;
      p.box[k + 3] = -HUGE_VAL;
    }
    for (const point_t &q : p.points)
      for (int k = 0; k < 3; ++k) {
        p.box[k] = std::min(p.box[k], q[static_cast<std::size_t>(k)] - tol);
        p.box[k + 3] = std::max(p.box[k + 3], q[static_cast<std::size_t>(k)] + tol);
      }
    pieces.push_back(std::move(p));
  }
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      const piece_s &a = pieces[i], &b = pieces[j];
      bool apart = false;
      for (int k = 0; k < 3 && !apart; ++k)
        apart = a.box[k + 3] < b.box[k] || b.box[k + 3] < a.box[k];
      if (apart)
        continue;
      // b crossing a away from where they meet end to end.
      if (SC_sort_check_self_intersection(1, &a.tag, b.tag, tol)) {
        // Where: the point of a nearest b.
        SC_section_crossing_s c{true, {0, 0, 0}};
        // Locates the crossing by trying every pair of segments and keeping the point on a's
        // segment nearest b. Each pair is tested once, so each crossing is located on the piece
        // earlier in the output.
        double best = HUGE_VAL;
        for (std::size_t x = 1; x < a.points.size(); ++x)
          for (std::size_t y = 1; y < b.points.size(); ++y) {
            point_t at{};
            const double d2 = scm::segments_distance_sq(a.points[x - 1], a.points[x], b.points[y - 1], b.points[y], &at);
            if (d2 < best) {
              best = d2;
              std::copy(at.begin(), at.end(), c.point);
            }
          }
        crossings->push_back(c);
      }
    }
}

bool SC_section_is_face_taken(const SC_section_s *section, SC_tag_t face) {
  if (section == nullptr || !scm::is_face(face))
    return false;
  // A face counts as taken only when it has edges and every one of them is in the output. A face
  // without edges is never taken.
  const std::vector<SC_tag_t> edges = scm::edges_of_face(face);
  if (edges.empty())
    return false;
  for (SC_tag_t e : edges)
    if (!SC_section_holds(section, e))
      return false;
  return true;
}

bool SC_section_can_take_curve(const SC_section_s *section, SC_tag_t curve) {
  // Only the curve's own validity is checked; what the section already holds plays no part.
  return section != nullptr && SC_CURVE_is_valid_curve(curve);
}

bool SC_section_locate_curve(const SC_section_s *section, SC_tag_t *curve, double position[3]) {
  if (curve == nullptr || !SC_section_holds(section, *curve))
    return false;
  // For a two-point polyline the position is the midpoint of its ends. Otherwise it is the middle
  // polyline point: index 2 of 5 points, or index 2 of 4.
  const std::vector<point_t> p = scm::polyline(*curve);
  if (p.empty())
    return false;
  const point_t &m = p.size() == 2 ? point_t{(p[0][0] + p[1][0]) / 2, (p[0][1] + p[1][1]) / 2, (p[0][2] + p[1][2]) / 2}
                                   : p[p.size() / 2];
  std::copy(m.begin(), m.end(), position);
  return true;
}

bool SC_section_point_test(const SC_section_s *section, const double point[3], double tolerance) {
  if (section == nullptr || point == nullptr || !good_value(tolerance))
    return false;
  for (SC_tag_t t : section->state.output) {
    const std::vector<point_t> p = scm::polyline(t);
    // Each entry is tested segment by segment. A one-point polyline is tested as a zero-length
    // segment, and an empty one is skipped.
    for (std::size_t i = 0; i + 1 < p.size() || (p.size() == 1 && i == 0); ++i) {
      const point_t &a = p[i], &b = p.size() == 1 ? p[i] : p[i + 1];
      double ab[3], ap[3];
      for (int k = 0; k < 3; ++k) {
        ab[k] = b[static_cast<std::size_t>(k)] - a[static_cast<std::size_t>(k)];
        ap[k] = point[k] - a[static_cast<std::size_t>(k)];
      }
      const double len = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
      // s is the point's projection onto the segment as a fraction of its length, clamped to 0..1
      // so the nearest point stays on the segment; a zero-length segment uses its start. For
      // a=(0,0,0), b=(2,0,0) and point (3,1,0): s=1.5 is clamped to 1, q=(2,0,0), and the distance
      // is about 1.414.
      const double s = len > 0 ? std::clamp((ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / len, 0.0, 1.0) : 0.0;
      const double q[3] = {a[0] + s * ab[0], a[1] + s * ab[1], a[2] + s * ab[2]};
      if (scm::distance(q, point) <= tolerance + scm::SLACK)
        return true;
    }
  }
  return false;
}

void SC_section_hide(SC_section_s *section) {
  // Hiding and showing are not journaled.
  if (section != nullptr)
    section->state.hidden = true;
}
void SC_section_show(SC_section_s *section) {
  if (section != nullptr)
    section->state.hidden = false;
}
bool SC_section_is_hidden(const SC_section_s *section) { return section != nullptr && section->state.hidden; }

int SC_section_clear(SC_section_s *section, bool) {
  if (section == nullptr)
    return SC_ERR_NO_SECTION;
  // Clearing is journaled, so rolling back restores the rules, members, points, output and uses.
  // The tolerances and settings are kept.
  before_change(section);
  auto &st = section->state;
  st.rules.clear();
  st.members.clear();
  st.points.clear();
  st.output.clear();
  st.uses.clear();
  return 0;
}

int SC_section_remove_set(SC_section_s *section, int count, const SC_tag_t *entities, bool) {
  if (section == nullptr)
    return SC_ERR_NO_SECTION;
  before_change(section);
  // Entities not in the section are skipped. A null list or a count of 0 still journals and
  // rebuilds.
  for (int i = 0; i < count && entities != nullptr; ++i)
    remove_member(section, entities[i]);
  drop_empty_rules(section);
  rebuild(section);
  return 0;
}

bool SC_section_sorts_itself(const SC_section_s *section) { return section != nullptr && section->state.sorts; }
void SC_section_set_sorts_itself(SC_section_s *section, bool sorts) {
  // Not journaled and no rebuild: the new setting takes effect from the next rebuild.
  if (section != nullptr)
    section->state.sorts = sorts;
}

void SC_section_ask_settings(const SC_section_s *section, bool *first, bool *second) {
  *first = section != nullptr && section->state.first;
  *second = section != nullptr && section->state.second;
}
void SC_section_set_settings(SC_section_s *section, bool first, bool second) {
  if (section == nullptr)
    return;
  before_change(section);
  section->state.first = first;
  section->state.second = second;
}
std::uint8_t SC_section_ask_setting_byte(const SC_section_s *section) {
  // The byte reflects only the first setting.
  return section != nullptr && section->state.first ? 1 : 0;
}

void SC_section_ask_tolerances(const SC_section_s *section, double *distance, double *chaining, double *angle) {
  *distance = section != nullptr ? section->state.distance : 0;
  *chaining = section != nullptr ? section->state.chaining : 0;
  *angle = section != nullptr ? section->state.angle : 0;
}

void SC_section_ask_entries_of_point(const SC_section_s *section, SC_tag_t point, std::vector<SC_tag_t> *entries) {
  // A point the section holds lists only itself; anything else gives an empty list.
  entries->clear();
  if (section != nullptr && std::find(section->state.points.begin(), section->state.points.end(), point) !=
                                section->state.points.end())
    entries->push_back(point);
}

int SC_section_ask_rule_count(const SC_section_s *section) {
  return section != nullptr ? static_cast<int>(section->state.rules.size()) : 0;
}

bool SC_section_ask_rule(const SC_section_s *section, int index, int *kind, const QJ_SC_input_data_s **input) {
  // The input pointer points into the section's state. Any change to the rules, rolling back
  // included, can leave it dangling.
  if (section == nullptr || index < 0 || index >= SC_section_ask_rule_count(section))
    return false;
  const scm::rule_s &r = section->state.rules[static_cast<std::size_t>(index)];
  *kind = r.kind;
  *input = &r.input;
  return true;
}

// Calls nest: sorting resumes only once every skip has been matched by an unskip. Extra unskips
// stop at zero.
void SC_skip_sorting() { ++g_sections.skipping; }
void SC_unskip_sorting() { g_sections.skipping = std::max(0, g_sections.skipping - 1); }
bool SC_is_sorting_skipped() { return g_sections.skipping > 0; }

void SC_section__ask_sc_uses(const SC_section_s *section, std::vector<SC_collector_use_s *> *uses) {
  uses->clear();
  if (section != nullptr)
    for (const auto &u : section->state.uses)
      uses->push_back(u.get());
}

SC_tag_t SC_collector_use__ask_chained_entity(const SC_collector_use_s *use) {
  return use != nullptr ? use->chained : 0;
}

namespace {
int add_point(SC_section_s *section, SC_tag_t point, double tolerance,
              const std::shared_ptr<SC_collector_use_s> &use) {
  double p[3];
  if (!good_value(tolerance))
    return SC_ERR_BAD_VALUE;
  if (point == 0 || !point_coordinates(point, p))
    return SC_ERR_BAD_ENTITY;
  auto &st = section->state;
  // A point is taken into an empty section, or when it lies within tolerance of either end of some
  // output entry's polyline. A rejected point returns before anything is journaled.
  bool near_end = st.output.empty();
  for (std::size_t i = 0; i < st.output.size() && !near_end; ++i) {
    const std::vector<point_t> q = scm::polyline(st.output[i]);
    near_end = !q.empty() && (scm::distance(q.front().data(), p) <= tolerance + scm::SLACK ||
                              scm::distance(q.back().data(), p) <= tolerance + scm::SLACK);
  }
  if (!near_end)
    return SC_ERR_POINT_AWAY;
  before_change(section);
  st.points.push_back(point);
  // A null use, as from JA_SECTION_add_smart_point, adds the point with no use recorded.
  if (use != nullptr)
    st.uses.push_back(use);
  rebuild(section);
  return 0;
}
} // namespace

// The use stays in loose_uses until a section adds it; the returned pointer is owned there.
SC_collector_use_s *SC_collector_use_create_for_point(SC_tag_t point, double tolerance, double section_tolerance,
                                                      std::uint8_t setting) {
  auto use = std::make_unique<SC_collector_use_s>();
  use->tag = scm::next_tag();
  use->point = point;
  use->tolerance = tolerance;
  use->section_tolerance = section_tolerance;
  use->setting = setting;
  g_sections.loose_uses.push_back(std::move(use));
  return g_sections.loose_uses.back().get();
}

int SC_section_add_collector_use(SC_section_s *section, SC_collector_use_s *use) {
  const auto at = std::find_if(g_sections.loose_uses.begin(), g_sections.loose_uses.end(), [&](const auto &u) { return u.get() == use; });
  if (at == g_sections.loose_uses.end())
    return SC_ERR_BAD_ENTITY;
  // From here the use lives only as long as something shares it. With a null section, or when
  // add_point fails, it is freed on return.
  std::shared_ptr<SC_collector_use_s> held(std::move(*at));
  g_sections.loose_uses.erase(at);
  if (section == nullptr)
    return SC_ERR_NO_SECTION;
  return add_point(section, held->point, held->tolerance, held);
}

namespace {
// `field` selects one tolerance inside the state, so one journaled path serves all three setters.
int set_tolerance(SC_tag_t tag, double value, double SC_section_s::state_s::*field) {
  SC_section_s *section = SC_section_of_tag(tag);
  if (section == nullptr)
    return SC_ERR_NO_SECTION;
  if (!good_value(value))
    return SC_ERR_BAD_VALUE;
  before_change(section);
  section->state.*field = value;
  return 0;
}
} // namespace

int JA_SECTION_set_distance_tolerance(SC_tag_t s, double v) { return set_tolerance(s, v, &SC_section_s::state_s::distance); }
int JA_SECTION_set_chaining_tolerance(SC_tag_t s, double v) { return set_tolerance(s, v, &SC_section_s::state_s::chaining); }
int JA_SECTION_set_angle_tolerance(SC_tag_t s, double v) { return set_tolerance(s, v, &SC_section_s::state_s::angle); }
// The JAX setters pass straight through to the JA ones.
int JAX_SECTION_set_distance_tolerance(SC_tag_t s, double v) { return JA_SECTION_set_distance_tolerance(s, v); }
int JAX_SECTION_set_chaining_tolerance(SC_tag_t s, double v) { return JA_SECTION_set_chaining_tolerance(s, v); }
int JAX_SECTION_set_angle_tolerance(SC_tag_t s, double v) { return JA_SECTION_set_angle_tolerance(s, v); }

int JA_SECTION_add_smart_point(SC_tag_t tag, SC_tag_t point, double tolerance) {
  SC_section_s *section = SC_section_of_tag(tag);
  if (section == nullptr)
    return SC_ERR_NO_SECTION;
  return add_point(section, point, tolerance, nullptr);
}

int POINT_create_extract(SC_tag_t tag, int, SC_tag_t point, int option, SC_tag_t *out) {
  *out = 0;
  SC_section_s *section = SC_section_of_tag(tag);
  if (section == nullptr)
    return SC_ERR_NO_SECTION;
  // Only the section's part is used. The extract is made in the point collection, and the section
  // itself is not changed.
  return JA_POINT_COLLECTION_create_point_extract(section->part, point, option, 0, out);
}
