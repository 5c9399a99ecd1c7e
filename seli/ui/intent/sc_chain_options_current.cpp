// The chain options dialog: whether chains run between two picks ("Chain
// Between") and the angle tangent rules allow ("Tangent Angle (Degrees)").
#include <array>
#include <cmath>

#include "basesvc/errors/error.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/desc.h>
#include <kvui/mt.h>
#include <kvui/mt_runtime.h>

namespace {

constexpr unsigned DIALOG_ID = 5002;
constexpr int CHAIN_BETWEEN_ITEM = 0, ANGLE_ITEM = 1, POST_CONSTRUCTOR_ITEM = 2, BACK_ITEM = 3, ITEM_COUNT = 4;
// What the Back callback answers.
constexpr int BACK_HANDLED = 1;

struct run_s {
  UI_SC_tbr_data_s *record;
  int chain_between;
  double angle;
};

// "Chain Between" is offered when the record picks edges or curves and
// offers a chain rule.
bool chain_between_offered(const UI_SC_tbr_data_s *record) {
  if ((record->entity_kinds & (UI_SC_KIND_EDGES | UI_SC_KIND_CURVES)) == 0)
    return false;
  const UI_SC_methods_table_s &table = record->wireframe_methods_table;
  return sc::table_entry_of(table, UI_SC_CURVE_CONNECTED) >= 0 || sc::table_entry_of(table, UI_SC_CURVE_TANGENT) >= 0;
}

int post_construct(DLG_cb_data_s *dialog, void *client_data, void *) {
  auto *run = static_cast<run_s *>(client_data);
  run->chain_between = run->record->chain_between != 0 ? 1 : 0;
  mtSetItemValue(dialog, CHAIN_BETWEEN_ITEM, &run->chain_between);
  mtSetItemValue(dialog, ANGLE_ITEM, &run->angle);
  mtChangeItemSensitivity(dialog, CHAIN_BETWEEN_ITEM, chain_between_offered(run->record) ? 1 : 0);
  return 0;
}

int chain_between_changed(DLG_cb_data_s *, void *client_data, void *call_data) {
  auto *run = static_cast<run_s *>(client_data);
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  if (value != nullptr)
    run->record->chain_between = value->integer_value == 1 ? 1 : 0;
  return 0;
}

// The angle the user typed is kept whichever button ends the dialog, Cancel
// too; the dialog itself copies values back only for OK and Back.
int angle_changed(DLG_cb_data_s *, void *client_data, void *call_data) {
  auto *run = static_cast<run_s *>(client_data);
  if (const auto *value = static_cast<const KVUI_value_cb_s *>(call_data); value != nullptr)
    run->angle = value->real_value;
  return 0;
}

// Back keeps what the user typed, as OK does: the angle is read back from
// the dialog.
int back_cb(DLG_cb_data_s *dialog, void *, void *) {
  MT_update_dialog_data(dialog);
  return BACK_HANDLED;
}

} // namespace

int UI_SC_chain_options_dialog(UI_SC_tbr_data_s *record) {
  if (record == nullptr)
    return 0;
  using kvui::mt::build::item;
  run_s run{record, record->chain_between != 0 ? 1 : 0, record->angle_tolerance};
  std::array<MT_item_s, ITEM_COUNT> items{
      item(MT_TOGGLE_BUTTON, "Chain Between", &run.chain_between),
      item(MT_REAL, "Tangent Angle (Degrees)", &run.angle),
      item(MT_DIALOG_POST_CONSTRUCTOR),
      item(MT_BACK),
  };
  items[POST_CONSTRUCTOR_ITEM].proc1 = post_construct;
  items[POST_CONSTRUCTOR_ITEM].data1 = &run;
  items[BACK_ITEM].proc1 = back_cb;
  // One call for both items: each call starts the attribute store afresh.
  mtVaAddExtendedAttributes(1, &items[CHAIN_BETWEEN_ITEM], MT_KEY_CALLBACKS, KVUI_VALUE_CHANGED_REASON,
                            chain_between_changed, &run, 0, 0, 1, &items[ANGLE_ITEM], MT_KEY_CALLBACKS,
                            KVUI_VALUE_CHANGED_REASON, angle_changed, &run, 0, 0, 0);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, DIALOG_ID);
  attributes.relaxed = true;
  const int result = mtDialogExtended("Options", "Options", ITEM_COUNT, items.data(), &attributes);
  // The edited angle stays whichever button ended the dialog; an angle that
  // is negative or no number is refused and the one in force kept.
  if (std::isfinite(run.angle) && run.angle >= 0.0)
    record->angle_tolerance = run.angle;
  else
    ERROR_note("selection intent: tangent angle %g refused, %g kept", run.angle, record->angle_tolerance);
  if (record->chain_between != 0)
    record->awaiting_seed = 1;
  return result;
}
