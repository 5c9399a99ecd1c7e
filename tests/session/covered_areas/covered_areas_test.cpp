// Which parts of a graphics window the floating windows cover, as an
// application asks while dialogs and the listing window are up.
#include <gtest/gtest.h>

#include <vector>

#include "basesvc/memory/sm.h"
#include "mt_items.h"
#include "rendersvc/dvc.h"
#include "session_fixture.h"
#include "winlayer/dialogs/dlg_tables.h"
#include "winlayer/graphics/uip.h"
#include <kvui/dlg_covered.h>
#include <kvui/dlg_stack.h>
#include <kvui/layui.h>
#include <kvui/listui.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/tile.h>
#include "headless/headless_desc.h"
#include "headless/headless_layui.h"
#include "winlayer/menus/layui_tables.h"
#include <kvui/mt_persistent.h>

// Compares all four fields so EXPECT_EQ can check rectangles directly.
static bool operator==(const UICOM_geometry_t &a, const UICOM_geometry_t &b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

namespace {

// Puts the graphics window's corner at (x, y) on the screen, as the user
// would by moving the main window.
void place_graphics_window(int x, int y) {
  // Only the corner moves: both coordinate pairs get the same point and the rest of the current
  // geometry is kept.
  LAYUI_window_geometry_t g = HL_ask_layui().graphics;
  g.x1 = g.x2 = static_cast<std::int16_t>(x);
  g.y1 = g.y2 = static_cast<std::int16_t>(y);
  HL_set_window_geometry(LAYUI_PART_GRAPHICS, g);
}

// Shows or hides the listing window at a screen rectangle, as the user
// would by moving it.
void show_listing(bool shown, UICOM_geometry_t at) {
  LISTUI_createListingWindow();
  LAYUI_window_geometry_t g{};
  g.x1 = static_cast<std::int16_t>(at.x);
  g.y1 = static_cast<std::int16_t>(at.y);
  g.width1 = static_cast<std::int16_t>(at.width);
  g.height1 = static_cast<std::int16_t>(at.height);
  // Marks the geometry as set so the listing window takes it.
  g.valid = 1;
  LISTUI_set_list_win_geometry(&g);
  LISTUI_manage(shown);
}

struct answer_s {
  std::vector<UICOM_geometry_t> areas;
  // Preset to -1 so a call that leaves the window unfilled is noticed.
  UICOM_geometry_t window{-1, -1, -1, -1};
  bool null_when_empty = false;
};

answer_s ask(int device) {
  // Preset to a non-null value and a count of -1, so the test can see that an empty answer sets
  // null and 0 itself. The caller owns the returned list and frees it with SM_free after copying.
  UICOM_geometry_t *areas = reinterpret_cast<UICOM_geometry_t *>(1);
  int count = -1;
  answer_s a;
  MT_ask_covered_gfx_areas(device, &areas, &count, &a.window);
  a.null_when_empty = count == 0 && areas == nullptr;
  for (int i = 0; i < count; ++i)
    a.areas.push_back(areas[i]);
  SM_free(areas);
  return a;
}

class CoveredAreasTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Graphics window 0 is 1000 by 800 device units, at (100, 50) on the screen.
    DSS_DVC_define_device(0, 0.0, 800.9, 1000.7, 0.0);
    place_graphics_window(100, 50);
  }
};

TEST_F(CoveredAreasTest, NothingShownCoversNothingAndStillGivesTheWindow) {
  const answer_s a = ask(0);
  EXPECT_TRUE(a.null_when_empty);
  EXPECT_EQ(a.window, (UICOM_geometry_t{0, 0, 1000, 800}));
}

// Covered areas come in window coordinates: the listing at (200,150) minus the window corner
// (100,50) gives (100,100). One sharing only an edge yields a rectangle of zero width or height,
// not nothing.
TEST_F(CoveredAreasTest, ListingWindowIsClippedToTheGraphicsWindow) {
  struct {
    const char *what;
    UICOM_geometry_t listing; // screen
    std::vector<UICOM_geometry_t> covered;
  } cases[] = {
      {"inside", {200, 150, 300, 100}, {{100, 100, 300, 100}}},
      {"across the top-left corner", {0, 0, 200, 100}, {{0, 0, 100, 50}}},
      {"wholly outside", {1200, 0, 100, 100}, {}},
      {"sharing the right edge", {1100, 100, 200, 100}, {{1000, 50, 0, 100}}},
      {"sharing the bottom edge", {300, 850, 50, 50}, {{200, 800, 50, 0}}},
  };
  for (const auto &c : cases) {
    show_listing(true, c.listing);
    const answer_s a = ask(0);
    ASSERT_EQ(a.areas.size(), c.covered.size()) << c.what;
    for (std::size_t i = 0; i < c.covered.size(); ++i)
      EXPECT_EQ(a.areas[i], c.covered[i]) << c.what;
  }
  show_listing(false, {200, 150, 300, 100});
  EXPECT_TRUE(ask(0).areas.empty()) << "a hidden listing window covers nothing";
}

