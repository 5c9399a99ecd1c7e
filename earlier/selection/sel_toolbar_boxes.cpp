// The earlier toolbar's layer, category and name boxes: the layer value of
// a context with its layer mask, the layer box filled with the selectable
// layers that hold objects and the work layer, the layers-edited flag, the
// category box that only clears, and the toggles of the "Disable toolbar
// items" dialog.
#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/text/iti.h"
#include "earlier/selection/sel_earlier_hooks.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "earlier/selection/sel_toolbar_internal.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/layers.h"
#include "modeldoc/model/model.h"
#include "seli/ui/toolbar/sel_filters_internal.h"
#include "seli/ui/toolbar/toolbar_internal.h"
#include <kvui/mt_toolbar.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_pscm.h>
#include <kvui/tbr.h>

namespace kvui::earlier_selection {
namespace {

// Keeps the earlier selection toolbar's layer and category boxes in step with each selection
// context's layer filter. A chosen layer is held per context pointer in layer_values and written
// into the context's full_filter layer mask, where 0 means all layers. Box texts always come from
// the table built once in layer_texts. Typed text goes through typed_layer, then
// SEL__set_layer_filter, then the reset button steps. A refill lists "All" followed by
// offered_layers. The file also holds the layers-edited flag, the category box pointer and the
// bounds-checked toggles behind the disable dialog.
constexpr const char *TOOLBAR_TOKEN = "Sel_Toolbar";
constexpr const char *ALL_LAYERS = "All";
constexpr std::size_t LAYER_TEXT_MAX = 132;
// The layer value meaning no single layer: it maps to the "All" text and sets every layer bit.
constexpr int ALL_LAYERS_VALUE = 0;

struct state_s {
  TBR_combobox_s *category = nullptr;
  bool layers_edited = false;
  std::vector<std::string> layer_texts; // "1" to "256", then "All"; made on the first fill
  // The layer last set for each context, keyed by pointer; a context with no entry reads as
  // ALL_LAYERS_VALUE.
  std::unordered_map<const KVUI_selection_s *, int> layer_values;
  // Value-initialised, so every toggle starts off.
  std::array<bool, DEBUG_TOGGLES> toggles{};
};
state_s s;
// The registered reset replaces every field with a fresh state_s, which drops the cached texts,
// the per-context layers and the toggles.
const kvui::session_registration reg{"earlier selection toolbar boxes", [] { s = state_s{}; }};

void make_layer_texts() {
  // Built only once, so later calls return at once. The strings are never touched again, and their
  // c_str pointers stay put until the reset replaces s.
  if (!s.layer_texts.empty())
    return;
  for (int n = SEL_FIRST_LAYER; n <= SEL_LAST_LAYER; ++n) {
    char text[LAYER_TEXT_MAX];
    std::snprintf(text, sizeof text, "%d", n);
    s.layer_texts.emplace_back(text);
  }
  s.layer_texts.emplace_back(ALL_LAYERS);
}

const std::string &layer_text(int layer) {
  make_layer_texts();
  // Value 0 takes the trailing "All" text. Any other layer n reads index n - 1, which lines up
  // with the table when SEL_FIRST_LAYER is 1.
  return layer == ALL_LAYERS_VALUE ? s.layer_texts.back() : s.layer_texts[static_cast<std::size_t>(layer - 1)];
}

void set_layer_bit(KVUI_selection_s *c, int layer, bool on) {
  // Layer n lives in word n / 32 at bit n % 32: layer 5 is bit 5 of word 0, and layer 40 is bit 8
  // of word 1.
  const auto word = static_cast<std::size_t>(layer / 32);
  const std::uint32_t bit = 1u << (layer % 32);
  if (on)
    c->full_filter.layers[word] |= bit;
  else
    c->full_filter.layers[word] &= ~bit;
}

void show_layer(int layer) {
  if (TBR_combobox_s *box = layer_box(); box != nullptr)
    MT_set_toolbar_combobox_value(box, layer_text(layer).c_str());
}

// A typed layer: a whole decimal number (0 for no text); false for any other
// text, with what is wrong in `error`.
bool typed_layer(const char *text, int *layer, std::string *error) {
  // Null or empty text counts as All, as does the literal "All" checked below.
  if (text == nullptr || *text == '\0') {
    *layer = ALL_LAYERS_VALUE;
    return true;
  }
  const std::string_view typed(text);
  if (typed == ALL_LAYERS) {
    *layer = ALL_LAYERS_VALUE;
    return true;
  }
  long value = 0;
  // from_chars must consume the whole text. "12a" stops early and " 5" fails at once, so both are
  // rejected; "-3" parses and then falls to the range check.
  const auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
  if (ec != std::errc{} || end != typed.data() + typed.size()) {
    *error = "is not a layer number";
    return false;
  }
  // 0 passes here and means All, so "0" and "All" select the same thing.
  if (value < ALL_LAYERS_VALUE || value > SEL_LAST_LAYER) {
    *error = "is outside the layers 0 to 256";
    return false;
  }
  *layer = static_cast<int>(value);
  return true;
}

} // namespace

std::vector<int> offered_layers(MODEL_tag_t root) {
  int states[LAYER_LAST];
  // states[n - 1] holds the state of layer n.
  base_Layer_AskStates(states);
  const bool tracing = RDEBUG_ask_flag(TOOLBAR_TOKEN, RDEBUG_FLAG_ON);
  std::vector<int> offered;
  for (int n = LAYER_FIRST; n <= LAYER_LAST; ++n) {
    const int state = states[n - 1];
    // The work layer is always kept, and a selectable layer only when it holds objects under root;
    // every other state is dropped. For example, an empty selectable layer 3, a selectable layer 5
    // with objects and work layer 7 give {5, 7}.
    if (state != LAYER_STATE_WORK && (state != LAYER_STATE_SELECTABLE || LAYER_count_objects(root, n) == 0))
      continue;
    if (tracing)
      ERROR_trace(state == LAYER_STATE_WORK ? "layer_init Work layer is %s." : "layer_init Selectable layer is %s.",
                  layer_text(n).c_str());
    offered.push_back(n);
  }
  return offered;
}

TBR_combobox_s *type_box() { return sel::filters::type_box(); }
TBR_combobox_s *layer_box() { return sel::filters::layer_box(); }
TBR_combobox_s *category_box() { return s.category; }
TBR_combobox_s *name_box() { return sel::filters::name_box(); }
bool layers_edited() { return s.layers_edited; }

bool take_refresh_pending() {
  seltb::module_s &m = seltb::module();
  const bool pending = m.refresh_pending;
  // Clearing the flag here makes each request answer true once only.
  m.refresh_pending = false;
  return pending;
}

void set_debug_toggle(int toggle, bool on) {
  // Out-of-range indexes are ignored on set and read as false.
  if (toggle >= 0 && toggle < DEBUG_TOGGLES)
    s.toggles[static_cast<std::size_t>(toggle)] = on;
}
bool debug_toggle(int toggle) {
  return toggle >= 0 && toggle < DEBUG_TOGGLES && s.toggles[static_cast<std::size_t>(toggle)];
}

} // namespace kvui::earlier_selection

