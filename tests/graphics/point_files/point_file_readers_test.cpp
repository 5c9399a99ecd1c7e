// Point files as a command reads them: the user chooses the file and its
// coordinates in the file box, the command gets the working array, and the
// user sees the boxes that tell of bad or doubtful data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "basesvc/files/wf.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_files.h"
#include "hostile_files.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/mt.h>
#include <kvui/pt_file.h>

namespace {

// Picks which of the three readers read() calls.
enum reader_t { LIST, ROWS, SLOPES };

// Results of one run. values holds the working array after the call; rows, fewest and most are
// filled only by the row reader; extra is filled only by the slope reader.
struct run_s {
  int answer = 0;
  int count = 0, rows = 0, fewest = 0, most = 0, extra = 0;
  std::vector<double> values; // what the array holds (integers as doubles)
  std::vector<std::string> boxes; // "title: line | line" of every box shown
};

class PointFileTest : public SessionTest {
protected:
  // Each test starts with one fresh working array, which the readers fill.
  void SetUp() override {
    SessionTest::SetUp();
    MT__set_ui_up(true);
    array_ = WF_create_array("points");
  }

  // The user chooses `file` (with its coordinates) and answers OK to
  // `boxes` message boxes; the reader runs.
  run_s read(reader_t reader, const std::string &file, int boxes = 0, const char *coordinates = nullptr,
             bool keep_duplicates = false, bool append = true, int closed = 0) {
    // Queued answers are taken in order. The coordinate choice is made first, then the name is
    // typed, then the box is accepted. Without coordinates the previous choice stays.
    if (coordinates != nullptr)
      HL_queue_file_box_choose("Input Coordinates", coordinates);
    HL_queue_type_name(file);
    HL_queue_accept();
    // One OK per message box the case expects. Too few would leave a box unanswered.
    for (int i = 0; i < boxes; ++i)
      HL_queue_answer("OK");
    // Only boxes shown during this run are collected.
    const std::size_t before = HL_ask_shown_boxes().size();
    run_s r;
    switch (reader) {
    case LIST: r.answer = PT_FILE_get_pts(keep_duplicates, array_, append, &r.count); break;
    case ROWS: r.answer = PT_FILE_get_pt_row(&closed, array_, &r.rows, &r.fewest, &r.most); break;
    case SLOPES: r.answer = PT_FILE_get_pt_slp_rad(array_, &r.count, &r.extra); break;
    }
    for (const WF_value_s &v : WF_ask_values(array_))
      r.values.push_back(v.value);
    const std::vector<HL_box_state_s> shown = HL_ask_shown_boxes();
    // Produces "title: line | line |". DUPLICATES is one such string for a box with two lines.
    for (std::size_t i = before; i < shown.size(); ++i) {
      std::string text = shown[i].title + ":";
      for (const std::string &line : shown[i].lines)
        text += " " + line + " |";
      r.boxes.push_back(text);
    }
    return r;
  }
  // Every call rewrites the same points.dat and returns its path.
  std::string file(const std::string &contents) { return dir_.write("points.dat", contents).string(); }

