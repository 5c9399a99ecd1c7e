// Chaining through the blocking dialog: the user picks the start of a chain
// of curves or edges, then its end (or OK to chain from the start alone).
#include <cmath>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "seli/model/blocking/sel_blocking_internal.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/mt_boxes.h>
#include <kvui/sel_blocking.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>

namespace {

constexpr const char *CHAINING_TITLE = "Chaining";
constexpr int CURVE_CHAIN = 1, EDGE_CHAIN = 2;
constexpr int CURVE_TYPES[] = {3, 5, 6, 9};
constexpr int EDGE_CODE = 73;
// A negative kind from SEL_ask_chain_kind means the object cannot take part in a chain.
// CURVE_TYPES is the set of curve types that SEL__test_candidate accepts under a chain gesture.
constexpr std::uint32_t END_OPTIONS = 0x4u | SEL_OPT_HILITED_OK; // OK without an end; listed objects pickable
// Statuses shown on the status line.
constexpr int START_NOT_ON_WCS = 4, END_NOT_ON_WCS = 5, NOT_SAME_SOLID = 12, INVALID_FOR_CHAIN = 15,
              NONE_CHAINED = 18, CHAINED = 1;

// A null cue is treated as empty. The cue is built in a fixed buffer and returned as a std::string
// so the text outlives that buffer.
std::string cue_with(const char *cue, const char *prompt) {
  char text[KVUI_CUE_SIZE] = {};
  kvUIbuildCue(text, KVUI_CUE_SIZE, cue != nullptr ? cue : "", prompt);
  return text;
}

// The last object the user added, taken off the list and unhighlighted
// when asked.
bool last_picked(KVUI_selection_s *c, SEL_selected_object_s *out) {
  // The tail record is copied, so the caller keeps it after drop takes it off the list. Returns
  // false when the list is empty.
  SEL_selected_object_s *tail = nullptr;
  if (!SEL_find_tail_of_list(&c->selected_list, &tail) || tail == nullptr)
    return false;
  *out = *tail;
  return true;
}
void drop(KVUI_selection_s *c, const SEL_selected_object_s &object) {
  // Removes the record by eid and then unhighlights it using a local copy of the record.
  SEL_selected_object_s copy = object;
  SEL_find_and_remove_from_list(&c->selected_list, object.eid);
  SEL_unhighlight_single(&copy);
}

// A curve chain runs with objView set to the context's view, and the restore puts it back on
// return. An end of NULL_TAG chains from the start alone. Any chaining answer other than
// SEL_CHAIN_CHAINED becomes NONE_CHAINED for the status line.
int chain_between(KVUI_selection_s *c, int kind, const SEL_selected_object_s &start, tag_t end) {
  int status = SEL_CHAIN_NONE_CHAINED;
  if (kind == CURVE_CHAIN) {
    SEL_selected_object_s end_record{};
    if (end != NULL_TAG)
      SEL_initialize_selected_object_full(&end_record, end);
    int count = 0;
    const sel::restore<std::int32_t> view(c->objView);
    c->objView = c->view;
    // The tolerance is kept squared, so its root is passed.
    status = SEL__chain_curves(acom.chain_method, std::sqrt(acom.chain_tolerance_sq), &start, start.eid,
                               end != NULL_TAG ? &end_record : nullptr, c, &count);
  } else {
    tag_t face = NULL_TAG;
    int count = 0;
    status = SEL__chain_edges(start.eid, end, NULL_TAG, c, 1, c->view, &face, &count);
  }
  return status == SEL_CHAIN_CHAINED ? CHAINED : NONE_CHAINED;
}

// The chained objects: the start and what follows it on the list.
std::vector<tag_t> chained_from(KVUI_selection_s *c, tag_t start) {
  // Walks the whole list and collects from the first record whose eid is the start through the
  // list's end. Records before the start are skipped, and a start that is not listed gives
  // nothing.
  std::vector<tag_t> out;
  bool from_start = false;
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(&c->selected_list, &cursor)) {
    from_start = from_start || cursor->eid == start;
    if (from_start)
      out.push_back(cursor->eid);
  }
  return out;
}

} // namespace

