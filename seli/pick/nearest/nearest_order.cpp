// The rules that filter and reorder the candidate list of a pick. Every
// reordering keeps the relative order of records it does not tell apart.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "kvui/base/reports.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "seli/pick/nearest/nearest_internal.h"
#include <kvui/git.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_ui.h>

namespace sel_nearest {
namespace {

// The result holds pointers into list->objs for the slots below next_slot whose tag is not
// NULL_TAG, in list order. The reserve size uses num_objs, clamped at 0.
std::vector<SEL_selected_object_s *> records(SEL_list_s *list) {
  std::vector<SEL_selected_object_s *> out;
  out.reserve(static_cast<std::size_t>(std::max(list->num_objs, 0)));
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG)
      out.push_back(&list->objs[i]);
  return out;
}

// Most picks find one candidate or none, and such a list is in every order
// already: the ranks are not even gathered then.
bool nothing_to_order(const SEL_list_s *list) { return SEL_ask_num_objects_in_list(list) < 2; }

// Puts the list in the order of `ranks` (by tag; a record without a rank
// goes last), ties in list order.
void reorder(SEL_list_s *list, const std::unordered_map<tag_t, int> &ranks) {
  if (nothing_to_order(list))
    return;
  SEL_sort_list(
      list,
      [](const SEL_selected_object_s *a, const SEL_selected_object_s *b, void *data) {
        const auto &r = *static_cast<const std::unordered_map<tag_t, int> *>(data);
        // Ranks are keyed by tag, so records sharing a tag share the rank written last. An
        // unranked record gets INT32_MAX and ties with any rank of that value.
        const auto ra = r.find(a->eid), rb = r.find(b->eid);
        const int x = ra != r.end() ? ra->second : INT32_MAX;
        const int y = rb != r.end() ? rb->second : INT32_MAX;
        return x < y ? -1 : x > y ? 1 : 0;
      },
      const_cast<std::unordered_map<tag_t, int> *>(&ranks));
}

// Stable partition by a group number per record (smaller first).
template <typename Fn> void group_by(SEL_list_s *list, Fn group) {
  if (nothing_to_order(list))
    return;
  std::unordered_map<tag_t, int> ranks;
  for (SEL_selected_object_s *r : records(list))
    ranks[r->eid] = group(*r);
  reorder(list, ranks);
}

// The records are gathered before any removal, so removing does not disturb the walk.
void remove_where(SEL_list_s *list, bool (*drop)(const SEL_selected_object_s &)) {
  for (SEL_selected_object_s *r : records(list))
    if (drop(*r))
      SEL_remove_object_from_list(list, r);
}

bool is_drag_or_dbclick_only(const SEL_selected_object_s &r) {
  return SEL_is_drag_only_object(&r) || SEL_is_dbclick_only_object(&r);
}

bool in_feature_set(tag_t feature) { return FSET_frec_is_a_member(feature); }

// Features and sketches lead on equal distances; a feature in a feature
// set goes after one that is not.
int SEL__tie_compare(const SEL_selected_object_s *a, const SEL_selected_object_s *b) {
  // Two features compare only by feature-set membership. Otherwise groups, sketches and features
  // lead every other type. Example: sketch against curve gives -1, and sketch against group gives
  // 0.
  if (a->type == TYPE_FEATURE && b->type == TYPE_FEATURE) {
    const bool ma = in_feature_set(a->eid), mb = in_feature_set(b->eid);
    return ma == mb ? 0 : ma ? 1 : -1;
  }
  auto leads = [](int t) { return t == TYPE_GROUP || t == TYPE_SKETCH || t == TYPE_FEATURE; };
  const bool la = leads(a->type), lb = leads(b->type);
  return la == lb ? 0 : la ? -1 : 1;
}

// Nodes are ordered by kind first. Within a kind, pierced nodes (value below -0.5) come first with
// the larger depth leading, and the rest follow by ascending value. Example: values -1 (depth 3),
// -1 (depth 7) and 0.2 order as depth 7, depth 3, then 0.2.
int SEL__shape_compare(const SEL__shape_node_s &a, const SEL__shape_node_s &b) {
  if (a.kind != b.kind)
    return a.kind < b.kind ? -1 : 1;
  const bool pa = a.value < -0.5, pb = b.value < -0.5;
  if (pa != pb)
    return pa ? -1 : 1;
  if (pa)
    return a.depth > b.depth ? -1 : a.depth < b.depth ? 1 : 0;
  return a.value < b.value ? -1 : a.value > b.value ? 1 : 0;
}

bool wire_node(const SEL__shape_node_s &n) {
  return n.kind == SEL_SHAPE_BODY || n.kind == SEL_SHAPE_COMPONENT;
}

// The view depth of a candidate's absolute point.
double depth_of(const KVUI_selection_s *context, const SEL_selected_object_s &r) {
  // The record's own view is used when it is positive; otherwise the context's view is used.
  return depth_in_view(r.view > 0 ? r.view : context->view, r.abspoint);
}

// An occurrence counts when its part occurrence is the work occurrence; any other object counts
// when its part is the root part.
bool in_work_context(tag_t object) {
  if (OCC_is_occurrence(object))
    return OCC_ask_part_occurrence(object) == ASSY_ask_work_occurrence();
  return PART_ask_part_of_object(object) == PART_ask_root_part();
}

// Distances are compared exactly, without TIE, and only exact equality reaches SEL__tie_compare.
int SEL__qsort_funct(const SEL_selected_object_s *a, const SEL_selected_object_s *b, void *) {
  if (a->distanceSquared < b->distanceSquared)
    return -1;
  if (a->distanceSquared > b->distanceSquared)
    return 1;
  return SEL__tie_compare(a, b);
}

// Nearest the eye first.
bool SEL__depth_compare(const KVUI_selection_s *context, const SEL_selected_object_s *a,
                        const SEL_selected_object_s *b) {
  return depth_of(context, *a) > depth_of(context, *b);
}

} // namespace

