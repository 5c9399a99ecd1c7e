// A session with one model view, the macro engine up and a 3-D input device
// whose driver is a test double: it connects when told to, keeps the
// sensitivity factors it is sent and hands motion and buttons to the
// framework as a real driver does.
#pragma once
#include <string>
#include <vector>

#include "../../seli_model/sel_fixture.h"
#include "headless/headless.h"
#include "kvui/graphics/input3d/input3d_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "macro_files.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/view_motion.h"
#include "sitedefaults/cd.h"
#include <kvui/input3d.h>
#include <kvui/macro.h>
#include <kvui/macro_custom.h>
#include <kvui/mt_boxes.h>

class Input3dTest : public SelectionTest {
protected:
  // What the test driver was asked and told.
  struct driver_log_s {
    std::vector<int> connect_states;
    std::vector<double> factors;
    int connect_result = 1;
  };
  // A native event of the test driver.
  struct device_event_s {
    int kind; // 1 motion, 2 button press, 0 not the device's
    double values[INPUT3D_AXES];
    int button;
  };
  static constexpr const char *INPUT3D_MODEL = "part 1\nview 1 0 0 1000 800 work\n";
  static constexpr const char *INPUT3D_DEFAULTS[] = {"KV_3DInputViewOption", "KV_3DInputSingleAxisFilter",
                                                     "KV_3DInputRotateAboutAttentionPoint",
                                                     "KV_3DInputSensitivity"};

  static driver_log_s &driver() {
    static driver_log_s record;
    return record;
  }

  void SetUp() override {
    SelectionTest::SetUp();
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
    MACRO_initialize();
    load(INPUT3D_MODEL);
    start();
    driver() = driver_log_s{};
  }
  void TearDown() override {
    for (const char *name : INPUT3D_DEFAULTS)
      CD_clear_default(name);
    SelectionTest::TearDown();
  }

  static int connect(void *, void *, void *, void *, int state, INPUT3D_device_s *device, double scales[6]) {
    driver().connect_states.push_back(state);
    if (state != 1)
      return 0;
    for (int i = 0; i < INPUT3D_AXES; ++i)
      scales[i] = 1;
    INPUT3D__read_customer_defaults(device);
    return driver().connect_result;
  }
  static void info(INPUT3D_print_fn_t print) { print("Test controller is attached."); }
  static int process(void *native) {
    const auto *e = static_cast<const device_event_s *>(native);
    if (e->kind == 1)
      INPUT3D__motion_report(INPUT3D_FIRST_ROW, e->values);
    else if (e->kind == 2)
      INPUT3D__device_button(INPUT3D_FIRST_ROW, e->button);
    return e->kind != 0 ? 1 : 0;
  }
  static void sensitivity(double factor) { driver().factors.push_back(factor); }

  // The driver registered and the graphics window connected.
  static void plug_in() {
    INPUT3D__register_driver(0, INPUT3D_driver_s{connect, info, process, sensitivity});
    INPUT3D_connect_window(nullptr, nullptr, nullptr, nullptr);
  }
  static INPUT3D_device_s &device() { return *INPUT3D__ask_device(); }

  static int move(double tx, double ty, double tz, double rx = 0, double ry = 0, double rz = 0) {
    device_event_s e{1, {tx, ty, tz, rx, ry, rz}, 0};
    return INPUT3D_process_event(&e);
  }
  static int press(int button) { return INPUT3D__device_button(INPUT3D_FIRST_ROW, button); }

  struct view_state_s {
    double centre[3];
    double matrix[9];
    double scale;
  };
  static view_state_s view() {
    view_state_s v{};
    EXPECT_TRUE(DSS_VIEW_ask_motion(1, v.centre, v.matrix, &v.scale));
    return v;
  }
  static int attention_markers() {
    int n = 0;
    for (const DSS_TEMP_marker_s &m : DSS_TEMP_ask_markers())
      n += m.kind == 6 ? 1 : 0;
    return n;
  }
};
