// The selection-context stacks: one level node per event-loop level with a
// chain of pushed contexts, the persistent stack of global contexts, and one
// entry per graphics window. They decide which context is current.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include "seli/model/sel_stack_internal.h"
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_inherit.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

using namespace sel;

namespace {

// The same record serves as a level node in general, a pushed node in a level's chain (linked
// through stack_entry, newest first), a persistent slot and a device slot. A popped node stays in
// its chain with used false until SEL_safe_pop_if_needed, release_chain or free_chain removes it.
// SEL_ask_immediate_selection reports the kind; pushed kind 0 and pushed nonzero kinds are treated
// differently when clearing.
struct node_s {
  bool used = false;
  int kind = 0;
  std::string prompt;
  std::string saved_prompt;
  bool pushed_ahead = false;
  bool persistent_when_empty = false;
  bool nav_level = false;
  std::uint32_t clear_flags = 0;
  KVUI_selection_s *s = nullptr;
  void *cb_data = nullptr;
  node_s *stack_entry = nullptr;
  int context_kind = 0;
  KVUI_selection_s *override_context = nullptr;
  SEL_stack_cb_t callback = nullptr;
};

struct device_s {
  std::vector<node_s> nodes; // five, of which the first is used
  int size = 0;
  int mgw_selection_type = 0;
  bool initialized_on_create = false;
};

// general grows in steps of 30 levels; asking for level 31 resizes it to 60.
constexpr int LEVEL_GROWTH = 30;
// Slot 0 holds the global context, so at most four contexts can be pushed above it.
constexpr int PERSISTENT_SIZE = 5;
// Decides which clear kinds remove a first pushed kind-0 node. A clearable push sets CLEAR_BY_1
// and CLEAR_BY_2; CLEAR_BY_4_OR_5 is set only through SEL_stack_set_clear_flags.
constexpr std::uint32_t CLEAR_BY_4_OR_5 = 1u << 1, CLEAR_BY_1 = 1u << 2, CLEAR_BY_2 = 1u << 3;

struct state_s {
  bool started = false;
  std::vector<node_s> general;
  std::array<node_s, PERSISTENT_SIZE> persistent{};
  bool persistent_exists = false;
  int current_persistent_index = 0;
  std::array<device_s, UI_MAX_SELECTION_STACKS> devices{};
  bool debug = false;
  bool skip_clearing_psls = false;
  bool skip_mode_setup = false;
  bool gathering = false;
  // The context-end handler is installed on the first push only.
  bool first_push = true;
  int gs_reason = 0;
  bool restore_after_inherit = false;
  int unset_level = 0; // the level the loop-leaving callback was armed at
  SEL_restore_fn_t restore_fn = nullptr;
  int restore_value = 0;
};
state_s s;

// A context made by the stacks, freed with its lists.
KVUI_selection_s *new_context() {
  KVUI_selection_s *context = sel::new_context_memory();
  GIT_init_context(context, nullptr);
  return context;
}


// Frees each node in the chain, together with its context, without calling callbacks;
// release_chain calls them first.
void free_chain(node_s *node) {
  while (node != nullptr) {
    node_s *next = node->stack_entry;
    free_context(node->s);
    delete node;
    node = next;
  }
}

// Frees every level's pushed chain and the global persistent context, then starts over. The
// contexts stored on the level nodes and those pushed onto the persistent stack are not freed
// here.
void reset_everything() {
  for (node_s &level : s.general)
    free_chain(level.stack_entry);
  if (s.persistent_exists)
    free_context(s.persistent[0].s);
  s = state_s{};
}

const kvui::session_registration reg{"selection stacks", [] { reset_everything(); },
                                     kvui::reset_phase::early};

// Levels below 0 count as outside any event loop.
int level() { return EVT_loop_ask_current_index(); }

// Growing general can move its nodes. A pointer or reference into general taken before a later
// call that grows it must not be used afterwards.
node_s *level_node(int at) {
  if (at < 0)
    return nullptr;
  if (static_cast<std::size_t>(at) >= s.general.size())
    s.general.resize((static_cast<std::size_t>(at) / LEVEL_GROWTH + 1) * LEVEL_GROWTH);
  return &s.general[static_cast<std::size_t>(at)];
}

// Inside a post-construct callback, or a navigation callback when the next level is marked
// nav_level, the calls here work on level at+1 instead of at.
bool in_callback_ahead(int at) {
  if (DLG_is_post_construct_cb())
    return true;
  if (!DLG_is_in_nav_cb())
    return false;
  const node_s *next = at + 1 >= 0 && static_cast<std::size_t>(at + 1) < s.general.size()
                           ? &s.general[static_cast<std::size_t>(at + 1)]
                           : nullptr;
  return next != nullptr && next->nav_level;
}

// Does nothing before SEL_stack_init_module registers the reason or before the persistent stack
// exists. Otherwise listeners receive one byte that is 1 while the persistent context is current.
void call_gs_reason() {
  if (!s.persistent_exists || s.gs_reason == 0)
    return;
  unsigned char active = SEL_ask_current_selection_context() == SEL_ask_persistent_context();
  CALLBACK_call_list(s.gs_reason, &active);
}

void update_toolbars_for_current(int a, int b, int c, int d) {
  SEL_update_toolbar(SEL_ask_current_selection_context(), a, b, c, d);
}

void show_saved_prompt(const node_s &node) { mtPromptArea(node.saved_prompt.c_str()); }

// The stack_entry link is kept. Callers must release the chain or relink it themselves, as
// SEL_set_active_selection does.
void reset_node(node_s &node) {
  node.used = false;
  node.kind = 0;
  node.prompt.clear();
  node.saved_prompt.clear();
  node.pushed_ahead = false;
  node.persistent_when_empty = false;
  node.nav_level = false;
  node.clear_flags = 0;
  node.s = nullptr;
  node.cb_data = nullptr;
  node.context_kind = 0;
  node.override_context = nullptr;
  node.callback = nullptr;
}

// Releases a level's chain: live nodes hear (reason, 0, data) up to the
// first dead one; every node and its context is freed.
void release_chain(node_s &level_node_ref, int reason) {
  node_s *chain = level_node_ref.stack_entry;
  level_node_ref.stack_entry = nullptr;
  bool live_run = true;
  // Example: chain A(used), B(popped), C(used). Only A hears the reason, because B ends the live
  // run, but all three nodes are freed.
  for (node_s *node = chain; node != nullptr; node = node->stack_entry) {
    if (!node->used)
      live_run = false;
    if (live_run && node->callback != nullptr)
      node->callback(reason, 0, node->cb_data);
  }
  free_chain(chain);
}

// In checking runs the selection debug dialog follows every change of the
// stack's contexts.
void refresh_debug_dialog() {
  if (kvui::checking())
    GIT_DBG__update_context();
}

// Returns the top of the persistent stack, which is slot 0 only while nothing is pushed.
KVUI_selection_s *persistent_context() {
  if (!s.persistent_exists)
    return nullptr;
  return s.persistent[static_cast<std::size_t>(s.current_persistent_index)].s;
}

} // namespace

