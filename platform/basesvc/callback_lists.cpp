// Named callback lists. Each reason keeps its functions in registration
// order, with a hash of each (function, data) pair to its place, so that
// registering and unregistering cost the same however long the list is.
// An unregistered entry leaves a gap that is skipped when the list is
// called and closed up once gaps outnumber the entries.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "basesvc/session/callback.h"

namespace {

struct Entry {
  CALLBACK_fn_t fn;
  void *client_data;
  bool operator==(const Entry &) const = default;
};

struct EntryHash {
  std::size_t operator()(const Entry &e) const {
    const std::size_t a = std::hash<const void *>{}(reinterpret_cast<const void *>(e.fn));
    const std::size_t b = std::hash<const void *>{}(e.client_data);
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
  }
};

struct Reason {
  std::string name;
  std::vector<Entry> entries; // in order; a gap has a null function
  std::unordered_map<Entry, std::size_t, EntryHash> place;
  std::size_t gaps = 0;

  bool add(const Entry &entry) {
    if (!place.try_emplace(entry, entries.size()).second)
      return false;
    entries.push_back(entry);
    return true;
  }

  bool remove(const Entry &entry) {
    const auto found = place.find(entry);
    if (found == place.end())
      return false;
    entries[found->second] = Entry{nullptr, nullptr};
    place.erase(found);
    if (++gaps > place.size())
      close_gaps();
    return true;
  }

  void close_gaps() {
    std::erase_if(entries, [](const Entry &e) { return e.fn == nullptr; });
    for (std::size_t i = 0; i < entries.size(); ++i)
      place[entries[i]] = i;
    gaps = 0;
  }

  std::size_t length() const { return place.size(); }
};

struct Lists {
  std::mutex lock;
  // Reason N is reasons[N - 1]; a deque, so that the names handed out stay
  // where they are when reasons are added.
  std::deque<Reason> reasons;
  std::unordered_map<std::string, int> numbers;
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
  const auto found = all.numbers.find(std::string(name));
  return found != all.numbers.end() ? found->second : 0;
}

} // namespace


int CALLBACK_add_reason(const char *name) {
  if (name == nullptr || *name == '\0')
    return 0;
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  if (int existing = number_of(all, name))
    return existing;
  all.reasons.push_back(Reason{name, {}, {}, 0});
  const int number = static_cast<int>(all.reasons.size());
  all.numbers.emplace(name, number);
  return number;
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
  found->add(Entry{fn, client_data});
  return true;
}

bool CALLBACK_unregister(int reason, CALLBACK_fn_t fn, void *client_data) {
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  Reason *found = find(all, reason);
  if (found == nullptr)
    return false;
  return fn != nullptr && found->remove(Entry{fn, client_data});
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
    if (entry.fn != nullptr)
      entry.fn(reason, call_data, entry.client_data);
}

int CALLBACK_ask_list_length(int reason) {
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  const Reason *found = find(all, reason);
  return found != nullptr ? static_cast<int>(found->length()) : 0;
}

void CALLBACK__reset_for_tests() {
  Lists &all = lists();
  std::lock_guard guard(all.lock);
  all.reasons.clear();
  all.numbers.clear();
}
