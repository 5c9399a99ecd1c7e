// The kinds of object the part display accepts, as registered.
#include "modelview/display_kinds.h"

#include <set>
#include <utility>

namespace {

std::set<std::pair<int, int>> &kinds() {
  static auto *all = new std::set<std::pair<int, int>>;
  return *all;
}

} // namespace

void MODELVIEW_add_display_kind(int type, int subtype) { kinds().emplace(type, subtype); }

bool b2361(int type, int subtype) {
  return kinds().contains({type, subtype}) || kinds().contains({type, MODELVIEW_ANY_SUBTYPE});
}

void MODELVIEW_reset_session() {
  kinds().clear();
  MODELVIEW_reset_framerate();
  MODELVIEW_reset_fit();
}
