// The earlier release's host program on the earlier release's examples, as
// a person runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "../host/host_runs.h"
#include "basesvc/text/text.h"

namespace {

// Joins the name onto the examples' earlier folder; for example "menus.kvs" gives
// KVUI_EXAMPLES_DIR followed by "/earlier/menus.kvs".
std::string earlier_example(const std::string &name) {
  return std::string(KVUI_EXAMPLES_DIR) + "/earlier/" + name;
}

// The environment text goes ahead of the command, so its assignments reach only the host run. For
// example "KVII_UI_STATS_DIR=/tmp/s" gives "KVII_UI_STATS_DIR=/tmp/s timeout 60 <host> <script>
// 2>&1". timeout stops a host that hangs after 60 seconds, and 2>&1 puts stderr into the same
// output the expectations search.
host_run_s run_earlier_host(const std::string &script, const std::string &environment = "") {
  return run_shell(isolated(environment + " timeout 60 " + KVUI_HOST_EARLIER_PROGRAM + " " + script + " 2>&1"));
}

// Each test gets a fresh statistics folder of its own, which also holds any scripts the test
// writes. Everything in it is gone once the test ends.
class EarlierHostExamples : public testing::Test {
protected:
  std::filesystem::path stats_dir_;
  void SetUp() override {
    // The process id and the test name keep folders from colliding between concurrent test
    // processes and between tests. For example:
    // "kvui-earlier-stats-4242-MenusShowTheApplicationsEdits" under the system temp folder.
    stats_dir_ = std::filesystem::temp_directory_path() /
                 ("kvui-earlier-stats-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(stats_dir_);
  }
  // remove_all takes the folder and everything the host or the test wrote into it, including the
  // written .kvs scripts.
  void TearDown() override { std::filesystem::remove_all(stats_dir_); }
  // Reads the whole "<user>.stat" file back as one string. If the file was never written, nothing
  // is copied, so the result is empty and later searches in it fail.
  std::string read_stats_file(const std::string &user) const {
    std::ifstream in(stats_dir_ / (user + ".stat"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// The listed pieces are expected in this order: entering MODELING, its menu entries, the started
// tool, the Survey Tools listing, a File-New entry with its shortcut and command, the registry
// layout, and the session end.
TEST_F(EarlierHostExamples, MenusShowTheApplicationsEdits) {
  const host_run_s run = run_earlier_host(earlier_example("menus.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: entered MODELING", "host:     &Measure",
                                    "host: the Measure tool starts", "host:     Say &Hello\nhost:     S&urvey Tools",
                                    "=== Survey Tools ===", "    - New Survey Part", "listing: File-New  ", "Ctrl+N",
                                    "HOST_FILE_NEW", "host: registry Layout:",
                                    "session ended"}));
}

// Seeds the user's statistics file from the example before the run, and points the host at the
// folder through KVII_UI_STATS_DIR. The counts then show how entering an application adds one use:
// MODELING goes from 12 to 13 uses and keeps its 3600 s. DRAFTING starts at 1 use and 0 s.
TEST_F(EarlierHostExamples, StatisticsAreReadCountedAndWrittenBack) {
  const char *user = MACH_ask_username();
  std::filesystem::copy_file(earlier_example("usage.stat"), stats_dir_ / (std::string(user) + ".stat"));
  const host_run_s run =
      run_earlier_host(earlier_example("stats.kvs"), "KVII_UI_STATS_DIR=" + stats_dir_.string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host:   \"Application: MODELING\": 12 uses, 3600 s",
                                    "host: entered MODELING",
                                    "host:   \"Application: MODELING\": 13 uses, 3600 s, timing",
                                    "host: entered DRAFTING", "\"Application: DRAFTING\": 1 use, 0 s, timing"}));
  // The file is read only after the host has exited. The MODELING entry's third column is its time
  // per use: 3600 / 13 = 276.923077.
  const std::string written = read_stats_file(user);
  // The earlier session's date line first, then this session's, then the
  // entries with time counted.
  EXPECT_TRUE(in_order(written, {"Date Mon Dec  7 09:12:03 2026 - Mon Dec  7 17:40:55 2026\nDate ",
                                 "13\t3600\t276.923077\tApplication: MODELING\n"}));
  // This entry was not used this session, so it keeps its read values: 3 uses, 9 s, and 9 / 3 =
  // 3.000000 per use.
  EXPECT_NE(written.find("3\t9\t3.000000\tExport Options\n"), std::string::npos);
}

// The script lives in the stats folder, so TearDown deletes it. Both lines name things the earlier
// host lacks, and refusing them still ends with status 0.
TEST_F(EarlierHostExamples, LinesTheEarlierReleaseCannotServeSaySo) {
  const std::string script = (stats_dir_ / "kvui-earlier-unserved.kvs").string();
  // The temporary stream is flushed and closed at the end of this statement, before the host reads
  // the file.
  std::ofstream(script) << "git-debug\nbitmap x.png\nquit\n";
  const host_run_s run = run_earlier_host(script);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: git-debug: not in the earlier release",
                                    "host: bitmap x.png: not in the earlier release"}));
}

