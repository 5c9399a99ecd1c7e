// The snap methods the user allows: the snap-point toolbar's toggles and
// dialog button, and what the current selection context shows of them.
#include <array>

#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/snap/infer_pt_internal.h"
#include <kvui/git_context.h>
#include <kvui/mb.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sel.h>
#include <kvui/sm_ui.h>

namespace {

// Holds the inferred-point toolbar's per-session state and keeps it in step with the main menubar.
// The BUTTONS table drives everything: registration, default toggles, the mask word and state
// changes. INFER_PT_init_module must run first. It registers the buttons, sets the defaults and
// shows the toolbar, and later calls reuse the same state. Toggle state flows two ways: callbacks
// write it into s.toggles, and INFER_PT_set_tb_toggles pushes a mask word back onto the menubar.
// Resetting the session clears the state, including the done flag, so init runs again in the next
// session.
constexpr const char *TOOLBAR_FILE = "kv_infer_point.tbr";
constexpr int MAIN_MENUBAR_ID = 0;
constexpr unsigned MAIN_MENUBAR_ONLY = 1;
constexpr int DIALOG_BUTTON = 2109;
constexpr int TWO_PICK_BUTTON = 2111;
// Shown while the toolbar is hidden: the methods of bits 2-9.
constexpr std::int32_t HIDDEN_TOOLBAR_MASK = 1020;

// One toolbar button: its menubar id, its method bit, the state that makes it insensitive, its
// registered name, and whether it toggles or is a push button.
struct button_s {
  int id;
  std::int32_t bit;
  int insensitive_state;
  const char *name;
  bool toggle;
  bool on_by_default;
};

// In the order the buttons are pushed and shown: 2100-2108, 2110, 2109, 2111.
constexpr std::array<button_s, 12> BUTTONS{{
    {2100, INFER_PT_METHOD_ENDP, KVSTATE_INFER_PT_END, "KV_INFER_PT_END_POINT", true, false},
    {2101, INFER_PT_METHOD_MIDP, KVSTATE_INFER_PT_MID, "KV_INFER_PT_MID_POINT", true, false},
    {2102, INFER_PT_METHOD_CTRL, KVSTATE_INFER_PT_CONTROL, "KV_INFER_PT_CONTROL_POINT", true, true},
    {2103, INFER_PT_METHOD_INTX, KVSTATE_INFER_PT_INTER, "KV_INFER_PT_INTERSECTION", true, true},
    {2104, INFER_PT_METHOD_ACTR, KVSTATE_INFER_PT_CENTER, "KV_INFER_PT_ARC_CENTER", true, true},
    {2105, INFER_PT_METHOD_QUAD, KVSTATE_INFER_PT_QUAD, "KV_INFER_PT_QUADRANT", true, false},
    {2106, INFER_PT_METHOD_EXPT, KVSTATE_INFER_PT_EXIST, "KV_INFER_PT_EXISTING_POINT", true, false},
    {2107, INFER_PT_METHOD_CURV, KVSTATE_INFER_PT_CURVE, "KV_INFER_PT_POINT_ON_CURVE", true, false},
    {2108, INFER_PT_METHOD_SURF, KVSTATE_INFER_PT_SURF, "KV_INFER_PT_POINT_ON_SURFACE", true, false},
    {2110, INFER_PT_METHOD_TANG, KVSTATE_INFER_PT_TANG, "KV_INFER_PT_TANGENT_POINT", true, true},
    {DIALOG_BUTTON, INFER_PT_METHOD_DIALOG, KVSTATE_INFER_PT_DIALOG, "KV_INFER_PT_DIALOG", false, false},
    {TWO_PICK_BUTTON, INFER_PT_METHOD_INTX2, KVSTATE_INFER_PT_2PICK, "KV_INFER_PT_TWO_PICK_INTERSECTION", true,
     false},
}};

struct state_s {
  // Index i matches BUTTONS[i]. Only entries with toggle true are ever set, so the dialog's slot
  // stays false.
  std::array<bool, BUTTONS.size()> toggles{}; // by BUTTONS index; the dialog's stays false
  TBR_toolbar_id *toolbar = nullptr;
  bool done = false;
};
state_s s;
// Assigning a fresh state_s also clears done, so the next INFER_PT_init_module call runs in full
// again.
const kvui::session_registration reg{"inferred points", [] { s = state_s{}; }};

// Blocking expressions: a button is insensitive while its state is in force.
constexpr std::array<std::array<int, 2>, BUTTONS.size()> blocking_states() {
  // Each button gets a two-entry array: its insensitive state, then 0.
  std::array<std::array<int, 2>, BUTTONS.size()> states{};
  for (std::size_t i = 0; i < BUTTONS.size(); ++i)
    states[i] = {BUTTONS[i].insensitive_state, 0};
  return states;
}
// BLOCKING has static storage, so the pointers handed to MB_register_standard_button stay valid
// for the whole program.
constexpr auto BLOCKING = blocking_states();

// Linear search by id. *index is written only on a match; nullptr means the id is not in BUTTONS.
const button_s *button_of(int id, std::size_t *index) {
  for (std::size_t i = 0; i < BUTTONS.size(); ++i)
    if (BUTTONS[i].id == id) {
      *index = i;
      return &BUTTONS[i];
    }
  return nullptr;
}

void register_buttons() {
  for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
    const button_s &b = BUTTONS[i];
    // Registered once per session (the host may have registered them).
    if (MB_is_standard_button(b.name, nullptr))
      continue;
    MB_standard_buttons_t record{};
    record.button_id = b.id;
    record.type = b.toggle ? MB_TYPE_TOGGLE : MB_TYPE_BUTTON;
    record.name = b.name;
    record.source = __FILE__;
    record.required_states = BLOCKING[i].data();
    record.owning_menubars = MAIN_MENUBAR_ONLY;
    // Toggles go to INFER_PT_edit_toggle and the push button to INFER_PT_dialog_button. Each
    // callback checks again which button it was given.
    record.callback = b.toggle ? INFER_PT_edit_toggle : INFER_PT_dialog_button;
    MB_register_standard_button(&record);
  }
}

