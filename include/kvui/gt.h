// The legacy terminal-style routines: one blocking call each, all arguments
// by reference, texts as counted messages.
#pragma once
#include <cstdint>

// A counted message: `length` characters, not zero-terminated, in which '*'
// separates lines or menu entries.
struct C_MSG_PTR {
  std::int32_t length;
  const char *text;
};

// The caller's "response" output.
enum GT_response_t : int {
  GT_RESPONSE_BACK = 1,
  GT_RESPONSE_CANCEL = 2,
  GT_RESPONSE_OK_UNCHANGED = 3,
  GT_RESPONSE_ALTERNATE = 4,
  GT_RESPONSE_CHANGED = 5,
};
