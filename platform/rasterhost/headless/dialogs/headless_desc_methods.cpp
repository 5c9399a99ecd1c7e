// The headless per-type item methods ("DESCMethod"): values, sensitivity,
// visibility, labels and tips of the item widgets.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basesvc/memory/sm.h"
#include "dialogs/headless_desc_internal.h"
#include "winlayer/macro/macro_list_table.h"
#include "winlayer/graphics/uip.h"

namespace hl::desc {
namespace {

// Carries out the library's per-item calls on headless widgets. Plain values are kept as text in
// the widget, choices as an index, lists as selected rows and tabs as an active page. set_value
// and update push data into the widget, either from a given value or from the item's stored data.
// ask_value reads the widget back into a value record and, when asked, into the application's
// variable, converting by descriptor type. Component items bypass the widget: their changes are
// forwarded by name to library entry points. The library reaches all of these through the method
// table at the end.
HL_desc_widget_s *W(const KVUI_descriptor_s *desc) { return widget_of(desc); }

// Scales hold either kind of number, so the scale's is_real option decides whether values and
// variables are read as double or int.
bool is_real_item(const KVUI_descriptor_s &desc) {
  return desc.type == KVUI_REAL || (desc.type == KVUI_SCALE && desc.options.scale.is_real);
}

// Copies at most capacity characters and then writes the terminator after them, so the destination
// needs capacity plus one bytes. Longer text is cut.
void copy_text(char *to, std::size_t capacity, const std::string &text) {
  const std::size_t length = std::min(text.size(), capacity);
  std::memcpy(to, text.data(), length);
  to[length] = '\0';
}

// Gives the first stored selected row, or -1 when nothing is selected.
int first_selected(const HL_desc_widget_s &w) { return w.selected.empty() ? -1 : w.selected[0]; }

// Text of an option row; empty for -1 or any index outside the items.
std::string option_label(const HL_desc_widget_s &w, int option) {
  return option >= 0 && option < static_cast<int>(w.items.size())
             ? w.items[static_cast<std::size_t>(option)]
             : std::string{};
}

// Replaces any selection with the one row. An out-of-range row, such as -1, leaves nothing
// selected.
void select_row(HL_desc_widget_s &w, int row) {
  w.selected.clear();
  if (row >= 0 && row < static_cast<int>(w.items.size()))
    w.selected.push_back(row);
}

// A component item has no widget of its own: its object's methods take the
// changes, reached through the library's component entry points (only the
// current release has components, so only it is asked for them).
bool is_component_item(const KVUI_descriptor_s *desc) {
  return desc != nullptr && desc->type == KVUI_BEGIN_COMPONENT;
}
// Looks the entry up by name and calls it with the arguments as given. Nothing happens when the
// library has no such entry.
template <typename... Args> void to_component(const char *name, Args... args) {
  using fn_t = void (*)(Args...);
  if (auto fn = entry<fn_t>(name))
    fn(args...);
}

// For components, the descriptor's flag is set before forwarding. For other items, both flags
// change only when a widget exists.
void set_sens(KVUI_descriptor_s *desc, bool sensitive) {
  if (is_component_item(desc)) {
    desc->sens = sensitive ? 1 : 0;
    return to_component("DESC__set_component_sens", desc, sensitive);
  }
  if (HL_desc_widget_s *w = W(desc)) {
    w->sensitive = sensitive;
    desc->sens = sensitive ? 1 : 0;
  }
}

void set_vis(KVUI_descriptor_s *desc, bool visible) {
  if (is_component_item(desc)) {
    desc->vis = visible ? 1 : 0;
    return to_component("DESC__set_component_vis", desc, visible);
  }
  if (HL_desc_widget_s *w = W(desc)) {
    w->visible = visible;
    desc->vis = visible ? 1 : 0;
  }
}

// Declared ahead because set_value falls back on it for a null value.
void update(KVUI_descriptor_s *desc);

// A null value shows the item's stored value (its application variable).
void set_value(KVUI_descriptor_s *desc, const void *value) {
  if (is_component_item(desc))
    return to_component("DESC__set_component_value", desc, value);
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr)
    return;
  if (value == nullptr) {
    update(desc);
    return;
  }
  // The pointed-to type follows the item type: int for integers, toggles, lists, tabs and choices;
  // double for reals; a C string for text items; a value record for option toggles.
  switch (desc->type) {
  case KVUI_INTEGER:
  case KVUI_TOGGLE:
    w->value = std::to_string(*static_cast<const int *>(value));
    break;
  case KVUI_REAL:
    // Reals are kept as text formatted to the widget's decimals, and ask_value parses them back.
    w->value = format_real(*static_cast<const double *>(value), w->decimals);
    break;
  case KVUI_SCALE:
    w->value = is_real_item(*desc) ? format_real(*static_cast<const double *>(value), w->decimals)
                                   : std::to_string(*static_cast<const int *>(value));
    break;
  case KVUI_STRING:
  case KVUI_KEY_STRING:
  case KVUI_TEXT:
  case KVUI_WIDE_TEXT:
  case KVUI_COMBO_BOX:
    w->value = static_cast<const char *>(value);
    w->cursor = static_cast<int>(w->value.size());
    break;
  case KVUI_OPTION_TOGGLE: {
    const auto *record = static_cast<const KVUI_value_cb_s *>(value);
    // Only the record's extra data carries the choice. A record without extra data leaves the
    // choice unchanged.
    if (record->extra_data != nullptr)
      w->choice = *static_cast<const std::int32_t *>(record->extra_data);
    break;
  }
  case KVUI_LIST_SELECTION_BOX:
  case KVUI_LIST_SINGLE_SELECT:
  case KVUI_LIST_MULTIPLE_SELECT:
    select_row(*w, *static_cast<const int *>(value));
    break;
  case KVUI_BEGIN_TAB_CONTROL:
    w->active_page = *static_cast<const int *>(value);
    break;
  default:
    if (is_choice_type(desc->type))
      w->choice = *static_cast<const int *>(value);
    break;
  }
}

// A list's value taken by the application goes through the macro: a
// single choice as its text and index (playback may choose another row),
// a multiple selection as its entries (playback selects the recorded ones).
void tell_macro_list_value(KVUI_descriptor_s *desc, HL_desc_widget_s &w, KVUI_value_cb_s &out) {
  // For multiple selections during playback, the macro query runs first. The list is then recorded
  // through the macro list table, if that interface is registered.
  if (desc->type == KVUI_LIST_MULTIPLE_SELECT) {
    using playback_fn_t = bool (*)();
    using query_fn_t = void (*)(int, KVUI_descriptor_s *, bool);
    auto playing = entry<playback_fn_t>("MACRO_isPlayback");
    auto query = entry<query_fn_t>("MACRO_query_list");
    if (playing != nullptr && query != nullptr && playing())
      query(desc->dialog, desc, desc->dynamic_layout != 0);
    const auto *lists = static_cast<const MACRO_list_table_s *>(UIP_query_interface(MACRO_LIST_TABLE));
    if (lists != nullptr && lists->record != nullptr)
      lists->record(desc);
    return;
  }
  using set_fn_t = void (*)(int, const char *, KVUI_value_cb_s *, char *, KVUI_descriptor_s *);
  auto set_value = entry<set_fn_t>("MACRO_set_value_list");
  if (set_value == nullptr)
    return;
  // The first selected row and its text go into the record before the macro sees them. If the
  // macro hands back a different valid index, that row becomes the only selection, so playback can
  // change what the application reads next.
  out.integer_value = first_selected(w);
  copy_text(out.string_value, KVUI_VALUE_STRING_LEN, option_label(w, out.integer_value));
  set_value(desc->dialog, out.string_value, &out, nullptr, desc);
  if (out.integer_value >= 0 && out.integer_value != first_selected(w))
    select_row(w, out.integer_value);
}

// Reads the widget into the record and, when asked, the application's
// variable.
void ask_value(KVUI_descriptor_s *desc, bool update_variable, KVUI_value_cb_s *record) {
  // When both are wanted, the component is asked twice: once with the record, and once with a null
  // record to update the variable.
  if (is_component_item(desc)) {
    if (record != nullptr)
      to_component("DESC__ask_component_value", desc, record);
    if (update_variable)
      to_component("DESC__ask_component_value", desc, static_cast<KVUI_value_cb_s *>(nullptr));
    return;
  }
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr)
    return;
  // Only written, never read unwritten: a record nobody asked for is not
  // cleared first.
  KVUI_value_cb_s ignored;
  KVUI_value_cb_s &out = record != nullptr ? *record : ignored;
  // Stays null unless the variable is wanted, so each case below writes the application's variable
  // only when asked.
  void *data = update_variable ? desc->data : nullptr;
  switch (desc->type) {
  case KVUI_INTEGER:
  case KVUI_TOGGLE:
    out.integer_value = static_cast<std::int32_t>(read_whole(w->value));
    if (data)
      *static_cast<int *>(data) = out.integer_value;
    break;
  case KVUI_REAL:
    out.real_value = read_real(w->value);
    if (data)
      *static_cast<double *>(data) = out.real_value;
    break;
  case KVUI_SCALE:
    if (is_real_item(*desc)) {
      out.real_value = read_real(w->value);
      if (data)
        *static_cast<double *>(data) = out.real_value;
    } else {
      out.integer_value = static_cast<std::int32_t>(read_whole(w->value));
      if (data)
        *static_cast<int *>(data) = out.integer_value;
    }
    break;
  case KVUI_STRING:
  case KVUI_KEY_STRING:
    copy_text(out.string_value, KVUI_VALUE_STRING_LEN, w->value);
    // The variable takes at most the item's text capacity, while the record takes at most
    // KVUI_VALUE_STRING_LEN.
    if (data)
      copy_text(static_cast<char *>(data), static_cast<std::size_t>(text_capacity(*desc)),
                w->value);
    break;
  case KVUI_TEXT:
  case KVUI_COMBO_BOX: {
    copy_text(out.string_value, KVUI_VALUE_STRING_LEN, w->value);
    // The index is the first row whose text equals the value exactly, or -1 when typed text
    // matches no row. The variable is not written for these types.
    const auto found = std::find(w->items.begin(), w->items.end(), w->value);
    out.integer_value =
        found == w->items.end() ? -1 : static_cast<std::int32_t>(found - w->items.begin());
    break;
  }
  case KVUI_WIDE_TEXT:
    copy_text(out.string_value, KVUI_VALUE_STRING_LEN, w->value);
    // A fresh persistent copy is made only when a record was given, so the record's holder owns
    // it.
    if (record != nullptr)
      out.text_value = reinterpret_cast<TEXT_s *>(SM_string_copy(w->value.c_str()));
    break;
  case KVUI_LIST_SELECTION_BOX:
  case KVUI_LIST_SINGLE_SELECT:
  case KVUI_LIST_MULTIPLE_SELECT:
    // The macro only takes part when both the variable and a record are wanted. It may change the
    // selection, which the lines below then read.
    if (update_variable && record != nullptr)
      tell_macro_list_value(desc, *w, out);
    out.integer_value = first_selected(*w);
    copy_text(out.string_value, KVUI_VALUE_STRING_LEN, option_label(*w, out.integer_value));
    // Multiple-select variables are not written here. Other list variables take the first selected
    // row, or -1.
    if (data && desc->type != KVUI_LIST_MULTIPLE_SELECT)
      *static_cast<int *>(data) = out.integer_value;
    break;
  case KVUI_OPTION_TOGGLE:
    // The record's extra data points at the widget's own words, with the choice in the first one.
    w->words[0] = w->choice;
    out.integer_value = w->choice;
    out.extra_data = w->words;
    copy_text(out.string_value, KVUI_VALUE_STRING_LEN, option_label(*w, w->choice));
    if (data)
      *static_cast<int *>(data) = w->choice;
    break;
  case KVUI_BEGIN_TAB_CONTROL:
    out.integer_value = w->active_page;
    break;
  case KVUI_COLOR_TOOL:
    out.integer_value = w->colours.empty() ? -1 : w->colours[0];
    break;
  default:
    if (is_choice_type(desc->type)) {
      out.integer_value = w->choice;
      copy_text(out.string_value, KVUI_VALUE_STRING_LEN, option_label(*w, w->choice));
      // Button layouts report their choice in the record but write neither the data nor the choice
      // variable.
      if (data && desc->type != KVUI_BUTTON_LAYOUT)
        *static_cast<int *>(data) = w->choice;
      if (update_variable && desc->type != KVUI_BUTTON_LAYOUT &&
          desc->options.other.choice != nullptr)
        *desc->options.other.choice = w->choice;
    }
    break;
  }
}

