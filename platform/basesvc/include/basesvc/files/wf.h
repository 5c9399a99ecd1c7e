// Working arrays of the system services: named, growable arrays of
// integers and doubles, identified by a handle, into which callers append
// values in order. A work file is such an array opened by name, whose
// entries (a value and a text each) a writer appends and a reader takes
// back one by one, and which a legacy listing window may show.
#pragma once
#include <string>
#include <vector>

// One value of a working array: an integer or a double, in the order written.
struct WF_value_s {
  bool is_integer = false;
  double value = 0;
};

// Makes a new, empty working array; answers its handle (1 or more).
int WF_create_array(const char *name);
// Deletes a working array; false for an unknown handle.
bool WF_delete_array(int handle);
// Whether a handle names a working array.
bool WF_array_exists(int handle);
// Rewinds an array: it holds nothing afterwards. False for an unknown handle.
bool wf243(int handle);
// Appends an integer / a double. False for an unknown handle.
bool wf222(int handle, int value);
bool wf223(int handle, double value);
// Stores a point (three doubles) as point number `index` (from 1): at
// places 3 * (index - 1) to 3 * index - 1, growing the array with zeros as
// needed. False for an unknown handle or an index below 1.
bool wf228(int handle, int index, const double point[3]);
// What an array holds (empty for an unknown handle).
std::vector<WF_value_s> WF_ask_values(int handle);
// Opens the work file of a name (blanks count), empty: a file of that name
// already open is emptied and keeps its handle. `kind` and `option` say
// what the caller keeps in it (kept, not read). Answers the handle (1 or
// more).
int wf101(const char *name, int kind, int option);
// Closes a work file (or any array), taking down a legacy window that
// lists it: false for an unknown handle.
bool wf131(int handle);
// Legacy listing windows, numbered by their owners, each listing one work
// file. Lists the work file in the window (replacing what it listed):
// false for an unknown handle.
bool WF_list_in_window(int window, int handle);
// The handle of the work file the window lists, 0 when it is not open.
int wf140(int window);
// Takes the window down (its work file stays open): false when it was not
// open.
bool wf120(int window);
// Appends an entry: a value and its text. False for an unknown handle.
bool WF_append_entry(int handle, int value, const char *text);
// The next unread entry (entries in the order appended): false for an
// unknown handle or when every entry has been read. Emptying the file
// starts the reading again.
bool wf214(int handle, int *value, std::string *text);
// The number of arrays alive (session checks).
int WF_ask_array_count();
// Deletes every array (session reset).
void WF__reset_for_tests();
