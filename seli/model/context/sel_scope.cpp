// The selection scope: which of the objects of an assembly a pick may take
// and what a picked object is turned into before it is kept.
#include <algorithm>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "quiln/quiln.h"
#include "seli/model/sel_internal.h"

using namespace sel;

namespace {

// One scope-stack frame: the default scope, shadow value and post filter with its data, as they
// were just before a push.
struct saved_s {
  int scope;
  int shadow;
  SEL_filter_fn_t post_filter;
  void *post_data;
};

// All module state. A default-constructed value is the reset state that SEL__reset_scope_for_tests
// assigns. The default and persistent scopes are kept apart because SEL_ask_default_scope picks
// between them according to which context is current.
struct state_s {
  int default_scope = SEL_INITIAL_DEFAULT_SCOPE;
  int persistent_scope = SEL_INITIAL_DEFAULT_SCOPE;
  // Every valid set or push sets this back to 1; the value 2 makes adjust hand back the real
  // occurrence of the object.
  int shadow = 1;
  std::vector<saved_s> stack;
  SEL_appl_wide_filter_fn_t appl_filter = nullptr;
  void *appl_data = nullptr;
  SEL_scope_bypass_fn_t bypass = nullptr;
  bool token_registered = false;
};
state_s s;

// Accepts 1, 3, 4 and 8, and accepts 5 only when kvui::earlier_release is false. scope_name also
// names 0 and -99, but both are rejected here, so SEL_set_default_scope ignores them.
bool valid_scope(int scope) {
  return scope == 1 || scope == 3 || scope == 4 || scope == 8 ||
         (!kvui::earlier_release && scope == 5);
}

// Used only for trace text; any value it does not list reads "unknown!".
const char *scope_name(int scope) {
  switch (scope) {
  case -99: return "NO_CHANGE";
  case 0: return "USE_DEFAULT";
  case 1: return "WORK_PART";
  case 3: return "ANY_IN_ASSEMBLY";
  case 4: return "WORK_PART_AND_OCC";
  case 5: return "WORK_PART_AND_WP_OCC";
  case 8: return "ANY_IN_WORK_PART";
  default: return "unknown!";
  }
}

bool tracing() { return RDEBUG_ask_flag("SEL scope", RDEBUG_FLAG_ON); }

void register_trace_token() {
  if (!s.token_registered) {
    RDEBUG_register_token("SEL scope");
    s.token_registered = true;
  }
}

bool persistent_active() {
  // The persistent selection is active while the persistent context is
  // the current one.
  const KVUI_selection_s *persistent = SEL_ask_persistent_context();
  return persistent != nullptr && SEL_ask_current_selection_context() == persistent;
}

// Objects whose entity type is 149 pass the scope test, and adjust leaves them unchanged.
bool display_object(tag_t object) { return SEL_ask_entity_type(object) == 149; }

bool belongs_to_work_part(tag_t object) {
  return PART_ask_part_of_object(object) == PART_ask_work_part();
}

} // namespace

// Assigns a fresh state_s. This empties the scope stack without restoring any frame and drops the
// application filter and bypass.
void SEL__reset_scope_for_tests() { s = state_s{}; }
const kvui::session_registration reg{"selection scope", [] { SEL__reset_scope_for_tests(); }};

// The trace token is registered on the first call, even when the scope is invalid. An invalid
// scope then returns quietly and leaves both the scope and the shadow as they were.
void SEL_set_default_scope(int scope) {
  register_trace_token();
  if (!valid_scope(scope))
    return;
  s.default_scope = scope;
  s.shadow = 1;
  if (tracing())
    ERROR_trace("\nSEL_set_default_scope( %s )\n", scope_name(scope));
}

int SEL_ask_default_scope() {
  // A batch program of the interpreter has no persistent selection.
  if (QUILN_in_batch())
    return s.default_scope;
  // While the persistent context is current, its own scope takes the place of the default scope.
  if (persistent_active()) {
    if (tracing())
      ERROR_trace("\nSEL_ask_default_scope( **PERS** == %s )\n", scope_name(s.persistent_scope));
    return s.persistent_scope;
  }
  if (tracing())
    ERROR_trace("\nSEL_ask_default_scope( Default == %s )\n", scope_name(s.default_scope));
  return s.default_scope;
}

// Stores the value as given; valid_scope is not applied here.
void SEL_set_persistent_scope(int scope) { s.persistent_scope = scope; }

