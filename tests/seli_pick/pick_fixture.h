// A model with views and geometry loaded, entsel set to a view, and a depth
// record naming a candidate, as a pick measures with them.
#pragma once
#include <string>

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "numerics/mtx.h"
#include "session_fixture.h"
#include <kvui/sel_pick.h>

class PickTest : public SessionTest {
protected:
  void TearDown() override {
    MODEL__reset_for_tests();
    SessionTest::TearDown();
  }

  void load(const std::string &text, int view = 1) {
    std::string error;
    ASSERT_EQ(MODEL_load_text(text.c_str(), &error), 0) << error;
    ASSERT_TRUE(DSS_VIEW_load_entsel(view));
    candidate_ = SEL_selected_object_s{};
    candidate_.eid = 1;
    zc_ = SEL_z_check_s{};
    zc_.candidate = &candidate_;
  }

  SEL_selected_object_s candidate_{};
  SEL_z_check_s zc_{};
};
