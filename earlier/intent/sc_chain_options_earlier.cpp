// The chain options dialog of the earlier release: "Chain" or "Chain
// Tangent" (one of them), "Chain Between" or "Stop At Intersection" (one
// of them) and the angle tangent rules allow ("Tangent Angle (Degrees)").
#include <array>
#include <cmath>

#include "basesvc/errors/error.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/desc.h>
#include <kvui/mt.h>
#include <kvui/mt_runtime.h>

namespace {

// Passed to MT_init_attributes as this dialog's identifier.
constexpr unsigned DIALOG_ID = 5002;
// The enumerators are the indexes into the items array built in UI_SC_chain_options_dialog and
// must keep its order; each group's begin and end markers take a slot, and ITEM_COUNT sizes the
// array.
enum item_e : int {
  CHAIN_GROUP,
  CHAIN_ITEM,
  CHAIN_TANGENT_ITEM,
  CHAIN_GROUP_END,
  LIMIT_GROUP,
  CHAIN_BETWEEN_ITEM,
  STOP_ITEM,
  LIMIT_GROUP_END,
  ANGLE_ITEM,
  POST_CONSTRUCTOR_ITEM,
  BACK_ITEM,
  ITEM_COUNT
};
// Returned by the Back callback once MT_update_dialog_data has run.
constexpr int BACK_HANDLED = 1;

// State shared by every callback through client data: the four ints hold 0 or 1 and are what the
// toggles edit, and dialog stays null until the post-constructor runs, so show only sets the value
// before then.
struct run_s {
  UI_SC_tbr_data_s *record;
  DLG_cb_data_s *dialog = nullptr;
  int chain = 0, chain_tangent = 0, chain_between = 0, stop = 0;
  double angle = 0;
};

// A rule counts as offered when the wireframe methods table has an entry for it, which is a
// non-negative index.
bool offers(const UI_SC_tbr_data_s *record, int rule) {
  return sc::table_entry_of(record->wireframe_methods_table, rule) >= 0;
}
bool picks_chains(const UI_SC_tbr_data_s *record) {
  return (record->entity_kinds & (UI_SC_KIND_EDGES | UI_SC_KIND_CURVES)) != 0;
}
bool chain_offered(const UI_SC_tbr_data_s *record) {
  return picks_chains(record) && offers(record, UI_SC_CURVE_CONNECTED);
}
bool chain_tangent_offered(const UI_SC_tbr_data_s *record) {
  return picks_chains(record) && offers(record, UI_SC_CURVE_TANGENT);
}
// Stop At Intersection needs both edges and curves among the entity kinds, not just one of them,
// and at least one of the single, connected or tangent curve rules.
bool stop_offered(const UI_SC_tbr_data_s *record) {
  constexpr std::uint32_t BOTH = UI_SC_KIND_EDGES | UI_SC_KIND_CURVES;
  return (record->entity_kinds & BOTH) == BOTH &&
         (offers(record, UI_SC_CURVE_SINGLE) || offers(record, UI_SC_CURVE_CONNECTED) ||
          offers(record, UI_SC_CURVE_TANGENT));
}

// Sets the value and, once the dialog exists, sends it to the item so the toggle on screen matches
// run.
void show(run_s *run, int item, int *value, int on) {
  *value = on;
  if (run->dialog != nullptr)
    mtSetItemValue(run->dialog, item, value);
}

// Runs after the dialog is built. It stores the dialog for show, sends the starting values and
// greys out the rules the record does not offer. Chain Between stays sensitive while either
// chaining toggle is offered.
int post_construct(DLG_cb_data_s *dialog, void *client_data, void *) {
  auto *run = static_cast<run_s *>(client_data);
  run->dialog = dialog;
  for (auto [item, value] : {std::pair{CHAIN_ITEM, &run->chain}, std::pair{CHAIN_TANGENT_ITEM, &run->chain_tangent},
                             std::pair{CHAIN_BETWEEN_ITEM, &run->chain_between}, std::pair{STOP_ITEM, &run->stop}})
    mtSetItemValue(dialog, item, value);
  mtSetItemValue(dialog, ANGLE_ITEM, &run->angle);
  const UI_SC_tbr_data_s *record = run->record;
  mtChangeItemSensitivity(dialog, CHAIN_ITEM, chain_offered(record) ? 1 : 0);
  mtChangeItemSensitivity(dialog, CHAIN_TANGENT_ITEM, chain_tangent_offered(record) ? 1 : 0);
  mtChangeItemSensitivity(dialog, CHAIN_BETWEEN_ITEM, chain_offered(record) || chain_tangent_offered(record) ? 1 : 0);
  mtChangeItemSensitivity(dialog, STOP_ITEM, stop_offered(record) ? 1 : 0);
  return 0;
}

// Missing call data, or any value other than 1, counts as off.
int turned_on(void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  return value != nullptr && value->integer_value == 1 ? 1 : 0;
}

// Each toggle turns its partner off; Chain Between wants a chain to run.
int chain_changed(DLG_cb_data_s *, void *client_data, void *call_data) {
  // Turning Chain off leaves Chain Tangent as it is; only turning it on clears the partner.
  auto *run = static_cast<run_s *>(client_data);
  run->chain = turned_on(call_data);
  if (run->chain != 0)
    show(run, CHAIN_TANGENT_ITEM, &run->chain_tangent, 0);
  return 0;
}
int chain_tangent_changed(DLG_cb_data_s *, void *client_data, void *call_data) {
  auto *run = static_cast<run_s *>(client_data);
  run->chain_tangent = turned_on(call_data);
  if (run->chain_tangent != 0)
    show(run, CHAIN_ITEM, &run->chain, 0);
  return 0;
}
// Turning Chain Between on turns Stop off and, when neither chaining toggle is on, turns Chain on;
// turning it off changes nothing else. For example, with chain=0 and chain_tangent=0, checking
// Chain Between sets stop to 0 and chain to 1.
int chain_between_changed(DLG_cb_data_s *, void *client_data, void *call_data) {
  auto *run = static_cast<run_s *>(client_data);
  run->chain_between = turned_on(call_data);
  if (run->chain_between == 0)
    return 0;
  show(run, STOP_ITEM, &run->stop, 0);
  if (run->chain == 0 && run->chain_tangent == 0)
    show(run, CHAIN_ITEM, &run->chain, 1);
  return 0;
}
// Turning Stop on clears Chain Between; Chain and Chain Tangent are left as they are, so none of
// them is switched off by Stop.
int stop_changed(DLG_cb_data_s *, void *client_data, void *call_data) {
  auto *run = static_cast<run_s *>(client_data);
  run->stop = turned_on(call_data);
  if (run->stop != 0)
    show(run, CHAIN_BETWEEN_ITEM, &run->chain_between, 0);
  return 0;
}

// The typed angle is kept whichever button ends the dialog, Cancel too.
int angle_changed(DLG_cb_data_s *, void *client_data, void *call_data) {
  auto *run = static_cast<run_s *>(client_data);
  // Null call data leaves the angle as it was.
  if (const auto *value = static_cast<const KVUI_value_cb_s *>(call_data); value != nullptr)
    run->angle = value->real_value;
  return 0;
}

int back_cb(DLG_cb_data_s *dialog, void *, void *) {
  MT_update_dialog_data(dialog);
  return BACK_HANDLED;
}

} // namespace

