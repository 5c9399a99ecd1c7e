// The data manager's numbered lists of tags.
#include "datakeep/ki_lists.h"

#include <unordered_map>

namespace {
struct state_s {
  int next = 1;
  std::unordered_map<int, std::vector<std::uint32_t>> lists;
};
state_s s;
} // namespace

int KI_crlist(int kind) {
  if (kind < 1)
    return 0;
  const int id = s.next++;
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

bool KI_delete_list(int list) { return s.lists.erase(list) != 0; }

void KI__reset_for_tests() { s = state_s{}; }
