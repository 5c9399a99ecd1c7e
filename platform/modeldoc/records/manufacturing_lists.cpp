// The part's manufacturing lists: read from the model file, listed into a
// work file for the legacy list menu.
#include "manufacturing_lists_internal.h"

#include <cstdint>

#include "basesvc/files/wf.h"
#include "modeldoc/model/manufacturing.h"
#include "reader_words.h"

namespace mfglists {
namespace {

// The first word of every manufacturing line. is_statement lets the caller route such lines to
// read.
constexpr std::string_view KEYWORD = "manufacturing";
// Keyword, list kind, second kind, third kind, value and name.
constexpr std::size_t WORD_COUNT = 6;
constexpr const char *MALFORMED = "a manufacturing entry needs a list kind, a second and a third kind (0 to 9999), "
                                  "a value and a name of at most 31 characters without '*'";

// A whole number from 0 to MFG_KIND_MAX, as model_words::exact_number reads it. *out may be
// written even when the range check then fails.
bool kind(std::string_view text, int *out) {
  return model_words::exact_number(text, out) && *out >= 0 && *out <= MFG_KIND_MAX;
}

// Non-empty, at most MFG_NAME_MAX characters, and no '*'.
bool name(std::string_view text) {
  return !text.empty() && text.size() <= static_cast<std::size_t>(MFG_NAME_MAX) &&
         text.find('*') == std::string_view::npos;
}

// Operations, sets and tools are listed by type.
bool listed_by_type(int list_kind) {
  return list_kind == MFG_LIST_OPERATIONS || list_kind == MFG_LIST_SETS || list_kind == MFG_LIST_TOOLS;
}

} // namespace

bool is_statement(std::string_view keyword) { return keyword == KEYWORD; }

// Every word is checked before anything is stored, so a failing line leaves the store unchanged.
// Repeated identical lines are all kept.
std::string read(store_s &store, const std::vector<std::string_view> &w) {
  entry_s entry;
  if (w.size() != WORD_COUNT || !kind(w[1], &entry.list_kind) || !kind(w[2], &entry.second_kind) ||
      !kind(w[3], &entry.third_kind) || !model_words::exact_number(w[4], &entry.value) || !name(w[5]))
    return MALFORMED;
  entry.name = w[5];
  store.entries.push_back(std::move(entry));
  return {};
}

} // namespace mfglists

// Returns MFG_STATUS_NONE_IN_PART when the work file array is missing or no entry has list_kind.
// For operations, sets and tools, only entries whose second and third kinds match are appended.
// Returns MFG_STATUS_LISTED once any append succeeds, and MFG_STATUS_NONE_OF_TYPE when the kind
// exists but nothing was listed.
int um081b(int work_file, int list_kind, int second_kind, int third_kind) {
  if (!WF_array_exists(work_file))
    return MFG_STATUS_NONE_IN_PART;
  bool of_kind = false, listed = false;
  for (const mfglists::entry_s &e : mfglists::current().entries) {
    if (e.list_kind != list_kind)
      continue;
    of_kind = true;
    if (mfglists::listed_by_type(list_kind) && (e.second_kind != second_kind || e.third_kind != third_kind))
      continue;
    // The append is evaluated before `listed`, so it is attempted for every matching entry even
    // after one succeeded.
    listed = WF_append_entry(work_file, e.value, e.name.c_str()) || listed;
  }
  if (listed)
    return MFG_STATUS_LISTED;
  return of_kind ? MFG_STATUS_NONE_OF_TYPE : MFG_STATUS_NONE_IN_PART;
}
