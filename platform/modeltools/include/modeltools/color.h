// The part utilities' colour palette: 216 colours (1 to 216) and the
// background (0), each with a name, red, green and blue from 0 to 1 and
// its favourite square (0 to 29, or -1), kept in colour definition files
// (CDF). The session has one palette, taken from the current CDF (or the
// built-in system palette); an override CDF may replace it for the session.
//
// A CDF is a text file: the first line "KVCDF 1", then one line per entry
//   <index> <favourite square> <red> <green> <blue> <name>
// for every index 0 to 216 (in any order, each once); blank lines and lines
// starting with "#" are ignored. Names are 1 to 32 characters.
#pragma once
#include <cstdint>

inline constexpr int COLOR_MAX_COLOR = 216;
inline constexpr int COLOR_PALETTE_SIZE = 217;
inline constexpr int COLOR_QUICK_COUNT = 30;
inline constexpr int COLOR_NAME_LENGTH = 32;
inline constexpr const char *COLOR_CDF_EXTENSION = ".cdf";
// Room for a CDF name with its terminator.
inline constexpr int COLOR_PATH_SIZE = 260;
inline constexpr const char *COLOR_CDF_HEADER = "KVCDF 1";

struct COLOR_entry_t {
  int favourite = -1;
  char name[COLOR_NAME_LENGTH + 1] = {};
  double red = 0, green = 0, blue = 0;
};

struct COLOR_clr_data_t {
  COLOR_entry_t entries[COLOR_PALETTE_SIZE];
};

// Palette types of COLOR_copy_palette_by_type.
inline constexpr int COLOR_CUSTOMER_DEFAULT_PALETTE = 2;
inline constexpr int COLOR_SYSTEM_PALETTE = 3;

// Status codes (0 success); COLOR_ask_error_text gives their texts.
inline constexpr int COLOR_ERR_OPEN = 1750001;
inline constexpr int COLOR_ERR_HEADER = 1750002;
inline constexpr int COLOR_ERR_SYNTAX = 1750003;
inline constexpr int COLOR_ERR_RANGE = 1750004;
inline constexpr int COLOR_ERR_DUPLICATE = 1750005;
inline constexpr int COLOR_ERR_MISSING = 1750006;
inline constexpr int COLOR_ERR_WRITE = 1750007;
inline constexpr int COLOR_ERR_NO_PALETTE = 1750008;
const char *COLOR_ask_error_text(int status);
// The file and line of the last read or write failure, as one line of
// text naming the file ("" after success).
const char *COLOR_ask_last_error();

// ---- The session palette ----
// The current CDF's palette and its name ("" for the built-in palette);
// in override mode, the override's.
void COLOR_ask_current_cdf(COLOR_clr_data_t *palette, char *name, int size);
void COLOR_copy_palette(COLOR_clr_data_t *palette);
// The favourite square's colour index for each of the 30 squares, 0 where
// no colour has the square.
void COLOR_ask_quick_colors(int quick[COLOR_QUICK_COUNT]);
int COLOR_ask_color_count();
// Makes `palette` the session palette (the CDF name stays).
void COLOR_set_color_data(const COLOR_clr_data_t *palette);

// ---- Files ----
// Reads a CDF into `palette`; on failure answers the status and leaves
// `palette` as it was.
int COLOR_read_file(const char *file_name, COLOR_clr_data_t *palette);
// Writes `palette` as a CDF (a new file renamed into place); the status.
int COLOR_save_file(const char *file_name, const COLOR_clr_data_t *palette);
// Makes the file the current CDF; the status (nothing changes on failure).
int COLOR_load_cdf(const char *file_name);

// ---- Override mode ----
bool COLOR_ask_in_override();
// The palette and name an override would take from the working palette.
struct COLOR_override_data_t {
  COLOR_clr_data_t palette;
  char name[COLOR_PATH_SIZE];
};
void COLOR_ask_override_data(const COLOR_clr_data_t *palette, const char *name, COLOR_override_data_t *data);
void COLOR_set_override_mode(const COLOR_override_data_t *data);
void COLOR_unset_override_mode();

// ---- Other palettes ----
// 0 with the palette of the type and its name; COLOR_ERR_NO_PALETTE when
// there is none of that type.
int COLOR_copy_palette_by_type(int type, COLOR_clr_data_t *palette, char *name, int size);
bool COLOR_ask_customer_default_exists();
// The site's own palette (hosts and tests).
void COLOR_set_customer_default(const COLOR_clr_data_t *palette, const char *name);

// A packed 0xRRGGBB colour as three components from 0 to 1.
void COLOR_convert_rgb_to_double(std::uint32_t packed, double rgb[3]);

// Back to the built-in palette, no override, no customer default.
void MODELTOOLS_reset_session();