// ---- Queries ----

KVUI_selection_s *SEL_ask_general_selection_context(int *kind) {
  // The search runs in this order: the first live node in the level's chain, then the level's own
  // context, then its override. An unused level gives only its own context. Last comes the
  // persistent context, if the level asked for it. The kind comes only from a pushed or level
  // node. With no parts loaded the result is null.
  if (kind != nullptr)
    *kind = 0;
  const int at = level();
  if (at < -1 || PART_ask_num_parts() == 0)
    return nullptr;
  // Level -1 is valid only while a callback is working on level 0.
  if (at == -1 && !in_callback_ahead(at))
    return nullptr;
  const int work = in_callback_ahead(at) ? at + 1 : at;
  if (work < 0 || static_cast<std::size_t>(work) >= s.general.size())
    return nullptr;
  const node_s &node = s.general[static_cast<std::size_t>(work)];
  KVUI_selection_s *found = nullptr;
  int found_kind = 0;
  if (node.used) {
    for (const node_s *pushed = node.stack_entry; pushed != nullptr; pushed = pushed->stack_entry)
      if (pushed->used) {
        found = pushed->s;
        found_kind = pushed->kind;
        break;
      }
    if (found == nullptr) {
      found = node.s;
      found_kind = node.kind;
      if (found == nullptr) {
        found = node.override_context;
        found_kind = 0;
      }
    }
  } else {
    found = node.s;
  }
  if (found == nullptr && node.persistent_when_empty) {
    found = persistent_context();
    found_kind = 0;
  }
  if (kind != nullptr)
    *kind = found_kind;
  return found;
}

