// The detailed filter's layers: the layers the part lets be selected, set
// from the Detailed Filtering dialog's list, from layer categories, from a
// typed string or from a picked object, and shown in the dialog's list and
// the selection toolbar's layer box.
#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <vector>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/layers.h"
#include "modeldoc/model/model.h"
#include "seli/model/filters/sel_dfil_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/git_context.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_ui.h>

namespace {

// The toolbar box's first entry, shown when every selectable layer is on.
constexpr const char *ALL_LAYERS = "All";
constexpr const char *INHERIT_CUE = "Select object to enable it's layer.";
constexpr const char *INHERIT_NAME = "SEL_DFIL Inherit Lyr";
constexpr int INHERIT_SELECTION_KIND = 14;
constexpr std::uint32_t INHERIT_GESTURES = GIT_GCB_SINGLE_SELECTION;

// categories_filled says the category list has been put in the dialog. inherit holds the pushed
// context while an object is picked for its layer, and is null otherwise.
struct state_s {
  bool categories_filled = false;
  KVUI_selection_s *inherit = nullptr;
};
state_s s;
// Registers a reset of this state for each session and a digest of it.
const kvui::session_registration reg{"detailed filter layers", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// "1" to "256": the same in every session, made once.
const std::string &name_of(int layer) {
  // Built on first use and kept, so the references returned stay valid for the life of the
  // program.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    for (int n = LAYER_FIRST; n <= LAYER_LAST; ++n)
      made.push_back(std::to_string(n));
    return made;
  }();
  // The index is layer minus LAYER_FIRST, so callers must pass only numbers already checked
  // against the range.
  return names[static_cast<std::size_t>(layer - LAYER_FIRST)];
}

bool layer_on(const KVUI_selection_s *c, int layer) {
  // Layers are bits in 32-bit words: layer 37 is bit 5 of word 1.
  return ((c->full_filter.layers[layer / 32] >> (layer % 32)) & 1u) != 0;
}
void set_layer(KVUI_selection_s *c, int layer, bool on) {
  if (on)
    c->full_filter.layers[layer / 32] |= 1u << (layer % 32);
  else
    c->full_filter.layers[layer / 32] &= ~(1u << (layer % 32));
}
void clear_layers(KVUI_selection_s *c) {
  for (int n = LAYER_FIRST; n <= LAYER_LAST; ++n)
    set_layer(c, n, false);
}

// Takes long so the numbers from the layer-string evaluation are checked before they are narrowed
// to int.
bool in_range(long layer) { return layer >= LAYER_FIRST && layer <= LAYER_LAST; }

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

// Logs the reason and also shows it in the status area.
void refuse(const std::string &why) {
  kvui::note("Detailed filter: %s", why.c_str());
  KVUI_set_message(UI_STATUS_AREA, why.c_str(), false, true);
}

void apply_category(KVUI_selection_s *c, const char *name) {
  std::vector<int> layers;
  // Numbers outside the range are skipped. A category the layer module gives no answer for sets
  // nothing.
  if (base_Layer_AskCategory(name, &layers))
    for (int n : layers)
      if (in_range(n))
        set_layer(c, n, true);
}

// After every change of layers: the reset bit and the dialog's reset item
// follow whether some selectable layer is off; the list and the box show
// the layers again.
void changed(KVUI_selection_s *c) { SEL_DFIL_refresh_layers(c); }

// The state is cleared before the pop, so a repeat call finds nothing to end. The picked list is
// freed before its context goes.
void end_inherit_context() {
  KVUI_selection_s *context = s.inherit;
  if (context == nullptr)
    return;
  s.inherit = nullptr;
  SEL_free_list(&context->selected_list, true);
  SEL_pop_current_selection(context);
}

int inherit_gesture(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  KVUI_selection_s *context = pick != nullptr ? pick->selection : nullptr;
  // Acts only on the pick context pushed by start, and only in single selection; the result is 0
  // on every path.
  if (context == nullptr || context != s.inherit || context->g != SELECT_SINGLE)
    return 0;
  SEL_selected_object_s *object = nullptr;
  if (!SEL_find_head_of_list(&context->selected_list, &object) || object == nullptr)
    return 0;
  const tag_t picked = object->eid;
  // The pick context is popped before the current context is asked for, so the layer is turned on
  // in the context beneath it.
  end_inherit_context();
  SEL_dfil_ui_clear_inherit_toggle(false);
  MODEL_display_attributes_s attributes{};
  KVUI_selection_s *current = SEL_ask_current_selection_context();
  if (current == nullptr || !ES_ask_display_attributes(picked, &attributes) || !in_range(attributes.layer))
    return 0;
  // A layer that is already on causes no refresh.
  if (!layer_on(current, attributes.layer)) {
    set_layer(current, attributes.layer, true);
    changed(current);
  }
  return 0;
}

// When the context is popped by other means the state is still cleared, so start can push again.
void inherit_popped(int, int, void *) { s.inherit = nullptr; }

} // namespace

