// The Selection Preferences dialog: 22 items showing the settings in force;
// Apply and OK apply them, and OK closes the dialog only when the chaining
// tolerance was accepted.
#include <array>

#include "rendersvc/dvc.h"
#include <kvui/git.h>

#include "commonkit/stub.h"
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel_prefs.h>
#include <kvui/sm_ui.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace {

// The dialog's identifier, handed to MT_init_attributes in show().
constexpr unsigned DIALOG_ID = 5001;
constexpr const char *HELP_TOPIC = "gwy_prefsSelection";
// The responses mtDialogExtended gives for OK and Cancel; the loop in
// SEL_run_selection_preferences ends or repeats by comparing against them.
constexpr int RESPONSE_OK = -2, RESPONSE_CANCEL = -3;

// Items whose sensitivity follows a toggle.
constexpr int PRESELECTION_ITEM = 3, PRESELECTION_DELAY_ITEM = 4, PRESELECTION_DELAY_LABEL = 5;
constexpr int CONFIRMATION_ITEM = 7, CONFIRMATION_DELAY_ITEM = 8, CONFIRMATION_DELAY_LABEL = 9;
// Positions count from 0 over the array built in show(), separators included: the tolerance field
// comes after eight other items and three separators, so it is 11.
constexpr int CHAIN_TOLERANCE_ITEM = 11;
// The view-highlight choices, which only a shaded display shows.
constexpr int ANALYSIS_VIEWS_ITEM = 15, SHADED_VIEWS_ITEM = 16;
// Apply and the post-constructor are the last two items; show() fills in their procedures and data
// by these positions.
constexpr int APPLY_ITEM = 20, POST_CONSTRUCTOR_ITEM = 21;
// This must equal the number of items listed in show(): it sizes the std::array and is the count
// mtDialogExtended receives.
constexpr int ITEM_COUNT = 22;

// Apply with both delays at these values, crosshairs on and preview off lets
// the next trace lines of graphics interaction through: a way for support
// to get a trace from a user's session without a debug build.
constexpr int TRACE_PRESELECTION_DELAY = 17, TRACE_CONFIRMATION_DELAY = 71;

// options_of takes each array's size as the option count, so a label added here needs no other
// change in this file.
constexpr std::array<const char *, 3> RADII{"Small", "Medium", "Large"};
constexpr std::array<const char *, 4> CHAIN_METHODS{"Simple", "WCS", "WCS-Left", "WCS-Right"};
constexpr std::array<const char *, 5> RECTANGLE_METHODS{"Inside", "Outside", "Crossing",
                                                        "Inside/Crossing", "Outside/Crossing"};
// Both radio boxes share these two choices.
constexpr std::array<const char *, 2> HIGHLIGHTS{"Highlight Faces", "Highlight Edges"};
// Both delays are scales from 0 to 100.
constexpr double LONGEST_DELAY = 100.0;

// Wraps a label array as menu or radio options, with the third member left null.
MT_options_s options_of(const char *const *labels, std::size_t count) {
  return MT_options_s{static_cast<std::int32_t>(count), labels, nullptr};
}

using kvui::mt::build::item;

// Value-changed callback of the two toggles. client_data carries the scale's item position as an
// integer in a pointer. The scale becomes sensitive exactly when the toggle's value is non-zero,
// and its delay label keeps its own sensitivity. A null call_data changes nothing.
int follow_toggle(DLG_cb_data_s *dialog, void *client_data, void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  const int scale = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
  if (value != nullptr)
    mtChangeItemSensitivity(dialog, scale, value->integer_value != 0 ? 1 : 0);
  return 0;
}

// Runs once the dialog is built and sets each delay scale's sensitivity from the record's toggles,
// because follow_toggle acts only on later changes.
int post_construct(DLG_cb_data_s *dialog, void *client_data, void *) {
  const auto *record = static_cast<const SEL_prefs_record_s *>(client_data);
  mtChangeItemSensitivity(dialog, PRESELECTION_DELAY_ITEM, record->preselection != 0 ? 1 : 0);
  mtChangeItemSensitivity(dialog, CONFIRMATION_DELAY_ITEM, record->confirmation != 0 ? 1 : 0);
  return 0;
}

