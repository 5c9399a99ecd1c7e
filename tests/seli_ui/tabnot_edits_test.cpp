// Editing tables through element selection: a grid-line drag resizes as
// the site rounds it and undo takes the whole drag back, the auto-size
// warning, deletion, and the rows of a parts list.
#include "seli/model/sel_internal.h"
#include "tabnot_fixture.h"

#include "datakeep/undo.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include "sitedefaults/cd.h"
#include <kvui/git_vocabulary.h>
#include <kvui/kvui_reg.h>
#include <kvui/sel_pscm.h>

namespace {

class TabnotEditTest : public TabnotTest {
protected:
  void SetUp() override {
    TabnotTest::SetUp();
    STUB_register_kvui();
    STUB_register_kvui_non_batch();
    SEL_set_defaults(&context_, 0, 0, nullptr, nullptr, nullptr);
    const int types[] = {165, 218};
    SEL_enable_rm_types(&context_.filter, 2, types);
    const int rows_and_columns[] = {SEL__subtype_code(2, 165), SEL__subtype_code(3, 165)};
    SEL_enable_rm_subtypes(&context_.filter, 2, rows_and_columns);
  }
  void TearDown() override {
    SEL_tabnot_cleanup();
    SEL_free_list(&context_.selected_list, false);
    CD_clear_default("Drafting_tabnoteAutoRoundingDistance");
    TabnotTest::TearDown();
  }
  // One gesture on the table at a point in the section's axes; during a
  // drag, as the engine keeps them, the first point stays at the press and
  // the second follows the pointer.
  int gesture(int g, double x, double y) {
    const auto p = at(x, y);
    const bool drag_step = g == KVUI_BEGIN_DRAG || g == KVUI_DRAG_POSITION || g == KVUI_END_DRAG;
    context_.g = g;
    if (!drag_step) {
      context_.point[0] = p[0];
      context_.point[1] = p[1];
    }
    context_.point2[0] = p[0];
    context_.point2[1] = p[1];
    context_.presel.eid = 100;
    KVUI_DIALOG_PICK_CB_s pick{0, &context_};
    return SEL_tabnot_gesture_cb(nullptr, nullptr, &pick);
  }
  // Drags a grid line from one point to another and ends the drag.
  void drag(double x0, double y0, double x1, double y1) {
    gesture(KVUI_PRE_SELECT, x0, y0);
    gesture(KVUI_BEGIN_DRAG, x0, y0);
    gesture(KVUI_DRAG_POSITION, x1, y1);
    gesture(KVUI_END_DRAG, x1, y1);
  }
  static UNDO_mark_t newest_invisible_mark() {
    const UNDO_mark_t *marks = nullptr;
    int count = 0;
    UNDO_KV_ask_mark_list(UNDO_KV_INVISIBLE_LIST, &marks, &count);
    return count > 0 ? marks[count - 1] : UNDO_NO_MARK;
  }
  static std::string read_out() {
    const auto texts = DSS_TEMP__ask_texts();
    return texts.empty() || texts.back().lines.empty() ? "" : texts.back().lines.front();
  }
  KVUI_selection_s context_{};
};

TEST_F(TabnotEditTest, RestingOnAGridLineOffersTheResize) {
  EXPECT_EQ(gesture(KVUI_PRE_SELECT, 20, -10), 0);
  EXPECT_TRUE(SEL_tabnot_is_tabnot_select());
  EXPECT_EQ(context_.cursor, 18);
  EXPECT_STREQ(KVUI_ask_message(UI_PROMPT_AREA), "Drag grid line to resize row");
  gesture(KVUI_PRE_SELECT, 40.2, -20);
  EXPECT_EQ(context_.cursor, 17);
  EXPECT_STREQ(KVUI_ask_message(UI_PROMPT_AREA), "Drag grid line to resize column");
}

// Resting on a cell, the outline in the selection colour (0) brings the
// header marks with it and keeps them while the cursor goes from cell to
// cell; in any other preselection colour there are none.
TEST_F(TabnotEditTest, RestingOnACellInColourZeroShowsTheHeaderMarks) {
  std::string model = TABLE_MODEL;
  model.replace(model.find("origin=100,500,0"), 16, "origin=100,500,0 header=1");
  load(model.c_str());
  const auto of_label = [](int label) {
    std::vector<DSS_TEMP_polyline_s> found;
    for (const DSS_TEMP_polyline_s &p : DSS_TEMP__ask_polylines())
      if (p.label == label)
        found.push_back(p);
    return found;
  };
  const auto leave = [this] {
    context_.g = KVUI_PRE_POSITION;
    context_.presel.eid = 0;
    KVUI_DIALOG_PICK_CB_s pick{0, &context_};
    SEL_tabnot_gesture_cb(nullptr, nullptr, &pick);
  };
  const struct {
    int colour;
    std::size_t marks; // the header line drawn four times
  } cases[] = {{0, 4}, {5, 0}};
  for (const auto &c : cases) {
    DSS_HILT__set_pre_sel_color(c.colour);
    gesture(KVUI_PRE_SELECT, 20, -5); // cell 401
    ASSERT_FALSE(of_label(20).empty()) << c.colour;
    EXPECT_EQ(of_label(20).front().colour, c.colour);
    const auto marks = of_label(22);
    EXPECT_EQ(marks.size(), c.marks) << c.colour;
    for (const DSS_TEMP_polyline_s &mark : marks)
      EXPECT_EQ(mark.colour, c.colour);
    gesture(KVUI_PRE_SELECT, 120, -35); // cell 423
    EXPECT_EQ(of_label(22).size(), c.marks) << "the next cell keeps them, colour " << c.colour;
    leave();
    EXPECT_TRUE(of_label(22).empty()) << "leaving the table takes them away, colour " << c.colour;
  }
  DSS_HILT__set_pre_sel_color(0);
}

// The range runs from the cell under the press to the cell under the
// pointer, wherever the press point stays.
TEST_F(TabnotEditTest, ADragOverCellsSelectsFromThePressToThePointer) {
  gesture(KVUI_PRE_SELECT, 20, -5);
  gesture(KVUI_BEGIN_DRAG, 20, -5);  // cell 401
  gesture(KVUI_DRAG_POSITION, 70, -15);
  gesture(KVUI_END_DRAG, 130, -35); // cell 423, a part of merged cell 412
  std::vector<tag_t> cells;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(&context_.selected_list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(&context_.selected_list, &cursor))
    cells.push_back(cursor->eid);
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(cells, (std::vector<tag_t>{401, 402, 403, 411, 412, 421}));
  EXPECT_EQ(SEL_tabnot_ask_type(), UI_TABNOT_CELL);
}

// A table may be dragged from a press, never from a click: a click on a
// section already selected picks the element under it.
TEST_F(TabnotEditTest, TheDragFilterTakesPressesNotClicks) {
  const auto p = at(70, -15);
  context_.point[0] = p[0];
  context_.point[1] = p[1];
  int hint = 0;
  const struct {
    int user_gesture;
    bool dragable;
  } cases[] = {{GIT_U_PRE_SEL_ND, true}, {GIT_U_PRE_SEL_BD, true}, {GIT_U_SEL_SNGL, false}};
  for (const auto &c : cases) {
    context_.user_gesture = c.user_gesture;
    EXPECT_EQ(SEL_tabnot_drag_filter_cb(&context_, 100, &hint), c.dragable) << c.user_gesture;
  }
  EXPECT_EQ(hint, 1);
}

// A click selects the section; the table code then picks the element under
// the click when the type filter takes one, else keeps the section whole.
TEST_F(TabnotEditTest, AClickKeepsTheSectionWhenTheFilterTakesNoElement) {
  const struct {
    bool elements_allowed;
    UI_TABNOT_element_type_t type;
    tag_t selected;
  } cases[] = {{true, UI_TABNOT_CELL, 402}, {false, UI_TABNOT_SECTION, 100}};
  for (const auto &c : cases) {
    SEL_disable_all_types(&context_.filter);
    const int table = 165;
    SEL_enable_rm_types(&context_.filter, 1, &table);
    if (c.elements_allowed) {
      const int cells = 218;
      SEL_enable_rm_types(&context_.filter, 1, &cells);
    }
    SEL_selected_object_s section{};
    SEL_initialize_selected_object(&section, 100, 165, 0);
    SEL_add_to_list(&context_.selected_list, &section);
    gesture(KVUI_SELECT_SINGLE, 70, -5); // inside cell 402
    SEL_selected_object_s *only = nullptr;
    ASSERT_TRUE(SEL_find_head_of_list(&context_.selected_list, &only)) << c.elements_allowed;
    EXPECT_EQ(only->eid, c.selected);
    EXPECT_EQ(SEL_ask_num_objects_in_list(&context_.selected_list), 1);
    EXPECT_EQ(SEL_tabnot_ask_type(), c.type);
    SEL_tabnot_cleanup();
    SEL_free_list(&context_.selected_list, false);
  }
}

TEST_F(TabnotEditTest, ADraggedSizeIsRoundedAndKeptAboveItsLimit) {
  CD_set_default("Drafting_tabnoteAutoRoundingDistance", "2 2 2");
  struct case_s {
    double x0, y0, x1, y1;
    tag_t element;
    double size;
    const char *read_out;
  } cases[] = {
      {20, -10, 20, -8.9, 301, 8, "Row Height=8"},
      {20, -10, 20, -9.0, 301, 10, "Row Height=10"},
      {20, -10, 20, 5, 301, ACOM_TABNOTE_PICK_LENGTH * 0.03125, "Row Height=0.5"},
      {40.2, -20, -5, -20, 201, 0, "Column Width=0"},
      {40.2, -20, 65, -20, 201, 66, "Column Width=66"}, // 65 is half way: up
  };
  for (const case_s &c : cases) {
    drag(c.x0, c.y0, c.x1, c.y1);
    const double size = c.element == 201 ? TABNOT_ask_col_width(201) : TABNOT_ask_row_height(301);
    EXPECT_DOUBLE_EQ(size, c.size) << c.read_out;
    EXPECT_EQ(read_out(), c.read_out);
    // The drag is one step back.
    ASSERT_EQ(UNDO_KV_undo_to_mark(newest_invisible_mark()), 0);
    EXPECT_DOUBLE_EQ(TABNOT_ask_row_height(301), 10);
    EXPECT_DOUBLE_EQ(TABNOT_ask_col_width(201), 40);
  }
}

TEST_F(TabnotEditTest, ADragUpdatesTheTableAndTrimsTheReadOut) {
  GRIDS_clear_log();
  drag(20, -10, 20, -22.5); // row 301 becomes 22.5 high
  EXPECT_EQ(read_out(), "Row Height=22.5");
  EXPECT_STREQ(UNDO_KV_ask_mark_name(newest_invisible_mark()), "Drag grid line");
  const auto &log = GRIDS_ask_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "update 90 0x201"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "log 90 0xa5f"), log.end());
  // The rows below moved with it: the next pick finds them lower.
  EXPECT_EQ(hit(20, -25).element, 411u);
  drag(20, -22.5, 20, -12);
  EXPECT_EQ(read_out(), "Row Height=12");
  // A rounding default that is no finite number rounds nothing.
  CD_set_default("Drafting_tabnoteAutoRoundingDistance", "nan nan nan");
  drag(40.2, -20, 52.3, -20);
  EXPECT_NEAR(TABNOT_ask_col_width(201), 52.3, 1e-9);
  EXPECT_EQ(read_out(), "Column Width=52.3");
}

