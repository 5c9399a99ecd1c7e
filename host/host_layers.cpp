// The host's layer dialog, the service the selection filters ask when the
// user sets the selectable layers: a modal list of the layers 1 to 256 with
// the selectable ones marked; OK makes the marked ones the selectable ones.
#include <cstdint>
#include <string>
#include <vector>

#include "host_services.h"
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_support.h>

namespace {

// Layers are used as direct indexes, so the caller's layers array needs at least 257 entries;
// entry 0 is never read or written.
constexpr int FIRST_LAYER = 1;
constexpr int LAST_LAYER = 256;
constexpr const char *DEFAULT_TITLE = "Layers";

// LAYER_ITEM_COUNT sizes the dialog's item array, so each other value is also that item's index.
enum layer_item_t : int { LAYER_LIST, LAYER_OK, LAYER_POST, LAYER_ITEM_COUNT };

struct layer_run_s {
  std::uint8_t *layers = nullptr;
  int list_value = 0;
};

int on_post(DLG_cb_data_s *d, void *client, void *) {
  auto *run = static_cast<layer_run_s *>(client);
  std::vector<std::string> names;
  for (int layer = FIRST_LAYER; layer <= LAST_LAYER; ++layer)
    names.push_back(std::to_string(layer));
  // Rows point into the strings held by names, which is not resized afterwards, so the pointers
  // stay valid through the insert.
  std::vector<char *> rows;
  for (std::string &name : names)
    rows.push_back(name.data());
  mtDeleteAllListItems(d, LAYER_LIST);
  mtInsertListItems(d, LAYER_LIST, 0, rows.data(), static_cast<int>(rows.size()), false);
  // Row positions are taken to equal layer numbers: layer 5 selects position 5, and on_ok reads
  // position 5 back as layer 5.
  for (int layer = FIRST_LAYER; layer <= LAST_LAYER; ++layer)
    if (run->layers[layer] != 0)
      mtSelectFromListItem(d, LAYER_LIST, layer, 0);
  return 0;
}

// OK: exactly the marked rows are selectable.
int on_ok(DLG_cb_data_s *d, void *client, void *) {
  auto *run = static_cast<layer_run_s *>(client);
  char **items = nullptr, **selected = nullptr;
  int *positions = nullptr;
  int count = 0, selected_count = 0;
  // When the query fails, the dialog still returns 1 and the caller's layers stay as they were.
  if (!mtQueryList(d, LAYER_LIST, &items, &count, &selected, &positions, &selected_count))
    return 1;
  // Everything is cleared first, so rows the user unmarked become 0; positions outside 1 to 256
  // are ignored.
  for (int layer = FIRST_LAYER; layer <= LAST_LAYER; ++layer)
    run->layers[layer] = 0;
  for (int i = 0; positions != nullptr && i < selected_count; ++i)
    if (positions[i] >= FIRST_LAYER && positions[i] <= LAST_LAYER)
      run->layers[positions[i]] = 1;
  mtFreeListQuery(d, LAYER_LIST, items, count, selected, positions, selected_count);
  return 1;
}

} // namespace

int host_select_layers(const char *title, const char *cue, int, std::uint8_t *layers) {
  // A null array cancels at once, without showing a dialog.
  if (layers == nullptr)
    return MT_RESPONSE_CANCEL;
  // run lives on this stack frame, which outlasts the modal dialog that both callbacks are given
  // it in.
  layer_run_s run;
  run.layers = layers;
  MT_item_s items[LAYER_ITEM_COUNT];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  items[LAYER_LIST].type = MT_LIST_MULTIPLE_SELECT;
  items[LAYER_LIST].data = &run.list_value;
  MT_add_ok_proc(&items[LAYER_OK], on_ok, &run);
  items[LAYER_POST].type = MT_DIALOG_POST_CONSTRUCTOR;
  items[LAYER_POST].proc1 = on_post;
  items[LAYER_POST].data1 = &run;
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.relaxed = true;
  return mtDialogExtended(cue, title != nullptr ? title : DEFAULT_TITLE, LAYER_ITEM_COUNT, items, &attributes);
}