void update(KVUI_descriptor_s *desc) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr)
    return;
  // Choice items take their choice from the descriptor. Lists other than multiple-select take the
  // int at data as their row. Value items take their text only when data is set.
  if (is_choice_type(desc->type)) {
    w->choice = choice_of(*desc);
  } else if (is_list_type(desc->type)) {
    if (desc->data != nullptr && desc->type != KVUI_LIST_MULTIPLE_SELECT)
      select_row(*w, *static_cast<const int *>(desc->data));
  } else if (desc->data != nullptr) {
    w->value = value_of(*desc);
    w->cursor = static_cast<int>(w->value.size());
  }
}

// Items of the headless layer take no accelerators of their own.
bool accel(void **, void *, KVUI_descriptor_s *, int *, bool *handled) {
  // Always leaves the event unhandled and reports no match.
  if (handled != nullptr)
    *handled = false;
  return false;
}

void set_label(KVUI_descriptor_s *desc, const char *label) {
  if (is_component_item(desc))
    return to_component("DESC__set_component_label", desc, label);
  if (HL_desc_widget_s *w = W(desc))
    w->label = text_of(label);
}

// The trailing flag is ignored.
void set_tip(KVUI_descriptor_s *desc, const char *tip, bool) {
  if (HL_desc_widget_s *w = W(desc))
    w->tip = text_of(tip);
}

