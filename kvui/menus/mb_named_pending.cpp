// Stands in for menubars by name until the menubars are built: the main
// menubar and the menubars a test or host adds, each a list of named
// buttons with their callbacks.
#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "kvui/base/session_state.h"
#include <kvui/mb_named.h>

// A menubar known by name. Its buttons keep the order they were added in, and lookups by name or
// id return the first match, so a later button with the same name or id is shadowed.
struct MB_named_menubar_s {
  std::string name;
  struct button_s {
    std::string name;
    int id;
    MB_button_cb_t callback;
    void *client_data;
  };
  std::vector<button_s> buttons;
};

namespace {

struct state_s {
  // The main menubar is there from the start and again after every session reset. A deque keeps
  // each menubar's address fixed while more are appended, so pointers handed out stay valid until
  // the reset.
  std::deque<MB_named_menubar_s> menubars{{MB_MAIN_MENUBAR_NAME, {}}};
  // Button ids marked for multiple-instance binding. Being a set, marking an id twice is the same
  // as marking it once.
  std::set<int> multiple_instances;
};
state_s s;
const kvui::session_registration reg{"named menubars (pending)", [] { s = state_s{}; }};

MB_named_menubar_s::button_s *button(MB_named_menubar_s *menubar, int id) {
  if (menubar == nullptr)
    return nullptr;
  for (auto &b : menubar->buttons)
    if (b.id == id)
      return &b;
  return nullptr;
}

} // namespace

MB_named_menubar_s *MB_ask_menubar_by_name(const char *name) {
  if (name == nullptr)
    return nullptr;
  for (auto &m : s.menubars)
    if (m.name == name)
      return &m;
  return nullptr;
}

// Walks the menubars in creation order. Null starts at the main menubar; the last menubar or an
// unknown pointer gives null.
MB_named_menubar_s *MB_ask_next_menubar(MB_named_menubar_s *after) {
  if (after == nullptr)
    return s.menubars.empty() ? nullptr : &s.menubars.front();
  for (std::size_t i = 0; i + 1 < s.menubars.size(); ++i)
    if (&s.menubars[i] == after)
      return &s.menubars[i + 1];
  return nullptr;
}

const char *MB_ask_menubar_name(const MB_named_menubar_s *menubar) {
  return menubar != nullptr ? menubar->name.c_str() : nullptr;
}

// Zero is the answer both for a name not found and for null input.
int MB_ask_button_id_by_name(MB_named_menubar_s *menubar, const char *name) {
  if (menubar == nullptr || name == nullptr)
    return 0;
  for (const auto &b : menubar->buttons)
    if (b.name == name)
      return b.id;
  return 0;
}

// Only a button that has a callback counts as activated. The callback runs at once with the
// button's own client data and zeroed info.
MB_result_t MB_activate_button(MB_named_menubar_s *menubar, int button_id) {
  auto *b = button(menubar, button_id);
  if (b == nullptr || b->callback == nullptr)
    return MB_ERROR_NOT_ACTIVATED;
  MB_callback_info_t info{0, nullptr};
  b->callback(button_id, b->client_data, &info);
  return MB_RESULT_OK;
}

void MB_set_multiple_instance_binding(int button_id) { s.multiple_instances.insert(button_id); }
bool MB_ask_multiple_instance_binding(int button_id) {
  return s.multiple_instances.count(button_id) != 0;
}

// Test and host support: adds a button to a menubar (made when missing).
void MB__add_named_button(const char *menubar_name, const char *button_name, int id,
                          MB_button_cb_t callback, void *client_data) {
  MB_named_menubar_s *menubar = MB_ask_menubar_by_name(menubar_name);
  // A missing menubar is appended under the given name. The button is appended even if one with
  // the same name or id is already there.
  if (menubar == nullptr)
    menubar = &s.menubars.emplace_back(MB_named_menubar_s{menubar_name, {}});
  menubar->buttons.push_back({button_name, id, callback, client_data});
}
