// The three point-file readers: the file box with its coordinate choice,
// the reading into the caller's working array, and the boxes that tell the
// user what was wrong or doubtful.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/files/wf.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_placement.h"
#include "numerics/points.h"
#include "pt_file_internal.h"
#include "pt_file_lines.h"
#include <kvui/bui.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/pt_file.h>

namespace kvui::point_files {

namespace {

constexpr int POINT_FILE_BOX_KIND = 47;
constexpr const char *BOX_CUE = "Choose point file";
constexpr const char *BOX_TITLE = "Point File";
constexpr const char *COORDINATES_LABEL = "Input Coordinates";
constexpr const char *COORDINATE_LABELS[] = {"WCS", "Absolute"};
constexpr int WCS_COORDINATES = 0;
constexpr int FROM_GEOMETRY_KIND = 2;
constexpr int TO_GEOMETRY_KIND = 4;
constexpr std::size_t MESSAGE_SIZE = 133;
constexpr double ZERO_RADIUS = 1e-10;
constexpr const char *ROW_KEYWORD = "ROW";
constexpr double ROW_WEIGHT = 1.0;
constexpr int CLOSED_ROW_MINIMUM = 3;

enum reader_t : int { LIST_READER, ROW_READER, SLOPE_READER, READER_COUNT };

struct state_s {
  int coordinates[READER_COUNT] = {WCS_COORDINATES, WCS_COORDINATES, WCS_COORDINATES};
  char file_name[MT_FILE_NAME_SIZE] = "";
};
state_s s;
const kvui::session_registration reg{"point files", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

using point_t = std::array<double, 3>;

void error_box(const std::vector<std::string> &lines) {
  std::vector<const char *> texts;
  for (const std::string &line : lines)
    texts.push_back(line.c_str());
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog("Error", texts.data(), static_cast<int>(texts.size()), true, ERROR_MB, nullptr,
                           &attr);
}

void information_box(const char *first, const char *second) {
  const char *lines[] = {first, second};
  mtInformationBox("Information", lines, 2, nullptr);
}

std::string line_message(const char *format, int line) {
  char text[MESSAGE_SIZE];
  std::snprintf(text, sizeof text, format, line);
  return text;
}

// The file box until the user chooses a file that opens or gives up.
bool choose_file(reader_t reader, point_file_s *file) {
  // The radio box writes the user's coordinate choice straight into this reader's slot of the
  // session state, so the next box for the same reader opens with that choice already set.
  MT_options_s options;
  MT_init_options_def(&options);
  options.num_options = 2;
  options.labels = COORDINATE_LABELS;
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = MT_RADIO_BOX;
  item.label = COORDINATES_LABEL;
  item.options = &options;
  item.data = &s.coordinates[reader];
  // Only leaving the box without OK ends the loop with false. A file that fails to open shows the
  // open helper's message, and the box opens again with the same name.
  for (;;) {
    char name[MT_FILE_NAME_SIZE];
    std::snprintf(name, sizeof name, "%s", s.file_name);
    if (BUI_create_filebox(POINT_FILE_BOX_KIND, BOX_CUE, BOX_TITLE, name, 1, &item) != MT_RESPONSE_OK)
      return false;
    // The name is kept before the open is tried, so a name whose file failed to open is still the
    // one offered next time and the one last_file_name gives.
    std::snprintf(s.file_name, sizeof s.file_name, "%s", name);
    std::string why;
    if (file->open(name, &why))
      return true;
    error_box({why});
  }
}

// Points read in the chosen coordinates, taken to absolute coordinates of
// the part's geometry.
struct converter_s {
  // With any choice but WCS, the origin and matrix stay the identity and are never used: input
  // points count as absolute already.
  bool wcs = true;
  double origin[3] = {0, 0, 0};
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  explicit converter_s(int choice) : wcs(choice == WCS_COORDINATES) {
    if (!wcs)
      return;
    const ACOM_s *acom = ACOM_ask_record();
    std::copy(acom->wcs_origin, acom->wcs_origin + 3, origin);
    std::copy(acom->wcs_matrix, acom->wcs_matrix + 9, matrix);
  }
  // A point goes through map12 with both the origin and the matrix, while a slope goes through
  // map10 with the matrix only. Both are then adjusted from kind 2 to kind 4; a length skips the
  // WCS step and is only adjusted.
  point_t point(const double in[3]) const {
    double abs[3] = {in[0], in[1], in[2]};
    if (wcs)
      map12(origin, matrix, in, abs);
    point_t out;
    CONTEXT_adjust_point(FROM_GEOMETRY_KIND, TO_GEOMETRY_KIND, abs, out.data());
    return out;
  }
  point_t vector(const double in[3]) const {
    double abs[3] = {in[0], in[1], in[2]};
    if (wcs)
      map10(matrix, in, abs);
    point_t out;
    CONTEXT_adjust_vector(FROM_GEOMETRY_KIND, TO_GEOMETRY_KIND, abs, out.data());
    return out;
  }
  double length(double in) const { return CONTEXT_adjust_length(FROM_GEOMETRY_KIND, TO_GEOMETRY_KIND, in); }
};

// What a reading came to, for the report.
struct outcome_s {
  // The readers return only on a result other than LINE_READ, so running to the end of the file is
  // the single way to succeed.
  int result = LINE_END_OF_FILE;
  int duplicates = 0;
  int negative_radii = 0;
  bool success() const { return result == LINE_END_OF_FILE; }
};

// Tells the user what was wrong or doubtful; true when the reading succeeded.
bool report(const outcome_s &outcome, const point_file_s &file) {
  // The line counter stops at the line that failed, so the number in a message is that line,
  // comment and blank lines counted.
  const int line = file.line_number();
  switch (outcome.result) {
  case LINE_END_OF_FILE:
    // Skipped duplicates and negated radii are told only after a successful reading; on failure
    // the error box alone is shown.
    if (outcome.duplicates > 0)
      information_box("Consecutive equal points", "Some points rejected");
    if (outcome.negative_radii > 0)
      information_box("Negative radius is not allowed", "Using the absolute value");
    return true;
  case LINE_BAD_DATA:
    error_box({line_message("File contains bad point data on line %d", line)});
    return false;
  case LINE_WRONG_COUNT:
    error_box({line_message("Wrong number of values to define point on line %d", line)});
    return false;
  case LINE_ZERO_RADIUS:
    error_box({line_message("File contains bad point data on line %d", line), "Zero radius is not allowed"});
    return false;
  default:
    // A read error, or any result not listed, shows the file's own message, cut to fit the message
    // size.
    error_box({file.error_message().substr(0, MESSAGE_SIZE - 1)});
    return false;
  }
}

// The temporary array of a row, deleted on every way out.
struct temp_array_s {
  // The array is made when the reader is built and deleted by the destructor on every return from
  // read_rows. Copying is forbidden so that it is never deleted twice.
  int handle = WF_create_array("TMPROW");
  ~temp_array_s() { WF_delete_array(handle); }
  temp_array_s() = default;
  temp_array_s(const temp_array_s &) = delete;
  temp_array_s &operator=(const temp_array_s &) = delete;
};

outcome_s read_list(point_file_s &file, const converter_s &convert, bool keep_duplicates, int array,
                    bool append, int *count) {
  outcome_s outcome;
  point_t previous{};
  for (;;) {
    double values[MAX_VALUES];
    int n = 0;
    // Only the first three numbers of a line are read; any text after them is never looked at. A
    // line with fewer than three gives LINE_WRONG_COUNT.
    const line_result_t result = file.read_values(nullptr, 3, values, &n);
    if (result == LINE_READ && n < 3)
      outcome.result = LINE_WRONG_COUNT;
    else
      outcome.result = result;
    if (outcome.result != LINE_READ)
      return outcome;
    const point_t point = convert.point(values);
    // Each point is compared, after conversion, with the last point kept; the first point has
    // nothing to compare with. With append the coordinates go one by one through wf223, otherwise
    // the whole point goes through wf228 at its 1-based number.
    if (!keep_duplicates && *count > 0 && h302(point.data(), previous.data())) {
      ++outcome.duplicates;
      continue;
    }
    previous = point;
    ++*count;
    if (append) {
      for (double v : point)
        wf223(array, v);
    } else {
      wf228(array, *count, point.data());
    }
  }
}

// Writes a finished row of the temporary array to the output.
void write_row(const temp_array_s &row, bool closed, int array, int *rows, int *fewest, int *most) {
  // The row's values are x, y, z triples. For a closed row of at least three points whose last
  // point h302 finds equal to its first, the last is dropped, so 4 points become 3. A row left
  // with no points writes nothing and is not counted.
  std::vector<WF_value_s> values = WF_ask_values(row.handle);
  int points = static_cast<int>(values.size() / 3);
  if (closed && points >= CLOSED_ROW_MINIMUM) {
    const double first[3] = {values[0].value, values[1].value, values[2].value};
    const std::size_t last = static_cast<std::size_t>(points - 1) * 3;
    const double end[3] = {values[last].value, values[last + 1].value, values[last + 2].value};
    if (h302(first, end))
      --points;
  }
  if (points == 0)
    return;
  // Each row goes out as its point count, then four values per point: x, y, z and the weight 1.0.
  wf222(array, points);
  for (int p = 0; p < points; ++p) {
    for (int i = 0; i < 3; ++i)
      wf223(array, values[static_cast<std::size_t>(p * 3 + i)].value);
    wf223(array, ROW_WEIGHT);
  }
  ++*rows;
  *fewest = *rows == 1 ? points : std::min(*fewest, points);
  *most = std::max(*most, points);
}

outcome_s read_rows(point_file_s &file, const converter_s &convert, bool closed, int array, int *rows,
                    int *fewest, int *most) {
  outcome_s outcome;
  temp_array_s row;
  point_t previous{};
  int in_row = 0;
  for (;;) {
    double values[MAX_VALUES];
    int n = 0;
    const line_result_t result = file.read_values(ROW_KEYWORD, 3, values, &n);
    // A line starting with ROW (a prefix match, so "ROWS" counts too) or the end of the file
    // closes the current row. Points before the first ROW line form a row of their own. After an
    // error the unfinished row is not written, and the rows already written stay until the caller
    // clears the array.
    if (result == LINE_KEYWORD || result == LINE_END_OF_FILE) {
      write_row(row, closed, array, rows, fewest, most);
      wf243(row.handle);
      in_row = 0;
      if (result == LINE_END_OF_FILE) {
        outcome.result = result;
        return outcome;
      }
      continue;
    }
    outcome.result = result == LINE_READ && n < 3 ? LINE_WRONG_COUNT : result;
    if (outcome.result != LINE_READ)
      return outcome;
    const point_t point = convert.point(values);
    // Duplicates are looked for only inside a row: the first point of a row is never compared with
    // the last point of the row before.
    if (in_row > 0 && h302(point.data(), previous.data())) {
      ++outcome.duplicates;
      continue;
    }
    previous = point;
    ++in_row;
    for (double v : point)
      wf223(row.handle, v);
  }
}

// Only counts 3, 4, 6 and 7 reach this switch; 3 falls to the default, a plain point.
PT_FILE_point_kind_t kind_of(int values) {
  switch (values) {
  case 4: return PT_FILE_POINT_RADIUS;
  case 6: return PT_FILE_POINT_SLOPE;
  case 7: return PT_FILE_POINT_SLOPE_RADIUS;
  default: return PT_FILE_POINT;
  }
}

outcome_s read_slopes(point_file_s &file, const converter_s &convert, int array, int *points,
                      int *with_extra) {
  outcome_s outcome;
  point_t previous{};
  for (;;) {
    double values[MAX_VALUES];
    int n = 0;
    // Allowed counts are 3 (point), 4 (point and radius), 6 (point and slope) and 7 (point, slope
    // and radius). The radius is always the last value.
    const line_result_t result = file.read_values(nullptr, MAX_VALUES, values, &n);
    outcome.result = result;
    if (result == LINE_READ && n != 3 && n != 4 && n != 6 && n != 7)
      outcome.result = LINE_WRONG_COUNT;
    if (outcome.result != LINE_READ)
      return outcome;
    const PT_FILE_point_kind_t kind = kind_of(n);
    const bool has_slope = kind == PT_FILE_POINT_SLOPE || kind == PT_FILE_POINT_SLOPE_RADIUS;
    const bool has_radius = kind == PT_FILE_POINT_RADIUS || kind == PT_FILE_POINT_SLOPE_RADIUS;
    double radius = has_radius ? values[n - 1] : 0;
    // The zero-radius check comes before the duplicate check, so a zero radius fails the whole
    // reading even on a point that would have been skipped.
    if (has_radius && std::fabs(radius) <= ZERO_RADIUS) {
      outcome.result = LINE_ZERO_RADIUS;
      return outcome;
    }
    const point_t point = convert.point(values);
    if (*points > 0 && h302(point.data(), previous.data())) {
      ++outcome.duplicates;
      continue;
    }
    previous = point;
    // A negative radius is counted and negated only for points that are kept.
    if (radius < 0) {
      radius = -radius;
      ++outcome.negative_radii;
    }
    ++*points;
    if (kind != PT_FILE_POINT)
      ++*with_extra;
    // Each point goes out as its kind, three coordinates, three slope values converted as a vector
    // when present, and the radius adjusted as a length when present. For example, 7 values in
    // give 8 values out.
    wf222(array, kind);
    for (double v : point)
      wf223(array, v);
    if (has_slope)
      for (double v : convert.vector(values + 3))
        wf223(array, v);
    if (has_radius)
      wf223(array, convert.length(radius));
  }
}

} // namespace

// The name from the last box the user confirmed, even when that file then failed to open.
const char *last_file_name() { return s.file_name; }

} // namespace kvui::point_files

using namespace kvui::point_files;

int PT_FILE_get_pts(bool keep_duplicates, int array, bool append, int *count) {
  *count = 0;
  point_file_s file;
  if (!choose_file(LIST_READER, &file))
    return PT_FILE_NOT_READ;
  // The array is cleared only once a file is open, so leaving the box leaves it as it was. On
  // failure it is cleared again and the count set to zero, leaving no partial result. The
  // converter is built after the box, because the box can change the coordinate choice.
  wf243(array);
  const converter_s convert(s.coordinates[LIST_READER]);
  if (report(read_list(file, convert, keep_duplicates, array, append, count), file))
    return PT_FILE_READ;
  wf243(array);
  *count = 0;
  return PT_FILE_NOT_READ;
}

int PT_FILE_get_pt_row(const int *closed, int array, int *rows, int *fewest, int *most) {
  *rows = *fewest = *most = 0;
  point_file_s file;
  if (!choose_file(ROW_READER, &file))
    return PT_FILE_NOT_READ;
  wf243(array);
  const converter_s convert(s.coordinates[ROW_READER]);
  // A null pointer, or a zero first element, means the rows are left open.
  const bool closing = closed != nullptr && closed[0] != 0;
  if (report(read_rows(file, convert, closing, array, rows, fewest, most), file))
    return PT_FILE_READ;
  wf243(array);
  *rows = *fewest = *most = 0;
  return PT_FILE_NOT_READ;
}

int PT_FILE_get_pt_slp_rad(int array, int *points, int *with_extra) {
  *points = *with_extra = 0;
  point_file_s file;
  if (!choose_file(SLOPE_READER, &file))
    return PT_FILE_NOT_READ;
  wf243(array);
  const converter_s convert(s.coordinates[SLOPE_READER]);
  if (report(read_slopes(file, convert, array, points, with_extra), file))
    return PT_FILE_READ;
  wf243(array);
  *points = *with_extra = 0;
  return PT_FILE_NOT_READ;
}

bool PT_FILE_is_blank(const char *text) {
  // A null text and an empty text both count as blank.
  if (text == nullptr)
    return true;
  for (; *text != '\0'; ++text)
    if (std::isspace(static_cast<unsigned char>(*text)) == 0)
      return false;
  return true;
}
