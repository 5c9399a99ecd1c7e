// The road of a dialog request: allocation of a header for the builder,
// its dialog-level callback list, and the creation that places, shows and
// runs the dialog and hands its response back. Top-level dialogs stay
// active ("stranded") after their run so that they can be rebuilt.
#include <kvui/dbar.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "basesvc/memory/sm.h"
#include "kvui/session/dialogs/dlg_create_state.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include <kvui/macro.h>
#include <kvui/tile.h>
#include <kvui/ui_states.h>
#include <kvui/uicom.h>
#include "kvui/base/window_tables.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"

using namespace kvui::run;

namespace {

namespace text {
constexpr const char *NO_ID_TO_CACHE =
    "Cannot cache this dialog because no dialog_id attribute has been set.";
constexpr const char *ID_BEYOND_MAX =
    "Dialog Id attribute, %u, is beyond its maximum value, %d. Update MT_LAST_BASE in mt_bases "
    "and recompile uidescriptor.";
constexpr const char *LISTS_BEFORE_RETURN = "DLG_allocate_dialog: dialog lists before return.\n";
constexpr const char *NOT_TERMINATED = "Callback list not terminated with KVUI_NULL_REASON\n";
constexpr const char *NO_CALLBACK_LIST = "No callback list";
constexpr const char *REBUILD_LIST_DIFFERS =
    "Callback list not the same on rebuild as on creation. Have you canceled to a different DA1?";
constexpr const char *CACHED_NEEDS_LIST =
    "Dialog (%d, dialog_id %u) must have a callback list. Its cached version had %d callbacks.";
constexpr const char *CACHED_LIST_COUNT =
    "Dialog (%d, dialog_id %u) must have the same number of callbacks as its cached version (%d "
    "callbacks).";
constexpr const char *BUILD_FROM_CANCEL = "Cannot build a dialog from a Cancel Callback ";
constexpr const char *CREATE_ERROR = "DLG_create_dialog: error %d while dialog %d runs";
constexpr const char *BAD_DIALOG = "DLG_create_dialog: no dialog %d to create";
} // namespace text

// ---- Allocation ------------------------------------------------------------------

void report_allocation_errors(unsigned dialog_id, bool can_cache, bool is_input_field) {
  // A cacheable dialog needs a dialog id to be found again. An id above MT_LAST_BASE is only
  // reported, not refused, and input fields are exempt from that bound.
  if (can_cache && dialog_id == DLG_NULL_DIALOG_ID)
    ERROR_internal(text::NO_ID_TO_CACHE);
  else if (dialog_id > MT_LAST_BASE && !is_input_field)
    report(std::source_location::current(), text::ID_BEYOND_MAX, dialog_id,
           static_cast<int>(MT_LAST_BASE));
}

// The kept descriptors of a header rejoin the descriptor pools.
void rejoin_pools(KVUI_dialog_header_s *h) {
  // DESC_add_desc_pool gets the descriptor array and the count in use (nextAvailable). Its answer
  // is narrowed to 16 bits and kept as the header's control position.
  h->desc_control_pos =
      static_cast<std::int16_t>(DESC_add_desc_pool(h->descriptors, h->nextAvailable));
}

// The last top dialog is taken back from the Rebuild List; answers its index
// or DLG_NULL_DIALOG when it cannot be.
int take_back_for_rebuild(bool can_cache) {
  build_state_s &b = build();
  // An empty Rebuild List answers DLG_NULL_DIALOG, and the caller then takes a new header instead.
  DLG_list_elem_s *elem = DLG__take_from_rebuild();
  if (elem == nullptr)
    return DLG_NULL_DIALOG;
  // The element is activated and reused whatever this check answers.
  ERROR_check(elem->dialog == b.last_top_dialog, "elem->dialog == last_top_dialog");
  DLG__activate_elem(elem);
  KVUI_dialog_header_s *h = DLG__ask_header(elem->dialog);
  // rebuilding makes DLG_add_dialog_cb_list compare the kept callback list with the new one and
  // overwrite it, instead of allocating a new list.
  h->rebuilding = 1;
  // was_cached needs both a real id and permission to cache now. For example, DLG_NULL_DIALOG_ID
  // gives false even when can_cache is true.
  h->was_cached = elem->dialog_id != DLG_NULL_DIALOG_ID && can_cache;
  rejoin_pools(h);
  return elem->dialog;
}

// A header kept for a rebuild that will not come is given up.
void give_up_rebuild() {
  DLG_list_elem_s *elem = DLG__take_from_rebuild();
  if (elem == nullptr)
    return;
  // The dialog bar is detached while the element still names the dialog, before the element is
  // released.
  DBAR_detach_dialog(elem->dialog, DLG_ask_dialog_bar_data(elem->dialog));
  DLG__release_elem(elem);
}

int take_new_header(unsigned dialog_id, bool can_cache, int num_items, int num_pages) {
  // A header still waiting on the Rebuild List is released first, because taking a new header
  // means the kept top dialog will not be rebuilt.
  give_up_rebuild();
  const int dialog = DLG__take_header_for_id(dialog_id, can_cache, num_items, num_pages);
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr)
    return DLG_NULL_DIALOG;
  h->rebuilding = 0;
  // was_cached on the header that comes back decides whether its old descriptors and callback list
  // are kept or replaced.
  if (h->was_cached) {
    // The builder fills the kept items again, in order.
    rejoin_pools(h);
  } else {
    // A header that was not cached gets fresh descriptors and a page count. It also loses any
    // earlier callback list, so DLG_add_dialog_cb_list allocates a new one.
    DESC_alloc_descriptors(h, num_items);
    DLG_set_property_page_number(dialog, num_pages);
    SM_free(h->callback_list);
    h->callback_list = nullptr;
  }
  return dialog;
}

