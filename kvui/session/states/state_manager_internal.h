// What the state manager's files share: the state-name table, the
// evaluation of expressions and the State Monitor it refreshes.
#pragma once
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include <kvui/sm_ui.h>

// A button as the state manager follows it: its id, and the attributes
// and state word the menubar keeps for it. The menubar's button objects
// never move, and when they are dropped the manager is unhooked with them,
// so the pointers are taken once, at registration.
struct SM_button_ref_s {
  int id = 0; // 0: a gap
  const MB_button_attributes_s *attributes = nullptr;
  int *word = nullptr;
};

// The buttons listed under a state, in the order they were registered. A
// button is listed once; taking one out leaves a gap that walks skip,
// closed up once the gaps outnumber the buttons and no walk runs.
class SM_button_list_s {
public:
  void add(const SM_button_ref_s &button) {
    if (place_of(button.id) != kNowhere)
      return;
    set_place(button.id, buttons_.size());
    buttons_.push_back(button);
  }
  void remove(int id, bool walking) {
    const std::size_t place = place_of(id);
    if (place == kNowhere)
      return;
    buttons_[place] = SM_button_ref_s{};
    set_place(id, kNowhere);
    --listed_;
    if (++gaps_ > listed_ && !walking)
      close_gaps();
  }
  // Walks go by index over the buttons as they stand, gaps included.
  std::size_t slots() const { return buttons_.size(); }
  const SM_button_ref_s &at(std::size_t i) const { return buttons_[i]; }
  std::size_t size() const { return listed_; }

private:
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
  // Menu-bar button ids are small and dense: their places sit in a vector
  // indexed by id (one cache line per look-up at any size); any other id
  // goes to the hash.
  static constexpr int kDenseIds = 1 << 16; // bounds a list's vector at 512 KB
  static bool dense(int id) { return id > 0 && id < kDenseIds; }

  std::size_t place_of(int id) const {
    if (dense(id))
      return static_cast<std::size_t>(id) < dense_place_.size() ? dense_place_[static_cast<std::size_t>(id)]
                                                                 : kNowhere;
    const auto found = sparse_place_.find(id);
    return found == sparse_place_.end() ? kNowhere : found->second;
  }
  void set_place(int id, std::size_t place) {
    if (place != kNowhere && place_of(id) == kNowhere)
      ++listed_;
    if (dense(id)) {
      const auto at = static_cast<std::size_t>(id);
      if (at >= dense_place_.size())
        dense_place_.resize(std::max(at + 1, 2 * dense_place_.size()), kNowhere);
      dense_place_[at] = place;
    } else if (place == kNowhere) {
      sparse_place_.erase(id);
    } else {
      sparse_place_[id] = place;
    }
  }
  void close_gaps() {
    std::size_t kept = 0;
    for (const SM_button_ref_s &button : buttons_)
      if (button.id != 0) {
        set_place(button.id, kept);
        buttons_[kept++] = button;
      }
    buttons_.resize(kept);
    gaps_ = 0;
  }

  std::vector<SM_button_ref_s> buttons_;
  std::vector<std::size_t> dense_place_; // by id; kNowhere when not listed
  std::unordered_map<int, std::size_t> sparse_place_;
  std::size_t listed_ = 0;
  std::size_t gaps_ = 0;
};

struct SM_state_manager_s {
  struct state_s {
    SM_button_list_s sensitivity_buttons; // buttons whose sensitivity names the state
    SM_button_list_s visibility_buttons;  // buttons whose visibility names it
    bool on = false;
  };
  int walks = 0; // walks over button lists running (a button update may reach back)
  MB_menubar_data_s *menubar = nullptr;
  int num_states = KVSTATE_NUM_STATES;
  std::vector<state_s> states; // state n at index n - 1

  SM_state_manager_s(MB_menubar_data_s *for_menubar, int count);
  state_s &state(int number) { return states[static_cast<std::size_t>(number - 1)]; }
  const state_s &state(int number) const { return states[static_cast<std::size_t>(number - 1)]; }
};

namespace kvui::sm {

struct state_row_s {
  int number;
  const char *name;
  unsigned flags;
};
// The state-name table, in state-number order.
const state_row_s &state_row(int number);
bool valid_state(int number);
// With checking on: reports every row out of order; true when all are right.
bool state_name_order_check();

// Whether the expression does not block, for the given manager.
bool evaluate(const SM_state_manager_s &manager, const int *expression);
// The same, writing the blocking term to the system log.
bool evaluate_logged(const SM_state_manager_s &manager, const int *expression);
// The sensitivity test of a button: the expression, then quick access.
bool passes(const SM_state_manager_s &manager, const int *expression);
// Read once per session: whether quick access is switched off.
bool quick_access_menus_off();
void forget_quick_access_setting();

// The State Monitor dialog: opened by smUIlistStates; entering and leaving
// states re-arms its refresh.
void rearm_state_monitor();
void open_state_monitor();

} // namespace kvui::sm
