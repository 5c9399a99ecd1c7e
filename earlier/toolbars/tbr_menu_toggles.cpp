// The Toolbars toggles of the main menu (ids 6178 to 6185): the first eight
// loaded toolbars each have one, labelled with the toolbar's title and set
// while the toolbar shows; pressing one shows or hides its toolbar.
#include <array>
#include <string>

#include "basesvc/errors/error.h"
#include "earlier/toolbars/tbr_earlier_internal.h"
#include "kvui/base/session_state.h"
#include <kvui/mb.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

using namespace kvui::earlier_toolbars;

// toolbars[0..count) hold the toolbars that have a toggle, in slot order, with later slots null;
// started records that every button was hidden once the menubar existed.
struct state_s {
  std::array<TBR__toolbar_s *, TBR_MENU_TOGGLE_COUNT> toolbars{};
  int count = 0;
  bool started = false;
};
state_s s;
const kvui::session_registration reg{"earlier toolbar menu toggles", [] { s = state_s{}; }};

// Slot n maps to button id TBR_MENU_TOGGLE_FIRST_ID + n.
int id_of(int slot) { return TBR_MENU_TOGGLE_FIRST_ID + slot; }

int slot_of(const TBR__toolbar_s *toolbar) {
  for (int i = 0; i < s.count; ++i)
    if (s.toolbars[static_cast<std::size_t>(i)] == toolbar)
      return i;
  return -1;
}

bool shown(TBR__toolbar_s *toolbar) {
  // An unavailable toolbar counts as not shown, whatever its native state.
  return (toolbar->flags & TBR__FLAG_UNAVAILABLE) == 0 && native_is_shown(toolbar);
}

// The button of a slot takes the toolbar's title, availability and state.
void dress(int slot) {
  TBR__toolbar_s *toolbar = s.toolbars[static_cast<std::size_t>(slot)];
  MB_menubar_data_s *main = MB_ask_main_menubar();
  MB_set_label(main, id_of(slot), toolbar->title != nullptr ? toolbar->title : "", true);
  if ((toolbar->flags & TBR__FLAG_UNAVAILABLE) == 0)
    MB_show_and_set_available(main, id_of(slot));
  else
    MB_hide_and_set_unavailable(main, id_of(slot));
  MB_set_toggle_state(main, id_of(slot), shown(toolbar));
}

void start() {
  // Runs once per session, and only after the main menubar exists; every button starts hidden and
  // unavailable until a toolbar is bound.
  if (s.started || MB_ask_main_menubar() == nullptr)
    return;
  s.started = true;
  for (int slot = 0; slot < TBR_MENU_TOGGLE_COUNT; ++slot)
    MB_hide_and_set_unavailable(MB_ask_main_menubar(), id_of(slot));
}

// The first loaded toolbar without a toggle that may have one.
TBR__toolbar_s *next_unbound(const TBR__toolbar_s *leaving) {
  // leaving is skipped explicitly because it can still be in the loaded list.
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i) {
    TBR__toolbar_s *toolbar = list->tool_list[i];
    if (toolbar != leaving && !is_excluded(toolbar) && (toolbar->flags & TBR__FLAG_MENU_TOGGLE) == 0 &&
        (toolbar->flags & TBR__FLAG_UNAVAILABLE) == 0)
      return toolbar;
  }
  return nullptr;
}

} // namespace

namespace kvui::earlier_toolbars {

void bind_menu_toggle(TBR__toolbar_s *toolbar) {
  start();
  // Takes the next free slot in order. A toolbar already bound, excluded, or arriving when every
  // slot is taken gets no toggle.
  if (toolbar == nullptr || is_excluded(toolbar) || slot_of(toolbar) >= 0 || s.count >= TBR_MENU_TOGGLE_COUNT)
    return;
  const int slot = s.count;
  ERROR_check(s.toolbars[static_cast<std::size_t>(slot)] == nullptr, "menu_list.menu_toolbars[pos] == NULL");
  s.toolbars[static_cast<std::size_t>(slot)] = toolbar;
  ++s.count;
  toolbar->flags |= TBR__FLAG_MENU_TOGGLE;
  if (MB_ask_main_menubar() != nullptr)
    dress(slot);
}

} // namespace kvui::earlier_toolbars

