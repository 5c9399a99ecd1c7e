// Inheriting a selection into a command's context: each object of the
// source is tested against the target's filters and options, what does not
// fit is dropped (the user is asked when some of it fits), the number of
// gesture groups is limited, and the rest goes to the target's list at
// once or when the target's loop is entered.
#include <iterator>
#include <vector>

#include "basesvc/memory/sm.h"
#include "commonkit/stub.h"
#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include "sitedefaults/cd.h"
#include <kvui/git.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_inherit.h>
#include <kvui/sel_proxy.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

namespace {

constexpr const char *SEARCH_HIERARCHY = "KV_searchObjectHierarchy";
constexpr int DEFAULT_TEXT_SIZE = 133;
constexpr int FEATURE = 205;
constexpr int GESTURE_MASK_CHAIN_BIT = 21, GESTURE_CHAIN_PICK = 27;
constexpr int INHERIT_GESTURE = 11;
constexpr int UNDO_ENTRY_INHERIT = 15;
// What a feature may be replaced by when the search is not for any kind:
// datum planes and axes, sketches and components.
constexpr int DATUMS_SKETCHES_OCCURRENCES[] = {197, 196, 134, 63};
constexpr int ANSWER_NO = -3, ANSWER_YES_ALWAYS = -4;

// pending, source, options, maximum and target describe a delayed inheritance that awaits
// SEL_activate_inheritance; held receives its objects while to_held is set; ask_partly and
// ask_too_many turn off after a "Yes Always" answer.
struct state_s {
  bool pending = false;
  KVUI_selection_s *source = nullptr;
  int options = 0;
  int maximum = 0;
  KVUI_selection_s *target = nullptr;
  SEL_list_s held{};
  bool held_ready = false;
  bool to_held = false;
  bool ask_partly = true;
  bool ask_too_many = true;
};
state_s s;
// The held list's items are freed only if the list was ever initialized.
const kvui::session_registration reg{"selection inheritance", [] {
                                       if (s.held_ready)
                                         SEL__free_list_items(&s.held);
                                       s = state_s{};
                                     }};

// Initializes the held list on first use, so every other use goes through this function or checks
// held_ready.
SEL_list_s *held() {
  if (!s.held_ready) {
    SEL_initialize_selection_list(&s.held);
    s.held_ready = true;
  }
  return &s.held;
}

int search_hierarchy() { return SEL__ask_search_object_hierarchy(); }

// The information or question box "Selection"; the answer (-3 the third
// button, -4 the second).
int box(std::initializer_list<const char *> lines, bool question) {
  // Without a dialog function the answer is 0, which matches neither ANSWER_NO nor
  // ANSWER_YES_ALWAYS, so callers go on as after "Yes". An information box passes no buttons.
  STUB_mtInformationDialog_fn_t show = STUB_ask_mtInformationDialog_fp();
  if (show == nullptr)
    return 0;
  std::vector<const char *> text(lines);
  const MT_BUTTONS_t buttons{{1, 1, 1}, {"&Yes", "Yes &Always", "&No"}, {0, ANSWER_YES_ALWAYS, ANSWER_NO}};
  return show("Selection", text.data(), static_cast<int>(text.size()), false,
              question ? &buttons : nullptr);
}

// A single pick is always considered. Any gesture is considered when the target's mask has the
// POSITION_RECT or SELECT_RECT bit. A chain pick needs the chain bit, and ANT_SELECT_MSG needs a
// PSC selection.
bool gesture_considered(const KVUI_selection_s *target, int gesture) {
  const std::uint32_t mask = GIT_ask_gesture_mask(target);
  return gesture == SELECT_SINGLE || ((mask >> POSITION_RECT) & 1u) != 0 ||
         ((mask >> SELECT_RECT) & 1u) != 0 ||
         (((mask >> GESTURE_MASK_CHAIN_BIT) & 1u) != 0 && gesture == GESTURE_CHAIN_PICK) ||
         (GIT_ask_psc_selection(target) && gesture == ANT_SELECT_MSG);
}

// Whether the target takes the object (perhaps replaced by another, which
// is then highlighted in place of the one it stands for).
bool qualifies(SEL_selected_object_s *object, KVUI_selection_s *target) {
  const int gesture = SEL_ask_selected_obj_gesture(object);
  if (!gesture_considered(target, gesture))
    return false;
  const int member_select = ASSY_ask_member_select();
  // Member select is forced to 1 and the target's gesture is set to the object's for the tests;
  // both are put back on every way out.
  kvui::on_exit put_back([member_select] { ASSY_set_member_select(member_select); });
  ASSY_set_member_select(1);
  kvui::restore_on_exit<std::int32_t> target_gesture(target->g, gesture);
  const SEL_selected_object_s before = *object;
  if (SEL_is_selected_obj_selectable(object, target) != 1)
    return false;
  if (object->tool_data != nullptr && !UI_SC_qualify_inherited_object(object, target))
    return false;
  // The selectability test may rewrite the record; when the entity changed, the highlight moves
  // from the old entity to its replacement.
  if (object->eid != before.eid) {
    SEL_selected_object_s old = before;
    SEL_unhighlight_single(&old);
    SEL_highlight_single(object);
  }
  return true;
}

// A feature must also be one the target's operation accepts, when the
// target works on features.
bool operation_takes(const SEL_selected_object_s &object, const KVUI_selection_s *target) {
  return object.type != FEATURE || target->feature_procs.accept == nullptr ||
         target->feature_procs.accept(object.eid);
}

// Replacement records a proxy search finds for a refused object, appended
// to `out`. A search for a feature's datums, sketches and occurrences keeps
// only what the operation takes.
int proxies(SEL_selected_object_s *object, KVUI_selection_s *target, SEL_list_s *out) {
  // Runs only for hierarchy 1, an unrestricted search that keeps everything found, or for
  // hierarchy 0 on a feature, a search limited to the four types whose results must also pass
  // operation_takes. Any other value finds nothing.
  const int hierarchy = search_hierarchy();
  if (hierarchy != 1 && (hierarchy != 0 || object->type != FEATURE))
    return 0;
  const bool any = hierarchy == 1;
  int n = 0;
  SEL_selected_object_s *found = nullptr;
  if (any ? !SEL_proxy_inherit(object, target, SEL_PROXY_ACCEPT_CLASSES, 0, nullptr, &n, &found)
          : !SEL_proxy_inherit(object, target, SEL_PROXY_ACCEPT_CLASSES,
                               static_cast<int>(std::size(DATUMS_SKETCHES_OCCURRENCES)),
                               DATUMS_SKETCHES_OCCURRENCES, &n, &found))
    return 0;
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (any || operation_takes(found[i], target)) {
      SEL_add_to_list(out, &found[i]);
      ++kept;
    }
  // The search's array is freed once its records are added to `out`.
  SM_free(found);
  return kept;
}

// A single pick is a group of its own; so is a run of another gesture.
bool opens_group(const SEL_selected_object_s &object, int gesture, int previous) {
  // Example: gestures single, rect, rect, chain make three groups: [single], [rect, rect],
  // [chain]. A rect record flagged SEL_OBJ_SINGLE_PICK would start its own group.
  return gesture == SELECT_SINGLE || (object.int_flag & SEL_OBJ_SINGLE_PICK) != 0 ||
         gesture != previous;
}

void drop(SEL_selected_object_s *object) {
  SEL_unhighlight_single(object);
  PSCM_object_removed(object);
}

using group_t = std::vector<SEL_selected_object_s>;

// The qualified objects, gesture group by gesture group.
struct qualified_s {
  std::vector<group_t> groups;
  int refused = 0;
};

// The tests work on copies of the source's records, with tool_data cleared. Each object joins the
// current or a new gesture group, or is counted as refused and copied to `refused`. PSC-specific
// objects of the persistent list are deselected instead and not counted. test_only stops after the
// first accepted object.
qualified_s qualify(KVUI_selection_s *source, KVUI_selection_s *target, bool persistent,
                    bool test_only, std::vector<SEL_selected_object_s> *refused) {
  qualified_s q;
  std::vector<SEL_selected_object_s> work;
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(&source->selected_list, &cursor)) {
    work.push_back(*cursor);
    work.back().tool_data = nullptr;
  }
  // The target's filters are loaded once, before any object is tested.
  SEL__load_filters_in_common(&target->filter, &target->full_filter);
  int last_gesture = -2;
  for (SEL_selected_object_s &object : work) {
    if (persistent && PSCM_is_object_psc_specific(object.eid)) {
      PSCM_object_deselected(&object);
      continue;
    }
    // The gesture the user picked it with, before a test may replace it.
    const SEL_selected_object_s as_picked = object;
    const int gesture = SEL_ask_selected_obj_gesture(&as_picked);
    group_t accepted;
    if (qualifies(&object, target) && operation_takes(object, target)) {
      accepted.push_back(object);
    } else {
      SEL_list_s replacements{};
      SEL_initialize_selection_list(&replacements);
      if (proxies(&object, target, &replacements) > 0) {
        SEL_selected_object_s *r = nullptr;
        while (SEL_find_next_in_list(&replacements, &r)) {
          // Replacements are checked against objects already grouped, not against each other.
          bool known = false;
          for (const group_t &g : q.groups)
            for (const SEL_selected_object_s &o : g)
              known = known || o.eid == r->eid;
          if (!known)
            accepted.push_back(*r);
        }
        if (accepted.empty()) {
          SEL__free_list_items(&replacements);
          continue; // found again what is taken already: not counted
        }
      }
      SEL__free_list_items(&replacements);
    }
    if (accepted.empty()) {
      ++q.refused;
      refused->push_back(object);
      continue;
    }
    // last_gesture starts at -2, but the first accepted object opens a group anyway through
    // q.groups.empty().
    if (q.groups.empty() || opens_group(as_picked, gesture, last_gesture))
      q.groups.emplace_back();
    last_gesture = gesture;
    for (SEL_selected_object_s &a : accepted) {
      // The part no longer shows it as selected: the command has it now.
      if (persistent && OCC_is_part_occurrence(a.eid))
        RM_set_part_occ_selected(a.eid, false);
      a.tool_data = nullptr;
      // The record keeps the gesture it was picked with.
      a.int_flag = static_cast<std::uint16_t>(a.int_flag | (as_picked.int_flag & SEL_OBJ_SINGLE_PICK));
      q.groups.back().push_back(a);
    }
    if (test_only)
      break;
  }
  return q;
}

