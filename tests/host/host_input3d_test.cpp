// The motion controller at the host: its examples turn, pan and zoom the
// work view; the device maker's library takes the application's menus and
// runs the menu command bound to a device button; bad library names and
// bad lines are refused in the system's words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host_runs.h"

namespace {

// Each test gets a folder named after the process id, created in SetUp and removed with all its
// contents in TearDown. The folder holds the scripts made by write and the system log that
// environment points the host at.
class HostInput3d : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("input3d-host-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The environment that loads the device maker's library `name`, with the
  // system log in the test's folder.
  std::string environment(const std::string &name = "device_actions") const {
    // The default name loads the device_actions library from KVUI_DEVICE_ACTIONS_DIR. The cases
    // below pass other names to see which ones the host refuses to load.
    return "KVUI_COMPANION_DIR=" + std::string(KVUI_DEVICE_ACTIONS_DIR) +
           " KVII_3DCONNEXION_LIBRARY=" + name + " KVUI_SYSLOG=" + (dir_ / "syslog").string();
  }
  std::string system_log() const {
    // If the host wrote no log, the stream fails to open and an empty string comes back. A check
    // on the log then fails rather than throwing.
    std::ifstream in(dir_ / "syslog");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string write(const std::string &name, const std::string &text) const {
    const std::filesystem::path path = dir_ / name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned to the host.
    std::ofstream(path) << text;
    return path.string();
  }
  // The "host: work view ..." lines in order.
  static std::vector<std::string> view_lines(const std::string &output) {
    // This matches input3d_view_lines in the options test: each search restarts one past the last
    // match and stops each line at its newline.
    std::vector<std::string> lines;
    for (std::size_t at = output.find("host: work view "); at != std::string::npos;
         at = output.find("host: work view ", at + 1))
      lines.push_back(output.substr(at, output.find('\n', at) - at));
    return lines;
  }

  std::filesystem::path dir_;
};

// Turning must change the view while keeping centre 500 400 0 and scale 1. Panning must keep the
// identity orientation and move the centre to 425 440 0. Zooming out and back in gives three
// views, the last equal to the first.
TEST_F(HostInput3d, TurnPanAndZoomExamplesMoveTheWorkView) {
  const host_run_s turn = run_host(example("input3d/turn.kvs"));
  ASSERT_EQ(turn.status, 0) << turn.output;
  EXPECT_TRUE(in_order(turn.output, {"host: motion controller plugged in",
                                     "host: motion controller reports to graphics window 0",
                                     "host: motion controller sensitivity 1, settings 250 8"}));
  std::vector<std::string> views = view_lines(turn.output);
  ASSERT_EQ(views.size(), 2u) << turn.output;
  EXPECT_NE(views[0], views[1]);
  EXPECT_NE(views[1].find("centre 500 400 0, scale 1"), std::string::npos) << views[1];

  const host_run_s pan = run_host(example("input3d/pan.kvs"));
  ASSERT_EQ(pan.status, 0) << pan.output;
  views = view_lines(pan.output);
  ASSERT_EQ(views.size(), 2u) << pan.output;
  EXPECT_NE(views[1].find("orientation 1 0 0 / 0 1 0 / 0 0 1, centre 425 440 0, scale 1"), std::string::npos)
      << views[1];

  const host_run_s zoom = run_host(example("input3d/zoom.kvs"));
  ASSERT_EQ(zoom.status, 0) << zoom.output;
  views = view_lines(zoom.output);
  ASSERT_EQ(views.size(), 3u) << zoom.output;
  EXPECT_EQ(views[1].find("scale 1\n"), std::string::npos);
  EXPECT_NE(views[1], views[0]);
  EXPECT_EQ(views[2], views[0]) << "zooming back in returns to the first scale";
}

TEST_F(HostInput3d, BoundButtonRunsItsMenuCommand) {
  // Button 1 is bound to HOST_FILE_NEW and makes a part. Button 2 names a button the menus lack,
  // so it is reported unbound. The system log must show device_actions.so loaded from the
  // companion directory.
  const host_run_s run = run_host(example("input3d/bound-button.kvs"), environment());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: entered GATEWAY", "host: device button 1 runs HOST_FILE_NEW",
                                    "host: device button 2 not bound: the menus have no button KV_NO_SUCH_BUTTON",
                                    "host: a new part is made", "host: motion controller unplugged"}));
  // The unbound button 2 reaches neither a command nor the built-in functions.
  const std::string after = run.output.substr(run.output.find("host: a new part is made") + 1);
  // The search restarts one character past the first "a new part is made". A second occurrence
  // would mean the unbound button 2 also made a part.
  EXPECT_EQ(after.find("host: a new part is made"), std::string::npos) << run.output;
  EXPECT_NE(system_log().find("Loading companion library " + std::string(KVUI_DEVICE_ACTIONS_DIR) +
                              "/device_actions.so"),
            std::string::npos);
}

