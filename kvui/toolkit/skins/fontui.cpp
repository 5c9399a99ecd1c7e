// The site's line fonts for menus: names from the customer defaults, and
// the standard label and bitmap where the site keeps the standard name.
#include <kvui/kvskin.h>

#include <algorithm>
#include <cstring>

#include "kvui/base/release.h"
#include "sitedefaults/cd.h"

namespace {

struct standard_font_s {
  const char *name;
  const char *label;
  const char *bitmap;
};

constexpr standard_font_s STANDARD_FONTS[FONTUI_FONT_COUNT] = {
    {"SOLID", "Solid", "line_solid_font.bmp"},
    {"DASHED", "Dashed", "line_dashed_font.bmp"},
    {"PHANTOM", "Phantom", "line_phantom_font.bmp"},
    {"CENTER_LINE", "Centerline", "line_centerline_font.bmp"},
    {"DOTTED", "Dotted", "line_dotted_font.bmp"},
    {"LONG_DASHED", "Long Dashed", "line_longdash_font.bmp"},
    {"DOTTED_DASHED", "Dotted Dashed", "line_dotdash_font.bmp"},
};

// The earlier release shows one picture for every standard font.
constexpr const char *EARLIER_FONT_BITMAP = "modobjfontpix.ubm";

const char *standard_bitmap(int index) {
  if constexpr (kvui::earlier_release)
    return EARLIER_FONT_BITMAP;
  return STANDARD_FONTS[index].bitmap;
}

} // namespace

int FONTUI_ask_names(FONTUI_names_t names) {
  for (int i = 0; i < FONTUI_FONT_COUNT; ++i) {
    char buffer[FONTUI_NAME_LENGTH + 1] = {};
    int length = 0;
    if (lfd030(i, buffer, sizeof buffer, &length) != 0)
      length = 0;
    // The site's length is not trusted: the name never runs past the buffer.
    length = std::clamp(length, 0, FONTUI_NAME_LENGTH);
    std::memcpy(names[i], buffer, static_cast<std::size_t>(length));
    names[i][length] = '\0';
  }
  return 0;
}

int FONTUI_ask_menu(FONTUI_names_t names, const char **labels, const char **bitmaps) {
  FONTUI_ask_names(names);
  for (int i = 0; i < FONTUI_FONT_COUNT; ++i) {
    const bool standard = std::strcmp(names[i], STANDARD_FONTS[i].name) == 0;
    if (labels != nullptr)
      labels[i] = standard ? STANDARD_FONTS[i].label : names[i];
    if (bitmaps != nullptr)
      bitmaps[i] = standard ? standard_bitmap(i) : nullptr;
  }
  return 0;
}
