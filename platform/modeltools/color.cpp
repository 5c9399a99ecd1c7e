// The colour palette of the part utilities and its definition files.
#include "modeltools/color.h"

#include "basesvc/files/file_replace.h"
#include "basesvc/files/text_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The session's whole colour state, held in the single object `s` below; MODELTOOLS_reset_session
// replaces it as one value, so a field added here is reset along with the rest.
struct state_s {
  COLOR_clr_data_t palette;
  std::string cdf_name;
  bool override_mode = false;
  COLOR_clr_data_t saved_palette; // the palette the override replaced
  std::string saved_name;
  // Empty until COLOR_set_customer_default supplies a palette; COLOR_copy_palette_by_type and
  // COLOR_ask_customer_default_exists test it.
  std::optional<COLOR_clr_data_t> customer_default;
  std::string customer_default_name;
  // Worded by fail or fail_because and cleared only by a successful read or save (or a session
  // reset), so the message from a failed load survives later queries.
  std::string last_error;
};

void set_name(COLOR_entry_t &entry, const char *name) {
  // snprintf truncates to the buffer and terminates it, so a longer name keeps only its first
  // COLOR_NAME_LENGTH characters.
  std::snprintf(entry.name, sizeof entry.name, "%s", name);
}

// The built-in palette: the 6 x 6 x 6 colour cube, black background, the
// first 30 colours as favourites.
COLOR_clr_data_t make_system_palette() {
  COLOR_clr_data_t p;
  set_name(p.entries[0], "Background");
  for (int i = 1; i <= COLOR_MAX_COLOR; ++i) {
    COLOR_entry_t &e = p.entries[i];
    // Reads i-1 as three base-6 digits, each scaled to 0..1 in fifths: colour 8 gives v 7, so red
    // 0, green 0.2 and blue 0.2; colour 216 gives v 215, so all three are 1.0.
    const int v = i - 1;
    e.red = (v / 36) / 5.0;
    e.green = (v / 6 % 6) / 5.0;
    e.blue = (v % 6) / 5.0;
    char name[COLOR_NAME_LENGTH + 1];
    std::snprintf(name, sizeof name, "Color %d", i);
    set_name(e, name);
    // Colours 1 to 30 take squares 0 to 29 in order, and every later colour takes none (-1).
    e.favourite = i <= COLOR_QUICK_COUNT ? i - 1 : -1;
  }
  return p;
}

// Made once: every session starts from it, and its names cost a formatting
// each.
const COLOR_clr_data_t &system_palette() {
  static const COLOR_clr_data_t made = make_system_palette();
  return made;
}

state_s fresh() {
  state_s s;
  // The session gets a copy, so later changes to s.palette never alter the built-in palette.
  s.palette = system_palette();
  return s;
}
// Initialised when the program loads; system_palette's function-local static is built on its first
// call, whatever order the statics are initialised in.
state_s s = fresh();

// A null buffer or a size of 0 or less writes nothing; otherwise the text is cut to size-1
// characters and terminated.
void copy_text(const std::string &text, char *out, int size) {
  if (out != nullptr && size > 0)
    std::snprintf(out, static_cast<std::size_t>(size), "%s", text.c_str());
}

// A line of 0 or less leaves the line out, as for whole-file faults such as a missing colour; the
// status is returned so callers can write return fail(...).
int fail(int status, const char *file, int line) {
  char text[512];
  if (line > 0)
    std::snprintf(text, sizeof text, "%s: line %d: %s", file, line, COLOR_ask_error_text(status));
  else
    std::snprintf(text, sizeof text, "%s: %s", file, COLOR_ask_error_text(status));
  s.last_error = text;
  return status;
}

// A failure the file layer has worded (naming the file, and the line).
int fail_because(int status, const std::string &why) {
  s.last_error = why + ": " + COLOR_ask_error_text(status);
  return status;
}

