// Placing and showing a dialog, then running it: the dialog stack gives it
// a tile and a tile dialog, the windowing layer builds and shows it, and
// the modal run follows.
#include <kvui/dbar.h>
#include <kvui/app.h>
#include "kvui/session/dialogs/dlg_create_state.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include <kvui/tile.h>
#include <kvui/ui_states.h>
#include "kvui/base/window_tables.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/tiles/tile_internal.h"

using namespace kvui::run;

namespace {

namespace text {
// Arguments, in order: the dialog being built, the tile dialog it replaces and the dialog already
// holding that tile dialog.
constexpr const char *BUSY_TILE =
    "Cannot build a dialog (%d) in a tile (%d) that already has an active dialog (%d).\nDid you "
    "try to build a dialog from another dialog's callback?";
constexpr const char *BAD_DEFAULT_PAGE =
    "Default page index is not valid MT_BEGIN_PROPERTY_PAGE item";
} // namespace text

// Passed to KVUI_call_change_state, with 1, only when a non-top dialog is shown.
constexpr int kChangeStateDialogShown = 2;

// The windowing layer's tile callback, forwarded unchanged.
int tile_callback_forwarder(TILE_dialog_index_t tile_dialog, void *client_data) {
  // place() registers this with the header's cb_data as client data. It looks the table up on
  // every call instead of holding the slot.
  return kvui::call_slot(table(), &DLG_dialog_table_s::tile_callback, 0, tile_dialog, client_data);
}

bool has_bottom_attachment(const KVUI_dialog_header_s *h) {
  // Only the first nextAvailable descriptors are scanned; a header without descriptors answers
  // false.
  for (int i = 0; h->descriptors != nullptr && i < h->nextAvailable; ++i)
    if (h->descriptors[i].attachments.form_mask & KVUI_ATTACH_BOTTOM)
      return true;
  return false;
}

// Built fresh from the header on each placement. Launching dialogs get TILE_NEW_MT, Formwright
// dialogs TILE_QJ_FORMWRIGHT, and every other class TILE_OLD_STYLE; manage follows was_cached.
TILE_flags_t placement_request(const KVUI_dialog_header_s *h) {
  TILE_flags_t request;
  request.input_field = h->input_field != 0;
  request.is_gt = is_gt_class(h->dialog_class);
  request.manage = h->was_cached != 0;
  request.style = h->dialog_class == KVUI_DIALOG_CLASS_LAUNCHING    ? TILE_NEW_MT
                  : h->dialog_class == KVUI_DIALOG_CLASS_FORMWRIGHT ? TILE_QJ_FORMWRIGHT
                                                                    : TILE_OLD_STYLE;
  request.visibility = h->visibility;
  request.parent_kind = h->parent_kind;
  request.num_property_pages = h->property_page_number;
  request.tabs_per_row_hint = h->tabs_per_row_hint;
  request.bottom_attached = has_bottom_attachment(h);
  request.requested_tile = static_cast<TILE_index_t>(h->requested_tile);
  request.dialog_class = h->dialog_class;
  return request;
}

// Reports only under checking, for launching or Formwright dialogs, and only when both indices are
// real and differ. Example: dialog 7 gets tile dialog 3 but replaces 5, which dialog 4 holds at
// the same tile location; the lists are printed and the report names 7, 5 and 4.
void check_busy_tile(int dialog, TILE_dialog_index_t own, TILE_dialog_index_t replaced) {
  if (!checking() || !is_launching_or_formwright(dialog) || replaced == own ||
      replaced == TILE_NULL_DIALOG_INDEX || own == TILE_NULL_DIALOG_INDEX)
    return;
  const int holder = DLG__find_active_tile_dialog(replaced);
  if (holder == DLG_NULL_DIALOG || holder == dialog ||
      TILE_ask_tile_location(replaced) != TILE_ask_tile_location(own))
    return;
  DLG_print_lists(false, false);
  report(std::source_location::current(), text::BUSY_TILE, dialog, replaced, holder);
}

// Answers the tile dialog the dialog replaces in place.
TILE_dialog_index_t place(int dialog, KVUI_dialog_header_s *h) {
  // A rebuilding dialog keeps its tile dialog and counts as replacing itself. Otherwise
  // DLG_ask_next picks the tile dialog through a local copy, which is written back to the header.
  TILE_dialog_index_t replaced = TILE_NULL_DIALOG_INDEX;
  if (h->rebuilding) {
    ERROR_check(h->tile_dialog != TILE_NULL_DIALOG_INDEX,
                "header->tile_dialog != TILE_NULL_DIALOG_INDEX");
    replaced = h->tile_dialog;
  } else {
    TILE_flags_t request = placement_request(h);
    TILE_dialog_index_t tile_dialog = h->tile_dialog;
    replaced = DLG_ask_next(&tile_dialog, &request);
    h->tile_dialog = tile_dialog;
    check_busy_tile(dialog, tile_dialog, replaced);
  }
  // Sensitivity and the tile callback are set only when a tile dialog exists; the default page and
  // the showing steps below need it.
  if (h->tile_dialog != TILE_NULL_DIALOG_INDEX) {
    TILE_set_widgets_sensitivity(h->tile_dialog, TILE_WIDGETS_WHOLE, true);
    TILE__set_tile_callback(h->tile_dialog, tile_callback_forwarder, h->cb_data);
  }
  return replaced;
}

// default_page is an item number, not a page index. It is mapped to a page index here, and a
// negative result is only reported under checking and leaves the active page as it is.
void activate_default_page(int dialog, const KVUI_dialog_header_s *h) {
  if (h->property_page_number <= 0 || h->default_page < 0)
    return;
  const int page = DLG_ask_page_index_for_item_number(dialog, h->default_page);
  if (page < 0) {
    kvui::report_checking(std::source_location::current(), "%s", text::BAD_DEFAULT_PAGE);
    return;
  }
  TILE_set_active_property_page(h->tile_dialog, page, 0);
}

// The clip flags and own resizing of a dialog's tile dialog, by class.
void set_clipping(int dialog, const KVUI_dialog_header_s *h) {
  // Relaxed, custom and persistent dialogs clip neither way and resize. Toolkit, launching,
  // Formwright and gt classes, and any class number above 2, clip width only when the dialog has
  // no group, never clip height, and resize. All others clip both ways and don't resize.
  const int cls = h->dialog_class;
  bool clip_width = true;
  bool clip_height = true;
  bool resize = false;
  if (h->relaxed || cls == KVUI_DIALOG_CLASS_CUSTOM || cls == KVUI_DIALOG_CLASS_PERSISTENT) {
    clip_width = clip_height = false;
    resize = true;
  } else if (cls == KVUI_DIALOG_CLASS_TOOLKIT || cls == KVUI_DIALOG_CLASS_LAUNCHING ||
             cls == KVUI_DIALOG_CLASS_FORMWRIGHT || is_gt_class(cls) || cls > 2) {
    clip_width = !DESC_does_dialog_have_group(dialog);
    clip_height = false;
    resize = true;
  }
  TILE__set_clip_size(h->tile_dialog, clip_width, clip_height);
  TILE_set_dialog_resize_policy(h->tile_dialog, resize);
}

void manage_with_replaced(int dialog, TILE_dialog_index_t replaced) {
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr || h->tile_dialog == TILE_NULL_DIALOG_INDEX)
    return;
  // While the flag is true, the whole tile dialog is unmanaged and its resize and clip settings
  // are applied before the post-construct callback. When it is false, the widgets are left as they
  // are.
  const bool hidden = DLG_will_manage_dialog(h->tile_dialog, replaced, h->was_cached != 0);
  if (hidden) {
    TILE_unmanage_widgets(h->tile_dialog, TILE_WIDGETS_WHOLE);
    TILE_set_dialog_allow_resize(h->tile_dialog, h->resize_policy);
    set_clipping(dialog, h);
  }
  // The default page and the post-construct callback run in both cases, so the callback sees the
  // chosen page before anything is shown.
  activate_default_page(dialog, h);
  DLG__call_dialog_callback(dialog, KVUI_POST_CONSTRUCT_REASON);
  if (!hidden)
    return;
  // The body is unmanaged, then managed again. The whole tile dialog is shown only when dialog_vis
  // allows, and then the first traversal runs over the descriptors.
  TILE_unmanage_widgets(h->tile_dialog, TILE_WIDGETS_BODY);
  TILE_manage_widgets(h->tile_dialog, TILE_WIDGETS_BODY);
  if (!keeps_hidden(h))
    TILE_manage_widgets(h->tile_dialog, TILE_WIDGETS_WHOLE);
  if (h->descriptors != nullptr && h->nextAvailable > 0)
    DESC_do_first_traversal(h->descriptors, h->nextAvailable);
}

