// Stands for the pick-test library's user-defined-object filter list until
// pick geometry is built: whether each user-defined class may be picked.
#include <unordered_map>

#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include <kvui/sel_pick.h>

namespace {

struct state_s {
  bool all_active = false;                  // the list was switched on
  std::unordered_map<int, bool> by_class;   // classes set on their own
};
state_s s;
const kvui::session_registration reg{"user-defined object filter list", [] { s = state_s{}; }};

} // namespace

void SEL_enable_udo_filter_list() {
  s.all_active = true;
  s.by_class.clear();
}

void SEL_set_udo_filter_active(int udo_class, bool active) { s.by_class[udo_class] = active; }

bool SEL_ask_udo_filter_active(tag_t udo) {
  int flag = 0;
  const int udo_class = UDOBJ_ask_class_id_of_tag(udo, &flag);
  const auto it = s.by_class.find(udo_class);
  return it != s.by_class.end() ? it->second : s.all_active;
}
