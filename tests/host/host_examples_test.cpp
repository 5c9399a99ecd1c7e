// Runs the host program on the bundled examples, as a person would.
#include <gtest/gtest.h>

#include "host_runs.h"
#include "temp_dir.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

TEST(HostExamples, FirstSessionRunsToTheEnd) {
  host_run_s run = run_host(example("first-session.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("system log is"), std::string::npos);
  EXPECT_NE(run.output.find("The session has started."), std::string::npos);
  EXPECT_NE(run.output.find("session ended"), std::string::npos);
}

// One test per script, so that the test command's shards share them out.
std::vector<std::string> example_scripts() {
  std::vector<std::string> scripts;
  for (const auto &entry : std::filesystem::directory_iterator(KVUI_EXAMPLES_DIR))
    if (entry.path().extension() == ".kvs")
      scripts.push_back(entry.path().filename().string());
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

class EveryExample : public testing::TestWithParam<std::string> {};

TEST_P(EveryExample, EndsCleanly) {
  host_run_s run = run_host(example(GetParam()));
  EXPECT_EQ(run.status, 0) << GetParam() << "\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(HostExamples, EveryExample, testing::ValuesIn(example_scripts()),
                         [](const testing::TestParamInfo<std::string> &info) {
                           std::string name = info.param.substr(0, info.param.rfind('.'));
                           for (char &c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

TEST(HostExamples, ScriptThatNeverQuitsStopsWithAClearError) {
  const temp_dir dir;
  host_run_s run = run_host(dir.write("kvui-host-no-quit.kvs", "echo waiting\n").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("the session stopped"), std::string::npos) << run.output;
}

TEST(HostExamples, BadScriptIsRejectedBeforeTheSessionRuns) {
  const temp_dir dir;
  host_run_s run = run_host(dir.write("kvui-host-bad.kvs", "wait soon\n").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("line 1"), std::string::npos) << run.output;
}

TEST(HostExamples, UserFillsInTheBlockSettingsAndAnswersTheQuestion) {
  host_run_s run = run_host(example("block-settings.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {
                                  "host: command settings",
                                  "=== Block Settings ===",
                                  "  Length = 25.400",
                                  "  Name = bracket",
                                  "[OK]",
                                  "[Cancel]",
                                  "host: the user answered OK",
                                  "host: Length = 30.500",
                                  "host: Count = 4",
                                  "host: Name = flange",
                                  "host: Fillet edges = off",
                                  "host: Material = Aluminium",
                                  "status: Block settings saved.",
                                  "host: command question",
                                  "box \"Question\": Delete the block \"flange\"? [Yes] [No]",
                                  "host: the user answered Yes",
                                  "status: Block deleted.",
                                  "kvui-host: session ended",
                              }));
}

TEST(HostExamples, CancelledSettingsKeepTheBlockAsItWas) {
  host_run_s run = run_host(example("block-settings-cancel.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {
                                  "host: the user answered Cancel",
                                  "status: Block settings unchanged.",
                                  "Delete the block \"bracket\"?",
                                  "host: the user answered No",
                                  "status: Block kept.",
                                  "host: the user answered OK",
                                  "host: Length = 25.400",
                                  "host: Material = Steel",
                                  "status: Block settings saved.",
                                  "kvui-host: session ended",
                              }));
}

TEST(HostExamples, UnknownHostCommandRejectsTheScript) {
  host_run_s run = run_host_script("echo first\ncommand launch rockets\nquit\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("unknown command \"launch rockets\""), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("first\n"), std::string::npos) << "the script ran: " << run.output;
}

TEST(HostExamples, DialogLeftOpenWhenTheScriptEndsStopsTheSession) {
  host_run_s run = run_host_script("command settings\nset Count = 2\n");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("=== Block Settings ==="), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("the session stopped"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("session ended"), std::string::npos) << run.output;
}

TEST(HostExamples, DialogsOpenedPastTheBoundFailTheCommandAndTheSessionGoesOn) {
  std::string script;
  for (int i = 0; i < 230; ++i)
    script += "command settings\n";
  script += "quit\n";
  host_run_s run = run_host_script(script);
  EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() - 2000);
  EXPECT_TRUE(in_order(run.output, {"host: command settings failed: error 1480001: Too many dialogs are open "
                               "one inside another",
                               "host: the user answered Cancel", "kvui-host: session ended"}));
}

TEST(HostExamples, RefusedValueIsShownAndQuitEndsTheSession) {
  host_run_s run = run_host_script("command settings\nset Count = abc\nset Length = 2000\npress OK\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"refused: Count = abc: a whole number", "it keeps 3",
                               "refused: Length = 2000: The entered value is outside the allowed range.",
                               "host: the user answered OK", "host: Length = 25.400", "host: Count = 3",
                               "kvui-host: session ended"}));
}

