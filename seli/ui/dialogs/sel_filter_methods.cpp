// The modal "Selection Methods" dialog an application opens on a selection
// context, and its "Select by Attribute" step. The dialog works on a
// working copy of the context's filters and writes it back only when the
// user accepts; the copy never shares the context's lists or owned records.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "modeltools/color.h"
#include "rendersvc/stub.h"
#include "seli/model/sel_internal.h"
#include "seli/ui/dialogs/sel_dialogs_internal.h"
#include <kvui/kvskin.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/sel.h>
#include <kvui/sel_ui.h>

#include <string>
#include <vector>

namespace sel::dialogs {
namespace {

constexpr const char *METHODS_TITLE = "Selection Methods";
constexpr const char *METHODS_CUE = "Choose method";
// Set as the help context before the loop in SEL_edit_filters and reset after it, so it covers the
// methods dialog and every step dialog opened from it.
constexpr const char *HELP_TOPIC = "UI_CAM_GEOMMORE";
constexpr const char *TYPES_CUE = "Set selectable types";
constexpr const char *LAYERS_TITLE = "Set selectable layers";
constexpr const char *LAYERS_CUE = "Select by Layer";
constexpr const char *BY_ATTRIBUTE_TITLE = "Select by Attribute";
constexpr const char *BY_ATTRIBUTE_CUE = "Set selectable attributes";

// The filter-method buttons, in their order in the layout.
enum method_t : int { METHOD_TYPE, METHOD_LAYER, METHOD_OTHER, METHOD_RESET, METHOD_COUNT };
// Indexed by method_t; the button layout reports the pressed position as the integer value that
// on_method compares against these.
constexpr const char *METHOD_LABELS[METHOD_COUNT] = {"Type", "Layer", "Other", "Reset"};
constexpr int METHOD_COLUMNS = 2;
constexpr const char *RECTANGLE_LABELS[] = {"Inside", "Outside", "Crossing", "Inside/Crossing"};
// A button that ends the dialog to run its step.
constexpr int RESPONSE_STEP = 1;
// The layer dialog's flag is this bit of the context's option word.
constexpr std::uint32_t LAYER_DIALOG_OPTION = 1u << 30;
// The number of 32-bit words in the colour mask; with 4 words, LAST_MASK_COLOUR would be 127.
constexpr int COLOUR_WORDS = static_cast<int>(std::size(SEL_full_filter_s{}.colours));
// Colour indexes the mask can hold (bit 0 of the first word is no colour).
constexpr int LAST_MASK_COLOUR = COLOUR_WORDS * 32 - 1;

// Widths in the order the list shows them, with their bit in the width mask.
constexpr const char *WIDTH_LABELS[] = {"Normal Width", "Thin Width", "Thick Width"};
// Maps list row to mask bit: row 0 "Normal" is bit 0, row 1 "Thin" is bit 2, row 2 "Thick" is bit
// 1, so a width mask of 0b010 selects only the Thick row.
constexpr int WIDTH_BITS[] = {0, 2, 1};

// Bit n lives in word n / 32 at position n % 32; for n = 33 that is bit 1 of word 1. Neither
// helper checks bounds, so callers keep n inside the array.
bool bit(const std::uint32_t *words, int n) { return ((words[n / 32] >> (n % 32)) & 1u) != 0; }
void set_bit(std::uint32_t *words, int n) { words[n / 32] |= 1u << (n % 32); }

// Clamping to LAST_MASK_COLOUR keeps set_bit inside the colour array; a negative count from the
// host gives 0, and then no colours are shown or kept.
int colour_count() { return std::clamp(COLOR_ask_color_count(), 0, LAST_MASK_COLOUR); }

// ---- Selection Methods ---------------------------------------------------------------

enum methods_item_t : int {
  // Each value is an index into the items array of show_methods, in layout order.
  FILTER_LABEL,
  METHOD_BUTTONS,
  COLOUR_LABEL,
  PALETTE,
  RECTANGLE_SEPARATOR,
  RECTANGLE_LABEL,
  RECTANGLE_MENU,
  // Without the rectangle menu, the post-constructor goes into the RECTANGLE_SEPARATOR slot
  // instead, so this slot is used only when the menu is shown.
  METHODS_POST_CONSTRUCTOR,
  METHODS_ITEM_COUNT
};

// State shared by the callbacks of one methods dialog and the loop in SEL_edit_filters, which sets
// method back to -1 before each showing. Here -1 means no step was chosen.
struct methods_run_s {
  working_filters_s *work = nullptr;
  const SEL_filter_s *opened_types = nullptr; // the type filter when the dialog opened
  bool type_button = false;
  int method = -1;
  int rectangle = 0;
  int chosen_button = 0;
};

// Pushes to the palette every colour from 1 to colour_count whose bit is set in the copy's mask;
// when none is set it passes an empty list.
void show_colours(DLG_cb_data_s *d, const working_filters_s &work) {
  std::vector<int> indexes;
  for (int colour = 1; colour <= colour_count(); ++colour)
    if (bit(work.full.colours, colour))
      indexes.push_back(colour);
  MT_set_color_indexes(d, PALETTE, indexes.data(), static_cast<int>(indexes.size()));
}

// The dialog is rebuilt after every step, so on each opening this re-applies the Type button's
// sensitivity and shows the copy's colours as the last step left them.
int on_methods_post(DLG_cb_data_s *d, void *client, void *) {
  auto *run = static_cast<methods_run_s *>(client);
  mtChangeSensWithinItem(d, METHOD_BUTTONS, METHOD_TYPE, run->type_button, nullptr);
  show_colours(d, *run->work);
  return 0;
}

// Reset edits the copy in place and keeps the dialog open. Any other valid button records its
// method and ends the loop with RESPONSE_STEP, so SEL_edit_filters runs that step and then reopens
// this dialog.
int on_method(DLG_cb_data_s *d, void *client, void *call) {
  auto *run = static_cast<methods_run_s *>(client);
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  const int button = value != nullptr ? value->integer_value : -1;
  if (button == METHOD_RESET) {
    // Restores the types held when the dialog opened, not those of any earlier step, then shows
    // the colours that the full filter now holds.
    run->work->types = *run->opened_types;
    SEL_enable_attributes(&run->work->full);
    show_colours(d, *run->work);
    return 0;
  }
  // The Type button serves only callers that offer it.
  if (button < 0 || button >= METHOD_COUNT || (button == METHOD_TYPE && !run->type_button))
    return 0;
  run->method = button;
  mtEndEventLoop(d, RESPONSE_STEP);
  return 0;
}

// Rebuilds the colour mask from nothing on each change. Indexes outside 1 to colour_count are
// dropped, so a lone -1 leaves the mask empty.
int on_palette(DLG_cb_data_s *d, void *client, void *) {
  auto *run = static_cast<methods_run_s *>(client);
  int *indexes = nullptr;
  const int count = MT_ask_color_indexes(d, PALETTE, &indexes);
  std::fill(std::begin(run->work->full.colours), std::end(run->work->full.colours), 0u);
  // A single -1 means no colour is chosen.
  for (int i = 0; i < count && indexes != nullptr; ++i)
    if (indexes[i] >= 1 && indexes[i] <= colour_count())
      set_bit(run->work->full.colours, indexes[i]);
  SM_free(indexes);
  return 0;
}

// Only the menu position is kept here; SEL_edit_filters applies it to the context only when the
// dialog ends with OK.
int on_rectangle(DLG_cb_data_s *, void *client, void *call) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  if (value != nullptr)
    static_cast<methods_run_s *>(client)->rectangle = value->integer_value;
  return 0;
}

// Builds a fresh item array for each showing. The dialog gets count + 1 items, with the
// post-constructor last: 5 items without the rectangle menu and 8 with it.
int show_methods(const char *cue, methods_run_s &run, bool with_rectangle) {
  std::array<MT_item_s, METHODS_ITEM_COUNT> items{};
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  // Fills one slot's type, label and data and returns it, so callers can add options or callbacks.
  const auto at = [&](int index, MT_TYPE type, const char *label = nullptr, void *data = nullptr) -> MT_item_s & {
    MT_item_s &item = items[static_cast<std::size_t>(index)];
    item.type = type;
    item.label = label;
    item.data = data;
    return item;
  };
  at(FILTER_LABEL, MT_LABEL, "Filter Methods");
  std::array<char *, METHOD_COUNT> labels{};
  for (int i = 0; i < METHOD_COUNT; ++i)
    labels[static_cast<std::size_t>(i)] = const_cast<char *>(METHOD_LABELS[i]);
  // Both `buttons` and `rectangles` are locals that item options point to; they must outlive the
  // mtDialogExtended call at the end of this function, which is why `rectangles` is declared
  // outside the if.
  UICOM_button_layout_options_t buttons;
  MT_init_button_layout_opt_def(&buttons);
  MT_init_button_layout_options(&buttons, METHOD_COUNT, labels.data(), 0, METHOD_COLUMNS, buttons.text, false);
  // The layout keeps its chosen position in chosen_button; the step itself comes from the activate
  // callback, not from this value.
  MT_item_s &layout = at(METHOD_BUTTONS, MT_BUTTON_LAYOUT, nullptr, &run.chosen_button);
  layout.options = &buttons;
  on(layout, KVUI_ACTIVATE_REASON, on_method, &run);
  at(COLOUR_LABEL, MT_LABEL, "Color");
  MT_item_s &palette = at(PALETTE, MT_COLOR_TOOL);
  palette.is_hot = 1;
  on(palette, KVUI_VALUE_CHANGED_REASON, on_palette, &run);
  MT_options_s rectangles;
  MT_init_options_def(&rectangles);
  rectangles.num_options = static_cast<int>(std::size(RECTANGLE_LABELS));
  rectangles.labels = RECTANGLE_LABELS;
  // Starts as the post-constructor slot for the short layout and moves past the rectangle items
  // when they are added.
  int count = RECTANGLE_SEPARATOR;
  if (with_rectangle) {
    at(RECTANGLE_SEPARATOR, MT_SEPARATOR);
    at(RECTANGLE_LABEL, MT_LABEL, "Rectangle Method");
    MT_item_s &menu = at(RECTANGLE_MENU, MT_OPTION_MENU, nullptr, &run.rectangle);
    menu.options = &rectangles;
    menu.is_hot = 1;
    on(menu, KVUI_ACTIVATE_REASON, on_rectangle, &run);
    count = METHODS_POST_CONSTRUCTOR;
  }
  MT_item_s &post = items[static_cast<std::size_t>(count)];
  post.type = MT_DIALOG_POST_CONSTRUCTOR;
  post.proc1 = on_methods_post;
  post.data1 = &run;
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.relaxed = true;
  return mtDialogExtended(cue, METHODS_TITLE, count + 1, items.data(), &attributes);
}

// ---- Select by Attribute ---------------------------------------------------------------

enum by_attribute_item_t : int {
  // Indexes into the item array of show_by_attribute; BY_ATTRIBUTE_OK is filled by MT_add_ok_proc.
  FONT_LIST,
  WIDTH_SEPARATOR,
  WIDTH_LIST,
  USER_DEFINED,
  BY_ATTRIBUTE_OK,
  BY_ATTRIBUTE_POST,
  BY_ATTRIBUTE_COUNT
};

struct by_attribute_run_s {
  working_filters_s *work = nullptr;
  // The font menu labels in order; list row i stands for bit i + 1 of the font mask.
  std::vector<std::string> fonts;
  int font_value = 0, width_value = 0;
  bool user_defined = false;
};

// Produces exactly FONTUI_FONT_COUNT rows; a null label becomes an empty string so that rows stay
// aligned with mask bits.
std::vector<std::string> font_labels() {
  FONTUI_names_t names{};
  const char *labels[FONTUI_FONT_COUNT] = {};
  const char *bitmaps[FONTUI_FONT_COUNT] = {};
  FONTUI_ask_menu(names, labels, bitmaps);
  std::vector<std::string> out;
  for (const char *label : labels)
    out.emplace_back(label != nullptr ? label : "");
  return out;
}

// Replaces the whole list, then selects rows by 1-based position, so selected[i] selects row i + 1
// in the list's numbering.
void fill(DLG_cb_data_s *d, int item, const std::vector<std::string> &labels, const std::vector<bool> &selected) {
  mtDeleteAllListItems(d, item);
  std::vector<char *> rows;
  for (const std::string &label : labels)
    rows.push_back(const_cast<char *>(label.c_str()));
  if (!rows.empty())
    mtInsertListItems(d, item, 0, rows.data(), static_cast<int>(rows.size()), false);
  for (std::size_t i = 0; i < selected.size(); ++i)
    if (selected[i])
      mtSelectFromListItem(d, item, static_cast<int>(i) + 1, 0);
}

// Returns 0-based positions, or an empty vector when the query fails; the query's arrays are
// released before returning.
std::vector<int> selected_positions(DLG_cb_data_s *d, int item) {
  char **items = nullptr, **selected = nullptr;
  int *positions = nullptr;
  int count = 0, selected_count = 0;
  std::vector<int> out;
  if (!mtQueryList(d, item, &items, &count, &selected, &positions, &selected_count))
    return out;
  for (int i = 0; positions != nullptr && i < selected_count; ++i)
    out.push_back(positions[i] - 1);
  mtFreeListQuery(d, item, items, count, selected, positions, selected_count);
  return out;
}

int on_by_attribute_post(DLG_cb_data_s *d, void *client, void *) {
  auto *run = static_cast<by_attribute_run_s *>(client);
  std::vector<bool> fonts;
  for (std::size_t i = 0; i < run->fonts.size(); ++i)
    fonts.push_back(((run->work->full.fonts >> (i + 1)) & 1u) != 0);
  fill(d, FONT_LIST, run->fonts, fonts);
  std::vector<std::string> widths(std::begin(WIDTH_LABELS), std::end(WIDTH_LABELS));
  std::vector<bool> chosen;
  for (int b : WIDTH_BITS)
    chosen.push_back(((run->work->full.widths >> b) & 1u) != 0);
  fill(d, WIDTH_LIST, widths, chosen);
  return 0;
}

// OK rewrites the font and width masks from the lists.
int on_by_attribute_ok(DLG_cb_data_s *d, void *client, void *) {
  auto *run = static_cast<by_attribute_run_s *>(client);
  std::uint32_t fonts = 0, widths = 0;
  // Row p sets font bit p + 1. With nothing selected, both masks become 0.
  for (int position : selected_positions(d, FONT_LIST))
    fonts |= 1u << (position + 1);
  for (int position : selected_positions(d, WIDTH_LIST))
    if (position >= 0 && position < static_cast<int>(std::size(WIDTH_BITS)))
      widths |= 1u << WIDTH_BITS[position];
  run->work->full.fonts = fonts;
  run->work->full.widths = widths;
  return 1;
}

// Ends the dialog with RESPONSE_STEP and marks it, so that select_by_attribute opens the attribute
// dialog and then shows this one again.
int on_user_defined(DLG_cb_data_s *d, void *client, void *) {
  static_cast<by_attribute_run_s *>(client)->user_defined = true;
  mtEndEventLoop(d, RESPONSE_STEP);
  return 0;
}

int show_by_attribute(by_attribute_run_s &run) {
  std::array<MT_item_s, BY_ATTRIBUTE_COUNT> items{};
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  items[FONT_LIST].type = MT_LIST_MULTIPLE_SELECT;
  items[FONT_LIST].data = &run.font_value;
  items[WIDTH_SEPARATOR].type = MT_SEPARATOR;
  items[WIDTH_LIST].type = MT_LIST_MULTIPLE_SELECT;
  items[WIDTH_LIST].data = &run.width_value;
  items[USER_DEFINED].type = MT_ACTION_BUTTON;
  items[USER_DEFINED].label = "User-defined Attributes";
  on(items[USER_DEFINED], KVUI_ACTIVATE_REASON, on_user_defined, &run);
  items[BY_ATTRIBUTE_POST].type = MT_DIALOG_POST_CONSTRUCTOR;
  items[BY_ATTRIBUTE_POST].proc1 = on_by_attribute_post;
  items[BY_ATTRIBUTE_POST].data1 = &run;
  MT_add_ok_proc(&items[BY_ATTRIBUTE_OK], on_by_attribute_ok, &run);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.relaxed = true;
  return mtDialogExtended(BY_ATTRIBUTE_CUE, BY_ATTRIBUTE_TITLE, BY_ATTRIBUTE_COUNT, items.data(), &attributes);
}

} // namespace

