// A module's table of error texts, looked up by its decoder.
#pragma once

// One row of a module's table of error texts; a row with a null text ends it.
struct ERROR_table_row_s {
  int code;
  const char *text;
};
// The text of a code in a module's table, or null when the table has none.
const char *ERROR_decode_in_table(const ERROR_table_row_s *table, int code);