// While any modal loop runs, there is no current selection context.
KVUI_selection_s *SEL_ask_current_selection_context() {
  if (EVT_loop_ask_modal_level(nullptr) > 0)
    return nullptr;
  return SEL_ask_general_selection_context(nullptr);
}

int SEL_ask_immediate_selection() {
  int kind = 0;
  SEL_ask_general_selection_context(&kind);
  return kind;
}

// A pushed context of nonzero kind wins over the device. A device of type 1 uses its own context,
// and every other type falls back to the general context. Devices never set up give null.
KVUI_selection_s *SEL_ask_git_context(int device) {
  int kind = 0;
  KVUI_selection_s *general = SEL_ask_general_selection_context(&kind);
  if (kind != 0)
    return general;
  if (device < 0 || device >= UI_MAX_SELECTION_STACKS)
    return nullptr;
  const device_s &entry = s.devices[static_cast<std::size_t>(device)];
  if (!entry.initialized_on_create)
    return nullptr;
  return entry.mgw_selection_type == 1 ? entry.nodes[0].s : general;
}

KVUI_selection_s *SEL_ask_persistent_context() {
  KVUI_selection_s *context = persistent_context();
  if (context == nullptr && s.persistent_exists)
    ERROR_check(false, "persistent context");
  return context;
}

// With pushed_first, the first live kind-0 node in the chain wins. Otherwise the level's own
// context is used. Failing both, the persistent context is returned when
// EVT_loop_ask_current_context returns 1.
KVUI_selection_s *SEL_ask_context_at_current_trunk(bool pushed_first) {
  const int at = level();
  if (at >= 0 && static_cast<std::size_t>(at) < s.general.size()) {
    const node_s &node = s.general[static_cast<std::size_t>(at)];
    if (pushed_first)
      for (const node_s *p = node.stack_entry; p != nullptr; p = p->stack_entry)
        if (p->used && p->kind == 0)
          return p->s;
    if (node.s != nullptr)
      return node.s;
  }
  return EVT_loop_ask_current_context() == 1 ? persistent_context() : nullptr;
}

int SEL_ask_gs_reason() { return s.gs_reason; }

// ---- Pushing, popping, clearing ----

namespace {

// A played-back CONTEXT_END ends the immediate selections and is recorded
// again, so a macro recorded during playback keeps the line.
void context_end_handler(const char *) {
  SEL_clear_mdyn_selection();
  MACRO_record_context_end();
}

} // namespace

// A call from a bad level is reported but still pushes, onto level at+1. The new node is placed at
// the head of the chain, so queries find it first. The prompt showing at push time is saved for
// the pop.
KVUI_selection_s *SEL_push_current_selection(int kind, bool clearable, bool clear_immediate_first,
                                             SEL_stack_cb_t callback, void *data,
                                             const char *prompt) {
  const int at = level();
  const bool ahead = in_callback_ahead(at);
  if (at < 0 && !ahead)
    kvui::report(std::source_location::current(),
                 "SEL_push_current_selection is called in a bad location, please fix!! %d", at);
  if (s.first_push) {
    MACRO_set_context_end_handler(context_end_handler);
    s.first_push = false;
  }
  SEL_free_candidate_list(persistent_context());
  // Recording is suspended so the clear is not recorded. on_exit resumes it even if the clear
  // throws.
  if (clear_immediate_first) {
    MACRO_suspend_record();
    const kvui::on_exit resume{[] { MACRO_resume_record(); }};
    SEL_clear_detailed_mdyn_selection(0);
  }
  KVUI_selection_s *context = new_context();
  node_s *level_ref = nullptr;
  if (ahead || at < 0) {
    level_ref = level_node(at + 1);
    if (ahead) {
      // When working ahead, whatever the next level held is released with reason 0 and the node is
      // reset before the push.
      release_chain(*level_ref, 0);
      reset_node(*level_ref);
    }
    level_ref->used = true;
    level_ref->pushed_ahead = true;
  } else {
    level_ref = level_node(at);
  }
  auto *node = new node_s;
  node->s = context;
  node->callback = callback;
  node->cb_data = data;
  node->used = true;
  node->kind = kind;
  node->clear_flags = clearable ? (CLEAR_BY_1 | CLEAR_BY_2) : 0;
  const char *showing = KVUI_ask_message(UI_PROMPT_AREA);
  node->saved_prompt = showing != nullptr ? showing : "";
  if (prompt != nullptr) {
    node->prompt = prompt;
    mtPromptArea(prompt);
  }
  node->stack_entry = level_ref->stack_entry;
  level_ref->stack_entry = node;
  GIT_debug_string(context, "PUSHED_SEL_CTX");
  call_gs_reason();
  refresh_debug_dialog();
  return context;
}

