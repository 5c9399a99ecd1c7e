// Select by Type and the select-by dialogs: a list of type rows whose
// choice is written into the context's type filter as the user changes it;
// "Detail Filtering" runs the select-by dialog of each chosen row that has
// one, with Back going to the previous one.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "seli/model/sel_internal.h"
#include "seli/ui/types/types_internal.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include <kvui/desc.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_ui.h>

namespace {

using kvui::mt::build::item;
using kvui::mt::build::on;
using sel::types::row_spec_s;

// Detail Filtering ends the list dialog with this response, which SEL_select_by_type tells apart
// from OK, Back and Cancel so that it runs the detail dialogs and then shows the list again.
constexpr int DETAIL_FILTERING_RESPONSE = 1;
constexpr const char *SELECT_BY_TYPE_TITLE = "Select by Type";
constexpr const char *DETAIL_FILTERING = "Detail Filtering";
constexpr const char *TYPE_LIST_LABEL = "Types";

// One select-by dialog: its title, two cues and its rows, each a kind, a number and a label that
// make_rows turns into a type row list. run_select_by shows cue_or_select when SEL_ask_type
// reports a nonzero type for the context, otherwise cue.
struct select_by_s {
  const char *title;
  const char *cue;
  const char *cue_or_select; // when the context also takes gestures
  std::vector<row_spec_s> rows;
};

const select_by_s CURVE{"Curve Filter", "Filter by choosing curve types",
                        "Filter by choosing curve types or select objects",
                        {{0, 3, "Line"}, {0, 5, "Arc"}, {1, 1, "Ellipse"}, {1, 3, "Hyperbola"}, {1, 2, "Parabola"},
                         {0, 9, "Spline"}}};
const select_by_s BOUNDARY{"Boundary Filter", "Filter by choosing boundary types",
                           "Filter by choosing boundary types or select objects", {{3, 4, "Members"}}};
const select_by_s DIMENSION{"Dimension Filter", "Filter by choosing dimension subtypes",
                            "Filter by choosing dimension subtypes or select objects",
                            {{1, 4, "Linear"}, {1, 5, "Angular"}, {1, 6, "Circular"}, {1, 7, "Ordinate"}}};
const select_by_s SYMBOL{"Drafting Symbol Filter", "Filter by choosing drafting symbol subtypes",
                         "Filter by choosing drafting symbol subtypes or select objects",
                         {{1, 12, "Centerline"},
                          {1, 40, "GD&T Symbol"},
                          {1, 39, "ID Symbol"},
                          {1, 14, "Intersection"},
                          {1, 13, "Target Point"},
                          {1, 15, "User Defined Symbol"},
                          {1, 28, "Area Fill"},
                          {1, 9, "Crosshatching"},
                          {1, 10, "Dim by Parts"},
                          {1, 94, "DMV Faceted Representation"},
                          {1, 99, "Label on Parent"}}};
const select_by_s FACE{"Face Filter", "Filter by choosing face types", "Filter by choosing face types or select objects",
                       {{2, 21, "Plane"},
                        {2, 22, "Cylinder"},
                        {2, 23, "Cone"},
                        {2, 24, "Sphere"},
                        {2, 25, "Torus"},
                        {2, 26, "B-surface"},
                        {2, 27, "Blended"},
                        {2, 28, "Offset"},
                        {2, 30, "Revolved"},
                        {2, 29, "Extruded"},
                        {2, 31, "Foreign"}}};
const select_by_s EDGE{"Edge Filter", "Filter by choosing edge types", "Filter by choosing edge types or select objects",
                       {{2, 2, "Line"},
                        {2, 3, "Circle"},
                        {2, 4, "Ellipse"},
                        {2, 5, "Intersection"},
                        {2, 6, "Spline"},
                        {2, 7, "SP-Curve"},
                        {2, 8, "Foreign"},
                        {2, 9, "Constant Parameter"}}};
const select_by_s DATUM{"Datum Filter", "Filter by choosing datum types",
                        "Filter by choosing datum types or select objects",
                        {{0, 197, "Datum Plane"}, {0, 196, "Datum Axis"}}};
const select_by_s ROUTE{"Routing Filter", "Filter by choosing routing object types",
                        "Filter by choosing routing object types or select objects",
                        {{0, 220, "Control Point"}, {0, 221, "Port"}, {3, 5, "Segment"}, {0, 225, "Part Anchor"},
                         {3, 6, "Stock"}}};
const select_by_s FACET{"Faceted Body Filter", "Filter by choosing facet types",
                        "Filter by choosing facet types or select objects", {{1, 84, "Normal"}, {1, 85, "Cloud"}}};
const select_by_s FORCE{"Force Object Filter", "Filter by choosing force types",
                        "Filter by choosing force types or select objects",
                        {{0, 88, "Spring"},
                         {0, 98, "Damper"},
                         {0, 90, "Scalar Force"},
                         {0, 99, "Scalar Torque"},
                         {1, 90, "Vector Force"},
                         {1, 91, "Vector Torque"},
                         {1, 89, "Bushing"},
                         {1, 92, "Contact"},
                         {0, 150, "Curve/Curve Contact"}}};
const select_by_s ANALYSIS{"Analysis Object Filter", "Filter by choosing analysis types",
                           "Filter by choosing analysis types or select objects",
                           {{1, 95, "Deviation Gauge"},
                            {1, 96, "Section Analysis"},
                            {1, 98, "Grid Section Analysis"},
                            {1, 103, "Highlight Lines Analysis"},
                            {1, 104, "Surface Continuity Analysis"}}};

// The select-by dialog of each detailed row of the standard list.
struct detail_dialog_s {
  // dialog_of matches a type row on kind and number together. A chosen detailed row with no entry
  // here has no select-by dialog.
  int kind;
  int number;
  const select_by_s *dialog;
};
// Two entries lead to the Datum dialog: the composite Datums row of the standard list and the
// datum row of the earlier list.
const detail_dialog_s DETAIL_DIALOGS[] = {
    {0, 14, &BOUNDARY}, {0, 26, &DIMENSION}, {0, 139, &FACET}, {0, 169, &ANALYSIS},
    {0, 3569, &CURVE},  {0, 9999, &FORCE},   {1, 72, &FACE},   {1, 73, &EDGE},
    {1, 2500, &SYMBOL}, {3, 3, &ROUTE},      {3, 8, &DATUM},
    {0, 1967, &DATUM}, // the datum row of the earlier list
};

// ---- One list dialog --------------------------------------------------------------

enum item_t { LIST_ITEM, DETAIL_BUTTON, OK_ITEM, CURSOR_ITEM, FOCUS_ITEM, ITEM_COUNT };
enum plain_item_t { PLAIN_LIST, PLAIN_OK, PLAIN_CURSOR, PLAIN_FOCUS, PLAIN_COUNT };

// The state the list callbacks share through their data pointer. The rows are edited in place, and
// count is their number. with_detail_button records whether a Detail Filtering item follows the
// list, which moves every later item one index up.
struct run_s {
  KVUI_selection_s *context;
  SEL_type_row_s *rows;
  int count;
  int list_item;
  bool with_detail_button;
};

bool is_members(const SEL_type_row_s &row) { return row.kind == SEL_ROW_COMPOSITE && row.number == 4; }

// Maps list entries to rows: the list shows only offered rows, so entry k stands for row
// offered[k]. With rows 0 and 2 offered, entry 1 is row 2.
std::vector<int> offered_rows(const run_s &r) {
  std::vector<int> offered;
  for (int i = 0; i < r.count; ++i)
    if (r.rows[i].offered != 0)
      offered.push_back(i);
  return offered;
}

bool some_chosen_detailed(const run_s &r) { return sel::types::some_chosen_detailed(r.rows); }

// A list that starts with "Curve" (the earlier standard list) keeps its
// "Detail Filtering" button in step with the rows chosen as they change.
bool detail_follows_changes(const run_s &r) {
  constexpr int CURVE_ROW = 3569;
  return r.with_detail_button && r.count > 0 && r.rows[0].kind == SEL_ROW_ENTITY_TYPE &&
         r.rows[0].number == CURVE_ROW;
}

int list_changed(DLG_cb_data_s *dialog, void *data, void *) {
  auto *r = static_cast<run_s *>(data);
  char **items = nullptr, **selected = nullptr;
  int *positions = nullptr;
  int count = 0, selected_count = 0;
  // If the query fails, nothing changes. Otherwise every change rebuilds all chosen marks from the
  // whole selection and writes them into the context's filter at once, so the filter follows each
  // click before OK is pressed.
  if (!mtQueryList(dialog, r->list_item, &items, &count, &selected, &positions, &selected_count))
    return 0;
  const std::vector<int> offered = offered_rows(*r);
  for (int i = 0; i < r->count; ++i)
    r->rows[i].chosen = 0;
  for (int i = 0; i < selected_count; ++i) {
    // List positions count from one, as post_construct also numbers them. A position beyond the
    // offered rows is skipped.
    const int at = positions[i] - 1;
    if (at >= 0 && at < static_cast<int>(offered.size()))
      r->rows[offered[static_cast<std::size_t>(at)]].chosen = 1;
  }
  mtFreeListQuery(dialog, r->list_item, items, count, selected, positions, selected_count);
  SEL_apply_type_list_to_filter(r->context, r->rows);
  // Only such lists update the button here; the others set its sensitivity once, in
  // post_construct.
  if (detail_follows_changes(*r))
    mtChangeItemSensitivity(dialog, DETAIL_BUTTON, some_chosen_detailed(*r) ? 1 : 0);
  return 0;
}

int list_double_clicked(DLG_cb_data_s *dialog, void *, void *) {
  // A double click on the list ends the dialog with the OK response.
  mtEndEventLoop(dialog, MT_RESPONSE_OK);
  return 0;
}

int detail_pressed(DLG_cb_data_s *dialog, void *, void *) {
  mtEndEventLoop(dialog, DETAIL_FILTERING_RESPONSE);
  return 0;
}

int ok_pressed(DLG_cb_data_s *, void *data, void *) {
  const auto *r = static_cast<run_s *>(data);
  // Accepts when some offered row is chosen, or when any row is a Members row, chosen or not.
  // Otherwise it shows the must-choose message and returns 0.
  for (int i = 0; i < r->count; ++i)
    if ((r->rows[i].offered != 0 && r->rows[i].chosen != 0) || is_members(r->rows[i]))
      return 1;
  const char *lines[] = {SEL_MUST_CHOOSE_TYPE};
  mtMessage(0, lines, 1);
  return 0;
}

int focus_changed(DLG_cb_data_s *, void *, void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  // A missing value is taken as focus lost.
  SEL_set_class_dialog_state(value != nullptr && value->event_value1 != 0);
  return 0;
}

int post_construct(DLG_cb_data_s *dialog, void *data, void *) {
  auto *r = static_cast<run_s *>(data);
  // Fills the list after construction with the labels of offered rows only, then reselects the
  // rows already chosen. Positions are read after each push, so they count from one: the third
  // label shown is position 3.
  std::vector<const char *> labels;
  std::vector<int> chosen;
  for (int i = 0; i < r->count; ++i)
    if (r->rows[i].offered != 0) {
      labels.push_back(r->rows[i].label);
      if (r->rows[i].chosen != 0)
        chosen.push_back(static_cast<int>(labels.size()));
    }
  mtDeleteAllListItems(dialog, r->list_item);
  mtInsertListItems(dialog, r->list_item, 0, const_cast<char **>(labels.data()), static_cast<int>(labels.size()),
                    false);
  for (int position : chosen)
    mtSelectFromListItem(dialog, r->list_item, position, 0);
  // The button starts sensitive only if a chosen row is detailed.
  if (r->with_detail_button)
    mtChangeItemSensitivity(dialog, DETAIL_BUTTON, some_chosen_detailed(*r) ? 1 : 0);
  return 0;
}

int run_list_dialog(run_s &r, const char *title, const char *cue) {
  int list_value = 0;
  std::vector<MT_item_s> items;
  // Items are pushed in item_t order. Without the detail button, every item after the list sits
  // one index lower, and n below follows that when callbacks are attached.
  items.push_back(item(MT_LIST_MULTIPLE_SELECT, TYPE_LIST_LABEL, &list_value));
  if (r.with_detail_button)
    items.push_back(item(MT_ACTION_BUTTON, DETAIL_FILTERING));
  items.push_back(item(MT_OK));
  items.push_back(item(MT_EXTENDED_CURSOR, nullptr, r.context));
  items.push_back(item(MT_DIALOG_FOCUS_CB));
  items.push_back(item(MT_DIALOG_POST_CONSTRUCTOR));
  r.list_item = 0;
  // Value changes and the default action (double click) both get the run state. The table ends
  // with a null reason.
  const KVUI_cb_list_s list_cbs[] = {{KVUI_VALUE_CHANGED_REASON, list_changed, &r, 1, 1},
                                     {KVUI_DEFAULT_ACTION_REASON, list_double_clicked, &r, 1, 1},
                                     {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&items[0], list_cbs);
  std::size_t n = 1;
  if (r.with_detail_button)
    on(&items[n++], KVUI_ACTIVATE_REASON, detail_pressed, &r);
  MT_add_ok_proc(&items[n++], ok_pressed, &r);
  // The cursor item gets no callback here; it was built with the context.
  ++n; // the cursor
  items[n].proc1 = focus_changed;
  items[n++].data1 = &r;
  items[n].proc1 = post_construct;
  items[n].data1 = &r;
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  // The class-dialog state is set on before the dialog runs; focus_changed then follows the
  // dialog's focus while it is up.
  SEL_set_class_dialog_state(true);
  return mtDialogExtended(cue, title, static_cast<int>(items.size()), items.data(), &attributes);
}

// ---- The select-by dialogs ------------------------------------------------------------

int run_select_by(KVUI_selection_s *context, const select_by_s &d) {
  // Without a context, no dialog is shown and the answer is Cancel.
  if (context == nullptr)
    return MT_RESPONSE_CANCEL;
  // The filter and the member value are saved so that Back can undo what list_changed wrote. OK
  // and Cancel keep whatever the user changed.
  const SEL_filter_s saved_filter = context->filter;
  const bool saved_members = SEL_ask_object_member_value(0, context);
  sel::types::row_list_s rows;
  rows.count = static_cast<int>(d.rows.size());
  rows.rows = sel::types::make_rows(d.rows.data(), rows.count);
  // The rows are marked from the context: offered rows are those the context's reference filter
  // allows, and chosen rows are those its current filter already selects.
  sel::types::mark_rows(context, rows.rows);
  run_s r{context, rows.rows, rows.count, 0, false};
  // The cue that mentions selecting objects is used when SEL_ask_type answers nonzero for the
  // context.
  const char *cue = SEL_ask_type(context) != 0 ? d.cue_or_select : d.cue;
  const int response = run_list_dialog(r, d.title, cue);
  if (response == MT_RESPONSE_BACK) {
    context->filter = saved_filter;
    SEL_set_object_member_value(0, saved_members, context);
  }
  return response;
}

const select_by_s *dialog_of(const SEL_type_row_s &row) {
  for (const detail_dialog_s &d : DETAIL_DIALOGS)
    if (d.kind == row.kind && d.number == row.number)
      return d.dialog;
  return nullptr;
}

// Runs the dialogs of the chosen detailed rows in list order; Back goes to
// the previous one, and from the first answers Back.
int run_detail_dialogs(KVUI_selection_s *context, const SEL_type_row_s *rows, int count) {
  // Only rows that are both detailed and chosen have a dialog to run. They are collected in list
  // order.
  std::vector<int> chosen;
  for (int i = 0; i < count; ++i)
    if (rows[i].detailed != 0 && rows[i].chosen != 0)
      chosen.push_back(i);
  int response = MT_RESPONSE_OK;
  // at advances on OK and steps back on Back without advancing. Example with three chosen rows:
  // OK, OK, then Back shows the second dialog again. A Cancel in any dialog is returned at once.
  for (std::size_t at = 0; at < chosen.size();) {
    const SEL_type_row_s &row = rows[chosen[at]];
    const select_by_s *d = dialog_of(row);
    if (d == nullptr)
      sel::raise_text(SEL_ERR_DETAIL_SWITCH, SEL_ERR_DETAIL_SWITCH_TEXT);
    response = run_select_by(context, *d);
    if (response == MT_RESPONSE_CANCEL)
      return response;
    if (response == MT_RESPONSE_BACK) {
      if (at == 0)
        return response;
      --at;
      continue;
    }
    ++at;
  }
  return response;
}

} // namespace

int SEL_select_by_type(KVUI_selection_s *context, const char *cue) {
  // Without a context, no dialog is shown and the answer is Cancel.
  if (context == nullptr)
    return MT_RESPONSE_CANCEL;
  // Only the filter is saved here, and Back from this list restores it. Back inside a detail
  // dialog restores just that dialog's own changes.
  const SEL_filter_s saved_filter = context->filter;
  sel::types::row_list_s rows;
  // Builds the standard, display-object and user-defined rows and marks which are offered and
  // chosen. A previous list in rows.rows is freed by the call.
  SEL_build_type_filter_list(context, nullptr, &rows.rows, &rows.count);
  run_s r{context, rows.rows, rows.count, 0, true};
  // When the detail dialogs end with OK, or with Back from the first one, the list is shown again
  // with the rows as they now stand. Only Cancel from a detail dialog leaves the loop from there.
  for (;;) {
    const int response = run_list_dialog(r, SELECT_BY_TYPE_TITLE, cue);
    if (response == DETAIL_FILTERING_RESPONSE) {
      if (run_detail_dialogs(context, rows.rows, rows.count) == MT_RESPONSE_CANCEL)
        return MT_RESPONSE_CANCEL;
      continue;
    }
    if (response == MT_RESPONSE_BACK)
      context->filter = saved_filter;
    return response;
  }
}

// Each select-by entry point runs one fixed dialog with no detail button; run_select_by restores
// the context on Back.
int SEL_select_by_curve(KVUI_selection_s *context) { return run_select_by(context, CURVE); }
int SEL_select_by_boundary(KVUI_selection_s *context) { return run_select_by(context, BOUNDARY); }
int SEL_select_by_dimension(KVUI_selection_s *context) { return run_select_by(context, DIMENSION); }
int SEL_select_by_symbol(KVUI_selection_s *context) { return run_select_by(context, SYMBOL); }
int SEL_select_by_face(KVUI_selection_s *context) { return run_select_by(context, FACE); }
int SEL_select_by_edge(KVUI_selection_s *context) { return run_select_by(context, EDGE); }
int SEL_select_by_datum(KVUI_selection_s *context) { return run_select_by(context, DATUM); }
int SEL_select_by_route(KVUI_selection_s *context) { return run_select_by(context, ROUTE); }
int SEL_select_by_facet(KVUI_selection_s *context) { return run_select_by(context, FACET); }
int SEL_select_by_force(KVUI_selection_s *context) { return run_select_by(context, FORCE); }
int SEL_select_by_analysis(KVUI_selection_s *context) { return run_select_by(context, ANALYSIS); }