int SEL_select_chaining(const char *cue, KVUI_selection_s *context, tag_t *body, tag_t **chain, int *count) {
  if (chain != nullptr)
    *chain = nullptr;
  if (count != nullptr)
    *count = 0;
  if (context == nullptr)
    return SEL_STATUS_CANCEL;
  // Curves count as wanted when any of the four curve types is enabled. When neither curves nor
  // edges are, the prompt still asks for an edge.
  bool curves = false;
  for (int type : CURVE_TYPES)
    curves = curves || sel::type_bit(context->filter, type);
  const bool edges = sel::code_bit(context->filter, EDGE_CODE);
  const char *start_prompt = curves && edges ? "Select Start Curve/Edge of Chain"
                             : curves        ? "Select Start Curve of Chain"
                                             : "Select Start Edge of Chain";
  const bool edge_like = sel::flag(context, SEL_FLAG_CHAIN_EDGE_LIKE_CURVE);
  // The caller's options are saved here and put back when the call returns, so END_OPTIONS never
  // outlives the end step.
  const sel::restore<std::uint32_t> options(context->options_mask);
  // A body passed in restricts edge starts to that solid. Otherwise the first accepted edge start
  // fixes it.
  tag_t solid = body != nullptr ? *body : NULL_TAG;
  int status = SEL_STATUS_CANCEL;
  int chaining = SEL_STATUS_NONE;
  SEL_selected_object_s start{};
  int kind = -1;
  bool restart = true;
  // Back during the end step drops the start and sends the loop round to ask for a start again.
  while (restart) {
    restart = false;
    // The start.
    for (;;) {
      status = sel::blocking::run_dialog(cue_with(cue, start_prompt).c_str(), CHAINING_TITLE, {}, context);
      if (status != SEL_STATUS_BY_NAME && status != SEL_STATUS_PICKED)
        break;
      // A pick that left nothing at the list's tail just reopens the dialog.
      if (!last_picked(context, &start))
        continue;
      kind = SEL_ask_chain_kind(&start, edge_like ? SEL_CHAIN_TYPE_CURVES : SEL_CHAIN_TYPE_ANY, false);
      if (kind < 0) {
        drop(context, start);
        SEL_output_status_message(INVALID_FOR_CHAIN);
        continue;
      }
      if (kind == EDGE_CHAIN) {
        const tag_t of = ES_ask_body_of_topology(start.eid);
        if (solid != NULL_TAG && of != solid) {
          drop(context, start);
          SEL_output_status_message(NOT_SAME_SOLID);
          continue;
        }
        solid = of;
      } else if (!SEL__chain_start_on_wcs(acom.chain_method, start.eid)) {
        drop(context, start);
        SEL_output_status_message(START_NOT_ON_WCS);
        continue;
      }
      break;
    }
    // Back, Cancel, a button, or an OK during the start step returns at once with the outputs left
    // cleared.
    if (status != SEL_STATUS_BY_NAME && status != SEL_STATUS_PICKED)
      return status;
    // The end.
    const char *end_prompt = kind == EDGE_CHAIN ? "Select End Edge of Chain" : "Select End Curve of Chain";
    // During the end step, OK is allowed with nothing more picked, so the user can chain from the
    // start alone.
    context->options_mask = options.saved() | END_OPTIONS;
    for (;;) {
      status = sel::blocking::run_dialog(cue_with(cue, end_prompt).c_str(), CHAINING_TITLE, {}, context);
      if (status == SEL_STATUS_OK) {
        chaining = chain_between(context, kind, start, NULL_TAG);
        break;
      }
      if (status == SEL_STATUS_BACK) {
        drop(context, start);
        context->options_mask = options.saved();
        restart = true;
        break;
      }
      if (status != SEL_STATUS_BY_NAME && status != SEL_STATUS_PICKED)
        break;
      SEL_selected_object_s end{};
      // A pick of the start again, or one that left no tail, is ignored.
      if (!last_picked(context, &end) || end.eid == start.eid)
        continue;
      // The end is taken off the list and unhighlighted before it is checked, so a refused end
      // leaves only the start listed.
      drop(context, end);
      if (SEL_ask_chain_kind(&end, edge_like ? SEL_CHAIN_TYPE_CURVES : SEL_CHAIN_TYPE_ANY, false) != kind) {
        SEL_output_status_message(INVALID_FOR_CHAIN);
        continue;
      }
      if (kind == EDGE_CHAIN && ES_ask_body_of_topology(end.eid) != solid) {
        SEL_output_status_message(NOT_SAME_SOLID);
        continue;
      }
      if (kind == CURVE_CHAIN && !SEL__chain_start_on_wcs(acom.chain_method, end.eid)) {
        SEL_output_status_message(END_NOT_ON_WCS);
        continue;
      }
      chaining = chain_between(context, kind, start, end.eid);
      break;
    }
  }
  // The count is set for both kinds, but only an edge chain fills the array. The array comes from
  // SM_alloc_persistent and is the caller's to free.
  if (chaining == CHAINED) {
    const std::vector<tag_t> chained = chained_from(context, start.eid);
    if (count != nullptr)
      *count = static_cast<int>(chained.size());
    if (kind == EDGE_CHAIN && chain != nullptr && !chained.empty()) {
      *chain = static_cast<tag_t *>(SM_alloc_persistent(sizeof(tag_t) * chained.size()));
      std::copy(chained.begin(), chained.end(), *chain);
    }
    if (body != nullptr)
      *body = kind == EDGE_CHAIN ? solid : NULL_TAG;
  } else {
    // SEL_STATUS_NONE means no chaining was tried, so there is nothing to report. Otherwise
    // NONE_CHAINED is shown.
    if (chaining != SEL_STATUS_NONE)
      SEL_output_status_message(chaining);
    // The start is unpicked unless the user backed out or cancelled.
    if (status != SEL_STATUS_BACK && status != SEL_STATUS_CANCEL)
      drop(context, start);
  }
  return status;
}

int SEL_select_chain_edges(const char *cue, KVUI_selection_s *context, tag_t *body, tag_t **chain,
                           int *count) {
  return SEL_select_chaining(cue, context, body, chain, count);
}

int SEL_select_chain_curves(const char *cue, KVUI_selection_s *context, tag_t **chain, int *count) {
  // Passing no body means no solid restricts the start and none is returned.
  return SEL_select_chaining(cue, context, nullptr, chain, count);
}
