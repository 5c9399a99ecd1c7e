// The headless item operations ("DESCUtil"): each changes or reads the
// widget object of the item as the user would see it.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "basesvc/memory/sm.h"
#include "dialogs/headless_desc_internal.h"

namespace hl::desc {
namespace {

// Slots that call this treat a null answer as an item with no widget and return at once, with a
// default answer where they have one, so the widget store is left untouched.
HL_desc_widget_s *W(const KVUI_descriptor_s *desc) { return widget_of(desc); }

// An option index is valid only inside the current entries: with 3 items, 0 to 2 pass and -1 or 3
// fail. change_option_menu_sens and change_option_menu_vis index the per-option flag vectors by
// this test alone, so those vectors must be as long as items.
bool valid_option(const HL_desc_widget_s &w, int option) {
  return option >= 0 && option < static_cast<int>(w.items.size());
}

// Each new list of options starts with every option sensitive and shown, because flags from the
// old list would otherwise land on unrelated options by index. part_sensitive and part_visible are
// not touched here.
void resize_option_flags(HL_desc_widget_s &w) {
  w.option_insensitive.assign(w.items.size(), false);
  w.option_hidden.assign(w.items.size(), false);
}

// Text positions run from 0 to the length of the value inclusive: with value "abc", 7 becomes 3
// and -2 becomes 0.
int clamp_position(const HL_desc_widget_s &w, int position) {
  return std::clamp(position, 0, static_cast<int>(w.value.size()));
}

// An international text of the layer: a persistent copy of its characters.
TEXT_s *new_text(const std::string &text) {
  // The characters are kept as a plain copy cast to TEXT_s, and text_chars reads them back by the
  // reverse cast, so the two must stay paired.
  return reinterpret_cast<TEXT_s *>(SM_string_copy(text.c_str()));
}
const char *text_chars(const TEXT_s *text) { return reinterpret_cast<const char *>(text); }

// The selection ends may be stored in either order and may lie past the value, so both are ordered
// and clamped first. With value "hello", start 4 and end 1 give "ell", and start 3 and end 9 give
// "lo".
std::string selection_of(const HL_desc_widget_s &w) {
  const int start = std::clamp(std::min(w.selection_start, w.selection_end), 0,
                               static_cast<int>(w.value.size()));
  const int end = std::clamp(std::max(w.selection_start, w.selection_end), 0,
                             static_cast<int>(w.value.size()));
  return w.value.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// After the erase the selection is empty and the cursor is at its old start. text_paste depends on
// this, because it inserts at the cursor right after calling this.
void remove_selection(HL_desc_widget_s &w) {
  const int start = clamp_position(w, std::min(w.selection_start, w.selection_end));
  const int end = clamp_position(w, std::max(w.selection_start, w.selection_end));
  w.value.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  w.cursor = start;
  w.selection_start = w.selection_end = start;
}

// The cursor ends just after the inserted text, and the selection ends are not moved. Inserting
// "bc" at 1 into "ad" gives "abcd" with the cursor at 3.
void insert_at(HL_desc_widget_s &w, const std::string &text, int position) {
  const int at = clamp_position(w, position);
  w.value.insert(static_cast<std::size_t>(at), text);
  w.cursor = at + static_cast<int>(text.size());
}

// The dialog's item that has the keyboard focus loses it.
void drop_focus(int dialog) {
  // The focused map keeps at most one entry per dialog. The stored widget is looked up again and
  // its flag is cleared only if it still belongs to this dialog. The map entry is erased either
  // way.
  widget_store_s &all = store();
  const auto held = all.focused.find(dialog);
  if (held == all.focused.end())
    return;
  if (stored_widget_s *found = all.widgets.find(held->second);
      found != nullptr && found->widget.dialog == dialog)
    found->widget.focus = false;
  all.focused.erase(held);
}

// Only one item of a dialog has the keyboard focus.
void take_focus(HL_desc_widget_s &w) {
  // Dropping first clears the flag of the previous holder, so this path leaves one focused flag
  // per dialog. The map then records this widget.
  drop_focus(w.dialog);
  w.focus = true;
  store().focused[w.dialog] = &w;
}

// An item takes the focus only when it is shown and sensitive and is not a label, separator or
// pixmap, or a begin or end marker of a row, scrolled window, group, tab or component.
bool takes_focus(const HL_desc_widget_s &w) {
  return w.sensitive && w.visible && w.type != KVUI_LABEL && w.type != KVUI_SEPARATOR &&
         w.type != KVUI_PIXMAP &&
         w.type != KVUI_BEGIN_ROW_COLUMN && w.type != KVUI_END_ROW_COLUMN &&
         w.type != KVUI_BEGIN_SCROLLED_WINDOW && w.type != KVUI_END_SCROLLED_WINDOW &&
         w.type != KVUI_BEGIN_GROUP && w.type != KVUI_END_GROUP && w.type != KVUI_BEGIN_TAB &&
         w.type != KVUI_END_TAB && w.type != KVUI_END_TAB_CONTROL &&
         w.type != KVUI_BEGIN_COMPONENT && w.type != KVUI_END_COMPONENT;
}

// ---- slots ----

// The item of a dialog that holds the keyboard focus and can keep it, or null.
const HL_desc_widget_s *focus_holder(int dialog) {
  // The map entry counts only if the widget is still found, still in this dialog, still flagged
  // and can still take the focus. A holder that was hidden or greyed since then is reported as
  // none, so do_first_traversal may move the focus.
  widget_store_s &all = store();
  const auto held = all.focused.find(dialog);
  if (held == all.focused.end())
    return nullptr;
  const HL_desc_widget_s *w = find_widget(held->second);
  return w != nullptr && w->dialog == dialog && w->focus && takes_focus(*w) ? w : nullptr;
}

// The first item that can take the focus gets it, unless the application
// already gave it to an item of the dialog (a constructor focusing a
// default button), as a toolkit keeps an initial focus set before showing.
void do_first_traversal(KVUI_descriptor_s *descs, int count) {
  // The loop stops at the first focusable descriptor whether or not it took the focus. For
  // descriptors label, text and button, the text field gets the focus unless its dialog already
  // has a holder. A null array or a count of 0 does nothing.
  for (int i = 0; descs != nullptr && i < count; ++i)
    if (HL_desc_widget_s *w = W(&descs[i]); w != nullptr && takes_focus(*w)) {
      if (focus_holder(w->dialog) == nullptr)
        take_focus(*w);
      return;
    }
}

// An item without a widget reports its cursor at 0.
int ask_cursor_position(KVUI_descriptor_s *desc) {
  HL_desc_widget_s *w = W(desc);
  return w ? w->cursor : 0;
}

// A null text inserts nothing. insert_at clamps the position, so -1 inserts at the start and a
// position past the end appends.
void insert_text(KVUI_descriptor_s *desc, const char *text, int position) {
  if (HL_desc_widget_s *w = W(desc); w != nullptr && text != nullptr)
    insert_at(*w, text, position);
}

// The international text is read as plain characters and inserted like any other text.
void insert_text_iti(KVUI_descriptor_s *desc, TEXT_s *text, int position) {
  insert_text(desc, text_chars(text), position);
}

// A negative option changes the pixmap of the item itself. For a valid option, the entry becomes
// the pixmap name only on an item that is not a button layout, shows pixmaps and has no labels.
// The answer is still true when nothing changed. An option outside the entries answers false.
bool change_pixmap_within_item(KVUI_descriptor_s *desc, const char *pixmap, int option) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr)
    return false;
  if (option < 0) {
    w->pixmap = text_of(pixmap);
    return true;
  }
  if (!valid_option(*w, option))
    return false;
  if (desc->type != KVUI_BUTTON_LAYOUT && desc->options.other.use_pixmaps &&
      desc->options.other.labels == nullptr)
    w->items[static_cast<std::size_t>(option)] = text_of(pixmap);
  return true;
}

// A negative option renames the item itself. An option outside the entries is ignored, and the
// caller gets no sign of it.
void change_label_within_item(KVUI_descriptor_s *desc, const char *label, int option) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr)
    return;
  if (option < 0)
    w->label = text_of(label);
  else if (valid_option(*w, option))
    w->items[static_cast<std::size_t>(option)] = text_of(label);
}

