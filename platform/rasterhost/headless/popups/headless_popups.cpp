// The headless "RadialPopup" table (a radial pop-up of up to eight entries
// around the build point, printed when displayed and when dismissed) and
// the earlier release's "DynamicPopup" table (the list printed as the
// command model's pop-ups print, the entry chosen by "popup-choice").
#include <cmath>
#include <numbers>
#include <string>

#include "commands/headless_commands_internal.h"
#include "headless/headless.h"
#include "headless/headless_popups.h"
#include "headless_internal.h"
#include "winlayer/graphics/uip.h"
#include <kvui/dyn_pop.h>

namespace {

// There are eight sectors of 45 degrees each. Sector 0 is centred straight up and the numbers run
// clockwise, as HL_radial_sector and HL_radial_point compute them.
constexpr int SECTORS = 8;
constexpr double SECTOR_DEGREES = 360.0 / SECTORS;

struct radial_s {
  HL_radial_state_s shown;
};
// There is only one radial pop-up. A second build overwrites the first, and every other slot acts
// only on the handle that build returned.
radial_s g_radial;

// An absent item prints as "-", which dismiss treats as an empty sector. An item whose label is
// null or empty prints its id instead.
std::string label_of(const DYN_POP_item_s *item) {
  if (item == nullptr)
    return "-";
  return item->label != nullptr && item->label[0] != '\0' ? item->label : std::to_string(item->id);
}

// This fails once dismiss or a reset has cleared built, so a stale handle does nothing and gets
// HL_RADIAL_NONE.
bool ours(void *handle) { return handle == &g_radial && g_radial.shown.built; }

// When spots is not null, exactly eight of its entries are read; a null spots leaves every sector
// "-".
void *build(void *, int x, int y, DYN_POP_item_s *const *spots, bool) {
  g_radial.shown = HL_radial_state_s{};
  g_radial.shown.built = true;
  g_radial.shown.x = x;
  g_radial.shown.y = y;
  for (int spot = 0; spot < SECTORS; ++spot)
    g_radial.shown.labels[spot] = label_of(spots != nullptr ? spots[spot] : nullptr);
  return &g_radial;
}

int sector_at(int x, int y) { return HL_radial_sector(g_radial.shown.x, g_radial.shown.y, x, y); }

int dismiss(void *handle, int x, int y, bool cancel) {
  if (!ours(handle))
    return HL_RADIAL_NONE;
  const int sector = cancel ? HL_RADIAL_NONE : sector_at(x, y);
  // The sector under the point is returned even when the pop-up was never displayed; only a
  // displayed pop-up prints the outcome.
  if (g_radial.shown.displayed) {
    if (sector != HL_RADIAL_NONE && g_radial.shown.labels[sector] != "-")
      HL_print("radial pop-up: chose " + std::to_string(sector) + " " + g_radial.shown.labels[sector]);
    else
      HL_print("radial pop-up: nothing chosen");
  }
  // Clearing built here makes the handle stale, so later calls with it fail the ours check.
  g_radial.shown = HL_radial_state_s{};
  return sector;
}

int spot_at(void *handle, int x, int y) {
  if (!ours(handle))
    return HL_RADIAL_NONE;
  // The sector is kept so that HL_ask_radial_popup reports what the pointer last hovered over.
  g_radial.shown.highlighted = sector_at(x, y);
  return g_radial.shown.highlighted;
}

void display(void *handle) {
  // The pop-up prints only once: a second display of the same build does nothing.
  if (!ours(handle) || g_radial.shown.displayed)
    return;
  g_radial.shown.displayed = true;
  std::string line = "radial pop-up:";
  for (int spot = 0; spot < SECTORS; ++spot)
    line += (spot == 0 ? " " : ", ") + std::to_string(spot) + " " + g_radial.shown.labels[spot];
  HL_print(line);
}

bool is_displayed(void *handle) { return ours(handle) && g_radial.shown.displayed; }

DYN_POP_radial_table_s g_radial_table{
    .build = build,
    .dismiss = dismiss,
    .spot_at = spot_at,
    .display = display,
    .is_displayed = is_displayed,
};

// ---- The earlier release's dynamic pop-up ----

std::string shown_label(const DYN_POP_item_s *item) {
  // The item must not be null, and only a null label falls back to the id; an empty label prints
  // as empty.
  return item->label != nullptr ? item->label : std::to_string(item->id);
}

// Only top-level items print, and hidden ones are left out. A separator prints " |" and the next
// item starts after a space rather than a comma, for example "A, B | C".
void print_list(const DYN_POP_manager_list_s *list) {
  std::string line = "pop-up Dynamic Popup:";
  bool first = true;
  for (const DYN_POP_item_s *item = list->first; item != nullptr; item = item->next) {
    if ((item->flags & DYN_POP_FLAG_HIDDEN) != 0)
      continue;
    if (item->type == DYN_POP_SEPARATOR) {
      line += " |";
      first = true;
      continue;
    }
    line += (first ? " " : ", ") + shown_label(item);
    first = false;
  }
  HL_print(line);
}

DYN_POP_item_s *named(DYN_POP_item_s *first, const std::string &name) {
  for (DYN_POP_item_s *item = first; item != nullptr; item = item->next) {
    // A hidden or insensitive item is skipped together with all its children, because the
    // recursion below is never reached for it.
    if ((item->flags & (DYN_POP_FLAG_HIDDEN | DYN_POP_FLAG_INSENSITIVE)) != 0)
      continue;
    // Separators and cascades never match by name, but a cascade's children are still searched;
    // the first match in depth-first order wins.
    if (item->type != DYN_POP_SEPARATOR && item->type != DYN_POP_CASCADE && shown_label(item) == name)
      return item;
    if (DYN_POP_item_s *below = named(item->children, name))
      return below;
  }
  return nullptr;
}

bool show(void *, int, int, DYN_POP_manager_list_s *list, bool) {
  // The choice is taken before the null check, so each "popup-choice" serves exactly one pop-up,
  // whether or not it matches. The clear() makes sure the moved-from string is empty.
  std::string choice = std::move(hl::commands::store().next_popup_choice);
  hl::commands::store().next_popup_choice.clear();
  if (list == nullptr)
    return false;
  print_list(list);
  DYN_POP_item_s *item = choice.empty() ? nullptr : named(list->first, choice);
  if (item == nullptr)
    return false;
  auto dispatch = hl::entry<void (*)(DYN_POP_item_s *)>("DYN_POP_dispatch_button_cb");
  // When no dispatch entry is found, the item still counts as chosen and show returns true.
  if (dispatch != nullptr)
    dispatch(item);
  return true;
}

DYN_POP_dynamic_table_s g_dynamic_table{.show = show};

} // namespace