// Unhighlights every record and reports its removal, then empties the groups.
void free_groups(std::vector<group_t> &groups) {
  for (group_t &g : groups)
    for (SEL_selected_object_s &o : g)
      drop(&o);
  groups.clear();
}

// The groups of the held list of a delayed inheritance.
std::vector<group_t> held_groups() {
  std::vector<group_t> groups;
  int last = -2;
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(held(), &cursor)) {
    const int gesture = SEL_ask_selected_obj_gesture(cursor);
    if (groups.empty() || opens_group(*cursor, gesture, last))
      groups.emplace_back();
    last = gesture;
    groups.back().push_back(*cursor);
    groups.back().back().tool_data = nullptr;
  }
  return groups;
}

// Returns the number of groups taken, or -1 when the user answered No or every object was refused,
// or 0 when nothing was taken or refused. When activating, the held list replaces qualification,
// so nothing is refused. QUIET, or hierarchy 1, suppresses every box.
int inherit(KVUI_selection_s *source, int options, int maximum, KVUI_selection_s *target,
            bool activating) {
  const bool persistent = source == SEL_ask_persistent_context();
  const bool quiet = (options & SEL_INHERIT_QUIET) != 0 || search_hierarchy() == 1;
  const bool test_only = (options & SEL_INHERIT_TEST_ONLY) != 0;
  const bool per_gesture = (options & SEL_INHERIT_PER_GESTURE) != 0;
  std::vector<group_t> groups;
  int refused = 0;
  int result = 0;
  if (activating) {
    groups = held_groups();
  } else {
    std::vector<SEL_selected_object_s> refused_objects;
    qualified_s q = qualify(source, target, persistent, test_only, &refused_objects);
    groups = std::move(q.groups);
    refused = q.refused;
    if (refused > 0) {
      if (groups.empty() && !quiet)
        box({"The selected objects are not supported by this operation."}, false);
      // Refused objects lose their highlight and are reported removed, whatever the user answers.
      for (SEL_selected_object_s &o : refused_objects)
        drop(&o);
      if (!groups.empty() && s.ask_partly && !quiet) {
        const int answer =
            box({"The selected objects are not all supported by this operation.",
                 "Do you want to operate on the highlighted objects which are suitable?"},
                true);
        if (answer == ANSWER_NO) {
          free_groups(groups);
          result = -1;
        } else if (answer == ANSWER_YES_ALWAYS) {
          s.ask_partly = false;
        }
      }
    }
  }
  // The maximum counts gesture groups: the oldest groups beyond it go.
  bool cut = false;
  const int count = static_cast<int>(groups.size());
  // A maximum of 0 or less sets no limit. Example: 5 groups with maximum 2 drop the first 3 and
  // keep the last 2; "No" then drops those too.
  if (result == 0 && maximum > 0 && maximum < count) {
    cut = true;
    std::vector<group_t> excess(groups.begin(), groups.begin() + (count - maximum));
    groups.erase(groups.begin(), groups.begin() + (count - maximum));
    free_groups(excess);
    if (s.ask_too_many && !quiet) {
      const int answer = box({"The number of selected objects exceeds the required number.",
                              "Do you want to operate only on the highlighted objects?"},
                             true);
      if (answer == ANSWER_NO) {
        free_groups(groups);
        result = -1;
      } else if (answer == ANSWER_YES_ALWAYS) {
        s.ask_too_many = false;
      }
    }
  }
  // An undo entry is added only for the persistent list's first pass, and only if something was
  // taken or refused.
  if (persistent && !activating && (!groups.empty() || refused > 0))
    DSS_UNDO_add_entry(UNDO_ENTRY_INHERIT);
  // After "No", result stays -1; otherwise it becomes the group count, which may be 0.
  if (result == 0)
    result = static_cast<int>(groups.size());
  if (result > 0 && !test_only) {
    // While a delayed inheritance is being prepared, records go to the held list instead of the
    // target.
    SEL_list_s *dest = s.to_held ? held() : &target->selected_list;
    if (activating)
      SEL__free_list_items(held()); // its records are in `groups`
    for (const group_t &g : groups) {
      for (const SEL_selected_object_s &o : g) {
        SEL_selected_object_s copy = o;
        SEL_add_to_list(dest, &copy);
      }
      // With per-gesture processing, the target is told each group's gesture, taken from the
      // group's last record, after that group is added; preparing a delayed inheritance skips
      // this.
      if (per_gesture && !s.to_held)
        GIT_process_inherit_gesture(target, SEL_ask_selected_obj_gesture(&g.back()));
    }
    // An activation without per-gesture processing tells the target once, with INHERIT_GESTURE.
    if (activating && !per_gesture)
      GIT_process_inherit_gesture(target, INHERIT_GESTURE);
    (void)cut;
  }
  // When every object was refused and none taken, the result is -1.
  if (result == 0 && refused > 0)
    result = -1;
  return result;
}

} // namespace