void ensure_cb_data(KVUI_dialog_header_s *h) {
  // With checking off, existing cb_data is reused. With checking on it is always freed and
  // allocated again, even when present.
  if (h->cb_data != nullptr && !checking())
    return;
  SM_free(h->cb_data);
  h->cb_data = DLG_allocate_cb_data();
}

void record_top_state(int dialog, KVUI_dialog_header_s *h) {
  build_state_s &b = build();
  // A dialog built in the top tile becomes the last top dialog, the candidate that
  // DLG__passes_rebuild_test checks later.
  if (DLG_ask_current_tile() == TILE_top) {
    h->top = 1;
    b.last_top_dialog = dialog;
    b.last_top_dialog_id = h->dialog_id;
    b.rebuild_state = DLG_REBUILD_BUILDING_TOP;
    return;
  }
  h->top = 0;
  // The last top dialog's index is now used below the top tile, so the rebuild candidate is
  // forgotten and the state moves on to after-top.
  if (dialog == b.last_top_dialog) {
    b.last_top_dialog = DLG_NULL_DIALOG;
    b.last_top_dialog_id = DLG_NULL_DIALOG_ID;
    b.rebuild_state = DLG_REBUILD_AFTER_TOP;
  } else if (!b.top_dialog_showing) {
    b.rebuild_state =
        b.last_top_dialog != DLG_NULL_DIALOG ? DLG_REBUILD_AFTER_TOP : DLG_REBUILD_NONE;
  }
}

// ---- Callback list -----------------------------------------------------------------

bool terminated(int count, const KVUI_cb_list_s *list) {
  // For example, a count of 3 is terminated when list[2].reason is KVUI_NULL_REASON. A count of 0
  // or a null list is never terminated.
  return count > 0 && list != nullptr && list[count - 1].reason == KVUI_NULL_REASON;
}

// Counts entries up to and including the KVUI_NULL_REASON terminator, matching the count callers
// pass. Two callbacks plus the terminator answer 3. The list must end with the terminator.
int kept_count(const KVUI_cb_list_s *list) {
  int count = 0;
  if (list == nullptr)
    return 0;
  while (list[count].reason != KVUI_NULL_REASON)
    ++count;
  return count + 1;
}