// Each menubar keeps its own states: a state entered on the view pop-up
// greys the pop-up's Unzoom and leaves the main menubar's.
TEST_F(EarlierHostExamples, TheViewPopupFollowsItsOwnStates) {
  // The expected output traces the same Unzoom entry on both menubars. The pop-up's Unzoom is
  // greyed, comes back when state 123 is left on the pop-up, and is greyed again when the state is
  // re-entered. Through all of this the main menubar's Unzoom stays available.
  const host_run_s run = run_earlier_host(earlier_example("view-states.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: the menubar:\nhost:   &View\nhost:     &Refresh\nhost:     (&Unzoom)",
                                    "host: the menu KV_VIEW_POPUP_MENU:\nhost:   &Refresh\nhost:   (&Unzoom)",
                                    "host: state 123 left\n", "host: state 123 left on KV_GATEWAY_VIEW_POPUP",
                                    "host:     &Unzoom", "host: the menu KV_VIEW_POPUP_MENU:\nhost:   &Refresh\nhost:   &Unzoom",
                                    "host: state 123 entered on KV_GATEWAY_VIEW_POPUP",
                                    "host: the menu KV_VIEW_POPUP_MENU:\nhost:   &Refresh\nhost:   (&Unzoom)",
                                    "host: the menubar:\nhost:   &View\nhost:     &Refresh\nhost:     &Unzoom\n"}));

  // An unknown menubar name is reported but still ends with status 0. By contrast, each malformed
  // line below ends the host with status 1.
  const std::string script = (stats_dir_ / "kvui-earlier-states.kvs").string();
  std::ofstream(script) << "state enter 9 KV_NO_SUCH_MENUBAR\nquit\n";
  const host_run_s unknown = run_earlier_host(script);
  ASSERT_EQ(unknown.status, 0) << unknown.output;
  EXPECT_NE(unknown.output.find("host: state 9: there is no menubar KV_NO_SUCH_MENUBAR"), std::string::npos)
      << unknown.output;
  // The malformed lines cover: no arguments, a non-numeric state, state 0, "leave" instead of
  // "enter", and a trailing extra word. Each must print the same usage text.
  for (const char *line : {"state enter", "state enter nine", "state enter 0", "state leave 9",
                           "state enter 9 KV_GATEWAY_VIEW_POPUP again"}) {
    // Opening the same path again truncates it, so each run sees only its own line followed by
    // quit.
    std::ofstream(script) << line << "\nquit\n";
    const host_run_s bad = run_earlier_host(script);
    EXPECT_EQ(bad.status, 1) << line << "\n" << bad.output;
    EXPECT_NE(bad.output.find("state needs enter or exit, a state number and perhaps a menubar name"),
              std::string::npos)
        << line << "\n" << bad.output;
  }
}

// Dropped links and local files are opened by their kind. No line may show a drop opened as a
// part.
TEST_F(EarlierHostExamples, DroppedLinksOpenAndDroppedFilesAreNotTaken) {
  const host_run_s run = run_earlier_host(earlier_example("drops.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: open text/html page https://www.example.com/notes.html",
                                    "host: open local file /home/user/My Parts/pin.prt", "session ended"}));
  EXPECT_EQ(run.output.find("host: open part"), std::string::npos) << run.output;
}

