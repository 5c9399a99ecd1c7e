// The headless "TBRDialog" of the earlier release: native toolbars kept by
// their library handles, placed where the library's stored layout says when
// they are created, shown and hidden, moved by the user, and their items'
// sensitivity and toggle states.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "headless/headless_navigators.h"
#include "headless/earlier/headless_tbr_controls_earlier.h"
#include "headless/earlier/headless_toolbars_earlier.h"
#include "headless_internal.h"
#include "winlayer/menus/tbr_dialog_tables.h"
#include "winlayer/graphics/uip.h"

namespace {

// Where a toolbar nobody placed goes: docked at the top, one row per bar.
constexpr int DOCK_TOP = 1;
// Docking code that HL_float_earlier_toolbar gives a bar the user drags free; ask_docking_position
// hands it back to the library as it stands.
constexpr int DOCK_FLOATING = 0;

// All the layer's toolbar state, replaced whole by HL_reset_toolbars_earlier. Bars live by value
// in the vector, so a pointer from find stays good only until the vector grows or is erased from.
struct state_s {
  std::vector<HL_earlier_toolbar_s> bars; // creation order
  // Where each bar and each bar's item is, by handle: the library sets
  // every item of every toolbar at each idle pass.
  std::unordered_map<const void *, std::size_t> bar_at;
  // Toolbar handle, then item handle, to the item's index in that bar's items; item_of adds an
  // entry the first time an item is named.
  std::unordered_map<const void *, std::unordered_map<const void *, std::size_t>> item_at;
  // The toolbars the last show_pending call with flag 0 held back; showing them, resuming an
  // application or forgetting a bar empties or trims it.
  std::vector<void *> pending;
  // Set from suspend_showing (any nonzero argument suspends) and only reported through
  // HL_earlier_toolbars_suspended.
  bool suspended = false;
};
state_s g;
bool g_earlier_order = false;

// Unknown handles give nullptr, and every table entry then does nothing (or answers its "unknown"
// value).
HL_earlier_toolbar_s *find(const void *toolbar) {
  const auto found = g.bar_at.find(toolbar);
  return found != g.bar_at.end() ? &g.bars[found->second] : nullptr;
}

// The first mention of an item appends it: the first item set on a new bar gets index 0, the next
// new one index 1.
HL_earlier_item_s &item_of(HL_earlier_toolbar_s &bar, void *item) {
  auto &items = g.item_at[bar.toolbar];
  if (const auto found = items.find(item); found != items.end())
    return bar.items[found->second];
  items.emplace(item, bar.items.size());
  bar.items.push_back({item});
  return bar.items.back();
}

// Needed after erasing, since later bars shift down: with bars A, B, C, forgetting B moves C from
// index 2 to 1.
void index_bars() {
  g.bar_at.clear();
  for (std::size_t at = 0; at < g.bars.size(); ++at)
    g.bar_at.emplace(g.bars[at].toolbar, at);
}

// The stored place the library gives, taken whole when there is one.
void take_stored_place(HL_earlier_toolbar_s &bar) {
  // Looked up by name; without it the bar keeps the place the layer gave it.
  auto ask = hl::entry<TBR_ask_pos_state_fn>("TBR__ask_pos_state");
  if (ask == nullptr)
    return;
  // Seeded with the bar's own docking code so the library sees the current value.
  int docking = bar.docking_position;
  std::int16_t fx = 0, fy = 0, fw = 0, fh = 0, dx = 0, dy = 0, row = 0, column = 0, shown = 0;
  std::int16_t def[TBR_DEFAULT_POSITION_VALUES] = {};
  if (!ask(static_cast<TBR__toolbar_s *>(bar.toolbar), &docking, &fx, &fy, &fw, &fh, &dx, &dy, &row, &column,
           &shown, def))
    return;
  // Numbers the library does not know (-10) leave the layer's own.
  if (docking >= 0)
    bar.docking_position = docking;
  auto keep = [](std::int16_t stored, std::int16_t &place) {
    if (stored != -10)
      place = stored;
  };
  keep(fx, bar.float_x);
  keep(fy, bar.float_y);
  keep(fw, bar.float_width);
  keep(fh, bar.float_height);
  keep(dx, bar.dock_x);
  keep(dy, bar.dock_y);
  keep(row, bar.row);
  keep(column, bar.column);
  // The default position is taken whole, even values the library left at zero.
  std::copy(def, def + TBR_DEFAULT_POSITION_VALUES, bar.default_position);
}

// Creating a known handle again keeps its place and items but retitles it and asks the library's
// stored place again.
void create_toolbar(void *toolbar, const char *title) {
  if (toolbar == nullptr)
    return;
  HL_earlier_toolbar_s *bar = find(toolbar);
  if (bar == nullptr) {
    HL_earlier_toolbar_s made;
    made.toolbar = toolbar;
    made.docking_position = DOCK_TOP;
    // New bars stack one row each by count: the third bar created gets row 2.
    made.row = static_cast<std::int16_t>(g.bars.size());
    g.bar_at.emplace(toolbar, g.bars.size());
    g.bars.push_back(made);
    bar = &g.bars.back();
  }
  bar->title = title != nullptr ? title : "";
  take_stored_place(*bar);
}

void manage_toolbar(void *toolbar, bool manage) {
  if (HL_earlier_toolbar_s *bar = find(toolbar))
    bar->managed = manage;
}

void show_toolbar(void *toolbar, bool shown) {
  if (HL_earlier_toolbar_s *bar = find(toolbar))
    bar->shown = shown;
}

bool is_toolbar_shown(void *toolbar) {
  const HL_earlier_toolbar_s *bar = find(toolbar);
  // A bar counts as shown only while it is both shown and managed.
  return bar != nullptr && bar->shown && bar->managed;
}

void set_item_sensitivity(void *toolbar, void *item, bool sensitive) {
  if (HL_earlier_toolbar_s *bar = find(toolbar))
    item_of(*bar, item).sensitive = sensitive;
}

void set_item_toggle(void *toolbar, void *item, bool on) {
  if (HL_earlier_toolbar_s *bar = find(toolbar))
    item_of(*bar, item).toggled = on;
}

int ask_docking_position(void *toolbar) {
  const HL_earlier_toolbar_s *bar = find(toolbar);
  // -10 is the same "not known" number the stored layout uses.
  return bar != nullptr ? bar->docking_position : -10;
}

// For an unknown toolbar the caller's outputs are left untouched.
void ask_dock_place(void *toolbar, std::int16_t *dock_x, std::int16_t *dock_y, std::int16_t *row,
                    std::int16_t *column, std::int16_t *default_position) {
  const HL_earlier_toolbar_s *bar = find(toolbar);
  if (bar == nullptr)
    return;
  *dock_x = bar->dock_x;
  *dock_y = bar->dock_y;
  *row = bar->row;
  *column = bar->column;
  std::copy(bar->default_position, bar->default_position + TBR_DEFAULT_POSITION_VALUES, default_position);
}

void ask_float_place(void *toolbar, std::int16_t *x, std::int16_t *y, std::int16_t *width,
                     std::int16_t *height) {
  const HL_earlier_toolbar_s *bar = find(toolbar);
  if (bar == nullptr)
    return;
  *x = bar->float_x;
  *y = bar->float_y;
  *width = bar->float_width;
  *height = bar->float_height;
}

void refresh_toolbar(void *toolbar) {
  if (HL_earlier_toolbar_s *bar = find(toolbar))
    ++bar->refreshes;
}

// Flag 0 only remembers the list (a negative count remembers nothing); any other flag shows each
// bar and forgets the list.
void show_pending(void *const *toolbars, int count, int flag) {
  if (flag == 0) {
    g.pending.assign(toolbars, toolbars + std::max(count, 0));
    return;
  }
  for (int i = 0; i < count; ++i)
    show_toolbar(toolbars[i], true);
  g.pending.clear();
}

// A bar is shown unless the application's stored state says it was hidden; with no entry, no
// application name or no stored state, it is shown.
void resume_application(void *const *toolbars, int count, const char *application) {
  auto ask = hl::entry<TBR_ask_pos_state_app_fn>("TBR__ask_pos_state_app");
  for (int i = 0; i < count; ++i) {
    int docking = 0;
    std::int16_t v[9] = {};
    std::int16_t shown = 1;
    std::int16_t def[TBR_DEFAULT_POSITION_VALUES] = {};
    const bool stored = ask != nullptr && application != nullptr &&
                        ask(static_cast<TBR__toolbar_s *>(toolbars[i]), application, &docking, &v[0], &v[1],
                            &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &shown, def);
    show_toolbar(toolbars[i], !stored || shown != 0);
  }
  g.pending.clear();
}

void suspend_showing(int suspend) { g.suspended = suspend != 0; }

// An item already present is not inserted twice; a position below zero or past the end appends, so
// position 5 on a three-item bar lands fourth.
void insert_item(void *toolbar, void *item, int position) {
  HL_earlier_toolbar_s *bar = find(toolbar);
  if (bar == nullptr)
    return;
  for (const HL_earlier_item_s &known : bar->items)
    if (known.item == item)
      return;
  const auto at = position < 0 || position > static_cast<int>(bar->items.size())
                      ? bar->items.end()
                      : bar->items.begin() + position;
  bar->items.insert(at, HL_earlier_item_s{item});
}

// Designated order must follow the table's slots; reserved slots stay null.
TBR_dialog_earlier_table_s g_table{
    .create_toolbar = create_toolbar,
    .manage_toolbar = manage_toolbar,
    .show_toolbar = show_toolbar,
    .is_toolbar_shown = is_toolbar_shown,
    .reserved4 = nullptr,
    .set_item_sensitivity = set_item_sensitivity,
    .set_item_toggle = set_item_toggle,
    .reserved7 = nullptr,
    .ask_docking_position = ask_docking_position,
    .ask_dock_place = ask_dock_place,
    .ask_float_place = ask_float_place,
    .refresh_toolbar = refresh_toolbar,
    .reserved12 = nullptr,
    .show_pending = show_pending,
    .resume_application = resume_application,
    .reserved15 = nullptr,
    .suspend_showing = suspend_showing,
    .insert_item = insert_item,
};

} // namespace