// A null context falls back to SEL_ask_default_scope, which may still pick the persistent scope.
// The persistent context gets persistent_scope, and any other context gets default_scope.
int SEL_ask_context_scope(const KVUI_selection_s *context) {
  if (context == nullptr)
    return SEL_ask_default_scope();
  return context == SEL_ask_persistent_context() ? s.persistent_scope : s.default_scope;
}

void SEL_set_default_shadow_scope(int value) { s.shadow = value; }
int SEL_ask_default_shadow_scope() { return s.shadow; }

// Saves the current scope, shadow and post filter, then installs the new ones. For example,
// pushing 3 while the default is 1 saves {1, shadow, filter}, and the matching pop calls
// SEL_set_default_scope(1). A push beyond SEL_SCOPE_STACK_SIZE frames raises an error before
// anything changes.
void SEL_push_default_sel_scope(int scope, SEL_filter_fn_t post_filter, void *data) {
  if (s.stack.size() >= static_cast<std::size_t>(SEL_SCOPE_STACK_SIZE))
    raise_text(SEL_ERR_SCOPE_STACK_FULL, SEL_ERR_SCOPE_STACK_FULL_TEXT);
  if (kvui::checking() && s.stack.size() > 125)
    ERROR_note("Near maximum scope stack, consider re-architecting");
  void *saved_data = nullptr;
  SEL_filter_fn_t saved_filter = sel::post_filter(&saved_data);
  s.stack.push_back({s.default_scope, s.shadow, saved_filter, saved_data});
  SEL_set_default_scope(scope);
  // Repeated because SEL_set_default_scope resets the shadow only for a valid scope. An invalid
  // pushed scope keeps the old scope but still gets shadow 1.
  s.shadow = 1;
  // SEL_push_default_scope passes nullptr for both the filter and its data.
  SEL_set_post_filter(post_filter, data);
}

void SEL_push_default_scope(int scope) { SEL_push_default_sel_scope(scope, nullptr, nullptr); }

// The scope is passed by pointer; a null pointer pushes nothing.
void sel_ftn_push_default_scope(const int *scope) {
  if (scope != nullptr)
    SEL_push_default_scope(*scope);
}

namespace {
// The scope goes through SEL_set_default_scope, so it is validated and traced, and that call sets
// the shadow to 1. The saved shadow is therefore written back after it.
void restore_entry(const saved_s &entry) {
  SEL_set_default_scope(entry.scope);
  s.shadow = entry.shadow;
  SEL_set_post_filter(entry.post_filter, entry.post_data);
}
} // namespace

// Popping an empty stack only logs a note; the current scope stays.
void SEL_pop_default_scope() {
  if (s.stack.empty()) {
    ERROR_note("Empty stack in SEL_pop_default_scope");
    return;
  }
  const saved_s top = s.stack.back();
  s.stack.pop_back();
  restore_entry(top);
}

// The bottom frame holds the state from before the first push, so every push is undone at once.
// The frames in between are dropped without their filters ever being installed again.
void SEL_wipe_scope_stack() {
  if (s.stack.empty())
    return;
  const saved_s bottom = s.stack.front();
  s.stack.clear();
  restore_entry(bottom);
}

int SEL_ask_scope_stack_depth() { return static_cast<int>(s.stack.size()); }

// Only stores the filter and its data. This code never calls the filter;
// SEL_ask_appl_wide_filter_fn hands it out.
void SEL_set_appl_wide_filter(SEL_appl_wide_filter_fn_t proc, void *data) {
  s.appl_filter = proc;
  s.appl_data = data;
}
void SEL_reset_appl_wide_filter() { SEL_set_appl_wide_filter(nullptr, nullptr); }
// data may be null when the caller wants only the function.
SEL_appl_wide_filter_fn_t SEL_ask_appl_wide_filter_fn(void **data) {
  if (data != nullptr)
    *data = s.appl_data;
  return s.appl_filter;
}
void SEL_set_scope_bypass_fn(SEL_scope_bypass_fn_t proc) { s.bypass = proc; }

