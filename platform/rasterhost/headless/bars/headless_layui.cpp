// The headless "LAYUI" table: a main window frame of fixed starting size
// with a graphics window inside it. Geometry asked and applied through the
// table is kept; the graphics part is the frame of the main graphics
// window, whose drawing area follows it. Nothing is drawn.
#include <algorithm>
#include <cstring>

#include "headless/headless_layui.h"
#include "headless/headless_tiles.h"
#include "headless_internal.h"
#include "winlayer/menus/layui_tables.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/window_sys.h"

namespace {

// The display name get_display_string copies out, cut to fit the caller's buffer.
constexpr const char *DISPLAY_NAME = "headless:0";

// Builds a geometry record with both copies of each value (x1 and x2, width1 and width2, and so
// on) set alike and marked valid; each value goes through a 16-bit cast, so callers keep them
// within that range.
LAYUI_window_geometry_t window(int x, int y, int width, int height) {
  LAYUI_window_geometry_t g{};
  g.x1 = g.x2 = static_cast<std::int16_t>(x);
  g.y1 = g.y2 = static_cast<std::int16_t>(y);
  g.width1 = g.width2 = static_cast<std::int16_t>(width);
  g.height1 = g.height2 = static_cast<std::int16_t>(height);
  g.valid = 1;
  return g;
}

// The starting state: a 1280x1024 main frame at 0,0 and a 1200x880 graphics frame at 40,80 inside
// it; other fields stay as a default-constructed HL_layui_state_s leaves them.
HL_layui_state_s fresh() {
  HL_layui_state_s s;
  s.main = window(0, 0, 1280, 1024);
  s.graphics = window(40, 80, 1200, 880);
  return s;
}

// Everything the table answers or records; HL_ask_layui hands out a copy and HL_reset_layui
// replaces it with fresh().
HL_layui_state_s g_state = fresh();
// Chooses which table layout HL_install_layui registers; set through HL_set_layui_earlier_order.
bool g_earlier_order = false;
// Handles of the frame and the dialogs' parent: addresses that name them.
char g_toplevel_mark;
// Only the address of each mark is handed out; their values are never read.
char g_parent_mark;

// Appends each entry's slot number in call order, so a test can see which entries ran; the numbers
// match each entry's position in the tables below, and reserved slots never record.
void called(int slot) { g_state.slots_called.push_back(slot); }

// Answers the main frame's corner; a null pointer skips that coordinate.
void get_coords(short *a, short *b) {
  called(0);
  if (a != nullptr)
    *a = g_state.main.x1;
  if (b != nullptr)
    *b = g_state.main.y1;
}

// A null file is kept as an empty name, and the recording line is still printed.
void show_macro_record(const char *file) {
  called(1);
  g_state.record_indicator = true;
  g_state.record_file = file != nullptr ? file : "";
  HL_print("main window: recording " + g_state.record_file);
}

void hide_macro_record() {
  called(2);
  g_state.record_indicator = false;
  g_state.record_file.clear();
}

// Floating toolbars start below the frame's top left corner.
void ask_initial_tool_position(int *a, int *b) {
  called(4);
  // With the starting frame at 0,0 this answers 20,60.
  if (a != nullptr)
    *a = g_state.main.x1 + 20;
  if (b != nullptr)
    *b = g_state.main.y1 + 60;
}

// The flag is ignored; only the number of calls is kept.
void adjust_window_pos(bool) {
  called(5);
  ++g_state.adjust_calls;
}

// Answers the flag that HL_queue_move_main_window's queued call sets.
bool is_moving_main_window() {
  called(6);
  return g_state.moving;
}

void *ask_default_parent_handle() {
  called(7);
  return &g_parent_mark;
}

void *ask_toplevel_handle() {
  called(8);
  return &g_toplevel_mark;
}

// Copies at most size-1 characters and always terminates: with size 5 the buffer gets "head", and
// with size 1 an empty string.
void get_display_string(char *buffer, int size) {
  called(10);
  if (buffer == nullptr || size <= 0)
    return;
  std::strncpy(buffer, DISPLAY_NAME, static_cast<std::size_t>(size) - 1);
  buffer[size - 1] = '\0';
}

// The graphics frame's border on each side and its title bar around the
// drawing area.
constexpr int FRAME_WIDTH = 2 * HL_TILE_BORDER;
constexpr int FRAME_HEIGHT = HL_TILE_TITLE_BAR + 2 * HL_TILE_BORDER;

// Only the main and graphics parts have a record; any other part answers null and the callers then
// leave everything as it is.
LAYUI_window_geometry_t *part_record(int part) {
  if (part == LAYUI_PART_MAIN)
    return &g_state.main;
  if (part == LAYUI_PART_GRAPHICS)
    return &g_state.graphics;
  return nullptr;
}

// An unknown part or a null out leaves out untouched.
void ask_window_geometry(int part, LAYUI_window_geometry_t *out) {
  called(11);
  if (const LAYUI_window_geometry_t *g = part_record(part); g != nullptr && out != nullptr)
    *out = *g;
}

// The main graphics window's drawing area follows its frame (never below
// one pixel).
void set_window_geometry(int part, const LAYUI_window_geometry_t *g) {
  called(12);
  if (LAYUI_window_geometry_t *place = part_record(part); place != nullptr && g != nullptr) {
    *place = *g;
    // Valid is forced to 1 whatever the caller passed, so a record stored here reads as valid.
    place->valid = 1;
  }
  // The size comes from the caller's width1 and height1, less the border and title bar; a frame no
  // wider than FRAME_WIDTH gives a one-pixel-wide area.
  if (part == LAYUI_PART_GRAPHICS && g != nullptr)
    hl::size_drawing_area(hl::main_graphics_window(), std::max(1, g->width1 - FRAME_WIDTH),
                          std::max(1, g->height1 - FRAME_HEIGHT));
}

// Copies the whole main record, both copies of each value included.
void ask_main_placement(LAYUI_window_geometry_t *out) {
  called(13);
  if (out != nullptr)
    *out = g_state.main;
}

void ask_graphics_placement(LAYUI_window_geometry_t *out) {
  called(14);
  if (out != nullptr)
    *out = g_state.graphics;
}

// Graphics-window coordinates are offsets from the graphics window's corner.
void move_points(LAYUI_point_s *a, LAYUI_point_s *b, int sign) {
  // A sign of 1 adds the graphics frame's corner and -1 subtracts it: with the corner at 40,80 the
  // point 10,10 becomes 50,90 on screen, and 50,90 goes back to 10,10.
  for (LAYUI_point_s *p : {a, b})
    if (p != nullptr) {
      p->x += sign * g_state.graphics.x1;
      p->y += sign * g_state.graphics.y1;
    }
}

void gfx_to_screen_coords(void *, LAYUI_point_s *a, LAYUI_point_s *b) {
  called(15);
  move_points(a, b, 1);
}

void screen_to_gfx_coords(void *, LAYUI_point_s *a, LAYUI_point_s *b) {
  called(26);
  move_points(a, b, -1);
}

// Only the flag changes; the drawing area keeps its size.
void hide_graphics_window() {
  called(16);
  g_state.graphics_shown = false;
}

void display_graphics_window() {
  called(17);
  g_state.graphics_shown = true;
}

// Only counted, so a test can check how often the part state was refreshed.
void update_part_state() {
  called(18);
  ++g_state.update_part_state_calls;
}

// Every open graphics window of the headless layer lies in the main layout.
int is_main_layout_window(void *gw) {
  // Any window the window system answers a non-negative graphics device for counts; a negative
  // answer counts as outside the layout.
  called(25);
  return WINDOW_SYS_ask_graphics_device(gw) >= 0 ? 1 : 0;
}

// Both entries only record that they were called; their arguments are ignored.
void save_as_and_close_flag(int, int) { called(29); }
void save_as_and_close_hidden(int) { called(30); }

// A null icon is kept as an empty name.
void set_mgw_icon(const char *icon) {
  called(31);
  g_state.icon = icon != nullptr ? icon : "";
}

// Counts the release, hands it to the layer's graphics capture and answers 0 in each case.
int release_mouse_capture() {
  called(32);
  ++g_state.capture_releases;
  hl::release_graphics_capture();
  return 0;
}

// Slots 0 to 9, designated in slot order; the reserved slots stay null.
constexpr LAYUI_first_slots_s FIRST{
    .get_coords = get_coords,
    .show_macro_record = show_macro_record,
    .hide_macro_record = hide_macro_record,
    .reserved3 = nullptr,
    .ask_initial_tool_position = ask_initial_tool_position,
    .adjust_window_pos = adjust_window_pos,
    .is_moving_main_window = is_moving_main_window,
    .ask_default_parent_handle = ask_default_parent_handle,
    .ask_toplevel_handle = ask_toplevel_handle,
    .reserved9 = nullptr,
};

// Slots 10 to 32, with the reserved slots between them left null.
constexpr LAYUI_later_slots_s LATER{
    .get_display_string = get_display_string,
    .ask_window_geometry = ask_window_geometry,
    .set_window_geometry = set_window_geometry,
    .ask_main_placement = ask_main_placement,
    .ask_graphics_placement = ask_graphics_placement,
    .gfx_to_screen_coords = gfx_to_screen_coords,
    .hide_graphics_window = hide_graphics_window,
    .display_graphics_window = display_graphics_window,
    .update_part_state = update_part_state,
    .reserved19 = nullptr,
    .reserved20 = nullptr,
    .reserved21 = nullptr,
    .reserved22 = nullptr,
    .reserved23 = nullptr,
    .reserved24 = nullptr,
    .is_main_layout_window = is_main_layout_window,
    .screen_to_gfx_coords = screen_to_gfx_coords,
    .reserved27 = nullptr,
    .reserved28 = nullptr,
    .save_as_and_close_flag = save_as_and_close_flag,
    .save_as_and_close_hidden = save_as_and_close_hidden,
    .set_mgw_icon = set_mgw_icon,
    .release_mouse_capture = release_mouse_capture,
};

// Two layouts of the same entries: the current one puts LATER right after FIRST, the earlier one
// has a member set to null between them, so only the position of the later slots differs.
LAYUI_current_table_s g_current{FIRST, LATER};
LAYUI_earlier_table_s g_earlier{FIRST, nullptr, LATER};

// Runs only when HL_queue_place_main_window's queued call runs; it replaces the whole main record,
// so values set earlier through set_window_geometry are lost, and 800x600 at 10,20 prints
// "800x600+10+20".
void place_main(int x, int y, int width, int height) {
  g_state.main = window(x, y, width, height);
  HL_print("main window: placed " + std::to_string(width) + "x" + std::to_string(height) + "+" +
           std::to_string(x) + "+" + std::to_string(y));
}

} // namespace