void check_rebuilt_list(const KVUI_dialog_header_s *h, int count, const KVUI_cb_list_s *list) {
  // A rebuilt header must still hold the list it was built with. If it does not, that is reported
  // and nothing is compared.
  if (h->callback_list == nullptr) {
    ERROR_internal(text::NO_CALLBACK_LIST);
    return;
  }
  if (!checking() || list == nullptr)
    return;
  const int kept = kept_count(h->callback_list);
  // Reasons are compared position by position over the shorter of the two lists. Only the first
  // mismatch is reported.
  for (int i = 0; i < count && i < kept; ++i) {
    if (h->callback_list[i].reason != list[i].reason) {
      ERROR_internal(text::REBUILD_LIST_DIFFERS);
      return;
    }
  }
}

// ---- Creation ------------------------------------------------------------------------

bool is_top(int dialog) {
  // An unknown dialog counts as not top.
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  return h != nullptr && h->top;
}

// The steps of a run that ends without a loop (a replay that answers at once).
void end_without_run(int dialog, int *response) {
  build_state_s &b = build();
  // A replayed Cancel only records the response. No construct or end callbacks run.
  if (response[0] == DLG_RESPONSE_CANCEL) {
    b.last_response = DLG_RESPONSE_CANCEL;
    return;
  }
  MACRO_dialog_begin(dialog);
  if (DLG_ask_dialog_class(dialog) != KVUI_DIALOG_CLASS_PERSISTENT)
    MACRO_reset_user_entry_state();
  // The construct and post-construct callbacks run as they would for a shown dialog. The end
  // notices and end callbacks then deliver the response without a modal loop.
  DLG__call_dialog_callback(dialog, KVUI_CONSTRUCT_REASON);
  DLG__call_dialog_callback(dialog, KVUI_POST_CONSTRUCT_REASON);
  end_activation_notices(dialog);
  end_callbacks(dialog, response);
}

// none means no replay applies; build means build and run normally; end means answer at once
// through end_without_run.
enum class replay_t { none, build, end };

// A pending response being replayed: decides whether the dialog is built
// normally or answers at once.
replay_t replay(int dialog, int *response) {
  build_state_s &b = build();
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // A pending response belongs here only for a launching or formwright dialog that is not top.
  // Otherwise DLG_coax_back is asked, and any answer other than 1 means no replay.
  const bool pending_for_this = DLG_is_pending() && is_launching_or_formwright(dialog) && !h->top;
  if (!pending_for_this && DLG_coax_back(response) != 1)
    return replay_t::none;
  // retries is tested before it drops. Reset to 3, it lets three replays through and the fourth
  // gives up: the pending response ends, any rewind is aborted and the dialog is built normally.
  if (b.retries-- <= 0) {
    MACRO_end_pending_response(true);
    DESC_reset_last_choice();
    KVUI_rewind_finish(KVUI_REWIND_ABORTED);
    DLG_cancel_pending();
    return replay_t::build;
  }
  // Below the top tile, a dialog without a cancel callback is deactivated and answered at once.
  // One with a cancel callback pauses the pending response, resumes recording and is built.
  if (!b.at_top) {
    if (!DESC_is_cancel_callback(h->callback_list)) {
      DLG_deactivate_dialog(dialog, false);
      return replay_t::end;
    }
    DLG_set_pending_paused(true);
    MACRO_resume_record();
    return replay_t::build;
  }
  // At the top with no rewind running, the dialog is stranded for a later rebuild and its response
  // is taken from the chosen item. During a rewind it is noted and built.
  if (!KVUI_is_any_rewind_in_progress()) {
    b.top_dialog_showing = false;
    DLG_set_dialog_stranded(dialog, true);
    fill_response_from_item(dialog, response);
    return replay_t::end;
  }
  KVUI_rewind_note_dialog();
  return replay_t::build;
}

void prepare_normal_build(int dialog, KVUI_selection_s *selection) {
  build_state_s &b = build();
  // During a rewind, a top dialog is noted with it. Below the top, a rewind to the top is
  // cancelled unless a global DA2 is up.
  if (KVUI_is_any_rewind_in_progress()) {
    if (b.at_top)
      KVUI_rewind_note_dialog();
    else if (KVUI_is_rewind_in_progress(KVUI_REWIND_TO_TOP) && !kvUIinGlobalDa2())
      KVUI_rewind_finish(KVUI_REWIND_CANCELLED);
  }
  // retries is reset only when no pending response is paused, so a paused replay keeps its
  // remaining count.
  if (!DLG_is_pending_paused())
    b.retries = DLG_REPLAY_RETRIES;
  DESC_reset_last_saved_choice();
  DLG_set_selection_data(dialog, selection);
  // The prompt line is saved only when the dialog stack is empty.
  if (DLG_is_stack_empty())
    b.saved_prompt = ask_prompt_line();
}