// Returns 0 on success and 1 if the context is not a live node of the level's chain at any depth.
// The node is only marked unused, not unlinked; its callback receives (1, 3, data).
int SEL_pop_current_selection(KVUI_selection_s *context) {
  const int at = level();
  const bool ahead = in_callback_ahead(at);
  if (at < -1 || (at == -1 && !ahead))
    return 1;
  const int work = ahead ? at + 1 : at;
  if (static_cast<std::size_t>(work) >= s.general.size())
    return 1;
  node_s &level_ref = s.general[static_cast<std::size_t>(work)];
  if (!ahead && !level_ref.used) {
    ERROR_note("Calling POP, cannot find pushed selection ");
    return 1;
  }
  node_s *node = level_ref.stack_entry;
  while (node != nullptr && !(node->used && node->s == context))
    node = node->stack_entry;
  if (node == nullptr)
    return 1;
  show_saved_prompt(*node);
  node->used = false;
  if (node->callback != nullptr)
    node->callback(1, 3, node->cb_data);
  // Removing a kind-0 node can leave the persistent context current again. If it carries
  // SEL_FLAG_RESTORE_GLOBAL, its list is restored, except during a drag.
  if (node->kind == 0 && !GIT_MDYN_ask_dragging()) {
    KVUI_selection_s *now = SEL_ask_current_selection_context();
    if (now != nullptr && now == persistent_context() && flag(now, SEL_FLAG_RESTORE_GLOBAL))
      SEL_PSCM_restore_psl();
  }
  GIT_sel_stack_was_popped();
  update_toolbars_for_current(0, 0, 1, 0);
  call_gs_reason();
  refresh_debug_dialog();
  return 0;
}

// Frees the current level's popped nodes. link points at the pointer being tested, so a popped
// head is unlinked the same way as an inner node.
void SEL_safe_pop_if_needed() {
  const int at = level();
  if (at < 0 || static_cast<std::size_t>(at) >= s.general.size())
    return;
  node_s **link = &s.general[static_cast<std::size_t>(at)].stack_entry;
  while (*link != nullptr) {
    node_s *node = *link;
    if (node->used) {
      link = &node->stack_entry;
      continue;
    }
    *link = node->stack_entry;
    free_context(node->s);
    delete node;
  }
}

