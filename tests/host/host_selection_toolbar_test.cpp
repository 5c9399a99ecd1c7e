// The selection toolbar's states as a person meets them through the host:
// greyed before a part is open, then following the selection and the mode.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>
#include <vector>

namespace {

TEST(HostSelectionToolbar, ButtonsAreGreyedUntilAPartIsOpenAndFollowTheSelection) {
  const host_run_s run = run_host(example("selection-toolbar.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> lines = {
      "host: selection states on: SEL_NO_PART_OPEN\n"
      "host: unavailable: SEL_GS_GENERAL_OBJECTS_BUTTON,",
      "host: model selection-model.kvm loaded",
      "host: selection states on: SEL_IN_MULTI_SELECTION_STATE, SEL_IN_GENERAL_OBJECTS_STATE, "
      "SEL_NO_OBJECTS_SELECTED_STATE",
      "host: unavailable: SEL_RESET_BUTTON, SEL_DESELECT_ALL_BUTTON, SEL_FIND_IN_NAV_BUTTON",
      // Three objects selected: deselect all and the selection's buttons come.
      "SEL_DESELECT_ALL_STATE",
      "host: unavailable: SEL_RESET_BUTTON, SEL_UP_ONE_LEVEL_BUTTON, SEL_CHAINING, "
      "SEL_CUSTOM_TYPE_FILTER_LIST_ITEM\n",
      // The feature mode shows its own type list and greys the colour filter.
      "host: selection mode features",
      "SEL_IN_FEATURE_OBJECTS_STATE",
      "host: unavailable: SEL_TYPE_COLOR_FILTER_BUTTON,"};
  EXPECT_TRUE(in_order(run.output, lines)) << run.output;
}

TEST(HostSelectionToolbar, ThePlainButtonsDeselectSelectAllAndInvert) {
  const host_run_s run = run_host(example("selection-buttons.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  // The type box offers "Any", so the global selection's filter is its
  // maximal one: a selection over an area leaves components out.
  EXPECT_TRUE(in_order(run.output, {"host: selected (0):",
                                    "host: selected (4): 31 bolt_line, 30 fixings, 50 hole_note, 60 weld_mark",
                                    "host: selected (7):",
                                    "host: cannot press: there is no entry \"Nothing Here\""}))
      << run.output;
}

TEST(HostSelectionToolbar, TheTypeBoxDecidesWhetherAClickTakesATableOrItsCell) {
  const host_run_s run = run_host(example("selection-type-filter.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("no combo box"), std::string::npos) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: combo KV_SEL_TYPE_FILTER offers: Any, ", "Tabular Note",
                                    // The list the status line names is the one selected.
                                    "status: Parts List selected", "host: selected (1): 100 parts_list",
                                    "host: tabnote show: element type 6, selected 100",
                                    "status: Parts List Cell selected", "host: selected (1): 432",
                                    "host: tabnote show: element type 1, selected 432"}))
      << run.output;
}

} // namespace
