// Pipeline capabilities and window attributes.
#include "rendersvc/cgp_windows.h"

#include <map>
#include <utility>

namespace {

// The work-plane dimming colour of a new session.
constexpr int DEFAULT_DIM_COLOUR = 87;

// Each listed code answers 1; cgisu answers 0 for any other code until CGP__set_capability gives
// one.
std::map<int, int> default_capabilities() {
  std::map<int, int> table;
  for (int code : {97, 106, 203, 205, 206, 207, 211})
    table[code] = 1;
  return table;
}

struct state_s {
  std::map<int, int> capabilities = default_capabilities();
  int queries = 0;
  std::map<std::pair<int, int>, int> attributes;
  // -1 until DSS_HILT_set_work_plane_dim_clr runs; DISPLAY_ask_work_plane_dim_clr ignores it and
  // always returns the default.
  int dim_colour = -1;
  int cg009_runs = 0;
};
state_s s;

} // namespace

int cgisu(int code) {
  ++s.queries;
  const auto found = s.capabilities.find(code);
  return found == s.capabilities.end() ? 0 : found->second;
}
void CGP__set_capability(int code, int answer) { s.capabilities[code] = answer; }
int CGP__ask_capability_queries() { return s.queries; }

// A null list sets nothing; the last argument is unused, and a later value replaces an earlier one
// for the same window and attribute.
void CGPChangeWindowAttr(int window_count, const int *windows, int attribute, int value, int) {
  for (int i = 0; i < window_count && windows != nullptr; ++i)
    s.attributes[{windows[i], attribute}] = value;
}

// -1 for a pair never set.
int CGP__ask_window_attr(int window, int attribute) {
  const auto found = s.attributes.find({window, attribute});
  return found == s.attributes.end() ? -1 : found->second;
}

int DISPLAY_ask_work_plane_dim_clr() { return DEFAULT_DIM_COLOUR; }
void DSS_HILT_set_work_plane_dim_clr(int colour) { s.dim_colour = colour; }
int DSS_HILT_ask_work_plane_dim_clr() { return s.dim_colour; }
void cg009() { ++s.cg009_runs; }
int CGP__ask_cg009_count() { return s.cg009_runs; }
void CGP__reset_windows_for_tests() { s = state_s{}; }
