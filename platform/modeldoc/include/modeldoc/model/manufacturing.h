// The part's manufacturing lists as the manufacturing library keeps them:
// library entries, operations, post sets, parameter sets and tools, each a
// value and a name under a list kind and, for operations, sets and tools,
// the type they are of (a second and a third kind). A model file gives one
// entry a line:
//   manufacturing <list kind> <second kind> <third kind> <value> <name>
// kinds whole numbers from 0 to MFG_KIND_MAX, the value a 32-bit whole
// number, the name one word of at most MFG_NAME_MAX characters without '*'.
#pragma once

inline constexpr int MFG_KIND_MAX = 9999;
inline constexpr int MFG_NAME_MAX = 31;

// List kinds whose entries are of a type (the second and third kinds).
inline constexpr int MFG_LIST_OPERATIONS = 100;
inline constexpr int MFG_LIST_SETS = 107;
inline constexpr int MFG_LIST_TOOLS = 109;

// Statuses of um081b.
inline constexpr int MFG_STATUS_LISTED = 0;
inline constexpr int MFG_STATUS_NONE_IN_PART = 1;
inline constexpr int MFG_STATUS_NONE_OF_TYPE = 2;

// Appends to the work file (WF_append_entry) the value and name of every
// entry of the list kind, in the order the model file gives them; for
// operations, sets and tools only those whose second and third kinds are
// the ones asked. Answers MFG_STATUS_LISTED when it listed any;
// MFG_STATUS_NONE_OF_TYPE when the part has entries of the list kind but
// none of that type; MFG_STATUS_NONE_IN_PART otherwise (an unknown work
// file too).
int um081b(int work_file, int list_kind, int second_kind, int third_kind);
