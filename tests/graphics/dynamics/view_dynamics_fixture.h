// A clean session with a small model on graphics window 1, a client
// context of the test's own, and host view services that write down each
// call, as the user's hands drive the window.
#pragma once
#include <string>
#include <vector>

#include "../../seli_model/sel_fixture.h"
#include "headless/headless_graphics.h"
#include "headless/headless_dynamics.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss_windows.h"
#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/kvui_reg.h>

// Fixture for middle-button view dynamics. SetUp registers host view services as lambdas that
// append strings to services(), so a test compares the host calls it expects with those recorded;
// gestures that reach the client context own_ go into heard(). State lives in static accessors so
// the captureless lambdas and the plain callback can reach it, and SetUp clears it for each test.
class ViewDynamicsTest : public SelectionTest {
protected:
  // One string per host call, such as "pan 1" when a move begins and "pan 0" when it ends; a test
  // that loops over cases must clear it itself between them.
  static std::vector<std::string> &services() {
    static std::vector<std::string> calls;
    return calls;
  }
  // The rotate type the host gives when asked; SetUp puts back GIT_MDYN_COR_ROTATE_TYPE so a test
  // that sets another value (one sets 1) does not leak it into the next test.
  static int &default_rotate_type() {
    static int type = GIT_MDYN_COR_ROTATE_TYPE;
    return type;
  }
  // One gesture the client context heard, copied from the selection record at the time of the
  // callback.
  struct heard_s {
    int g;
    int user_gesture;
    double x, y;             // the gesture's second point
    double path_x, path_y;   // where a drag-path stretch began
  };
  static std::vector<heard_s> &heard() {
    static std::vector<heard_s> gestures;
    return gestures;
  }
  // Gesture callback registered on own_: copies the gesture kind and the two points out of
  // pick->selection and returns 0.
  static int hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
    const KVUI_selection_s *c = pick->selection;
    heard().push_back({c->g, c->user_gesture, c->point2[0], c->point2[1], c->drag_path_point[0],
                       c->drag_path_point[1]});
    return 0;
  }

  void SetUp() override {
    SelectionTest::SetUp();
    // Cleared after the base SetUp so each test starts with empty records.
    services().clear();
    heard().clear();
    default_rotate_type() = GIT_MDYN_COR_ROTATE_TYPE;
    KVUI_REG_data_s record{};
    // With a spec the entry reads "rotate <type> <flags> <begin>", e.g. type 3, flags 32 and begin
    // 1 give "rotate 3 32 1"; without one it is only "rotate <begin>", the form the tests expect
    // at the end ("rotate 0").
    record.rotate_view = [](const KVUI_REG_rotate_spec_s *spec, int begin) {
      services().push_back(spec != nullptr ? "rotate " + std::to_string(spec->rotate_type) + " " +
                                                 std::to_string(spec->flags) + " " + std::to_string(begin)
                                           : "rotate " + std::to_string(begin));
    };
    // Pan and zoom ignore their first argument and record only whether the move begins (1) or ends
    // (0).
    record.pan_view = [](int, int begin) { services().push_back("pan " + std::to_string(begin)); };
    record.zoom_view = [](int, int begin) { services().push_back("zoom " + std::to_string(begin)); };
    // Read on every ask, so a test that changes default_rotate_type() before the press changes the
    // host's answer.
    record.ask_default_rotate_type = [](void *) { return default_rotate_type(); };
    record.set_help_context = [](const char *) {};
    record.reset_help_context = [] { return 0; };
    KVUI_REG_register(&record);
    // A part with one view named work and three objects, loaded before start().
    load("part 1\nview 1 0 0 1000 800 work\n"
         "object 10 type=3 box=1:100,100,300,110\nobject 11 type=3 box=1:100,110,110,290\n"
         "object 12 type=5 box=1:180,180,220,220\n");
    start();
    // Window 1 is opened in the headless layer before the engine starts its device, then own_ is
    // made the selection context of that device and the cursor window.
    HL_open_graphics_window(WINDOW);
    GIT_init_device(WINDOW);
    GIT_init_context(&own_, nullptr);
    GIT_debug_string(&own_, "test client");
    GIT_register_gesture_cb(&own_, hear);
    SEL_stack_set_selection_on_device(WINDOW, 1, &own_);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  void TearDown() override {
    // Frees the lists held by own_ before the base fixture tears the session down.
    SEL__free_context_lists(&own_);
    SelectionTest::TearDown();
  }

  // The queued hands run while a loop waits for the user.
  void run() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }

  // An MB2 drag with the keys held, past the drag delay.
  static void mb2_drag(int keys, int x0 = 400, int y0 = 300, int x1 = 500, int y1 = 350) {
    // The press follows a move to the same point; the release carries the same keys as the press,
    // and the two motions pass the midpoint, (450, 325) for the defaults.
    HL_queue_move_graphics(WINDOW, x0, y0);
    HL_queue_press_graphics(WINDOW, x0, y0, HL_MB2, keys);
    HL_queue_wait(200);
    HL_queue_move_graphics(WINDOW, (x0 + x1) / 2, (y0 + y1) / 2);
    HL_queue_move_graphics(WINDOW, x1, y1);
    HL_queue_release_graphics(WINDOW, x1, y1, HL_MB2, keys);
  }

  // The tag of the active view on window 1, used by the centre tests to ask for that view's
  // centre.
  static std::uint32_t work_view() { return DISPLAY_ask_tag_of_active_vseq(1); }

  static constexpr int WINDOW = 1;
  // The test's own client context, zero-initialised and started by GIT_init_context in SetUp.
  KVUI_selection_s own_{};
};
