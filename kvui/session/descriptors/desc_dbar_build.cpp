// Building the items of a dialog bar: one descriptor of the bar's array per
// field or label.
#include "basesvc/errors/error.h"
#include "kvui/session/descriptors/desc_internal.h"
#include <kvui/dbar.h>
#include <kvui/desc.h>
#include <kvui/dlg.h>

using namespace kvui::desc;

void DESC_build_dialog_bar_desc(KVUI_DESCRIPTOR_TYPE type, const char *extra_text, const char *name,
                                void *data, const UICOM_spin_options_t *spin_options,
                                const char *pixmap, int bar, int mt_index, int item) {
  KVUI_descriptor_s *desc = DBAR_ask_item_descriptor(bar, item);
  if (desc == nullptr)
    return;
  desc->mt_index = mt_index;
  desc->extra_text = const_cast<char *>(extra_text);
  desc->data = data;
  desc->dialog = DLG_DIALOG_BAR;
  desc->dbar_index = bar;
  desc->type = type;
  desc->hot = 0;
  desc->in_input_field = 0;
  // The bar outlives the application's item array: its texts are copies.
  if (pixmap != nullptr)
    store_pixmap(desc, pixmap, true);
  switch (type) {
  case KVUI_REAL:
  case KVUI_INTEGER:
    desc->options.spin = spin_options != nullptr
                             ? *spin_options
                             : UICOM_spin_options_t{0.0, 100.0, 1.0, 0, 0, 0};
    [[fallthrough]];
  case KVUI_STRING:
  case KVUI_LABEL: store_name(desc, name, true); break;
  default: ERROR_lprintf("Illegal descriptor type (%d)\n", static_cast<int>(type)); break;
  }
}