TEST(HostExamples, PipesNamedForTheRegistryAndTheLogAreRefusedWithoutWaiting) {
  const temp_dir scratch;
  const std::filesystem::path &dir = scratch.path();
  ASSERT_EQ(mkfifo((dir / "registry").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir / "syslog").c_str(), 0600), 0);
  host_run_s run = run_host_script("command settings\npress OK\nquit\n",
                           "KVUI_REGISTRY=" + (dir / "registry").string() + " KVUI_SYSLOG=" +
                               (dir / "syslog").string() + " TMPDIR=" + dir.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"KVUI_SYSLOG file \"" + (dir / "syslog").string() + "\" cannot be opened",
                               "Registry file \"" + (dir / "registry").string() +
                                   "\" cannot be read (it is not a regular file)",
                               "host: the user answered OK", "kvui-host: session ended"}));
}

TEST(HostExamples, ABadScriptLeavesTheRegistryUntouchedAndCorruptOneIsTold) {
  const temp_dir dir;
  const auto registry = dir.write("kvui-host-corrupt.reg", "not a registry\n");
  const std::string environment = "KVUI_REGISTRY=" + registry.string();
  host_run_s bad = run_host_script("command settings\nwait soon\n", environment);
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("line 2"), std::string::npos) << bad.output;
  EXPECT_TRUE(std::filesystem::exists(registry)) << "the registry was read before the script was checked";

  host_run_s good = run_host_script("quit\n", environment);
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_NE(good.output.find("Registry file \"" + registry.string() + "\" is corrupt, line 1"),
            std::string::npos)
      << good.output;
}

TEST(HostExamples, ControlBytesInScriptLinesAreShownEscaped) {
  host_run_s run = run_host_script("echo \x1b[2J\x1b]0;owned\x07\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("\\x1b[2J\\x1b]0;owned\\x07\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

// The sketch task's menus take the menubar's place while it runs; leaving
// it gives the modelling menus back.
TEST(HostExamples, TheSketchTasksMenusReplaceTheMenubarUntilTheTaskEnds) {
  host_run_s run = run_host(example("applications.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: entered SKETCH", "host: the menubar:\nhost:   &Sketch\nhost:     &Line\n"
                               "host:     &Finish Sketch\n",
                               "host: chooses Sketch > Line", "host: the view is refreshed",
                               "host: back in MODELING", "host: the menubar:\nhost:   &File\n",
                               "host:     &Measure"}));
}

// An older application's combined dialog asking for an object takes the
// line clicked on, of a kind the global selection takes.
TEST(HostExamples, TheLegacyCombinedDialogPicksTheObjectClickedOn) {
  host_run_s run = run_host(example("legacy-lists.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: legacy gt1050: response 6, name \"CORNER\"",
                                    "host: legacy gt1052: response 5, point (200, 104, 0), object 10",
                                    "session ended"}))
      << run.output;
}

// In a view drawn at twice its size a click picks the line where the window
// shows it, and the combined dialog answers the model's point under it.
TEST(HostExamples, AViewDrawnAtTwiceItsSizeIsPickedWhereItIsShown) {
  host_run_s run = run_host(example("scaled-view.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: selected (1): 10 base_edge_line",
                                    "host: legacy gt1052: response 5, point (250, 104.5, 0), object 10",
                                    "session ended"}))
      << run.output;
}

TEST(HostExamples, RectangleOverTheModelSelectsAndAShiftClickDeselects) {
  host_run_s run = run_host(example("select-rectangle.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output,
                  {"host: model selection-model.kvm loaded with 10 objects",
                   "host: selected (3): 10 base_edge_line, 11 side_line, 12 hole_arc",
                   "host: selected (2): 10 base_edge_line, 12 hole_arc", "session ended"}));
}