// Labels win over pixmaps when both are given, and with neither the menu ends up empty. The flags
// are reset to the new count. A choice that no longer fits falls back to the first option, or to
// -1 when there are none: choice 4 over 3 new options becomes 0.
void change_option_menu_options(KVUI_descriptor_s *desc, int count, char **labels,
                                char **pixmaps) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr)
    return;
  char **shown = labels != nullptr ? labels : pixmaps;
  w->items.clear();
  for (int i = 0; shown != nullptr && i < count; ++i)
    w->items.push_back(text_of(shown[i]));
  resize_option_flags(*w);
  if (!valid_option(*w, w->choice))
    w->choice = w->items.empty() ? -1 : 0;
}

// Relabels in place without changing the count, so labels must hold at least as many entries as
// the menu has options. The flags and the choice stay as they are.
void change_option_menu_labels(KVUI_descriptor_s *desc, char **labels) {
  HL_desc_widget_s *w = W(desc);
  for (std::size_t i = 0; w != nullptr && labels != nullptr && i < w->items.size(); ++i)
    w->items[i] = text_of(labels[i]);
}

// The shown value is reformatted to the new number of decimals only when its text starts with a
// number. An empty or non-numeric value keeps its text.
void set_scale_precision(KVUI_descriptor_s *desc, int decimals) {
  if (HL_desc_widget_s *w = W(desc)) {
    w->decimals = decimals;
    char *end = nullptr;
    const double value = std::strtod(w->value.c_str(), &end);
    if (end != w->value.c_str())
      w->value = format_real(value, decimals);
  }
}

