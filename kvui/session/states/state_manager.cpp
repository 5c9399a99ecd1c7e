// The session's state manager: the value of every named state, and per
// state the buttons whose expressions name it, so that a change
// re-evaluates exactly those buttons. Only the quick-access-off state, a
// reset and an update walk every registered button.
#include <kvui/amx.h>
#include <kvui/usrt.h>
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <memory>
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/menus/menubar_lifetime.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/session/states/state_manager_internal.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/customize/actions/amx_actions_internal.h"

using kvui::sm::manager_of;
using kvui::sm::passes;
using kvui::sm::state_row;

SM_state_manager_s::SM_state_manager_s(MB_menubar_data_s *for_menubar, int count)
    : menubar(for_menubar), num_states(count),
      states(static_cast<std::size_t>(std::max(count, static_cast<int>(KVSTATE_NO_USER_INTERFACE)))) {
  for (int number = 1; number <= static_cast<int>(states.size()); ++number) {
    state(number).on = has(number) && (state_row(number).flags & KVSTATE_FLAG_INITIALLY_ON) != 0;
    state(number).sensitivity_buttons.follow(&registrations);
    state(number).visibility_buttons.follow(&registrations);
  }
}

namespace {

constexpr char LISTING_RULE[] = "--------------------------\n";

// The states whose entries are counted, so that each is left only when
// every request to enter it has been matched: quick access switched off
// (callers nest their requests), and in the earlier release state 41 too.
constexpr std::array<int, 2> COUNTED_STATES = {KVSTATE_QUICK_ACCESS_OFF,
                                               kvui::earlier_release ? DRAFTINGSTATE_NO_EXPAND : KVSTATE_NULL_STATE};
// The earlier release follows the sensitivity of buttons only: their
// visibility expressions are not listed nor evaluated.
constexpr bool FOLLOWS_VISIBILITY = !kvui::earlier_release;

struct session_s {
  std::unique_ptr<SM_state_manager_s> manager;
  // The earlier release: every other menubar family managed has a manager
  // of its own, with its own state values, over its own buttons.
  std::vector<std::unique_ptr<SM_state_manager_s>> others;
  // Requests to enter each counted state that no exit has matched: one
  // count for the session, whichever manager they reach.
  std::array<int, COUNTED_STATES.size()> counted_state_requests{};
  long button_updates = 0;
};
session_s g_session;

int counted_index(int state) {
  for (std::size_t i = 0; i < COUNTED_STATES.size(); ++i)
    if (state != KVSTATE_NULL_STATE && COUNTED_STATES[i] == state)
      return static_cast<int>(i);
  return -1;
}

SM_state_manager_s *hooked() { return MB_ask_state_manager(); }

// A menubar made under another shares its buttons: the first menubar of the
// chain stands for the family.
const MB_menubar_data_s *family_of(const MB_menubar_data_s *menubar) {
  while (menubar != nullptr && menubar->parent != nullptr)
    menubar = menubar->parent;
  return menubar;
}

} // namespace

// The manager a call about `menubar` reaches (none given: the hooked one).
// In the earlier release a menubar of another family than the hooked
// manager's reaches its own manager, or none before it is managed; none
// given is the main menubar, whichever menubar was managed first.
SM_state_manager_s *kvui::sm::manager_of(const MB_menubar_data_s *menubar) {
  SM_state_manager_s *main = hooked();
  if constexpr (kvui::earlier_release) {
    if (menubar == nullptr)
      menubar = MB_ask_main_menubar();
    if (menubar == nullptr || main == nullptr || family_of(menubar) == family_of(main->menubar))
      return main;
    for (const std::unique_ptr<SM_state_manager_s> &other : g_session.others)
      if (family_of(other->menubar) == family_of(menubar))
        return other.get();
    return nullptr;
  }
  return main;
}