TEST(HostExamples, DeselectingABarTakesTheBarsOfItsGroupsWithIt) {
  host_run_s run = run_host(example("group-deselect.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output,
                  {"host: selected (4): 31 top_bar, 32 left_bar, 33 bottom_bar, 34 right_bar",
                   "host: selected (1): 34 right_bar", "session ended"}));
}

TEST(HostExamples, TheSelectionComesBackAfterACommandAndFollowsTheMode) {
  host_run_s run = run_host(example("select-modes.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string lines = "host: selected (3): 10 base_edge_line, 11 side_line, 12 hole_arc";
  EXPECT_TRUE(in_order(run.output,
                  {lines, "host: pick dialog: Select a weld mark", "host: selected (0):",
                   "host: selected (1): 60 weld_mark", "host: the command took 60 weld_mark", lines,
                   "host: selection mode components", "host: selected (0):",
                   "host: selected (1): 40 bolt_component", "host: selection mode general",
                   "host: selected (1): 50 hole_note", "host: blanked: 50 hole_note, 12 hole_arc",
                   "host: selected (2): 10 base_edge_line, 11 side_line", "session ended"}));
}

TEST(HostExamples, ABadModelFileIsRefusedAndTheSessionGoesOn) {
  const temp_dir dir;
  const auto model = dir.write("kvui-bad-model.kvm", "part 1\nobject 5 type=3 box=1:0,0,1,1\n");
  const std::string script = "model " + model.string() + "\nselected\nquit\n";
  host_run_s run = run_host_script(script.c_str());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: the model was not loaded: object 5: no view 1",
                               "host: no selection context", "session ended"}));
}

namespace {

// Numbers a line cannot use are refused with the line before the session
// starts, as every other bad line is.
TEST(HostExamples, BadNumbersInALineRejectTheScriptBeforeTheSessionRuns) {
  const char *const lines[] = {"colour-picker 5 quick 300", "colour-picker 5 quick 2147483648",
                               "colour-picker 5 full 3 -2", "click graphics nan nan",
                               "shift-click graphics 1 nan", "drag graphics 0 0 inf 0",
                               // A number is a whole word.
                               "dock HostTools bottom 5abc 7", "dock HostTools float 1 +2",
                               "state enter 5abc", "click-entry HostTools 1x", "colour-picker 5abc quick",
                               "colour-picker 5 quick 3x", "inherit-features-count 2a",
                               "polygon graphics 1 2 3 4y"};
  for (const char *line : lines) {
    host_run_s run = run_host_script(std::string("echo first\n") + line + "\nquit\n");
    EXPECT_EQ(run.status, 1) << line << "\n" << run.output;
    EXPECT_NE(run.output.find("line 2"), std::string::npos) << line << "\n" << run.output;
    EXPECT_EQ(run.output.find("first\n"), std::string::npos) << "the script ran: " << run.output;
  }
}

// An action with nothing to act on, or on an item of another kind, is told
// in the system's words and the session goes on to the next line.
TEST(HostExamples, AnActionTheSystemRefusesIsToldAndTheSessionGoesOn) {
  host_run_s run = run_host_script("leave-task\necho after leaving\ncommand settings\nclick Count\n"
                           "echo after clicking\nwhere\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output,
                  {"kvui-host: the action failed: error 3280000: Cannot exit task environment because "
                   "no task is active.",
                   "after leaving", "kvui-host: the action failed: error 9900022", "after clicking",
                   "kvui-host: session ended"}));
  EXPECT_EQ(run.output.find("the session stopped"), std::string::npos) << run.output;
}

} // namespace

// Start-up builds the menus from the example menu directory and adds what
// the site's start-up menu file brings; the person uses both.
TEST(HostExamples, StartupBuildsTheMenusFromTheDefaultAndStartupDirectories) {
  host_run_s run = run_host(example("startup.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: the menus are built", "host:   &Tools", "host:     Say &Hello",
                               "host:     ----", "host:     &Measure", "host:   &Help",
                               // No part is open: Fit finds no view to fit.
                               "the Measure tool starts", "fit the view (view 0 at 0, 0): no view to fit"}));
}

