// The work part's layer states and layer categories.
#include "layers_internal.h"

#include <algorithm>
#include <charconv>

namespace modeldoc {
namespace {

// Longest category name read_layer_statement accepts; a longer name refuses the whole line.
constexpr std::size_t CATEGORY_NAME_MAX = 128;
// Categories per table. This limit is checked before the duplicate-name scan, so that scan never
// walks more than this many entries.
constexpr std::size_t CATEGORIES_MAX = 1024;

// Maps a state word of a "layer" line to the state stored in the table. Matching is exact and
// case-sensitive, and the first match in STATE_WORDS wins.
struct state_word_s {
  const char *word;
  int state;
};
constexpr state_word_s STATE_WORDS[] = {{"hidden", LAYER_STATE_HIDDEN},
                                        {"visible", LAYER_STATE_VISIBLE},
                                        {"selectable", LAYER_STATE_SELECTABLE},
                                        {"work", LAYER_STATE_WORK}};

// Succeeds only if std::from_chars consumes the whole text as a long. Empty text fails. So does a
// trailing character, as "12x" stops at 'x'. A value too large for long fails with ec set. Spaces
// and a leading '+' are not accepted. A leading '-' is accepted.
bool whole_number(std::string_view text, long *out) {
  if (text.empty())
    return false;
  const char *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc{} && ptr == end;
}

// A whole number inside LAYER_FIRST..LAYER_LAST. *out is written only on success.
bool layer_number(std::string_view text, int *out) {
  long n = 0;
  if (!whole_number(text, &n) || n < LAYER_FIRST || n > LAYER_LAST)
    return false;
  *out = static_cast<int>(n);
  return true;
}

// "1,5-7" into layers, each once, in order of first mention.
bool layer_list(std::string_view text, std::vector<int> *layers) {
  // Indexed by layer number itself, hence the size LAYER_LAST + 1. It drops repeats across items:
  // "1,5-7,6" gives 1, 5, 6, 7.
  bool seen[LAYER_LAST + 1] = {};
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    // Without a comma the rest is the last item, so the loop ends. A trailing comma ("1,") ends
    // the loop cleanly. An empty item in the middle ("1,,2") fails in layer_number.
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    const auto dash = item.find('-');
    int first = 0, last = 0;
    // A plain number counts as the one-layer range n-n. A range must have first <= last, so "7-3"
    // is refused.
    if (dash == std::string_view::npos) {
      if (!layer_number(item, &first))
        return false;
      last = first;
    } else if (!layer_number(item.substr(0, dash), &first) ||
               !layer_number(item.substr(dash + 1), &last) || first > last) {
      return false;
    }
    for (int n = first; n <= last; ++n)
      if (!seen[n]) {
        seen[n] = true;
        layers->push_back(n);
      }
  }
  // Layers are appended to *layers. An empty input such as "" adds nothing and fails.
  return !layers->empty();
}

} // namespace

// Every layer starts selectable, and index 0 starts as the work layer. read_layer_statement stores
// layer n at index n - 1, so index 0 is layer number 1.
layer_table_s::layer_table_s() {
  std::fill(std::begin(states), std::end(states), LAYER_STATE_SELECTABLE);
  states[0] = LAYER_STATE_WORK;
}

// w must hold at least one word. Any first word other than "layer" is read as a category line.
std::string read_layer_statement(layer_table_s &table, const std::vector<std::string_view> &w) {
  if (w[0] == "layer") {
    int n = 0;
    if (w.size() != 3 || !layer_number(w[1], &n))
      return "a layer needs a number from 1 to 256 and a state";
    for (const state_word_s &s : STATE_WORDS)
      if (w[2] == s.word) {
        // A part has one work layer: naming another moves it there, and the
        // old one stays selectable.
        if (s.state == LAYER_STATE_WORK)
          std::replace(std::begin(table.states), std::end(table.states), LAYER_STATE_WORK,
                       LAYER_STATE_SELECTABLE);
        // Layer numbers count from 1, so layer n is stored at index n - 1.
        table.states[n - 1] = s.state;
        return {};
      }
    // On an unknown state word the table is left unchanged, including the work layer.
    return "unknown layer state \"" + std::string(w[2]) + "\"";
  }
  // A category line is exactly keyword, name and layer list. The name may hold any characters up
  // to the length limit.
  if (w.size() != 3 || w[1].size() > CATEGORY_NAME_MAX)
    return "a category needs a name of at most 128 characters and its layers";
  if (table.categories.size() >= CATEGORIES_MAX)
    return "too many categories";
  for (const auto &[name, layers] : table.categories)
    if (name == w[1])
      return "category \"" + std::string(w[1]) + "\" is given twice";
  // A failing list leaves the table unchanged, because nothing is added before layer_list
  // succeeds.
  std::vector<int> layers;
  if (!layer_list(w[2], &layers))
    return "bad layers \"" + std::string(w[2]) + "\"";
  // Kept in file order. base_Layer_CreateCategoryList returns names in this order, and
  // base_Layer_AskCategory returns the layers in the order they were first mentioned.
  table.categories.emplace_back(std::string(w[1]), std::move(layers));
  return {};
}

} // namespace modeldoc

using namespace modeldoc;

// Copies all LAYER_LAST states, so the caller's array must hold that many. A null array is
// ignored.
void base_Layer_AskStates(int states[LAYER_LAST]) {
  if (states != nullptr)
    std::copy(std::begin(model_layers().states), std::end(model_layers().states), states);
}

// The name must match exactly. layers may be null to test only whether the category exists; it is
// written only on a match.
bool base_Layer_AskCategory(const char *name, std::vector<int> *layers) {
  if (name == nullptr)
    return false;
  for (const auto &[category, members] : model_layers().categories)
    if (category == name) {
      if (layers != nullptr)
        *layers = members;
      return true;
    }
  return false;
}

// Spaces and tabs are trimmed at both ends. Classification then tries, in order, a single number,
// a range and a category name. Numbers are not checked against the layer range, so "0" and "-3"
// both answer LAYER_STRING_SINGLE.
int base_Layer_EvaluateString(const char *text, long *first, long *last, std::string *category) {
  if (text == nullptr)
    return LAYER_STRING_NONE;
  std::string_view t(text);
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
    t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
    t.remove_suffix(1);
  long a = 0, b = 0;
  if (whole_number(t, &a)) {
    if (first != nullptr)
      *first = a;
    if (last != nullptr)
      *last = a;
    return LAYER_STRING_SINGLE;
  }
  const auto dash = t.find('-', 1); // a leading minus belongs to the number
  // "3-7" gives first 3 and last 7. "7-3" is returned as is, with first > last. "-3-5" splits at
  // the second dash into -3 and 5.
  if (dash != std::string_view::npos && whole_number(t.substr(0, dash), &a) &&
      whole_number(t.substr(dash + 1), &b)) {
    if (first != nullptr)
      *first = a;
    if (last != nullptr)
      *last = b;
    return LAYER_STRING_RANGE;
  }
  // The trimmed view is not null-terminated, so it is copied into a std::string before the lookup.
  if (base_Layer_AskCategory(std::string(t).c_str(), nullptr)) {
    if (category != nullptr)
      *category = std::string(t);
    return LAYER_STRING_CATEGORY;
  }
  return LAYER_STRING_NONE;
}

// Names come back in the order the categories were read.
std::vector<std::string> base_Layer_CreateCategoryList() {
  std::vector<std::string> names;
  for (const auto &[name, layers] : model_layers().categories)
    names.push_back(name);
  return names;
}
