// The user's level-of-detail settings: read once from the registry at
// start-up and written back on every change; and the start-up that hands
// the display library its level-of-detail operations.
#include "basesvc/errors/debug_registry.h"
#include <algorithm>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/view/lod_internal.h"
#include "modeldoc/display/lod_display.h"
#include <kvui/dss_lod.h>

namespace {

// Registry key that holds every setting below; each name constant that follows is a value under
// this key.
constexpr const char *KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Visualization\\";
constexpr const char *SMALL_OBJECTS = "Regenerate Small Objects";
constexpr const char *SENSITIVITY = "Small Object Size Sensitivity";
constexpr const char *ALWAYS_RENDER = "Use Always Render Objects";
constexpr const char *REPRESENTATION = "Representation";
constexpr const char *AUTO_REGEN = "Idle Time Regeneration";
constexpr const char *VOLUME_LIMITING = "Volume Limiting Enabled";
constexpr const char *VOLUME_RATIO = "Object to Box Volume Ratio";

// The sensitivity bounds are inclusive. A value from 0.0001 to 0.015 is kept. Any other value read
// from the registry gives way to 0.005, and a setter call with one stores nothing.
constexpr double DEFAULT_SENSITIVITY = 0.005;
constexpr double LEAST_SENSITIVITY = 0.0001;
constexpr double MOST_SENSITIVITY = 0.015;
constexpr double RATIO_BELOW = -0.0001;
constexpr double RATIO_ABOVE = 1.0001;

// Text that refused() reports when a setter's check fails. It only mirrors that check and is never
// evaluated.
constexpr const char *SMALL_OBJECTS_RANGE =
    "value >= DSS_LOD_FULL_DETAIL && value < DSS_LOD_MAX_REPRESENTATION_VALUE";
constexpr const char *REPRESENTATION_RANGE =
    "value >= DSS_LOD_FULL_DETAIL && value < DSS_LOD_MAX_REPRESENTATION_VALUE && value != "
    "DSS_LOD_INVISIBLE";
constexpr const char *RATIO_RANGE = "value > -0.0001 && value < 1.0001";

// Settings in force. The initializers are the defaults that a session reset restores and that
// read_settings falls back to for an out-of-range registry value.
struct settings_s {
  int small_objects = DSS_LOD_FULL_DETAIL;
  double sensitivity = DEFAULT_SENSITIVITY;
  bool always_render = false;
  int representation = DSS_LOD_FULL_DETAIL;
  bool auto_regen = false;
  bool volume_limiting = false;
  double volume_ratio = 0;
};
settings_s s;
// A session reset puts every setting back to its default. Only DSS_LOD_init_interactive reads the
// registry again.
const kvui::session_registration reg{"level-of-detail settings", [] { s = settings_s{}; }};

// The range is half-open: DSS_LOD_MAX_REPRESENTATION_VALUE itself is not accepted.
bool is_representation(int value) {
  return value >= DSS_LOD_FULL_DETAIL && value < DSS_LOD_MAX_REPRESENTATION_VALUE;
}

int read_int(const char *name, int fallback) {
  int value = fallback;
  // value is preset to the fallback, so the fallback is returned if the call leaves value
  // unwritten.
  REG_ask_int(KEY, name, fallback, &value);
  return value;
}

double read_double(const char *name, double fallback) {
  double value = fallback;
  REG_ask_double(KEY, name, fallback, &value);
  return value;
}

// Each value is checked with the same range its setter uses. Here a bad value is replaced by the
// default rather than refused, and nothing is written back to the registry.
void read_settings() {
  const int small = read_int(SMALL_OBJECTS, DSS_LOD_FULL_DETAIL);
  s.small_objects = is_representation(small) ? small : DSS_LOD_FULL_DETAIL;
  const double sensitivity = read_double(SENSITIVITY, DEFAULT_SENSITIVITY);
  s.sensitivity = sensitivity >= LEAST_SENSITIVITY && sensitivity <= MOST_SENSITIVITY
                      ? sensitivity
                      : DEFAULT_SENSITIVITY;
  s.always_render = read_int(ALWAYS_RENDER, 0) != 0;
  const int rep = read_int(REPRESENTATION, DSS_LOD_FULL_DETAIL);
  // DSS_LOD_INVISIBLE passes for small objects but not for the representation.
  s.representation = is_representation(rep) && rep != DSS_LOD_INVISIBLE ? rep : DSS_LOD_FULL_DETAIL;
  s.auto_regen = read_int(AUTO_REGEN, 0) != 0;
  s.volume_limiting = read_int(VOLUME_LIMITING, 0) != 0;
  const double ratio = read_double(VOLUME_RATIO, 0);
  // An out-of-range ratio becomes 0. An in-range negative ratio is clamped to 0.
  s.volume_ratio = ratio > RATIO_BELOW && ratio < RATIO_ABOVE ? std::max(ratio, 0.0) : 0;
}

// A value outside a setter's range is refused: the setting keeps its value
// and the refusal is reported.
bool refused(bool in_range, const char *expression) {
  if (in_range)
    return false;
  // With checking on, the assertion is raised before the note. In both cases the caller returns
  // true and stores nothing.
  if (kvui::checking())
    ERROR_assertion_failed(__FILE__, __LINE__, expression);
  kvui::note("Level of detail: \"%s\" does not hold; the setting is kept", expression);
  return true;
}

} // namespace

