// Runs the host program on the examples of the persistent selection and its
// clients, as a person would.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// The expected lines go from nothing highlighted, through a hover that preselects the base edge
// line and then leaves it, to a drag whose status line counts the three objects it selected, all
// three then highlighted.
TEST(HostPersistentExamples, HoverPreselectsAndADragSaysHowManyWereSelected) {
  host_run_s run = run_host(example("preselect.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output,
                  {"host: highlighted: none",
                   "host: preselected: 10 base_edge_line \"base_edge_line\"",
                   "host: preselected: none", "status: 3 objects selected",
                   "host: highlighted: 10 base_edge_line, 11 side_line, 12 hole_arc",
                   "session ended"}));
}

// The client filters the base edge line out of the three-object selection, and the undo it hears
// brings all three back; afterwards the Edit menu shows Paste and Delete in parentheses, and once
// the client hears CUT, choosing Edit > Delete is refused.
TEST(HostPersistentExamples, AClientFiltersTheSelectionAndAnUndoBringsItBack) {
  host_run_s run = run_host(example("clients.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output,
                  {"host: client navigator registered as 1",
                   "host: client navigator hears OBJECT_ADDED 10 base_edge_line",
                   "host: selected (2): 10 base_edge_line, 11 side_line",
                   "host: selected (3): 10 base_edge_line, 11 side_line, 12 hole_arc",
                   "host: selected (2): 11 side_line, 12 hole_arc",
                   "host: client navigator hears UNDONE", "host: undone",
                   "host: selected (3): 10 base_edge_line, 11 side_line, 12 hole_arc",
                   "host: highlighted: 10 base_edge_line, 11 side_line, 12 hole_arc",
                   "host:   &Edit\nhost:     Cu&t\nhost:     &Copy\nhost:     (&Paste)",
                   "host:     (&Delete)", "host: client navigator hears CUT",
                   "cannot choose Edit > Delete", "session ended"}));
}

TEST(HostPersistentExamples, ACommandInheritsTheWeldMarkAfterTheQuestion) {
  // KVUI_EXAMPLES_DIR is turned into a std::string so that the literals on either side can be
  // joined with +.
  host_run_s run = run_host(example("pick-inherit.kvs"), "KVII_SITE_DEFAULTS=" + std::string(KVUI_EXAMPLES_DIR) +
                                                 "/inherit.def");
  EXPECT_EQ(run.status, 0) << run.output;
  // All four objects are selected, the weld mark among them; the operation warns that not all of
  // them are supported, yet the command ends up with 60 weld_mark alone.
  EXPECT_TRUE(in_order(run.output,
                  {"host: selected (4): 10 base_edge_line, 11 side_line, 12 hole_arc, 60 weld_mark",
                   "host: pick dialog: Select a weld mark",
                   "The selected objects are not all supported by this operation.",
                   "host: the command took 60 weld_mark", "session ended"}));
}

TEST(HostPersistentExamples, SelectionPreferencesAreAppliedAndShownAtTheNextStart) {
  // The process id keeps the registry file apart from other test processes running at the same
  // time.
  const std::string registry =
      (std::filesystem::temp_directory_path() / ("kvui-selection-prefs-" + std::to_string(getpid()) + ".reg")).string();
  // Any file left over from an earlier run is removed, so the first session starts with no stored
  // preferences.
  std::remove(registry.c_str());
  const std::string environment = "KVUI_REGISTRY=" + registry;
  // Both sessions get the same KVUI_REGISTRY, which is how the second one can find what the first
  // one stored.
  host_run_s first = run_host(example("select-prefs.kvs"), environment);
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(in_order(first.output, {"=== Selection Preferences ===", "Chaining Tolerance = 0.5",
                                 "session ended"}));
  // The next session reads what the first one stored.
  host_run_s second = run_host(example("select-prefs.kvs"), environment);
  // Every later search starts at this heading, so a match printed before the preferences are shown
  // does not count.
  const std::size_t shown = second.output.find("=== Selection Preferences ===");
  ASSERT_NE(shown, std::string::npos) << second.output;
  const std::size_t radius = second.output.find("Cursor Radius = ", shown);
  // 21 is the length of "Cursor Radius = Large": 16 characters for the label and 5 for the value.
  EXPECT_EQ(second.output.substr(radius, 21), "Cursor Radius = Large") << second.output;
  // The first "Cursor Crosshairs = " after the heading must be the same place as the first "Cursor
  // Crosshairs = on", so the value shown there is on.
  EXPECT_EQ(second.output.find("Cursor Crosshairs = ", shown),
            second.output.find("Cursor Crosshairs = on", shown));
  std::remove(registry.c_str());
}

// The pop-up over two selected objects offers only Say Hello, not the About entry that the single
// line's pop-up also had.
TEST(HostPersistentExamples, TheObjectPopupOffersWhatIsRegisteredForEverySelectedObject) {
  host_run_s run = run_host(example("object-popup.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"status: Line 'base_edge_line' selected",
                               "pop-up Dynamic Popup: Say Hello | About",
                               "status: Arc 'hole_arc' selected - total 2",
                               "pop-up Dynamic Popup: Say Hello\n", "host: hello from the shell",
                               "session ended"}));
  // MB3 over the side line, which is not selected, selects it for the menu;
  // closed without a choice, the user's selection comes back, whole.
  const std::size_t hello = run.output.find("host: hello from the shell");
  // Only the output after the shell's greeting is searched: MB3 over the unselected side line
  // selects it, and closing the menu without a choice deselects it and puts back the two objects
  // selected before.
  EXPECT_TRUE(in_order(run.output.substr(hello),
                       {"status: Line 'side_line' selected", "pop-up Dynamic Popup: Say Hello | About",
                        "status: 1 objects deselected  - total 0", "status: 2 objects selected"}))
      << run.output;
}

} // namespace