bool SEL_clear_detailed_mdyn_selection(int clear_kind) {
  // Clear kind 5 works on the level below the current one.
  const int at = clear_kind == 5 ? level() - 1 : level();
  if (at < 0 || static_cast<std::size_t>(at) >= s.general.size())
    return false;
  node_s &level_ref = s.general[static_cast<std::size_t>(at)];
  bool removed = false;
  auto remove = [&](node_s *node) {
    node->used = false;
    removed = true;
    if (node->callback != nullptr)
      node->callback(1, clear_kind, node->cb_data);
  };
  bool skip_immediate = false;
  node_s *first = level_ref.stack_entry;
  // A live kind-0 head whose flags match the clear kind is removed; for kinds 1 and 2 nothing else
  // is cleared. Example: chain K0(CLEAR_BY_1), K2, K3. Kind 1 removes only K0. Kind 0 matches no
  // flag, so the loop below removes K2 and K3 and keeps K0.
  if (level_ref.used && first != nullptr && first->used && first->kind == 0) {
    const std::uint32_t f = first->clear_flags;
    const bool match = (clear_kind == 1 && (f & CLEAR_BY_1)) ||
                       (clear_kind == 2 && (f & CLEAR_BY_2)) ||
                       ((clear_kind == 4 || clear_kind == 5) && (f & CLEAR_BY_4_OR_5));
    if (match) {
      remove(first);
      skip_immediate = clear_kind == 1 || clear_kind == 2;
    }
  }
  if (!skip_immediate)
    for (node_s *node = level_ref.stack_entry; node != nullptr && (node->used || node == first);
         node = node->stack_entry) {
      if (!node->used)
        continue;
      if (node->kind == 0)
        continue;
      MACRO_record_sub_select(2, nullptr);
      show_saved_prompt(*node);
      remove(node);
    }
  if (removed) {
    GIT_sel_stack_was_popped();
    update_toolbars_for_current(0, 0, 1, 0);
    refresh_debug_dialog();
  }
  return removed;
}

bool SEL_clear_mdyn_selection() { return SEL_clear_detailed_mdyn_selection(0); }

// Searches the current level and every lower level, looking only at the live start of each chain.
bool SEL_stack_set_clear_flags(KVUI_selection_s *context, std::uint32_t flags) {
  for (int at = level(); at >= 0; --at) {
    if (static_cast<std::size_t>(at) >= s.general.size())
      continue;
    for (node_s *n = s.general[static_cast<std::size_t>(at)].stack_entry; n != nullptr && n->used;
         n = n->stack_entry)
      if (n->s == context) {
        n->clear_flags = flags;
        return true;
      }
  }
  return false;
}

// Stored on the level node (the next one when working ahead). The general query returns it only
// when there is no pushed or level context.
void SEL_set_override_selection(KVUI_selection_s *context) {
  const int at = level();
  const bool ahead = in_callback_ahead(at);
  if (at < 0 && !ahead)
    kvui::report(std::source_location::current(),
                 "SEL_set_override_selection is called in a bad location, please fix!! %d", at);
  node_s *node = level_node(ahead || at < 0 ? at + 1 : at);
  node->override_context = context;
  SEL_update_toolbar(context, 1, 0, 0, 0);
  refresh_debug_dialog();
}

// ---- The event loop's hooks ----

void SEL_set_active_selection(KVUI_selection_s *context, int loop_kind, void *data) {
  // Loop kind 6 is ignored. The level node is reset, but its chain and nav_level survive. A chain
  // pushed ahead for this loop is kept, and any other chain is released with reason 0. Except
  // under kind 8, the persistent candidates and the live pushes of the level below are cleared.
  if (loop_kind == 6)
    return;
  s.restore_after_inherit = false;
  const int at = level();
  if (at < 0)
    return;
  node_s *node = level_node(at);
  const bool main_or_dialog = loop_kind == 1 || loop_kind == 2;
  // A command's loop takes the persistent selection over: a copy is kept
  // so that it can come back when the command ends.
  if (main_or_dialog && at == 1)
    SEL_PSCM_retain_psl();
  if (loop_kind == 2 && !s.skip_clearing_psls && !s.gathering)
    SEL_PSCM_clear_psls(true, true, false, true);
  if (!(main_or_dialog && node->used && DLG_is_in_nav_cb()))
    node->nav_level = true;
  const bool nav = node->nav_level;
  const bool keep_chain = node->pushed_ahead;
  if (!keep_chain)
    release_chain(*node, 0);
  node_s *chain = node->stack_entry;
  reset_node(*node);
  node->stack_entry = chain;
  node->nav_level = nav;
  // Only a main loop with no data falls back to the persistent context when its level has nothing
  // else.
  node->persistent_when_empty = loop_kind == 1 && data == nullptr;
  if (loop_kind != 8) {
    SEL_free_candidate_list(persistent_context());
    SEL_clear_detailed_mdyn_selection(5);
  }
  node->used = true;
  node->s = context;
  node->context_kind = loop_kind;
  GIT_sel_stack_was_pushed(context);
  if (context != nullptr && context == SEL_ask_current_selection_context() && main_or_dialog)
    SEL_update_toolbar(context, 1, 0, 0, 0);
  if (main_or_dialog)
    call_gs_reason();
  refresh_debug_dialog();
  // A command prepared to inherit the selection: its loop is entered now.
  if (main_or_dialog && context != nullptr && SEL_ask_delayed_inheritance())
    SEL_activate_inheritance(context);
}