// Runs the dialog on a copy of the record's options and writes the copy back after it ends,
// whatever the result; a null record returns 0 without showing anything.
int UI_SC_chain_options_dialog(UI_SC_tbr_data_s *record) {
  if (record == nullptr)
    return 0;
  using kvui::mt::build::item;
  run_s run{record};
  // The record may have both members of a pair on; the copies give Chain priority over Chain
  // Tangent and Chain Between priority over Stop, so each group starts with at most one on. For
  // example, chain=1 and chain_tangent=1 give run.chain=1 and run.chain_tangent=0.
  run.chain = record->chain != 0 ? 1 : 0;
  run.chain_tangent = record->chain_tangent != 0 && run.chain == 0 ? 1 : 0;
  run.chain_between = record->chain_between != 0 ? 1 : 0;
  run.stop = record->stop_at_intersection != 0 && run.chain_between == 0 ? 1 : 0;
  run.angle = record->angle_tolerance;
  // Built in item_e order, so items[X] is the item named by enumerator X.
  std::array<MT_item_s, ITEM_COUNT> items{
      item(MT_BEGIN_GROUP, ""),
      item(MT_TOGGLE_BUTTON, "Chain", &run.chain),
      item(MT_TOGGLE_BUTTON, "Chain Tangent", &run.chain_tangent),
      item(MT_END_GROUP),
      item(MT_BEGIN_GROUP, ""),
      item(MT_TOGGLE_BUTTON, "Chain Between", &run.chain_between),
      item(MT_TOGGLE_BUTTON, "Stop At Intersection", &run.stop),
      item(MT_END_GROUP),
      item(MT_REAL, "Tangent Angle (Degrees)", &run.angle),
      item(MT_DIALOG_POST_CONSTRUCTOR),
      item(MT_BACK),
  };
  // The procedures are attached after construction; only the post-constructor gets run as data,
  // and back_cb does not use its client data.
  items[POST_CONSTRUCTOR_ITEM].proc1 = post_construct;
  items[POST_CONSTRUCTOR_ITEM].data1 = &run;
  items[BACK_ITEM].proc1 = back_cb;
  // Each toggle and the angle field get one value-changed callback with run as client data; the
  // list ends with a KVUI_NULL_REASON entry.
  for (auto [at, callback] : {std::pair{CHAIN_ITEM, &chain_changed}, std::pair{CHAIN_TANGENT_ITEM, &chain_tangent_changed},
                              std::pair{CHAIN_BETWEEN_ITEM, &chain_between_changed}, std::pair{STOP_ITEM, &stop_changed},
                              std::pair{ANGLE_ITEM, &angle_changed}}) {
    const KVUI_cb_list_s callbacks[] = {{KVUI_VALUE_CHANGED_REASON, callback, &run, 0, 1},
                                        {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
    MT_set_item_callbacks(&items[at], callbacks);
  }
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, DIALOG_ID);
  attributes.relaxed = true;
  const int result = mtDialogExtended("Options", "Options", ITEM_COUNT, items.data(), &attributes);
  // The toggles are written back even when the dialog ended by Cancel.
  record->chain = static_cast<std::uint8_t>(run.chain);
  record->chain_tangent = static_cast<std::uint8_t>(run.chain_tangent);
  record->chain_between = static_cast<std::uint8_t>(run.chain_between);
  record->stop_at_intersection = static_cast<std::uint8_t>(run.stop);
  // The edited angle stays whichever button ended the dialog; an angle that
  // is negative or no number is refused and the one in force kept.
  if (std::isfinite(run.angle) && run.angle >= 0.0)
    record->angle_tolerance = run.angle;
  else
    ERROR_note("selection intent: tangent angle %g refused, %g kept", run.angle, record->angle_tolerance);
  // When Chain Between is on together with either chaining rule, the record is marked as waiting
  // for a seed; in every other case awaiting_seed keeps its earlier value.
  if (record->chain_between != 0 && (record->chain != 0 || record->chain_tangent != 0))
    record->awaiting_seed = 1;
  return result;
}
