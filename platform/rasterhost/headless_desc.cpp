// The headless item widgets: "DESCCreate" builds one widget object per
// descriptor of a dialog and "DESCUtil" works on them (slot 74 so far).
#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "basesvc/error.h"
#include "uip.h"
#include "winlayer/desc_tables.h"
#include "winlayer/headless_desc.h"

namespace {

// The native list data of an option menu, combo box, option toggle or group.
struct native_list_s {
  // Copied from the widget's items each time the item is built or rebuilt.
  std::vector<std::string> items;
};

// widgets is keyed by each widget's own address, the value put in desc.widget. native_data is
// keyed by the address stored in the item's parms slot. Both maps own their objects.
struct widget_store_s {
  std::map<const void *, std::unique_ptr<HL_desc_widget_s>> widgets;
  std::map<const void *, std::unique_ptr<native_list_s>> native_data;
};

// Allocated on first use and never deleted, so it is not destroyed at program exit.
widget_store_s &store() {
  static auto *widgets = new widget_store_s;
  return *widgets;
}

constexpr const char *ENTRY_NAME = "DESC__ask_dialog_descriptors";
constexpr const char *ENTRY_MISSING =
    "headless windowing layer: entry point %s of the user-interface library is not loaded; "
    "no item widgets are created";

using ask_descriptors_fn_t = decltype(&DESC__ask_dialog_descriptors);

// Looks the entry point up by name with dlsym on every call until it is found, then keeps it. A
// failed lookup is logged only the first time.
ask_descriptors_fn_t ask_descriptors() {
  static ask_descriptors_fn_t found = nullptr;
  static bool reported = false;
  if (found == nullptr) {
    found = reinterpret_cast<ask_descriptors_fn_t>(dlsym(RTLD_DEFAULT, ENTRY_NAME));
    if (found == nullptr && !reported) {
      ERROR_lprintf(ENTRY_MISSING, ENTRY_NAME);
      reported = true;
    }
  }
  return found;
}

// Null text becomes an empty string.
std::string text_of(const char *text) { return text ? text : ""; }

// False for the types whose options are not the shared option list: spin and scale items, button
// layouts (which have their own labels) and tab controls.
bool shows_options(int type) {
  return type != KVUI_REAL && type != KVUI_INTEGER && type != KVUI_SCALE &&
         type != KVUI_BUTTON_LAYOUT && type != KVUI_BEGIN_TAB_CONTROL;
}

// Empty for null texts or a count of 0 or less; null entries become empty strings.
std::vector<std::string> texts_of(char *const *texts, int count) {
  std::vector<std::string> out;
  for (int i = 0; texts != nullptr && i < count; ++i)
    out.push_back(text_of(texts[i]));
  return out;
}

std::vector<std::string> option_items(const KVUI_descriptor_s &desc) {
  if (desc.type == KVUI_BUTTON_LAYOUT)
    return texts_of(desc.options.button_layout.labels, desc.options.button_layout.num_options);
  if (!shows_options(desc.type))
    return {};
  const KVUI_other_options_s &other = desc.options.other;
  // With no labels but use_pixmaps set, the pixmap names stand in as the item texts.
  if (other.labels == nullptr && other.use_pixmaps)
    return texts_of(other.pixmaps, other.numOptions);
  return texts_of(other.labels, other.numOptions);
}

// The value the item shows from its application variable.
std::string value_of(const KVUI_descriptor_s &desc) {
  // An item without an application variable shows an empty value.
  if (desc.data == nullptr)
    return {};
  char number[64];
  switch (desc.type) {
  case KVUI_INTEGER:
  case KVUI_TOGGLE:
    std::snprintf(number, sizeof number, "%d", *static_cast<const int *>(desc.data));
    return number;
  case KVUI_REAL:
    // Decimals are clamped to 0..15, so a negative count prints no decimals. For example, 3.14159
    // with decimals 2 prints "3.14".
    std::snprintf(number, sizeof number, "%.*f", desc.options.spin.decimals < 0 ? 0
                                                  : desc.options.spin.decimals > 15
                                                      ? 15
                                                      : desc.options.spin.decimals,
                  *static_cast<const double *>(desc.data));
    return number;
  case KVUI_STRING:
  case KVUI_KEY_STRING:
    return text_of(static_cast<const char *>(desc.data));
  default:
    return {};
  }
}

// Answers -1 when there is no choice. The choice pointer is used if set; otherwise option menus,
// option toggles and radio items read the choice from their data.
int choice_of(const KVUI_descriptor_s &desc) {
  if (!shows_options(desc.type))
    return -1;
  const int *choice = desc.options.other.choice;
  if (choice == nullptr && (desc.type == KVUI_OPTION_MENU || desc.type == KVUI_OPTION_TOGGLE ||
                            desc.type == KVUI_RADIO))
    choice = static_cast<const int *>(desc.data);
  return choice ? *choice : -1;
}

// Where the layer keeps the native data of an item, null for other items.
void **native_slot(KVUI_descriptor_s &desc) {
  // Items without parms have no slot.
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

// Every field is overwritten on each call, so a rebuilt dialog refreshes label, value, choice and
// items in place.
void fill_widget(HL_desc_widget_s &widget, const KVUI_descriptor_s &desc,
                 TILE_dialog_index_t tile_dialog) {
  widget.descriptor = &desc;
  widget.type = desc.type;
  widget.dialog = desc.dialog;
  widget.tile_dialog = tile_dialog;
  widget.mt_index = desc.mt_index;
  widget.label = text_of(desc.name);
  widget.pixmap = text_of(desc.pixmap);
  widget.value = value_of(desc);
  widget.choice = choice_of(desc);
  widget.sensitive = desc.sens != 0;
  widget.visible = desc.vis != 0;
  widget.items = option_items(desc);
}

void create_native_data(KVUI_descriptor_s &desc, const HL_desc_widget_s &widget) {
  void **slot = native_slot(desc);
  if (slot == nullptr)
    return;
  widget_store_s &all = store();
  auto found = all.native_data.find(*slot);
  // A new list is made when the slot is empty or holds an address the store does not know, as
  // after HL_reset_desc cleared it. Otherwise the existing list is reused.
  if (*slot == nullptr || found == all.native_data.end()) {
    auto data = std::make_unique<native_list_s>();
    *slot = data.get();
    found = all.native_data.emplace(data.get(), std::move(data)).first;
  }
  // Items are refreshed on every build, for new and reused lists alike.
  found->second->items = widget.items;
}

// The two bool arguments are ignored. Nothing is built when the entry point is absent or it
// answers false.
void create_dialog_descriptors(int dialog, TILE_dialog_index_t tile_dialog, bool, bool) {
  ask_descriptors_fn_t ask = ask_descriptors();
  KVUI_descriptor_s *descs = nullptr;
  int count = 0;
  if (ask == nullptr || !ask(dialog, &descs, &count))
    return;
  widget_store_s &all = store();
  for (int i = 0; i < count; ++i) {
    KVUI_descriptor_s &desc = descs[i];
    if (desc.type == KVUI_NULL_DESCRIPTOR)
      continue;
    // A rebuilt dialog keeps its widgets; they are brought up to date.
    auto found = all.widgets.find(desc.widget);
    // A new widget is made when the descriptor has none, its widget is not in the store, or that
    // widget belongs to another descriptor.
    if (desc.widget == nullptr || found == all.widgets.end() ||
        found->second->descriptor != &desc) {
      auto widget = std::make_unique<HL_desc_widget_s>();
      desc.widget = widget.get();
      found = all.widgets.emplace(widget.get(), std::move(widget)).first;
    }
    fill_widget(*found->second, desc, tile_dialog);
    create_native_data(desc, *found->second);
  }
}

// The headless layer lays out no dialog class by itself.
bool is_configure_self(KVUI_DIALOG_CLASS) { return false; }

// Nothing is kept for a later reconfiguration.
void set_reconfigure_data() {}

// Erases the list and nulls the slot, so a second call on the same descriptor does nothing.
void free_native_parms(KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return;
  void **slot = native_slot(*desc);
  if (slot == nullptr || *slot == nullptr)
    return;
  store().native_data.erase(*slot);
  *slot = nullptr;
}

// Positional initialization: entries must stay in slot order 0, 1, 2.
DESC_create_table_s create_table{
    create_dialog_descriptors, // 0
    is_configure_self,         // 1
    set_reconfigure_data,      // 2
};

DESC_util_table_s make_util_table() {
  // Every slot but 74 is zero-initialized and so left null.
  DESC_util_table_s table{};
  table.free_native_parms = free_native_parms; // 74
  return table;
}

DESC_util_table_s util_table = make_util_table();

static_assert(sizeof(DESC_util_table_s) == DESC_UTIL_NUM_SLOTS * sizeof(void (*)()),
              "one member per slot");

} // namespace

void HL_install_desc() {
  UIP_register_interface(DESC_CREATE_TABLE, &create_table);
  UIP_register_interface(DESC_UTIL_TABLE, &util_table);
}

// After both maps are cleared, descriptors still hold old addresses. The next build finds them
// absent from the store and makes fresh widgets and lists.
void HL_reset_desc() {
  store().widgets.clear();
  store().native_data.clear();
  HL_install_desc();
}

// Null for a null or unknown address.
HL_desc_widget_s *HL_desc_find_widget(const void *widget) {
  auto found = store().widgets.find(widget);
  return found == store().widgets.end() ? nullptr : found->second.get();
}

std::size_t HL_desc_widget_count() { return store().widgets.size(); }

// Only descriptors whose widget is in the store are listed, in descriptor order.
std::vector<void *> HL_desc_dialog_widgets(int dialog) {
  ask_descriptors_fn_t ask = ask_descriptors();
  KVUI_descriptor_s *descs = nullptr;
  int count = 0;
  std::vector<void *> handles;
  if (ask == nullptr || !ask(dialog, &descs, &count))
    return handles;
  for (int i = 0; i < count; ++i)
    if (HL_desc_find_widget(descs[i].widget) != nullptr)
      handles.push_back(descs[i].widget);
  return handles;
}

std::string HL_desc_ask_label(const void *widget) {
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

// Erases every widget built for that tile dialog. Native lists stay in native_data until
// free_native_parms or a reset.
void HL_desc_destroy_tile_widgets(TILE_dialog_index_t tile_dialog) {
  auto &widgets = store().widgets;
  for (auto it = widgets.begin(); it != widgets.end();)
    it = it->second->tile_dialog == tile_dialog ? widgets.erase(it) : std::next(it);
}

std::size_t HL_desc_native_data_count() { return store().native_data.size(); }
