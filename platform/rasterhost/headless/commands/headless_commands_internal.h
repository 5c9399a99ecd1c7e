// The native command widgets of the headless layer, shared by its files.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "name_map.h"
#include "record_name.h"
#include "widget_pool.h"

#include "headless/headless_commands.h"
#include "winlayer/amx_tables.h"

namespace hl::commands {

struct item_s;
struct action_s;

enum class kind_t : std::uint8_t { list, action, item };

struct widget_s {
  explicit widget_s(kind_t k) : kind(k) {}
  kind_t kind;
};

struct list_s : widget_s {
  list_s() : widget_s(kind_t::list) {}
  int type = -1;
  // Its entries in order; see items().
  const std::vector<item_s *> &items() const {
    if (gaps != 0)
      close_gaps();
    return slots;
  }
  // The same, to place entries in.
  std::vector<item_s *> &items() {
    if (gaps != 0)
      close_gaps();
    return slots;
  }
  // What an entry leaving reads sits first. An entry that leaves from the
  // middle leaves a null slot, a gap, rather than moving every later entry
  // up: the later ones then keep their places. items() closes the gaps
  // before anyone else reads the entries, so only the layer's own taking
  // out and placing see them. Closing up changes no entry's order, hence
  // the mutable fields.
  mutable std::vector<item_s *> slots;
  mutable std::size_t gaps = 0;
  // Entries before this slot know their place; those after it may have
  // been shifted since.
  mutable std::size_t places_known = 0;
  std::string name;
  std::string title;
  bool customizable = true;
  bool shown = false;
  bool text_below_icons = false;
  AMX__bar_info_s placement;
  std::vector<action_s *> openers; // cascades and drop-downs that open it
  void *parent = nullptr;
  int position = 0;
  std::size_t slot = 0; // its place in the store's lists

private:
  void close_gaps() const;
};

// A command widget. A click by name reads its first cache line alone (the
// name it compares, the callbacks it calls), and so does a destroy of a
// command linked to no other; its links to other widgets lie in the second
// line, read only when `linked` says there may be some. What many commands
// never have waits behind a pointer, made at its first use, so that a
// plain command is those two lines alone and destroying it frees nothing.
struct action_s : widget_s {
  action_s() : widget_s(kind_t::action) {}

  // What only edit fields, combo boxes, option menus and progress meters
  // have.
  struct control_s {
    std::string edit_text;
    std::string combobox_text;
    std::vector<std::string> combobox_entries;
    int combobox_width = 8;
    int combobox_list_size = 8;
    int combobox_limit = 0;
    bool combobox_editable = false;
    std::vector<std::string> option_labels;
    int option_selected = -1;
    bool progress_shown = false;
    int progress_low = 0;
    int progress_high = 0;
    int progress_value = 0;
    std::string progress_text;
  };
  // Texts shown for it, a name too long for its record, the drop-downs
  // showing it as current, and its controls.
  struct rare_s {
    std::string title;
    std::string image;
    std::string accelerator;
    std::string long_name;
    std::vector<action_s *> shown_in;
    std::unique_ptr<control_s> control;
  };

  // Set once any of the links below has been set, or a drop-down has shown
  // it as its current command; never cleared. A command with a title but
  // no links is destroyed without a look at its rare part's links.
  bool linked = false;
  // The bits of its name's hash the name map keeps, so that finding its
  // entry again needs no hashing.
  std::uint32_t name_tag = 0;
  AMX_callbacks_record_s *callbacks = nullptr;
  // The entries showing it, linked through the entries themselves, so that
  // an entry leaves without touching a list of its own.
  item_s *shown_by = nullptr;
  std::unique_ptr<rare_s> more;
  record_name short_name;

  // Links: the other commands of the same name in creation order, and,
  // kept by the oldest of several, the newest; the list it opens; the
  // command a drop-down shows.
  action_s *earlier_named = nullptr;
  action_s *later_named = nullptr;
  action_s *newest_named = nullptr;
  list_s *cascade = nullptr;
  action_s *current = nullptr;
  int type = -1;
  int toggle_state = 0;
  int journal = 0;
  int columns = 1;
  bool sensitive = true; // the action pool's flag says the same
  bool available = true;
  bool customizable = true;
  bool quick_toggle = false; // marked as a toggle of the quick-customization menu
  bool show_as_menu = false;

