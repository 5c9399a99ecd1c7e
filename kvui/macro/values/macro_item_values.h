// Item value lines shared by the value hooks and the readers of item
// lines: the descriptor-code table, one recorded value parsed by its form,
// and the reading of one ASK_ITEM line against a live item.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct KVUI_descriptor_s;
struct KVUI_value_cb_s;

// How a value is written in a line.
enum MACRO_value_form_t : int {
  MACRO_FORM_NONE = 0,
  MACRO_FORM_INTEGER = 1,
  MACRO_FORM_REAL = 2,
  MACRO_FORM_STRING = 3,
  MACRO_FORM_MULTI_LINE = 4,
  MACRO_FORM_LIST_COUNT = 5,
  MACRO_FORM_STEPS = 6,
  MACRO_FORM_OPTION_TOGGLE = 7,
};

// Answers of MACRO_read_ask_item.
enum MACRO_read_item_t : int {
  MACRO_ITEM_SKIPPED = 1,
  MACRO_ITEM_ACCEPTED = 2,
  MACRO_ITEM_FAILED = 3,
};

// What MACRO_read_ask_item expects of the value.
enum MACRO_read_mode_t : int {
  MACRO_READ_INTEGER = 0,
  MACRO_READ_REAL = 1,
  MACRO_READ_TEXT = 2,
};

// One recorded value, in the form its type writes.
struct MACRO_item_value_s {
  MACRO_value_form_t form = MACRO_FORM_NONE;
  std::int32_t integer = 0;
  double real = 0.0;
  std::string text;
  std::vector<std::string> lines; // multi-line text
  std::int32_t option = 0;        // option toggle
  bool toggle = false;
};

// The LINE/SUB_LINE group of each of `count` lines of a multi-line value;
// false after a syntax error (reported); a file that ends first keeps the
// lines read so far (with a warning).
bool MACRO__read_multi_line_parts(int count, std::vector<std::string> *lines);

// Reads the next line as the item's ASK_ITEM line.
MACRO_read_item_t MACRO_read_ask_item(KVUI_descriptor_s *item, MACRO_item_value_s *value,
                                      MACRO_read_mode_t mode);
// Parses a recorded value text by the form of the type; false when it
// does not read.
bool MACRO_parse_item_value(int type, const char *text, int max_length, MACRO_item_value_s *value,
                            MACRO_value_form_t *form);
// Puts the value record into the item, with recording of values held off.
void MACRO_apply_item_value(KVUI_value_cb_s *value, KVUI_descriptor_s *item);

// The descriptor-code table's view of a type: kind 0 value item, 1 list
// item, 2 not recorded (also for a type the table does not hold, which is
// reported).
int MACRO__ask_desc_kind(int type);
// The type whose code holds the text ("BLO" finds "BLO "); -1 when none.
int MACRO__type_of_code(const char *code);
// The prefix of value lines ("ASK_", or the block's while an item block
// is written or played).
void MACRO__set_item_prefix(const char *prefix);

// Item blocks: every recordable item of a dialog as one block of value
// lines with the prefix "BEG_", "END_", "APP_" or "USE_".
void MACRO_record_item_block(int dialog, const char *prefix);
bool MACRO_play_item_block(int dialog, const char *prefix, bool run_callbacks);

// The list lines that follow a list item's value line in an item block.
struct MACRO_list_data_s;
bool MACRO_read_list_lines(int type, int count, MACRO_list_data_s *list);

namespace kvui::macro {
// Consumes an item line the macro does not apply; an MTXT line of a file
// of version 7 or later takes its LINE and SUB_LINE lines with it.
void skip_item_value_line();
} // namespace kvui::macro