// Display objects and objects the bypass accepts pass under any scope. Scope 3 accepts everything.
// Scope 8 accepts everything when there is no work occurrence; otherwise it takes only occurrences
// whose prototype lies in the work part. Scopes 1, 4 and 5 test the real occurrence; the other
// scope values raise SEL_ERR_SCOPE_NOT_VALID.
bool SEL_ask_occ_and_scope_ok(const KVUI_selection_s *context, tag_t object) {
  const int scope = SEL_ask_context_scope(context);
  if (display_object(object) || (s.bypass != nullptr && s.bypass(object)))
    return true;
  if (scope == 3)
    return true;
  const tag_t work_occ = ASSY_ask_work_occurrence();
  if (scope == 8) {
    if (work_occ == NULL_TAG)
      return true;
    return OCC_is_occurrence(object) && belongs_to_work_part(OCC_ask_prototype(object));
  }
  if (scope == 1 || scope == 4 || scope == 5) {
    // A shadow occurrence is judged as the real occurrence it stands for.
    object = OCC_ask_real_occurrence(object);
    const bool occurrence = OCC_is_occurrence(object);
    // With a work occurrence: an object that is not an occurrence must be in the work part, and
    // scope 5 needs the occurrence to lie below the work occurrence. Otherwise the part of the
    // holding part occurrence must equal the work occurrence's part; scope 4 also accepts a holder
    // below the work occurrence.
    if (work_occ != NULL_TAG) {
      if (!occurrence)
        return belongs_to_work_part(object);
      if (scope == 5)
        return OCC_is_below(object, work_occ);
      // A part occurrence is held by its own part occurrence; any other occurrence is held by its
      // promotion part occurrence.
      const tag_t holder = OCC_is_part_occurrence(object) ? OCC_ask_part_occurrence(object)
                                                          : OCC_ask_promotion_part_occ(object);
      const tag_t part = OCC_ask_occurrence_part(holder);
      const tag_t work_occ_part = OCC_ask_occurrence_part(work_occ);
      if (part == work_occ_part)
        return true;
      return scope == 4 && holder != NULL_TAG && OCC_is_below(holder, work_occ);
    }
    // With no work occurrence, scope 4 and objects that are not occurrences pass. Under scopes 1
    // and 5, a part occurrence must be first level, and any other occurrence must belong to the
    // root part.
    if (scope == 4 || !occurrence)
      return true;
    if (OCC_is_part_occurrence(object)) {
      const tag_t holder = OCC_ask_parent_part_occurrence(object);
      const tag_t root = ASSY_ask_root_occurrence();
      // A first-level component lies directly below the root occurrence.
      return holder == root || (holder == NULL_TAG && root == NULL_TAG);
    }
    return PART_ask_part_of_object(object) == PART_ask_root_part();
  }
  raise(SEL_ERR_SCOPE_NOT_VALID, "Selection scope not valid");
}

namespace {

// An occurrence picked below the work occurrence is kept as the one in the
// work part's own occurrence tree, so that what is kept does not depend on
// which occurrence of the work part the user worked in. A work part that
// has no tree of its own keeps the occurrence as picked.
tag_t remapped_to_work_part(tag_t occurrence) {
  const tag_t work_occ = ASSY_ask_work_occurrence();
  // With no work occurrence or no object there is nothing to remap. Checking runs report it, and
  // the occurrence comes back unchanged.
  if (work_occ == NULL_TAG || occurrence == NULL_TAG) {
    if (kvui::checking())
      kvui::report(std::source_location::current(), "work_occ != NULL_TAG && object != NULL_TAG");
    return occurrence;
  }
  // Part occurrences, and occurrences that are not below the work occurrence, are kept as picked.
  if (OCC_is_part_occurrence(occurrence) || !OCC_is_below(occurrence, work_occ))
    return occurrence;
  const tag_t root = OCC_ask_root_part_occ(OCC_ask_occurrence_part(work_occ));
  // If the work part has no root occurrence, or the remap yields NULL_TAG, the occurrence as
  // picked is returned.
  const tag_t remapped = root != NULL_TAG ? OCC_remap_occurrence(occurrence, work_occ, root) : NULL_TAG;
  return remapped != NULL_TAG ? remapped : occurrence;
}

// *out starts as the object, so every early return keeps the object itself. For display or bypass
// objects the picked occurrence is left as it was. Under scopes 1, 4 and 8, when geometry is
// swapped for its prototype, the picked occurrence becomes the object. Every other path clears it
// to NULL_TAG.
void adjust(int scope, tag_t object, tag_t *out) {
  if (out == nullptr)
    return;
  *out = object;
  if (display_object(object) || (s.bypass != nullptr && s.bypass(object)))
    return;
  const bool occurrence = OCC_is_occurrence(object);
  const bool part_occ = OCC_is_part_occurrence(object);
  // A shadow of a part occurrence stands for a component, not for geometry.
  const bool shadow_part_occ = OCC_is_shadow_occurrence(object) &&
                               OCC_is_part_occurrence(OCC_ask_real_occurrence(object));
  // Under scopes 1 and 4, an occurrence that is neither a part occurrence nor a shadow of one is
  // stored as its prototype, and the occurrence is remembered as the one picked.
  if ((scope == 1 || scope == 4) && occurrence && !part_occ && !shadow_part_occ) {
    *out = OCC_ask_prototype(object);
    OCC_set_picked_occ(object);
    return;
  }
  if (scope == 5 && occurrence) {
    *out = remapped_to_work_part(OCC_ask_real_occurrence(object));
    OCC_set_picked_occ(NULL_TAG);
    return;
  }
  // Scope 8 swaps to the prototype only while a work occurrence exists; without one it falls
  // through to the shadow rule below.
  if (scope == 8 && ASSY_ask_work_occurrence() != NULL_TAG && occurrence && !part_occ) {
    *out = OCC_ask_prototype(object);
    OCC_set_picked_occ(object);
    return;
  }
  // Only shadow value 2 turns a shadow into its real occurrence; under value 1 the object is kept
  // as it is.
  if (s.shadow == 2)
    *out = OCC_ask_real_occurrence(object);
  OCC_set_picked_occ(NULL_TAG);
}
} // namespace

