// Named callback lists.
#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/callback.h"

namespace {

struct Entry {
  CALLBACK_fn_t fn;
  void *client_data;
  bool operator==(const Entry &) const = default;
};

struct Reason {
  std::string name;
  std::vector<Entry> entries;
};

struct Lists {
  std::mutex lock;
  std::vector<Reason> reasons; // reason N is reasons[N - 1]
};

Lists &lists() {
  static auto *all = new Lists;
  return *all;
}

Reason *find(Lists &all, int reason) {
  if (reason < 1 || static_cast<std::size_t>(reason) > all.reasons.size())
    return nullptr;
  return &all.reasons[static_cast<std::size_t>(reason) - 1];
}

int number_of(const Lists &all, std::string_view name) {
  for (std::size_t i = 0; i < all.reasons.size(); ++i)
    if (all.reasons[i].name == name)
      return static_cast<int>(i) + 1;
  return 0;
}

} // namespace

int CALLBACK_add_reason(const char *name) {
  if (name == nullptr || *name == '\0')
    return 0;
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  if (int existing = number_of(all, name))
    return existing;
  all.reasons.push_back(Reason{name, {}});
  return static_cast<int>(all.reasons.size());
}

int CALLBACK_ask_reason_number(const char *name) {
  if (name == nullptr)
    return 0;
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  return number_of(all, name);
}

const char *CALLBACK_ask_reason_name(int reason) {
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  const Reason *found = find(all, reason);
  return found != nullptr ? found->name.c_str() : nullptr;
}

bool CALLBACK_register(int reason, CALLBACK_fn_t fn, void *client_data) {
  if (fn == nullptr)
    return false;
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  Reason *found = find(all, reason);
  if (found == nullptr)
    return false;
  const Entry entry{fn, client_data};
  if (std::find(found->entries.begin(), found->entries.end(), entry) == found->entries.end())
    found->entries.push_back(entry);
  return true;
}

bool CALLBACK_unregister(int reason, CALLBACK_fn_t fn, void *client_data) {
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  Reason *found = find(all, reason);
  if (found == nullptr)
    return false;
  return std::erase(found->entries, Entry{fn, client_data}) > 0;
}

void CALLBACK_call_list(int reason, void *call_data) {
  std::vector<Entry> entries;
  {
    Lists &all = lists();
    std::lock_guard guard(all.lock);
    const Reason *found = find(all, reason);
    if (found == nullptr)
      return;
    entries = found->entries; // a function may change the list while it runs
  }
  for (const Entry &entry : entries)
    entry.fn(reason, call_data, entry.client_data);
}

int CALLBACK_ask_list_length(int reason) {
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  const Reason *found = find(all, reason);
  return found != nullptr ? static_cast<int>(found->entries.size()) : 0;
}

void CALLBACK__reset_for_tests() {
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  all.reasons.clear();
}
