// Temporary data of a view sequence (graphics that are drawn over a view and
// are not part of the model). These belong to the graphics-device library;
// the headless stand-in keeps them beside the display services that use
// them.
#pragma once
#include <vector>

// Opens the view sequence's temporary data for appending, in `mode`.
void CGPAppendToTempData(int view_sequence, int mode);
// Closes the temporary data opened last.
void CGPCloseTempData();

// Test support: the calls in the order they were made.
struct CGP_temp_data_call_s {
  enum kind_t { APPEND, CLOSE } kind;
  int view_sequence; // APPEND only
  int mode;          // APPEND only
  bool operator==(const CGP_temp_data_call_s &) const = default;
};
const std::vector<CGP_temp_data_call_s> &CGP__ask_temp_data_calls();
void CGP__reset_for_tests();