// Uses the scope SEL_ask_default_scope picks, which is the persistent scope while the persistent
// context is current.
void SEL_adjust_for_scope(tag_t object, tag_t *out) { adjust(SEL_ask_default_scope(), object, out); }
// Always uses default_scope, even while the persistent context is current.
void SEL_adjust_for_set_scope(tag_t object, tag_t *out) { adjust(s.default_scope, object, out); }
void SEL_adjust_for_context_scope(const KVUI_selection_s *context, tag_t object, tag_t *out) {
  if (context == nullptr) {
    SEL_adjust_for_scope(object, out);
    return;
  }
  adjust(context == SEL_ask_persistent_context() ? s.persistent_scope : s.default_scope, object, out);
}

// While a work occurrence exists and an occurrence was recorded as picked, that occurrence is
// returned. Otherwise the entry's own eid is returned, and a null entry gives NULL_TAG.
void SEL_ask_selected_occ(const SEL_selected_object_s *object, tag_t *out) {
  if (out == nullptr)
    return;
  const tag_t own = object != nullptr ? object->eid : NULL_TAG;
  // Working in the context of an assembly, the object was picked through
  // an occurrence.
  const bool in_context = ASSY_ask_work_occurrence() != NULL_TAG;
  const tag_t picked = in_context ? OCC_ask_picked_occ() : NULL_TAG;
  *out = picked != NULL_TAG ? picked : own;
}