void HL_install_toolbars_earlier() {
  UIP_register_interface(TBR_DIALOG_TABLE, &g_table);
  HL_install_tbr_controls_earlier();
}

void HL_reset_toolbars_earlier() {
  // Only the bars' state and controls are reset; the order chosen by HL_set_toolbars_earlier_order
  // survives.
  g = state_s{};
  HL_reset_tbr_controls_earlier();
}

void HL_set_toolbars_earlier_order(bool earlier) {
  g_earlier_order = earlier;
  // Navigators are installed again so they follow the new order.
  HL_install_navigators();
}

bool HL_toolbars_earlier_order() { return g_earlier_order; }

std::vector<HL_earlier_toolbar_s> HL_earlier_toolbars() { return g.bars; }

bool HL_ask_earlier_toolbar(const void *toolbar, HL_earlier_toolbar_s *out) {
  const HL_earlier_toolbar_s *bar = find(toolbar);
  if (bar == nullptr)
    return false;
  *out = *bar;
  return true;
}

// Row and column are cast to 16 bits, as the stored layout keeps them.
void HL_dock_earlier_toolbar(void *toolbar, int docking_position, int row, int column) {
  if (HL_earlier_toolbar_s *bar = find(toolbar)) {
    bar->docking_position = docking_position;
    bar->row = static_cast<std::int16_t>(row);
    bar->column = static_cast<std::int16_t>(column);
  }
}

void HL_float_earlier_toolbar(void *toolbar, int x, int y) {
  if (HL_earlier_toolbar_s *bar = find(toolbar)) {
    bar->docking_position = DOCK_FLOATING;
    bar->float_x = static_cast<std::int16_t>(x);
    bar->float_y = static_cast<std::int16_t>(y);
  }
}

std::vector<void *> HL_earlier_pending_toolbars() { return g.pending; }
bool HL_earlier_toolbars_suspended() { return g.suspended; }

// Forgetting drops the bar, its item index and any pending entry, then rebuilds the bar index for
// the shifted positions.
void HL_forget_earlier_toolbar(void *toolbar) {
  std::erase_if(g.bars, [toolbar](const HL_earlier_toolbar_s &bar) { return bar.toolbar == toolbar; });
  g.item_at.erase(toolbar);
  index_bars();
  std::erase(g.pending, toolbar);
}
