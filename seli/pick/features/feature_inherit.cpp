// Taking over the persistent selection as features for an operation that
// works on them: objects promoted to their features where the site allows
// it, the operation's acceptance test, the user asked when some objects do
// not qualify or when more qualify than the operation needs.
#include <cstring>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "basesvc/memory/sm.h"
#include "commonkit/stub.h"
#include "features_internal.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/feature_sets.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include <kvui/git_context.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_inherit.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_proxy.h>
#include <kvui/sel_pscm.h>

namespace {

// The hierarchy values as returned by SEL__ask_search_object_hierarchy. PROMOTE_DUAL_ONLY promotes
// only dual-character objects, and it is the only mode in which the user is told or asked
// anything. PROMOTE_ANY promotes every object, and any other value promotes none.
constexpr int PROMOTE_DUAL_ONLY = 0, PROMOTE_ANY = 1;
constexpr int PERSISTENT_LIST = 1;
// No code is defined for the plain Yes button. It returns 0, the same value box gives when no
// dialog is available, so both are read as Yes.
constexpr int ANSWER_NO = -3, ANSWER_YES_ALWAYS = -4;

// Remembers the "Yes Always" answers for the session. Once a flag is cleared, its question is
// skipped and handled as if the user had answered Yes.
struct questions_s {
  bool ask_not_all = true;
  bool ask_too_many = true;
};
questions_s s;
// reg hands the session registry a lambda that resets s, so both questions are asked again after
// it runs.
const kvui::session_registration reg{"feature inheritance", [] { s = questions_s{}; }};

// The information or question box "Selection"; a question's answer.
int box(std::initializer_list<const char *> lines, bool question) {
  // Without a dialog function box returns 0, which every caller reads as Yes.
  STUB_mtInformationDialog_fn_t show = STUB_ask_mtInformationDialog_fp();
  if (show == nullptr)
    return 0;
  std::vector<const char *> text(lines);
  // The three buttons return 0, ANSWER_YES_ALWAYS and ANSWER_NO in that order; an information box
  // passes no buttons at all.
  const MT_BUTTONS_t buttons{{1, 1, 1}, {"&Yes", "Yes &Always", "&No"}, {0, ANSWER_YES_ALWAYS, ANSWER_NO}};
  return show("Selection", text.data(), static_cast<int>(text.size()), false, question ? &buttons : nullptr);
}

// Used on objects that already passed visit but are given up later; it unhighlights them and calls
// PSCM_object_removed.
void drop(SEL_selected_object_s *object) {
  SEL_unhighlight_single(object);
  PSCM_object_removed(object);
}

// State of one pass over the persistent list: accepted keeps list order, and accepted_tags keeps
// one feature from being stored twice.
struct work_s {
  SEL_feature_accept_proc_t accept = nullptr;
  int visited = 0;
  std::vector<SEL_selected_object_s> accepted;
  std::unordered_set<tag_t> accepted_tags;
  bool rejected = false; // an object that is no feature was refused
};

// Replaces the object by the feature that stands for it; false when none does.
bool promote(SEL_selected_object_s *object, int hierarchy) {
  // The gate: with PROMOTE_DUAL_ONLY only dual-character objects go on, and with PROMOTE_ANY all
  // objects do.
  if (hierarchy != PROMOTE_ANY && (hierarchy != PROMOTE_DUAL_ONLY || !MODL_is_dual_character_type(object->eid)))
    return false;
  int n = 0;
  tag_t *found = nullptr;
  if (!SEL_frec_proxy(object, SEL_PROXY_ACCEPT_CLASSES, 0, nullptr, &n, &found))
    return false;
  // Only the first tag found is used, and after a successful call the array is released with
  // SM_free whether or not it held a tag.
  const tag_t feature = n > 0 ? found[0] : NULL_TAG;
  SM_free(found);
  if (feature == NULL_TAG)
    return false;
  object->eid = feature;
  object->type = sel::features::FEATURE_TYPE;
  object->subtype = 0;
  return true;
}

// The object arrives by value, so promotion changes only the copy later stored in accepted and
// never the persistent list entry.
void visit(SEL_selected_object_s object, int hierarchy, work_s &w) {
  // Non-selectable objects are reported deselected and skipped before visited is counted, so they
  // count as neither accepted nor refused.
  if (SEL_is_obj_non_selectable(object.eid)) {
    PSCM_object_deselected(&object);
    return;
  }
  ++w.visited;
  const bool was_feature = object.type == sel::features::FEATURE_TYPE;
  // An object outside the work part is refused before promotion or the accept callback is tried.
  bool ok = PART_ask_part_of_object(object.eid) == PART_ask_work_part();
  if (ok && !was_feature)
    ok = promote(&object, hierarchy);
  if (ok && w.accept != nullptr)
    ok = w.accept(object.eid);
  if (ok) {
    // A duplicate tag is counted in visited but not stored. When two faces promote to the same
    // feature, visited is 2 and accepted is 1, so the caller sees one refusal.
    if (w.accepted_tags.insert(object.eid).second)
      w.accepted.push_back(object);
    return;
  }
  // Refused objects lose their highlight here; accepted ones keep it until they are taken or
  // dropped.
  SEL_unhighlight_single(&object);
  if (!was_feature)
    w.rejected = true;
}

// Moves the accepted features to the context's list; the excess over a
// required count goes first, and the user may still refuse the rest.
int take(KVUI_selection_s *context, work_s &w, int required, int hierarchy) {
  std::vector<SEL_selected_object_s> &accepted = w.accepted;
  const int count = static_cast<int>(accepted.size());
  // A required count of 0 or less means no limit. Example: with required 2 and five accepted, the
  // first three in list order are dropped and the last two kept.
  if (required > 0 && count > required) {
    const int excess = count - required;
    for (int i = 0; i < excess; ++i)
      drop(&accepted[static_cast<std::size_t>(i)]);
    accepted.erase(accepted.begin(), accepted.begin() + excess);
    // The question comes after the excess is already dropped. No also drops the rest and returns 0
    // with nothing added to the context.
    if (s.ask_too_many && hierarchy == PROMOTE_DUAL_ONLY) {
      const int answer = box({"The number of selected objects exceeds the required number.",
                              "Do you want to operate only on the highlighted objects?"},
                             true);
      if (answer == ANSWER_NO) {
        for (SEL_selected_object_s &o : accepted)
          drop(&o);
        return 0;
      }
      if (answer == ANSWER_YES_ALWAYS)
        s.ask_too_many = false;
    }
  }
  // The context list receives the promoted copies, so it holds features rather than the picked
  // objects.
  for (const SEL_selected_object_s &o : accepted)
    SEL_add_to_list(&context->selected_list, &o);
  return static_cast<int>(accepted.size());
}

} // namespace