int SEL_inherit_selection_list(KVUI_selection_s *source, int options, int maximum,
                               KVUI_selection_s *target) {
  // A missing context returns 0 without touching any state.
  if (source == nullptr || target == nullptr)
    return 0;
  // A delayed request qualifies now into the held list, which is emptied first. It saves its
  // arguments without the DELAYED bit for SEL_activate_inheritance, which hands the held records
  // to the same target.
  if ((options & SEL_INHERIT_DELAYED) != 0) {
    int count = 0;
    {
      kvui::restore_on_exit<bool> to_held(s.to_held, true);
      SEL__free_list_items(held());
      count = inherit(source, options & ~SEL_INHERIT_DELAYED, maximum, target, false);
    }
    if (count > 0) {
      s.pending = true;
      s.source = source;
      s.options = options & ~SEL_INHERIT_DELAYED;
      s.maximum = maximum;
      s.target = target;
    } else if (count == -1 && source == SEL_ask_persistent_context()) {
      SEL_PSCM_clear_psls(false, false, false, false);
    }
    return count;
  }
  // Whatever happens, no inheritance is pending afterwards.
  kvui::on_exit done([] {
    s.pending = false;
    s.to_held = false;
  });
  return inherit(source, options, maximum, target, false);
}

int SEL_inherit_persistent_list(int options, int maximum, KVUI_selection_s *target) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  if (persistent == nullptr || target == nullptr)
    return 0;
  // When the PSL is retained and PSCM reports no tool data, UI_SC_free_all(3) runs before
  // inheriting.
  if (SEL_PSCM_retain_psl() && !SEL_PSCM_ask_tool_data(1))
    UI_SC_free_all(3);
  const int count = SEL_inherit_selection_list(persistent, options, maximum, target);
  // A delayed request leaves the persistent lists alone here; SEL_activate_inheritance clears them
  // after activation.
  if ((options & SEL_INHERIT_DELAYED) == 0) {
    SEL_PSCM_clear_psls(false, false, false, false);
    // When something was taken and the target has SEL_FLAG_RESTORE_GLOBAL, a callback that calls
    // SEL_PSCM_restore_psl is registered through SEL_set_restore_after_inherit.
    if (count > 0 && sel::flag(target, SEL_FLAG_RESTORE_GLOBAL))
      SEL_set_restore_after_inherit([](int) { SEL_PSCM_restore_psl(); }, 0);
  }
  return count;
}

