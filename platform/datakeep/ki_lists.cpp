// The data manager's numbered lists of tags.
#include "datakeep/ki_lists.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Tag lists and real lists share one counter, so no two lists ever get the same identifier, and
// KI_delete_list can try both maps.
struct state_s {
  int next = 1;
  std::unordered_map<int, std::vector<std::uint32_t>> lists;
  std::unordered_map<int, std::vector<double>> reals;
};
state_s s;
} // namespace

// The kind is only checked, not kept: every kind from 1 up makes the same empty list of tags.
int KI_crlist(int kind) {
  if (kind < 1)
    return 0;
  const int id = s.next++;
  // Creating the empty entry here is what lets KI_ptinli find the list before its first tag.
  s.lists[id];
  return id;
}

bool KI_ptinli(int list, std::uint32_t tag) {
  const auto it = s.lists.find(list);
  if (it == s.lists.end())
    return false;
  it->second.push_back(tag);
  return true;
}

std::vector<std::uint32_t> KI_ask_list(int list) {
  const auto it = s.lists.find(list);
  return it != s.lists.end() ? it->second : std::vector<std::uint32_t>{};
}

bool KI_delete_list(int list) { return s.lists.erase(list) + s.reals.erase(list) != 0; }

int KI_create_real_list(const std::vector<double> &values) {
  const int id = s.next++;
  s.reals[id] = values;
  return id;
}

int KI_gtrlli(int list, int start, int count, double *out) {
  const auto it = s.reals.find(list);
  if (it == s.reals.end())
    return KI_LIST_BAD_LIST;
  const std::vector<double> &values = it->second;
  // With 4 values, start 2 and count 3 end at value 4 and pass, while count 4 would need a fifth
  // value and fails; count is checked non-negative before it joins the unsigned sum.
  if (start < 1 || count < 0 || static_cast<std::size_t>(start - 1) + count > values.size())
    return KI_LIST_BAD_RANGE;
  std::copy_n(values.begin() + (start - 1), count, out);
  return 0;
}

// The counter is reset too, so identifiers start again from 1.
void KI__reset_for_tests() { s = state_s{}; }