using namespace kvui::earlier_selection;

void SEL__set_category_box(TBR_combobox_s *combobox) { s.category = combobox; }

int SEL__ask_layer_value(const KVUI_selection_s *context) {
  // Contexts that were never set read as All.
  const auto found = s.layer_values.find(context);
  return found != s.layer_values.end() ? found->second : ALL_LAYERS_VALUE;
}

bool SEL__set_layer_filter(int layer) {
  KVUI_selection_s *c = SEL_ask_current_selection_context();
  if (c == nullptr)
    return false;
  if (layer < ALL_LAYERS_VALUE || layer > SEL_LAST_LAYER) {
    // The value in force stays.
    ERROR_note("Layer Filter: layer %d is outside the layers 0 to 256", layer);
    return false;
  }
  // The result only reports a change: the map, the mask and the box are rewritten even when the
  // value is the same.
  const bool changed = SEL__ask_layer_value(c) != layer;
  s.layer_values[c] = layer;
  // All sets every layer bit. A single layer sets only its own bit and clears the rest, so layer 5
  // leaves bit 5 of word 0 as the only bit set.
  for (int n = SEL_FIRST_LAYER; n <= SEL_LAST_LAYER; ++n)
    set_layer_bit(c, n, layer == ALL_LAYERS_VALUE || n == layer);
  show_layer(layer);
  return changed;
}

