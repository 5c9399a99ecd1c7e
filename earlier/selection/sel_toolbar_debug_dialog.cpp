// The earlier toolbar's "Disable toolbar items" dialog: four toggles whose
// changes disable the name box, all filtering, all selection, or all
// three on the current context.
#include <memory>

#include "earlier/selection/sel_earlier_hooks.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "earlier/selection/sel_toolbar_internal.h"
#include "kvui/base/session_state.h"
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>

namespace kvui::earlier_selection {
namespace {

// Shows a persistent dialog of DEBUG_TOGGLES toggle buttons, one per entry of LABELS, each started
// from debug_toggle. A change runs toggle_changed, which flips the dialog's own copy of the value
// and passes the new state to SEL__toolbar_debug_toggle_cb. The dialog is built once and kept in
// s.dialog; later opens only show it again.
constexpr const char *TITLE = "Disable toolbar items";
constexpr const char *LABELS[DEBUG_TOGGLES] = {"Name Combo Box", "All Filtering", "All selection", "All"};

struct dialog_s {
  void *handle = nullptr;
  int values[DEBUG_TOGGLES]{};
  MT_element_attributes_s attributes[DEBUG_TOGGLES]{};
  // Each toggle's callback list is its value-changed entry, followed by a KVUI_NULL_REASON entry
  // that ends the list.
  KVUI_cb_list_s callbacks[DEBUG_TOGGLES][2]{};
  // Holds each index, so that each callback's client data can point at a stable int.
  int toggles[DEBUG_TOGGLES]{};
};

struct state_s {
  std::shared_ptr<dialog_s> dialog;
};
state_s s;
const kvui::session_registration reg{"earlier selection toolbar dialog", [] { s = state_s{}; }};

int toggle_changed(DLG_cb_data_s *, void *data, void *) {
  // data is the &toggles[i] given at creation, so it yields the index i.
  const int toggle = *static_cast<int *>(data);
  if (s.dialog == nullptr || toggle < 0 || toggle >= DEBUG_TOGGLES)
    return 1;
  int &value = s.dialog->values[toggle];
  // Flips the stored value instead of reading the widget: 0 becomes 1, and 1 becomes 0.
  value = value != 0 ? 0 : 1;
  SEL__toolbar_debug_toggle_cb(toggle, value != 0);
  return 1;
}

} // namespace

void open_disable_items_dialog() {
  // A dialog that already exists is only managed again and keeps its current toggle values.
  if (s.dialog != nullptr && s.dialog->handle != nullptr) {
    MT_manage_persistent_dialog(s.dialog->handle);
    return;
  }
  // Held on the heap, so the addresses handed to the items (values, attributes, callbacks and
  // toggle indexes) stay valid after this function returns.
  auto dialog = std::make_shared<dialog_s>();
  MT_item_s items[DEBUG_TOGGLES];
  for (int i = 0; i < DEBUG_TOGGLES; ++i) {
    MT_initialize_item(&items[i]);
    items[i].type = MT_TOGGLE_BUTTON;
    items[i].label = LABELS[i];
    dialog->values[i] = debug_toggle(i) ? 1 : 0;
    items[i].data = &dialog->values[i];
    items[i].is_hot = 1;
    dialog->toggles[i] = i;
    MT_init_element_attributes(&dialog->attributes[i], &items[i]);
    dialog->callbacks[i][0] = {KVUI_VALUE_CHANGED_REASON, toggle_changed, &dialog->toggles[i], 0, 1};
    dialog->callbacks[i][1] = {KVUI_NULL_REASON, nullptr, nullptr, 0, 0};
    dialog->attributes[i].callbacks = dialog->callbacks[i];
    items[i].attribs = &dialog->attributes[i];
  }
  MT_attributes_s attributes;
  mtSetDefaultAttributes(&attributes);
  dialog->handle = MT_create_persistent_dialog(nullptr, TITLE, DEBUG_TOGGLES, items, &attributes, true);
  // On failure s.dialog is not set, so the next call tries to build the dialog again.
  if (dialog->handle == nullptr)
    return;
  s.dialog = dialog;
  MT_manage_persistent_dialog(dialog->handle);
}

} // namespace kvui::earlier_selection