void set_scale_value_limits(KVUI_descriptor_s *desc, double value, double minimum,
                            double maximum) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr)
    return;
  w->minimum = minimum;
  w->maximum = maximum;
  const bool is_real = desc->options.scale.is_real != 0;
  double shown = value;
  if (value == std::numeric_limits<double>::min())
    shown = std::strtod(w->value.c_str(), nullptr);
  shown = std::clamp(shown, std::min(minimum, maximum), std::max(minimum, maximum));
  w->value = is_real ? format_real(shown, w->decimals)
                     : std::to_string(static_cast<long long>(std::lround(shown)));
}

// Only the texts shown at the two ends are stored.
void set_scale_labels(KVUI_descriptor_s *desc, const char *min_label, const char *max_label) {
  if (HL_desc_widget_s *w = W(desc)) {
    w->min_label = text_of(min_label);
    w->max_label = text_of(max_label);
  }
}

// The increment is only stored. No value is stepped here.
void set_scale_page_increment(KVUI_descriptor_s *desc, double increment) {
  if (HL_desc_widget_s *w = W(desc))
    w->page_increment = increment;
}

// The item's entries become `labels`.
void replace_items(KVUI_descriptor_s *desc, char **labels, int count) {
  // The entries and per-option flags are replaced. The choice, the selection and the value are not
  // touched here.
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr)
    return;
  w->items.clear();
  for (int i = 0; labels != nullptr && i < count; ++i)
    w->items.push_back(text_of(labels[i]));
  resize_option_flags(*w);
}

// The last argument is not used.
void set_button_layout_labels(KVUI_descriptor_s *desc, int count, char **labels, int) {
  replace_items(desc, labels, count);
}

// The pressed button of a button layout is already its choice.
void button_layout_activate(void *, KVUI_descriptor_s *) {}

// The focus moves without a takes_focus check. focus_holder will still not report an item that
// cannot take the focus.
void traverse_scroll_win_item(KVUI_descriptor_s *desc) {
  if (HL_desc_widget_s *w = W(desc))
    take_focus(*w);
}

// Option menus of the headless layer remember no earlier choice.
void no_choice_memory() {}

// An event belongs to the item when its native context is the item's widget handle. A null
// context, or an item without a widget, never matches.
bool is_event_for_item(void *native_context, KVUI_descriptor_s *desc) {
  return native_context != nullptr && W(desc) != nullptr && native_context == desc->widget;
}

void change_pixmap(KVUI_descriptor_s *desc, const char *pixmap) {
  if (HL_desc_widget_s *w = W(desc))
    w->pixmap = text_of(pixmap);
}

// The item is found from the callback data and the item number. A missing item or an option
// outside the entries answers false and changes nothing. A greyed option is one that choose_item
// and double_click_item refuse through option_usable.
bool change_option_menu_sens(DLG_cb_data_s *cb_data, int item, int option, bool sensitive) {
  HL_desc_widget_s *w = W(resolve_item(cb_data, item));
  if (w == nullptr || !valid_option(*w, option))
    return false;
  w->option_insensitive[static_cast<std::size_t>(option)] = !sensitive;
  return true;
}

// A hidden option is also refused by the user commands through option_usable. Only the flag
// changes here, so the choice stays even if it is the option being hidden.
bool change_option_menu_vis(KVUI_descriptor_s *desc, int option, bool visible) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || !valid_option(*w, option))
    return false;
  w->option_hidden[static_cast<std::size_t>(option)] = !visible;
  return true;
}

