// Runs the host program on the examples of the object pop-up's operations:
// what a double click runs and what the view pop-up shows, as a person
// would see them.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

TEST(HostObjectPopup, ADoubleClickRunsTheDefaultActionOfTheObjectAlone) {
  host_run_s run = run_host(example("default-action.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"status: Arc 'hole_arc' selected - total 2",
                                    "status: 2 objects deselected", "status: Arc 'hole_arc' selected",
                                    "host: hello from the shell", "host: selected (1): 12 hole_arc",
                                    "status: Line 'side_line' selected - total 2",
                                    "host: selected (1): 12 hole_arc", "session ended"}))
      << run.output;
  EXPECT_EQ(run.output.find("host: hello from the shell"), run.output.rfind("host: hello from the shell"));
}

TEST(HostObjectPopup, CtrlWithMb3BringsUpTheViewPopup) {
  host_run_s run = run_host(example("view-popup.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  // The gateway the windowing layer asks before the pop-up comes up takes
  // away what cannot run there, from the first pop-up on: the layout
  // buttons over a single view, no centre of rotation to clear, no dialog
  // to navigate; no group is left empty behind a separator.
  const std::string gated = "pop-up KV_VIEW_POPUP_MENU: &Fit, &Refresh | Set &Rotation Point\n";
  EXPECT_TRUE(in_order(run.output, {gated, gated, "host: the view is refreshed", "session ended"})) << run.output;
}

// What the pop-up offers follows the gateway that runs as it comes up, not
// the one before: "Clear Rotation Point", which the first pop-up left out
// (no centre of rotation), comes back once a centre is set.
TEST(HostObjectPopup, AnEntryTheLastPopUpLeftOutComesBackOnceItCanRun) {
  host_run_s run = run_host(example("view-popup-rotation-point.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string without = "pop-up KV_VIEW_POPUP_MENU: &Fit, &Refresh | Set &Rotation Point\n";
  EXPECT_TRUE(in_order(run.output,
                       {without, "centre of rotation in view 1 at (400, 300)",
                        "pop-up KV_VIEW_POPUP_MENU: &Fit, &Refresh | Set &Rotation Point, Clear Rotation Poin&t\n",
                        without, "session ended"}))
      << run.output;
}

// The pointer moves from where the view pop-up came up to the next click:
// that click selects the line under it, as it does with no pop-up before.
TEST(HostObjectPopup, TheFirstClickAfterTheViewPopUpSelects) {
  const std::filesystem::path script = std::filesystem::temp_directory_path() /
                                       ("click-after-popup-" + std::to_string(getpid()) + ".kvs");
  std::ofstream(script) << "menubar " << example("menus/kv_main.men") << "\npopup "
                        << example("view_popup.men") << "\nmodel " << example("selection-model.kvm")
                        << "\nclick graphics 600 500 mb3 ctrl\nclick graphics 200 104\nselected\nquit\n";
  const host_run_s run = run_host(script.string());
  std::filesystem::remove(script);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"pop-up KV_VIEW_POPUP_MENU:", "host: selected (1): 10 base_edge_line",
                                    "session ended"}))
      << run.output;
}

} // namespace