namespace {

// Ignores NULL_TAG, so failed finds or remaps add nothing to the set.
void add_found(tag_t set, tag_t t) {
  if (t != NULL_TAG)
    OM_insert_into_tag_set(set, t);
}

tag_t holder_of(tag_t occurrence) { return OCC_ask_part_occurrence(occurrence); }

// Scope 1: only the work occurrence's own occurrences; one under another
// occurrence of the work part is exchanged for the work occurrence's.
void work_part_rule(tag_t set) {
  // The members are taken as a vector before the loop, so removing them from the set does not
  // disturb the walk.
  const std::vector<tag_t> found = OM_ask_tag_set_members(set);
  // When the work part is the root part, every occurrence is removed and only objects that are not
  // occurrences stay.
  if (PART_ask_root_part() == PART_ask_work_part()) {
    for (tag_t t : found)
      if (OCC_is_occurrence(t))
        OM_remove_from_tag_set(set, t);
    return;
  }
  const tag_t work_occ = ASSY_ask_work_occurrence();
  const tag_t work_part = OCC_ask_occurrence_part(work_occ);
  for (tag_t t : found) {
    if (!OCC_is_occurrence(t))
      continue;
    const tag_t holder = holder_of(t);
    if (holder == work_occ)
      continue;
    OM_remove_from_tag_set(set, t);
    // Occurrences held by another occurrence of the work part are replaced by the matching
    // occurrence under the work occurrence. Occurrences held by any other part are only removed.
    if (OCC_ask_occurrence_part(holder) == work_part)
      add_found(set, OCC_find_occurrence(work_occ, OCC_ask_prototype(t)));
  }
}

// Scopes 3 and 8: what lies below the work occurrence comes first.
std::vector<tag_t> work_occurrence_first(const std::vector<tag_t> &found) {
  // With the work part as the root part, the order is left as found.
  if (PART_ask_root_part() == PART_ask_work_part())
    return found;
  const tag_t work_occ = ASSY_ask_work_occurrence();
  std::vector<tag_t> first, rest;
  for (tag_t t : found)
    (OCC_is_occurrence(t) && OCC_is_below(t, work_occ) ? first : rest).push_back(t);
  if (kvui::checking() && first.size() + rest.size() != found.size())
    kvui::report(std::source_location::current(),
                 "Algorithmic error in SEL_SCOPE_ANY_IN_ASSY handling");
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// Collects the work part's occurrences that lie under the assembly root, or all of them when there
// is no root.
bool collect_target(MODEL_tag_t occurrence, void *data) {
  auto *targets = static_cast<std::vector<tag_t> *>(data);
  const tag_t root = ASSY_ask_root_occurrence();
  if (root == NULL_TAG || OCC_is_below(occurrence, root))
    targets->push_back(occurrence);
  return false;
}

// Scope 4: occurrences under other occurrences of the work part are
// mapped onto the work occurrence; nothing outside occurrences stays.
void work_part_and_occ_rule(tag_t set) {
  // Unlike scope 1, the set is left untouched when the work part is the root part.
  if (PART_ask_root_part() == PART_ask_work_part())
    return;
  const tag_t work_occ = ASSY_ask_work_occurrence();
  std::vector<tag_t> targets;
  OCC_loop_over_part_occurrences(OCC_ask_occurrence_part(work_occ), collect_target, &targets);
  for (tag_t t : OM_ask_tag_set_members(set)) {
    if (!OCC_is_occurrence(t)) {
      OM_remove_from_tag_set(set, t);
      continue;
    }
    if (OCC_is_below(t, work_occ))
      continue;
    OM_remove_from_tag_set(set, t);
    // An occurrence below another occurrence of the work part gets one remapped copy per such
    // target. The work occurrence itself is skipped, since what lies below it was kept above.
    for (tag_t target : targets)
      if (target != work_occ && OCC_is_below(t, target))
        add_found(set, OCC_remap_occurrence(t, target, work_occ));
  }
}

} // namespace

// Both outputs are cleared first. A handle that is not a tag set is returned without being
// deleted. Any valid set is deleted on return, even when an output pointer is null, in which case
// nothing is produced. The result array comes from SM_calloc_persistent; it stays nullptr when
// nothing is found.
void SEL_process_set_for_scope(const KVUI_selection_s *context, tag_t set, tag_t **objects,
                               int *out_count) {
  if (objects != nullptr)
    *objects = nullptr;
  if (out_count != nullptr)
    *out_count = 0;
  if (!OM_is_tag_set(set))
    return;
  // The set is the caller's no longer: it goes on every path.
  struct deleted_s {
    tag_t set;
    ~deleted_s() { OM_delete_object(set); }
  } deleted{set};
  if (objects == nullptr || out_count == nullptr)
    return;
  // The count before filtering; checking runs report an error if the result grows beyond it.
  const std::size_t given = static_cast<std::size_t>(OM_ask_tag_set_count(set));
  std::vector<tag_t> found;
  // Scopes 1, 4 and 5 edit the set in place and read it back below. Scopes 3 and 8 build a
  // reordered vector without changing the set.
  switch (SEL_ask_context_scope(context)) {
  case 1: work_part_rule(set); break;
  case 4: work_part_and_occ_rule(set); break;
  case 3:
  case 8: found = work_occurrence_first(OM_ask_tag_set_members(set)); break;
  case 5:
    // Names under the work part and its work occurrence: what the scope
    // test accepts, in the order found.
    for (tag_t t : OM_ask_tag_set_members(set))
      if (!SEL_ask_occ_and_scope_ok(context, t))
        OM_remove_from_tag_set(set, t);
    break;
  default:
    // An unknown scope is reported, and the set is returned unfiltered.
    kvui::report(std::source_location::current(), "Unknown selection scope in name processing");
    break;
  }
  if (found.empty())
    found = OM_ask_tag_set_members(set);
  if (kvui::checking() && found.size() > given)
    kvui::report(std::source_location::current(), "Algorithmic error in name selection processing");
  *out_count = static_cast<int>(found.size());
  if (found.empty())
    return;
  *objects = static_cast<tag_t *>(SM_calloc_persistent(found.size(), sizeof(tag_t)));
  std::copy(found.begin(), found.end(), *objects);
}