// A dialog asks while it is up; the windowing layer may name one to leave out.
int g_left_out = -1;
// Put in place of the dialog table's hook, it names the dialog to leave out.
int leave_out(int) { return g_left_out; }

struct seen_s {
  answer_s answer;
  UICOM_geometry_t dialog{};
};

// Runs as the button's callback while the dialog is up: asks once with nothing left out and once
// naming its own dialog, then ends the dialog.
int measure(DLG_cb_data_s *data, void *client, void *call_data) {
  auto *seen = static_cast<seen_s *>(client);
  std::int16_t x = 0, y = 0;
  std::int32_t w = 0, h = 0;
  TILE_ask_dialog_coords(DLG_ask_tile_dialog(data->index), &x, &y, &w, &h);
  seen->dialog = {x, y, w, h};
  g_left_out = -1;
  seen->answer = ask(0);
  g_left_out = data->index;
  answer_s without = ask(0);
  EXPECT_TRUE(without.areas.empty()) << "the dialog the layer names is never reported";
  return mtEndDialogCB(data, nullptr, call_data);
}

TEST_F(CoveredAreasTest, ShownDialogIsReportedUnlessTheLayerNamesIt) {
  DLG_manager_init(10, 20, 400, 600);
  DLG_set_current_to_top();
  // A device this large holds the whole dialog, so its area is not clipped.
  DSS_DVC_define_device(0, 0.0, 5000.0, 5000.0, 0.0);
  place_graphics_window(0, 0);
  auto *headless = static_cast<DLG_dialog_table_s *>(UIP_query_interface(DLG_DIALOG_TABLE));
  // A copy of the headless table with one hook replaced; the original is registered again after
  // the dialog ends.
  static DLG_dialog_table_s table;
  table = *headless;
  table.ask_covered_gfx_areas = leave_out;
  UIP_register_interface(DLG_DIALOG_TABLE, &table);

  seen_s seen;
  std::vector<MT_item_s> items = {mt_item(MT_ACTION_BUTTON, "Measure")};
  mtVaAddExtendedAttributes(1, &items[0], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, measure, &seen,
                            0, 0, 0);
  HL_queue_click_item("Measure");
  mtDialogExtended("Measure the covered areas", "Covering", static_cast<int>(items.size()),
                   items.data(), nullptr);
  UIP_register_interface(DLG_DIALOG_TABLE, headless);
  ASSERT_EQ(seen.answer.areas.size(), 1u);
  EXPECT_EQ(seen.answer.areas[0], seen.dialog);
}

TEST_F(CoveredAreasTest, ElevenShownDialogsAreAllReported) {
  DLG_manager_init(10, 20, 400, 600);
  DLG_set_current_to_top();
  DSS_DVC_define_device(0, 0.0, 5000.0, 5000.0, 0.0);
  place_graphics_window(0, 0);
  int value = 1;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Value", &value)};
  std::vector<void *> dialogs;
  for (unsigned i = 0; i < 11; ++i) {
    MT_attributes_s attributes;
    // Each dialog gets its own identifier, 7100 to 7110.
    MT_init_attributes(&attributes, 7100 + i);
    void *d = MT_create_persistent_dialog(nullptr, "Value", 1, items.data(), &attributes, false);
    ASSERT_NE(d, nullptr);
    MT_persistent_attributes_s attr;
    MT_init_persistent_attr(&attr);
    attr.position_kind = 1;
    MT_show_persistent_dialog(d, &attr);
    MT_position_persistent_dialog(d, 100 * static_cast<int>(i), 50);
    dialogs.push_back(d);
  }
  const answer_s a = ask(0);
  ASSERT_EQ(a.areas.size(), 11u) << "the working array grows past its first ten entries";
  // The active list holds the newest dialog first.
  for (std::size_t i = 0; i < 11; ++i)
    EXPECT_EQ(a.areas[i].x, 100 * (10 - static_cast<int>(i))) << i;
  for (void *d : dialogs)
    MT_delete_persistent_dialog(d);
}

} // namespace