// Handles are tested first. If some but not all candidates are handles, only the handles stay and
// their count returns at once, leaving *high at 0. High-priority points are pruned the same way
// after that. Otherwise the count of remaining records is returned. Example: 5 candidates with 2
// handles: 3 are removed and 2 is returned.
int prune_by_priority(SEL_list_s *list, std::uint32_t pick_options, int *handles, int *high) {
  int n = SEL_ask_num_objects_in_list(list);
  *handles = *high = 0;
  if ((pick_options & PICK_HANDLES) != 0) {
    for (SEL_selected_object_s *r : records(list))
      *handles += DISP_OBJ_is_handle(r->eid) ? 1 : 0;
    if (*handles > 0 && *handles < n) {
      remove_where(list, [](const SEL_selected_object_s &r) { return !DISP_OBJ_is_handle(r.eid); });
      return *handles;
    }
  }
  if ((pick_options & PICK_HIGH_PRIORITY) != 0) {
    for (SEL_selected_object_s *r : records(list))
      *high += DISP_OBJ_is_high_priority_point(r->eid) ? 1 : 0;
    if (*high > 0 && *high < n) {
      kvui::note_checking("Removing non-high-priority-points from list");
      remove_where(list, [](const SEL_selected_object_s &r) {
        return !DISP_OBJ_is_high_priority_point(r.eid);
      });
      n = *high;
    }
  }
  return n;
}

void SEL__sort_wf_candidates(SEL_list_s *list) { SEL_sort_list(list, SEL__qsort_funct, nullptr); }

// In a handle drag, if the first record is not highlit but a later one is, the first highlit
// record trades places with the first. Every other record keeps its place.
void SEL__favor_selected_handle(KVUI_selection_s *context, SEL_list_s *list) {
  if ((context->type & GIT_GCB_HANDLE_DRAG) == 0 || SEL_ask_num_objects_in_list(list) < 2)
    return;
  const auto all = records(list);
  if (ES_is_highlit(all.front()->eid))
    return;
  const auto lit = std::find_if(all.begin() + 1, all.end(),
                                [](const SEL_selected_object_s *r) { return ES_is_highlit(r->eid); });
  if (lit == all.end())
    return;
  std::unordered_map<tag_t, int> ranks;
  for (std::size_t i = 0; i < all.size(); ++i)
    ranks[all[i]->eid] = static_cast<int>(i);
  std::swap(ranks[all.front()->eid], ranks[(*lit)->eid]);
  reorder(list, ranks);
}

void drafting_first(SEL_list_s *list) {
  group_by(list, [](const SEL_selected_object_s &r) {
    return r.type == TYPE_DIMENSION || r.type == TYPE_FACET_DRAFTING ? 0 : 1;
  });
}