// True only for finite values from 0 to 1, with both ends included.
bool unit(double value) { return std::isfinite(value) && value >= 0.0 && value <= 1.0; }

// One entry line; 0 or the status of its fault.
int parse_entry(const std::string &line, int &index, COLOR_entry_t &entry) {
  // Fields are read by stream extraction, separated by whitespace; a missing or non-numeric field
  // sets the stream's fail state, which gives COLOR_ERR_SYNTAX.
  std::istringstream in(line);
  long parsed_index = 0, favourite = 0;
  double red = 0, green = 0, blue = 0;
  if (!(in >> parsed_index >> favourite >> red >> green >> blue))
    return COLOR_ERR_SYNTAX;
  std::string name;
  // The name is everything after the blanks that follow blue, so it may hold spaces: "5 -1 0 0 0.2
  // Deep blue" names entry 5 "Deep blue".
  std::getline(in >> std::ws, name);
  // A carriage return from CRLF line endings, along with trailing blanks, is stripped before the
  // length check, so it does not count toward the 32.
  while (!name.empty() && (name.back() == '\r' || name.back() == ' ' || name.back() == '\t'))
    name.pop_back();
  if (name.empty() || name.size() > static_cast<std::size_t>(COLOR_NAME_LENGTH))
    return COLOR_ERR_SYNTAX;
  // Ranges are checked only once the syntax has passed, so "300 0 0 0 0 x" is a range fault rather
  // than a syntax fault.
  if (parsed_index < 0 || parsed_index > COLOR_MAX_COLOR || favourite < -1 || favourite >= COLOR_QUICK_COUNT ||
      !unit(red) || !unit(green) || !unit(blue))
    return COLOR_ERR_RANGE;
  // Outputs are written only on success.
  index = static_cast<int>(parsed_index);
  entry.favourite = static_cast<int>(favourite);
  entry.red = red;
  entry.green = green;
  entry.blue = blue;
  set_name(entry, name.c_str());
  return 0;
}

} // namespace

const char *COLOR_ask_error_text(int status) {
  switch (status) {
  case 0:
    return "";
  case COLOR_ERR_OPEN:
    return "The color definition file cannot be opened";
  case COLOR_ERR_HEADER:
    return "The file is not a color definition file";
  case COLOR_ERR_SYNTAX:
    return "A color definition line is not \"index favourite red green blue name\"";
  case COLOR_ERR_RANGE:
    return "A color index, favourite square or component is out of range";
  case COLOR_ERR_DUPLICATE:
    return "A color or favourite square is defined twice";
  case COLOR_ERR_MISSING:
    return "The color definition file does not define every color";
  case COLOR_ERR_WRITE:
    return "The color definition file cannot be written";
  case COLOR_ERR_NO_PALETTE:
    return "There is no palette of that kind";
  default:
    return "Unknown color palette error";
  }
}

// Points into s.last_error, so the pointer stays valid only until the next call that changes the
// message or resets the session.
const char *COLOR_ask_last_error() { return s.last_error.c_str(); }

void COLOR_ask_current_cdf(COLOR_clr_data_t *palette, char *name, int size) {
  if (palette != nullptr)
    *palette = s.palette;
  copy_text(s.cdf_name, name, size);
}

void COLOR_copy_palette(COLOR_clr_data_t *palette) {
  if (palette != nullptr)
    *palette = s.palette;
}

// Clearing first makes 0 mean an empty square. Scanning upward from 1 lets the lowest colour win
// when two share a square, and keeps the background out of the squares.
void COLOR_ask_quick_colors(int quick[COLOR_QUICK_COUNT]) {
  if (quick == nullptr)
    return;
  for (int i = 0; i < COLOR_QUICK_COUNT; ++i)
    quick[i] = 0;
  for (int c = 1; c <= COLOR_MAX_COLOR; ++c) {
    const int square = s.palette.entries[c].favourite;
    if (square >= 0 && square < COLOR_QUICK_COUNT && quick[square] == 0)
      quick[square] = c;
  }
}