// Example: delays of 17 and 71 with crosshairs 1 and preselection 0 give true; any other delay
// value gives false.
bool asks_for_trace(const SEL_prefs_record_s &r) {
  return r.preselection_delay == TRACE_PRESELECTION_DELAY && r.confirmation_delay == TRACE_CONFIRMATION_DELAY &&
         r.crosshairs != 0 && r.preselection == 0;
}

// The trace check runs before the record is applied. The chaining tolerance item is then set from
// the record, so the field shows whatever value the record holds after applying.
int apply(DLG_cb_data_s *dialog, void *client_data, void *) {
  auto *record = static_cast<SEL_prefs_record_s *>(client_data);
  if (asks_for_trace(*record))
    GIT_start_trace_budget();
  SEL_apply_prefs_record(record);
  mtSetItemValue(dialog, CHAIN_TOLERANCE_ITEM, &record->chain_tolerance);
  return 0;
}

// The status-area clear is reached through a stub pointer that may be null; in that case nothing
// is cleared.
void clear_status_line() {
  if (STUB_mtClearStatusArea_fn_t clear = STUB_ask_mtClearStatusArea_fp())
    clear();
}

// One showing of the dialog with the record; the user's response.
int show(SEL_prefs_record_s *r) {
  // These option structures and the scale options live on show()'s stack and the items point at
  // them, so they serve only this one mtDialogExtended call.
  MT_options_s radii = options_of(RADII.data(), RADII.size());
  MT_options_s chain_methods = options_of(CHAIN_METHODS.data(), CHAIN_METHODS.size());
  MT_options_s rectangle_methods = options_of(RECTANGLE_METHODS.data(), RECTANGLE_METHODS.size());
  MT_options_s highlights = options_of(HIGHLIGHTS.data(), HIGHLIGHTS.size());
  // One scale description serves both delays, from 0 to LONGEST_DELAY.
  UICOM_scale_options_t delays{};
  MT_init_scale_options_extended(&delays, 0.0, LONGEST_DELAY, 0, true, false, 0, true, true, nullptr, nullptr);
  // The order of this list fixes the item positions that the constants above name.
  std::array<MT_item_s, ITEM_COUNT> items{
      item(MT_OPTION_MENU, "Cursor Radius", &r->radius, &radii),
      item(MT_TOGGLE_BUTTON, "Cursor Crosshairs", &r->crosshairs),
      item(MT_SEPARATOR),
      item(MT_TOGGLE_BUTTON, "Preview Selection", &r->preselection),
      item(MT_SCALE, nullptr, &r->preselection_delay, &delays),
      item(MT_LABEL, "Preview Delay"),
      item(MT_SEPARATOR),
      item(MT_TOGGLE_BUTTON, "QuickPick on Delay", &r->confirmation),
      item(MT_SCALE, nullptr, &r->confirmation_delay, &delays),
      item(MT_LABEL, "QuickPick Delay"),
      item(MT_SEPARATOR),
      item(MT_REAL, "Chaining Tolerance", &r->chain_tolerance),
      item(MT_OPTION_MENU, "Method", &r->chain_method, &chain_methods),
      item(MT_OPTION_MENU, "Rectangle Method", &r->rectangle_method, &rectangle_methods),
      item(MT_SEPARATOR),
      item(MT_RADIO_BOX, "Face Analysis Views", &r->analysis_views, &highlights),
      item(MT_RADIO_BOX, "Shaded Views", &r->shaded_views, &highlights),
      item(MT_SEPARATOR),
      item(MT_TOGGLE_BUTTON, "Highlight Hidden Edges", &r->hidden_edges),
      item(MT_TOGGLE_BUTTON, "Highlight with Thick Width", &r->thick_width),
      item(MT_APPLY),
      item(MT_DIALOG_POST_CONSTRUCTOR),
  };
  // Apply and the post-constructor both get the record, which the items' value pointers also edit
  // in place.
  items[APPLY_ITEM].proc1 = apply;
  items[APPLY_ITEM].data1 = r;
  items[POST_CONSTRUCTOR_ITEM].proc1 = post_construct;
  items[POST_CONSTRUCTOR_ITEM].data1 = r;
  // Item positions passed as pointer-sized integers; follow_toggle turns them back into ints.
  auto *preselection_scale = reinterpret_cast<void *>(std::intptr_t{PRESELECTION_DELAY_ITEM});
  auto *confirmation_scale = reinterpret_cast<void *>(std::intptr_t{CONFIRMATION_DELAY_ITEM});
  // Each delay's label stands to the right of its scale, level with it.
  const int shaded = DSS_DVC_is_shading() ? 1 : 0;
  // Each group opens with a count of items and the items, followed by its attributes. The toggles
  // get follow_toggle on value changes, and both highlight boxes are sensitive only when the
  // display is shaded at show time.
  mtVaAddExtendedAttributes(1, &items[PRESELECTION_ITEM], MT_KEY_CALLBACKS,
                            KVUI_VALUE_CHANGED_REASON, follow_toggle, preselection_scale, 0, 0,
                            1, &items[CONFIRMATION_ITEM], MT_KEY_CALLBACKS,
                            KVUI_VALUE_CHANGED_REASON, follow_toggle, confirmation_scale, 0, 0,
                            1, &items[PRESELECTION_DELAY_LABEL], MT_KEY_ATTACH_ITEM, MT_SIDE_LEFT,
                            PRESELECTION_DELAY_ITEM, MT_KEY_ATTACH_ITEM, MT_SIDE_TOP, PRESELECTION_ITEM, 0,
                            1, &items[CONFIRMATION_DELAY_LABEL], MT_KEY_ATTACH_ITEM, MT_SIDE_LEFT,
                            CONFIRMATION_DELAY_ITEM, MT_KEY_ATTACH_ITEM, MT_SIDE_TOP, CONFIRMATION_ITEM, 0,
                            2, &items[ANALYSIS_VIEWS_ITEM], &items[SHADED_VIEWS_ITEM], MT_KEY_SENSITIVITY,
                            shaded, 0, 0);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, DIALOG_ID);
  attributes.relaxed = true;
  return mtDialogExtended("Set selection preferences", "Selection Preferences", ITEM_COUNT,
                          items.data(), &attributes);
}

} // namespace

// The record is filled once, before the loop, so a dialog that is shown again starts from the
// user's last edits and not from the settings in force.
void SEL_run_selection_preferences() {
  KVUI_REG_set_help_context(HELP_TOPIC);
  SEL_prefs_record_s record{};
  SEL_fill_prefs_record(&record);
  MB_menubar_data_s *main = MB_ask_main_menubar();
  // The state entered here is left after the loop, and the help context is reset there. Every
  // break reaches both.
  smUIenterState(main, KVSTATE_IN_SELECTION_PREFERENCES);
  for (;;) {
    const int response = show(&record);
    // The status line is cleared after each showing, whatever the response.
    clear_status_line();
    if (response == RESPONSE_CANCEL)
      break;
    // On OK the record is applied. A false return keeps the loop going, and the dialog comes back
    // with the same values.
    if (response == RESPONSE_OK && SEL_apply_prefs_record(&record))
      break;
    // Any other negative response ends the loop; zero or positive responses show the dialog again.
    if (response != RESPONSE_OK && response != RESPONSE_CANCEL && response < 0)
      break; // the dialog could not be shown or was taken down
  }
  smUIexitState(main, KVSTATE_IN_SELECTION_PREFERENCES);
  KVUI_REG_reset_help_context();
}
