// The library's objects by tag, the journal of their changes that the
// undo journal rolls back, and the features' curves and faces.
#include "featmodel/sc/rules.h"
#include "sc_internal.h"

#include <algorithm>
#include <unordered_set>

#include "datakeep/undo.h"
#include "modeldoc/geometry/solid_bodies.h"
#include "modeldoc/model/model.h"

namespace scm {
namespace {

// Tags of the library's objects lie above the model's and the point
// collection's.
constexpr SC_tag_t FIRST_TAG = 0x78000000u;

struct journal_s {
  std::vector<std::function<void()>> take_backs;
  std::size_t kept = 0; // saved in the undo journal: rolling back restores it
};
journal_s g_journal;
SC_tag_t g_next = FIRST_TAG;

bool any_mark() {
  for (int list : {UNDO_KV_VISIBLE_LIST, UNDO_KV_INVISIBLE_LIST}) {
    const UNDO_mark_t *marks = nullptr;
    int count = 0;
    if (UNDO_KV_ask_mark_list(list, &marks, &count) == 0 && count > 0)
      return true;
  }
  return false;
}

// Called once the journal has put `kept` back: takes back, newest first,
// every change made after it.
void taken_back() {
  while (g_journal.take_backs.size() > g_journal.kept) {
    std::function<void()> take_back = std::move(g_journal.take_backs.back());
    g_journal.take_backs.pop_back();
    take_back();
  }
}

} // namespace

void log_change(std::function<void()> take_back) {
  if (UNDO_is_backing())
    return;
  if (!any_mark()) {
    g_journal = journal_s{};
    return;
  }
  UNDO_save_bytes(&g_journal.kept, sizeof g_journal.kept);
  UNDO_set_handler(taken_back);
  g_journal.take_backs.resize(std::min(g_journal.kept, g_journal.take_backs.size()));
  g_journal.take_backs.push_back(std::move(take_back));
  g_journal.kept = g_journal.take_backs.size();
}

SC_tag_t next_tag() { return g_next++; }

void reset_objects() {
  g_journal = journal_s{};
  g_next = FIRST_TAG;
  reset_sections();
  reset_collectors();
  reset_references();
}

} // namespace scm

void SC_FACE__ask_features_of_faces(int count, const SC_tag_t *faces, std::vector<SC_tag_t> *features) {
  features->clear();
  std::unordered_set<SC_tag_t> seen;
  for (int i = 0; i < count && faces != nullptr; ++i)
    for (SC_tag_t f : CM_ask_frecs_of_face(faces[i]))
      if (seen.insert(f).second)
        features->push_back(f);
}

void SC_CURVE_ask_feature_curves(SC_tag_t feature, std::vector<SC_tag_t> *curves) {
  curves->clear();
  const auto &lists = MODEL_ask_solid_bodies().feature_curves.lists;
  const auto at = lists.find(feature);
  if (at == lists.end())
    return;
  for (SC_tag_t c : at->second)
    if (OM_is_object_alive(c))
      curves->push_back(c);
  std::sort(curves->begin(), curves->end());
}

bool SC_CURVE_is_valid_curve(SC_tag_t object) {
  const SC_tag_t proto = OCC_ask_prototype(object) != 0 ? OCC_ask_prototype(object) : object;
  if (!scm::is_curve(proto) && !scm::is_edge(proto))
    return false;
  return !SC_sort_is_curve_degenerate(proto, scm::SLACK);
}