int COLOR_ask_color_count() { return COLOR_MAX_COLOR; }

// Only the palette changes and cdf_name stays; in override mode this replaces the override's
// palette, and the palette saved earlier is what unset brings back.
void COLOR_set_color_data(const COLOR_clr_data_t *palette) {
  if (palette != nullptr)
    s.palette = *palette;
}

int COLOR_read_file(const char *file_name, COLOR_clr_data_t *palette) {
  // A null name is reported as "" with no line number.
  if (file_name == nullptr || palette == nullptr)
    return fail(COLOR_ERR_OPEN, file_name != nullptr ? file_name : "", 0);
  CFI_text_file_s *opened = nullptr;
  std::string why;
  if (CFI_open_text_file(file_name, CFI_text_limits_s{}, &opened, &why) != 0)
    return fail_because(COLOR_ERR_OPEN, why);
  // `in` holds the opened file for every read below.
  const CFI_text_file_t in(opened);
  std::string line;
  int got = CFI_read_text_line(in.get(), &line, &why);
  if (got != 0 && got != CFI_END_OF_FILE)
    return fail_because(COLOR_ERR_OPEN, why);
  // The first line only has to begin with the header, so any text after it is accepted.
  if (got != 0 || line.rfind(COLOR_CDF_HEADER, 0) != 0)
    return fail(COLOR_ERR_HEADER, file_name, 1);
  // Entries are parsed into this local palette and copied to *palette only after the last check,
  // so every failure leaves the caller's palette as it was.
  COLOR_clr_data_t read;
  bool defined[COLOR_PALETTE_SIZE] = {};
  // Each favourite square can be taken once; -1 takes none.
  bool square_taken[COLOR_QUICK_COUNT] = {};
  while ((got = CFI_read_text_line(in.get(), &line, &why)) == 0) {
    const int number = CFI_ask_text_line_number(in.get());
    // Blank lines and lines whose first non-blank is '#' are skipped, but they still count toward
    // the line numbers in messages.
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#')
      continue;
    int index = 0;
    COLOR_entry_t entry;
    if (const int status = parse_entry(line, index, entry); status != 0)
      return fail(status, file_name, number);
    // The second line to define an index, or to claim a square such as 4 again, fails with that
    // later line's number.
    if (defined[index] || (entry.favourite >= 0 && square_taken[entry.favourite]))
      return fail(COLOR_ERR_DUPLICATE, file_name, number);
    defined[index] = true;
    if (entry.favourite >= 0)
      square_taken[entry.favourite] = true;
    read.entries[index] = entry;
  }
  // The loop stops on any nonzero result, and only END_OF_FILE is the normal end; anything else is
  // a read fault.
  if (got != CFI_END_OF_FILE)
    return fail_because(COLOR_ERR_OPEN, why);
  // Every index from 0 to 216 must appear; this fault concerns the whole file, so it carries no
  // line number.
  for (bool d : defined)
    if (!d)
      return fail(COLOR_ERR_MISSING, file_name, 0);
  *palette = read;
  s.last_error.clear();
  return 0;
}

int COLOR_save_file(const char *file_name, const COLOR_clr_data_t *palette) {
  // An empty name is refused as a write fault before any text is built.
  if (file_name == nullptr || palette == nullptr || *file_name == '\0')
    return fail(COLOR_ERR_WRITE, file_name != nullptr ? file_name : "", 0);
  std::string text = std::string(COLOR_CDF_HEADER) + "\n";
  char line[256];
  for (int i = 0; i < COLOR_PALETTE_SIZE; ++i) {
    const COLOR_entry_t &e = palette->entries[i];
    // Writes every entry, the background included, in index order with six decimals; an empty name
    // is written as "-" so the line keeps its six fields and reads back, with the name "-".
    std::snprintf(line, sizeof line, "%d %d %.6f %.6f %.6f %s\n", i, e.favourite, e.red, e.green, e.blue,
                  e.name[0] != '\0' ? e.name : "-");
    text += line;
  }
  std::string why;
  // The whole text is built before the file layer is called.
  if (CFI_replace_file(file_name, text, &why) != 0)
    return fail_because(COLOR_ERR_WRITE, why);
  s.last_error.clear();
  return 0;
}

