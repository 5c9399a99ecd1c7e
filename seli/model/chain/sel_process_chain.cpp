// Chain selection from the last selected curve or edge, next-object
// selection, and the best candidate at a point for a filter.
#include <cmath>
#include <cstdlib>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git.h>
#include <kvui/sel_pick.h>

using namespace sel;

namespace {

// Return codes of SEL_process_chain_selection besides the chaining routines' own status: 7 when
// chaining cannot start, 4 or 5 when the start or end of a curve chain fails the WCS test.
constexpr int CHAIN_NOT_AVAILABLE = 7;
constexpr int START_NOT_ON_WCS = 4;
constexpr int END_NOT_ON_WCS = 5;

void trace(const char *text) {
  if (RDEBUG_ask_flag("SEL_process", RDEBUG_FLAG_ON))
    ERROR_trace("%s\n", text);
}

void share_filters(const KVUI_selection_s *ctx) {
  SEL__load_filters_in_common(&ctx->filter, &ctx->full_filter);
}

// Reads ctx->q_cand_list in slot order up to next_slot and takes the first entry whose eid is not
// NULL_TAG; gives false when the list has no storage or holds only NULL_TAG entries.
bool first_candidate(const KVUI_selection_s *ctx, tag_t *out) {
  const SEL_list_s *list = &ctx->q_cand_list;
  for (int i = 0; list->objs != nullptr && i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG) {
      *out = list->objs[i].eid;
      return true;
    }
  return false;
}

} // namespace

// Chains from the tail of the selected list: kind 1 goes to SEL__chain_curves and kind 2 to
// SEL__chain_edges, with an end found by a new candidate search (find_end true) or taken from the
// candidates already held, or no end for COMPLETE_CHAIN. Returns 0 when no end is found, 7, 4 or 5
// when refused, otherwise the chaining routine's status.
int SEL_process_chain_selection(KVUI_selection_s *ctx, bool find_end) {
  if (ctx == nullptr)
    return CHAIN_NOT_AVAILABLE;
  SEL_selected_object_s *start = nullptr;
  if (!SEL_find_tail_of_list(&ctx->selected_list, &start)) {
    trace("Chaining is not available #1");
    return CHAIN_NOT_AVAILABLE;
  }
  const int chain_type =
      flag(ctx, SEL_FLAG_CHAIN_EDGE_LIKE_CURVE) ? SEL_CHAIN_TYPE_CURVES : SEL_CHAIN_TYPE_ANY;
  const int kind = SEL_ask_chain_kind(start, chain_type, false);
  if (kind != 1 && kind != 2) {
    trace("Chaining is not available #2");
    return CHAIN_NOT_AVAILABLE;
  }
  // The sign of last_sel_view says whether the start was picked graphically and its magnitude is
  // the view, so -3 means view 3 and not graphic; 0 means no view was recorded.
  const int signed_view = ctx->last_sel_view;
  if (signed_view == 0)
    return CHAIN_NOT_AVAILABLE;
  const bool graphic = signed_view > 0;
  const int view = std::abs(signed_view);
  // The start must come from the last selection the user made, the one the
  // interaction engine's chain test reads: a preselection under the pointer
  // on its way to the end (which changes the last processed gesture) does
  // not count.
  if (ctx->prev_g != SELECT_SINGLE && ctx->prev_g != RESELECT_SINGLE) {
    trace("Chaining is not available #3");
    return CHAIN_NOT_AVAILABLE;
  }
  tag_t start_tag = NULL_TAG;
  SEL_ask_selected_occ(start, &start_tag);
  const int method = acom.chain_method;
  if (kind == 1 && !SEL__chain_start_on_wcs(method, start_tag)) {
    trace("Start not on WCS");
    return START_NOT_ON_WCS;
  }

  // The options and the gesture are the caller's again on every way out;
  // the filters of the shared records are the context's again.
  kvui::restore_on_exit<std::uint32_t> options(ctx->options_mask);
  kvui::restore_on_exit<std::int32_t> gesture(ctx->g);
  const kvui::on_exit refilter{[ctx] { share_filters(ctx); }};
  tag_t end = NULL_TAG;
  // A complete chain searches for no end: end stays NULL_TAG, and the gesture goes back to
  // SELECT_CHAIN rather than to the caller's value.
  if (ctx->g == COMPLETE_CHAIN) {
    gesture.restore_to(SELECT_CHAIN);
  } else {
    ctx->g = SELECT_SINGLE;
    // The end search runs as a single pick with SEL_OPT_NO_HILITE set and the highlighted-ok and
    // deselect bits cleared; the no-hilite bit comes off again before chaining.
    ctx->options_mask = (ctx->options_mask & ~(SEL_OPT_HILITED_OK | SEL_OPT_DESELECT)) |
                        SEL_OPT_NO_HILITE;
    bool found = false;
    if (find_end) {
      SEL_list_s *candidates = nullptr;
      found = SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, ctx, &candidates) &&
              first_candidate(ctx, &end);
    } else {
      found = first_candidate(ctx, &end);
    }
    // With no end the gesture is left at SELECT_SINGLE instead of the caller's, so the next pick
    // is a plain single pick in the start's view.
    if (!found) {
      gesture.restore_to(SELECT_SINGLE);
      ctx->objView = view;
      return 0;
    }
    // The end of a curve chain must pass the same WCS test as the start.
    if (kind == 1 && !SEL__chain_start_on_wcs(method, end))
      return END_NOT_ON_WCS;
  }
  ctx->options_mask &= ~SEL_OPT_NO_HILITE;
  ctx->objView = view;
  int status = 0;
  if (kind == 1) {
    SEL_selected_object_s end_record{};
    if (end != NULL_TAG)
      SEL_initialize_selected_object_full(&end_record, end);
    const SEL_selected_object_s start_record = *start;
    int count = 0;
    // The tolerance is kept squared and taken back to a length here: a chain_tolerance_sq of
    // 0.0001 gives 0.01.
    status = SEL__chain_curves(method, std::sqrt(acom.chain_tolerance_sq), &start_record, start_tag,
                               end != NULL_TAG ? &end_record : nullptr, ctx, &count);
  } else {
    int end_type = 0, end_subtype = 0;
    SEL_ask_entity_type_and_subtype(end, &end_type, &end_subtype);
    // An edge chain accepts no end or an end of solid type with subtype 3; anything else refuses
    // the chain.
    if (end != NULL_TAG && !(end_type == RM_SOLID_TYPE && end_subtype == 3)) {
      trace("Chaining is not available #4");
      return CHAIN_NOT_AVAILABLE;
    }
    tag_t face = NULL_TAG;
    int count = 0;
    status = SEL__chain_edges(start_tag, end, NULL_TAG, ctx, graphic ? 1 : 0, view, &face, &count);
  }
  // With bit 9 of ctx->type set (0x200), any status but 1 or 17 sends the gesture back to
  // SELECT_SINGLE; status 1 only records the view.
  if ((ctx->type >> 9) & 1u && status != 1 && status != 17) {
    gesture.restore_to(SELECT_SINGLE);
    ctx->objView = view;
  } else if (status == 1) {
    ctx->objView = view;
  }
  return status;
}