int DSS_LOD_ask_small_objects() { return s.small_objects; }
void DSS_LOD_set_small_objects(int value) {
  if (refused(is_representation(value), SMALL_OBJECTS_RANGE))
    return;
  s.small_objects = value;
  REG_store_int(KEY, SMALL_OBJECTS, value);
}

double DSS_LOD_ask_small_objects_percent() { return s.sensitivity; }
void DSS_LOD_set_small_objects_percent(double value) {
  if (!(value >= LEAST_SENSITIVITY && value <= MOST_SENSITIVITY))
    return;
  s.sensitivity = value;
  REG_store_double(KEY, SENSITIVITY, value);
}

bool DSS_LOD_ask_always_render_link() { return s.always_render; }
void DSS_LOD_set_always_render_link(bool value) {
  s.always_render = value;
  REG_store_int(KEY, ALWAYS_RENDER, value ? 1 : 0);
}

int DSS_LOD_ask_representation() { return s.representation; }
void DSS_LOD_set_representation(int value) {
  if (refused(is_representation(value) && value != DSS_LOD_INVISIBLE, REPRESENTATION_RANGE))
    return;
  s.representation = value;
  REG_store_int(KEY, REPRESENTATION, value);
}

bool DSS_LOD_ask_auto_regen() { return s.auto_regen; }
void DSS_LOD_set_auto_regen(bool value) {
  s.auto_regen = value;
  REG_store_int(KEY, AUTO_REGEN, value ? 1 : 0);
  // Only this setter restarts idle regeneration, after the new value is already in memory and in
  // the registry.
  dss_lod::restart_idle_regeneration();
}

bool DSS_LOD_ask_volume_limiting_enabled() { return s.volume_limiting; }
void DSS_LOD_set_volume_limiting_enabled(bool value) {
  s.volume_limiting = value;
  REG_store_int(KEY, VOLUME_LIMITING, value ? 1 : 0);
}

double DSS_LOD_ask_volume_limit() { return s.volume_ratio; }
void DSS_LOD_set_volume_limit(double value) {
  if (refused(value > RATIO_BELOW && value < RATIO_ABOVE, RATIO_RANGE))
    return;
  // The clamped value, not the argument, is what both memory and the registry receive.
  s.volume_ratio = std::max(value, 0.0);
  REG_store_double(KEY, VOLUME_RATIO, s.volume_ratio);
}

namespace dss_lod {

// These change only the in-memory representation. They write nothing to the registry and apply no
// range check, so any int is accepted.
void hold_representation(int value) { s.representation = value; }
void release_representation(int value) { s.representation = value; }

} // namespace dss_lod

// The operation table is registered with the display library before the settings are read. From
// then on each setter writes through to the registry as it changes memory.
void DSS_LOD_init_interactive() {
  const DSS_LOD__register_fn_s fns{dss_lod::mark_for_update, dss_lod::render_with_lod,
                                   dss_lod::create_view_data, dss_lod::representation_of,
                                   dss_lod::fast_facets_in_force};
  DSS_LOD__register_functions(&fns);
  read_settings();
  RDEBUG_register_token(dss_lod::TOKEN_DUMP_BOXES);
  RDEBUG_register_token(dss_lod::TOKEN_SELECTION);
  dss_lod::add_regeneration_callbacks();
}