namespace {

// Runs once, before the first event after a loop was left: back at the top
// level the persistent context gets its restored list, its global filter
// and its mode again.
bool left_loop_cb(void *) {
  EVT_remove_if_event_cb(left_loop_cb);
  const int now = level();
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  // Toolbars are refreshed once the event loop is below the level that armed the callback, or at
  // the top.
  if (now < s.unset_level || now == 0)
    SEL_update_toolbar(context, 0, 0, 1, 0);
  if (now == 0) {
    if (context != nullptr && (s.restore_after_inherit || flag(context, SEL_FLAG_RESTORE_GLOBAL)))
      SEL_PSCM_restore_psl();
    if (context != nullptr && context == persistent_context()) {
      SEL_install_global_filter_proc(context);
      if (!s.skip_mode_setup)
        SEL_setup_mode_partial(context, SEL_ask_current_mode_ix());
    }
    s.skip_mode_setup = false;
  }
  s.restore_after_inherit = false;
  call_gs_reason();
  return false;
}

// Removes any earlier copy first, so at most one left-loop callback is ever armed.
void arm_left_loop_cb(int at) {
  s.unset_level = at;
  EVT_remove_if_event_cb(left_loop_cb); // one arrangement at a time
  EVT_attribute_t attr;
  EVT_init_attributes(left_loop_cb, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
}

} // namespace

// Reason 6 is ignored. For main and dialog loops, only kind-4 clearable pushes are removed and the
// level keeps its chain; other loops release the chain with the given reason and reset the node.
void SEL_unset_active_selection(KVUI_selection_s *context, int loop_kind, int reason) {
  const int at = level();
  if (reason == 6 || at < 0)
    return;
  arm_left_loop_cb(at);
  node_s *node = level_node(at);
  if (loop_kind == 1 || loop_kind == 2) {
    SEL_clear_detailed_mdyn_selection(4);
  } else {
    release_chain(*node, reason);
    reset_node(*node);
  }
  GIT_sel_stack_was_unset();
  if (loop_kind == 1 || loop_kind == 2)
    call_gs_reason();
  refresh_debug_dialog();
}

// With gather, the next level is marked pushed_ahead, so SEL_set_active_selection keeps its chain.
// Without it, the next level's chain is released and its node reset.
void SEL_STACK_inform_on_reentry(bool gather) {
  const int at = level();
  if (at < -1)
    return;
  node_s *next = level_node(at + 1);
  if (gather) {
    next->pushed_ahead = true;
    s.gathering = true;
    return;
  }
  s.gathering = false;
  if (!s.skip_clearing_psls)
    GIT_report_freed_list();
  arm_left_loop_cb(at + 1);
  if (next->used)
    release_chain(*next, 0);
  reset_node(*next);
}

// ---- The persistent stack ----

void SEL_stack_create_persistent() {
  // Runs once. The global context is allocated in persistent memory and stays in slot 0 until
  // reset_everything frees it.
  if (s.persistent_exists)
    return;
  KVUI_selection_s *global = static_cast<KVUI_selection_s *>(
      SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
  SEL_init_gs_context(global, nullptr, nullptr, nullptr);
  GIT_debug_string(global, "GLOBAL_SEL_CTX");
  s.persistent = {};
  s.persistent[0].s = global;
  s.persistent[0].used = true;
  s.current_persistent_index = 0;
  s.persistent_exists = true;
}

// Returns the new top index. With no persistent stack or a null context, nothing changes and the
// current index is returned. The context's dfil tables, count and flag are cleared when it is
// pushed.
int SEL_push_persistent_sel_context(KVUI_selection_s *context) {
  if (!s.persistent_exists || context == nullptr)
    return s.current_persistent_index;
  // A sixth context has no place: it is refused and the stack stays whole.
  if (s.current_persistent_index + 1 >= PERSISTENT_SIZE) {
    kvui::report(std::source_location::current(), "Persistent selection stack is full");
    return s.current_persistent_index;
  }
  node_s &node = s.persistent[static_cast<std::size_t>(++s.current_persistent_index)];
  reset_node(node);
  node.used = true;
  node.s = context;
  context->dfil.tables[0] = context->dfil.tables[1] = nullptr;
  context->dfil.word_before_count = 0;
  context->dfil.flag = 0;
  SEL_update_toolbar(SEL_ask_current_selection_context(), 1, 0, 1, 0);
  refresh_debug_dialog();
  return s.current_persistent_index;
}

void SEL_pop_persistent_sel_context(int index) {
  // Only the current top can be popped, and never slot 0; any other index fails a check and leaves
  // the stack as it was.
  if (!s.persistent_exists || index != s.current_persistent_index || index <= 0) {
    ERROR_check(false, "index == current_persistent_index");
    return;
  }
  reset_node(s.persistent[static_cast<std::size_t>(index)]);
  --s.current_persistent_index;
  refresh_debug_dialog();
}

// ---- Device stacks ----

void SEL_stack_set_default_client_settings(int device) {
  // Gives the device five fresh nodes, the first marked used, and type 0 until
  // SEL_stack_set_selection_on_device sets one.
  if (device < 0 || device >= UI_MAX_SELECTION_STACKS)
    return;
  device_s &entry = s.devices[static_cast<std::size_t>(device)];
  entry.nodes.assign(5, node_s{});
  entry.nodes[0].used = true;
  entry.size = 5;
  entry.mgw_selection_type = 0;
  entry.initialized_on_create = true;
}

void SEL_stack_clean_client_settings(int device) {
  if (device < 0 || device >= UI_MAX_SELECTION_STACKS)
    return;
  s.devices[static_cast<std::size_t>(device)] = device_s{};
}

// Type 1 needs a context, which is stored in nodes[0]; any other type clears it. A device not yet
// set up is refused.
bool SEL_stack_set_selection_on_device(int device, int type, KVUI_selection_s *context) {
  if (device < 0 || device >= UI_MAX_SELECTION_STACKS)
    return false;
  device_s &entry = s.devices[static_cast<std::size_t>(device)];
  if (!entry.initialized_on_create)
    return false;
  if (type == 1 && context == nullptr) {
    ERROR_check(false, "context != NULL");
    return false;
  }
  entry.mgw_selection_type = type;
  entry.nodes[0].s = type == 1 ? context : nullptr;
  return true;
}

int SEL_stack_ask_selection_type_on_device(int device) {
  if (device < 0 || device >= UI_MAX_SELECTION_STACKS)
    return 0;
  return s.devices[static_cast<std::size_t>(device)].mgw_selection_type;
}

KVUI_selection_s *SEL_stack_ask_selection_on_device(int device) {
  if (device < 0 || device >= UI_MAX_SELECTION_STACKS)
    return nullptr;
  const device_s &entry = s.devices[static_cast<std::size_t>(device)];
  return entry.nodes.empty() ? nullptr : entry.nodes[0].s;
}

// Reason 1 sets up the device and reason 6 clears it; reasons 2 and 3 are only traced, and only
// when debug is on.
void SEL_stack_pre_mgw_cb(int reason, int device) {
  if (device < 0)
    return;
  if (reason == 1)
    SEL_stack_set_default_client_settings(device);
  else if (reason == 6)
    SEL_stack_clean_client_settings(device);
  else if ((reason == 2 || reason == 3) && s.debug)
    ERROR_trace("SEL stack: focus %s on device %d\n", reason == 2 ? "in" : "out", device);
}

void SEL_stack_post_mgw_cb(int, int) {}

// ---- Module ----

void SEL_stack_init_module() {
  for (device_s &entry : s.devices)
    entry = device_s{};
  s.gs_reason = CALLBACK_add_reason("SEL_STACK_GLOBAL_REASON");
  s.started = true;
}

void SEL_stack_debug(bool on) { s.debug = on; }
void SEL_set_skip_clearing_psls(bool on) { s.skip_clearing_psls = on; }
void SEL_set_skip_mode_setup(bool on) { s.skip_mode_setup = on; }

namespace {
// Runs once, at the first event back at the top level.
bool restore_after_inherit_cb(void *) {
  // Stays armed until the event loop is back at level 0. restore_fn is cleared before the call, so
  // fn can arm a new one without losing it.
  if (level() != 0)
    return false;
  EVT_remove_if_event_cb(restore_after_inherit_cb);
  const SEL_restore_fn_t fn = s.restore_fn;
  s.restore_fn = nullptr;
  if (fn != nullptr)
    fn(s.restore_value);
  return false;
}
} // namespace

// Accepted only at the top level while the persistent context is current; otherwise returns false
// and arms nothing. The flag set here also makes left_loop_cb restore the persistent list.
bool SEL_set_restore_after_inherit(SEL_restore_fn_t fn, int value) {
  if (level() != 0 || !s.persistent_exists ||
      SEL_ask_current_selection_context() != persistent_context())
    return false;
  s.restore_fn = fn;
  s.restore_value = value;
  EVT_remove_if_event_cb(restore_after_inherit_cb); // one arrangement at a time
  EVT_attribute_t attr;
  EVT_init_attributes(restore_after_inherit_cb, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
  s.restore_after_inherit = true;
  return true;
}

bool SEL__ask_restore_after_inherit() { return s.restore_after_inherit; }

// Releases chains with reason 2 from the current level down to `to`, then from `to` to the end of
// general, which also covers levels above the current one. Level `to` is left marked used.
// Toolbars and UI_SC_free_all run only when no level was left.
void SEL_reset_threads(int to) {
  const int at = level();
  for (int l = at; l >= to && l >= 0; --l) {
    if (static_cast<std::size_t>(l) < s.general.size()) {
      node_s &node = s.general[static_cast<std::size_t>(l)];
      release_chain(node, 2);
      reset_node(node);
    }
  }
  for (std::size_t l = static_cast<std::size_t>(std::max(to, 0)); l < s.general.size(); ++l) {
    release_chain(s.general[l], 2);
    reset_node(s.general[l]);
  }
  if (to >= 0)
    level_node(to)->used = true;
  GIT_reset_psc_action_processing();
  if (at == to) {
    update_toolbars_for_current(0, 0, 0, 1);
    UI_SC_free_all(1);
  }
  call_gs_reason();
}

// Frees each level's context lists from the current level down, then resets every level to 0.
void SEL_free_sel_lists_on_exception(int) {
  for (int l = level(); l >= 0; --l) {
    if (static_cast<std::size_t>(l) >= s.general.size())
      continue;
    const node_s &node = s.general[static_cast<std::size_t>(l)];
    SEL__free_context_lists(node.s);
  }
  SEL_reset_threads(0);
}

// Calls fn once for each distinct non-null context: level contexts and overrides, pushed nodes
// including popped ones still in chains, the persistent stack up to its top, and then the device
// nodes.
void sel::for_each_stacked_context(const std::function<void(KVUI_selection_s *)> &fn) {
  std::vector<KVUI_selection_s *> seen;
  const auto visit = [&](KVUI_selection_s *context) {
    if (context == nullptr || std::find(seen.begin(), seen.end(), context) != seen.end())
      return;
    seen.push_back(context);
    fn(context);
  };
  for (const node_s &level : s.general) {
    visit(level.s);
    visit(level.override_context);
    for (const node_s *pushed = level.stack_entry; pushed != nullptr; pushed = pushed->stack_entry)
      visit(pushed->s);
  }
  if (s.persistent_exists)
    for (int i = 0; i <= s.current_persistent_index; ++i)
      visit(s.persistent[static_cast<std::size_t>(i)].s);
  for (const device_s &device : s.devices)
    for (const node_s &node : device.nodes)
      visit(node.s);
}

bool SEL__is_stack_started_for_tests() { return s.started; }
void SEL__reset_stack_for_tests() { reset_everything(); }
