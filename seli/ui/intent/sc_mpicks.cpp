// The multiple-picks context: a selection context pushed above an equipped
// one in which the user makes the further picks a rule needs (the boundary
// faces of a region, the end of a chain between two picks). When it ends,
// the picks go back to the rule, which runs once on the parent context.
#include <algorithm>
#include <vector>

#include "basesvc/errors/error.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/rules.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "seli/ui/intent/sc_chains.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>
#include <kvui/sel_hilite.h>

namespace {

// Opens a child selection context above an equipped parent so the user can add further picks to a
// seed pick, then hands the collected picks back to the parent's rule when the child ends.
// start_further_picks builds a request holding the seed, adds it to the live list and calls
// UI_SC_enable_mpicks. That call pushes the context with mpicks_filter_cb, mpicks_sel_cb and
// mpicks_destroy_cb, all bound to the request. The selection callback grows or trims the picks per
// gesture and pops the context once enough are collected or none remain. The destroy callback then
// copies the picks to the parent record, runs the rule on the parent and frees the request, and
// every callback first checks that the request is still in the live list.
constexpr std::uint32_t MPICKS_GESTURE_MASK = 132;
constexpr int CURSOR_FACES = 8;
constexpr int CURSOR_CHAINS = 10;
constexpr int MODE_FACES = 1;
constexpr int NORMAL_END = 1;
constexpr int WANT_ANY_NUMBER = -1;
constexpr int WANT_CHAIN_END = 2;

struct state_s {
  // Requests whose context is open; the stack's callbacks check theirs is.
  std::vector<UI_SC_mpicks_data_s *> live;
};
state_s s;
// On session reset the state goes back to an empty live list, and the live count is what the
// registration reports.
const kvui::session_registration reg{"selection intent picks", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return s.live.size(); }};

// Matches by address alone, and a null request is never live.
bool is_live(const UI_SC_mpicks_data_s *request) {
  return request != nullptr && std::find(s.live.begin(), s.live.end(), request) != s.live.end();
}

// The request leaves the live list before it is freed, so a later callback carrying the same
// pointer is treated as stale.
void release(UI_SC_mpicks_data_s *request) {
  std::erase(s.live, request);
  UI_SC_free(request->picks);
  UI_SC_free(request);
}

// Keeps the buffer and resets only the count; add_pick reallocates from whatever buffer is there.
void drop_picks(UI_SC_mpicks_data_s *request) {
  request->n_picks = 0;
}

// Grows the buffer by exactly one tag per call and does not check for duplicates; callers that
// must avoid them test is_pick first.
void add_pick(UI_SC_mpicks_data_s *request, tag_t tag) {
  request->picks = static_cast<tag_t *>(
      UI_SC_realloc(request->picks, sizeof(tag_t) * static_cast<std::size_t>(request->n_picks + 1)));
  request->picks[request->n_picks++] = tag;
}

bool is_pick(const UI_SC_mpicks_data_s *request, tag_t tag) {
  return std::find(request->picks, request->picks + request->n_picks, tag) != request->picks + request->n_picks;
}

// The pointer is nulled along with the count, so a second call or a later realloc sees an empty
// record.
void drop_record_picks(UI_SC_tbr_data_s *record) {
  UI_SC_free(record->picks);
  record->picks = nullptr;
  record->n_picks = 0;
}

void show_prompts(UI_SC_tbr_data_s *record) {
  sc::show_face_prompts(record);
  sc::show_chain_prompts(record);
}

bool is_select_gesture(int gesture) {
  return gesture == SELECT_SINGLE || gesture == SELECT_RECT || gesture == SELECT_CHAIN ||
         gesture == COMPLETE_CHAIN || gesture == KVUI_NAME_SELECTION || gesture == ANT_SELECT_MSG;
}
// A gesture in neither set changes no picks, but mpicks_sel_cb still refreshes the prompts.
bool is_deselect_gesture(int gesture) {
  return gesture == DESELECT_SINGLE || gesture == DESELECT_RECT || gesture == KVUI_DESELECT_ALL ||
         gesture == ANT_DESEL_MSG;
}