// A command that takes double clicks hears a pick and then a double click
// on the same line; after a pause two clicks far apart are two picks, and
// once it ends the window serves the user's selection again.
TEST(HostExamples, AGestureCommandHearsEachReportDoubleClicksToo) {
  host_run_s run = run_host(example("gesture-double-click.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: the gesture command listens, double clicks too",
                               "host: gesture SELECT_SINGLE at (200, 104) in view 1, selected 1",
                               "host: gesture DBCLICK at (200, 104) in view 1",
                               // A reselect where the command takes positions is one.
                               "host: gesture POSITION_SINGLE at (200, 104)",
                               "host: gesture SELECT_SINGLE at (105, 200) in view 1, selected 2",
                               "host: the gesture command ended"}));
  host_run_s wrong = run_host_script("gesture-command triple-click\nquit\n");
  EXPECT_NE(wrong.status, 0);
  EXPECT_NE(wrong.output.find("gesture-command takes nothing, \"double-click\", \"handle\", \"drag-path\" or \"snap [options <0-255>]\""),
            std::string::npos)
      << wrong.output;
}

// The user sets the snap methods by their words; a command that takes
// snapped positions only listens, and without a snap there is no point to
// make. A word that names no method, or options past a byte, stop the
// script before it runs.
TEST(HostExamples, SnapMethodsAreSetByTheirWordsAndASnapCommandListens) {
  host_run_s run = run_host(example("snap-methods.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: snap methods ENDP MIDP", "host: snap methods ACTR TANG INTX2",
                                    "host: the gesture command listens, snapped positions only",
                                    "host: no point", "host: the gesture command ended"}));
  const struct {
    const char *line;
    const char *refusal;
  } bad[] = {
      {"snap-methods ENDP CORNER", "snap-methods takes method words"},
      {"gesture-command snap options 256", "gesture-command takes nothing"},
      {"gesture-command snap options x", "gesture-command takes nothing"},
      {"model-point now", "model-point takes no arguments"},
  };
  for (const auto &b : bad) {
    host_run_s wrong = run_host_script(std::string(b.line) + "\nquit\n");
    EXPECT_NE(wrong.status, 0) << b.line;
    EXPECT_NE(wrong.output.find(b.refusal), std::string::npos) << wrong.output;
  }
}

// The sample command offers tangents: outside the half ring its tangent
// point, inside it the centre. With option bit 2 both ends of the short
// pin are reported, each on its own line.
TEST(HostExamples, ASnapCommandShowsTangentsAndEveryPointAsked) {
  host_run_s tangent = run_host(example("snap-tangent.kvs"));
  EXPECT_EQ(tangent.status, 0) << tangent.output;
  EXPECT_TRUE(in_order(tangent.output, {"host: snap Tangent Point type 14 at (150, 340, 0) objects 12 - exact",
                                        "host: snap Arc Center type 6 at (150, 300, 0) objects 12 - exact"}))
      << tangent.output;
  host_run_s ends = run_host(example("snap-ends.kvs"));
  EXPECT_EQ(ends.status, 0) << ends.output;
  EXPECT_TRUE(in_order(ends.output, {"host: gesture SNAP_POSITION at (300, 150)",
                                     "host: snap Start Point type 1 at (300, 150, 0) objects 31 - exact",
                                     "host: snap End Point type 2 at (300.02, 150, 0) objects 31 - exact"}))
      << ends.output;
}

// Drafting annotations and tolerance features offer their control points
// when the command asks for annotations; a simulation edge is reached
// anywhere along it, so its end point snaps, and a circular one gives its
// centre.
TEST(HostExamples, ASnapReachesAnnotationsAndSimulationEdges) {
  host_run_s run = run_host(example("snap-annotations-simulation.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: snap Control Point type 13 at (700, 450, 0) objects 40 - exact",
                                    "host: snap Existing Point type 5 at (800, 520, 0) objects 46 - exact",
                                    "host: snap Existing Point type 5 at (860, 520, 0) objects 47 - exact",
                                    "host: snap End Point type 2 at (760, 560, 0) objects 50 - exact",
                                    "host: snap Arc Center type 6 at (900, 560, 0) objects 51 - exact"}))
      << run.output;
}

// Centrelines on a drawing sheet meet where both belong to one member view;
// a centreline of another member view crossing them gives no snap.
TEST(HostExamples, CentrelinesOnADrawingMeetOnlyInOneMemberView) {
  host_run_s run = run_host(example("drawing-annotations.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: gesture SNAP_POSITION at (160, 200) in view 1",
                                    "host: snap Intersection type 8 at (160, 200, 0) objects 70 71 exact",
                                    "host: gesture POSITION_SINGLE at (240, 200) in view 1",
                                    "host: no snap point"}))
      << run.output;
}