int COLOR_load_cdf(const char *file_name) {
  COLOR_clr_data_t palette;
  // Reads into a local palette, so on failure the session palette and name stay unchanged.
  if (const int status = COLOR_read_file(file_name, &palette); status != 0)
    return status;
  s.palette = palette;
  // In override mode this replaces the override's palette and name, while saved_palette is left
  // alone, so unset still returns to the palette from before the override.
  s.cdf_name = file_name;
  return 0;
}

bool COLOR_ask_in_override() { return s.override_mode; }

void COLOR_ask_override_data(const COLOR_clr_data_t *palette, const char *name, COLOR_override_data_t *data) {
  if (data == nullptr)
    return;
  // A null palette or name falls back to the session's current palette or name.
  data->palette = palette != nullptr ? *palette : s.palette;
  // The name is cut to COLOR_PATH_SIZE-1 characters.
  std::snprintf(data->name, sizeof data->name, "%s", name != nullptr ? name : s.cdf_name.c_str());
}

void COLOR_set_override_mode(const COLOR_override_data_t *data) {
  if (data == nullptr)
    return;
  // Only the first entry into override saves the session palette, so a second override replaces
  // the first and unset still returns to the palette from before both.
  if (!s.override_mode) {
    s.saved_palette = s.palette;
    s.saved_name = s.cdf_name;
  }
  s.override_mode = true;
  s.palette = data->palette;
  s.cdf_name = data->name;
}

void COLOR_unset_override_mode() {
  // Does nothing outside override mode, so the saved palette is restored only once per override.
  if (!s.override_mode)
    return;
  s.override_mode = false;
  s.palette = s.saved_palette;
  s.cdf_name = s.saved_name;
}

int COLOR_copy_palette_by_type(int type, COLOR_clr_data_t *palette, char *name, int size) {
  if (palette == nullptr)
    return COLOR_ERR_NO_PALETTE;
  // The system palette comes with an empty name. Other types, or a customer default that was never
  // set, give COLOR_ERR_NO_PALETTE and leave *palette untouched.
  if (type == COLOR_SYSTEM_PALETTE) {
    *palette = system_palette();
    copy_text("", name, size);
    return 0;
  }
  if (type == COLOR_CUSTOMER_DEFAULT_PALETTE && s.customer_default) {
    *palette = *s.customer_default;
    copy_text(s.customer_default_name, name, size);
    return 0;
  }
  return COLOR_ERR_NO_PALETTE;
}

bool COLOR_ask_customer_default_exists() { return s.customer_default.has_value(); }

void COLOR_set_customer_default(const COLOR_clr_data_t *palette, const char *name) {
  // A null palette forgets the default; the old name stays in state but is not returned while no
  // default exists.
  if (palette == nullptr) {
    s.customer_default.reset();
    return;
  }
  s.customer_default = *palette;
  s.customer_default_name = name != nullptr ? name : "";
}

void COLOR_convert_rgb_to_double(std::uint32_t packed, double rgb[3]) {
  if (rgb == nullptr)
    return;
  // 0xRRGGBB split into bytes: 0xFF8000 gives 1.0, 128/255 ≈ 0.502 and 0.
  rgb[0] = ((packed >> 16) & 0xFF) / 255.0;
  rgb[1] = ((packed >> 8) & 0xFF) / 255.0;
  rgb[2] = (packed & 0xFF) / 255.0;
}

// A fresh state: the built-in palette, an empty CDF name, no override, no customer default and no
// last error.
void MODELTOOLS_reset_session() { s = fresh(); }
