// How the bars look, as the user prefers it: icon sizes, coloured icons, the
// cue line's place, docking priority and the view pop-up; and which
// applications draw high-quality bitmaps.
#include <kvui/amx.h>

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include <kvui/mt_support.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

constexpr const char *BITMAP_QUALITY_VARIABLE = "KVII_BITMAP_QUALITY";
constexpr const char *UNKNOWN_SIZE_LINE = "TBR:: LAYOUT_REG unknown bitmap size <%d> - setting default\n";
// The only sizes set_icon_size_value accepts; any other size, e.g. 20, is logged and leaves the
// setting as it was.
constexpr std::array ICON_SIZES{16, 24, 32, 48};

// With the "APPLICATION" quality only these applications draw high-quality
// bitmaps.
constexpr std::array<const char *, 35> HIGH_QUALITY_APPLICATIONS{
    "KV_APP_DRAFTING",       "KV_APP_GATEWAY",
    "KV_APP_ICAD_INTERFACE", "KV_APP_MACHINE_TOOL_BUILDER",
    "KV_APP_MANUFACTURING",  "KV_APP_MECHANISMS",
    "KV_APP_MODELING",       "KV_APP_NOPART",
    "KV_APP_ROUTE_ELEC",     "KV_APP_ROUTE_LGCL",
    "KV_APP_ROUTE_MECH",     "KV_APP_SBSM",
    "KV_APP_SEQUENCING",     "KV_APP_SFEM",
    "KV_APP_SHOPS",          "KV_APP_SKETCHER",
    "KV_APP_SMD_FABRICATION", "KV_APP_SMD_MULTIPART_GRIDDING",
    "KV_APP_SMD_NESTING",    "KV_APP_SMD_PUNCH_PRESS",
    "KV_APP_SMD_SHEETMETAL_DESIGN", "KV_APP_STUDIO",
    "KV_APP_FORMWRIGHT",     "KVHARNESS",
    "KV_APP_DESFEM",         "KV_APP_AEROSM",
    "KV_APP_VELKVIEWER_GW",  "KV_APP_VELKVIEWER_NP",
    "KV_ASSY_SEQ_MOT",       "KV_TOOLBOX_SKETCH",
    "KV_APP_TALLOWIN",       "KV_APP_KESTRAND",
    "KV_APP_ELECTRODE_DESIGN", "KV_APP_ASSEMBLIES",
    "KV_APP_RUNEWARD"};

// HIGH gives high-quality bitmaps to every application, STANDARD to none, and APPLICATION only to
// the listed names; an unset or unrecognised variable gives HIGH.
enum class quality_e { HIGH, STANDARD, APPLICATION };

// These defaults hold until the registry read or a setter changes them. quality stays empty until
// quality() first reads the environment, and the answer is then cached here.
struct state_s {
  int icon_size = 24;
  int menu_icon_size = 16;
  int icon_color = 1;
  int cue_pos = 0;
  int docking_priority = 0;
  bool viewpopup_visible = false;
  std::optional<quality_e> quality;
};
// One state is shared by every setter and getter below and by the session registration.
state_s s;
// The reset lambda puts back every default. That also clears the cached quality, so the next
// quality() call reads the environment variable again.
const kvui::session_registration reg{"bar preferences", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Answers whether the size was stored, so callers can act only on an accepted size.
bool set_icon_size_value(int *value, int size) {
  if (std::find(ICON_SIZES.begin(), ICON_SIZES.end(), size) == ICON_SIZES.end()) {
    ERROR_lprintf(UNKNOWN_SIZE_LINE, size);
    return false;
  }
  *value = size;
  return true;
}

// Only 0 and 1 are stored; any other flag, e.g. 2, is dropped without a log line.
void set_flag_value(int *value, int flag) {
  if (flag == 0 || flag == 1)
    *value = flag;
}

// Matching is case-insensitive, so "standard" also selects STANDARD.
quality_e quality() {
  if (!s.quality) {
    const char *text = ENV_translate_variable(BITMAP_QUALITY_VARIABLE);
    if (text != nullptr && ::strcasecmp(text, "STANDARD") == 0)
      s.quality = quality_e::STANDARD;
    else if (text != nullptr && ::strcasecmp(text, "APPLICATION") == 0)
      s.quality = quality_e::APPLICATION;
    else
      s.quality = quality_e::HIGH;
  }
  return *s.quality;
}

} // namespace

int AMX_ask_icon_size() { return s.icon_size; }
// The resource bar is told of the size only when it was accepted, so an invalid size changes
// neither the state nor the bar.
void AMX_set_icon_size(int size) {
  if (set_icon_size_value(&s.icon_size, size))
    MT_set_resource_bar_icon_size(size);
}
int AMX_ask_menu_icon_size() { return s.menu_icon_size; }
// Unlike the bar icon size, the menu icon size is only stored and nothing else is told.
void AMX_set_menu_icon_size(int size) { set_icon_size_value(&s.menu_icon_size, size); }
// set_flag_value keeps the field at 0 or 1, so this answers true only for 1.
bool AMX_ask_icon_color() { return s.icon_color == 1; }
void AMX_set_icon_color(int value) { set_flag_value(&s.icon_color, value); }
int AMX_ask_cue_pos() { return s.cue_pos; }
void AMX_set_cue_pos(int value) { set_flag_value(&s.cue_pos, value); }
int AMX_ask_docking_priority() { return s.docking_priority; }
void AMX_set_docking_priority(int value) { set_flag_value(&s.docking_priority, value); }
bool AMX_ask_viewpopup_visibility() { return s.viewpopup_visible; }
void AMX_set_viewpopup_visibility(bool visible) { s.viewpopup_visible = visible; }

// The name matters only under APPLICATION. There a null name, or one not in the list, answers
// false; the comparison is exact and case-sensitive.
bool AMX__bitmap_quality(const char *name) {
  switch (quality()) {
  case quality_e::HIGH:
    return true;
  case quality_e::STANDARD:
    return false;
  case quality_e::APPLICATION:
    break;
  }
  return name != nullptr &&
         std::any_of(HIGH_QUALITY_APPLICATIONS.begin(), HIGH_QUALITY_APPLICATIONS.end(),
                     [name](const char *listed) { return std::strcmp(listed, name) == 0; });
}

// Monochrome icons are never drawn in high quality: the quality check runs only when icons are
// coloured, so with icon_color 0 both flags passed are false.
void AMX_change_all_icons() {
  const bool coloured = s.icon_color == 1;
  AMX__set_all_icons(s.icon_size, s.menu_icon_size, coloured,
                     coloured && AMX__bitmap_quality(AMX_ask_top_application()));
}