namespace {

void forget_family_manager(const MB_menubar_data_s *menubar) {
  std::erase_if(g_session.others, [menubar](const std::unique_ptr<SM_state_manager_s> &other) {
    return other->menubar == menubar;
  });
}
const kvui::menus::menubar_freed_listener freed_listener{forget_family_manager};

SM_button_ref_s button_ref(SM_state_manager_s &manager, int button_id) {
  return SM_button_ref_s{button_id, MB_ask_button_attributes(manager.menubar, button_id),
                         MB_ask_button_state_data(manager.menubar, button_id)};
}

void update_sensitivity(SM_state_manager_s &manager, const SM_button_ref_s &button) {
  const MB_button_attributes_s *attributes = button.attributes;
  int *word = button.word;
  const int button_id = button.id;
  if (attributes == nullptr || word == nullptr)
    return; // the menubar does not know it
  ++g_session.button_updates;
  if (!MB_is_button_available(manager.menubar, button_id)) {
    *word = SM_BUTTON_NOT_AVAILABLE;
    return;
  }
  const bool sensitive = passes(manager, attributes->sensitivity_states);
  MB_set_sensitivity(manager.menubar, button_id, sensitive);
  *word = sensitive ? SM_BUTTON_SENSITIVE : SM_BUTTON_INSENSITIVE;
}

bool action_available(const MB_button_attributes_s &attributes) {
  AMX__action_s *action = MB_ask_action_by_name(attributes.action_name, attributes.action_kind);
  return action != nullptr && action->widget != nullptr && AMX__ask_action_available(action);
}

void update_visibility(SM_state_manager_s &manager, const MB_button_attributes_s &attributes) {
  if (!FOLLOWS_VISIBILITY || attributes.visibility_states == nullptr)
    return;
  MB_menubar_data_s *menubar = manager.menubar;
  const int id = attributes.button_id;
  const bool hidden = !MB__ask_button_shown(menubar, id);
  if (passes(manager, attributes.visibility_states)) {
    if (!attributes.hide_by_availability) {
      if (hidden) {
        if (attributes.show_with_availability)
          MB_show_and_set_available(menubar, id);
        else
          MB_show_button(menubar, id);
      }
    } else if (hidden || !action_available(attributes)) {
      MB_set_button_availability(menubar, id, true, false);
    }
  } else {
    if (!attributes.hide_by_availability) {
      if (!hidden) {
        if (attributes.show_with_availability)
          MB_hide_and_set_unavailable(menubar, id);
        else
          MB_hide_button(menubar, id);
      }
    } else if (!hidden || action_available(attributes)) {
      MB_set_button_availability(menubar, id, false, false);
    }
  }
}

void update_visibility(SM_state_manager_s &manager, const SM_button_ref_s &button) {
  if (button.attributes != nullptr)
    update_visibility(manager, *button.attributes);
}

// Marks a walk over button lists, so that a button taken out meanwhile
// leaves its gap in place.
class WalkGuard {
public:
  explicit WalkGuard(SM_state_manager_s &manager) : manager_(manager) { ++manager_.walks; }
  WalkGuard(const WalkGuard &) = delete;
  WalkGuard &operator=(const WalkGuard &) = delete;
  ~WalkGuard() { --manager_.walks; }

private:
  SM_state_manager_s &manager_;
};

template <typename Update>
void walk(SM_state_manager_s &manager, const SM_button_list_s &list, Update update) {
  for (std::size_t i = 0; i < list.slots(); ++i)
    if (const SM_button_ref_s button = list.at(i); button.id != 0)
      update(manager, button);
}

// Every registered button is in the sensitivity list of the
// no-user-interface state.
void update_all(SM_state_manager_s &manager) {
  WalkGuard guard(manager);
  walk(manager, manager.state(KVSTATE_NO_USER_INTERFACE).sensitivity_buttons,
       [](SM_state_manager_s &m, const SM_button_ref_s &button) {
         update_sensitivity(m, button);
         update_visibility(m, button);
       });
}

void update_listed(SM_state_manager_s &manager, int state) {
  WalkGuard guard(manager);
  const SM_state_manager_s::state_s &record = manager.state(state);
  walk(manager, record.sensitivity_buttons,
       [](SM_state_manager_s &m, const SM_button_ref_s &button) { update_sensitivity(m, button); });
  walk(manager, record.visibility_buttons,
       [](SM_state_manager_s &m, const SM_button_ref_s &button) { update_visibility(m, button); });
}

// Visits the states an expression names, each once, without the
// no-user-interface state (every registered button is listed under it
// anyway).
template <typename Visit>
void for_each_named_state(const SM_state_manager_s &manager, const int *expression, Visit visit) {
  if (expression == nullptr)
    return;
  std::bitset<KVSTATE_NUM_STATES + 1> seen;
  for (const int *token = expression; *token != KVSTATE_NULL_STATE; ++token)
    if (manager.has(*token) && *token != KVSTATE_NO_USER_INTERFACE && !seen.test(*token)) {
      seen.set(*token);
      visit(*token);
    }
}

// A registration lists the button afresh, under the states its attributes
// name now.
void register_button(SM_state_manager_s &manager, const MB_button_attributes_s &attributes,
                     int *word) {
  const SM_button_ref_s button{attributes.button_id,
                               MB_ask_button_attributes(manager.menubar, attributes.button_id), word};
  const std::uint64_t stamp = manager.registrations.begin(button);
  for_each_named_state(manager, attributes.sensitivity_states,
                       [&](int state) { manager.state(state).sensitivity_buttons.add(button, stamp); });
  if (FOLLOWS_VISIBILITY)
    for_each_named_state(manager, attributes.visibility_states,
                         [&](int state) { manager.state(state).visibility_buttons.add(button, stamp); });
  manager.state(KVSTATE_NO_USER_INTERFACE).sensitivity_buttons.add(button, stamp);
  update_sensitivity(manager, button);
  update_visibility(manager, attributes);
}

void register_if_new(const MB_button_attributes_s &attributes, void *data) {
  auto &manager = *static_cast<SM_state_manager_s *>(data);
  int *word = MB_ask_button_state_data(manager.menubar, attributes.button_id);
  if (word != nullptr && *word == UNINITIALIZED)
    register_button(manager, attributes, word);
}

bool register_each_if_new(const MB_button_attributes_s *attributes, void *data, int *) {
  register_if_new(*attributes, data);
  return false;
}

} // namespace

