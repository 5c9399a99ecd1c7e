// What the state manager's files share: the state-name table, the
// evaluation of expressions and the State Monitor it refreshes.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// Which buttons are registered now, with what the manager took for each.
// Each registration gets a stamp of its own, and the lists keep the stamp
// beside each button they list, so a button taken out (or registered
// afresh) turns every entry of its earlier registration into a gap without
// touching the lists themselves.
class SM_registrations_s {
public:
  // 0: not registered.
  std::uint64_t stamp_of(int id) const { return record_of(id).stamp; }
  // What was taken at registration; id 0 when not registered.
  SM_button_ref_s button_of(int id) const {
    const record_s &r = record_of(id);
    return r.stamp != 0 ? r.button : SM_button_ref_s{};
  }
  std::uint64_t begin(const SM_button_ref_s &button) {
    record_s &r = slot(button.id);
    r.stamp = ++last_;
    r.button = button;
    return r.stamp;
  }
  void end(int id) {
    if (!dense(id))
      sparse_.erase(id);
    else if (stamp_of(id) != 0)
      slot(id).stamp = 0;
  }

private:
  struct record_s {
    std::uint64_t stamp = 0;
    SM_button_ref_s button;
  };
  // Menu-bar button ids are small and come in runs: their records sit in
  // pages of neighbouring ids, each made when an id of it is first
  // registered (at most 256 pages of 256); any other id goes to the hash.
  // A menubar whose ids start high pays only for the pages it uses, not for
  // every id below them; a page is small enough (8 KB) that a menu file of
  // a few hundred buttons does not zero records it never uses.
  static constexpr int kDenseIds = 1 << 16;
  static constexpr int kPageBits = 8;
  static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
  using page_t = std::array<record_s, kPageSize>;
  static bool dense(int id) { return id > 0 && id < kDenseIds; }
  const record_s &record_of(int id) const {
    static const record_s none;
    if (dense(id)) {
      const auto page = static_cast<std::size_t>(id) >> kPageBits;
      return page < pages_.size() && pages_[page] ? (*pages_[page])[static_cast<std::size_t>(id) & (kPageSize - 1)]
                                                  : none;
    }
    const auto found = sparse_.find(id);
    return found == sparse_.end() ? none : found->second;
  }
  record_s &slot(int id) {
    if (!dense(id))
      return sparse_[id];
    const auto page = static_cast<std::size_t>(id) >> kPageBits;
    if (page >= pages_.size())
      pages_.resize(page + 1);
    if (!pages_[page])
      pages_[page] = std::make_unique<page_t>();
    return (*pages_[page])[static_cast<std::size_t>(id) & (kPageSize - 1)];
  }

  std::vector<std::unique_ptr<page_t>> pages_;
  std::unordered_map<int, record_s> sparse_;
  std::uint64_t last_ = 0;
};

// The buttons listed under a state, in the order they were registered.
// Entries of a registration that has ended are gaps that walks skip,
// closed up once they are half the list and no walk runs.
class SM_button_list_s {
public:
  void follow(const SM_registrations_s *registrations) { registrations_ = registrations; }
  void add(const SM_button_ref_s &button, std::uint64_t stamp) {
    entries_.push_back({button, stamp});
  }
  // A registration of a button listed here has ended.
  void note_gap(bool walking) {
    if (++gaps_ * 2 > entries_.size() && !walking)
      close_gaps();
  }
  // Walks go by index over the entries as they stand; a gap reads as a
  // button of id 0.
  std::size_t slots() const { return entries_.size(); }
  SM_button_ref_s at(std::size_t i) const {
    const entry_s &e = entries_[i];
    return live(e) ? e.button : SM_button_ref_s{};
  }

private:
  struct entry_s {
    SM_button_ref_s button;
    std::uint64_t stamp;
  };
  bool live(const entry_s &e) const { return registrations_->stamp_of(e.button.id) == e.stamp; }
  void close_gaps() {
    std::erase_if(entries_, [this](const entry_s &e) { return !live(e); });
    gaps_ = 0;
  }

  const SM_registrations_s *registrations_ = nullptr;
  std::vector<entry_s> entries_;
  std::size_t gaps_ = 0; // as noted; counted afresh when closed up
};

struct SM_state_manager_s {
  struct state_s {
    SM_button_list_s sensitivity_buttons; // buttons whose sensitivity names the state
    SM_button_list_s visibility_buttons;  // buttons whose visibility names it
    bool on = false;
  };
  int walks = 0; // walks over button lists running (a button update may reach back)
  MB_menubar_data_s *menubar = nullptr;
  int num_states = KVSTATE_NUM_STATES; // the states 1 to num_states are this manager's
  // State n at index n - 1; never shorter than the no-user-interface state,
  // whose list holds every registered button.
  std::vector<state_s> states;
  SM_registrations_s registrations;
  // The lists follow `registrations`: the manager stays where it was made.
  SM_state_manager_s(const SM_state_manager_s &) = delete;
  SM_state_manager_s &operator=(const SM_state_manager_s &) = delete;

  SM_state_manager_s(MB_menubar_data_s *for_menubar, int count);
  bool has(int number) const { return number >= 1 && number <= num_states; }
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

// The manager a call naming `menubar` reaches (null: the main menubar's);
// null when there is none.
SM_state_manager_s *manager_of(const MB_menubar_data_s *menubar);
// Creates or reaches the manager of the menubar's family, tracking states 1
// to `num_states`, and registers the menubar's new buttons.
void manage(MB_menubar_data_s *menubar, int num_states);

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
