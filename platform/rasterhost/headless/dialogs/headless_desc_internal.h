// Pieces of the headless item widgets shared between their files.
#pragma once
#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "basesvc/errors/error.h"
#include "winlayer/dialogs/desc_tables.h"
#include "headless/headless_desc.h"
#include "pointer_map.h"

namespace hl::desc {

// The native list data of an option menu, combo box, option toggle or group.
struct native_list_s {
  std::vector<std::string> items;
};

// A widget object with its place in the list of its tile dialog's widgets.
// The widget's address is its handle; the record itself never moves.
struct stored_widget_s {
  static constexpr std::size_t NOT_LISTED = static_cast<std::size_t>(-1);
  HL_desc_widget_s widget;
  std::size_t tile_place = NOT_LISTED;
  bool live = true; // false: a spare object, no widget of any item
  const void *handle() const { return &widget; }
};

// A spare widget object made ready for a new item: every field that the
// filling of a widget from its descriptor (create_widgets) does not write
// for every item goes back to how a new widget stands; strings and vectors
// are emptied and keep their room. A new field of HL_desc_widget_s goes
// here unless that filling writes it for every item.
inline void clear_for_new_item(HL_desc_widget_s &w) {
  w.tip.clear();
  w.editable = true;
  w.marked = w.focus = w.read_only = w.locked = w.value_has_changed = false;
  w.highlighted = -1;
  // (An empty map's clear is a call of its own: most widgets have none.)
  if (!w.part_sensitive.empty())
    w.part_sensitive.clear();
  if (!w.part_visible.empty())
    w.part_visible.clear();
  w.selection_start = w.selection_end = 0;
  w.lines.clear();
  w.spin_visible = w.wrap = false;
  w.minimum = w.maximum = w.increment = w.page_increment = 0.0;
  w.decimals = 0;
  w.min_label.clear();
  w.max_label.clear();
  w.active_page = -1;
  w.colours.clear();
  w.words[0] = w.words[1] = 0;
  w.handles.clear();
  w.laid_out = false;
  w.left = w.top = w.right = w.bottom = 0;
}

// The widgets by handle. The object of a destroyed widget stays in the
// table as a spare, and the next widget made takes it (the same handle)
// before a new object is allocated: dialogs of many items come and go in
// every session, and a spare costs the table neither a removal nor an
// insertion. Spares are kept up to the most widgets the session has had
// live at once (at least a floor), so that a large dialog opened again
// reuses every object it had and memory never passes the session's own
// peak. Only live widgets are found or counted.
class widget_table {
public:
  stored_widget_s *find(const void *handle) {
    const std::unique_ptr<stored_widget_s> *slot = table_.find(handle);
    return slot != nullptr && (*slot)->live ? slot->get() : nullptr;
  }
  std::size_t size() const { return table_.size() - spare_.size(); }
  // Calls visit(handle, entry) for every live widget, in no particular order.
  template <class Visit> void for_each(Visit visit) const {
    table_.for_each([&visit](const void *handle, const std::unique_ptr<stored_widget_s> &entry) {
      if (entry->live)
        visit(handle, *entry);
    });
  }
  // A live widget object for a new item, not listed in any tile dialog,
  // for create_widgets to fill: a new object, or a spare one made ready.
  stored_widget_s &make() {
    if (spare_.empty()) {
      auto made = std::make_unique<stored_widget_s>();
      stored_widget_s &entry = *made;
      table_[entry.handle()] = std::move(made);
      most_live_ = std::max(most_live_, size());
      return entry;
    }
    stored_widget_s &entry = *spare_.back();
    spare_.pop_back();
    clear_for_new_item(entry.widget);
    entry.live = true;
    return entry;
  }
  // The widget is no longer live (nor, beyond the spares kept, in being).
  void retire(stored_widget_s &entry) {
    if (!entry.live)
      return;
    if (spare_.size() >= std::max(FEWEST_SPARE, most_live_)) {
      table_.erase(entry.handle());
      return;
    }
    spare_.push_back(&entry);
    entry.live = false;
    entry.tile_place = stored_widget_s::NOT_LISTED;
  }
  void clear() {
    spare_.clear();
    table_.clear();
    most_live_ = 0;
  }

private:
  static constexpr std::size_t FEWEST_SPARE = 4096;
  std::size_t most_live_ = 0;
  hl::pointer_map<std::unique_ptr<stored_widget_s>> table_;
  std::vector<stored_widget_s *> spare_;
};

struct widget_store_s {
  widget_table widgets;
  std::unordered_map<const void *, std::unique_ptr<native_list_s>> native_data;
  // The widgets standing in each tile dialog, so that freeing one touches
  // only its own widgets. A widget stands in the list of its own
  // `tile_dialog` once it is listed.
  std::unordered_map<TILE_dialog_index_t, std::vector<stored_widget_s *>> by_tile;
  // The widget holding the keyboard focus in each dialog, so that moving
  // the focus touches two widgets rather than every widget of the layer.
  std::unordered_map<int, const void *> focused;
  // The widget sequence when each tile dialog last left the screen: widgets
  // older than it belong to a showing that has ended.
  std::unordered_map<TILE_dialog_index_t, unsigned long> left_screen_at;
  unsigned long next_sequence = 1;
  int bells = 0;
  std::string clipboard;
  bool validation = true; // typed input is checked before activation
};
// The store lives as long as the process: nothing of it is torn down at exit.
inline widget_store_s &store() {
  static auto *widgets = new widget_store_s;
  return *widgets;
}
// The live widget behind a handle, null for any other handle: what
// HL_desc_find_widget answers, for the layer's own many look-ups.
inline HL_desc_widget_s *find_widget(const void *handle) {
  stored_widget_s *entry = store().widgets.find(handle);
  return entry != nullptr ? &entry->widget : nullptr;
}

// ---- Item types ------------------------------------------------------------------
bool is_text_type(int type);
inline bool is_list_type(int type) {
  return type == KVUI_LIST_SELECTION_BOX || type == KVUI_LIST_SINGLE_SELECT ||
         type == KVUI_LIST_MULTIPLE_SELECT;
}
// Items whose value is the choice of one of their options.
inline bool is_choice_type(int type) {
  return type == KVUI_OPTION_MENU || type == KVUI_OPTION_TOGGLE || type == KVUI_RADIO ||
         type == KVUI_TOOL_PALETTE || type == KVUI_BUTTON_LAYOUT || type == KVUI_PULL_DOWN;
}
inline bool shows_options(int type) {
  return type != KVUI_REAL && type != KVUI_INTEGER && type != KVUI_SCALE &&
         type != KVUI_BUTTON_LAYOUT && type != KVUI_BEGIN_TAB_CONTROL;
}

// ---- What an item shows ---------------------------------------------------------
std::string text_of(const char *text);
std::vector<std::string> option_items(const KVUI_descriptor_s &desc);
// The value the item shows from its application variable.
std::string value_of(const KVUI_descriptor_s &desc);
inline int choice_of(const KVUI_descriptor_s &desc) {
  if (!is_choice_type(desc.type))
    return -1;
  if (desc.type != KVUI_BUTTON_LAYOUT && desc.options.other.choice != nullptr)
    return *desc.options.other.choice;
  return desc.data ? *static_cast<const int *>(desc.data) : -1;
}
// A real value as an item shows it: with `decimals` digits after the point,
// or exactly when the item has none.
std::string format_real(double value, int decimals);
// Numbers read from a shown text exactly as strtod and strtol (base 10)
// read them: value, end and errno alike. A text that is a whole plain
// number, the usual case, is read without the C library's locale work.
// "[-]digits[.digits]" of at most fifteen digits in all: the digits make a
// whole number below 2^53 and the places a power of ten below 10^22, both
// exact doubles, so their quotient is the nearest double to the text, as
// strtod reads it. False (value untouched) for any other text.
inline bool read_plain_real(const char *first, const char *last, double &value) {
  static constexpr double tens[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = first != last && *first == '-';
  const char *at = negative ? first + 1 : first;
  // Wraps harmlessly past nineteen digits: such a text is refused below.
  std::uint64_t digits = 0;
  const auto take_digits = [&at, last, &digits] {
    const char *start = at;
    for (; at != last && static_cast<unsigned char>(*at - '0') < 10; ++at)
      digits = digits * 10 + static_cast<unsigned>(*at - '0');
    return at - start;
  };
  const auto whole = take_digits();
  std::ptrdiff_t places = 0;
  if (whole > 0 && at != last && *at == '.') {
    ++at;
    if ((places = take_digits()) == 0)
      return false;
  }
  if (whole == 0 || at != last || whole + places > 15)
    return false;
  const double magnitude = static_cast<double>(digits) / tens[places];
  value = negative ? -magnitude : magnitude;
  return true;
}

// "[-]digits" of at most eighteen digits: a long as it stands.
inline bool read_plain_whole(const char *first, const char *last, long &value) {
  const bool negative = first != last && *first == '-';
  const char *digit = negative ? first + 1 : first;
  if (digit == last || last - digit > 18)
    return false;
  long magnitude = 0;
  for (; digit != last; ++digit) {
    if (*digit < '0' || *digit > '9')
      return false;
    magnitude = magnitude * 10 + (*digit - '0');
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// Any other text.
double read_real_otherwise(const std::string &text, char **end);
long read_whole_otherwise(const std::string &text, char **end);

inline double read_real(const std::string &text, char **end = nullptr) {
  const char *last = text.data() + text.size();
  if (double value = 0.0; read_plain_real(text.data(), last, value)) {
    if (end != nullptr)
      *end = const_cast<char *>(last);
    return value;
  }
  return read_real_otherwise(text, end);
}

inline long read_whole(const std::string &text, char **end = nullptr) {
  const char *last = text.data() + text.size();
  if (long value = 0; read_plain_whole(text.data(), last, value)) {
    if (end != nullptr)
      *end = const_cast<char *>(last);
    return value;
  }
  return read_whole_otherwise(text, end);
}
// The longest text the application's variable of a text item takes.
int text_capacity(const KVUI_descriptor_s &desc);

// The live widget made for this descriptor, null when it has none.
inline HL_desc_widget_s *widget_of(const KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return nullptr;
  HL_desc_widget_s *widget = find_widget(desc->widget);
  return widget != nullptr && widget->descriptor == desc ? widget : nullptr;
}

// The descriptors of a dialog; false (and none) for a dialog the library
// does not know.
bool dialog_descriptors(int dialog, KVUI_descriptor_s **descs, int *count);
// Calls visit(handle, widget) for the live widgets of a dialog in item
// order, until a call answers false; false when one did.
template <class Visit> bool visit_dialog_widgets(int dialog, Visit visit) {
  KVUI_descriptor_s *descs = nullptr;
  int count = 0;
  if (!dialog_descriptors(dialog, &descs, &count))
    return true;
  for (int i = 0; i < count; ++i)
    if (HL_desc_widget_s *widget = find_widget(descs[i].widget))
      if (!visit(descs[i].widget, *widget))
        return false;
  return true;
}

// ---- The library's entry points, found by name at first use -----------------------
// A missing entry point is reported once in the system log; null is answered.
void *find_entry(const char *name);
template <typename Fn> Fn entry(const char *name) {
  return reinterpret_cast<Fn>(find_entry(name));
}
// The item `item` of callback data (a toolkit item number; negative: the
// data's own item), null when the data names no active dialog's item.
KVUI_descriptor_s *resolve_item(DLG_cb_data_s *cb_data, int item);

// Frees the native list data of an item ("DESCUtil" slot 74).
void free_native_parms(KVUI_descriptor_s *desc);

// Makes (or brings up to date) the widgets of descriptors standing in a tile
// dialog; a dialog bar's stand in TILE_NULL_DIALOG_INDEX.
void create_widgets(KVUI_descriptor_s *descs, int count, TILE_dialog_index_t tile_dialog);
// Destroys the widgets made for these descriptors.
void destroy_widgets(KVUI_descriptor_s *descs, int count);
// A tile dialog left the screen: its widgets made so far are out of the
// user's reach until it is shown again or its widgets are made anew.
void note_tile_left_screen(TILE_dialog_index_t tile_dialog);
// ---- Tables ----------------------------------------------------------------------
DESC_util_table_s make_util_table();
void reset_attachments();
extern const DESC_method_table_s method_table;
extern const DESC_list_table_s list_table;
void register_user_commands();

// Texts.

} // namespace hl::desc
