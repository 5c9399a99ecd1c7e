// Runs the host program on the pop-up examples: the MB3 list pop-up with a
// menu closed without a choice, and the radial pop-up.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

namespace {

// The expected lines show a choice of About from the first menu, then a second menu over the side
// line closed with nothing chosen, after which the base edge line is selected again.
TEST(HostPopupExamples, AListChoiceRunsAndAMenuClosedWithoutOneGivesTheSelectionBack) {
  host_run_s run = run_host(example("list-popup.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"status: Line 'base_edge_line' selected", "pop-up Dynamic Popup: Say Hello | About",
                                    "host: the About box would come up", "status: Line 'side_line' selected",
                                    "pop-up Dynamic Popup: Say Hello | About",
                                    "status: Line 'base_edge_line' selected", "session ended"}))
      << run.output;
  // SHIFT+MB3 opened nothing: two menus in all.
  const std::size_t second = run.output.rfind("pop-up Dynamic Popup");
  // The search starts just past the last "pop-up Dynamic Popup", and since "radial pop-up" also
  // contains "pop-up", any menu of either kind opened after it fails the test.
  EXPECT_EQ(run.output.find("pop-up", second + 1), std::string::npos) << run.output;
}

// The radial pop-up lists sectors 0 to 7, with "-" for a sector that holds no entry; releasing
// over Say Hello runs it, and the two releases that choose nothing run nothing before the list
// pop-up comes up.
TEST(HostPopupExamples, AHeldMB3ShowsTheRadialPopUpAndTheReleaseChoosesItsSector) {
  host_run_s run = run_host(example("radial-popup.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"radial pop-up: 0 Say Hello, 1 About, 2 -, 3 -, 4 -, 5 -, 6 -, 7 -",
                                    "radial pop-up: chose 0 Say Hello", "host: hello from the shell",
                                    "radial pop-up: nothing chosen", "radial pop-up: nothing chosen",
                                    "pop-up Dynamic Popup: Say Hello | About", "session ended"}))
      << run.output;
}

// The first QuickPick list shows both lines and is closed with -3, which selects nothing; the
// second is closed with 1, which selects the side line; the next pop-up then offers only Say
// Hello.
TEST(HostPopupExamples, SelectFromListOpensQuickPickOnBothLinesAndSelectsTheChosenOne) {
  host_run_s run = run_host(example("select-from-list.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"pop-up Dynamic Popup: Select from List... | Say Hello",
                                    "QuickPick: the list is up", "base_edge_line", "side_line",
                                    "QuickPick: closed with -3", "QuickPick: the list is up",
                                    "QuickPick: closed with 1", "status: Line 'side_line' selected",
                                    "host: selected (1): 11 side_line", "pop-up Dynamic Popup: Say Hello",
                                    "host: hello from the shell", "session ended"}))
      << run.output;
}

TEST(HostPopupExamples, ARadialLineReleasesInTheSectorNamedByNumberOrLabel) {
  host_run_s run = run_host(example("radial-sectors.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  // Sectors 0 and 1 run their entries; a label that no sector shows gets its own host line and
  // chooses nothing, as does a release in an empty sector.
  EXPECT_TRUE(in_order(run.output, {"radial pop-up: chose 0 Say Hello", "host: hello from the shell",
                                    "radial pop-up: chose 1 About", "host: the About box would come up",
                                    "radial pop-up: nothing chosen", "radial pop-up: nothing chosen",
                                    "host: no sector of the radial pop-up shows \"Nothing Here\"",
                                    "radial pop-up: nothing chosen", "session ended"}))
      << run.output;
}

// Over a part of two views the view pop-up's layout buttons act on the
// window's layout, for the view the pop-up was asked over.
TEST(HostPopupExamples, TheLayoutButtonsMakeTheViewUnderThePointerTheWorkViewAndExpandIt) {
  // The expected strings stop at "(view 2 at", so the pointer's coordinates are left open; the
  // second Expand brings the layout back to all its views.
  host_run_s run = run_host(example("view-popup-layout.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: make it the work view (view 2 at", ": view 2 is the work view",
                                    "host: expand the work view (view 2 at", ": work view 2 expanded",
                                    "host: expand the work view (view 2 at", ": the layout shows all its views",
                                    "session ended"}))
      << run.output;
}

// "Fit All Views" fits every view of the layout to the whole part.
TEST(HostPopupExamples, FitAllViewsFitsEveryViewOfTheLayout) {
  host_run_s run = run_host(example("fit-all-views.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  // Before the fit, the two views sit at scale 1 with centres 500 apart; afterwards both have the
  // same scale 0.714286 and the same centre, 450 105.
  EXPECT_TRUE(in_order(run.output, {"host: view 1 scale 1 centre 250 400 0", "host: view 2 scale 1 centre 750 400 0",
                                    "pop-up KV_VIEW_POPUP_MENU: &Fit, &Refresh | &Expand, &Work View, Fit &All Views",
                                    "host: fit all views (view 1 at 250, 400): views fitted 1, 2",
                                    "host: view 1 scale 0.714286 centre 450 105 0",
                                    "host: view 2 scale 0.714286 centre 450 105 0", "session ended"}))
      << run.output;
}

// "Fit" fits the view the pop-up was asked over and leaves the others.
TEST(HostPopupExamples, FitFitsTheViewUnderThePopUpAlone) {
  host_run_s run = run_host(example("view-popup-fit.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  // View 2 changes to the fitted scale and centre, while the unchanged view 1 line, printed after
  // the fit, still reads scale 1 centre 250 400.
  EXPECT_TRUE(in_order(run.output, {"host: view 2 scale 1 centre 750 400 0",
                                    "host: fit the view (view 2 at 750, 400): view 2 fitted",
                                    "host: view 1 scale 1 centre 250 400 0",
                                    "host: view 2 scale 0.714286 centre 450 105 0", "session ended"}))
      << run.output;
}

TEST(HostPopupExamples, BadRadialLinesRejectTheScript) {
  // Each line gets its arguments wrong: a missing sector, sector 8 past the last sector 7, a
  // negative sector, a word where x should be, no window, and a word where the sector should be.
  for (const char *line : {"radial graphics 10 10", "radial graphics 10 10 8", "radial graphics 10 10 -1",
                           "radial graphics ten 10 0", "radial 10 10 0", "radial graphics 10 -4 centre"}) {
    const host_run_s run = run_host_script(std::string(line) + "\nquit\n");
    EXPECT_NE(run.status, 0) << line;
    EXPECT_NE(run.output.find("line 1: radial needs"), std::string::npos) << line << run.output;
  }
}

} // namespace
