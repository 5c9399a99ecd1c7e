// The tabular-note example as a person runs it: picked components become
// parts-list rows, the table commands convert the selection, the overlay
// shows the feedback labels and deletion takes the rows out of the list;
// a table command with a word it does not know is refused.
#include "../host/host_runs.h"

namespace {

TEST(TabnotHost, TheExampleWalksAPartsList) {
  const host_run_s run = run_host(example("tabular-notes.kvs"));
  EXPECT_TRUE(in_order(run.output, {"host: tabnote parts-list-rows: element type 4, selected 100 302",
                                    "host: status: Parts List Row selected",
                                    "host: tabnote cells-from-rows: element type 1, selected 411 412 413",
                                    "host: tabnote section-from-cells: element type 6, selected 100",
                                    "host: tabnote rows-from-section: element type 4, selected 301 302 303 304",
                                    "label 21 group 0: 100,500", "label 22 group 0:",
                                    "host: tabnote delete 304: true", "host: tables: remove-row 301"}));
}

// A click inside a table picks the table, and in the same gesture the cell
// under the cursor; the table commands then work on the picked cells.
TEST(TabnotHost, AClickInATablePicksItsCell) {
  const host_run_s run = run_host(example("tabular-note-cells.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"status: Parts List Cell selected",
                                    "host: tabnote rows-from-cells: element type 4, selected 302",
                                    "host: tabnote cells-from-rows: element type 1, selected 411 412 413",
                                    "host: tabnote cols-from-cells: element type 5, selected 202",
                                    "host: status: Parts List Column selected",
                                    "host: tabnote section-from-cols: element type 6, selected 100",
                                    // a cell of the selected list, then the handle and a cell
                                    "host: tabnote show: element type 1, selected 412",
                                    "host: tabnote show: element type 6, selected 100",
                                    "host: status: Parts List selected",
                                    "host: tabnote show: element type 1, selected 432"}))
      << run.output;
  EXPECT_EQ(run.output.find("No object selected"), std::string::npos) << run.output;
}

// A drag over cells selects the rectangle up to the pointer; a drag of a
// grid line resizes its row or column, which the next click shows, and
// one undo takes the drag back.
TEST(TabnotHost, DragsSelectCellRangesAndResizeRowsAndColumns) {
  const host_run_s run = run_host(example("tabular-note-drags.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: tabnote show: element type 1, selected 401 402 411 412 421 422",
                                    "label 20 text \"Row Height=20\"",
                                    "host: tabnote show: element type 1, selected 412",
                                    "host: tables: update 90 0x201", "host: tables: log 90 0xa5f",
                                    "host: undone", "host: tabnote show: element type 1, selected 422",
                                    "label 20 text \"Column Width=40\"",
                                    "host: tabnote show: element type 1, selected 401",
                                    "host: tables: update 90 0x204", "host: tables: position-update 90"}))
      << run.output;
}

TEST(TabnotHost, AnUnknownOperationIsRefused) {
  const host_run_s run = run_shell(isolated("printf 'tabnote rows-from-nothing\\n' > \"$d/t.kvs\"; " +
                                            host_command("\"$d/t.kvs\"")));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("tabnote takes rows-from-cells"), std::string::npos) << run.output;
}

} // namespace