// Brings the dialog manager back after an error passed out of a run; the
// error itself goes on to the caller.
void recover_from_error(bool launching_not_top, const ERROR_exception_s &error) {
  build_state_s &b = build();
  // An escape clears only the loop selections, the popup flag and the cache message. The dialog
  // stack is not unwound.
  if (error.kind() == ERROR_KIND_ESCAPE) {
    sel_reset_loop_selection_stacks();
    clear_popup_in_progress();
    DLG__clear_cache_message();
    return;
  }
  // Panic callbacks run first, with value 0 and flag 2, while the dialogs are still on the stack.
  // The current dialog is then deactivated and the stack popped.
  DLG_dispatch_panic_cbs(0, 2);
  sel_free_loop_selection_lists(error.code());
  const int current = DLG_ask_current();
  if (current != DLG_NULL_DIALOG) {
    MACRO_reset_dialog_stack(false);
    DLG_deactivate_dialog(current, true);
  }
  DLG_pop_dialog_stack();
  if (launching_not_top)
    DLG_unmanage_current_tile();
  // Retries, a paused pending response, any rewind and the last response are all reset, so the
  // next request starts from a plain state.
  b.retries = DLG_REPLAY_RETRIES;
  if (DLG_is_pending_paused()) {
    MACRO_suspend_record_by_type(MACRO_SUSPEND_PENDING);
    DLG_cancel_pending();
  }
  KVUI_rewind_finish(KVUI_REWIND_ERROR_RECOVERY);
  b.last_response = 0;
  call_menu_reset(false);
  DLG__clear_cache_message();
  clear_popup_in_progress();
}

// The nesting count and the flags of the innermost dialog go back to what
// they were when this run began when an error passes out of it; the top
// dialog covered by this one becomes usable again.
class run_guard_s {
public:
  // The nesting count and the navigation and cancel flags are captured at construction. The
  // destructor restores them unless dismiss was called.
  explicit run_guard_s(int dialog)
      : dialog_(dialog), nesting_(build().nesting), in_nav_(build().in_nav_cb),
        in_cancel_(build().in_cancel_cb) {}
  run_guard_s(const run_guard_s &) = delete;
  run_guard_s &operator=(const run_guard_s &) = delete;
  void dismiss() { active_ = false; }
  ~run_guard_s() {
    if (!active_)
      return;
    build_state_s &b = build();
    // was_nested is read before nesting is restored. For example, a run begun at nesting 1 that
    // throws at nesting 2 is restored to 1, and the top dialog becomes usable again.
    const bool was_nested = b.nesting > nesting_ && !is_top(dialog_);
    b.nesting = nesting_;
    b.in_nav_cb = in_nav_;
    b.in_cancel_cb = in_cancel_;
    if (was_nested && b.nesting == 1)
      set_top_dialog_usable(true);
  }

private:
  int dialog_;
  int nesting_;
  bool in_nav_;
  bool in_cancel_;
  bool active_ = true;
};

} // namespace