void SEL__layer_activate_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  KVUI_selection_s *c = SEL_ask_current_selection_context();
  if (c == nullptr || data == nullptr)
    return;
  // The windowing layer hands the typed text as plain or as wide text.
  std::string typed;
  // Plain text wins when both forms are given. With neither, typed stays empty and means All.
  if (data->text != nullptr) {
    typed = data->text;
  } else if (data->iti_text != nullptr) {
    bool lost = false;
    char *plain = TEXT_ask_string(data->iti_text, &lost);
    typed = plain != nullptr ? plain : "";
    // The converted string is released here, after its copy into typed.
    SM_free(plain);
  }
  const char *text = typed.c_str();
  int layer = ALL_LAYERS_VALUE;
  std::string error;
  if (!typed_layer(text, &layer, &error)) {
    // At most 40 characters of the typed text go into the note. The box is then put back to the
    // context's stored layer.
    ERROR_note("Layer Filter: \"%.40s\" %s", text, error.c_str());
    show_layer(SEL__ask_layer_value(c));
    return;
  }
  // This is also false when the typed layer equals the stored one, so re-entering the same layer
  // marks no reset.
  if (!SEL__set_layer_filter(layer))
    return;
  // Flags the layer change on the context's reset button; this happens whether or not the steps
  // below run.
  SEL_set_reset_button(c, SEL_FILTER_CHANGED_LAYER, true);
  const SEL_toolbar_filter_state_s *state = SEL_ask_toolbar_filter_state(c);
  // In class selection, whether set by the toolbar's flag or by the context's filter state, the
  // reset rule is left alone.
  if (in_class_selection() || state->mode_filter_in_class_selection)
    return;
  // Only while a persistent context is active is the reset-rule button recomputed from the
  // context's reset bits.
  if (SEL_PSCM_pers_is_active())
    apply_reset_rule(c);
}

void SEL__fill_layer_combobox(int layer) {
  const MODEL_tag_t root = CONTEXT_ask_root_part();
  TBR_combobox_s *box = layer_box();
  // Without a root part, any parts or a registered box, the list is left as it was.
  if (root == 0 || PART_ask_num_parts() == 0 || box == nullptr)
    return;
  // Emptied first, so the new items replace the old list instead of adding to it.
  MT_set_toolbar_combobox_items(box, 0, nullptr);
  std::vector<const char *> items{layer_text(ALL_LAYERS_VALUE).c_str()};
  int shown_at = 0;
  // shown_at stays 0, the "All" entry, unless the layer is offered. Offered {1, 5} with layer 5
  // gives the items All, 1, 5 and shown_at 2.
  for (int n : offered_layers(root)) {
    if (n == layer)
      shown_at = static_cast<int>(items.size());
    items.push_back(layer_text(n).c_str());
  }
  MT_set_toolbar_combobox_items(box, static_cast<int>(items.size()), items.data());
  MT_select_toolbar_combobox_value(box, shown_at);
  // Out-of-range values show All.
  show_layer(layer >= ALL_LAYERS_VALUE && layer <= SEL_LAST_LAYER ? layer : ALL_LAYERS_VALUE);
}

void SEL__layer_refill_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *) {
  const KVUI_selection_s *c = SEL_ask_current_selection_context();
  // The stored layer is shown only once the context's filter data is set up; otherwise the list
  // opens on All.
  SEL__fill_layer_combobox(c != nullptr && c->dfil.count == SEL_TYPE_DATA_SET_UP ? SEL__ask_layer_value(c)
                                                                                : ALL_LAYERS_VALUE);
}

void SEL__category_clear_cb(TBR_combobox_s *combobox, void *, UICOM_toolbar_combobox_cb_data_t *) {
  if (combobox != nullptr)
    MT_set_toolbar_combobox_items(combobox, 0, nullptr);
}

namespace kvui::earlier_selection {
void set_layers_edited(bool editing) {
  s.layers_edited = editing;
  // Leaving edit mode rebuilds the layer list on All, so layers that gained or lost objects are
  // offered again or dropped.
  if (!editing)
    SEL__fill_layer_combobox(ALL_LAYERS_VALUE);
}
} // namespace kvui::earlier_selection