// NULL_TAG never counts as deselected, so a null chain-end placeholder survives the trimming loop
// in mpicks_sel_cb.
bool was_deselected(KVUI_selection_s *context, tag_t tag) {
  SEL_selected_object_s *found = nullptr;
  return tag != NULL_TAG && SEL_find_in_list(&context->deselected_list, tag, &found);
}

void close_context(KVUI_selection_s *context) { SEL_pop_current_selection(context); }

// The parent's boundary rules from what the boundary context holds.
void take_boundary_rules(UI_SC_tbr_data_s *record, KVUI_selection_s *context, tag_t seed) {
  // Every copy of the seed is stripped from the selected list. If the seed was listed more than
  // once, the record's alternative region input is left as it was. For example, a list of seed, F1
  // and F2 yields rules for F1 and F2, while a list of seed, seed and F1 yields none.
  int occurrences = 0;
  while (SEL_find_and_remove_from_list(&context->selected_list, seed))
    ++occurrences;
  if (occurrences > 1)
    return;
  std::int32_t *kinds = nullptr;
  QJ_SC_input_data_s *inputs = nullptr;
  // The count and both arrays from rules_from_list go straight into the parent's alternative
  // region input; run_rule_on_parent resets that input after processing.
  const int count = sc::rules_from_list(&context->selected_list, &kinds, &inputs);
  record->alt_region_input.rule_count = count;
  record->alt_region_input.rule_kinds = kinds;
  record->alt_region_input.rule_inputs = inputs;
}

// The picks go to the parent record (no empty ones, the seed once, each in
// the parent's scope).
void copy_picks_to_parent(UI_SC_tbr_data_s *record, const UI_SC_mpicks_data_s *request) {
  drop_record_picks(record);
  // Sizing with max(n_picks, 1) keeps the calloc size nonzero, and the filtered count can only be
  // smaller. For example, a faces request holding A, null, A, B gives A, B, while a chain request
  // holding A, null keeps both.
  record->picks = static_cast<tag_t *>(
      UI_SC_calloc(static_cast<std::size_t>(std::max(request->n_picks, 1)), sizeof(tag_t)));
  const bool chain = request->wanted == WANT_CHAIN_END;
  for (int at = 0; at < request->n_picks; ++at) {
    tag_t tag = request->picks[at];
    if (tag == NULL_TAG && !chain)
      continue;
    if (at > 0 && tag == request->picks[0])
      continue;
    if (tag != NULL_TAG)
      SEL_adjust_for_scope(tag, &tag);
    record->picks[record->n_picks++] = tag;
  }
}

// Does nothing when there are no picks or the first pick is null. Otherwise it builds a selected
// object from the first pick, using the request's view and the record's seed point, and processes
// it on the parent.
void run_rule_on_parent(UI_SC_tbr_data_s *record, const UI_SC_mpicks_data_s *request) {
  KVUI_selection_s *parent = request->parent;
  if (record->n_picks <= 0 || record->picks[0] == NULL_TAG)
    return;
  SEL_selected_object_s object;
  int type = 0, subtype = 0;
  sc::type_of(record->picks[0], &type, &subtype);
  SEL_initialize_selected_object(&object, record->picks[0], type, subtype);
  object.view = static_cast<std::int16_t>(request->view);
  std::copy_n(record->seed_point, 3, object.abspoint);
  SEL_set_last_object(parent);
  // Both waiting flags are cleared before UI_SC_process_selection, and the record's picks and
  // region input are cleared only after it.
  record->awaiting_seed = 0;
  sc::module().options.further_picks_pending = 0;
  UI_SC_process_selection(parent, &object);
  drop_record_picks(record);
  record->alt_region_input = {};
  // The gesture is forced to a single select before reporting, so listeners on the parent see one
  // selection.
  parent->g = SELECT_SINGLE;
  GIT_report_gesture(parent);
}

} // namespace