// out receives the part's earlier sensitivity before the new one is stored, and a part that was
// never set counts as sensitive. Greying part 2 for the first time writes true to out; doing it
// again writes false.
bool change_sens_within_item(DLG_cb_data_s *cb_data, int item, int part, bool sensitive,
                             bool *out) {
  HL_desc_widget_s *w = W(resolve_item(cb_data, item));
  if (w == nullptr)
    return false;
  auto found = w->part_sensitive.find(part);
  if (out != nullptr)
    *out = found == w->part_sensitive.end() || found->second;
  w->part_sensitive[part] = sensitive;
  return true;
}

// A part that was never set answers sensitive.
bool ask_sens_within_item(DLG_cb_data_s *cb_data, int item, int part) {
  HL_desc_widget_s *w = W(resolve_item(cb_data, item));
  if (w == nullptr)
    return false;
  auto found = w->part_sensitive.find(part);
  return found == w->part_sensitive.end() || found->second;
}

// Only the map is updated; no other state depends on it here.
bool change_vis_within_item(DLG_cb_data_s *cb_data, int item, int part, bool visible) {
  HL_desc_widget_s *w = W(resolve_item(cb_data, item));
  if (w == nullptr)
    return false;
  w->part_visible[part] = visible;
  return true;
}

// Parts first to second are set inclusively: 2 and 4 set parts 2, 3 and 4. Equal ends set one
// part. A reversed range answers false and changes nothing.
bool change_vis_of_components(DLG_cb_data_s *cb_data, int item, int first, int second,
                              bool visible) {
  HL_desc_widget_s *w = W(resolve_item(cb_data, item));
  if (w == nullptr || first > second)
    return false;
  for (int part = first; part <= second; ++part)
    w->part_visible[part] = visible;
  return true;
}

// Taking the focus away clears this widget's flag. It erases the dialog's map entry only when that
// entry names this widget, so unfocusing an item that never held the focus leaves the real holder
// alone.
void set_focus(KVUI_descriptor_s *desc, bool flag) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr)
    return;
  if (flag) {
    take_focus(*w);
    return;
  }
  w->focus = false;
  widget_store_s &all = store();
  if (const auto held = all.focused.find(w->dialog); held != all.focused.end() && held->second == w)
    all.focused.erase(held);
}

// The position is clamped into the value, so it is never left past the end of the text.
void set_cursor_position(KVUI_descriptor_s *desc, int position) {
  if (HL_desc_widget_s *w = W(desc))
    w->cursor = clamp_position(*w, position);
}

// An item without a widget counts as insensitive.
bool ask_sens(KVUI_descriptor_s *desc) {
  HL_desc_widget_s *w = W(desc);
  return w != nullptr && w->sensitive;
}

// One option at most is highlighted. Turning highlighting off clears it whatever option is passed.
void highlight_item(KVUI_descriptor_s *desc, int option, bool flag) {
  if (HL_desc_widget_s *w = W(desc))
    w->highlighted = flag ? option : -1;
}

// Each array gets room for one entry more than the line count. The wide array exists only when iti
// is set. Every line is a persistent copy that goes to the caller. If an allocation answers null,
// that array's lines are skipped.
void ask_multi_line_text(KVUI_descriptor_s *desc, UICOM_multi_line_text_t *text, bool iti) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || text == nullptr)
    return;
  const auto count = w->lines.size();
  text->count = static_cast<std::int32_t>(count);
  text->lines = static_cast<char **>(SM_calloc_persistent(count + 1, sizeof(char *)));
  text->wide_lines =
      iti ? static_cast<TEXT_s **>(SM_calloc_persistent(count + 1, sizeof(TEXT_s *))) : nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    if (text->lines != nullptr)
      text->lines[i] = SM_string_copy(w->lines[i].c_str());
    if (text->wide_lines != nullptr)
      text->wide_lines[i] = new_text(w->lines[i]);
  }
}

// Only lines are replaced, and value stays as it is; the user's set command rewrites both. With
// iti and wide lines present the wide lines are read, otherwise the plain ones. With neither array
// the widget ends with no lines. The third argument is not used.
void set_multi_line_text(KVUI_descriptor_s *desc, UICOM_multi_line_text_t *text, bool, bool iti) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || text == nullptr)
    return;
  w->lines.clear();
  for (int i = 0; i < text->count; ++i) {
    if (iti && text->wide_lines != nullptr)
      w->lines.push_back(text_of(text_chars(text->wide_lines[i])));
    else if (text->lines != nullptr)
      w->lines.push_back(text_of(text->lines[i]));
  }
}