namespace kvui::run {

// Exactly the three GT tool classes. fill_response_from_item and DLG_is_gt_dialog rely on this
// test.
bool is_gt_class(int dialog_class) {
  return dialog_class == KVUI_DIALOG_CLASS_GT_TOOL || dialog_class == KVUI_DIALOG_CLASS_GT_TOOL_1 ||
         dialog_class == KVUI_DIALOG_CLASS_GT_TOOL_2;
}

bool is_launching_or_formwright(int dialog) {
  return DLG_is_dialog_launching(dialog) || DLG_is_formwright_dialog(dialog);
}

// A nonzero dialog_vis keeps the dialog hidden. A null header counts as not hidden.
bool keeps_hidden(const KVUI_dialog_header_s *header) {
  return header != nullptr && header->dialog_vis != 0;
}

void show_if_hidden(int dialog) {
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // Widgets are managed only for a header with a tile dialog that is not kept hidden, and only
  // when they are not managed already.
  if (h == nullptr || h->tile_dialog == TILE_NULL_DIALOG_INDEX || keeps_hidden(h))
    return;
  if (!TILE_are_widgets_managed(h->tile_dialog, TILE_WIDGETS_WHOLE))
    TILE_manage_widgets(h->tile_dialog, TILE_WIDGETS_WHOLE);
}

void set_top_dialog_usable(bool usable) {
  // Without a top dialog (a dialog shown below the top level on its own)
  // there is nothing to change, and no header to ask.
  const int top = DLG_find_top();
  if (top == DLG_NULL_DIALOG)
    return;
  const TILE_dialog_index_t top_tile = DLG__ask_tile_dialog(top);
  // A freed tile slot is skipped. Otherwise only the widgets under the child change sensitivity.
  if (top_tile != TILE_NULL_DIALOG_INDEX && !TILE_is_dialog_free(top_tile))
    TILE_set_widgets_sensitivity(top_tile, TILE_WIDGETS_UNDER_CHILD, usable);
}

void call_menu_reset(bool on) {
  // Nothing happens until DLG_register_menu_reset_cb has set a callback.
  if (build().menu_reset != nullptr)
    build().menu_reset(on);
}

void fill_response_from_item(int dialog, int *response) {
  MACRO_end_pending_response(true);
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr)
    return;
  // response[0] comes in as a descriptor index and goes out as the callback item index.
  // Out-of-range items (for example item 5 with nextAvailable 5) and GT classes leave it
  // untouched.
  const int item = response[0];
  if (item < 0 || item >= h->nextAvailable || h->descriptors == nullptr)
    return;
  if (is_gt_class(h->dialog_class))
    return;
  KVUI_descriptor_s *desc = &h->descriptors[item];
  response[0] = DESC_ask_cb_item_index(desc);
  // An item without data keeps response[1]. An item with data gets response[1] from the integer
  // value its value method answers.
  if (desc->data == nullptr)
    return;
  response[1] = 0;
  KVUI_value_cb_s value = reason_record(KVUI_NULL_REASON);
  DESC_do_ask_value_method(desc, true, &value);
  response[1] = value.integer_value;
}

} // namespace kvui::run

// ---- Exported ----------------------------------------------------------------------

int DLG_allocate_dialog(unsigned dialog_id, bool can_cache, KVUI_DIALOG_CLASS dialog_class,
                        const char *prompt, const char *caller_text, int num_items, int num_pages,
                        bool is_input_field, KVUI_dialog_attributes_s **attributes) {
  build_state_s &b = build();
  // With the building timer on, the UI clock starts at allocation.
  if (b.building_timer)
    UICLOCK_start();
  report_allocation_errors(dialog_id, can_cache, is_input_field);
  DLG_set_curr_popup_list_vis(false);
  if (dialog_class == KVUI_DIALOG_CLASS_PERSISTENT)
    DLG_set_persistent();

  int dialog = DLG_NULL_DIALOG;
  // A rebuild is tried only in the top tile, for an id that passes the rebuild test and is on the
  // Rebuild List. Otherwise, or if that yields nothing, a new header is taken with negative counts
  // clamped to 0.
  if (DLG_ask_current_tile() == TILE_top && DLG__passes_rebuild_test(dialog_id) &&
      DLG__is_id_on_rebuild_list(dialog_id))
    dialog = take_back_for_rebuild(can_cache);
  if (dialog == DLG_NULL_DIALOG)
    dialog = take_new_header(dialog_id, can_cache, num_items < 0 ? 0 : num_items,
                             num_pages < 0 ? 0 : num_pages);
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr) {
    if (attributes != nullptr)
      *attributes = nullptr;
    return DLG_NULL_DIALOG;
  }
  ensure_cb_data(h);
  DLG__init_header_for_reuse(h);
  DLG__set_allocation_attributes(h, prompt, caller_text, num_pages < 0 ? 0 : num_pages);
  h->dialog_class = dialog_class;
  h->dialog_id = dialog_id;
  h->can_cache = can_cache;
  h->constructing = 1;
  // This must follow setting dialog_id, because record_top_state copies it into the last top id.
  record_top_state(dialog, h);

  // last_response is cleared here. DLG__passes_rebuild_test reads it for the next allocation.
  b.last_response = 0;
  DLG_set_cb_data(h->cb_data, DLG_DIALOG_DATA, dialog, nullptr);
  if (attributes != nullptr)
    *attributes = &h->attributes;
  // A freshly allocated dialog is not stranded. A replay at the top strands it again.
  h->stranded = 0;
  DLG_show_lists(text::LISTS_BEFORE_RETURN, DLG_SHOW_LISTS_ALLOCATE);
  return dialog;
}