// The prompt in effect becomes the prompt of the dialog beneath.
void keep_prompt_beneath(const KVUI_dialog_header_s *h) {
  // Without a prior tile dialog, or without an active dialog on it, the prompt stays where it is.
  const TILE_dialog_index_t prior = DLG_ask_prior_tile_dialog(h->tile_dialog);
  if (prior == TILE_NULL_DIALOG_INDEX)
    return;
  const int beneath = DLG__find_active_tile_dialog(prior);
  if (beneath != DLG_NULL_DIALOG)
    DLG_set_dialog_prompt(beneath, ask_prompt_line().c_str());
}

// Answers false for a persistent dialog, which does not run here.
bool show(int dialog) {
  build_state_s &b = build();
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  const int cls = h->dialog_class;
  const bool persistent = cls == KVUI_DIALOG_CLASS_PERSISTENT;
  DESC_set_translate_text(h->attributes.translate_labels != 0);
  const TILE_dialog_index_t replaced = place(dialog, h);
  DLG__call_dialog_callback(dialog, KVUI_CONSTRUCT_REASON);
  ERROR_check(DLG_ask_tile(dialog) != nullptr, "DLG_ask_tile (dialog) != NULL");
  // at_top clears the last choice before the dialog is shown.
  if (b.at_top)
    DESC_reset_last_choice();
  if (!persistent) {
    if (h->modal)
      DLG_set_dialog_modal(dialog, true, false);
    sel_clear_mdyn_selection();
    keep_prompt_beneath(h);
  }
  kvui::call_slot_void(table(), &DLG_dialog_table_s::show_dialog, dialog, is_gt_class(cls));
  DBAR_display_for_dialog(dialog);
  DBAR_notify_tracking(DBAR_TRACKING_DIALOG_SHOWN);
  activate_default_page(dialog, h);
  // The active step is set again only for a positive step item; 0 and -1 are skipped.
  if (h->steps_mt_index > 0)
    set_active_step_again(dialog);
  if (persistent) {
    MACRO_dialog_begin(dialog);
    DLG_unset_persistent();
    return false;
  }
  // A rebuilt dialog already has its tile dialog, so the post-construct callback runs directly
  // rather than through manage_with_replaced.
  if (h->rebuilding) {
    DLG__call_dialog_callback(dialog, KVUI_POST_CONSTRUCT_REASON);
    if (!keeps_hidden(h))
      TILE_manage_widgets(h->tile_dialog, TILE_WIDGETS_WHOLE);
  } else {
    manage_with_replaced(dialog, replaced);
  }
  // A top dialog restarts nesting at 1. A dialog above it makes the covered part of the top dialog
  // unusable and adds one level, e.g. nesting goes from 1 to 2.
  if (h->top) {
    b.top_dialog_showing = true;
    b.nesting = 1;
  } else {
    set_top_dialog_usable(false);
    KVUI_call_change_state(kChangeStateDialogShown, 1);
    ++b.nesting;
  }
  MACRO_dialog_begin(dialog);
  MACRO_reset_user_entry_state();
  if (KVUI_rewind_ask_note_dialog())
    KVUI_rewind_finish(KVUI_REWIND_COMPLETE);
  // The dialog stops counting as under construction only after every showing step has been done.
  h->constructing = 0;
  return true;
}

} // namespace