// The snap-point toolbar comes from the site's application folder, with no
// default menu directory; its toggles run the snap buttons of the menus
// and show their new state, as the menu entries do.
TEST(HostExamples, TheSnapToolbarsTogglesSwitchTheirMethods) {
  host_run_s run = run_host(example("snap-toolbar.kvs"), std::string("env -u KVII_DEFAULT_MENU_DIR KVOPEN_CUSTOM_DIRS=") +
                                                             KVUI_EXAMPLES_DIR + "/custom");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: the menus are built", "host: bar Snap Point: top",
                                    "[x] End Point", "[ ] Midpoint", "[x] Control Point", "[ ] Arc Center",
                                    "host: chooses Tools > Snap Point > Midpoint", "host: bar Snap Point: top",
                                    "[x] End Point", "[x] Midpoint"}))
      << run.output;
  EXPECT_EQ(run.output.find("cannot press"), std::string::npos) << run.output;
}

// The standard toolbar's combo box and palette, used by hand: the host
// hears the chosen and the typed layer and the chosen line style; a line
// that names no control, or no entry, is refused or told.
TEST(HostExamples, ToolbarControlsTellTheHostWhatThePersonChose) {
  host_run_s run = run_host(example("toolbar-controls.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: combo HOST_WORK_LAYER value \"3\" position 2",
                               "host: combo HOST_WORK_LAYER value \"42\" position -1",
                               "host: optionmenu HOST_LINE_STYLE entry 1 (Dashed)",
                               "no combo box NO_SUCH_BOX with entry 0 on a toolbar"}));
  for (const char *line : {"combo HOST_WORK_LAYER 2\nquit\n", "optionmenu HOST_LINE_STYLE = Solid\nquit\n"}) {
    host_run_s wrong = run_host_script(line);
    EXPECT_NE(wrong.status, 0) << line;
    EXPECT_NE(wrong.output.find("needs an id and"), std::string::npos) << wrong.output;
  }
}
namespace {

TEST(HostExamples, AClickPicksWhatIsDrawnNotWhatABoxCovers) {
  host_run_s run = run_host(example("pick-geometry.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output,
                  {"host: model pick-geometry.kvm loaded with 10 objects", "host: selected (0):",
                   "host: selected (1): 12 hole", "host: selected (1): 12 hole",
                   "host: selected (2): 12 hole, 13 slot",
                   "host: selected (3): 12 hole, 13 slot, 14 profile",
                   "host: selected (4): 12 hole, 13 slot, 14 profile, 19 moved_edge", "session ended"}));
}

TEST(HostExamples, ClicksOnDrawnObjectsSelectWhatWasClickedFramesAndCableJointsToo) {
  host_run_s run = run_host(example("pick-drawn-objects.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: selected (6): 100 thread_note, 101 title_text, 107 inlet_port, "
                                    "105 cast_facets, 102 position_frame, 108 cable_joint",
                                    "session ended"}));
}

TEST(HostExamples, TheBracketsHoleIsPickedOnItsRimNotAtItsCentre) {
  const std::string script = "model " + example("selection-model.kvm") +
                             "\nclick graphics 200 200\nselected\nclick graphics 200 181\nselected\nquit\n";
  host_run_s run = run_host_script(script);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: selected (0):", "host: selected (1): 12 hole_arc", "session ended"}));
}

TEST(HostExamples, OfTwoObjectsWhoseBoxesBothHoldTheClickTheNearerDrawnOneIsPicked) {
  // The arc (tag 20) comes first in tag order and both boxes hold the
  // click; the line is 1 away, the arc's rim 4.
  const auto model = std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-kvui-overlap.kvm");
  FILE *f = fopen(model.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("part 1\nview 1 0 0 1000 800 work\n"
        "object 20 type=5 name=ring arc=0,6.283185307179586,150,300,0,40\n"
        "object 21 type=3 name=rail line=100,265,0,200,265,0 box=1:100,255,200,275\n",
        f);
  fclose(f);
  host_run_s run = run_host_script("model " + model.string() +
                                                   "\nclick graphics 150 264\nselected\nquit\n");
  std::filesystem::remove(model);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: selected (1): 21 rail", "session ended"}));
}

} // namespace

