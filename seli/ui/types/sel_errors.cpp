// The selection error messages: the table the error decoder looks codes of
// the selection range up in, and the texts the selection model raises
// with, which stand before the table.
#include <iterator>

#include "basesvc/errors/error.h"
#include "basesvc/errors/error_table.h"
#include <kvui/sel.h>
#include <kvui/sel_ui.h>

namespace {

constexpr int FIRST_CODE = 930000;
constexpr int CODE_RANGE = 5000;

// The messages as the selection system has always shown them, misspelling
// of 930016 included: logs and scripts match on these texts.
constexpr ERROR_table_row_s TABLE[] = {
    {930000, "Detail type information unavailable"},
    {930001, "Memory not allocated for additional selections"},
    {930002, "Selected object corrupted"},
    {930003, "Selection data corrupted"},
    {930004, "Selected object not in list"},
    {930005, "Memory not allocated for selected object"},
    {930006, "Selection data corrupted"},
    {930007, "Memory not allocated for selected object"},
    {930008, "Selection list corrupted"},
    {930009, "Selection list corrupted"},
    {930010, "Memory not allocated for selected object"},
    {930011, "Selection data corrupted"},
    {930012, "Memory not allocated for selected object"},
    {930013, "Invalid face code"},
    {930014, "Invalid edge code"},
    {930015, "Invalid face code"},
    {930016, "Invlaid edge code"},
    {930017, "Scope data corrupted"},
    {930018, "Selection scope stack not allocated"},
    {930019, "Selection scope stack empty"},
    {930020, "Invalid face code"},
    {930021, "Invalid edge code"},
    {930022, "No memory allocated for selection data"},
    {930023, "Invalid entity subtype found"},
    {930024, "Unable to allocate memory for selection"},
    {930025, "Unable to free allocated memory"},
    {930026, "Invalid transform for face selection"},
    {0, nullptr},
};

const char *decode(int code) { return ERROR_decode_in_table(TABLE, code); }

} // namespace

void SEL_register_error_table() {
  ERROR_register_decoder_fn(FIRST_CODE, FIRST_CODE + CODE_RANGE - 1, decode);
  // Texts whose arguments are known only when raised are registered then;
  // these the list and scope code raise as they stand.
  static const struct {
    int code;
    const char *text;
  } raised[] = {
      {SEL_ERR_LIST_FULL, "Not enough memory allocated for selected objects!"},
      {SEL_ERR_HEAD_NULL, "NULL selection data sent to SEL_find_head_of_list"},
      {SEL_ERR_HEAD_CORRUPT, "Corrupt selection list found in SEL_find_head_of_list"},
      {SEL_ERR_NEXT_NULL, "NULL selection list sent to SEL_find_next_in_list"},
      {SEL_ERR_TAIL_NULL, "NULL selection list sent to SEL_find_tail_of_list"},
      {SEL_ERR_FIND_NULL, "NULL selection list sent to SEL_find_in_list"},
      {SEL_ERR_SCOPE_NOT_VALID, "Selection scope not valid"},
      {SEL_ERR_SCOPE_STACK_FULL, "Selection scope stack not large enough"},
      {SEL_ERR_SET_DEFAULTS_NULL, "NULL selection structure sent to SEL_set_defaults"},
  };
  for (const auto &entry : raised)
    ERROR_register_message(entry.code, entry.text);
}
