// The listing device of the system services: its own listing calls
// (listUIprintf, listUIsaveListing) reach the user interface's listing
// window through the procedures the interface hands over.
#pragma once
#include <cstdarg>

struct UISTUBS_list_device_procs_s {
  int (*write)(const char *text, int length);   // adds the text as lines
  int (*write_text)(const void *text);          // an international text
  void (*close)();                              // what listUIclear reaches
  void (*hide)();
  void (*open)(void *a, void *b, void *c);
  int (*save)(const char *file);                // writes the window's text to a file
  void (*scroll_up)();
};
// Null forgets them.
void UISTUBS_set_list_device_procs(const UISTUBS_list_device_procs_s *procs);
bool UISTUBS_ask_list_device_procs(UISTUBS_list_device_procs_s *out);

// Status of the calls below without a listing device.
inline constexpr int UISTUBS_NO_LIST_DEVICE = 1555020;
// Longest formatted text; longer ones are cut.
inline constexpr int UISTUBS_PRINTF_SIZE = 5000;
int listUIprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Ends the listing through the interface's third procedure; answers 0, or
// UISTUBS_NO_LIST_DEVICE without one.
int listUIclear();
// Saves the listing to a file; answers 0 or the failure's status.
int listUIsaveListing(const char *file);