// The chain is read as a wire run, a kernel run, a second wire run and a rest. Both wire runs are
// sorted together and appended after the kernel run. Once a pierced node is kept, later unpierced
// ones are dropped. The rest is discarded by the swap. Example: W1 K W2 X becomes K followed by
// the sorted W nodes, and X is gone.
void SEL__order_shape_chain(SEL__nearest_work_s *work) {
  auto &chain = work->chain;
  // The leading run of wire nodes and the next run after the kernel's.
  std::size_t lead_end = 0;
  while (lead_end < chain.size() && wire_node(chain[lead_end]))
    ++lead_end;
  std::size_t second_begin = lead_end;
  while (second_begin < chain.size() && !wire_node(chain[second_begin]))
    ++second_begin;
  std::size_t second_end = second_begin;
  while (second_end < chain.size() && wire_node(chain[second_end]))
    ++second_end;
  std::vector<SEL__shape_node_s> taken(chain.begin(), chain.begin() + static_cast<long>(lead_end));
  taken.insert(taken.end(), chain.begin() + static_cast<long>(second_begin),
               chain.begin() + static_cast<long>(second_end));
  std::vector<SEL__shape_node_s> kept(chain.begin() + static_cast<long>(lead_end),
                                      chain.begin() + static_cast<long>(second_begin));
  std::stable_sort(taken.begin(), taken.end(), [](const auto &a, const auto &b) {
    return SEL__shape_compare(a, b) < 0;
  });
  bool pierced = false;
  for (const SEL__shape_node_s &n : taken) {
    const bool this_pierced = n.value < -0.5;
    if (pierced && !this_pierced)
      continue;
    pierced = pierced || this_pierced;
    kept.push_back(n);
  }
  chain.swap(kept);
}

// A priority outside 0..top ranks as top + 1, after every valid one. Example: with top 3,
// priorities 2, -1 and 0 order as 0, 2, then the -1 record. The list procs run on both paths,
// after the ordering.
void SEL__order_by_fp_priority(SEL_list_s *list) {
  const int top = SEL_fp_ask_max_priority();
  if (nothing_to_order(list)) {
    // The classification still marks the record, as it would in a longer list.
    for (int i = 0; i < list->next_slot; ++i)
      if (list->objs[i].eid != NULL_TAG)
        SEL_fp_classify_object(&list->objs[i]);
  } else {
    std::unordered_map<tag_t, int> ranks;
    for (SEL_selected_object_s *r : records(list)) {
      const int priority = SEL_fp_classify_object(r);
      ranks[r->eid] = priority >= 0 && priority <= top ? priority : top + 1;
    }
    reorder(list, ranks);
  }
  SEL_fp_call_list_procs(list);
}

// Only the first run of consecutive components is sorted, nearest the eye first. Records before
// and after it, any later component included, keep their places.
void SEL__sort_components_by_depth(KVUI_selection_s *context, SEL_list_s *list) {
  if (nothing_to_order(list))
    return;
  const auto all = records(list);
  const auto first = std::find_if(all.begin(), all.end(),
                                  [](const SEL_selected_object_s *r) { return r->type == TYPE_COMPONENT; });
  if (first == all.end())
    return;
  const auto last = std::find_if(first, all.end(),
                                 [](const SEL_selected_object_s *r) { return r->type != TYPE_COMPONENT; });
  std::vector<SEL_selected_object_s *> run(first, last);
  std::stable_sort(run.begin(), run.end(),
                   [context](const auto *a, const auto *b) { return SEL__depth_compare(context, a, b); });
  std::unordered_map<tag_t, int> ranks;
  int rank = 0;
  for (auto it = all.begin(); it != first; ++it)
    ranks[(*it)->eid] = rank++;
  for (const auto *r : run)
    ranks[r->eid] = rank++;
  for (auto it = last; it != all.end(); ++it)
    ranks[(*it)->eid] = rank++;
  reorder(list, ranks);
}

// This runs only with scope filter index 0 and a filter that accepts components. Front is the
// nearest depth of any non-component in the work context. It stays -1e20 when there is none, and
// then every component whose prototype is not the work part goes first.
void SEL__components_in_front_first(KVUI_selection_s *context, SEL_list_s *list) {
  const int component[3] = {TYPE_COMPONENT, 0, 0};
  const bool tests[3] = {false, false, false};
  if (SEL_ask_scope_filter_index() != 0 || SEL_test_type(&context->filter, component, tests) != 1)
    return;
  double front = -1e20;
  for (SEL_selected_object_s *r : records(list))
    if (r->type != TYPE_COMPONENT && in_work_context(r->eid))
      front = std::max(front, depth_of(context, *r));
  const tag_t work = PART_ask_work_part();
  group_by(list, [&](const SEL_selected_object_s &r) {
    return r.type == TYPE_COMPONENT && OCC_ask_prototype(r.eid) != work && depth_of(context, r) > front
               ? 0
               : 1;
  });
}

