// The headless skins, colour chooser and toolbar-control tables, and the
// user's clicks in the colour picker's drawing areas.
#include "headless/headless_colour.h"
#include "headless/earlier/headless_tbr_controls_earlier.h"

#include <cstring>
#include <sstream>

#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless_internal.h"
#include "winlayer/graphics/skin_colour_tables.h"
#include "winlayer/graphics/uip.h"

namespace {

// State behind the skin, colour chooser and toolbar tables registered by HL_install_colour, which
// replaces all of it with a fresh state_s.
struct state_s {
  std::vector<HL_skin_s> skins;
  std::string current;
  // select_color returns this value and puts it back to -3 after every call, so an answer set by
  // HL_set_colour_chooser_answer serves one chooser only; -2 makes the chooser hand back
  // chooser_rgb.
  int chooser_response = -3;
  double chooser_rgb[3] = {0, 0, 0};
  // One title per select_color call, in call order; only a new install empties it.
  std::vector<std::string> chooser_titles;
  // Keyed by control id; a later call for the same id replaces the earlier pair.
  std::map<std::string, HL_toolbar_control_s> controls;
  std::map<std::string, std::string> tooltips;
};
state_s s;

// The array has one slot more than there are skins, and calloc leaves it null, so the list ends
// with a null; with no skins the count is 0 and the array holds only that null.
bool ask_skin_list(int *count, char ***ids) {
  if (count == nullptr || ids == nullptr)
    return false;
  *count = static_cast<int>(s.skins.size());
  *ids = static_cast<char **>(SM_calloc_persistent(s.skins.size() + 1, sizeof(char *)));
  for (std::size_t i = 0; i < s.skins.size(); ++i)
    (*ids)[i] = SM_string_copy(s.skins[i].id.c_str());
  return true;
}

// Linear search for the first skin with this id; a null id matches none. The pointer goes into the
// vector and is invalidated when HL_add_skin makes it grow.
const HL_skin_s *find_skin(const char *id) {
  for (const HL_skin_s &skin : s.skins)
    if (id != nullptr && skin.id == id)
      return &skin;
  return nullptr;
}

// An unknown skin or any null out-pointer writes nothing and answers false.
bool ask_skin_info(char *id, char **title, char **author, char **version) {
  const HL_skin_s *skin = find_skin(id);
  if (skin == nullptr || title == nullptr || author == nullptr || version == nullptr)
    return false;
  *title = SM_string_copy(skin->title.c_str());
  *author = SM_string_copy(skin->author.c_str());
  *version = SM_string_copy(skin->version.c_str());
  return true;
}

// Null when no skin is current; otherwise a pointer into s.current, good until the current skin
// changes.
const char *ask_cur_skin() { return s.current.empty() ? nullptr : s.current.c_str(); }

// An unknown id leaves the current skin as it was; either way the caller gets the skin now
// current, so it can tell whether the change took.
const char *set_cur_skin(char *id) {
  if (find_skin(id) != nullptr)
    s.current = id;
  return ask_cur_skin();
}

// The title is recorded (null as empty) and the callback arguments are ignored. With a pending -2
// the stored colour is answered; any other response echoes rgb_in, or zeros when it is null.
int select_color(const char *title, const char *, double *rgb_in, double *rgb_out, COLOR_chooser_cb_t,
                 void *) {
  s.chooser_titles.emplace_back(title != nullptr ? title : "");
  const int response = s.chooser_response;
  if (rgb_out != nullptr) {
    for (int i = 0; i < 3; ++i)
      rgb_out[i] = response == -2 ? s.chooser_rgb[i] : (rgb_in != nullptr ? rgb_in[i] : 0.0);
  }
  s.chooser_response = -3;
  return response;
}

void set_control_availability(const char *id, bool available, bool flag) {
  if (id != nullptr)
    s.controls[id] = {available, flag};
}

// The answer points into the map's string, which stays put until the same button's tooltip is set
// again, because std::map nodes do not move.
const char *set_button_tooltip(const char *button, const char *tooltip) {
  if (button == nullptr)
    return nullptr;
  std::string &shown = s.tooltips[button];
  shown = tooltip != nullptr ? tooltip : "";
  return shown.c_str();
}

// The library's click handler is found by name; when it is missing the click is dropped without a
// word.
void click_colour_area(int area, int x, int y, unsigned modifiers) {
  using click_fn = void (*)(int, int, int, unsigned);
  if (auto click = hl::entry<click_fn>("UICO__area_click_cb"))
    click(area, x, y, modifiers);
}

// "colour-click cube|strip|quick <x> <y> [shift|ctrl]"
bool colour_click_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // "cube 10 20 shift" gives the cube area, x 10, y 20 and the shift modifier; a missing x or y
  // keeps -1 and is refused below.
  std::istringstream in(arguments);
  std::string area_name, modifier;
  long x = -1, y = -1;
  in >> area_name >> x >> y >> modifier;
  const int area = area_name == "cube" ? HL_COLOUR_CUBE_AREA
                   : area_name == "strip" ? HL_COLOUR_FAVOURITES_AREA
                   : area_name == "quick" ? HL_COLOUR_QUICK_AREA
                                          : -1;
  // A modifier word other than shift or ctrl maps to 0, which the check below refuses because the
  // word is not empty.
  const unsigned modifiers = modifier == "shift" ? HL_MOD_SHIFT : modifier == "ctrl" ? HL_MOD_CTRL : 0u;
  std::string rest;
  // A successful read into rest means extra words, which are refused. The 0 to 10000 range is
  // checked on the longs before they are narrowed to int for the click.
  if (area < 0 || x < 0 || y < 0 || x > 10000 || y > 10000 || (!modifier.empty() && modifiers == 0) || (in >> rest)) {
    *error = "colour-click needs cube, strip or quick, a point x y (0 to 10000) and maybe shift or ctrl";
    return false;
  }
  *action = HL_action_s{"colour-click " + arguments, [area, x, y, modifiers] {
                          click_colour_area(area, static_cast<int>(x), static_cast<int>(y), modifiers);
                        }};
  return true;
}