namespace sc {

void forget_mpicks_requests() { s.live.clear(); }

// Resets the record's picks to just the seed and picks region or chain mode from mode. The request
// joins the live list before the push, so callbacks fired during UI_SC_enable_mpicks already find
// it.
int start_further_picks(UI_SC_tbr_data_s *record, KVUI_selection_s *context, SEL_selected_object_s *picked,
                        int wanted, int mode) {
  auto *request = static_cast<UI_SC_mpicks_data_s *>(UI_SC_calloc(1, sizeof(UI_SC_mpicks_data_s)));
  request->parent = context;
  request->seed = picked->eid;
  request->view = context->view;
  request->wanted = wanted;
  request->mode = mode;
  request->rule_filter = record->rule_filter;
  request->rule_filter_data = record->rule_filter_data;
  add_pick(request, picked->eid);
  drop_record_picks(record);
  record->picks = static_cast<tag_t *>(UI_SC_calloc(1, sizeof(tag_t)));
  record->picks[0] = picked->eid;
  record->n_picks = 1;
  record->pick_mode = mode == MODE_FACES ? UI_SC_PICK_MODE_REGION : UI_SC_PICK_MODE_CHAIN;
  record->alt_region_input = {};
  record->awaiting_seed = 0;
  s.live.push_back(request);
  UI_SC_enable_mpicks(request);
  // UI_SC_enable_mpicks sets mpicks_context only after a successful push. A null value here means
  // the request is freed at once and the record goes back to waiting for a seed; both paths return
  // UI_SC_DONT_REPORT.
  if (record->mpicks_context == nullptr) {
    // Nothing was opened: the request has no context to end it.
    release(request);
    record->awaiting_seed = 1;
    return UI_SC_DONT_REPORT;
  }
  module().options.further_picks_pending = 1;
  return UI_SC_DONT_REPORT;
}

// Returns 1 to accept a candidate and 0 to reject it; a null object or a stale request is
// accepted.
int mpicks_filter_cb(tag_t *object, int *, void *data, KVUI_selection_s *) {
  auto *request = static_cast<UI_SC_mpicks_data_s *>(data);
  if (object == nullptr || !is_live(request))
    return 1;
  const tag_t candidate = *object;
  // A boundary face must lie on the seed's target body: the targets the
  // face references reach are compared (their faces there always differ).
  if (request->mode == MODE_FACES && request->seed != NULL_TAG) {
    const tag_t seed_target = FREF_ask_top_target_of_fref(MOD_UI_ask_ref_of_disp_entity(request->seed));
    const tag_t target = FREF_ask_top_target_of_fref(MOD_UI_ask_ref_of_disp_entity(candidate));
    // A candidate with no target is not rejected by this check.
    if (target != NULL_TAG && target != seed_target)
      return 0;
  }
  if (request->seed != NULL_TAG &&
      PART_ask_part_of_object(candidate) != PART_ask_part_of_object(request->seed))
    return 1;
  // With no rule filter, every candidate that passed the checks above is accepted.
  if (request->rule_filter == nullptr)
    return 1;
  const tag_t entities[1] = {candidate};
  QJ_SC_input_data_s input;
  // Faces mode always tests as faces; otherwise the candidate's own kind decides, so an edge goes
  // in as edges and anything else as curves.
  const int kind = request->mode == MODE_FACES ? SC_FACE_DUMB_FACES
                   : is_edge(candidate)         ? SC_EDGE_DUMB_EDGES
                                                : SC_CURVE_DUMB_CURVES;
  SC_init_input_data(kind, &input);
  input.entities.count = 1;
  // The input points at a local one-element array that is valid only for the filter call.
  input.entities.tags = entities;
  return request->rule_filter(candidate, kind, &input, request->rule_filter_data) ? 1 : 0;
}

int mpicks_sel_cb(DLG_cb_data_s *, void *data, KVUI_DIALOG_PICK_CB_s *pick) {
  auto *request = static_cast<UI_SC_mpicks_data_s *>(data);
  if (!is_live(request) || pick == nullptr || pick->selection == nullptr)
    return 0;
  KVUI_selection_s *context = pick->selection;
  UI_SC_tbr_data_s *parent_record = record_of(request->parent);
  const int gesture = context->g;
  bool close = false;
  if (is_select_gesture(gesture)) {
    SEL_selected_object_s *cursor = nullptr;
    while (SEL_find_next_in_list(&context->selected_list, &cursor)) {
      // With a positive wanted count, picks stop being added once it is reached. A chain end wants
      // 2 and the seed already counts as 1, so the first new distinct pick fills the request;
      // WANT_ANY_NUMBER never closes on a select.
      if (request->wanted > 0 && request->n_picks >= request->wanted)
        break;
      if (!is_pick(request, cursor->eid))
        add_pick(request, cursor->eid);
    }
    close = request->wanted > 0 && request->n_picks >= request->wanted;
  } else if (is_deselect_gesture(gesture)) {
    // For a chain end, any deselect clears all picks, and the zero count then closes the context
    // below.
    if (request->wanted == WANT_CHAIN_END) {
      drop_picks(request);
    } else if (was_deselected(context, request->seed) ||
               (request->n_picks > 0 && was_deselected(context, request->picks[0]))) {
      SEL_free_list(&context->selected_list, true);
      drop_picks(request);
    } else {
      int kept = 0;
      for (int at = 0; at < request->n_picks; ++at)
        if (!was_deselected(context, request->picks[at]))
          request->picks[kept++] = request->picks[at];
      request->n_picks = kept;
    }
    // An empty context list or no picks ends the stage with the parent waiting for a new seed.
    if (SEL_ask_num_objects_in_list(&context->selected_list) == 0 || request->n_picks == 0) {
      SEL_free_list(&context->selected_list, true);
      if (parent_record != nullptr)
        parent_record->awaiting_seed = 1;
      drop_picks(request);
      close = true;
    }
  }
  // Prompts are refreshed on every callback, before any pop.
  if (parent_record != nullptr)
    show_prompts(parent_record);
  // Popping the context is what leads to mpicks_destroy_cb for this request.
  if (close)
    close_context(context);
  return 0;
}

void mpicks_destroy_cb(int reason, int, void *data) {
  auto *request = static_cast<UI_SC_mpicks_data_s *>(data);
  if (!is_live(request)) {
    // The pool went while the context was open: only the scope it pushed
    // is left to take back.
    SEL_pop_default_scope();
    return;
  }
  // The parent record is reached through the request's parent context, and the open child context
  // is read from that record.
  UI_SC_tbr_data_s *record = record_of(request->parent);
  KVUI_selection_s *context = record != nullptr ? record->mpicks_context : nullptr;
  if (context != nullptr) {
    // The context's own selection intent (boundary faces) goes with it.
    UI_SC_tbr_data_s *own = record_of(context);
    if (own != nullptr) {
      context->sc_data = nullptr;
      UI_SC_free(own);
    }
  }
  if (record != nullptr) {
    record->boundary_pick_context = 0;
    record->mpicks_context = nullptr;
    // Only a faces request with WANT_ANY_NUMBER is a boundary-face pick, matching the collectors
    // installed in UI_SC_enable_mpicks.
    const bool boundary_faces = request->mode == MODE_FACES && request->wanted == WANT_ANY_NUMBER;
    if (boundary_faces)
      UI_SC_update_collector_tb_dsiplay(request->parent);
    // With no context, an empty selection or no picks, nothing goes to the parent. The pending
    // flag is cleared, and the parent waits for a seed only when the picks are empty.
    if (context == nullptr || SEL_ask_num_objects_in_list(&context->selected_list) == 0 ||
        request->n_picks == 0) {
      drop_record_picks(record);
      module().options.further_picks_pending = 0;
      if (request->n_picks == 0)
        record->awaiting_seed = 1;
    } else if (reason == NORMAL_END) {
      if (boundary_faces)
        take_boundary_rules(record, context, request->seed);
      // A chain end is padded with null tags to two picks, so a lone seed A becomes A, null and
      // copy_picks_to_parent keeps the null as the open end.
      if (request->wanted == WANT_CHAIN_END)
        while (request->n_picks < WANT_CHAIN_END)
          add_pick(request, NULL_TAG);
      copy_picks_to_parent(record, request);
      run_rule_on_parent(record, request);
      record->awaiting_seed = 1;
      show_prompts(record);
    }
  }
  if (context != nullptr)
    SEL_free_list(&context->selected_list, false);
  // The request is released before the scope pushed in UI_SC_enable_mpicks is popped.
  release(request);
  SEL_pop_default_scope();
}

} // namespace sc

