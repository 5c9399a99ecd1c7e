// Point files are outside input (typed by hand, written by other tools, cut
// short): every reader takes any bytes, in either coordinate system, and
// answers with counts that agree with what it wrote and only finite values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "basesvc/files/wf.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_files.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/pt_file.h>

namespace {

// What reading a file can change, beside every module without a digest:
// the reader's own choices, the boxes, and the graphics window's reports
// and the selection user interface that a box's loop consults.
std::vector<std::string> touched() {
  return {"file boxes", "point files", "message boxes", "graphics list reports", "graphics cursor choice", "selection ui"};
}

void check(bool holds) {
  if (!holds)
    std::abort();
}

const std::string &input_path() {
  static const std::string path = (fuzz::scratch_dir() / "input.pts").string();
  return path;
}

// The user chooses the file and the coordinates and answers every box.
void answer_box(const char *coordinates) {
  constexpr int MOST_BOXES = 3; // an error, or the two information boxes
  HL_queue_file_box_choose("Input Coordinates", coordinates);
  HL_queue_type_name(input_path());
  HL_queue_accept();
  for (int i = 0; i < MOST_BOXES; ++i)
    HL_queue_answer("OK");
}

void check_values(const std::vector<WF_value_s> &values) {
  for (const WF_value_s &v : values)
    check(std::isfinite(v.value));
}

void read_list(int array) {
  int count = -1;
  const int answer = PT_FILE_get_pts(false, array, true, &count);
  const std::vector<WF_value_s> values = WF_ask_values(array);
  check(answer == PT_FILE_READ || (answer == PT_FILE_NOT_READ && count == 0 && values.empty()));
  check(values.size() == static_cast<std::size_t>(count) * 3);
  check_values(values);
}

void read_rows(int array) {
  const int closed[1] = {1};
  int rows = -1, fewest = -1, most = -1;
  const int answer = PT_FILE_get_pt_row(closed, array, &rows, &fewest, &most);
  const std::vector<WF_value_s> values = WF_ask_values(array);
  check(answer == PT_FILE_READ || (answer == PT_FILE_NOT_READ && rows == 0 && values.empty()));
  check(rows >= 0 && fewest <= most && (rows == 0) == (most == 0) && (rows == 0 || fewest >= 1));
  std::size_t at = 0;
  for (int row = 0; row < rows; ++row) {
    check(at < values.size() && values[at].is_integer);
    const auto points = static_cast<int>(values[at].value);
    check(points >= fewest && points <= most);
    at += 1 + static_cast<std::size_t>(points) * 4;
  }
  check(at == values.size());
  check_values(values);
}

void read_slopes(int array) {
  int points = -1, extra = -1;
  const int answer = PT_FILE_get_pt_slp_rad(array, &points, &extra);
  const std::vector<WF_value_s> values = WF_ask_values(array);
  check(answer == PT_FILE_READ || (answer == PT_FILE_NOT_READ && points == 0 && extra == 0 && values.empty()));
  check(extra >= 0 && extra <= points);
  constexpr std::size_t SIZES[] = {3, 6, 4, 7}; // values after the kind, by kind
  std::size_t at = 0;
  for (int p = 0; p < points; ++p) {
    check(at < values.size() && values[at].is_integer);
    const auto kind = static_cast<int>(values[at].value);
    check(kind >= PT_FILE_POINT && kind <= PT_FILE_POINT_SLOPE_RADIUS);
    if (kind == PT_FILE_POINT_RADIUS || kind == PT_FILE_POINT_SLOPE_RADIUS)
      check(values[at + SIZES[kind]].value > 0);
    at += 1 + SIZES[kind];
  }
  check(at == values.size());
  check_values(values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  kvui::kept_session &session = fuzz::kept_session(touched());
  fuzz::quiet_session();
  const fuzz::put_back_at_end put_back{session};
  HL_set_output([](const std::string &) {});
  std::FILE *out = std::fopen(input_path().c_str(), "wb");
  if (out == nullptr)
    return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  const int arrays = WF_ask_array_count();
  const int array = WF_create_array("fuzzed points");
  for (const char *coordinates : {"WCS", "Absolute"})
    for (void (*reader)(int) : {read_list, read_rows, read_slopes}) {
      answer_box(coordinates);
      reader(array);
      HL_run_pending(); // answers no box needed
    }
  WF_delete_array(array);
  check(WF_ask_array_count() == arrays); // no scratch row array left behind
  fuzz::end_input();
  return 0;
}