// Only non-component occurrences whose part is not the work part can move back. When there is
// none, the list is left untouched.
void SEL__work_part_objects_first(SEL_list_s *list) {
  const tag_t work = PART_ask_work_part();
  bool any_back = false;
  std::unordered_map<tag_t, int> ranks;
  for (SEL_selected_object_s *r : records(list)) {
    int group = 0;
    if (r->type != TYPE_COMPONENT && OCC_is_occurrence(r->eid))
      group = PART_ask_part_of_object(r->eid) == work ? 0 : 1;
    // Anything else, an element display whose part cannot be reached
    // included, stays in front.
    any_back = any_back || group == 1;
    ranks[r->eid] = group;
  }
  if (any_back)
    reorder(list, ranks);
}

// Grouping happens only with a mix of display objects and others; a list of one kind gets no note
// and no reordering.
void display_objects_first(SEL_list_s *list) {
  if (SEL_ask_num_objects_in_list(list) < 2)
    return;
  int shown = 0, others = 0;
  for (SEL_selected_object_s *r : records(list))
    (DISP_OBJ_is_display_object(r->eid) ? shown : others)++;
  if (shown == 0 || others == 0)
    return;
  kvui::note_checking("Moving Display Objects to the top of the list");
  group_by(list, [](const SEL_selected_object_s &r) { return DISP_OBJ_is_display_object(r.eid) ? 0 : 1; });
}

// A drag-only first record removes every other record. Otherwise later drag-only or
// double-click-only records leave, and the first stays whatever it is.
void drag_only_rules(SEL_list_s *list) {
  auto all = records(list);
  if (all.empty())
    return;
  if (SEL_is_drag_only_object(all.front())) {
    kvui::note_checking("First object is drag_only");
    for (std::size_t i = 1; i < all.size(); ++i)
      SEL_remove_object_from_list(list, all[i]);
    return;
  }
  for (std::size_t i = 1; i < all.size(); ++i)
    if (is_drag_or_dbclick_only(*all[i]))
      SEL_remove_object_from_list(list, all[i]);
}

// objView takes the first record's view whenever the gesture tests pass, even if nothing moves
// afterwards. The filter is then asked under a confirm-point action. The first accepted record
// trades places with the first, unless the first is accepted or is drag- or double-click-only.
void preselection_swap(KVUI_selection_s *context, SEL_list_s *list) {
  if (!GIT_is_presel_gesture(context) || GIT_is_deselect_gesture(context) ||
      SEL_ask_num_objects_in_list(list) < 2 || context->filter.filterProc == nullptr)
    return;
  auto all = records(list);
  context->objView = all.front()->view;
  if (is_drag_or_dbclick_only(*all.front()))
    return;
  const std::int32_t action = context->action, gesture = context->user_gesture;
  context->action = GIT_A_confirm_pt;
  context->user_gesture = GIT_U_PRE_SEL_ND;
  // The destructor puts back the action and gesture on every return below, and also when the
  // filter procedure throws.
  struct put_back {
    KVUI_selection_s *c;
    std::int32_t a, g;
    ~put_back() {
      c->action = a;
      c->user_gesture = g;
    }
  } restore{context, action, gesture};
  auto accepts = [context](SEL_selected_object_s *r) {
    // The filter gets a copy of the tag, so a write through the pointer leaves the record's tag
    // unchanged.
    tag_t id = r->eid;
    int triple[3] = {r->type, r->subtype, r->omtype};
    return context->filter.filterProc(&id, triple, context->appl_data, context) != 0;
  };
  if (accepts(all.front()))
    return;
  for (std::size_t i = 1; i < all.size(); ++i) {
    if (!accepts(all[i]))
      continue;
    std::unordered_map<tag_t, int> ranks;
    for (std::size_t k = 0; k < all.size(); ++k)
      ranks[all[k]->eid] = static_cast<int>(k);
    std::swap(ranks[all.front()->eid], ranks[all[i]->eid]);
    reorder(list, ranks);
    return;
  }
}

// A "next object" pick continues after the object it steps past, which
// leaves the list.
void continue_after_next_object(SEL_list_s *list) {
  if (acom.next_object == 0)
    return;
  auto all = records(list);
  const auto at = std::find_if(all.begin(), all.end(), [](const SEL_selected_object_s *r) {
    return r->eid == acom.next_object;
  });
  if (at == all.end())
    return;
  // Records after the stepped-past object rank first, then those before it, each run in list
  // order. Example: A B N C D with N stepped past becomes C D A B.
  std::unordered_map<tag_t, int> ranks;
  int rank = 0;
  for (auto it = at + 1; it != all.end(); ++it)
    ranks[(*it)->eid] = rank++;
  for (auto it = all.begin(); it != at; ++it)
    ranks[(*it)->eid] = rank++;
  SEL_remove_object_from_list(list, *at);
  reorder(list, ranks);
}

} // namespace sel_nearest
