// A drawing with one tabular note for the tabular-note tests: table 90,
// section 100 at (100, 500) with columns 201 (40 wide), 202 (60) and 203
// (50) and rows 301 (10 high), 302 (20) and 303 (10); cell 412 (row 302,
// column 202) is merged over two rows and two columns. Positions are
// given in the section's axes (x right, y up from its top left corner).
#pragma once
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "grids/grids.h"
#include "modeldoc/display/view_placement.h"
#include <kvui/sel_ui.h>
#include <kvui/desc_steps.h>
#include <kvui/mt_boxes.h>
#include <kvui/uipos.h>

inline constexpr const char *TABLE_MODEL =
    "part 1\n"
    "view 1 0 0 1000 800 work\n"
    "object 100 type=165 box=1:90,450,260,510\n"
    "table 90 kind=note\n"
    "section 100 table=90 origin=100,500,0\n"
    "column 201 section=100 width=40\n"
    "column 202 section=100 width=60\n"
    "column 203 section=100 width=50\n"
    "row 301 section=100 height=10 cells=401\n"
    "row 302 section=100 height=20 cells=411\n"
    "row 303 section=100 height=10 cells=421\n"
    "cell 412 span=2,2\n";

class TabnotTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(TABLE_MODEL);
    start();
  }
  // The screen position of a point in section 100's axes.
  static std::vector<double> at(double x, double y) {
    const double model[3] = {100 + x, 500 + y, 0};
    double view[3];
    map02(model, view);
    double screen[2] = {0, 0};
    UIPOS_view_to_vdc(view, 1, screen);
    return {screen[0], screen[1]};
  }
  static SEL_tabnot_hit_s hit(double x, double y, KVUI_selection_s *context = nullptr,
                              UI_TABNOT_element_type_t current = UI_TABNOT_NONE) {
    const auto p = at(x, y);
    return SEL_tabnot_find_element_at_point(100, context, p.data(), current);
  }
};