// Unpacks layer bits 1 to 256 into one byte each for the host dialog and packs them back only on
// OK; any other answer leaves the copy untouched and is returned as it came. Layer 40 is bit 8 of
// word 1.
int layer_step(KVUI_selection_s *context, working_filters_s &work) {
  std::uint8_t layers[LAYER_BYTES] = {};
  for (int layer = 1; layer < LAYER_BYTES; ++layer)
    layers[layer] = bit(work.full.layers, layer) ? 1 : 0;
  // Bit 30 of the option word becomes the dialog's flag as 1 or 0.
  const int flag = (context->options_mask & LAYER_DIALOG_OPTION) != 0 ? 1 : 0;
  SEL_set_class_dialog_state(true);
  const int response = KVUI_REG_select_layers(LAYERS_TITLE, LAYERS_CUE, flag, layers);
  SEL_set_class_dialog_state(false);
  if (response == MT_RESPONSE_OK) {
    // Clears the whole mask, bit 0 and any bits past 256 included, before setting the layers that
    // were chosen.
    std::fill(std::begin(work.full.layers), std::end(work.full.layers), 0u);
    for (int layer = 1; layer < LAYER_BYTES; ++layer)
      if (layers[layer] != 0)
        set_bit(work.full.layers, layer);
  }
  return response;
}