TEST_F(HostInput3d, ExportedMenusLeaveOutWhatTheLibraryMustNotRun) {
  // The menu bar has a recent-files cascade with an entry, a More cascade holding Save, and Save 2
  // after both cascades. The test expects the recent cascade, its entry and Save 2 to stay out of
  // what the library can bind. More, its Save and the popup's HOST_VIEW_FIT stay bindable.
  const std::string menus = write("main.men", R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Device Menus
TOP_MENU
  CASCADE_BUTTON HOST_FILE
  LABEL &File
  CASCADE_BUTTON HOST_APPLICATIONS
  LABEL &Application
END_OF_TOP_MENU
MENU HOST_FILE
  BUTTON HOST_FILE_NEW
  LABEL &New
  ACTIONS host_new
  CASCADE_BUTTON KV_FILE_RECENT_OPEN
  LABEL Recent
  CASCADE_BUTTON HOST_FILE_MORE
  LABEL More
  BUTTON HOST_FILE_SAVE2
  LABEL Save 2
  ACTIONS host_save
END_OF_MENU
MENU KV_FILE_RECENT_OPEN
  BUTTON HOST_RECENT_FIRST
  LABEL First
  ACTIONS host_open
END_OF_MENU
MENU HOST_FILE_MORE
  BUTTON HOST_MORE_SAVE
  LABEL Save
  ACTIONS host_save
END_OF_MENU
MENU HOST_APPLICATIONS
  APPLICATION_BUTTON GATEWAY
  LABEL &Gateway
  APPLICATION_BUTTON MODELING
  LABEL &Modeling
END_OF_MENU
)");
  // Switching to Modeling and back to Gateway after the binds makes three menu exports in all.
  // Only the first export of each application carries the whole tree. The final click of button 6
  // runs Fit with no part open.
  const std::string script =
      write("menus.kvs", "device3d\nmenubar " + menus + "\npopup " + example("menus/kv_view_popup.men") +
                             "\napplication GATEWAY\n"
                             "device3d bind 1 KV_FILE_RECENT_OPEN\ndevice3d bind 2 HOST_RECENT_FIRST\n"
                             "device3d bind 3 HOST_FILE_SAVE2\ndevice3d bind 4 HOST_FILE_MORE\n"
                             "device3d bind 5 HOST_MORE_SAVE\ndevice3d bind 6 HOST_VIEW_FIT\n"
                             "application MODELING\napplication GATEWAY\ndevice3d show\n"
                             "device3d button 6 click\nquit\n");
  const host_run_s run = run_host(script, environment());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"button 1 not bound: the menus have no button KV_FILE_RECENT_OPEN",
                                    "button 2 not bound: the menus have no button HOST_RECENT_FIRST",
                                    "button 3 not bound: the menus have no button HOST_FILE_SAVE2",
                                    "button 4 runs HOST_FILE_MORE", "button 5 runs HOST_MORE_SAVE",
                                    "button 6 runs HOST_VIEW_FIT",
                                    // Gateway's whole tree went once, Modeling's once; the
                                    // second Gateway export is its root alone.
                                    "device maker's library: 3 menu exports, 2 with the whole tree",
                                    // No part is open: Fit finds no view to fit.
                                    "host: fit the view (view 0 at 0, 0): no view to fit"}));
}

TEST_F(HostInput3d, LibraryNamesOutsideTheCompanionDirectoryAreNotLoaded) {
  // The script only plugs in and clicks button 3, so every run exits 0 and the outcome is read
  // from the system log. An absolute path, a path climbing out with "..", and a missing name each
  // fail to load. libshellframe is found but lacks MagellanInitActionInterface.
  const std::string script = write("plain.kvs", "device3d\ndevice3d button 3 click\nquit\n");
  struct case_s {
    std::string name;
    std::vector<std::string> lines;
  };
  const case_s cases[] = {
      {"/tmp/device_actions", {"INPUT3D: Failed to load library /tmp/device_actions"}},
      {"../companions/device_actions", {"INPUT3D: Failed to load library ../companions/device_actions"}},
      {"no_such_library", {"INPUT3D: Failed to load library no_such_library"}},
      {"libshellframe",
       {"INPUT3D: Failed to find symbol MagellanInitActionInterface",
        "         in library libshellframe"}},
  };
  for (const case_s &c : cases) {
    const host_run_s run = run_host(script, environment(c.name));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(in_order(system_log(), c.lines)) << c.name;
    // The log is removed after each case so the next case's check reads only its own lines. A
    // missing log reads as empty.
    std::filesystem::remove(dir_ / "syslog");
  }
}

// Every case must end with a non-zero status and its line's message. The cases are a bare device3d
// after another line, three counts, a count of 512, seven counts, button 0, a "hold" action, a
// non-numeric bind and an unknown word.
TEST_F(HostInput3d, BadDeviceLinesRejectTheScript) {
  struct case_s {
    std::string script, error;
  };
  const case_s cases[] = {
      {"echo hello\ndevice3d\n", "line 2: device3d alone plugs the controller in at start-up"},
      {"device3d motion 1 2 3\n", "line 1: device3d motion takes six counts"},
      {"device3d motion 0 0 512 0 0 0\n", "line 1: device3d motion takes six counts"},
      {"device3d motion 0 0 0 0 0 0 0\n", "line 1: device3d motion takes six counts"},
      {"device3d button 0 press\n", "line 1: device3d button takes a button number from 1"},
      {"device3d button 2 hold\n", "line 1: device3d button takes a button number from 1"},
      {"device3d bind x KV_FILE_NEW\n", "line 1: device3d bind takes a button number from 1"},
      {"device3d spin\n", "line 1: device3d takes motion, button, bind, unplug or show"},
  };
  for (const case_s &c : cases) {
    // bad.kvs is rewritten for each case, so each run reads only that case's script.
    const host_run_s run = run_host(write("bad.kvs", c.script));
    EXPECT_NE(run.status, 0) << c.script;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << c.script << run.output;
  }
}

TEST_F(HostInput3d, WithoutAControllerMotionIsNotPosted) {
  // With no bare device3d line, no controller is plugged in. The motion is not posted, and both
  // unplug and show report that no controller is plugged in, giving three lines in that order.
  const host_run_s run =
      run_host(write("none.kvs", "device3d motion 1 0 0 0 0 0\ndevice3d unplug\ndevice3d show\nquit\n"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: device motion not posted: no motion controller is plugged in",
                                    "host: no motion controller is plugged in",
                                    "host: no motion controller is plugged in"}));
}

} // namespace