  std::string_view name() const { return short_name.elsewhere() ? std::string_view(more->long_name) : short_name.view(); }
  void set_name(std::string_view text) {
    short_name.set(text);
    if (short_name.elsewhere())
      rare().long_name = text;
  }
  rare_s &rare() {
    if (!more)
      more = std::make_unique<rare_s>();
    return *more;
  }
  const std::string &title() const { return more ? more->title : no_text(); }
  const std::string &image() const { return more ? more->image : no_text(); }
  const std::string &accelerator() const { return more ? more->accelerator : no_text(); }
  // Its controls, or null before their first use.
  const control_s *control() const { return more ? more->control.get() : nullptr; }
  control_s &controls() {
    rare_s &r = rare();
    if (!r.control)
      r.control = std::make_unique<control_s>();
    return *r.control;
  }

private:
  static const std::string &no_text() {
    static const std::string empty;
    return empty;
  }
};

// Two lines, as their pool's slots are.
static_assert(sizeof(action_s) <= 128);

// An entry of a list: one cache line, as its pool's slots are. Its texts,
// its name where that is not its command's, and the layout hints only a
// few entries are given wait behind a pointer.
struct item_s : widget_s {
  item_s() : widget_s(kind_t::item) {}
  bool separator = false;
  bool visible = true;
  bool is_default = false;
  bool folded = false;
  // Its name is its command's (as it mostly is), kept only there.
  bool named_as_action = false;
  std::uint32_t place = 0; // its index in its list's items when last known
  int style = 0;
  list_s *list = nullptr;
  action_s *action = nullptr;
  item_s *next_showing = nullptr; // the other entries showing the same command
  item_s *prev_showing = nullptr;
  AMX__action_item_s *record = nullptr;
  struct rare_s {
    std::string name;
    std::optional<std::string> title;
    std::optional<std::string> image;
    bool fixed_width = false;
    bool stretch = false;
    int width = 16;
  };
  std::unique_ptr<rare_s> more;

  rare_s &rare() {
    if (!more)
      more = std::make_unique<rare_s>();
    return *more;
  }
  std::string_view name() const {
    if (named_as_action)
      return action->name();
    return more ? std::string_view(more->name) : std::string_view();
  }
  const std::optional<std::string> &title() const { return more ? more->title : no_text(); }
  const std::optional<std::string> &image() const { return more ? more->image : no_text(); }

private:
  static const std::optional<std::string> &no_text() {
    static const std::optional<std::string> none;
    return none;
  }
};

static_assert(sizeof(item_s) <= 64);

// The name map's key of a name's entry, the oldest command of the name:
// its name.
struct named_key {
  std::string_view operator()(const action_s *first) const { return first->name(); }
};

// Hidden, as the pools it holds are.
struct [[gnu::visibility("hidden")]] store_s {
  // Calls the layer has answered; every call counts, so it lies beside
  // the pools' first lines that every call reads.
  std::size_t calls = 0;
  // Every widget of each kind: a handle the layer does not hold (one
  // destroyed, or never made) is answered without touching it.
  widget_pool<list_s> list_widgets;
  widget_pool<action_s> action_widgets;
  widget_pool<item_s> item_widgets;
  // Creation order. A destroyed list leaves a null slot, counted in the
  // gaps, so that it leaves without a search; lists_in_order() closes up
  // before anyone walks them.
  std::vector<list_s *> lists;
  std::size_t list_gaps = 0;
  hl::name_map<action_s *, named_key> actions_by_name;
  // The library's entry that deletes a callbacks record, known once the
  // library has made one.
  void (*delete_callbacks)(AMX_callbacks_record_s *) = nullptr;
  bool customize_mode = false;
  bool menu_folding = true; // folded entries wait behind "more"
  bool formwright = false;
  bool held = false;
  bool arranged_during_hold = false;
  int layout_passes = 0;
  HL_command_icons_s icons;
  std::string next_popup_choice;
};
store_s &store();
// Every list in creation order, without gaps.
const std::vector<list_s *> &lists_in_order();

list_s *list_of(void *widget);
action_s *action_of(void *widget);
// The oldest command of the name, or null.
action_s *first_named(std::string_view name);
item_s *item_of(void *widget);
AMX_manager_table_s *table();

// The library's entry points the layer calls back (null when not loaded).
void launch_activate(AMX__action_s *action);
// The activation of an entry chosen in a menu: its items, the chosen first.
void launch_menu_item_activate(AMX__action_s *action, const std::vector<void *> &items);
AMX_callbacks_record_s *create_callback_record(void *widget);
void delete_callback_record(AMX_callbacks_record_s *record);
// The pop-up menu the library shows for a right click on an item while
// customizing, or null.
void *edit_menu_for(void *list, void *item);
void *quick_customization_for(std::vector<void *> &bars);
void register_edit_menu_commands();
void on_drop_item(void *source_list, void *source_item, void *target_list, void *target_item, int location,
                  int drag, int drop);

} // namespace hl::commands
