// The headless layer's skins ("KVSkin"), colour chooser ("Color") and
// toolbar-control operations ("TBR_MANAGER"), the screen's size, and the
// user's hands on the colour picker: a click in one of its drawing areas
// at a point, also as the script command
//   colour-click cube|strip|quick <x> <y> [shift|ctrl]
#pragma once
#include <map>
#include <string>
#include <vector>

// Registers the three tables (replacing any others under their names) and
// forgets every skin, answer and shown control.
void HL_install_colour();

// ---- The screen ----
inline constexpr int HL_DEFAULT_SCREEN_WIDTH = 1280;
inline constexpr int HL_DEFAULT_SCREEN_HEIGHT = 1024;
// A 19-inch screen of 1280 by 1024 pixels.
inline constexpr double HL_DEFAULT_SCREEN_WIDTH_INCHES = 14.8;
inline constexpr double HL_DEFAULT_SCREEN_HEIGHT_INCHES = 11.85;
// The sizes WINDOW_SYS_ask_screen_dimensions answers, as given (a test may
// give nonsense to see it refused); the install resets them.
void HL_set_screen_dimensions(int width, int height);
void HL_set_screen_physical_size(double width_inches, double height_inches);
void HL_reset_screen();

// ---- Skins ----
struct HL_skin_s {
  std::string id, title, author, version;
};
// Adds an installed skin; the first one added is current.
void HL_add_skin(const HL_skin_s &skin);
std::string HL_ask_current_skin();

// ---- The windowing layer's colour chooser ----
// The next chooser answers `response` (-2 OK with `rgb`, -3 cancel).
void HL_set_colour_chooser_answer(int response, double red, double green, double blue);
// Titles of the choosers shown so far.
std::vector<std::string> HL_ask_colour_chooser_titles();

// ---- Toolbar controls ----
struct HL_toolbar_control_s {
  bool available = true;
  bool flag = false;
};
const std::map<std::string, HL_toolbar_control_s> &HL_ask_toolbar_controls();
std::string HL_ask_button_tooltip(const std::string &button);

// ---- Clicks in the colour picker's drawing areas ----
// Modifier keys held during a click.
inline constexpr unsigned HL_MOD_SHIFT = 1;
inline constexpr unsigned HL_MOD_CTRL = 2;
// Areas of the picker, as the library numbers them.
inline constexpr int HL_COLOUR_CUBE_AREA = 0;
inline constexpr int HL_COLOUR_FAVOURITES_AREA = 1;
inline constexpr int HL_COLOUR_QUICK_AREA = 2;
// Queues a click at device point (x, y) of the area (pixels from its
// top-left corner), delivered to the library's picker as a toolkit would.
void HL_queue_colour_click(int area, int x, int y, unsigned modifiers = 0);