// Pushes only toggle buttons onto the menubar, so the dialog button's state is never set here.
void push_toggles() {
  MB_menubar_data_s *menubar = MB_ask_menubar_by_id(MAIN_MENUBAR_ID);
  for (std::size_t i = 0; i < BUTTONS.size(); ++i)
    if (BUTTONS[i].toggle)
      MB_set_toggle_state(menubar, BUTTONS[i].id, s.toggles[i]);
}

// The availability of one button of the main menubar.
void set_button_available(int id, std::int32_t flag) {
  // Any nonzero bit of the mask counts as available.
  MB_set_button_availability(MB_ask_main_menubar(), id, flag != 0, true);
}

} // namespace

void INFER_PT_init_module() {
  // Runs once per session: the done flag blocks repeats until the session reset clears it.
  if (s.done)
    return;
  s.done = true;
  RDEBUG_register_token(infer_pt::TRACE_TOKEN);
  for (std::size_t i = 0; i < BUTTONS.size(); ++i)
    s.toggles[i] = BUTTONS[i].toggle && BUTTONS[i].on_by_default;
  register_buttons();
  s.toolbar = MT_show_toolbar(TOOLBAR_FILE, false);
  push_toggles();
  MT_set_toolbar_available(s.toolbar, true);
  // Leaves the toolbar-hidden state, so the toolbar starts out shown.
  smUIexitState(MB_ask_main_menubar(), KVSTATE_INFER_POINT_STATE);
}

std::int32_t INFER_PT_ask_tb_toggles() {
  // ORs the bits of the buttons switched on. With the defaults this is INFER_PT_METHOD_CTRL | INTX
  // | ACTR | TANG.
  std::int32_t word = 0;
  for (std::size_t i = 0; i < BUTTONS.size(); ++i)
    if (s.toggles[i])
      word |= BUTTONS[i].bit;
  infer_pt::trace_mask("INFER_PT_ask_tb_toggles(): ", word);
  return word;
}

void INFER_PT_set_tb_toggles(std::int32_t word) {
  infer_pt::trace_mask("INFER_PT_set_tb_toggles(): ", word);
  for (std::size_t i = 0; i < BUTTONS.size(); ++i)
    s.toggles[i] = BUTTONS[i].toggle && (word & BUTTONS[i].bit) != 0;
  push_toggles();
}

void INFER_PT_set_tb_methods_vis(std::int32_t mask) {
  infer_pt::trace_mask("INFER_PT_set_tb_methods_vis():\n    ", mask);
  for (const button_s &b : BUTTONS)
    set_button_available(b.id, mask & b.bit);
}

void INFER_PT_set_tb_methods_sens(std::int32_t mask) {
  infer_pt::trace_mask("INFER_PT_set_tb_methods_sens():\n    ", mask);
  // In the buttons' order, which is that of the states 103-111, 112, 114, 113.
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  for (const button_s &b : BUTTONS) {
    // A set bit makes the button sensitive by leaving its blocking state; a clear bit enters that
    // state.
    if ((mask & b.bit) != 0)
      smUIexitState(menubar, b.insensitive_state);
    else
      smUIenterState(menubar, b.insensitive_state);
  }
}

void INFER_PT_update_tb_display(bool show) {
  // Showing only leaves the hidden state; button availability stays as last set.
  if (show) {
    smUIexitState(MB_ask_main_menubar(), KVSTATE_INFER_POINT_STATE);
    return;
  }
  // While hidden, only the buttons whose bits are in HIDDEN_TOOLBAR_MASK stay available.
  for (const button_s &b : BUTTONS)
    set_button_available(b.id, HIDDEN_TOOLBAR_MASK & b.bit);
  smUIenterState(MB_ask_main_menubar(), KVSTATE_INFER_POINT_STATE);
}

int INFER_PT_edit_toggle(int button_id, void *, MB_callback_info_t *callback_info) {
  std::size_t index = 0;
  const button_s *b = button_of(button_id, &index);
  // Unknown ids, push buttons and callbacks without info leave the state unchanged.
  if (b == nullptr || !b->toggle || callback_info == nullptr)
    return MB_CB_CONTINUE;
  const bool on = callback_info->toggle_state != 0;
  s.toggles[index] = on;
  // Only the two-pick intersection toggle is also reported to the selection context.
  if (button_id == TWO_PICK_BUTTON)
    GIT_notify_infer_pt_toggle(INFER_PT_METHOD_INTX2, on);
  return MB_CB_CONTINUE;
}

int INFER_PT_dialog_button(int button_id, void *, MB_callback_info_t *) {
  if (button_id != DIALOG_BUTTON) {
    ERROR_internal("INFER_PT_dialog_button dispatched for incorrent button");
    return MB_CB_CONTINUE;
  }
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  // The dialog opens only when there is a current context with both dialog data and a callback.
  if (context != nullptr && context->snap_dialog_data != nullptr && context->snap_dialog_cb != nullptr)
    context->snap_dialog_cb(context);
  return MB_CB_CONTINUE;
}