void DLG_add_dialog_cb_list(int dialog, int count, const KVUI_cb_list_s *list) {
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  // A null header, a count of zero or less, or a null list is ignored.
  if (h == nullptr || count <= 0 || list == nullptr)
    return;
  if (checking() && !terminated(count, list))
    ERROR_internal(text::NOT_TERMINATED);
  if (h->rebuilding) {
    // The kept entries carry the client data of the request that first built
    // the dialog, which may be gone: the new request's entries replace them.
    check_rebuilt_list(h, count, list);
    // If the count matches the kept list's count, terminator included, the list is overwritten in
    // place. A different count falls through to a fresh allocation.
    if (h->callback_list != nullptr && kept_count(h->callback_list) == count) {
      std::memcpy(h->callback_list, list, sizeof(KVUI_cb_list_s) * static_cast<std::size_t>(count));
      return;
    }
  } else if (h->was_cached) {
    const int kept = kept_count(h->callback_list);
    if (h->callback_list == nullptr || kept != count) {
      DLG_print_lists(false, false);
      if (h->callback_list == nullptr)
        report(std::source_location::current(), text::CACHED_NEEDS_LIST, dialog, h->dialog_id,
               count);
      else
        report(std::source_location::current(), text::CACHED_LIST_COUNT, dialog, h->dialog_id,
               kept);
    }
    // The kept list is overwritten in place when it has room for the new
    // one; otherwise it is replaced, so that nothing is written past it.
    if (h->callback_list != nullptr && kept == count) {
      std::memcpy(h->callback_list, list, sizeof(KVUI_cb_list_s) * static_cast<std::size_t>(count));
      return;
    }
  }
  // The old list is freed and a zeroed list of count entries is allocated in the UI area. If that
  // allocation fails, the header is left without a list.
  SM_free(h->callback_list);
  h->callback_list = static_cast<KVUI_cb_list_s *>(SM_calloc_in_area(
      UICOM_ask_ui_area(), static_cast<std::size_t>(count), sizeof(KVUI_cb_list_s)));
  if (h->callback_list != nullptr)
    std::memcpy(h->callback_list, list, sizeof(KVUI_cb_list_s) * static_cast<std::size_t>(count));
}

void DLG_create_dialog(int dialog, KVUI_selection_s *selection, int *response) {
  build_state_s &b = build();
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  // A null response is treated like an unknown dialog: it is reported and nothing runs.
  if (h == nullptr || response == nullptr) {
    report(std::source_location::current(), text::BAD_DIALOG, dialog);
    return;
  }
  const KVUI_DIALOG_CLASS dialog_class = h->dialog_class;
  const bool persistent = dialog_class == KVUI_DIALOG_CLASS_PERSISTENT;
  if (checking() && !persistent && b.in_cancel_cb)
    ERROR_internal(text::BUILD_FROM_CANCEL);
  // The response starts as Cancel with 0, so a run that sets nothing answers Cancel.
  response[0] = DLG_RESPONSE_CANCEL;
  response[1] = 0;
  // Persistent dialogs leave the menu reset alone, both before and after the run.
  if (!persistent)
    call_menu_reset(true);
  // at_top is set before replay, which reads it.
  b.at_top = DLG_ask_current_tile() == TILE_top;

  const replay_t replayed = replay(dialog, response);
  if (replayed == replay_t::end) {
    end_without_run(dialog, response);
  } else {
    prepare_normal_build(dialog, selection);
    // This is worked out before the run. It decides whether the current tile is unmanaged after
    // the run and during recovery.
    const bool launching_not_top = is_launching_or_formwright(dialog) && !h->top;
    run_guard_s guard(dialog);
    try {
      show_and_run(dialog, selection, response);
      if (launching_not_top)
        DLG_unmanage_current_tile();
    } catch (const ERROR_exception_s &error) {
      // 96 bytes hold the formatted message; snprintf truncates a longer one.
      char where[96];
      std::snprintf(where, sizeof where, text::CREATE_ERROR, error.code(), dialog);
      log_passing(error, where);
      // Recovery runs before the rethrow. The guard's destructor restores nesting and the flags
      // later, as the error leaves this block.
      recover_from_error(launching_not_top, error);
      throw;
    }
    // After a normal return, dismiss keeps the nesting and flags the run left.
    guard.dismiss();
  }
  if (!persistent)
    call_menu_reset(false);
}