// A choice outside the entries answers false and keeps the old choice. No callback runs here,
// unlike the user's choose.
bool set_current_choice(KVUI_descriptor_s *desc, int choice) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || !valid_option(*w, choice))
    return false;
  w->choice = choice;
  return true;
}

// The typed number must be a whole number of the item's kind.
bool validate_number(KVUI_descriptor_s *desc, bool is_integer, bool) {
  // With validation off, or with no widget, every text passes. errno is cleared first so that only
  // this read can set it. Trailing blanks may follow the number but nothing else may: an integer
  // item takes "42 " but refuses "42x" or a value beyond int, and a real item refuses a non-finite
  // value. Each refusal adds to the bell count.
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || !store().validation)
    return true;
  const char *text = w->value.c_str();
  char *end = nullptr;
  errno = 0;
  if (is_integer) {
    const long value = read_whole(w->value, &end);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      errno = ERANGE;
  } else {
    const double value = read_real(w->value, &end);
    if (!std::isfinite(value))
      errno = ERANGE;
  }
  while (end != nullptr && *end == ' ')
    ++end;
  const bool ok = end != text && end != nullptr && *end == '\0' && errno == 0;
  if (!ok)
    ++store().bells;
  return ok;
}

// Typed text must fit the item and hold no control characters.
bool validate_text(KVUI_descriptor_s *desc, bool) {
  // Any byte below 0x20 fails, in every kind of text item. A multi-line item is spared only the
  // length limit. A refusal adds to the bell count.
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || !store().validation)
    return true;
  const bool ok =
      std::none_of(w->value.begin(), w->value.end(),
                   [](char c) { return static_cast<unsigned char>(c) < 0x20; }) &&
      (desc->type == KVUI_MULTI_LINE_TEXT ||
       static_cast<int>(w->value.size()) <= text_capacity(*desc));
  if (!ok)
    ++store().bells;
  return ok;
}

// Needs an editable, writable item with a non-empty selection. The clipboard is replaced only
// then, so an empty selection keeps the earlier clipboard.
void text_cut(KVUI_descriptor_s *desc) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || !w->editable || w->read_only || w->selection_start == w->selection_end)
    return;
  store().clipboard = selection_of(*w);
  remove_selection(*w);
}

// Copying also works on a read-only or non-editable item. An empty selection keeps the clipboard.
void text_copy(KVUI_descriptor_s *desc) {
  HL_desc_widget_s *w = W(desc);
  if (w != nullptr && w->selection_start != w->selection_end)
    store().clipboard = selection_of(*w);
}

// A selection is replaced: removing it first puts the cursor at its start, where the clipboard
// text then goes. An empty clipboard still removes the selection.
void text_paste(KVUI_descriptor_s *desc) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || !w->editable || w->read_only)
    return;
  if (w->selection_start != w->selection_end)
    remove_selection(*w);
  insert_at(*w, store().clipboard, w->cursor);
}

// Answers null when nothing is selected. Otherwise the caller gets a new copy.
char *text_ask_selection(KVUI_descriptor_s *desc) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || w->selection_start == w->selection_end)
    return nullptr;
  return SM_string_copy(selection_of(*w).c_str());
}

// Each end is clamped on its own and kept in the given order. The start may lie after the end,
// because the readers order the two.
void text_set_selection(KVUI_descriptor_s *desc, int start, int end) {
  if (HL_desc_widget_s *w = W(desc)) {
    w->selection_start = clamp_position(*w, start);
    w->selection_end = clamp_position(*w, end);
  }
}

void text_set_editable(KVUI_descriptor_s *desc, bool flag) {
  if (HL_desc_widget_s *w = W(desc))
    w->editable = flag;
}

// The text cursor of the headless layer is always where the cursor is.
void text_show_cursor(KVUI_descriptor_s *) {}

// The bell is only counted. Validation refusals and refused user values add to the same counter.
void ring_bell() { ++store().bells; }

// Columns and base sizes shape pixels only, which the headless layer has none of.
void set_opt_num_columns(KVUI_descriptor_s *, int) {}
void change_base_size(KVUI_descriptor_s *, int) {}