// The tail of the selected list is put into acom.next_object for the candidate search, and the
// slot is zeroed on every way out; the head of the found candidates is processed and added as the
// new candidate. Returns false when no candidate is found.
bool SEL_process_next_object(KVUI_selection_s *ctx) {
  if (ctx == nullptr)
    return false;
  SEL_selected_object_s *last = nullptr;
  if (SEL_find_tail_of_list(&ctx->selected_list, &last))
    acom.next_object = last->eid;
  // The slot is used by this search only.
  const kvui::on_exit clear_slot{[] { acom.next_object = 0; }};
  SEL_list_s *candidates = nullptr;
  if (!SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, ctx, &candidates))
    return false;
  SEL_selected_object_s *first = nullptr;
  if (!SEL_find_head_of_list(candidates, &first))
    return false;
  GIT_process_selected_object(ctx, first);
  SEL_process_add_to_list(ctx, &ctx->candidate, true);
  return true;
}

// Runs a single-selection candidate search in a temporary context at point in the work view with
// the given filter and returns the first candidate, or NULL_TAG; *out is null unless a candidate
// was found.
tag_t SEL_find_cand_object(const double point[3], const SEL_filter_s *filter, SEL_list_s **out) {
  if (out != nullptr)
    *out = nullptr;
  if (point == nullptr || filter == nullptr)
    return NULL_TAG;
  KVUI_selection_s ctx;
  GIT_init_context(&ctx, nullptr);
  ctx.point[0] = point[0];
  ctx.point[1] = point[1];
  // Only x and y of point are used; z is always 0.
  ctx.point[2] = 0;
  ctx.filter = *filter;
  ctx.view = DSS_VIEW_ask_work_view();
  SEL_list_s *candidates = nullptr;
  tag_t best = NULL_TAG;
  if (SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, &ctx, &candidates))
    first_candidate(&ctx, &best);
  if (out != nullptr && best != NULL_TAG) {
    // The context ends with this call: its candidates go to a list of the
    // caller's own.
    *out = static_cast<SEL_list_s *>(SM_calloc_persistent(1, sizeof(SEL_list_s)));
    SEL_move_selection_list(&ctx.q_cand_list, *out);
  }
  SEL__free_context_lists(&ctx);
  return best;
}