void kvui::sm::manage(MB_menubar_data_s *menubar, int num_states) {
  if (menubar == nullptr)
    return;
  bool made = false;
  if (hooked() == nullptr) {
    made = true;
    g_session.manager = std::make_unique<SM_state_manager_s>(menubar, num_states);
    MB_set_state_manager(menubar, g_session.manager.get());
    if (kvui::checking())
      ERROR_check(kvui::sm::state_name_order_check(), "state_name_order_check()");
  }
  SM_state_manager_s *manager = manager_of(menubar);
  if (manager == nullptr) {
    // The earlier release: the first menubar of a family the hooked manager
    // does not reach; its buttons' state words are its family's own.
    auto *family = const_cast<MB_menubar_data_s *>(family_of(menubar));
    manager = g_session.others.emplace_back(std::make_unique<SM_state_manager_s>(family, num_states)).get();
    made = true;
  }
  // A new manager takes up every button it reaches; one that stands, only
  // those that gained attributes or were let go since it last did.
  if (made)
    MB_do_cycle_buttons(menubar, register_each_if_new, manager);
  kvui::menus::take_up_noted(menubar, register_if_new, manager);
}

void smUImanage(MB_menubar_data_s *menubar) { kvui::sm::manage(menubar, KVSTATE_NUM_STATES); }

void smUIunmanage() {
  SM_state_manager_s *manager = hooked();
  if (manager == nullptr)
    return;
  // A later manager registers these buttons again.
  const SM_button_list_s &all = manager->state(KVSTATE_NO_USER_INTERFACE).sensitivity_buttons;
  for (std::size_t i = 0; i < all.slots(); ++i)
    if (int *word = all.at(i).word)
      *word = UNINITIALIZED;
  MB_set_state_manager(manager->menubar, nullptr);
  g_session.manager.reset();
  for (const std::unique_ptr<SM_state_manager_s> &other : g_session.others) {
    const SM_button_list_s &listed = other->state(KVSTATE_NO_USER_INTERFACE).sensitivity_buttons;
    for (std::size_t i = 0; i < listed.slots(); ++i)
      if (int *word = listed.at(i).word)
        *word = UNINITIALIZED;
  }
  g_session.others.clear();
}

bool smUIinState(MB_menubar_data_s *menubar, int state) {
  const SM_state_manager_s *manager = manager_of(menubar);
  return manager != nullptr && ERROR_check(manager->has(state), "state >= 1 && state <= KVSTATE_NUM_STATES") &&
         manager->state(state).on;
}

bool smUIsetState(MB_menubar_data_s *menubar, int state, bool on) {
  USRT_notify_change_state();
  SM_state_manager_s *manager = manager_of(menubar);
  if (manager == nullptr || !ERROR_check(manager->has(state), "state >= 1 && state <= KVSTATE_NUM_STATES"))
    return false;
  bool &flag = manager->state(state).on;
  const bool previous = flag;
  if (const int counted = counted_index(state); counted >= 0) {
    int &requests = g_session.counted_state_requests[static_cast<std::size_t>(counted)];
    if (on) {
      ++requests;
    } else {
      requests = std::max(0, requests - 1);
      if (requests > 0)
        return previous;
    }
  }
  if (previous == on)
    return previous;
  flag = on;
  if (state == KVSTATE_RECORDING)
    AMX__set_formwright_state(on);
  if (state == KVSTATE_QUICK_ACCESS_OFF) {
    update_all(*manager);
    return previous;
  }
  update_listed(*manager, state);
  // The special states count as on while the extra-special one is, so the
  // buttons naming them follow it too.
  if (state == KVSTATE_IN_EXTRA_SPECIAL) {
    update_listed(*manager, KVSTATE_IN_SPECIAL);
    update_listed(*manager, KVSTATE_SPECIAL_OFF);
  }
  return previous;
}

bool smUIenterState(MB_menubar_data_s *menubar, int state) {
  kvui::sm::rearm_state_monitor();
  return smUIsetState(menubar, state, true);
}