void UI_SC_enable_mpicks(UI_SC_mpicks_data_s *request) {
  if (request == nullptr)
    return;
  UI_SC_tbr_data_s *record = sc::record_of(request->parent);
  // Does nothing without a parent record, or when that record already has an open mpicks context.
  if (record == nullptr || record->mpicks_context != nullptr)
    return;
  // The current default scope is read before the push and pushed again afterwards, so the child
  // starts with the parent's scope; mpicks_destroy_cb pops it.
  const int scope = SEL_ask_default_scope();
  KVUI_selection_s *context =
      SEL_push_current_selection(0, false, false, sc::mpicks_destroy_cb, request, nullptr);
  if (context == nullptr)
    return;
  SEL_push_default_scope(scope);
  if (ERROR_ask_checking_level() > 0)
    ERROR_trace("SC_context:: UI_SC_enable_mpicks() parent sel_context [&%p] mpicks context [&%p]\n",
                static_cast<void *>(request->parent), static_cast<void *>(context));
  record->mpicks_context = context;
  // All three callbacks get the request as their data, which is how they find it again.
  SEL_set_defaults(context, MPICKS_GESTURE_MASK, 0, sc::mpicks_filter_cb, sc::mpicks_sel_cb, request);
  const bool faces = request->mode == MODE_FACES;
  GIT_set_cursor_cdec(context, faces ? CURSOR_FACES : CURSOR_CHAINS);
  // Every type is disabled first, so only the face or curve filter set below enables anything.
  SEL_disable_all_types(&context->filter);
  // For boundary faces the child gets its own collectors offering single, tangent and feature face
  // rules, and its record is marked as a boundary pick context.
  if (faces && request->wanted == WANT_ANY_NUMBER) {
    UI_SC_data_s data;
    UI_SC_init_sc_data(&data);
    data.face_default = UI_SC_FACE_SINGLE_BIT;
    data.face_rules = UI_SC_FACE_SINGLE_BIT | UI_SC_FACE_TANGENT_BIT | UI_SC_FACE_FEATURE_BIT;
    data.entity_kinds = UI_SC_KIND_FACES;
    data.sel_context = context;
    UI_SC_enable_collectors(&data);
    if (UI_SC_tbr_data_s *own = sc::record_of(context))
      own->boundary_pick_context = 1;
  }
  if (faces)
    sc::set_filter_for_faces(context, false, record);
  else
    sc::set_filter_for_curve(context, false, record, record->curve_rule);
  // The seed is pre-selected and highlighted in the child, so its selected list starts with it;
  // take_boundary_rules strips it again at the end.
  if (request->seed != NULL_TAG) {
    SEL_selected_object_s seed;
    int type = 0, subtype = 0;
    sc::type_of(request->seed, &type, &subtype);
    SEL_initialize_selected_object(&seed, request->seed, type, subtype);
    seed.view = static_cast<std::int16_t>(request->view);
    GIT_process_selected_object(context, &seed);
    SEL_highlight_single(&seed);
    SEL_add_to_list(&context->selected_list, &seed);
  }
  UI_SC_update_collector_tb_dsiplay(context);
}

void UI_SC_disable_mpicks(UI_SC_tbr_data_s *record) {
  if (record == nullptr || record->mpicks_context == nullptr)
    return;
  KVUI_selection_s *context = record->mpicks_context;
  // Pops only when the mpicks context is the current one; otherwise the call changes nothing.
  if (context != SEL_ask_current_selection_context())
    return;
  if (ERROR_ask_checking_level() > 0)
    ERROR_trace("SC_context:: UI_SC_disable_mpicks() popping mpicks context [&%p]\n", static_cast<void *>(context));
  SEL_pop_current_selection(context);
  if (ERROR_ask_checking_level() > 0)
    ERROR_trace("SC_context:: UI_SC_disable_mpicks() current context after pop [&%p]\n",
                static_cast<void *>(SEL_ask_current_selection_context()));
}