// Sets the bits only; the reset button, the list and the box are not refreshed here.
void SEL_DFIL_enable_all_layers(KVUI_selection_s *context) {
  if (context == nullptr)
    return;
  for (int n = LAYER_FIRST; n <= LAYER_LAST; ++n)
    set_layer(context, n, true);
}

namespace {

// A selectable layer as the list and the box show it: its name is the
// module's own text for the number.
struct layer_row_s {
  int layer;
  bool enabled;
};
using layer_rows_t = std::vector<layer_row_s>;

// The layer states are read in one call. Only layers in the selectable or work state become rows,
// each marked with whether the filter has it on.
layer_rows_t selectable_layers(const KVUI_selection_s *context) {
  layer_rows_t rows;
  rows.reserve(LAYER_LAST - LAYER_FIRST + 1);
  int states[LAYER_LAST];
  base_Layer_AskStates(states);
  for (int n = LAYER_FIRST; n <= LAYER_LAST; ++n) {
    const int state = states[n - LAYER_FIRST];
    if (state == LAYER_STATE_SELECTABLE || state == LAYER_STATE_WORK)
      rows.push_back({n, layer_on(context, n)});
  }
  return rows;
}

// The list and the box are filled from one reading of the part's layers: a
// refresh asks for them once, not once per view.
void fill_layer_list(const layer_rows_t &rows) {
  DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog();
  // Not filled while a layer is being picked from an object.
  if (dialog == nullptr || s.inherit != nullptr)
    return;
  // The category list is filled, unfiltered, on the first fill only.
  if (!s.categories_filled) {
    SEL_DFIL_load_layer_categories(nullptr);
    s.categories_filled = true;
  }
  std::vector<const char *> labels;
  std::vector<bool> on;
  labels.reserve(rows.size());
  on.reserve(rows.size());
  int first_enabled = 0;
  for (const layer_row_s &row : rows) {
    labels.push_back(name_of(row.layer).c_str());
    on.push_back(row.enabled);
    // first_enabled is the 1-based list position of the first enabled row: with layer 1 off and
    // layer 2 on, it is 2. Zero means no row is enabled, and the list position is then left alone.
    if (row.enabled && first_enabled == 0)
      first_enabled = static_cast<int>(labels.size());
  }
  sel::dfil::fill_list(dialog, SEL_DFIL_ITEM_LAYER_LIST, std::span<const char *const>(labels), on);
  if (first_enabled > 0)
    mtSetListPosition(dialog, SEL_DFIL_ITEM_LAYER_LIST, first_enabled);
}

void fill_layer_box(const layer_rows_t &rows) {
  std::vector<std::string> entries;
  entries.reserve(rows.size() + 1);
  entries.emplace_back(ALL_LAYERS);
  // one ends as the entry index of the last enabled row; it is used only when exactly one row is
  // enabled.
  int enabled = 0, one = SEL_DFIL_NO_ENTRY;
  for (const layer_row_s &row : rows) {
    entries.push_back(name_of(row.layer));
    if (row.enabled) {
      ++enabled;
      one = static_cast<int>(entries.size()) - 1;
    }
  }
  int shown = SEL_DFIL_NO_ENTRY;
  // With all rows on, including when there are no selectable rows, "All" at 0 is shown. With
  // exactly one on, that layer is shown; otherwise no entry is. For example, with three rows and
  // only the second on, the entries are All and three names, and 2 is shown.
  if (enabled == static_cast<int>(rows.size()))
    shown = 0;
  else if (enabled == 1)
    shown = one;
  SEL_toolbar_set_layer_box(entries, shown);
}

} // namespace

// items is refilled from the part's selectable layers. The result is false only for a null
// argument.
bool SEL_DFIL_ask_layer_items(KVUI_selection_s *context, std::vector<SEL_DFIL_layer_item_s> *items) {
  if (context == nullptr || items == nullptr)
    return false;
  const layer_rows_t rows = selectable_layers(context);
  items->clear();
  items->reserve(rows.size());
  for (const layer_row_s &row : rows)
    items->push_back({row.layer, name_of(row.layer), row.enabled});
  return true;
}

void SEL_DFIL_load_layer_list(KVUI_selection_s *context) {
  if (context != nullptr && SEL_dfil_ui_ask_dialog() != nullptr && s.inherit == nullptr)
    fill_layer_list(selectable_layers(context));
}