constexpr const char *PARTS_MODEL =
    "part 1\n"
    "view 1 0 0 1000 800 work\n"
    "object 40 type=63 name=bolt\n"
    "object 41 type=63 name=nut\n"
    "object 110 type=165\n"
    "object 120 type=165\n"
    "table 91 kind=parts default\n"
    "table 92 kind=note\n"
    "section 110 table=91 origin=0,100,0 header=1 location=3 upwards\n"
    "column 211 section=110 width=30\n"
    "column 212 section=110 width=30\n"
    "row 311 section=110 height=8 cells=501 component=40\n"
    "row 312 section=110 height=8 cells=511 component=41 layer=0\n"
    "row 313 section=110 height=8 cells=521 component=41 flagged\n"
    "row 314 section=110 height=8 cells=531 kind=header\n"
    "cell 512 sheet private\n"
    "section 120 table=92 origin=0,300,0\n"
    "column 221 section=120 width=30\n"
    "column 222 section=120 width=30\n"
    "row 321 section=120 height=8 cells=601\n";

TEST_F(TabnotEditTest, PartsListRowsComeFromPickedComponents) {
  load(PARTS_MODEL);
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  for (tag_t component : {40u, 41u}) {
    SEL_selected_object_s o = object(component, 63);
    SEL_add_to_list(&persistent->selected_list, &o);
  }
  SEL_tabnot_parts_list_rows();
  // The nut's first row lies on layer 0: its next one is taken.
  EXPECT_EQ(SEL_tabnot_ask_objects(TABNOT_row_c), (std::vector<tag_t>{311, 313}));
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Parts List Row selected");
  // Rows of a parts list that runs upwards go from the last.
  SEL_tabnot_section_from_rows();
  SEL_tabnot_rows_from_section();
  EXPECT_EQ(SEL_tabnot_ask_objects(TABNOT_row_c), (std::vector<tag_t>{314, 313, 312, 311}));
}