namespace kvui::run {

void show_and_run(int dialog, KVUI_selection_s *selection, int *response) {
  // A persistent dialog returns here without a loop, and nesting is left unchanged, matching
  // show().
  if (!show(dialog))
    return;
  activation_notices(dialog, true);
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // A pending dialog skips the modal loop but is still finished below.
  if (!DLG_is_pending())
    modal_loop(dialog, h->descriptors, h->top != 0, selection, response);
  build_state_s &b = build();
  // Undoes the level show() added. Example: a dialog above a top dialog goes 2 to 1 and
  // finish_dialog gets 1; a top dialog goes from 1 to 0.
  --b.nesting;
  finish_dialog(dialog, response, b.nesting);
  DLG__clear_cache_message();
  sel_stack_inform_on_reentry(false);
}

} // namespace kvui::run

void DLG_manage_dialog(int dialog, bool flag) {
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  if (h == nullptr)
    return;
  // Null is passed as the replaced tile dialog, since the dialog is being managed again in place.
  manage_with_replaced(dialog, TILE_NULL_DIALOG_INDEX);
  // Modality changes only for persistent modal dialogs; flag is passed straight to
  // DLG_set_dialog_modal.
  if (h->dialog_class == KVUI_DIALOG_CLASS_PERSISTENT && h->modal)
    DLG_set_dialog_modal(dialog, true, flag);
  h->constructing = 0;
}

void DLG_unmanage_dialog(int dialog, bool flag) {
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  if (h == nullptr)
    return;
  // Unwinds DLG_manage_dialog: modality off for persistent modal dialogs, then the working
  // indicator goes off and the whole tile dialog is hidden.
  if (h->dialog_class == KVUI_DIALOG_CLASS_PERSISTENT && h->modal)
    DLG_set_dialog_modal(dialog, false, flag);
  working_indicator_off();
  if (h->tile_dialog != TILE_NULL_DIALOG_INDEX)
    TILE_unmanage_widgets(h->tile_dialog, TILE_WIDGETS_WHOLE);
}

void DLG_set_dialog_vis(int dialog, bool on) {
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // Changes nothing unless the header is active and has a tile dialog.
  if (h == nullptr || h->status != DLG_HEADER_ACTIVE || h->tile_dialog == TILE_NULL_DIALOG_INDEX)
    return;
  if (on)
    TILE_manage_widgets(h->tile_dialog, TILE_WIDGETS_WHOLE);
  else
    TILE_unmanage_widgets(h->tile_dialog, TILE_WIDGETS_WHOLE);
}

bool DLG_is_managed_dialog(int dialog) {
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // False for an unknown dialog or one without a tile dialog.
  return h != nullptr && h->tile_dialog != TILE_NULL_DIALOG_INDEX &&
         TILE_are_widgets_managed(h->tile_dialog, TILE_WIDGETS_WHOLE);
}