void SEL_DFIL_load_layer_combobox(KVUI_selection_s *context) {
  if (context != nullptr)
    fill_layer_box(selectable_layers(context));
}

void SEL_DFIL_refresh_layers(KVUI_selection_s *context) {
  if (context == nullptr)
    return;
  const layer_rows_t rows = selectable_layers(context);
  // The reset is offered while some selectable layer is off.
  const bool some_off = std::any_of(rows.begin(), rows.end(), [](const layer_row_s &r) { return !r.enabled; });
  SEL_set_reset_button(context, SEL_RESET_LAYERS, some_off);
  if (DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog()) {
    mtChangeItemSensitivity(dialog, SEL_DFIL_ITEM_LAYER_RESET, some_off ? 1 : 0);
    // The dialog's list is refilled only while its layers page is shown; the toolbar box is always
    // refilled.
    if (SEL_dfil_ui_ask_active_page() == SEL_DFIL_PAGE_LAYERS)
      fill_layer_list(rows);
  }
  fill_layer_box(rows);
}

void SEL_DFIL_load_layer_categories(const char *filter_text) {
  DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog();
  if (dialog == nullptr)
    return;
  // Matching ignores case and looks for a substring, and an empty or null filter keeps every
  // category. No row is selected.
  const std::string wanted = lower(filter_text != nullptr ? filter_text : "");
  std::vector<std::string> labels;
  for (const std::string &name : base_Layer_CreateCategoryList())
    if (wanted.empty() || lower(name).find(wanted) != std::string::npos)
      labels.push_back(name);
  sel::dfil::fill_list(dialog, SEL_DFIL_ITEM_CATEGORY_LIST, labels, {});
}

void SEL_DFIL_apply_layer_list() {
  DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog();
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (dialog == nullptr || context == nullptr)
    return;
  const sel::dfil::list_choice_s choice = sel::dfil::ask_list(dialog, SEL_DFIL_ITEM_LAYER_LIST);
  // Cleared first, so the filter ends with exactly the layers selected in the list. Labels are
  // read back as numbers, and any number outside the range is skipped.
  clear_layers(context);
  for (std::size_t i = 0; i < choice.labels.size(); ++i) {
    if (!choice.selected[i])
      continue;
    const int layer = std::atoi(choice.labels[i].c_str());
    if (in_range(layer))
      set_layer(context, layer, true);
  }
  changed(context);
}

void SEL_DFIL_set_layers_from_categories(int count, const char *const names[]) {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  // A count of 0 clears every layer; a positive count needs names.
  if (context == nullptr || (count > 0 && names == nullptr))
    return;
  clear_layers(context);
  for (int i = 0; i < count; ++i)
    apply_category(context, names[i]);
  changed(context);
}

bool SEL_DFIL_set_layers_from_string(const char *text) {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context == nullptr || text == nullptr)
    return false;
  long first = 0, last = 0;
  std::string category;
  switch (base_Layer_EvaluateString(text, &first, &last, &category)) {
  case LAYER_STRING_SINGLE:
  case LAYER_STRING_RANGE: {
    // Checked before anything is cleared, so a refused string leaves the layers as they were.
    if (!in_range(first) || !in_range(last)) {
      refuse(kvui::format("Layers are numbered from %d to %d", LAYER_FIRST, LAYER_LAST));
      return false;
    }
    clear_layers(context);
    // The ends may come in either order: first 20 and last 10 turn on layers 10 to 20.
    for (long n = std::min(first, last); n <= std::max(first, last); ++n)
      set_layer(context, static_cast<int>(n), true);
    break;
  }
  case LAYER_STRING_CATEGORY:
    clear_layers(context);
    apply_category(context, category.c_str());
    break;
  // Any other result changes nothing and returns false.
  default:
    return false;
  }
  changed(context);
  return true;
}

bool SEL_DFIL_start_inherit_layer() {
  // A pick already under way counts as started, and no second context is pushed.
  if (s.inherit != nullptr)
    return true;
  KVUI_selection_s *context =
      SEL_push_current_selection(INHERIT_SELECTION_KIND, false, false, inherit_popped, nullptr, INHERIT_CUE);
  if (context == nullptr)
    return false;
  GIT_debug_string(context, INHERIT_NAME);
  context->appl_data = nullptr;
  GIT_set_gesture_mask(context, INHERIT_GESTURES);
  // Every standard type is enabled, the gesture mask allows single selection only, and
  // inherit_gesture receives the picks.
  SEL_enable_all_std_types(&context->filter);
  GIT_register_gesture_cb(context, inherit_gesture);
  s.inherit = context;
  return true;
}

void SEL_DFIL_end_inherit_layer() { end_inherit_context(); }