void SEL_setup_feature_selection(KVUI_selection_s *context, SEL_feature_list_proc_t list,
                                 SEL_feature_accept_proc_t accept, SEL_feature_dependents_proc_t dependents) {
  if (context == nullptr)
    return;
  // Sets the feature-selection flag bit and stores the three callbacks; the inherit functions
  // below read only accept from them.
  context->sel_options |= 1u << SEL_FLAG_FEATURE_SELECTION;
  context->feature_procs = SEL_feature_procs_s{list, accept, dependents};
}

bool SEL_inherit_feature_persistent_list(KVUI_selection_s *context, int required, bool clear, int *taken) {
  if (taken != nullptr)
    *taken = 0;
  if (context == nullptr)
    return false;
  const int hierarchy = SEL__ask_search_object_hierarchy();
  SEL_PSCM_retain_psl();
  work_s w;
  // accept may be null; visit then accepts every object that passes the part check and promotion.
  w.accept = context->feature_procs.accept;
  // A copy of the list: reports to the clients may change it.
  std::vector<SEL_selected_object_s> objects;
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_PSCM_find_next_in_list(PERSISTENT_LIST, &cursor))
    objects.push_back(*cursor);
  for (SEL_selected_object_s &o : objects)
    visit(o, hierarchy, w);

  const int accepted = static_cast<int>(w.accepted.size());
  const int refused = w.visited - accepted;
  bool answer = false;
  bool took = false;
  int count = 0;
  // Only refusals: a message in dual-only mode and a true answer, but nothing is taken. With
  // nothing visited at all the answer stays false.
  if (accepted == 0 && refused > 0) {
    if (hierarchy == PROMOTE_DUAL_ONLY)
      box({"The selected objects are not supported by this operation."}, false);
    answer = true;
  } else if (accepted > 0) {
    bool go = true;
    // On No the accepted features are dropped and nothing is taken. The answer stays false, and
    // the lists are cleared only when clear asks for it.
    if (refused > 0 && hierarchy == PROMOTE_DUAL_ONLY && s.ask_not_all) {
      const int reply = box({"The selected objects are not all supported by this operation.",
                             "Do you want to operate on the highlighted objects which are suitable?"},
                            true);
      if (reply == ANSWER_NO) {
        for (SEL_selected_object_s &o : w.accepted)
          drop(&o);
        go = false;
      } else if (reply == ANSWER_YES_ALWAYS) {
        s.ask_not_all = false;
      }
    }
    if (go) {
      count = take(context, w, required, hierarchy);
      // took and answer become true even when take returned 0 after a No to the too-many question.
      took = answer = true;
    }
  }
  // The persistent lists are cleared after any take, or always when clear is set; a refusal alone
  // with clear false leaves them in place.
  if (took || clear)
    SEL_PSCM_clear_psls(false, false, false, false);
  if (taken != nullptr)
    *taken = count;
  return answer;
}

int SEL_inherit_features(KVUI_selection_s *context, int required, SEL_feature_accept_proc_t accept) {
  if (context == nullptr)
    return 0;
  // Overwrites the context's accept callback before inheriting, and always asks for the lists to
  // be cleared.
  context->feature_procs.accept = accept;
  int taken = 0;
  SEL_inherit_feature_persistent_list(context, required, true, &taken);
  return taken;
}

int SEL_inherit_frecs(SEL_feature_accept_proc_t accept, int required, tag_t **features) {
  if (features != nullptr)
    *features = nullptr;
  // Returns 0 with *features left null when no persistent selection is active.
  if (features == nullptr || !SEL_PSCM_pers_is_active())
    return 0;
  // A zeroed temporary context set up by GIT_init_context. Its lists are freed on the normal path
  // and on the exception path, where the exception is then rethrown.
  KVUI_selection_s context{};
  GIT_init_context(&context, nullptr);
  context.feature_procs.accept = accept;
  int taken = 0;
  try {
    SEL_inherit_feature_persistent_list(&context, required, true, &taken);
    if (taken > 0) {
      *features = static_cast<tag_t *>(SM_alloc_persistent(sizeof(tag_t) * static_cast<std::size_t>(taken)));
      int i = 0;
      SEL_selected_object_s *cursor = nullptr;
      while (i < taken && SEL_find_next_in_list(&context.selected_list, &cursor))
        (*features)[i++] = CM_ask_object_of_eid(cursor->eid);
      // taken shrinks to the number of tags actually written if the context list ends early.
      taken = i;
    }
  } catch (...) {
    SEL__free_context_lists(&context);
    throw;
  }
  SEL__free_context_lists(&context);
  return taken;
}
