// The headless item widgets: "DESCCreate" builds one widget object per
// descriptor of a dialog; the other item tables work on these objects.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "dialogs/headless_desc_internal.h"
#include "headless_internal.h"
#include "thumbnails/headless_thumbnails_internal.h"
#include "winlayer/graphics/uip.h"

namespace hl::desc {

// The item types whose value is edited as a string.
bool is_text_type(int type) {
  return type == KVUI_STRING || type == KVUI_KEY_STRING || type == KVUI_TEXT ||
         type == KVUI_WIDE_TEXT || type == KVUI_MULTI_LINE_TEXT;
}

std::string text_of(const char *text) { return text ? text : ""; }

namespace {

// The texts go into `out` in place: its strings keep their room.
void assign_texts(std::vector<std::string> &out, char *const *texts, int count) {
  // A null array or a count of zero or less leaves no texts.
  if (texts == nullptr || count <= 0)
    return out.clear();
  const auto size = static_cast<std::size_t>(count);
  // resize keeps the strings that already exist, so assign reuses their buffers; a null entry
  // becomes an empty string.
  out.resize(size);
  for (std::size_t i = 0; i < size; ++i)
    out[i].assign(texts[i] != nullptr ? texts[i] : "");
}

// The most fixed decimals a real item is shown with, however many its descriptor asks for.
constexpr int MAX_DECIMALS = 15;

void assign_option_items(std::vector<std::string> &items, const KVUI_descriptor_s &desc) {
  // A button layout keeps its labels in its own options. Types that show no options get none. When
  // an item has no labels but uses pixmaps, the pixmap names stand in as its items.
  if (desc.type == KVUI_BUTTON_LAYOUT)
    return assign_texts(items, desc.options.button_layout.labels,
                        desc.options.button_layout.num_options);
  if (!shows_options(desc.type))
    return items.clear();
  const KVUI_other_options_s &other = desc.options.other;
  if (other.labels == nullptr && other.use_pixmaps)
    return assign_texts(items, other.pixmaps, other.numOptions);
  assign_texts(items, other.labels, other.numOptions);
}

} // namespace

std::vector<std::string> option_items(const KVUI_descriptor_s &desc) {
  std::vector<std::string> items;
  assign_option_items(items, desc);
  return items;
}

namespace {

// "%.15g" of a value that is the double nearest to a decimal of at most
// fifteen digits and six places, from 0.0001 on, false for other values.
// Such a decimal comes back unchanged from its double when rounded to
// fifteen digits, so it is the text, without the general conversion.
bool few_places_text(double value, std::string &out) {
  // Powers of ten for 0 to 6 places, as doubles for the round-trip test and as whole numbers for
  // splitting the digits.
  static constexpr double scale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  static constexpr long long whole_scale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const double size = std::fabs(value);
  // Also turns away zero and NaN, since NaN fails every comparison; they go to the general
  // conversion.
  if (!(size >= 1e-4 && size < 1e15))
    return false;
  // Tries the fewest places first. For 0.05, nearbyint gives 0 at 0 and 1 places, both failing the
  // round trip, and 5 at 2 places, where 5/100 gives back 0.05.
  for (int places = 0; places < 7; ++places) {
    const double scaled = std::nearbyint(value * scale[places]);
    // The check that division gives back exactly `value` is what guarantees that the short text
    // reads back as the same double.
    if (std::fabs(scaled) >= 1e15 || scaled / scale[places] != value)
      continue;
    const auto digits = static_cast<long long>(std::fabs(scaled));
    char text[40];
    char *end = text;
    // The sign is written by hand because `digits` holds the magnitude.
    if (value < 0)
      *end++ = '-';
    end = std::to_chars(end, text + sizeof text, digits / whole_scale[places]).ptr;
    if (places > 0) {
      *end++ = '.';
      long long fraction = digits % whole_scale[places];
      // The fraction is written right to left with its leading zeros kept: for 0.05, fraction 5 at
      // 2 places fills "05", giving "0.05".
      for (int i = places - 1; i >= 0; --i, fraction /= 10)
        end[i] = static_cast<char>('0' + fraction % 10);
      end += places;
    }
    out.assign(text, end);
    return true;
  }
  return false;
}

// Without decimals of its own an item shows fifteen significant digits.
// The text is printf's "%.*f" and "%.15g" to the byte, never cut short.
void assign_real(std::string &text, double value, int decimals) {
  // Only values shown without fixed decimals can take the short path; a failure there leaves
  // `text` untouched for the conversion below.
  if (decimals <= 0 && few_places_text(value, text))
    return;
  // The widest fixed text: a sign, 309 digits, the point and the decimals.
  char number[340];
  // With decimals, the fixed form rounds to min(decimals, 15) places, so 3.14159 with 2 decimals
  // gives "3.14"; otherwise the general form gives 15 significant digits.
  const auto written =
      decimals > 0
          ? std::to_chars(number, number + sizeof number, value, std::chars_format::fixed,
                          std::min(decimals, MAX_DECIMALS))
          : std::to_chars(number, number + sizeof number, value, std::chars_format::general, 15);
  text.assign(number, written.ptr);
}

} // namespace

std::string format_real(double value, int decimals) {
  std::string text;
  assign_real(text, value, decimals);
  return text;
}

// strtod reports a result below the normal range with ERANGE and reads
// sign, blanks, hexadecimal and NaN payloads its own way: those texts go to it.
double read_real_otherwise(const std::string &text, char **end) {
  const char *first = text.c_str();
  const char *last = first + text.size();
  double value = 0.0;
  // from_chars is accepted only if it consumes the whole text; `end` is then set to the text's
  // end, where strtod would also stop.
  const auto [stop, error] = std::from_chars(first, last, value);
  if (error == std::errc{} && stop == last && !text.empty() &&
      (std::isnormal(value) || value == 0.0 || std::isinf(value))) {
    if (end != nullptr)
      *end = const_cast<char *>(stop);
    return value;
  }
  return std::strtod(first, end);
}

long read_whole_otherwise(const std::string &text, char **end) {
  const char *first = text.c_str();
  const char *last = first + text.size();
  long value = 0;
  // A value out of a long's range fails from_chars, so strtol handles it and sets errno and the
  // clamped result itself.
  const auto [stop, error] = std::from_chars(first, last, value);
  if (error == std::errc{} && stop == last && !text.empty()) {
    if (end != nullptr)
      *end = const_cast<char *>(stop);
    return value;
  }
  return std::strtol(first, end, 10);
}

namespace {

void assign_whole(std::string &text, int value) {
  // Sixteen bytes hold any int's decimal text, sign included.
  char number[16];
  text.assign(number, std::to_chars(number, number + sizeof number, value).ptr);
}

void assign_value(std::string &text, const KVUI_descriptor_s &desc) {
  // An item without an application variable shows no value.
  if (desc.data == nullptr)
    return text.clear();
  switch (desc.type) {
  case KVUI_INTEGER:
  case KVUI_TOGGLE:
    return assign_whole(text, *static_cast<const int *>(desc.data));
  case KVUI_REAL:
    return assign_real(text, *static_cast<const double *>(desc.data), desc.options.spin.decimals);
  case KVUI_SCALE:
    if (desc.options.scale.is_real)
      return assign_real(text, *static_cast<const double *>(desc.data),
                         desc.options.scale.decimals);
    return assign_whole(text, *static_cast<const int *>(desc.data));
  case KVUI_STRING:
  case KVUI_KEY_STRING:
  // KVUI_TEXT and KVUI_MULTI_LINE_TEXT are not listed here, so they fall to the default and show
  // no value from their variable.
  case KVUI_WIDE_TEXT: // an international text is a string of the layer's code set
    // The cast discards the string& that assign answers, so this case returns void like the
    // others.
    return static_cast<void>(text.assign(static_cast<const char *>(desc.data)));
  default:
    return text.clear();
  }
}

} // namespace

std::string value_of(const KVUI_descriptor_s &desc) {
  std::string text;
  assign_value(text, desc);
  return text;
}

// A KVUI_TEXT item takes its span only from 1 to 131, otherwise 132. Other items take their span
// (or 132), raised to max_string_len and capped at 1024: span 40 with 80 gives 80, and no span
// with 2000 gives 1024.
int text_capacity(const KVUI_descriptor_s &desc) {
  constexpr int DEFAULT_LENGTH = 132;
  constexpr int LONGEST = 1024;
  if (desc.type == KVUI_TEXT)
    return desc.span >= 1 && desc.span < DEFAULT_LENGTH ? desc.span : DEFAULT_LENGTH;
  int length = desc.span > 0 ? desc.span : DEFAULT_LENGTH;
  length = std::max(length, desc.max_string_len);
  return std::min(length, LONGEST);
}

void *find_entry(const char *name) { return hl::find_entry(name); }

// Only callback data of a dialog names items. The header comes from a library entry point looked
// up by name, and without that entry point no item is found.
KVUI_descriptor_s *resolve_item(DLG_cb_data_s *cb_data, int item) {
  if (cb_data == nullptr || cb_data->type != DLG_DIALOG_DATA)
    return nullptr;
  if (item < 0)
    return cb_data->descriptor;
  using ask_header_fn_t = KVUI_dialog_header_s *(*)(const DLG_cb_data_s *);
  auto ask_header = entry<ask_header_fn_t>("DLG_ask_cb_data_header");
  KVUI_dialog_header_s *header = ask_header ? ask_header(cb_data) : nullptr;
  if (header == nullptr || header->descriptors == nullptr)
    return nullptr;
  // Inside a component the numbers count within the component.
  const std::uint32_t component =
      cb_data->descriptor ? static_cast<std::uint32_t>(cb_data->descriptor->mt_index) & 0xFFFF0000u
                          : 0u;
  const auto wanted = static_cast<std::int32_t>(component | (static_cast<std::uint32_t>(item) & 0xFFFFu));
  for (int i = 0; i < header->nextAvailable; ++i)
    if (header->descriptors[i].mt_index == wanted)
      return &header->descriptors[i];
  return nullptr;
}

namespace {

constexpr const char *ASK_DESCRIPTORS = "DESC__ask_dialog_descriptors";
using ask_descriptors_fn_t = decltype(&DESC__ask_dialog_descriptors);

// Where the layer keeps the native data of an item, null for other items.
void **native_slot(KVUI_descriptor_s &desc) {
  // Items without parms have no native data.
  if (desc.parms == nullptr)
    return nullptr;
  switch (desc.type) {
  case KVUI_OPTION_MENU:
  case KVUI_COMBO_BOX:
  case KVUI_OPTION_TOGGLE:
    return &static_cast<DESC_list_parms_s *>(desc.parms)->native_list_data;
  case KVUI_BEGIN_GROUP:
    return &static_cast<DESC_group_parms_s *>(desc.parms)->native_data;
  default:
    return nullptr;
  }
}

void assign_text(std::string &to, const char *text) {
  // A null text and an empty one both leave the field empty.
  if (text == nullptr || *text == '\0')
    to.clear();
  else
    to.assign(text);
}

// The widget's texts and lists are written in place: a widget used again
// keeps the room its strings and vectors had. The fields written here for
// every item are the ones clear_for_new_item leaves.
void fill_widget(widget_store_s &all, HL_desc_widget_s &widget, const KVUI_descriptor_s &desc,
                 TILE_dialog_index_t tile_dialog) {
  widget.descriptor = &desc;
  widget.type = desc.type;
  widget.dialog = desc.dialog;
  widget.tile_dialog = tile_dialog;
  widget.mt_index = desc.mt_index;
  // Every fill takes a new sequence number, so a widget filled again counts as newer than a tile
  // dialog's last departure from the screen.
  widget.sequence = all.next_sequence++;
  assign_text(widget.label, desc.name);
  assign_text(widget.pixmap, desc.pixmap);
  assign_value(widget.value, desc);
  widget.choice = choice_of(desc);
  widget.sensitive = desc.sens != 0;
  widget.visible = desc.vis != 0;
  assign_option_items(widget.items, desc);
  const KVUI_other_options_s &other = desc.options.other;
  // A tool palette with both labels and pixmaps shows the labels as items and keeps the pixmap
  // names beside them; other items keep none.
  if (desc.type == KVUI_TOOL_PALETTE && other.labels != nullptr && other.pixmaps != nullptr)
    assign_texts(widget.option_pixmaps, other.pixmaps, other.numOptions);
  else
    widget.option_pixmaps.clear();
  if (widget.items.empty()) {
    widget.option_insensitive.clear();
    widget.option_hidden.clear();
  } else {
    // One flag per item, all reset to off on every fill.
    widget.option_insensitive.assign(widget.items.size(), false);
    widget.option_hidden.assign(widget.items.size(), false);
  }
  widget.selected.clear();
  if (is_list_type(desc.type) && desc.data != nullptr) {
    // A list item's variable holds a row index; one outside the items selects nothing.
    const int row = *static_cast<const int *>(desc.data);
    if (row >= 0 && row < static_cast<int>(widget.items.size()))
      widget.selected.push_back(row);
  }
  widget.top_row = widget.items.empty() ? 0 : 1;
  // The cursor starts at the end of the shown value.
  widget.cursor = static_cast<int>(widget.value.size());
  if (desc.type == KVUI_REAL || desc.type == KVUI_INTEGER) {
    const UICOM_spin_options_t &spin = desc.options.spin;
    widget.spin_visible = spin.spin_shown != 0;
    widget.minimum = spin.minimum;
    widget.maximum = spin.maximum;
    widget.increment = spin.increment;
    widget.decimals = spin.decimals;
    widget.wrap = spin.wrap != 0;
  } else if (desc.type == KVUI_SCALE) {
    const UICOM_scale_options_t &scale = desc.options.scale;
    widget.minimum = scale.minimum;
    widget.maximum = scale.maximum;
    widget.decimals = scale.decimals;
    widget.min_label = text_of(scale.min_label);
    widget.max_label = text_of(scale.max_label);
  } else if (desc.type == KVUI_BEGIN_TAB_CONTROL) {
    // The first page is active when the control has pages, -1 when it has none.
    widget.active_page = desc.options.tab_control.num_pages > 0 ? 0 : -1;
  } else if (desc.type == KVUI_OPTION_TOGGLE && desc.parms != nullptr) {
    const auto *parms = static_cast<const DESC_list_parms_s *>(desc.parms);
    widget.words[0] = parms->words[0];
    widget.words[1] = parms->words[1];
  }
  // The handle list the widgets method answers is made when it is asked.
}

// Copies the widget's items, so it must run after fill_widget.
void create_native_data(KVUI_descriptor_s &desc, const HL_desc_widget_s &widget) {
  void **slot = native_slot(desc);
  if (slot == nullptr)
    return;
  widget_store_s &all = store();
  auto found = all.native_data.find(*slot);
  // A new record is made when the slot is empty or holds a pointer the store does not own, as
  // after HL_reset_desc has cleared native_data. The slot then points into the record the map
  // owns.
  if (*slot == nullptr || found == all.native_data.end()) {
    auto data = std::make_unique<native_list_s>();
    *slot = data.get();
    found = all.native_data.emplace(data.get(), std::move(data)).first;
  }
  found->second->items = widget.items;
}

// Both flags are ignored; a dialog the library does not know makes no widgets.
void create_dialog_descriptors(int dialog, TILE_dialog_index_t tile_dialog, bool, bool) {
  KVUI_descriptor_s *descs = nullptr;
  int count = 0;
  if (dialog_descriptors(dialog, &descs, &count))
    create_widgets(descs, count, tile_dialog);
}

} // namespace

bool dialog_descriptors(int dialog, KVUI_descriptor_s **descs, int *count) {
  // The descriptor function is looked up by name; without it no dialog has descriptors.
  auto ask = entry<ask_descriptors_fn_t>(ASK_DESCRIPTORS);
  return ask != nullptr && ask(dialog, descs, count);
}

namespace {

// Takes the widget out of its tile dialog's list; the last one listed
// takes its place.
void unlist(widget_store_s &all, stored_widget_s &entry) {
  if (entry.tile_place == stored_widget_s::NOT_LISTED)
    return;
  // operator[] makes an empty list for a tile dialog that has none yet.
  std::vector<stored_widget_s *> &listed = all.by_tile[entry.widget.tile_dialog];
  const std::size_t place = entry.tile_place;
  entry.tile_place = stored_widget_s::NOT_LISTED;
  if (place >= listed.size())
    return;
  // Swap with the last entry and pop, so removal costs the same however long the list is; the
  // moved entry's recorded place is updated to match.
  if (place + 1 != listed.size()) {
    listed[place] = listed.back();
    listed[place]->tile_place = place;
  }
  listed.pop_back();
}

} // namespace


namespace {

void list(std::vector<stored_widget_s *> &listed, stored_widget_s &entry) {
  // The recorded index is what lets unlist find this entry without a search.
  entry.tile_place = listed.size();
  listed.push_back(&entry);
}

} // namespace

void create_widgets(KVUI_descriptor_s *descs, int count, TILE_dialog_index_t tile_dialog) {
  widget_store_s &all = store();
  // Looked up once: the list stays in place while other tile dialogs' lists
  // come and go.
  std::vector<stored_widget_s *> *listed = nullptr;
  for (int i = 0; i < count; ++i) {
    // A descriptor's widget handle is reused only if it names a live widget made for this very
    // descriptor. Otherwise a new object is made and the handle rewritten.
    KVUI_descriptor_s &desc = descs[i];
    if (desc.type == KVUI_NULL_DESCRIPTOR)
      continue;
    // A rebuilt dialog keeps its widgets; they are brought up to date.
    stored_widget_s *found = all.widgets.find(desc.widget);
    if (found == nullptr || found->widget.descriptor != &desc) {
      found = &all.widgets.make();
      desc.widget = &found->widget;
    }
    if (found->tile_place == stored_widget_s::NOT_LISTED ||
        found->widget.tile_dialog != tile_dialog) {
      // unlist reads the widget's old tile_dialog to find its list, so listing must come before
      // fill_widget writes the new one.
      unlist(all, *found);
      if (listed == nullptr)
        listed = &all.by_tile[tile_dialog];
      list(*listed, *found);
    }
    fill_widget(all, found->widget, desc, tile_dialog);
    create_native_data(desc, found->widget);
    hl::thumbs::create_item_model(desc);
  }
}

void destroy_widgets(KVUI_descriptor_s *descs, int count) {
  widget_store_s &all = store();
  for (int i = 0; i < count; ++i) {
    // Only widgets made for these very descriptors are destroyed, and the handles are cleared so
    // later look-ups miss.
    stored_widget_s *found = all.widgets.find(descs[i].widget);
    if (found == nullptr || found->widget.descriptor != &descs[i])
      continue;
    unlist(all, *found);
    all.widgets.retire(*found);
    descs[i].widget = nullptr;
  }
}

namespace {

// The headless layer lays out no dialog class by itself.
bool is_configure_self(KVUI_DIALOG_CLASS) { return false; }

// Nothing is kept for a later reconfiguration.
void set_reconfigure_data() {}

// Registered under DESC_CREATE_TABLE by HL_install_desc.
DESC_create_table_s create_table{
    .create_dialog_descriptors = create_dialog_descriptors,
    .is_configure_self = is_configure_self,
    .set_reconfigure_data = set_reconfigure_data,
};

// Built once during static initialisation by make_util_table.
DESC_util_table_s util_table = make_util_table();

// Each table must be exactly its slot count of function pointers, so a member added or dropped
// stops the build.
static_assert(sizeof(DESC_util_table_s) == DESC_UTIL_NUM_SLOTS * sizeof(void (*)()),
              "one member per slot");
static_assert(sizeof(DESC_method_table_s) == DESC_METHOD_NUM_SLOTS * sizeof(void (*)()),
              "one member per slot");
static_assert(sizeof(DESC_list_table_s) == DESC_LIST_NUM_SLOTS * sizeof(void (*)()),
              "one member per slot");

} // namespace

// Erasing the record frees it; nulling the slot makes the next create_native_data build a new one.
void free_native_parms(KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return;
  void **slot = native_slot(*desc);
  if (slot == nullptr || *slot == nullptr)
    return;
  store().native_data.erase(*slot);
  *slot = nullptr;
}

} // namespace hl::desc