// The reverse of set_window_geometry's step: grows a drawing area size by the border and title bar
// into the frame's size; only width1 and height1 change, not the second copies or the position.
void hl::frame_graphics_drawing(int width, int height) {
  g_state.graphics.width1 = static_cast<std::int16_t>(width + FRAME_WIDTH);
  g_state.graphics.height1 = static_cast<std::int16_t>(height + FRAME_HEIGHT);
}

// Registers under LAYUI_TABLE whichever layout g_earlier_order chooses.
void HL_install_layui() {
  UIP_register_interface(LAYUI_TABLE, g_earlier_order ? static_cast<void *>(&g_earlier)
                                                      : static_cast<void *>(&g_current));
}

// Restores geometry, flags and counters; g_earlier_order and the registered table are left as they
// are.
void HL_reset_layui() { g_state = fresh(); }

// Takes effect at once by registering the chosen table again.
void HL_set_layui_earlier_order(bool earlier) {
  g_earlier_order = earlier;
  HL_install_layui();
}

HL_layui_state_s HL_ask_layui() { return g_state; }

// The flag changes only when the queued call runs, not at this call.
void HL_queue_move_main_window(bool moving) {
  HL_queue_call([moving] { g_state.moving = moving; },
                moving ? "start moving the main window" : "stop moving the main window");
}

void HL_queue_place_main_window(int x, int y, int width, int height) {
  HL_queue_call([=] { place_main(x, y, width, height); }, "place the main window");
}

// Unlike set_window_geometry, the record is stored as given: valid is not forced, no slot call is
// recorded and the drawing area is not resized.
void HL_set_window_geometry(int part, const LAYUI_window_geometry_t &g) {
  if (LAYUI_window_geometry_t *place = part_record(part))
    *place = g;
}
