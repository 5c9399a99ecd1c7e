// What the two State Monitor dialogs share: the dialog, its pages and its
// refresh, built over a source that answers for the states it shows.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/mt.h>

struct EVT_registered_timeout_s;

namespace kvui::sm {

// One entry of the states listed for a named button or object.
struct monitor_term_s {
  std::string label;
  int state; // the entry's last state
};

// Reads a state list into entries: a negated state reads "NOT " before its
// name, and a term joined by AND carries the text before it.
std::vector<monitor_term_s> read_terms(const int *tokens, int count, int not_token,
                                       int and_token,
                                       const std::function<std::string(int)> &name_of);

class monitor_source_s {
public:
  virtual ~monitor_source_s() = default;
  // The states of the first page: 1 to last_state().
  virtual int last_state() const = 0;
  // The first state of the finder pages' state lists.
  virtual int first_finder_state() const = 0;
  virtual std::string state_name(int state) const = 0;
  virtual bool is_on(int state) const = 0;
  // The total the first page's label counts set states against.
  virtual int label_total() const = 0;
  virtual bool has_find_field() const = 0;
  virtual const char *name_label() const = 0;
  // False for an unknown name.
  virtual bool terms_of(const std::string &name, std::vector<monitor_term_s> *terms) const = 0;
  // Tells the user that a typed name is unknown.
  virtual void refuse_name() const {}
  virtual int finder_count() const = 0;
  virtual const char *finder_title(int finder) const = 0;
  virtual std::vector<std::string> names_on_state(int finder, int state) const = 0;
};

// One monitor dialog, built once by open() and shown until the user closes
// it; the records its items point to live as long as the object.
class monitor_s {
public:
  struct role_s {
    monitor_s *monitor;
    int role;
    int finder;
  };

  explicit monitor_s(std::unique_ptr<monitor_source_s> source);
  monitor_s(const monitor_s &) = delete;
  monitor_s &operator=(const monitor_s &) = delete;
  ~monitor_s();

  // Builds the dialog and shows it on its first page; false when nothing
  // was built.
  bool open(bool managed_at_creation, int placement_kind);
  // Removes the pending refresh and deletes the dialog.
  void close();
  bool is_open() const;
  void *handle() const { return handle_; }
  // The refresh runs 250 ms after the last call.
  void rearm();
  int refreshes() const { return refreshes_; }
  monitor_source_s &source() { return *source_; }

  // The items' callbacks.
  void find_typed();
  void name_entered(bool from_user);
  void term_chosen();
  void finder_state_chosen(int finder);
  void finder_name_chosen(int finder);
  void page_switched(int page);
  void refresh();

private:
  struct finder_items_s {
    int page = -1, states = -1, toggle = -1, names = -1;
    int toggle_value = 0;
    int states_value = -1;
    int names_value = -1;
    std::vector<std::string> shown_names;
  };

  DLG_cb_data_s *data() const;
  void build_items();
  int add(MT_item_s item);
  void add_callback(int index, int reason, int role, int finder);
  void fill_states_page();
  void show_set_states();
  void show_page(int page_item, int page);
  void show_terms(const std::vector<monitor_term_s> &terms);
  void choose_finder_state(int finder, int state);

  std::unique_ptr<monitor_source_s> source_;
  std::vector<MT_item_s> items_;
  std::vector<std::unique_ptr<role_s>> roles_;
  std::vector<finder_items_s> finders_;
  int label_item_ = -1, find_item_ = -1, states_item_ = -1;
  int terms_page_ = -1, name_item_ = -1, terms_item_ = -1;
  char find_text_[1025] = {};
  char name_text_[1025] = {};
  int states_value_ = 0, terms_value_ = 0;
  std::vector<monitor_term_s> terms_;
  std::vector<bool> terms_selected_;
  int find_row_ = -1; // the row the find moved the list to last
  void *handle_ = nullptr;
  EVT_registered_timeout_s *refresh_timeout_ = nullptr;
  int page_ = 0;
  int refreshes_ = 0;
};

// Closed monitors: a deleted dialog goes only at the next pass of the event
// loop and its items point into its monitor until then, so a monitor is
// never reused or freed once it has had a dialog; they go with the session.
class retired_monitors_s {
public:
  void keep(std::unique_ptr<monitor_s> monitor) {
    if (monitor != nullptr)
      monitors_.push_back(std::move(monitor));
  }

private:
  std::vector<std::unique_ptr<monitor_s>> monitors_;
};

// The menubar states' monitor, null before it was first opened.
monitor_s *menubar_monitor();

} // namespace kvui::sm