using namespace hl::desc;

// The method and list tables are defined const; the casts only meet the registration's non-const
// parameter.
void HL_install_desc() {
  UIP_register_interface(DESC_CREATE_TABLE, &create_table);
  UIP_register_interface(DESC_UTIL_TABLE, &util_table);
  UIP_register_interface(DESC_METHOD_TABLE, const_cast<DESC_method_table_s *>(&method_table));
  UIP_register_interface(DESC_LIST_TABLE, const_cast<DESC_list_table_s *>(&list_table));
  ERROR_register_message(HL_ERR_NO_SUCH_ITEM, "The user's item is not in the dialog on top");
  ERROR_register_message(HL_ERR_ITEM_REFUSES, "The item does not take what the user gives it");
  register_user_commands();
}

// Attachments are cleared first and the tables registered again last. next_sequence carries on, so
// sequence numbers stay increasing across resets.
void HL_reset_desc() {
  hl::desc::reset_attachments();
  widget_store_s &all = store();
  // Descriptors keep their old handles, but none is found any more, so create_widgets makes fresh
  // objects for them.
  all.widgets.clear();
  all.by_tile.clear();
  all.focused.clear();
  all.left_screen_at.clear();
  all.native_data.clear();
  all.bells = 0;
  all.clipboard.clear();
  all.validation = true;
  HL_install_desc();
}