void change_combo_list(KVUI_descriptor_s *desc, char **labels, int count) {
  replace_items(desc, labels, count);
}

// Switches validate_number and validate_text on or off for every item at once. The second argument
// is not used.
void set_do_validation(bool flag, bool) { store().validation = flag; }

// The text is written directly, and no callback runs.
void format_int(KVUI_descriptor_s *desc, int value) {
  if (HL_desc_widget_s *w = W(desc))
    w->value = std::to_string(value);
}

void format_real_value(KVUI_descriptor_s *desc, double value) {
  if (HL_desc_widget_s *w = W(desc))
    w->value = format_real(value, w->decimals);
}

// The ends are reported in order, whichever one was set first. When the selection is empty the
// answer is false and the outputs are not written.
bool text_ask_selection_pos(KVUI_descriptor_s *desc, int *start, int *end) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || w->selection_start == w->selection_end)
    return false;
  if (start != nullptr)
    *start = std::min(w->selection_start, w->selection_end);
  if (end != nullptr)
    *end = std::max(w->selection_start, w->selection_end);
  return true;
}

// Answers null when nothing is selected. Otherwise the caller gets a new international text.
TEXT_s *text_ask_selection_iti(KVUI_descriptor_s *desc) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || w->selection_start == w->selection_end)
    return nullptr;
  return new_text(selection_of(*w));
}

// An insert position is the same as the cursor here.
void set_text_insert_pos(KVUI_descriptor_s *desc, int position) { set_cursor_position(desc, position); }

int ask_selected_colors(KVUI_descriptor_s *desc, int **colours) {
  // *colours is set to null first, so a caller can test it after every failure. Colours [3, 7]
  // give a persistent two-int array and the answer 2. A user's "-1" gives [-1] and the answer 1. A
  // missing widget, an empty list or a failed allocation answers 0.
  HL_desc_widget_s *w = W(desc);
  if (colours != nullptr)
    *colours = nullptr;
  if (w == nullptr || w->colours.empty() || colours == nullptr)
    return 0;
  *colours = static_cast<int *>(SM_calloc_persistent(w->colours.size(), sizeof(int)));
  if (*colours == nullptr)
    return 0;
  std::copy(w->colours.begin(), w->colours.end(), *colours);
  return static_cast<int>(w->colours.size());
}

// A null array or a count of 0 or less clears the colours.
void set_selected_colors(KVUI_descriptor_s *desc, int *colours, int count) {
  if (HL_desc_widget_s *w = W(desc))
    w->colours.assign(colours, colours + (colours != nullptr && count > 0 ? count : 0));
}

// Only the flag is stored.
void show_value_has_changed(KVUI_descriptor_s *desc, bool flag) {
  if (HL_desc_widget_s *w = W(desc))
    w->value_has_changed = flag;
}

// The focus leaves the items of the dialog altogether, so focus_holder reports none for that
// dialog until an item takes it again.
void set_focus_to_graphics(KVUI_descriptor_s *desc) {
  if (HL_desc_widget_s *w = W(desc))
    drop_focus(w->dialog);
}

void set_locked_style(KVUI_descriptor_s *desc, bool flag) {
  if (HL_desc_widget_s *w = W(desc))
    w->locked = flag;
}

// Sets a flag of the item's widget; false when the item has none.
bool set_widget_flag(KVUI_descriptor_s *desc, bool HL_desc_widget_s::*field, bool flag) {
  // The member pointer lets several flag setters share one null check.
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr)
    return false;
  w->*field = flag;
  return true;
}

// spin_visible decides whether the user's set command checks typed numbers against minimum and
// maximum.
bool set_spin_vis(KVUI_descriptor_s *desc, bool flag) {
  return set_widget_flag(desc, &HL_desc_widget_s::spin_visible, flag);
}

bool ask_spin_vis(KVUI_descriptor_s *desc) {
  HL_desc_widget_s *w = W(desc);
  return w != nullptr && w->spin_visible;
}

// The limits are stored as given, in the same fields a scale uses. A range whose maximum is not
// above its minimum is not enforced when the user types a value.
void set_spin_range(KVUI_descriptor_s *desc, double minimum, double maximum) {
  if (HL_desc_widget_s *w = W(desc)) {
    w->minimum = minimum;
    w->maximum = maximum;
  }
}

void set_spin_increment(KVUI_descriptor_s *desc, double increment) {
  if (HL_desc_widget_s *w = W(desc))
    w->increment = increment;
}