namespace {

// The lines of the example macro after its header, as the host's "macro
// show" prints them.
std::vector<std::string> shown_macro_body(const std::string &name) {
  std::vector<std::string> shown;
  FILE *f = fopen(example(name).c_str(), "r");
  if (f == nullptr)
    return shown;
  char line[512];
  bool body = false;
  while (fgets(line, sizeof line, f) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
      text.pop_back();
    if (body)
      shown.push_back("macro: " + text);
    else
      body = text == "*****************";
  }
  fclose(f);
  return shown;
}

// The last "host: selected" line of a run's output; empty when none.
std::string last_selection(const std::string &output) {
  const std::size_t at = output.rfind("host: selected");
  return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

} // namespace

// A recorded macro holds its header, the menu choice and the dialog the
// choice opened, with the values the person gave and the dialog's end as
// the person pressed it, the part file dropped on graphics window 0 with
// its point, a click on the hole's rim and the QuickPick choice over the
// bracket's corner; the example macro the replay plays is that recording.
// A recorded macro and a session's log play to their end (the drop made
// again at the same point on the same object, the same objects selected)
// and the session goes on.
TEST(HostExamples, MacrosAreRecordedWithTheirDialogsAndPlayedToTheirEnd) {
  host_run_s run = run_host(example("macro-record.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"status: Macro recording started", "host: chooses Tools > Block Settings...",
                                    "status: Macro recording terminated", "macro: Macro Version 7.50",
                                    "macro: *****************", "macro: RESET",
                                    "macro: MENU, 0, HOST_TOOLS_BLOCK_SETTINGS",
                                    "macro: DIALOG_BEGIN \"Block Settings\"",
                                    "! OK Callback", "= 4  ! Count", "= 30.5  ! Length",
                                    "macro: DIALOG_END -2, 0 ! Block Settings: OK",
                                    "macro: DDM_EVENT 3 0 <<<0,200,105,0<<< ! Selection Drop",
                                    "macro:         DDM_EVENT 5 1 <<</home/user/parts/bolt.prt<<<2<<< ! Drop file",
                                    "macro: CURSOR_EVENT 0 3,1,100 ", "macro: CPOS 200,181,0",
                                    "macro: CURSOR_EVENT 0 4,1,201 ", "macro: CPOS 105,107,0",
                                    "macro: CONFIRMATION 1",
                                    "macro: MENU, 0, HOST_TOOLS_SHELL",
                                    "macro: TBR COMBO HOST_WORK_LAYER 5 2 1", "macro:   LINE  \"3\""}));
  const char *dropped = "host: add component /home/user/parts/bolt.prt at 200.000000, 105.000000 on object 10";
  const char *chosen = "QuickPick: closed with 1";
  const std::string selection = last_selection(run.output);
  EXPECT_EQ(selection, "host: selected (2): 12 hole_arc, 11 side_line") << run.output;
  EXPECT_TRUE(in_order(run.output, {"status: Macro recording started", dropped, "host: selected (1): 12 hole_arc",
                                    chosen, selection, "status: Macro recording terminated"}));
  const std::vector<std::string> body = shown_macro_body("macros/session.macro");
  ASSERT_FALSE(body.empty());
  EXPECT_TRUE(in_order(run.output, body)) << "macros/session.macro is not what the recorder writes";

  // The replay prints what the person's session printed, from the macro.
  const struct {
    const char *script;
    std::vector<std::string> seen;
  } replays[] = {
      {"macro-replay.kvs",
       {"status: Playback started", "host: Length = 30.500", "host: Count = 4",
        "status: Block settings saved.", dropped, chosen, "host: hello from the shell",
        "host: combo HOST_WORK_LAYER value \"3\" position 2", "status: Macro playback terminated",
        selection, "session ended"}},
      {"macro-syslog.kvs",
       {"status: Playback started", "host: hello from the shell", "status: Macro playback terminated",
        "session ended"}},
      {"macro-older.kvs",
       {"status: Playback started", "host: hello from the shell", "status: Macro playback terminated",
        "session ended"}},
  };
  for (const auto &replay : replays) {
    run = run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " + host_command(replay.script)));
    ASSERT_EQ(run.status, 0) << replay.script << "\n" << run.output;
    EXPECT_TRUE(in_order(run.output, replay.seen)) << replay.script << "\n" << run.output;
    EXPECT_EQ(run.output.find("Out Of Sync"), std::string::npos) << replay.script << "\n" << run.output;
  }
}