HL_desc_widget_s *HL_desc_find_widget(const void *widget) { return find_widget(widget); }

// Counts live widgets only; spare objects are left out.
std::size_t HL_desc_widget_count() { return store().widgets.size(); }

// The handles follow the dialog's item order; an unknown dialog gives none.
std::vector<void *> HL_desc_dialog_widgets(int dialog) {
  std::vector<void *> handles;
  visit_dialog_widgets(dialog, [&handles](void *handle, HL_desc_widget_s &) {
    handles.push_back(handle);
    return true;
  });
  return handles;
}

std::string HL_desc_ask_label(const void *widget) {
  // An unknown or destroyed widget's label is empty; the value, sensitivity, visibility and item
  // queries below answer empty or false the same way.
  const HL_desc_widget_s *found = HL_desc_find_widget(widget);
  return found ? found->label : std::string{};
}

std::string HL_desc_ask_value(const void *widget) {
  const HL_desc_widget_s *found = HL_desc_find_widget(widget);
  return found ? found->value : std::string{};
}

bool HL_desc_ask_sens(const void *widget) {
  const HL_desc_widget_s *found = HL_desc_find_widget(widget);
  return found != nullptr && found->sensitive;
}

bool HL_desc_ask_vis(const void *widget) {
  const HL_desc_widget_s *found = HL_desc_find_widget(widget);
  return found != nullptr && found->visible;
}

std::vector<std::string> HL_desc_ask_items(const void *widget) {
  const HL_desc_widget_s *found = HL_desc_find_widget(widget);
  return found ? found->items : std::vector<std::string>{};
}

void HL_desc_destroy_tile_widgets(TILE_dialog_index_t tile_dialog) {
  widget_store_s &all = store();
  // A tile dialog that never listed a widget has nothing to destroy.
  const auto standing = all.by_tile.find(tile_dialog);
  if (standing == all.by_tile.end())
    return;
  // The list keeps its room for the next dialog in the tile dialog.
  for (stored_widget_s *entry : standing->second)
    all.widgets.retire(*entry);
  // Retiring does not touch the list, so it is emptied here after the loop instead of inside it.
  standing->second.clear();
}

std::size_t HL_desc_native_data_count() { return store().native_data.size(); }

int HL_desc_bell_count() { return store().bells; }