  temp_dir dir_;
  int array_ = 0;
};

// The failing line number, counted from 1 and including blank and comment lines, is appended to
// this.
const std::string BAD_DATA = "Error: File contains bad point data on line ";
const std::string DUPLICATES = "Information: Consecutive equal points | Some points rejected |";

TEST_F(PointFileTest, ListsOfPointsFromGoodAndBadFiles) {
  struct Case {
    const char *name;
    std::string contents;
    int answer;
    std::vector<double> values;
    std::vector<std::string> boxes;
  };
  // 300 spaces pad the first line. The second line must still be read as its own point.
  const std::string long_line = "1 2 3" + std::string(300, ' ') + "\n4 5 6\n";
  // An answer of -2 is success and -4 is failure. A failing file stores nothing, so its values are
  // empty.
  const Case cases[] = {
      {"comments and blanks", "# points\n\n  1 2 3 # the first\n", -2, {1, 2, 3}, {}},
      {"fourth value ignored", "1 2 3 4\n", -2, {1, 2, 3}, {}},
      {"trailing words ignored", "1 2 3 metres\n", -2, {1, 2, 3}, {}},
      {"two values on line 4", "1 2 3\n4 5 6\n\n7 8\n", -4, {},
       {"Error: Wrong number of values to define point on line 4 |"}},
      {"a word where a value belongs", "1 2 3\n1 2 x\n", -4, {}, {BAD_DATA + "2 |"}},
      {"not a number", "1 2 3\n1 nan 3\n", -4, {}, {BAD_DATA + "2 |"}},
      {"infinity", "inf 2 3\n", -4, {}, {BAD_DATA + "1 |"}},
      {"overflow", "1e999 2 3\n", -4, {}, {BAD_DATA + "1 |"}},
      {"duplicates dropped", "1 2 3\n1 2 3\n4 5 6\n", -2, {1, 2, 3, 4, 5, 6}, {DUPLICATES}},
      {"a long line is one line", long_line, -2, {1, 2, 3, 4, 5, 6}, {}},
      {"empty file", "", -2, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const run_s r = read(LIST, file(c.contents), static_cast<int>(c.boxes.size()), "Absolute");
    EXPECT_EQ(r.answer, c.answer);
    EXPECT_EQ(r.values, c.values);
    // Three values per point, so count is the values' size divided by 3.
    EXPECT_EQ(r.count, static_cast<int>(c.values.size() / 3));
    EXPECT_EQ(r.boxes, c.boxes);
  }
}

TEST_F(PointFileTest, ListKeepsDuplicatesOnRequestAndStoresByIndexWithoutAppend) {
  const std::string points = file("1 2 3\n1 2 3\n");
  // With keep_duplicates true, both equal points are stored and no box is shown.
  run_s r = read(LIST, points, 0, "Absolute", true);
  EXPECT_EQ(r.count, 2);
  EXPECT_TRUE(r.boxes.empty());
  WF_delete_array(array_);
  array_ = WF_create_array("points");
  // wf223 leaves one value in the array (the cancel test shows a size of 1). With append false,
  // that value is not among the results.
  wf223(array_, 99); // rewound before the points are stored
  // No coordinates are queued, so the Absolute choice made above still applies.
  r = read(LIST, file("7 8 9\n4 5 6\n"), 0, nullptr, false, false);
  EXPECT_EQ(r.values, (std::vector<double>{7, 8, 9, 4, 5, 6}));
}

TEST_F(PointFileTest, RowsOfPoints) {
  struct Case {
    const char *name;
    std::string contents;
    int closed;
    int answer, rows, fewest, most;
    std::vector<double> values;
  };
  // Rows are laid out as a count followed by x, y, z, 1 per point. "Two rows" gives 3 then three
  // points, and 2 then two points. A line starting with ROW, even indented, begins a new row.
  const Case cases[] = {
      {"two rows", "ROW\n0 0 0\n1 0 0\n2 0 0\n  ROW 2\n0 1 0\n1 1 0\n", 0, -2, 2, 2, 3,
       {3, 0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 2, 0, 1, 0, 1, 1, 1, 0, 1}},
      {"closed row drops its last point", "0 0 0\n1 0 0\n1 1 0\n0 0 0\n", 1, -2, 1, 3, 3,
       {3, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1}},
      {"open row keeps it", "0 0 0\n1 0 0\n0 0 0\n", 0, -2, 1, 3, 3,
       {3, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1}},
      {"no rows", "ROW\nROW\n", 0, -2, 0, 0, 0, {}},
      {"a short line", "ROW\n0 0 0\n1 1\n", 0, -4, 0, 0, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A failing file shows exactly one box, which needs one OK.
    const int boxes = c.answer == -4 ? 1 : 0;
    const run_s r = read(ROWS, file(c.contents), boxes, "Absolute", false, true, c.closed);
    EXPECT_EQ(r.answer, c.answer);
    EXPECT_EQ(r.rows, c.rows);
    EXPECT_EQ(r.fewest, c.fewest);
    EXPECT_EQ(r.most, c.most);
    EXPECT_EQ(r.values, c.values);
  }
  // The row's scratch array goes on every way out.
  EXPECT_EQ(WF_ask_array_count(), 1);
}

TEST_F(PointFileTest, PointsWithSlopeAndRadius) {
  struct Case {
    const char *name;
    std::string contents;
    int answer, count, extra;
    std::vector<double> values;
    std::vector<std::string> boxes;
  };
  // Each point is a kind code followed by its values: 0 is plain xyz, 2 adds a radius, 1 adds a
  // slope vector, and 3 adds slope then radius. With four points, extra is 3, one for each point
  // carrying more than xyz.
  const Case cases[] = {
      {"every kind", "1 2 3\n4 5 6 7\n8 9 10 0 0 1\n11 12 13 1 0 0 5\n", -2, 4, 3,
       {0, 1, 2, 3, 2, 4, 5, 6, 7, 1, 8, 9, 10, 0, 0, 1, 3, 11, 12, 13, 1, 0, 0, 5},
       {}},
      {"negative radius", "1 2 3 -2\n", -2, 1, 1, {2, 1, 2, 3, 2},
       {"Information: Negative radius is not allowed | Using the absolute value |"}},
      {"duplicates then negative radius", "1 2 3\n1 2 3\n4 5 6 -1\n", -2, 2, 1, {0, 1, 2, 3, 2, 4, 5, 6, 1},
       {DUPLICATES, "Information: Negative radius is not allowed | Using the absolute value |"}},
      {"zero radius", "1 2 3\n4 5 6 0\n", -4, 0, 0, {},
       {BAD_DATA + "2 | Zero radius is not allowed |"}},
      {"five values", "1 2 3 4 5\n", -4, 0, 0, {}, {"Error: Wrong number of values to define point on line 1 |"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const run_s r = read(SLOPES, file(c.contents), static_cast<int>(c.boxes.size()), "Absolute");
    EXPECT_EQ(r.answer, c.answer);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(r.extra, c.extra);
    EXPECT_EQ(r.values, c.values);
    EXPECT_EQ(r.boxes, c.boxes);
  }
}

TEST_F(PointFileTest, TheBoxOffersTheCoordinatesAndEachReaderKeepsItsChoice) {
  ACOM_s *acom = ACOM_ask_record();
  const double origin[3] = {10, 20, 30};
  // WCS X runs along absolute Y and WCS Y along absolute -X.
  const double matrix[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}; // X along absolute Y
  std::copy(origin, origin + 3, acom->wcs_origin);
  std::copy(matrix, matrix + 9, acom->wcs_matrix);
  const std::string points = file("1 2 3\n");

  // No coordinates are queued, so the first read uses WCS. (1,2,3) maps to (10,20,30) + 1·(0,1,0)
  // + 2·(-1,0,0) + 3·(0,0,1) = (8,21,33).
  run_s r = read(LIST, points);
  const HL_file_box_state_s box = HL_ask_shown_file_boxes().back();
  EXPECT_EQ(box.cue, "Choose point file");
  EXPECT_EQ(box.title, "Point File");
  EXPECT_EQ(r.values, (std::vector<double>{8, 21, 33})); // WCS at first
  r = read(LIST, points, 0, "Absolute");
  EXPECT_EQ(r.values, (std::vector<double>{1, 2, 3}));
  r = read(LIST, points);
  EXPECT_EQ(r.values, (std::vector<double>{1, 2, 3})); // the choice stays
  // The slope reader keeps its own WCS default. The point (1,0,0) maps to (10,21,30), and the
  // slope (1,0,0) turns to (0,1,0) without the origin.
  r = read(SLOPES, file("1 0 0 1 0 0\n"));
  EXPECT_EQ(r.values, (std::vector<double>{1, 10, 21, 30, 0, 1, 0})); // another reader, its own choice
}

TEST_F(PointFileTest, CancelReadsNothingAndAFileThatWillNotOpenAsksAgain) {
  wf223(array_, 5);
  // Dismissing the file box returns -4, sets count to 0 and stores nothing.
  HL_queue_dismiss();
  int count = 7;
  EXPECT_EQ(PT_FILE_get_pts(false, array_, true, &count), -4);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(WF_ask_values(array_).size(), 1u); // untouched

  // A FIFO is chosen first. It fails to open, and its error box (answered by the queued OK) is
  // followed by the file box again, where read() types the good name.
  const auto fifo = dir_.path() / "pipe";
  ASSERT_TRUE(hostile::make_fifo(fifo));
  const std::string good = file("1 2 3\n");
  HL_queue_type_name(fifo.string());
  HL_queue_accept();
  HL_queue_answer("OK");
  const run_s r = read(LIST, good);
  EXPECT_EQ(r.answer, -2);
  EXPECT_EQ(r.count, 1);
  // Three file boxes in all: the one dismissed above, the FIFO attempt, and the retry.
  EXPECT_EQ(HL_ask_shown_file_boxes().size(), 3u);
  ASSERT_EQ(r.boxes.size(), 1u);
  // The error box must start with "Error: " and name the pipe.
  EXPECT_EQ(r.boxes[0].rfind("Error: ", 0), 0u);
  EXPECT_NE(r.boxes[0].find("pipe"), std::string::npos);
}

TEST_F(PointFileTest, TheChosenFileNameIsAnAttributeOfTheObject) {
  std::string error;
  ASSERT_EQ(MODEL_load_text("part 1\nobject 2 type=3\n", &error), 0) << error;
  // Before any file has been chosen, adding stores nothing and asking returns null.
  PT_FILE_add_fname_obj_attr(2);
  EXPECT_EQ(PT_FILE_ask_fname_obj_attr(2), nullptr); // no file chosen yet

  const std::string points = file("1 2 3\n");
  read(LIST, points);
  PT_FILE_add_fname_obj_attr(2);
  // Tag 0 takes no attribute, and asking it later returns null.
  PT_FILE_add_fname_obj_attr(0);
  char *name = PT_FILE_ask_fname_obj_attr(2);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), points);
  // The caller owns the returned name and frees it with free.
  std::free(name);
  EXPECT_EQ(PT_FILE_ask_fname_obj_attr(0), nullptr);
}

// A face of a solid body keeps no attribute of its own: the name goes on
// its body, and every face of that body reads it from there.
TEST_F(PointFileTest, AFacePassesTheAttributeToItsBody) {
  // Tags of a body, two of its faces and a line in the example model.
  constexpr std::uint32_t BODY = 100, TOP = 101, BOTTOM = 102, LINE = 10;
  std::string error;
  ASSERT_EQ(MODEL_load_file(KVUI_EXAMPLES_DIR "/snap-kinds.kvm", &error), 0) << error;
  const std::string points = file("1 2 3\n");
  read(LIST, points);
  // Set through one face. The body and both faces then return the same name, and the line returns
  // none.
  PT_FILE_add_fname_obj_attr(TOP);
  for (const std::uint32_t holder : {BODY, TOP, BOTTOM}) {
    char *name = PT_FILE_ask_fname_obj_attr(holder);
    ASSERT_NE(name, nullptr) << holder;
    EXPECT_EQ(std::string(name), points);
    std::free(name);
  }
  EXPECT_EQ(PT_FILE_ask_fname_obj_attr(LINE), nullptr);
}

TEST(PointFileBlank, WhiteSpaceOnly) {
  // Null counts as blank, as does a string of spaces, tabs and newlines only.
  EXPECT_TRUE(PT_FILE_is_blank(nullptr));
  EXPECT_TRUE(PT_FILE_is_blank(" \t\n"));
  EXPECT_FALSE(PT_FILE_is_blank(" x "));
}

} // namespace
