// Temporary objects: ordinary model objects with a geometry but no box in
// any view, kept in a list of sleepers until they are deleted.
#include "modeldoc/model/temp_entities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/memory/om.h"
#include "modeldoc/model/model.h"
#include "numerics/drawing_units.h"

namespace {

// Temporary tags are taken from the top of the model's tag range down
// (the object manager's tags start above it).
constexpr MODEL_tag_t HIGHEST_TAG = OM_FIRST_FILE_TAG - 1;
// Creates temporary arcs as ordinary model objects, each from one object line given to
// MODEL_add_object_line. Their tags are kept as sleepers, along with the drawing-unit mode current
// when each was made. Tags are handed out downward from HIGHEST_TAG to LOWEST_TAG, wrapping around
// and skipping any tag still alive. Deleted objects are pruned from both lists whenever an arc is
// made, a units mode is asked or the count is asked.
constexpr MODEL_tag_t LOWEST_TAG = 0x1E000000u;
constexpr int ARC_TYPE = 5;
constexpr int NUMBER_ROOM = 32;

std::vector<MODEL_tag_t> g_sleepers;
// The drawing-unit mode each sleeper was made in, and the last arc's.
std::vector<std::pair<MODEL_tag_t, int>> g_units;
int g_last_units = 0;
MODEL_tag_t g_next = HIGHEST_TAG;

MODEL_tag_t free_tag() {
  // Each tag of the range is tried at most once. If every tag is alive the loop ends with 0, which
  // the caller reports as no room.
  for (MODEL_tag_t tried = 0; tried <= HIGHEST_TAG - LOWEST_TAG; ++tried) {
    const MODEL_tag_t tag = g_next;
    g_next = g_next == LOWEST_TAG ? HIGHEST_TAG : g_next - 1;
    if (!OM_is_object_alive(tag))
      return tag;
  }
  return 0;
}

std::string numbers(const double *values, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    char text[NUMBER_ROOM];
    // With %.17g each double reads back to the same value. Values are joined by commas, e.g.
    // "1,0.5".
    std::snprintf(text, sizeof text, "%s%.17g", i == 0 ? "" : ",", values[i]);
    out += text;
  }
  return out;
}

bool all_finite(const double *values, int count) {
  return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

void forget_gone() {
  g_sleepers.erase(std::remove_if(g_sleepers.begin(), g_sleepers.end(),
                                  [](MODEL_tag_t tag) { return !OM_is_object_alive(tag); }),
                   g_sleepers.end());
  g_units.erase(std::remove_if(g_units.begin(), g_units.end(),
                               [](const auto &made) { return !OM_is_object_alive(made.first); }),
                g_units.end());
}

} // namespace

int ES_create_arc_in_part_condemn(MODEL_tag_t part, const double matrix[9], const double centre[3], double radius,
                                  double start, double end, MODEL_tag_t *arc) {
  if (arc == nullptr)
    return ES_TEMP_BAD_DATA;
  *arc = 0;
  // Rejects any non-finite input and a radius of zero or less; start and end are not ordered.
  if (part == 0 || matrix == nullptr || centre == nullptr || !all_finite(matrix, 9) || !all_finite(centre, 3) ||
      !std::isfinite(radius) || !(radius > 0) || !std::isfinite(start) || !std::isfinite(end))
    return ES_TEMP_BAD_DATA;
  // The arc's centre is given in its frame.
  double in_frame[3];
  // Each coordinate is one row of matrix times centre, so the identity matrix leaves the centre as
  // it is.
  for (int i = 0; i < 3; ++i)
    in_frame[i] = matrix[3 * i] * centre[0] + matrix[3 * i + 1] * centre[1] + matrix[3 * i + 2] * centre[2];
  const double data[6] = {start, end, in_frame[0], in_frame[1], in_frame[2], radius};
  forget_gone();
  const MODEL_tag_t tag = free_tag();
  if (tag == 0)
    return ES_TEMP_NO_ROOM;
  const std::string line = std::to_string(tag) + " type=" + std::to_string(ARC_TYPE) + " part=" +
                           std::to_string(part) + " arc=" + numbers(data, 6) + " frame=" + numbers(matrix, 9);
  std::string why;
  // When the model refuses the line, nothing is recorded and the reason is dropped; the caller
  // sees only ES_TEMP_NO_ROOM.
  if (!MODEL_add_object_line(line.c_str(), &why))
    return ES_TEMP_NO_ROOM;
  g_sleepers.push_back(tag);
  // The mode is read once per arc and kept both for this tag and as the last arc's mode.
  g_last_units = cu0007();
  g_units.emplace_back(tag, g_last_units);
  *arc = tag;
  return 0;
}

// Returns 0 for a tag that is not a live temporary.
int ES_ask_units_mode(MODEL_tag_t temporary) {
  forget_gone();
  for (const auto &[tag, mode] : g_units)
    if (tag == temporary)
      return mode;
  return 0;
}

int ES__ask_last_arc_units_mode() { return g_last_units; }

// A deleted sleeper answers false even before forget_gone removes it.
bool OM_is_object_asleep(MODEL_tag_t object) {
  return object != 0 && OM_is_object_alive(object) &&
         std::find(g_sleepers.begin(), g_sleepers.end(), object) != g_sleepers.end();
}

int ES_ask_temporary_count() {
  forget_gone();
  return static_cast<int>(g_sleepers.size());
}