void on(MT_item_s &item, int reason, KVUI_cb_fn_t fn, void *client) {
  // A two-entry list ended by KVUI_NULL_REASON, which replaces any callbacks the item had.
  const KVUI_cb_list_s list[] = {{static_cast<KVUI_CB_REASON>(reason), fn, client, 0, 1},
                                 {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&item, list);
}

// Copies both filters by value; the copy's attribute pointer starts equal to the context's, which
// is recorded as `original` so that it is never freed from here.
working_filters_s::working_filters_s(const KVUI_selection_s &context)
    : types(context.filter), full(context.full_filter), original(context.full_filter.attributes) {}

working_filters_s::~working_filters_s() { drop_new_attributes(); }

// Frees any record made earlier by this copy before adopting the new one, so repeated User-defined
// presses keep only the latest record.
void working_filters_s::replace_attributes(SEL_attribute_s *record) {
  drop_new_attributes();
  full.attributes = record;
}

// Frees only a record that is neither the context's own nor null, then points back at the
// context's record.
void working_filters_s::drop_new_attributes() {
  if (full.attributes != original && full.attributes != nullptr) {
    SEL_free_attr_search_lists(full.attributes);
    SM_free(full.attributes);
  }
  full.attributes = original;
}

// Order matters: the old record is freed before the copy is written, and `original` is then moved
// to the new pointer, so the destructor does not free a record the context now holds.
void working_filters_s::write_back(KVUI_selection_s *context) {
  // The record the context held goes when a new one replaces it.
  if (full.attributes != original && original != nullptr) {
    SEL_free_attr_search_lists(original);
    SM_free(original);
  }
  context->filter = types;
  context->full_filter = full;
  original = full.attributes;
}

// Loops while the user presses User-defined: each press makes a new record, gives it to the copy
// and runs the attribute dialog. A cancel there ends with cancel; any other answer reopens this
// dialog. A record made here stays with the copy until write_back or the copy's destructor.
int select_by_attribute(working_filters_s &work) {
  by_attribute_run_s run;
  run.work = &work;
  run.fonts = font_labels();
  for (;;) {
    run.user_defined = false;
    const int response = show_by_attribute(run);
    if (!run.user_defined)
      return response == MT_RESPONSE_OK || response == MT_RESPONSE_BACK ? response : MT_RESPONSE_CANCEL;
    // The entries the user adds, with Apply too, stay whatever the
    // attribute dialog answers.
    SEL_attribute_s *record = SEL__create_attr_search();
    work.replace_attributes(record);
    if (run_attribute_filter_dialog(record) == MT_RESPONSE_CANCEL)
      return MT_RESPONSE_CANCEL;
  }
}

} // namespace sel::dialogs

