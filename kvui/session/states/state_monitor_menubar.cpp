// The State Monitor of the menubar states: every state and whether it is
// set, the states a button's sensitivity names, and the buttons whose
// sensitivity or visibility names a state.
#include <memory>

#include "kvui/base/session_state.h"
#include "kvui/session/states/state_manager_internal.h"
#include "kvui/session/states/state_monitor_internal.h"
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/state_monitor.h>

namespace kvui::sm {
namespace {

// Passed to open as the placement kind with which the unmanaged dialog is shown.
constexpr int PLACEMENT_KIND = 3;
constexpr const char *INVALID_NAME = "Invalid name";
// Finder 0 lists the buttons whose sensitivity names the chosen state; every other finder lists
// those whose visibility names it.
constexpr int SENSITIVITY_FINDER = 0;

// The menubar the state manager follows; when there is no manager, the main menubar.
MB_menubar_data_s *state_menubar() {
  const SM_state_manager_s *manager = MB_ask_state_manager();
  return manager != nullptr ? manager->menubar : MB_ask_main_menubar();
}

class menubar_source_s final : public monitor_source_s {
public:
  // The first page lists states 1 to KVSTATE_NUM_STATES; the finder lists start at state 0.
  int last_state() const override { return KVSTATE_NUM_STATES; }
  int first_finder_state() const override { return 0; }
  std::string state_name(int state) const override { return smUIstateName(state); }
  bool is_on(int state) const override { return smUIinState(nullptr, state); }
  int label_total() const override { return KVSTATE_NUM_STATES; }
  bool has_find_field() const override { return true; }
  const char *name_label() const override { return "Button Name (in .men file)"; }

  // An id of 0 or missing attributes means the name is unknown. The sensitivity tokens are counted
  // up to their terminating 0, and a null list gives no entries but still counts as a known name.
  bool terms_of(const std::string &name, std::vector<monitor_term_s> *terms) const override {
    MB_menubar_data_s *menubar = state_menubar();
    const int id = MB_ask_button_by_name(menubar, name.c_str());
    const MB_button_attributes_s *attributes =
        id != 0 ? MB_ask_button_attributes(menubar, id) : nullptr;
    if (attributes == nullptr)
      return false;
    const int *tokens = attributes->sensitivity_states;
    int count = 0;
    while (tokens != nullptr && tokens[count] != 0)
      ++count;
    *terms = read_terms(tokens, count, KVSTATE_NOT, KVSTATE_AND,
                        [this](int state) { return state_name(state); });
    return true;
  }

  void refuse_name() const override {
    const char *lines[] = {INVALID_NAME};
    mtMessage(0, lines, 1);
  }

  int finder_count() const override { return 2; }
  const char *finder_title(int finder) const override {
    return finder == SENSITIVITY_FINDER ? "Find Buttons on sensitivity state"
                                        : "Find Buttons on visibility state";
  }

  // Entries of ended registrations read as id 0 and are skipped here, as are buttons without an
  // action name. With no manager, or a state that valid_state rejects, the list is empty.
  std::vector<std::string> names_on_state(int finder, int state) const override {
    std::vector<std::string> names;
    const SM_state_manager_s *manager = MB_ask_state_manager();
    if (manager == nullptr || !valid_state(state))
      return names;
    const SM_button_list_s &buttons = finder == SENSITIVITY_FINDER
                                          ? manager->state(state).sensitivity_buttons
                                          : manager->state(state).visibility_buttons;
    for (std::size_t i = 0; i < buttons.slots(); ++i) {
      const SM_button_ref_s &button = buttons.at(i);
      if (button.id != 0 && button.attributes != nullptr && button.attributes->action_name != nullptr &&
          button.attributes->action_name[0] != '\0')
        names.emplace_back(button.attributes->action_name);
    }
    return names;
  }
};

struct state_s {
  std::unique_ptr<monitor_s> monitor;
  retired_monitors_s retired;
};
// The session registration replaces this with a fresh state_s at reset, dropping the current and
// retired monitors together.
state_s s;
const kvui::session_registration reg{"menubar state monitor", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

} // namespace

void rearm_state_monitor() {
  if (s.monitor != nullptr)
    s.monitor->rearm();
}

// A monitor that is still open is kept and only refreshed again. Otherwise the old one, null or
// closed, goes to the retired list and a new monitor is made, since a monitor that has had a
// dialog cannot open again.
void open_state_monitor() {
  if (s.monitor == nullptr || !s.monitor->is_open()) {
    s.retired.keep(std::move(s.monitor));
    s.monitor = std::make_unique<monitor_s>(std::make_unique<menubar_source_s>());
  }
  s.monitor->open(false, PLACEMENT_KIND);
}

monitor_s *menubar_monitor() { return s.monitor.get(); }

} // namespace kvui::sm
