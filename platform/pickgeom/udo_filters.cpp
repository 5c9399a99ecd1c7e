// The pick-test library's user-defined-object filter list: whether each
// user-defined class may be picked, and the list of filters (one per class
// set apart, in the order they were first set). A filter's friendly name is
// its class number: no friendly names are registered.
#include "pickgeom/udo_filters.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "modeldoc/model/model.h"

namespace {

struct filter_s {
  int udo_class;
  std::string name;
  int status;
};

struct state_s {
  bool all_active = false;                  // the list was switched on
  std::unordered_map<int, bool> by_class;   // classes set on their own
  std::vector<filter_s> filters;
};
state_s s;

filter_s *filter_at(int n) {
  return n >= 0 && n < static_cast<int>(s.filters.size()) ? &s.filters[static_cast<std::size_t>(n)] : nullptr;
}

} // namespace

void SEL_enable_udo_filter_list() {
  s.all_active = true;
  s.by_class.clear();
}

void SEL_set_udo_filter_active(int udo_class, bool active) {
  s.by_class[udo_class] = active;
  if (std::none_of(s.filters.begin(), s.filters.end(), [&](const filter_s &f) { return f.udo_class == udo_class; }))
    s.filters.push_back(filter_s{udo_class, std::to_string(udo_class), 0});
}

bool SEL_ask_udo_filter_active(std::uint32_t udo) {
  int flag = 0;
  const int udo_class = UDOBJ_ask_class_id_of_tag(udo, &flag);
  const auto it = s.by_class.find(udo_class);
  return it != s.by_class.end() ? it->second : s.all_active;
}

int SEL_ask_udo_filter_list_len() { return static_cast<int>(s.filters.size()); }

const char *SEL_ask_udo_friendly_name(int n) {
  const filter_s *f = filter_at(n);
  return f != nullptr ? f->name.c_str() : "";
}

void SEL_set_udo_active(int n, bool active) {
  if (const filter_s *f = filter_at(n))
    s.by_class[f->udo_class] = active;
}

bool SEL_ask_udo_active(int n) {
  const filter_s *f = filter_at(n);
  if (f == nullptr)
    return false;
  const auto it = s.by_class.find(f->udo_class);
  return it != s.by_class.end() ? it->second : s.all_active;
}

int SEL_ask_udo_status(int n) {
  const filter_s *f = filter_at(n);
  return f != nullptr ? f->status : 0;
}

void SEL_set_udo_status(int n, int status) {
  if (filter_s *f = filter_at(n))
    f->status = status;
}

void PICKGEOM_reset_session() { s = state_s{}; }