// The widget itself is the only native widget of a headless item; the list
// belongs to the widget.
void ask_widgets(KVUI_descriptor_s *desc, void ***widgets, int *count) {
  HL_desc_widget_s *w = W(desc);
  // The handle list is filled on first ask with the widget itself. The returned array lives inside
  // the widget, which keeps owning it.
  if (w != nullptr && w->handles.empty())
    w->handles.assign(1, w);
  if (widgets != nullptr)
    *widgets = w ? w->handles.data() : nullptr;
  if (count != nullptr)
    *count = w ? static_cast<int>(w->handles.size()) : 0;
}

void set_mark(KVUI_descriptor_s *desc, bool marked) {
  if (HL_desc_widget_s *w = W(desc))
    w->marked = marked;
}

// Reads the widget's own flag, not the descriptor's. An item without a widget counts as hidden.
bool ask_vis(KVUI_descriptor_s *desc) {
  HL_desc_widget_s *w = W(desc);
  return w != nullptr && w->visible;
}

} // namespace

const DESC_method_table_s method_table{
    .set_sens = set_sens,
    .set_vis = set_vis,
    .set_value = set_value,
    .ask_value = ask_value,
    .update = update,
    .accel = accel,
    .set_label = set_label,
    .set_tip = set_tip,
    .ask_widgets = ask_widgets,
    .set_mark = set_mark,
    .ask_vis = ask_vis,
};

} // namespace hl::desc