// These initialisers are positional, so each function must sit in its table field's place; the
// null slots stay unfilled.
KVSKIN_table_s g_skin_table{ask_skin_list, ask_skin_info, ask_cur_skin, set_cur_skin};
COLOR_table_s g_colour_table{select_color};
TBR_manager_table_s g_tbr_table{nullptr, nullptr, HL__tbr_manager_refresh, HL__tbr_manager_create_item,
                                set_control_availability, nullptr, set_button_tooltip};

} // namespace

// A repeated install drops every skin, answer, title, control and tooltip recorded so far and sets
// the screen back to its defaults.
void HL_install_colour() {
  s = state_s{};
  HL_reset_screen();
  UIP_register_interface(KVSKIN_TABLE_NAME, &g_skin_table);
  UIP_register_interface(COLOR_TABLE_NAME, &g_colour_table);
  UIP_register_interface(TBR_MANAGER_TABLE_NAME, &g_tbr_table);
  HL_register_script_command("colour-click", colour_click_command);
}

// The first skin added becomes the current one; later ones leave it alone.
void HL_add_skin(const HL_skin_s &skin) {
  s.skins.push_back(skin);
  if (s.current.empty())
    s.current = skin.id;
}

std::string HL_ask_current_skin() { return s.current; }

void HL_set_colour_chooser_answer(int response, double red, double green, double blue) {
  s.chooser_response = response;
  s.chooser_rgb[0] = red;
  s.chooser_rgb[1] = green;
  s.chooser_rgb[2] = blue;
}

// Answers a copy, which later chooser calls do not change.
std::vector<std::string> HL_ask_colour_chooser_titles() { return s.chooser_titles; }

// A reference to the live map, which reflects every later availability call.
const std::map<std::string, HL_toolbar_control_s> &HL_ask_toolbar_controls() { return s.controls; }

std::string HL_ask_button_tooltip(const std::string &button) {
  const auto it = s.tooltips.find(button);
  return it == s.tooltips.end() ? std::string() : it->second;
}

// The area, point and modifiers are captured by value and clicked when the queue reaches this
// call.
void HL_queue_colour_click(int area, int x, int y, unsigned modifiers) {
  HL_queue_call([area, x, y, modifiers] { click_colour_area(area, x, y, modifiers); }, "colour click");
}
