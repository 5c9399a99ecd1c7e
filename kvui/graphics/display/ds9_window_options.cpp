// Graphics-window options: each bit is a window attribute of the graphics
// pipeline and mirrors a logical option of the visualization preferences.
#include <cstdint>

#include "kvui/base/session_state.h"
#include "rendersvc/cgp_windows.h"
#include "rendersvc/visopt.h"
#include <kvui/ds9.h>

namespace {

// One row per window option: `bit` is the flag in the supported and values masks, and `attribute`
// is the window attribute set for it.
struct option_s {
  std::uint32_t bit;
  int attribute;
  int logical;        // the visualization option it mirrors
  bool inverted;      // the logical option says the opposite
  bool default_value; // of the logical option when never set
  int capability;     // 0: always supported
  int capability_too; // a second capability that must hold too (0: none)
};

// Every bit is a distinct single bit, so each mask holds one flag per row; rows with capability 0
// count as supported even before find_options runs.
constexpr option_s OPTIONS[] = {
    {1, 2, 14, true, false, 106, 207}, {2, 3, 0, false, false, 205, 0},  {4, 4, 1, false, false, 206, 0},
    {8, 5, 5, false, false, 203, 0},   {16, 6, 3, false, true, 97, 0},   {32, 8, 17, false, false, 211, 0},
    {64, 9, 18, false, false, 0, 0},   {128, 10, 19, false, false, 0, 0}, {256, 11, 21, false, true, 0, 0},
    {512, 12, 23, false, true, 0, 0},  {1024, 13, 24, false, true, 0, 0},
};
constexpr int SUPPRESS_AUTO_REFRESH_OPTION = 13;
constexpr int SUPPORTED = 1;

std::uint32_t always_supported() {
  std::uint32_t mask = 0;
  for (const option_s &o : OPTIONS)
    if (o.capability == 0)
      mask |= o.bit;
  return mask;
}

struct state_s {
  bool found = false; // the supported options and values are known
  std::uint32_t supported = 0;
  std::uint32_t values = 0;
  int suppress_auto_refresh = 0;
  STEREO_hooks_s stereo{};
};
state_s s;
const kvui::session_registration reg{"window options", [] { s = state_s{}; }};

const option_s *option_of(int bit) {
  for (const option_s &o : OPTIONS)
    if (static_cast<int>(o.bit) == bit)
      return &o;
  return nullptr;
}

// Runs once per session, since found stays set until the session registration resets the state. A
// row is supported only when cgisu answers SUPPORTED for its capability and for its second
// capability, if it has one. Its value is the logical option compared against `inverted`: for the
// first row, option 14 unset reads false (its default), false differs from true, so bit 1 is set.
void find_options() {
  s.suppress_auto_refresh = VISOPT_ask_logical_option(SUPPRESS_AUTO_REFRESH_OPTION, false) ? 1 : 0;
  for (const option_s &o : OPTIONS) {
    const bool supported = o.capability == 0 || (cgisu(o.capability) == SUPPORTED &&
                                                 (o.capability_too == 0 || cgisu(o.capability_too) == SUPPORTED));
    if (!supported)
      continue;
    s.supported |= o.bit;
    if (VISOPT_ask_logical_option(o.logical, o.default_value) != o.inverted)
      s.values |= o.bit;
  }
  s.found = true;
}

// Writes the logical option back, inverted for inverted rows, so the preferences keep mirroring
// the window attribute.
void apply(int window, const option_s &o, int on) {
  CGPChangeWindowAttr(1, &window, o.attribute, on == 1 ? 1 : 0, 0);
  VISOPT_set_logical_option(o.logical, o.inverted ? on != 1 : on == 1);
}

std::uint32_t supported_mask() { return s.supported | always_supported(); }

} // namespace

void ds9_init_window_options(int window) {
  if (!s.found)
    find_options();
  // Every row is applied, so unsupported options are explicitly turned off on the window.
  for (const option_s &o : OPTIONS) {
    const bool supported = (supported_mask() & o.bit) != 0;
    apply(window, o, supported && (s.values & o.bit) != 0 ? 1 : 0);
  }
  DSS_HILT_set_work_plane_dim_clr(DISPLAY_ask_work_plane_dim_clr());
  cg009();
}

void ds9_ask_boolean_window_option(int, int bit, int *supported, int *on) {
  const auto b = static_cast<std::uint32_t>(bit);
  // option_of only matches a single table bit, so a combined value such as 3 answers unsupported
  // and off; the window argument is not used.
  const bool is_supported = option_of(bit) != nullptr && (supported_mask() & b) != 0;
  if (supported != nullptr)
    *supported = is_supported ? 1 : 0;
  if (on != nullptr)
    *on = is_supported && (s.values & b) != 0 ? 1 : 0;
}

void ds9_set_boolean_window_option(int window, int bit, int on) {
  const option_s *o = option_of(bit);
  if (o == nullptr || (supported_mask() & o->bit) == 0)
    return;
  // A request that already matches the stored value does nothing, so no attribute change or
  // preference write is made.
  if (((s.values & o->bit) != 0) == (on != 0))
    return;
  s.values ^= o->bit;
  apply(window, *o, on);
}

int ds9_ask_suppress_auto_refresh() { return s.suppress_auto_refresh; }
void ds9_set_suppress_auto_refresh(int suppress) { s.suppress_auto_refresh = suppress; }

// A null argument installs empty hooks: STEREO_ask_supported then answers 0, and the other STEREO
// calls do nothing.
void STEREO_register_hooks(const STEREO_hooks_s *hooks) { s.stereo = hooks != nullptr ? *hooks : STEREO_hooks_s{}; }

int STEREO_ask_supported() { return s.stereo.ask_supported != nullptr ? s.stereo.ask_supported() : 0; }

void STEREO_disable_stereo() {
  if (s.stereo.disable_stereo != nullptr)
    s.stereo.disable_stereo();
}

void STEREO_set_view_for_stereo(int view) {
  if (s.stereo.set_view_for_stereo != nullptr)
    s.stereo.set_view_for_stereo(view);
}
