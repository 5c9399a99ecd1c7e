// The fields and items of the "Attribute Filter" dialog, shared by its
// modal and persistent forms.
#pragma once
#include <functional>
#include <string>

#include <kvui/mt.h>
#include <kvui/sel.h>

namespace sel::dialogs {

enum attribute_type_t : int {
  ATTRIBUTE_INTEGER,
  ATTRIBUTE_REAL,
  ATTRIBUTE_DATE,
  ATTRIBUTE_NULL,
  ATTRIBUTE_STRING,
  ATTRIBUTE_REFERENCE,
  ATTRIBUTE_TYPE_COUNT
};

// The items by index; the persistent form adds its Reset as item 10.
enum attribute_item_t : int {
  ATTR_TYPE,
  ATTR_TITLE,
  ATTR_LOW_INTEGER,
  ATTR_HIGH_INTEGER,
  ATTR_LOW_REAL,
  ATTR_HIGH_REAL,
  ATTR_LOW_STRING,
  ATTR_HIGH_STRING,
  ATTR_LOW_DATE,
  ATTR_LAST_DATE,
  ATTR_FIELDS_END,
  ATTR_RESET = ATTR_FIELDS_END,
};
// After the fields (and the Reset): Apply, OK and the post-constructor.
inline constexpr int ATTR_APPLY_OFFSET = 0;
inline constexpr int ATTR_OK_OFFSET = 1;
inline constexpr int ATTR_POST_OFFSET = 2;
inline constexpr int ATTR_TAIL_COUNT = 3;

// The toolkit's text fields hold 132 characters.
inline constexpr int ATTRIBUTE_TEXT_SIZE = 133;

// What the user typed, kept between openings.
struct attribute_fields_s {
  int type = ATTRIBUTE_INTEGER;
  char title[ATTRIBUTE_TEXT_SIZE] = {};
  int low_integer = 0, high_integer = 0;
  double low_real = 0, high_real = 0;
  char low_string[ATTRIBUTE_TEXT_SIZE] = {};
  char high_string[ATTRIBUTE_TEXT_SIZE] = {};
  char low_date[ATTRIBUTE_TEXT_SIZE] = {};
  char last_date[ATTRIBUTE_TEXT_SIZE] = {};
};

// One dialog's run: its fields, the record entries go to (asked when an
// entry is added) and what the form does after set-up and after an entry.
struct attribute_run_s {
  attribute_fields_s *fields = nullptr;
  std::function<SEL_attribute_s *()> record;
  std::function<void(DLG_cb_data_s *)> after_post;
  std::function<void()> after_add;
  std::function<void()> after_ok;
};

// The persistent form while it is up (null otherwise), for the Reset
// button that the filter-changed bit drives.
void set_persistent_attribute_dialog(DLG_cb_data_s *dialog);
DLG_cb_data_s *persistent_attribute_dialog();

attribute_fields_s &modal_attribute_fields();
attribute_fields_s &persistent_attribute_fields();
// Today's date as the date fields show it; both forms' date fields start
// with it, once per session.
std::string today();
void fill_dates_once();
// Only the type's value fields are sensitive (none when disabled).
void show_type_fields(DLG_cb_data_s *dialog, const attribute_fields_s &fields, bool enabled);
// Reads the fields and adds the entry: false when refused (no title, a
// date that is no date) or there is no record.
bool add_attribute_entry(DLG_cb_data_s *dialog, attribute_run_s &run);
// Fills items 0 to 9 and, from `tail`, Apply, OK and the post-constructor.
void build_attribute_items(attribute_run_s &run, MT_item_s *items, MT_options_s *types, int tail);
const char *attribute_filter_cue();
const char *attribute_filter_title();

} // namespace sel::dialogs