namespace {

// Later toggles move up one button; the last button goes.
void free_slot(int slot, const TBR__toolbar_s *leaving) {
  // With count 3, freeing slot 0 moves slots 1 and 2 to 0 and 1, makes count 2 and nulls slot 2.
  // Buttons 0 and 1 are then redressed and button 2 is hidden.
  for (int i = slot; i + 1 < s.count; ++i)
    s.toolbars[static_cast<std::size_t>(i)] = s.toolbars[static_cast<std::size_t>(i) + 1];
  --s.count;
  s.toolbars[static_cast<std::size_t>(s.count)] = nullptr;
  if (MB_menubar_data_s *main = MB_ask_main_menubar()) {
    for (int i = slot; i < s.count; ++i)
      dress(i);
    MB_hide_and_set_unavailable(main, id_of(s.count));
  }
  // The freed place goes to the next toolbar that had none.
  if (TBR__ask_manager_list()->num_loaded > TBR_MENU_TOGGLE_COUNT)
    if (TBR__toolbar_s *next = next_unbound(leaving))
      kvui::earlier_toolbars::bind_menu_toggle(next);
}

} // namespace

namespace kvui::earlier_toolbars {

void unbind_menu_toggle(TBR__toolbar_s *toolbar) {
  const int slot = slot_of(toolbar);
  // A toolbar without a toggle is left alone.
  if (slot < 0)
    return;
  toolbar->flags &= ~TBR__FLAG_MENU_TOGGLE;
  free_slot(slot, toolbar);
}

void menu_toggle_follow(TBR__toolbar_s *toolbar) {
  const int slot = slot_of(toolbar);
  // The button's checked state is copied from whether the toolbar shows and is available.
  if (slot >= 0 && MB_ask_main_menubar() != nullptr)
    MB_set_toggle_state(MB_ask_main_menubar(), id_of(slot), shown(toolbar));
}

void menu_toggle_available(TBR__toolbar_s *toolbar, bool available) {
  const int slot = slot_of(toolbar);
  MB_menubar_data_s *main = MB_ask_main_menubar();
  if (slot < 0 || main == nullptr)
    return;
  if (available)
    MB_show_and_set_available(main, id_of(slot));
  else
    MB_hide_and_set_unavailable(main, id_of(slot));
}

void sync_menu_toggles() {
  for (int slot = 0; slot < s.count; ++slot) {
    TBR__toolbar_s *toolbar = s.toolbars[static_cast<std::size_t>(slot)];
    if (!TBR__is_loaded_toolbar(toolbar)) {
      // A toolbar unloaded behind the list's back: its record is gone.
      ERROR_lprintf("$$TBR::IDLE:ERROR - from sync button states proc\n");
      // Decrementing slot revisits the same slot, which now holds the following toolbar.
      free_slot(slot, toolbar);
      --slot;
      continue;
    }
    menu_toggle_follow(toolbar);
  }
}

} // namespace kvui::earlier_toolbars

void TBR__init_menu_toggles() {
  // started is cleared so that start hides every button again before the bound slots are
  // redressed.
  s.started = false;
  start();
  if (MB_ask_main_menubar() != nullptr)
    for (int slot = 0; slot < s.count; ++slot)
      dress(slot);
}

TBR__toolbar_s *TBR__ask_menu_toggle_toolbar(int button_id) {
  // Ids outside the bound slots give null.
  const int slot = button_id - TBR_MENU_TOGGLE_FIRST_ID;
  return slot >= 0 && slot < s.count ? s.toolbars[static_cast<std::size_t>(slot)] : nullptr;
}

void TBR_register_toolbar_toggles() {
  // Built once and kept static because each button keeps only a c_str pointer to its name.
  static const std::array<std::string, TBR_MENU_TOGGLE_COUNT> names = [] {
    std::array<std::string, TBR_MENU_TOGGLE_COUNT> made;
    for (int slot = 0; slot < TBR_MENU_TOGGLE_COUNT; ++slot)
      made[static_cast<std::size_t>(slot)] = TBR_MENU_TOGGLE_NAME_STEM + std::to_string(slot + 1);
    return made;
  }();
  std::array<MB_standard_buttons_t, TBR_MENU_TOGGLE_COUNT> buttons{};
  for (int slot = 0; slot < TBR_MENU_TOGGLE_COUNT; ++slot) {
    MB_standard_buttons_t &b = buttons[static_cast<std::size_t>(slot)];
    b.button_id = id_of(slot);
    b.type = MB_TYPE_TOGGLE;
    b.name = names[static_cast<std::size_t>(slot)].c_str();
    b.source = __FILE__;
    b.owning_menubars = 1; // the main menubar
    b.callback = TBR_show_toolbar;
  }
  MB_register_standard_buttons(buttons.data(), TBR_MENU_TOGGLE_COUNT);
}

MB_cb_status_t TBR_show_toolbar(int button_id, void *, MB_callback_info_t *info) {
  TBR__toolbar_s *toolbar = TBR__ask_menu_toggle_toolbar(button_id);
  if (toolbar == nullptr)
    return MB_CB_CONTINUE;
  // Presses on unbound ids are ignored; a null info hides the toolbar.
  const bool on = info != nullptr && info->toggle_state != 0;
  TBR__list_set_toolbar_vis(toolbar, on);
  return MB_CB_CONTINUE;
}
