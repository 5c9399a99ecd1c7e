// Tables as the model file gives them and as a pick finds their elements:
// the table lines refused with their line, the bands and tolerances of the
// hit test, and the ranges a drag over cells makes.
#include "tabnot_fixture.h"

#include <cmath>
#include <limits>

namespace {

TEST_F(TabnotTest, TableLinesBuildRowsColumnsAndMergedCells) {
  EXPECT_TRUE(GRIDS_is_of_class(90, TABNOT_c));
  EXPECT_EQ(GRIDS_ask_class(100), TABNOT_section_c);
  EXPECT_EQ(TABNOT_ask_rows(100), (std::vector<GRIDS_tag_t>{301, 302, 303}));
  EXPECT_EQ(TABNOT_ask_cell_at_row_col(100, 303, 203), 423u);
  EXPECT_EQ(GRIDS_ask_class(423), TABNOT_shadow_cell_c);
  EXPECT_EQ(TABNOT_ask_master_cell(423), 412u);
  double top = 0, bottom = 0;
  ASSERT_TRUE(TABNOT_ask_row_extent(303, &top, &bottom));
  EXPECT_DOUBLE_EQ(top, 30);
  EXPECT_DOUBLE_EQ(bottom, 40);
}

TEST_F(TabnotTest, BadTableLinesAreRefusedWithTheirLine) {
  const std::string head = "part 1\nview 1 0 0 1000 800 work\nobject 100 type=165\ntable 90 kind=note\n";
  struct case_s {
    const char *lines;
    const char *expected;
  } cases[] = {
      {"section 100 table=90 origin=0,0,0\ncolumn 201 section=100 width=-4\n", "line 6: bad word \"width=-4\""},
      {"section 100 table=90 origin=0,0,0\ncolumn 201 section=100 width=nan\n", "line 6: bad word \"width=nan\""},
      {"section 100 table=90 origin=0,0,0\ncolumn 201 section=100 width=inf\n", "line 6: bad word \"width=inf\""},
      {"section 100 table=91 origin=0,0,0\n", "line 5: no table 91"},
      {"section 100 table=90 origin=0,0,0\nrow 301 section=100 height=5\n", "line 6: a row needs"},
      {"section 100 table=90 origin=0,0,0\nrow 301 section=101 height=5 cells=401\n", "line 6: no section 101"},
      {"section 100 table=90 origin=0,0,0\ncolumn 201 section=100 width=4\ncolumn 202 section=100 width=4\n"
       "row 301 section=100 height=5 cells=401\nrow 302 section=100 height=5 cells=411\n"
       "cell 401 span=2,1\ncell 402 span=2,1\ncell 411 span=1,2\n",
       "line 12: cell 411 overlaps another merged cell"},
      {"section 100 table=90 origin=0,0,0\ncolumn 201 section=100 width=4\nrow 301 section=100 height=5 cells=401\n"
       "cell 401 span=1,2\n",
       "line 8: cell 401 is merged past its section"},
      {"section 100 table=90 origin=0,0,0\ncell 999\n", "line 6: no cell 999"},
      {"section 7 table=90 origin=0,0,0\n", "line 5: section 7 is no tabular note"},
      {"section 100 table=90 origin=0,0,0 axes=1,0,0,1,0,0\n", "a section's axes must be"},
      {"section 100 table=90 origin=0,0,0\ncolumn 201 section=100 width=4\nrow 301 section=100 height=5 cells=100\n",
       "line 7: tag 100 is given twice"},
  };
  for (const case_s &c : cases) {
    std::string error;
    EXPECT_NE(MODEL_load_text((head + c.lines).c_str(), &error), 0) << c.lines;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // The model in place stays as it was.
  EXPECT_EQ(TABNOT_ask_rows(100).size(), 3u);
}

TEST_F(TabnotTest, AHitFindsTheElementByItsBand) {
  struct case_s {
    double x, y;
    UI_TABNOT_element_type_t type;
    tag_t element;
  } cases[] = {
      {20, -5, UI_TABNOT_CELL, 401},
      {20, -10, UI_TABNOT_ROW_GRID_LINE, 301},  // on the line under row 301
      {120, -30, UI_TABNOT_CELL, 412},          // a line inside the merged cell
      {5, -20, UI_TABNOT_ROW, 302},             // the left band, away from the edge
      {20, -1.5, UI_TABNOT_COL, 201},           // the top band, away from the edge
      {20, -0.2, UI_TABNOT_ROW_GRID_LINE, 0},   // the table's top edge: no row
      {40.2, -20, UI_TABNOT_COL_GRID_LINE, 201},
      {-1, 1, UI_TABNOT_SECTION, 100},          // the handle
      {20, -45, UI_TABNOT_ROW_GRID_LINE, 303},  // below the last row: its lower line
  };
  for (const case_s &c : cases) {
    const SEL_tabnot_hit_s h = hit(c.x, c.y);
    EXPECT_EQ(h.type, c.type) << c.x << "," << c.y;
    EXPECT_EQ(h.element, c.element) << c.x << "," << c.y;
  }
}

TEST_F(TabnotTest, AGridLineIsHitOnlyWhenRowsMayBeSelected) {
  KVUI_selection_s cells_only{};
  SEL_set_defaults(&cells_only, 0, 0, nullptr, nullptr, nullptr);
  SEL_clear_filter(&cells_only.filter);
  const int cell_type[] = {218};
  SEL_enable_rm_types(&cells_only.filter, 1, cell_type);
  const SEL_tabnot_hit_s h = hit(20, -10, &cells_only);
  EXPECT_EQ(h.type, UI_TABNOT_CELL);
  EXPECT_EQ(h.element, 411u);
  // A current kind narrows what may be hit.
  EXPECT_EQ(hit(20, -10, nullptr, UI_TABNOT_CELL).type, UI_TABNOT_CELL);
  EXPECT_EQ(hit(-1, 1, nullptr, UI_TABNOT_ROW).type, UI_TABNOT_ROW);
}

TEST_F(TabnotTest, NothingIsHitWithoutAScaleOrRows) {
  ACOM_ask_record()->tabnote_pick_length = 0;
  EXPECT_EQ(hit(20, -5).type, UI_TABNOT_NONE);
  ACOM_ask_record()->tabnote_pick_length = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(hit(20, -5).type, UI_TABNOT_NONE);
  ACOM_ask_record()->tabnote_pick_length = ACOM_TABNOTE_PICK_LENGTH;
  load("part 1\nview 1 0 0 1000 800 work\nobject 100 type=165\ntable 90\nsection 100 table=90 origin=100,500,0\n"
       "column 201 section=100 width=40\n");
  EXPECT_EQ(hit(20, -5).type, UI_TABNOT_NONE);
}

TEST_F(TabnotTest, ADragOverCellsSelectsTheRectangleGrownOverMergedCells) {
  SEL_tabnot_initialize(SEL_ask_persistent_context(), 100, UI_TABNOT_CELL, nullptr, nullptr);
  // From cell 401 to cell 412 (merged over rows 302-303, columns 202-203):
  // the rectangle grows to cover the whole merged cell.
  SEL_tabnot_add(401);
  SEL_tabnot_add(412);
  SEL_tabnot_repair();
  auto cells = SEL_tabnot_ask_objects(TABNOT_cell_c);
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(cells, (std::vector<tag_t>{401, 402, 403, 411, 412, 421}));
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Tabular Note Cell selected");
}

TEST_F(TabnotTest, ConversionsReplaceTheSelectionInTableOrder) {
  SEL_tabnot_initialize(SEL_ask_persistent_context(), 100, UI_TABNOT_SECTION, nullptr, nullptr);
  SEL_tabnot_add(423); // a shadow cell stands for its master
  SEL_tabnot_add(401);
  EXPECT_EQ(SEL_tabnot_ask_type(), UI_TABNOT_CELL);
  SEL_tabnot_rows_from_cells();
  EXPECT_EQ(SEL_tabnot_ask_objects(TABNOT_row_c), (std::vector<tag_t>{301, 302}));
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Tabular Note Row selected");
  SEL_tabnot_cells_from_rows();
  EXPECT_EQ(SEL_tabnot_ask_objects(TABNOT_cell_c), (std::vector<tag_t>{401, 402, 403, 411, 412}));
  SEL_tabnot_section_from_cells();
  EXPECT_EQ(SEL_tabnot_ask_type(), UI_TABNOT_SECTION);
  EXPECT_EQ(SEL_tabnot_ask_section(), 100u);
  SEL_tabnot_cols_from_section();
  EXPECT_EQ(SEL_tabnot_ask_objects(TABNOT_col_c), (std::vector<tag_t>{201, 202, 203}));
  // A conversion that does not apply to the kind selected changes nothing.
  SEL_tabnot_rows_from_section();
  EXPECT_EQ(SEL_tabnot_ask_objects(TABNOT_col_c).size(), 3u);
  SEL_tabnot_cleanup();
  EXPECT_FALSE(SEL_tabnot_is_tabnot_select());
  EXPECT_EQ(TABNOT_ask_current_section(TABNOT_ask_module_root()), 0u);
}

} // namespace