// Worked example: a point 30 pixels right of the centre has dx 30 and up 0, so atan2 gives 90
// degrees and (90 + 22.5) / 45 = 2.5 floors to sector 2. A point at 350 degrees gives 8.27, and
// the modulo folds it back to sector 0. Screen y grows downward, hence up = cy - y. A point nearer
// than HL_RADIAL_INNER or farther than HL_RADIAL_OUTER lies in no sector.
int HL_radial_sector(int cx, int cy, int x, int y) {
  const double dx = x - cx;
  const double up = cy - y;
  const double distance = std::hypot(dx, up);
  if (distance < HL_RADIAL_INNER || distance > HL_RADIAL_OUTER)
    return HL_RADIAL_NONE;
  double degrees = std::atan2(dx, up) * 180.0 / std::numbers::pi;
  if (degrees < 0)
    degrees += 360.0;
  return static_cast<int>(std::floor((degrees + SECTOR_DEGREES / 2) / SECTOR_DEGREES)) % SECTORS;
}

// This is the inverse of HL_radial_sector. At distance d, sector 2 lands at (cx + d, cy) and
// sector 0 at (cx, cy - d), so each point sits at its sector's centre line.
void HL_radial_point(int cx, int cy, int sector, int distance, int *x, int *y) {
  const double radians = sector * SECTOR_DEGREES * std::numbers::pi / 180.0;
  *x = cx + static_cast<int>(std::lround(distance * std::sin(radians)));
  *y = cy - static_cast<int>(std::lround(distance * std::cos(radians)));
}

HL_radial_state_s HL_ask_radial_popup() { return g_radial.shown; }

void HL_install_popups() {
  UIP_register_interface(DYN_POP_RADIAL_TABLE, &g_radial_table);
  UIP_register_interface(DYN_POP_DYNAMIC_TABLE, &g_dynamic_table);
}

// The tables stay registered; only the shown pop-up goes back to empty.
void HL_reset_popups() { g_radial = radial_s{}; }
