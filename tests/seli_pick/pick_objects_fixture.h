// A model with one plain view (pick space is model space: no rotation, no
// shift, scale 1), a depth record naming a candidate, and the pick tests'
// outputs kept together.
#pragma once
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "modeldoc/model/pick_records.h"
#include "numerics/mtx.h"
#include "session_fixture.h"
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

class PickObjectsTest : public SessionTest {
protected:
  static constexpr const char *PLAIN_VIEW = "part 1\nview 1 0 0 100 100 trans=0,0,0\n";

  void TearDown() override {
    SM_free_selection_area();
    SMSP_register_calc_distance_fn(nullptr);
    TOL_FEAT_set_in_tolerancing(false);
    MODEL__reset_for_tests();
    SessionTest::TearDown();
  }

  // Loads the plain view and the given lines, and picks in view 1.
  void load(const std::string &lines) {
    std::string error;
    ASSERT_EQ(MODEL_load_text((std::string(PLAIN_VIEW) + lines).c_str(), &error), 0) << error;
    ASSERT_TRUE(DSS_VIEW_load_entsel(1));
    SEL_initialize_selected_object(&candidate, 1, 0, 0);
    zc = SEL_z_check_s{};
    zc.candidate = &candidate;
  }

  // Front clipping on: depths beyond `limit` (pick space) fail the check.
  void clip_front_at(double limit) {
    zc.flags = SEL_ZCHECK_CLIP;
    zc.view_direction[2] = 1; // the plain view looks along z
    zc.front_status = 1;
    zc.front_limit = limit;
  }

  SEL_selected_object_s candidate{};
  SEL_z_check_s zc{};
  double dist = 0;
  double nearest[2] = {0, 0};
};

// The squared distances the tests expect, with room for rounding.
inline constexpr double CLOSE = 1e-9;