// A null context returns cancel before any dialog opens. Otherwise the methods dialog reopens
// after each step, a step's cancel ends the whole edit as cancel, and only OK writes the copy back
// and sets the rectangle method.
int SEL_edit_filters(KVUI_selection_s *context, const char *cue, int type_button, int with_rectangle) {
  using namespace sel::dialogs;
  if (context == nullptr)
    return MT_RESPONSE_CANCEL;
  working_filters_s work(*context);
  const SEL_filter_s opened_types = context->filter;
  methods_run_s run;
  run.work = &work;
  run.opened_types = &opened_types;
  // Only a value of exactly 1 enables the Type button.
  run.type_button = type_button == 1;
  // Keeps the stored method within the menu's four positions, 0 to 3.
  run.rectangle = std::clamp(SEL_ask_rectangle_method(), 0, static_cast<int>(std::size(RECTANGLE_LABELS)) - 1);
  KVUI_REG_set_help_context(HELP_TOPIC);
  int response = MT_RESPONSE_CANCEL;
  for (;;) {
    run.method = -1;
    response = show_methods(cue != nullptr ? cue : METHODS_CUE, run, with_rectangle != 0);
    // Any answer other than a step request (OK, cancel, or anything else) ends the loop with that
    // answer.
    if (response != RESPONSE_STEP)
      break;
    // Starts as OK, so a method that runs no step simply reopens the dialog.
    int step = MT_RESPONSE_OK;
    switch (run.method) {
    case METHOD_TYPE: {
      // The type dialog edits the copy's types in the context's place; the
      // context's own types come back whatever it answers.
      const SEL_filter_s own = context->filter;
      context->filter = work.types;
      // Runs at the end of this case, whatever SEL_select_by_type returns, so the copy keeps the
      // type dialog's edits and the context gets its own types back.
      const kvui::on_exit put_back([&] {
        work.types = context->filter;
        context->filter = own;
      });
      step = SEL_select_by_type(context, cue != nullptr ? cue : TYPES_CUE);
      break;
    }
    case METHOD_LAYER:
      step = layer_step(context, work);
      break;
    case METHOD_OTHER:
      step = select_by_attribute(work);
      break;
    default:
      break;
    }
    if (step == MT_RESPONSE_CANCEL) {
      response = MT_RESPONSE_CANCEL;
      break;
    }
  }
  KVUI_REG_reset_help_context();
  if (response == MT_RESPONSE_OK) {
    work.write_back(context);
    if (with_rectangle != 0)
      SEL_set_rectangle_method(run.rectangle);
  }
  // Clears the status area on every return that follows the null check.
  kvUIupdateMessage(UI_STATUS_AREA, "");
  return response;
}
