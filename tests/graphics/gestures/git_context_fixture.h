// A clean session with the selection model started, a small model on the
// screen, the host's services registered (pick settings as the test sets
// them) and one client context of the test's own on graphics window 1.
#pragma once
#include <cstdlib>

#include "../../seli_model/sel_fixture.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_colour.h"
#include "headless/headless_graphics.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dss_xcb.h"
#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/kvui_reg.h>

class GitContextTest : public SelectionTest {
protected:
  struct pick_settings_s {
    bool given = false;
    int selector = 1;
    double divisor = 1;
  };
  static pick_settings_s &pick_settings() {
    static pick_settings_s settings;
    return settings;
  }

  void SetUp() override {
    SelectionTest::SetUp();
    pick_settings() = pick_settings_s{};
    KVUI_REG_data_s services{};
    services.ask_pick_settings = [](int) -> KVUI_REG_pick_settings_s * {
      if (!pick_settings().given)
        return nullptr;
      auto *record = static_cast<KVUI_REG_pick_settings_s *>(
          SM_alloc_persistent(sizeof(KVUI_REG_pick_settings_s)));
      record->selector = pick_settings().selector;
      record->divisor = pick_settings().divisor;
      return record;
    };
    KVUI_REG_register(&services);
    load("part 1\nview 1 0 0 1000 800 work\n"
         "object 10 type=3 box=1:100,100,300,110\nobject 11 type=3 box=1:100,110,110,290\n"
         "object 12 type=5 box=1:180,180,220,220\nobject 70 type=149 handle box=1:500,500,510,510\n");
    start();
    HL_open_graphics_window(WINDOW);
    GIT_init_device(WINDOW);
    GIT_init_context(&own_, nullptr);
    GIT_debug_string(&own_, "test client");
    SEL_stack_set_selection_on_device(WINDOW, 1, &own_);
  }
  void TearDown() override {
    SEL__free_context_lists(&own_);
    SelectionTest::TearDown();
  }

  static constexpr int WINDOW = 1;
  KVUI_selection_s own_{};
};