// Only decimals change here. Unlike set_scale_precision, the shown value is not reformatted.
void set_spin_precision(KVUI_descriptor_s *desc, int decimals) {
  if (HL_desc_widget_s *w = W(desc))
    w->decimals = decimals;
}

bool set_spin_wrap(KVUI_descriptor_s *desc, bool flag) {
  return set_widget_flag(desc, &HL_desc_widget_s::wrap, flag);
}

// Answers null for an item without a widget.
void *ask_graphics_item_handle(KVUI_descriptor_s *desc) {
  return W(desc) != nullptr ? desc->widget : nullptr;
}

// Without pixels there is nothing to lay out again.
void reconfig_composite_item(KVUI_descriptor_s *) {}
void reconstruct_dialog(KVUI_descriptor_s *, int) {}

// The page position is stored as given, with no range check.
void set_active_tab(KVUI_descriptor_s *tab_control, int page_position) {
  if (HL_desc_widget_s *w = W(tab_control))
    w->active_page = page_position;
}

// No graphics device is attached to a headless item.
void disconnect_graphics_item(KVUI_descriptor_s *) {}

// Number fields take no suggestions. On other items the suggestions replace the entries and reset
// the option flags, so they become the options the user can choose.
void show_autocomplete_options(KVUI_descriptor_s *desc, int count, TEXT_s **options) {
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || desc->type == KVUI_REAL || desc->type == KVUI_INTEGER)
    return;
  w->items.clear();
  for (int i = 0; options != nullptr && i < count; ++i)
    w->items.push_back(text_of(text_chars(options[i])));
  resize_option_flags(*w);
}

// Headless items stand at the origin of their dialog.
void ask_primary_position(KVUI_descriptor_s *, int *x, int *y, bool, bool) {
  // Either output pointer may be null.
  if (x != nullptr)
    *x = 0;
  if (y != nullptr)
    *y = 0;
}

// set_item, text_cut and text_paste refuse editing when read_only is set, just as when editable is
// off.
void set_text_read_only(KVUI_descriptor_s *desc, bool flag) {
  if (HL_desc_widget_s *w = W(desc))
    w->read_only = flag;
}

// An action-list view shows the commands of the list the library handed it.
int action_list_view_op(KVUI_descriptor_s *desc, int operation) {
  // Only the show-list operation is handled: it stores the descriptor's list handle and answers 1.
  // Any other operation answers 0 and changes nothing.
  HL_desc_widget_s *w = W(desc);
  if (w == nullptr || operation != DESC_ACTION_LIST_VIEW_SHOW_LIST)
    return 0;
  w->shown_list = desc->list_handle;
  return 1;
}

// Nothing remains to do after a value change.
void after_value_change(void *) {}

// No layout is done here. The counters record the passes and bottom attachments asked for, and the
// latest pass's arguments are kept. HL_desc_ask_attachments reads them and reset_attachments
// clears them.
HL_attachments_s g_attachments;

// Each pass overwrites the dialog, size and item count, so only the latest pass can be read.
void do_dynamic_attachments(KVUI_descriptor_s *, int count, int dialog, int width, int height, bool) {
  ++g_attachments.passes;
  g_attachments.dialog = dialog;
  g_attachments.width = width;
  g_attachments.height = height;
  g_attachments.items = count;
}

void do_bottom_attachment() { ++g_attachments.bottom_attachments; }

} // namespace