// Returns 0 with nothing pending, and -2 for a different target, which leaves the pending
// inheritance in place. Otherwise it hands the held records over and clears the pending state and
// the held list on every way out.
int SEL_activate_inheritance(KVUI_selection_s *target) {
  if (!s.pending)
    return 0;
  if (target != s.target) {
    kvui::note("Inheritance is ignored because of unexpected selection context");
    return -2;
  }
  KVUI_selection_s *source = s.source;
  kvui::on_exit done([] {
    s.pending = false;
    s.to_held = false;
    if (s.held_ready)
      SEL__free_list_items(&s.held);
  });
  const int count = inherit(source, s.options, s.maximum, target, true);
  if (source == SEL_ask_persistent_context())
    SEL_PSCM_clear_psls(false, false, false, false);
  return count;
}

bool SEL_ask_delayed_inheritance() { return s.pending; }

// Returns 1 when the site default is not set, its value when it reads as a whole number, and -1
// with a note otherwise. proxies() treats 1 as an unrestricted search, 0 as a search for features
// only, and anything else as no search.
int SEL__ask_search_object_hierarchy() {
  constexpr int UNSET = 1, NO_PROMOTION = -1;
  char text[DEFAULT_TEXT_SIZE] = "";
  if (cdUIgetDefault(SEARCH_HIERARCHY, text, sizeof text) != 1)
    return UNSET;
  int value = NO_PROMOTION;
  if (CD_ask_int_default(SEARCH_HIERARCHY, &value) == 1)
    return value;
  kvui::note("%s is \"%s\", which is no whole number: no object is promoted", SEARCH_HIERARCHY, text);
  return NO_PROMOTION;
}

// Drops a pending delayed inheritance and its held records, without the persistent-list clearing
// that activation does.
void SEL_reset_inheritance() {
  s.pending = false;
  s.to_held = false;
  if (s.held_ready)
    SEL__free_list_items(&s.held);
}