bool smUIexitState(MB_menubar_data_s *menubar, int state) {
  kvui::sm::rearm_state_monitor();
  return smUIsetState(menubar, state, false);
}

void STATE_register_invisible_button(const MB_button_attributes_s *attributes) {
  SM_state_manager_s *manager = attributes != nullptr ? manager_of(attributes->menubar) : nullptr;
  if (manager == nullptr || attributes == nullptr)
    return;
  int *word = MB_ask_button_state_data(manager->menubar, attributes->button_id);
  if (word == nullptr)
    return;
  // Registered twice, a button would be listed twice under its states.
  if (!ERROR_check(*word == UNINITIALIZED, "buttonState == UNINITIALIZED"))
    return;
  register_button(*manager, *attributes, word);
}

// Every entry of the button's registration becomes a gap; the lists the
// expression and the visibility states name are told, so they close up in
// time.
void STATE_unregister_button(MB_menubar_data_s *menubar, int button_id, const int *expression) {
  SM_state_manager_s *manager = manager_of(menubar);
  if (manager == nullptr)
    return;
  const SM_button_ref_s button = manager->registrations.button_of(button_id);
  int *word = button.word;
  if (button.id != 0) {
    manager->registrations.end(button_id);
    const bool walking = manager->walks > 0;
    for_each_named_state(*manager, expression, [&](int state) {
      manager->state(state).sensitivity_buttons.note_gap(walking);
    });
    manager->state(KVSTATE_NO_USER_INTERFACE).sensitivity_buttons.note_gap(walking);
    if (button.attributes != nullptr)
      for_each_named_state(*manager, button.attributes->visibility_states, [&](int state) {
        manager->state(state).visibility_buttons.note_gap(walking);
      });
  } else {
    word = MB_ask_button_state_data(manager->menubar, button_id);
  }
  if (word != nullptr) {
    *word = UNINITIALIZED;
    // The next take-up registers it afresh.
    kvui::menus::note_awaiting_take_up(manager->menubar, button_id);
  }
}

void smUInotifyAvailable(MB_menubar_data_s *menubar, int button_id, bool available) {
  SM_state_manager_s *manager = manager_of(menubar);
  if (manager == nullptr)
    return;
  const int *word = MB_ask_button_state_data(manager->menubar, button_id);
  if (word == nullptr || *word == UNINITIALIZED)
    return;
  if (available)
    update_sensitivity(*manager, button_ref(*manager, button_id));
  else
    MB_set_sensitivity(manager->menubar, button_id, false);
}

void STATE_update_button_vis_state(const MB_button_attributes_s *attributes) {
  if constexpr (!FOLLOWS_VISIBILITY)
    return;
  SM_state_manager_s *manager = attributes != nullptr ? manager_of(attributes->menubar) : nullptr;
  if (manager != nullptr && attributes != nullptr)
    update_visibility(*manager, *attributes);
}

void smUIreset(MB_menubar_data_s *menubar) {
  SM_state_manager_s *manager = manager_of(menubar);
  if (manager == nullptr)
    return;
  for (int number = 1; number <= manager->num_states; ++number) {
    const unsigned flags = state_row(number).flags;
    if ((flags & KVSTATE_FLAG_KEPT_ON_RESET) == 0)
      manager->state(number).on = (flags & KVSTATE_FLAG_INITIALLY_ON) != 0;
  }
  update_all(*manager);
}

void smUIupdate(MB_menubar_data_s *menubar) {
  if (SM_state_manager_s *manager = manager_of(menubar))
    update_all(*manager);
}

MB_cb_status_t smUIlistStates(int, void *, MB_callback_info_t *) {
  const auto both = [](const std::string &line) {
    std::fputs(line.c_str(), stdout);
    ERROR_lprintf("%s", line.c_str());
  };
  const SM_state_manager_s *manager = manager_of(nullptr);
  const int count = manager != nullptr ? manager->num_states : KVSTATE_NUM_STATES;
  both(LISTING_RULE);
  for (int number = 1; number <= count; ++number)
    both(kvui::format("  State <%s> is %s\n", smUIstateName(number),
                      manager != nullptr && manager->state(number).on ? "on" : "off"));
  both(LISTING_RULE);
  std::fflush(stdout);
  if constexpr (!kvui::earlier_release)
    kvui::sm::open_state_monitor();
  return MB_CB_CONTINUE;
}

void SM_UI__reset_for_tests() {
  smUIunmanage();
  g_session = session_s{};
  kvui::sm::forget_quick_access_setting();
  smUImanage(MB_ask_main_menubar());
}

namespace {
const kvui::session_registration session_registration{"state manager", SM_UI__reset_for_tests};
} // namespace

long SM_UI__button_updates_for_tests() { return g_session.button_updates; }