DESC_util_table_s make_util_table() {
  // Value-initialising first leaves null every slot not assigned below.
  DESC_util_table_s t{};
  t.do_first_traversal = do_first_traversal;               // 0
  t.ask_cursor_position = ask_cursor_position;             // 1
  t.insert_text = insert_text;                             // 2
  t.insert_text_iti = insert_text_iti;                     // 3
  t.change_pixmap_within_item = change_pixmap_within_item; // 4
  t.change_label_within_item = change_label_within_item;   // 5
  t.change_option_menu_options = change_option_menu_options; // 6
  t.change_option_menu_labels = change_option_menu_labels; // 7
  t.set_scale_precision = set_scale_precision;             // 8
  t.set_scale_value_limits = set_scale_value_limits;       // 9
  t.set_scale_labels = set_scale_labels;                   // 10
  t.set_scale_page_increment = set_scale_page_increment;   // 11
  t.set_button_layout_labels = set_button_layout_labels;   // 12
  t.button_layout_activate = button_layout_activate;       // 13
  t.traverse_scroll_win_item = traverse_scroll_win_item;   // 14
  // The three choice-memory slots share one empty function.
  t.unset_last_choice = no_choice_memory;                  // 15
  t.reset_last_saved_choice = no_choice_memory;            // 16
  t.reset_last_choice = no_choice_memory;                  // 17
  t.do_dynamic_attachments = do_dynamic_attachments;       // 18
  t.is_event_for_item = is_event_for_item;                 // 19
  t.change_pixmap = change_pixmap;                         // 20
  t.change_option_menu_sens = change_option_menu_sens;     // 21
  t.change_option_menu_vis = change_option_menu_vis;       // 22
  t.change_sens_within_item = change_sens_within_item;     // 23
  t.ask_sens_within_item = ask_sens_within_item;           // 24
  t.change_vis_within_item = change_vis_within_item;       // 25
  t.change_vis_of_components = change_vis_of_components;   // 26
  t.set_focus = set_focus;                                 // 27
  t.set_cursor_position = set_cursor_position;             // 28
  t.ask_sens = ask_sens;                                   // 29
  t.highlight_item = highlight_item;                       // 30
  t.ask_multi_line_text = ask_multi_line_text;             // 31
  t.set_multi_line_text = set_multi_line_text;             // 32
  t.set_current_choice = set_current_choice;               // 33
  t.validate_number = validate_number;                     // 34
  t.validate_text = validate_text;                         // 35
  t.text_cut = text_cut;                                   // 36
  t.text_copy = text_copy;                                 // 37
  t.text_paste = text_paste;                               // 38
  t.text_ask_selection = text_ask_selection;               // 39
  t.text_set_selection = text_set_selection;               // 40
  t.text_set_editable = text_set_editable;                 // 41
  t.text_show_cursor = text_show_cursor;                   // 42
  t.ring_bell = ring_bell;                                 // 43
  t.set_opt_num_columns = set_opt_num_columns;             // 44
  t.change_combo_list = change_combo_list;                 // 45
  t.set_do_validation = set_do_validation;                 // 46
  t.format_int = format_int;                               // 47
  t.format_real = format_real_value;                       // 48
  t.text_ask_selection_pos = text_ask_selection_pos;       // 49
  t.text_ask_selection_iti = text_ask_selection_iti;       // 50
  t.set_text_insert_pos = set_text_insert_pos;             // 51
  // Width and height share one function that does nothing.
  t.change_base_width = change_base_size;                  // 52
  t.change_base_height = change_base_size;                 // 53
  t.ask_selected_colors = ask_selected_colors;             // 54
  t.set_selected_colors = set_selected_colors;             // 55
  t.do_bottom_attachment = do_bottom_attachment;           // 56
  t.show_value_has_changed = show_value_has_changed;       // 57
  t.set_focus_to_graphics = set_focus_to_graphics;         // 58
  t.set_locked_style = set_locked_style;                   // 59
  t.set_spin_vis = set_spin_vis;                           // 60
  t.ask_spin_vis = ask_spin_vis;                           // 61
  t.set_spin_range = set_spin_range;                       // 62
  t.set_spin_increment = set_spin_increment;               // 63
  t.set_spin_precision = set_spin_precision;               // 64
  t.set_spin_wrap = set_spin_wrap;                         // 65
  t.ask_graphics_item_handle = ask_graphics_item_handle;   // 66
  t.reconfig_composite_item = reconfig_composite_item;     // 67
  t.reconstruct_dialog = reconstruct_dialog;               // 68
  t.set_active_tab = set_active_tab;                       // 69
  t.disconnect_graphics_item = disconnect_graphics_item;   // 70
  t.show_autocomplete_options = show_autocomplete_options; // 71
  t.ask_primary_position = ask_primary_position;           // 72
  t.set_text_read_only = set_text_read_only;               // 73
  t.free_native_parms = free_native_parms;                 // 74
  t.action_list_view_op = action_list_view_op;             // 75
  t.after_value_change = after_value_change;               // 77
  return t;
}

// Clears the counters and the latest pass, so a later reader sees only passes made after this
// call.
void reset_attachments() { g_attachments = HL_attachments_s{}; }

} // namespace hl::desc

// Returns a copy, so the caller sees the counts as they stood at the call.
HL_attachments_s HL_desc_ask_attachments() { return hl::desc::g_attachments; }
