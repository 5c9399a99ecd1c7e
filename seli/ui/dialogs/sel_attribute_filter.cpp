// The "Attribute Filter" dialog: one user-defined attribute at a time, by
// title, with a range of values of its type, added to an attribute record.
// The modal form serves "Select by Attribute"; the persistent form (see
// sel_attribute_filter_dialog_current.cpp) the selection toolbar. Both keep
// the type and the fields they showed between openings.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "seli/model/sel_internal.h"
#include "seli/ui/dialogs/sel_attribute_filter_internal.h"
#include "seli/ui/dialogs/sel_dialogs_internal.h"
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel_ui.h>

namespace sel::dialogs {
namespace {

constexpr const char *CUE = "Specify an attribute";
constexpr const char *TITLE = "Attribute Filter";
constexpr const char *ERROR_TITLE = "Message";
constexpr const char *NO_TITLE = "No title has been entered";
constexpr const char *BAD_LOW_DATE = "Invalid Low Date Value";
constexpr const char *BAD_LAST_DATE = "Invalid Last Date Value";
constexpr const char *UNKNOWN_TYPE = "Selected type of Attribute not found \n";
// The date form the fields show and take: day, month name, year.
constexpr const char *DATE_FORMAT = "%d-%b-%Y";
// timegm's seconds are split by this into a whole day count and the second within that day; for
// example 90061 seconds gives day 1 and second 3661.
constexpr int SECONDS_PER_DAY = 24 * 60 * 60;

// The option menu writes the index of the chosen label into the type field, which TYPE_FIELDS and
// add_entry then read, so the three must list the types in the same order.
constexpr const char *TYPE_LABELS[ATTRIBUTE_TYPE_COUNT] = {"Integer", "Floating",  "Date/Time",
                                                           "Null",    "String",    "Reference"};

// The value fields each type reads.
struct type_fields_s {
  int low;
  int high;
};
// A pair of -1 matches no item, so Null and Reference leave every value field insensitive.
constexpr type_fields_s TYPE_FIELDS[ATTRIBUTE_TYPE_COUNT] = {
    {ATTR_LOW_INTEGER, ATTR_HIGH_INTEGER}, {ATTR_LOW_REAL, ATTR_HIGH_REAL}, {ATTR_LOW_DATE, ATTR_LAST_DATE},
    {-1, -1},                              {ATTR_LOW_STRING, ATTR_HIGH_STRING}, {-1, -1}};
// show_type_fields turns on or off only the items listed here.
constexpr int VALUE_FIELDS[] = {ATTR_LOW_INTEGER, ATTR_HIGH_INTEGER, ATTR_LOW_REAL,   ATTR_HIGH_REAL,
                                ATTR_LOW_STRING,  ATTR_HIGH_STRING,  ATTR_LOW_DATE, ATTR_LAST_DATE};

// Each form keeps its own fields, so each shows what it last showed. dates_filled limits
// fill_dates_once to one run per session. persistent_open tells whether persistent_dialog holds a
// live dialog.
struct state_s {
  attribute_fields_s modal;
  attribute_fields_s persistent;
  bool dates_filled = false;
  bool persistent_open = false;
  DLG_cb_data_s persistent_dialog{};
  // The record the modal dialog adds entries to while it runs.
  SEL_attribute_s *modal_record = nullptr;
};
state_s s;
// The session registration puts every field back to its default on reset.
const kvui::session_registration reg{"attribute filter dialog", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// snprintf cuts the text to ATTRIBUTE_TEXT_SIZE - 1 characters and always ends it with a null, so
// `to` must hold at least ATTRIBUTE_TEXT_SIZE bytes.
void copy_text(char *to, const std::string &text) {
  std::snprintf(to, ATTRIBUTE_TEXT_SIZE, "%s", text.c_str());
}

// Dates as the user types them, to the model's day and second of the day.
bool parse_date(const char *text, int comp[2]) {
  std::tm when{};
  // The whole text must match the format: a null text, a mismatch or trailing characters all fail.
  const char *end = text != nullptr ? strptime(text, DATE_FORMAT, &when) : nullptr;
  if (end == nullptr || *end != '\0')
    return false;
  std::tm checked = when;
  // timegm reads the fields as UTC and ignores daylight saving, so the result is a plain count
  // from the epoch.
  checked.tm_isdst = 0;
  const std::time_t seconds = timegm(&checked);
  // A day the calendar does not have (31-Feb) comes back as another day.
  if (seconds == static_cast<std::time_t>(-1) || checked.tm_mday != when.tm_mday || checked.tm_mon != when.tm_mon)
    return false;
  comp[0] = static_cast<int>(seconds / SECONDS_PER_DAY);
  comp[1] = static_cast<int>(seconds % SECONDS_PER_DAY);
  return true;
}

// One line of text shown in a message box with the error style.
void error_box(const char *text) {
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  const char *lines[] = {text};
  MT_create_message_dialog(ERROR_TITLE, lines, 1, false, ERROR_MB, nullptr, &attr);
}

// ---- Adding an entry: the title already in its list updates that entry ----

template <typename Node> Node *find(Node *list, const char *title) {
  // Returns the first node whose title equals `title`; nodes without a title are skipped.
  for (Node *node = list; node != nullptr; node = node->next)
    if (node->title != nullptr && std::strcmp(node->title, title) == 0)
      return node;
  return nullptr;
}

// When the title is already in the list, its node is returned to be overwritten in place.
// Otherwise a zero-filled node is pushed at the head, so newer titles come first and its value
// fields start as zero or null.
template <typename Node> Node *front(Node **list, const char *title) {
  if (Node *node = find(*list, title)) {
    SM_free(node->title);
    node->title = SM_string_copy(title);
    return node;
  }
  auto *node = static_cast<Node *>(SM_calloc_persistent(1, sizeof(Node)));
  node->title = SM_string_copy(title);
  node->next = *list;
  *list = node;
  return node;
}

// An empty field is stored as null rather than as an empty copy.
char *text_or_null(const char *text) { return text != nullptr && *text != '\0' ? SM_string_copy(text) : nullptr; }

void add_entry(SEL_attribute_s *record, const attribute_fields_s &f) {
  switch (f.type) {
  case ATTRIBUTE_INTEGER: {
    SEL_int_attr_s *node = front(&record->ints, f.title);
    node->low = f.low_integer;
    node->high = f.high_integer;
    return;
  }
  case ATTRIBUTE_REAL: {
    SEL_real_attr_s *node = front(&record->reals, f.title);
    node->low = f.low_real;
    node->high = f.high_real;
    return;
  }
  case ATTRIBUTE_DATE: {
    // Both stay zero when the range is skipped, so that entry stores zeros for both days and both
    // times.
    int low[2] = {0, 0}, last[2] = {0, 0};
    // Both fields left at today's date give no range.
    const std::string now = today();
    // As soon as either field differs from today, both must parse; one bad date adds no entry.
    if (now != f.low_date || now != f.last_date) {
      if (!parse_date(f.low_date, low)) {
        error_box(BAD_LOW_DATE);
        return;
      }
      if (!parse_date(f.last_date, last)) {
        error_box(BAD_LAST_DATE);
        return;
      }
    }
    SEL_date_attr_s *node = front(&record->dates, f.title);
    node->low_date = low[0];
    node->low_time = low[1];
    node->high_date = last[0];
    node->high_time = last[1];
    return;
  }
  // Null and Reference entries record only the title.
  case ATTRIBUTE_NULL:
    front(&record->exists, f.title);
    return;
  case ATTRIBUTE_STRING: {
    SEL_string_attr_s *node = front(&record->strings, f.title);
    // The strings of an updated entry are freed before they are replaced.
    SM_free(node->low);
    SM_free(node->high);
    node->low = text_or_null(f.low_string);
    node->high = text_or_null(f.high_string);
    return;
  }
  case ATTRIBUTE_REFERENCE:
    front(&record->users, f.title);
    return;
  default:
    // Outside checking an unknown type adds nothing and reports nothing.
    if (kvui::checking())
      sel::raise_text(SEL_ERR_ATTRIBUTE_KIND, UNKNOWN_TYPE);
  }
}

// ---- The dialog ------------------------------------------------------------------------

int on_type(DLG_cb_data_s *d, void *client, void *call) {
  // The option menu's new index becomes the type, then the value fields are re-enabled to suit it.
  // With no call data the stored type is kept.
  auto *run = static_cast<attribute_run_s *>(client);
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  if (value != nullptr)
    run->fields->type = value->integer_value;
  show_type_fields(d, *run->fields, true);
  return 0;
}

// Apply adds the entry and returns focus to the title, ready for the next entry.
int on_apply(DLG_cb_data_s *d, void *client, void *) {
  auto *run = static_cast<attribute_run_s *>(client);
  add_attribute_entry(d, *run);
  mtSetFocusToItem(d, ATTR_TITLE);
  return 0;
}

// A refused entry (no title or no record) returns 0 and skips after_ok; a stored one returns 1.
int on_ok(DLG_cb_data_s *d, void *client, void *) {
  auto *run = static_cast<attribute_run_s *>(client);
  if (!add_attribute_entry(d, *run))
    return 0;
  if (run->after_ok != nullptr)
    run->after_ok();
  return 1;
}

// Once the dialog is built, the fields' sensitivity is set from the remembered type before the
// user acts.
int on_post(DLG_cb_data_s *d, void *client, void *) {
  auto *run = static_cast<attribute_run_s *>(client);
  show_type_fields(d, *run->fields, true);
  if (run->after_post != nullptr)
    run->after_post(d);
  return 0;
}

} // namespace

// Local time in DATE_FORMAT, the same form parse_date reads and add_entry compares against.
std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[ATTRIBUTE_TEXT_SIZE] = {};
  std::strftime(text, sizeof text, DATE_FORMAT, &local);
  return text;
}

attribute_fields_s &modal_attribute_fields() { return s.modal; }
// Only the type and index are copied, so the handle stays usable after the caller's struct is
// gone; a null dialog marks the form as closed.
void set_persistent_attribute_dialog(DLG_cb_data_s *dialog) {
  s.persistent_open = dialog != nullptr;
  if (dialog != nullptr)
    s.persistent_dialog = DLG_cb_data_s{dialog->type, dialog->index, nullptr};
}
DLG_cb_data_s *persistent_attribute_dialog() { return s.persistent_open ? &s.persistent_dialog : nullptr; }
attribute_fields_s &persistent_attribute_fields() { return s.persistent; }

// Both forms start with today in both date fields, which add_entry treats as no date range.
void fill_dates_once() {
  if (s.dates_filled)
    return;
  s.dates_filled = true;
  const std::string now = today();
  for (attribute_fields_s *f : {&s.modal, &s.persistent}) {
    copy_text(f->low_date, now);
    copy_text(f->last_date, now);
  }
}

void show_type_fields(DLG_cb_data_s *d, const attribute_fields_s &f, bool enabled) {
  // `known` keeps an out-of-range type from indexing TYPE_FIELDS; with `enabled` false every value
  // field is turned off.
  const bool known = f.type >= 0 && f.type < ATTRIBUTE_TYPE_COUNT;
  for (int item : VALUE_FIELDS) {
    const bool on = enabled && known && (TYPE_FIELDS[f.type].low == item || TYPE_FIELDS[f.type].high == item);
    mtChangeItemSensitivity(d, item, on ? 1 : 0);
  }
}

bool add_attribute_entry(DLG_cb_data_s *d, attribute_run_s &run) {
  // The fields as the user left them, into their variables.
  for (int item = ATTR_TYPE; item < ATTR_FIELDS_END; ++item) {
    KVUI_value_cb_s value{};
    // The answer is discarded; asking is what stores each item's value in the variable that
    // build_attribute_items bound to it.
    mtAskItemValue(d, item, &value);
  }
  attribute_fields_s &f = *run.fields;
  if (f.title[0] == '\0') {
    error_box(NO_TITLE);
    return false;
  }
  // The record is asked for on each entry; when it is null the entry is refused without a message.
  SEL_attribute_s *record = run.record();
  if (record == nullptr)
    return false;
  add_entry(record, f);
  if (run.after_add != nullptr)
    run.after_add();
  return true;
}

// `items` must hold tail + ATTR_TAIL_COUNT entries, and Apply, OK and the post constructor sit at
// fixed offsets after `tail`. The items point straight into run.fields and at `run`, so both must
// outlive the dialog.
void build_attribute_items(attribute_run_s &run, MT_item_s *items, MT_options_s *types, int tail) {
  attribute_fields_s &f = *run.fields;
  for (int i = 0; i < tail + ATTR_TAIL_COUNT; ++i)
    MT_initialize_item(&items[i]);
  MT_init_options_def(types);
  types->num_options = ATTRIBUTE_TYPE_COUNT;
  types->labels = TYPE_LABELS;
  const auto at = [&](int index, MT_TYPE type, const char *label, void *data) -> MT_item_s & {
    items[index].type = type;
    items[index].label = label;
    items[index].data = data;
    return items[index];
  };
  MT_item_s &type = at(ATTR_TYPE, MT_OPTION_MENU, "Attribute Type", &f.type);
  type.options = types;
  // Being hot lets on_type run on each change of type rather than only when the dialog ends.
  type.is_hot = 1;
  on(type, KVUI_ACTIVATE_REASON, on_type, &run);
  at(ATTR_TITLE, MT_STRING, "Title", f.title);
  at(ATTR_LOW_INTEGER, MT_INTEGER, "Low Integer Value", &f.low_integer);
  at(ATTR_HIGH_INTEGER, MT_INTEGER, "High Integer Value", &f.high_integer);
  at(ATTR_LOW_REAL, MT_REAL, "Low Real Value", &f.low_real);
  at(ATTR_HIGH_REAL, MT_REAL, "High Real Value", &f.high_real);
  at(ATTR_LOW_STRING, MT_STRING, "Low String Value", f.low_string);
  at(ATTR_HIGH_STRING, MT_STRING, "High String  Value", f.high_string);
  at(ATTR_LOW_DATE, MT_STRING, "Low Date Value", f.low_date);
  at(ATTR_LAST_DATE, MT_STRING, "Last Date Value", f.last_date);
  MT_item_s &apply = at(tail + ATTR_APPLY_OFFSET, MT_APPLY, nullptr, nullptr);
  apply.proc1 = on_apply;
  apply.data1 = &run;
  MT_add_ok_proc(&items[tail + ATTR_OK_OFFSET], on_ok, &run);
  MT_item_s &post = at(tail + ATTR_POST_OFFSET, MT_DIALOG_POST_CONSTRUCTOR, nullptr, nullptr);
  post.proc1 = on_post;
  post.data1 = &run;
}

const char *attribute_filter_cue() { return CUE; }
const char *attribute_filter_title() { return TITLE; }

// `run` lives on the stack for the length of the modal call.
int run_attribute_filter_dialog(SEL_attribute_s *record) {
  fill_dates_once();
  attribute_run_s run;
  run.fields = &s.modal;
  // Asked at each entry: a selection that ends meanwhile takes the record.
  s.modal_record = record;
  // Clearing the record when the dialog returns means no later call reaches a record that is no
  // longer current.
  const kvui::on_exit forget([] { s.modal_record = nullptr; });
  // The lambda reads s.modal_record at each call, so SEL_clear_attribute_filter_data, called while
  // the dialog runs, stops later entries.
  run.record = [] { return s.modal_record; };
  constexpr int COUNT = ATTR_FIELDS_END + ATTR_TAIL_COUNT;
  MT_item_s items[COUNT];
  MT_options_s types;
  build_attribute_items(run, items, &types, ATTR_FIELDS_END);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.relaxed = true;
  return mtDialogExtended(CUE, TITLE, COUNT, items, &attributes);
}

} // namespace sel::dialogs

// Entries that the modal dialog makes after this find no record and are refused.
void SEL_clear_attribute_filter_data() {
  // The persistent dialog asks the persistent context for its record at
  // each entry, so only the modal dialog's record is held here.
  sel::dialogs::s.modal_record = nullptr;
}

// A false flag frees the current context's attribute search lists. In both cases the persistent
// dialog's reset button, when that dialog is open, follows the flag.
void SEL_set_attribute_filter_reset(bool flag) {
  using namespace sel::dialogs;
  if (!flag) {
    if (KVUI_selection_s *context = SEL_ask_current_selection_context())
      SEL_free_attr_search_lists(context->full_filter.attributes);
  }
  if (DLG_cb_data_s *d = persistent_attribute_dialog())
    mtChangeItemSensitivity(d, ATTR_RESET, flag ? 1 : 0);
}