// The selection count grows from 0 to 1 to 2 as facet bodies are picked. After a pick that finds
// nothing ("No object selected"), the two earlier selections remain.
TEST_F(EarlierHostExamples, FacetBodiesArePickedByTheirFacetsAndEdgesWithinReach) {
  const host_run_s run = run_earlier_host(earlier_example("facets.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: selected (0):", "Object 'stepped_casting' selected",
                                    "host: selected (1): 105 stepped_casting",
                                    "host: selected (2): 105 stepped_casting, 106 cover_plate",
                                    "status: No object selected",
                                    "host: selected (2): 105 stepped_casting, 106 cover_plate"}));
}

// After the model loads with 30 objects, each analysis object or mesh is picked in turn. The final
// line lists all six tags in the order they were picked.
TEST_F(EarlierHostExamples, AnalysisObjectsAndMeshesArePickedByWhatTheyShow) {
  const host_run_s run = run_earlier_host(earlier_example("analysis.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: model analysis.kvm loaded with 30 objects", "host: selected (0):",
                                    "Object 'mid_plane' selected", "host: selected (1): 40 mid_plane",
                                    "Object 'beam_polyline' selected", "Object 'pressure' selected",
                                    "Object 'bearing' selected", "Object 'fixed_support' selected",
                                    "Object 'block_mesh' selected",
                                    "host: selected (6): 40 mid_plane, 36 beam_polyline, 50 pressure, 51 bearing, "
                                    "52 fixed_support, 80 block_mesh"}))
      << run.output;
}

// Under the resting cursor a feature, a solid in its feature form and a
// component shown as facets look preselected, not selected; nothing of them
// stays lit once the cursor leaves, and the click on them selects them.
TEST_F(EarlierHostExamples, FeaturesAndFacetedComponentsArePreselectedThenSelectedByTheClick) {
  // The example's output should contain the preselected pieces before each click and what each
  // click selects and lights afterwards.
  const host_run_s run = run_earlier_host(earlier_example("preselect-features.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  // These two lines mark the cursor leaving: nothing highlighted and nothing preselected.
  const std::string nothing_lit = "host: highlighted: none\nhost: preselected: none\n";
  EXPECT_TRUE(in_order(
      run.output,
      {"host: highlighted: none\nhost: preselected: 90 Datum \"Feature : Datum\"\n"
       "host: preselected: 91 datum_axis \"datum_axis\"\n" + nothing_lit,
       "Feature 'Datum' selected", "host: selected (1): 90 Datum\nhost: highlighted: 90 Datum, 91 datum_axis\n",
       "host: highlighted: none\nhost: preselected: 92 formed_solid \"Object : formed_solid\"\n" + nothing_lit,
       "host: selected (1): 92 formed_solid\nhost: highlighted: 92 formed_solid\n",
       "host: highlighted: none\nhost: preselected: 21 bracket_edge \"bracket_edge\"\n"
       "host: preselected: 22 bracket_facets \"Note : bracket_facets\"\n" + nothing_lit,
       "Component 'faceted_bracket' selected",
       "host: selected (1): 20 faceted_bracket\nhost: highlighted: 21 bracket_edge, 22 bracket_facets\n"}))
      << run.output;
}

// Each tool's greyed entries are listed per selection mode. Find is greyed in both general-mode
// listings, and Fit, Select All and Reset are greyed only in features mode.
TEST_F(EarlierHostExamples, TheSelectionToolbarFollowsItsTableOfStates) {
  const host_run_s run = run_earlier_host(earlier_example("selection-toolbar.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  // Find carries the reset rule: greyed while no filter has been changed.
  EXPECT_TRUE(in_order(run.output, {"host: selection toolbar: Global Selection General Mode",
                                    "host: unavailable: Restore, Find\n", "host: selection mode features",
                                    "host: selection toolbar: Global Selection Features",
                                    "host: unavailable: Restore, Fit, Find, Select All, Reset",
                                    "host: selection toolbar: Global Selection General Mode",
                                    "host: unavailable: Restore, Find\n", "host:   Layer Filter:",
                                    "host:   Category Filter:", "host:   (Find)"}));
}

} // namespace

