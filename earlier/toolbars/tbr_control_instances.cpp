// The toolbar items that show a registered combo box or option menu: each
// control keeps its instances, newest first, so that a change reaches all.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "earlier/toolbars/tbr_earlier_internal.h"
#include "kvui/base/session_state.h"

namespace {

struct state_s {
  std::unordered_map<std::string, std::vector<TBR__item_s *>> instances; // newest first
};
state_s s;
const kvui::session_registration reg{"earlier toolbar control instances", [] { s = state_s{}; }};

bool registered(const char *name) {
  return TBR__find_combobox_by_name(name) != nullptr || TBR__find_optionmenu_by_name(name) != nullptr;
}

} // namespace

bool TBR__add_control_instance(const char *name, TBR__item_s *item) {
  if (name == nullptr || item == nullptr || !registered(name))
    return false;
  std::vector<TBR__item_s *> &list = s.instances[name];
  if (std::find(list.begin(), list.end(), item) == list.end())
    list.insert(list.begin(), item);
  return true;
}

void TBR__remove_control_instance(const char *name, TBR__item_s *item) {
  if (name == nullptr)
    return;
  if (const auto found = s.instances.find(name); found != s.instances.end())
    std::erase(found->second, item);
}

int TBR__ask_control_instance_count(const char *name) {
  if (name == nullptr)
    return 0;
  const auto found = s.instances.find(name);
  return found != s.instances.end() ? static_cast<int>(found->second.size()) : 0;
}