TEST_F(TabnotEditTest, DeletionSparesTheDefaultListAndPrivateSheets) {
  load(PARTS_MODEL);
  GRIDS_clear_log();
  struct case_s {
    tag_t object;
    bool result;
    const char *logged;
  } cases[] = {
      {512, true, "update-log 512"},     // a private sheet's cell is not cleared
      {502, true, "clear 502"},
      {312, true, "remove-row 312"},     // a parts-list row leaves its list
      {110, true, "log 91 0x10000"},     // the default parts list stays
      {120, true, "delete-log 92"},
      {221, false, "edit-log 120"},      // one column of two: the section stays
      {7, false, nullptr},
  };
  for (const case_s &c : cases) {
    EXPECT_EQ(SEL_tabnot_delete_table_elements(c.object), c.result) << c.object;
    const auto &log = GRIDS_ask_log();
    if (c.logged != nullptr) {
      EXPECT_NE(std::find(log.begin(), log.end(), c.logged), log.end()) << c.logged;
    }
  }
  EXPECT_FALSE(TABNOT_is_cell_cleared(512));
  EXPECT_FALSE(TABNOT_is_logged_for_delete(91));
  TABNOT_log_for_delete(222);
  EXPECT_TRUE(SEL_tabnot_delete_table_elements(221)); // the last column takes the section
}

} // namespace
