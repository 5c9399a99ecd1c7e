/*
 * Keeps one process-wide table of named arrays, each found by an integer handle. An array holds
 * numeric values and a list of entries, each entry a number with a text. Entries are appended and
 * read back in order through a per-array cursor. Values are appended one at a time, or written as
 * three-value points by position. Window numbers map to the array each one lists, and deleting
 * through wf131 removes those mappings first.
 */
#include "basesvc/files/wf.h"

#include <map>
#include <string>
#include <utility>

namespace {

struct entry_s {
  int value = 0;
  std::string text;
};

struct array_s {
  std::string name;
  std::vector<WF_value_s> values;
  std::vector<entry_s> entries;
  // An index into `entries`: appending leaves it where it is, and only empty_array sets it back to
  // 0.
  std::size_t next_entry = 0; // the next entry wf214 reads
  int kind = 0;
  int option = 0;
};

struct arrays_s {
  std::map<int, array_s> by_handle;
  int last_handle = 0;
  std::map<int, int> window_files; // legacy window number -> the work file it lists
};

// A function-local static, built on the first call, so every function here shares the same table.
arrays_s &arrays() {
  static arrays_s a;
  return a;
}

array_s *find(int handle) {
  auto found = arrays().by_handle.find(handle);
  return found != arrays().by_handle.end() ? &found->second : nullptr;
}

constexpr int POINT_SIZE = 3;

void empty_array(array_s &array) {
  array.values.clear();
  array.entries.clear();
  array.next_entry = 0;
}

} // namespace

int WF_create_array(const char *name) {
  arrays_s &a = arrays();
  // Handles start at 1 and only grow, so 0 never names an array and a deleted handle is not handed
  // out again until the reset for tests.
  const int handle = ++a.last_handle;
  array_s array;
  array.name = name != nullptr ? name : "";
  a.by_handle[handle] = std::move(array);
  return handle;
}

bool WF_delete_array(int handle) { return arrays().by_handle.erase(handle) == 1; }

bool WF_array_exists(int handle) { return find(handle) != nullptr; }

bool wf243(int handle) {
  array_s *array = find(handle);
  if (array == nullptr)
    return false;
  empty_array(*array);
  return true;
}

int wf101(const char *name, int kind, int option) {
  const std::string wanted = name != nullptr ? name : "";
  // The map runs in handle order, so when several arrays share a name the oldest one is emptied
  // and reused; its name stays and its handle is returned.
  for (auto &[handle, array] : arrays().by_handle)
    if (array.name == wanted) {
      empty_array(array);
      array.kind = kind;
      array.option = option;
      return handle;
    }
  const int handle = WF_create_array(wanted.c_str());
  array_s &array = *find(handle);
  array.kind = kind;
  array.option = option;
  return handle;
}

bool wf131(int handle) {
  // Every window listing this array is dropped before it is deleted, so wf140 cannot answer a
  // handle that no longer exists.
  std::erase_if(arrays().window_files, [handle](const auto &shown) { return shown.second == handle; });
  return WF_delete_array(handle);
}

bool WF_list_in_window(int window, int handle) {
  if (find(handle) == nullptr)
    return false;
  // A window lists one array at a time: listing another replaces the earlier one.
  arrays().window_files[window] = handle;
  return true;
}

int wf140(int window) {
  const auto found = arrays().window_files.find(window);
  return found != arrays().window_files.end() ? found->second : 0;
}

bool wf120(int window) { return arrays().window_files.erase(window) == 1; }

bool WF_append_entry(int handle, int value, const char *text) {
  array_s *array = find(handle);
  if (array == nullptr)
    return false;
  array->entries.push_back(entry_s{value, text != nullptr ? text : ""});
  return true;
}

bool wf214(int handle, int *value, std::string *text) {
  array_s *array = find(handle);
  if (array == nullptr || array->next_entry >= array->entries.size())
    return false;
  const entry_s &entry = array->entries[array->next_entry++];
  if (value != nullptr)
    *value = entry.value;
  if (text != nullptr)
    *text = entry.text;
  return true;
}

bool wf222(int handle, int value) {
  array_s *array = find(handle);
  if (array == nullptr)
    return false;
  array->values.push_back(WF_value_s{true, static_cast<double>(value)});
  return true;
}

bool wf223(int handle, double value) {
  array_s *array = find(handle);
  if (array == nullptr)
    return false;
  array->values.push_back(WF_value_s{false, value});
  return true;
}

bool wf228(int handle, int index, const double point[3]) {
  array_s *array = find(handle);
  if (array == nullptr || index < 1 || point == nullptr)
    return false;
  // Points count from 1 and take three values each: index 2 fills slots 3 to 5. A shorter vector
  // is first padded with default-made values.
  const auto first = static_cast<std::size_t>(index - 1) * POINT_SIZE;
  if (array->values.size() < first + POINT_SIZE)
    array->values.resize(first + POINT_SIZE);
  for (int i = 0; i < POINT_SIZE; ++i)
    array->values[first + static_cast<std::size_t>(i)] = WF_value_s{false, point[i]};
  return true;
}

std::vector<WF_value_s> WF_ask_values(int handle) {
  const array_s *array = find(handle);
  return array != nullptr ? array->values : std::vector<WF_value_s>{};
}

int WF_ask_array_count() { return static_cast<int>(arrays().by_handle.size()); }

// Replaces the whole table, so handles start again from 1.
void WF__reset_for_tests() { arrays() = arrays_s{}; }