void DLG_register_menu_reset_cb(DLG_menu_reset_fn_t proc) {
  if (!ERROR_check(proc != nullptr, "proc != NULL"))
    return;
  // Only the first registered callback is kept; later ones are ignored. A null callback is
  // rejected by the check above.
  if (build().menu_reset == nullptr)
    build().menu_reset = proc;
}

bool KVUI_is_building_timer() { return build().building_timer; }
void KVUI_set_building_timer(bool on) { build().building_timer = on; }

bool DLG_is_gt_dialog(const KVUI_descriptor_s *descriptor) {
  // A null descriptor or a negative dialog index answers false without asking for a header.
  if (descriptor == nullptr || descriptor->dialog < 0)
    return false;
  const KVUI_dialog_header_s *h = DLG__ask_header(descriptor->dialog);
  return h != nullptr && is_gt_class(h->dialog_class);
}

int DLG_main_init() {
  MACRO_reset_dialogs();
  DLG_reset();
  build_state_s &b = build();
  b.rebuild_state = DLG_REBUILD_NONE;
  b.last_top_dialog = DLG_NULL_DIALOG;
  b.last_top_dialog_id = DLG_NULL_DIALOG_ID;
  b.last_response = 0;
  DESC_set_reconfigure_data();
  // Always answers 1, after resetting macros, dialogs and the rebuild memory.
  return 1;
}

void DLG_main_reset(bool forget) {
  MACRO_reset_dialogs();
  DLG_reset();
  // With forget false, the last top dialog is kept so a rebuild can still find it. With true it is
  // dropped.
  if (!forget)
    return;
  build().last_top_dialog = DLG_NULL_DIALOG;
  build().last_top_dialog_id = DLG_NULL_DIALOG_ID;
}

bool DLG__passes_rebuild_test(unsigned dialog_id) {
  const build_state_s &b = build();
  // With no remembered top dialog, nothing passes.
  if (b.last_top_dialog == DLG_NULL_DIALOG)
    return false;
  // After the top dialog was left, a Back or Cancel to the same id rebuilds it. For example,
  // last_top_dialog_id 42 with response Back passes for id 42.
  if (b.rebuild_state == DLG_REBUILD_AFTER_TOP &&
      (b.last_response == DLG_RESPONSE_BACK || b.last_response == DLG_RESPONSE_CANCEL) &&
      dialog_id == b.last_top_dialog_id)
    return true;
  // In any rebuild state, an OK or DLG_NO_REBUILD_RESPONSE response with the same non-null id also
  // passes.
  return (b.last_response == DLG_RESPONSE_OK || b.last_response == DLG_NO_REBUILD_RESPONSE) &&
         dialog_id != DLG_NULL_DIALOG_ID && dialog_id == b.last_top_dialog_id;
}

bool DLG_is_in_nav_cb() { return build().in_nav_cb; }
bool DLG_is_in_cancel_cb() { return build().in_cancel_cb; }
bool DLG_is_at_top() { return build().at_top; }
int DLG_ask_last_response() { return build().last_response; }
int DLG_ask_rebuild_state() { return build().rebuild_state; }

int DLG_ask_last_top_dialog(unsigned *dialog_id) {
  // dialog_id may be null when only the index is wanted.
  if (dialog_id != nullptr)
    *dialog_id = build().last_top_dialog_id;
  return build().last_top_dialog;
}

int DLG_ask_modal_nesting_count() { return build().nesting; }
bool DLG_is_top_dialog_showing() { return build().top_dialog_showing; }
