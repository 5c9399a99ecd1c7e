/*
 * Holds the display's background settings: the plain or graduated type for shaded and wireframe
 * views, the graduated colours, per-part background attributes and per-part device colours. Every
 * setter validates its whole input first and returns 1 with the state left untouched, or 0 once
 * stored. Part attributes live in two maps: CGP_change_part_attr writes only the shown one, while
 * DSS_PART_change_part_attr writes both, and each ask reads one map. DISPLAY__reset_background
 * restores the defaults and forgets all parts.
 */
#include "rendersvc/background.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

using colours_t = std::array<std::array<double, 3>, DSS_DEVICE_COLOURS>;

// Starting graduated colours, used by a new state and again after a reset.
constexpr DISPLAY_graduate_data_s DEFAULT_GRADUATE{
    {0.44, 0.53, 0.66}, {0.87, 0.89, 0.93}, {0.20, 0.20, 0.24}, {0.52, 0.52, 0.56}};

struct state_s {
  int shaded = DISPLAY_BACKGROUND_PLAIN;
  int wire = DISPLAY_BACKGROUND_PLAIN;
  DISPLAY_graduate_data_s graduate = DEFAULT_GRADUATE;
  std::map<std::uint32_t, CGP_part_attr_s> shown; // by part
  std::map<std::uint32_t, CGP_part_attr_s> kept;
  std::map<std::uint32_t, colours_t> device_colours;
  int colour_loads = 0;
};
state_s s;

bool is_type(int type) { return type == DISPLAY_BACKGROUND_PLAIN || type == DISPLAY_BACKGROUND_GRADUATED; }

// isfinite rejects NaN and infinities before the range test, so only components from 0 to 1
// inclusive pass.
template <typename T> bool unit(const T *rgb) {
  return std::all_of(rgb, rgb + 3, [](T v) { return std::isfinite(v) && v >= 0 && v <= 1; });
}

// The mask must carry every bit of CGP_PART_ATTR_BACKGROUND, and part 0 is never accepted.
bool showable(const CGP_part_attr_s *a, int mask) {
  return a != nullptr && a->part != 0 && (mask & CGP_PART_ATTR_BACKGROUND) == CGP_PART_ATTR_BACKGROUND &&
         is_type(a->shaded_type) && is_type(a->wire_type) && unit(a->shaded_top) && unit(a->shaded_bottom) &&
         unit(a->wire_top) && unit(a->wire_bottom) && unit(a->plain);
}

// With a null attr this only tells whether the part is known.
bool ask(const std::map<std::uint32_t, CGP_part_attr_s> &from, std::uint32_t part, CGP_part_attr_s *attr) {
  const auto found = from.find(part);
  if (found == from.end())
    return false;
  if (attr != nullptr)
    *attr = found->second;
  return true;
}

} // namespace

int DISPLAY_set_background_type(int shaded, int wireframe) {
  if (!is_type(shaded) || !is_type(wireframe))
    return 1;
  s.shaded = shaded;
  s.wire = wireframe;
  return 0;
}

void DISPLAY_ask_background_type(int *shaded, int *wireframe) {
  if (shaded != nullptr)
    *shaded = s.shaded;
  if (wireframe != nullptr)
    *wireframe = s.wire;
}

int DISPLAY_set_graduate_background_data(const DISPLAY_graduate_data_s *data) {
  if (data == nullptr || !unit(data->shaded_top) || !unit(data->shaded_bottom) || !unit(data->wire_top) ||
      !unit(data->wire_bottom))
    return 1;
  s.graduate = *data;
  return 0;
}

void DISPLAY_ask_graduate_background_data(DISPLAY_graduate_data_s *data) {
  if (data != nullptr)
    *data = s.graduate;
}

void DISPLAY_ask_default_graduate_background_data(DISPLAY_graduate_data_s *data) {
  if (data != nullptr)
    *data = DEFAULT_GRADUATE;
}

int CGP_change_part_attr(const CGP_part_attr_s *attr, int mask) {
  if (!showable(attr, mask))
    return 1;
  s.shown[attr->part] = *attr;
  return 0;
}

int DSS_PART_change_part_attr(const CGP_part_attr_s *attr, int mask) {
  if (!showable(attr, mask))
    return 1;
  s.kept[attr->part] = *attr;
  s.shown[attr->part] = *attr;
  return 0;
}

bool CGP_ask_part_attr(std::uint32_t part, CGP_part_attr_s *attr) { return ask(s.shown, part, attr); }
bool DSS_PART_ask_part_attr(std::uint32_t part, CGP_part_attr_s *attr) { return ask(s.kept, part, attr); }

// All colours are checked before any is copied, so one bad component leaves the part's earlier
// colours and the load count unchanged.
int DSS_DVC_load_colours(std::uint32_t part, const double colours[DSS_DEVICE_COLOURS][3]) {
  if (part == 0 || colours == nullptr)
    return 1;
  for (int i = 0; i < DSS_DEVICE_COLOURS; ++i)
    if (!unit(colours[i]))
      return 1;
  colours_t &kept = s.device_colours[part];
  for (int i = 0; i < DSS_DEVICE_COLOURS; ++i)
    std::copy(colours[i], colours[i] + 3, kept[static_cast<std::size_t>(i)].begin());
  ++s.colour_loads;
  return 0;
}

bool DSS_DVC_ask_colours(std::uint32_t part, double colours[DSS_DEVICE_COLOURS][3]) {
  const auto found = s.device_colours.find(part);
  if (found == s.device_colours.end())
    return false;
  if (colours != nullptr)
    for (int i = 0; i < DSS_DEVICE_COLOURS; ++i)
      std::copy(found->second[static_cast<std::size_t>(i)].begin(), found->second[static_cast<std::size_t>(i)].end(),
                colours[i]);
  return true;
}

int DSS_DVC_ask_colour_loads() { return s.colour_loads; }

void DISPLAY__reset_background() { s = state_s{}; }
