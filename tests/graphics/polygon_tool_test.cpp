// The polygon selection tool as the user meets it: positions clicked in the
// graphics window make the outline, Ctrl+Shift takes the last one back, at
// most 79 are taken, and the closed polygon selects for the client.
#include <cmath>
#include <functional>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_graphics.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include <kvui/git_polygon.h>

namespace {

// View 1 spans 1000 by 800. inside_line runs along y 120 from x 120 to 200, within the square the
// first test draws, while outside_line lies at y 500, beyond it.
constexpr const char *POLYGON_TOOL_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 name=inside_line line=120,120,0,200,120,0
object 11 type=3 name=outside_line line=500,500,0,600,500,0
)";

// Counts calls to the client's pick callback, which SEL_set_defaults installs.
int g_reports = 0;
int count_gesture(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) {
  ++g_reports;
  return 0;
}
int g_done = 0;
// Counts completion callbacks from the polygon tool, one per activation.
void done(void *) { ++g_done; }

class PolygonToolTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(POLYGON_TOOL_MODEL);
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    g_reports = g_done = 0;
    // Persistent so the client survives the modal loop. TearDown frees its lists and then the
    // record.
    client_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(client_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_RECTANGLE_SELECTION, 0, nullptr, count_gesture,
                     nullptr);
    const int curves[] = {3, 5};
    // Only object types 3 and 5 pass the client's filter.
    SEL_enable_rm_types(&client_->filter, 2, curves);
    client_->view = 1;
  }
  void TearDown() override {
    SEL__free_context_lists(client_);
    SM_free(client_);
    SelectionTest::TearDown();
  }
  // The toolbar's polygon button, a click per point, then `end`.
  void draw(const std::vector<std::array<int, 3>> &clicks, const std::function<void()> &end) {
    // Every step is queued and runs in order inside the modal loop that draw enters at its end.
    HL_queue_call([this] { polygon_ = GIT_activate_polygon(client_, done, nullptr); }, "polygon button");
    for (const auto &c : clicks)
      HL_queue_mouse_click_graphics(0, c[0], c[1], HL_MB1, c[2]);
    // Reads the count before end runs. It is -1 if activation returned null.
    HL_queue_call([this] { points_ = polygon_ != nullptr ? polygon_->count : -1; }, "count the points");
    HL_queue_call(end, "end");
    // Setting the loop's return value ends EVT_loop_enter, so draw returns.
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "close");
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, client_, &response, &attributes);
  }
  std::size_t polylines() { return DSS_TEMP__ask_polylines().size(); }

  KVUI_selection_s *client_ = nullptr;
  GIT_polygon_info_s *polygon_ = nullptr;
  int points_ = 0;
};

constexpr int CS = HL_CTRL | HL_SHIFT;

TEST_F(PolygonToolTest, AClosedPolygonSelectsForTheClientAndItsOutlineStays) {
  // The square from 100 to 300 encloses inside_line (tag 10) only.
  draw({{100, 100, 0}, {300, 100, 0}, {300, 300, 0}, {100, 300, 0}},
       [this] { GIT_cancel_polygon(polygon_, true); });
  EXPECT_EQ(points_, 4);
  EXPECT_EQ(tags(&client_->selected_list), (std::vector<tag_t>{10}));
  EXPECT_EQ(g_reports, 1);
  EXPECT_EQ(g_done, 1);
  EXPECT_EQ(polylines(), 4u) << "three segments and the closing one";
  const std::uint32_t *kept = nullptr;
  EXPECT_EQ(GIT_ask_kept_polygon_outlines(&kept), 1);
  // The next polygon erases it.
  draw({}, [this] { GIT_cancel_polygon(polygon_, false); });
  EXPECT_EQ(polylines(), 0u);
  EXPECT_EQ(GIT_ask_kept_polygon_outlines(&kept), 0);
}

TEST_F(PolygonToolTest, CtrlShiftTakesTheLastPointBackAndAbandoningSelectsNothing) {
  // The third click (900,700) is stray. The CS click at (300,300) replaces it, so four points
  // remain.
  draw({{100, 100, 0}, {300, 100, 0}, {900, 700, 0}, {300, 300, CS}, {100, 300, 0}},
       [this] { GIT_cancel_polygon(polygon_, false); });
  EXPECT_EQ(points_, 4) << "the stray point was replaced";
  EXPECT_TRUE(tags(&client_->selected_list).empty());
  EXPECT_EQ(polylines(), 0u) << "an abandoned outline is erased";
  EXPECT_EQ(g_done, 1);
}

TEST_F(PolygonToolTest, TwoPointsSelectNothing) {
  // Two points make no area, so nothing is selected and no outline is kept.
  draw({{100, 100, 0}, {300, 300, 0}}, [this] { GIT_cancel_polygon(polygon_, true); });
  EXPECT_TRUE(tags(&client_->selected_list).empty());
  EXPECT_EQ(polylines(), 0u);
}

TEST_F(PolygonToolTest, AtMost79PointsAreTakenAndTheLastCanStillBeTakenBack) {
  std::vector<std::array<int, 3>> clicks;
  // Steps of 0.035 radians around (500,400) make 85 distinct positions, more than the tool takes.
  for (int i = 0; i < 85; ++i) // a fan of points along a circle's arc
    clicks.push_back({500 + static_cast<int>(300 * std::cos(i * 0.035)),
                      400 + static_cast<int>(300 * std::sin(i * 0.035)), 0});
  // A take-back after the cap replaces the last point, so the count stays at the maximum.
  clicks.push_back({200, 200, CS});
  draw(clicks, [this] { GIT_cancel_polygon(polygon_, false); });
  EXPECT_EQ(points_, GIT_POLYGON_MAX_POINTS);
}

} // namespace

namespace {

TEST_F(PolygonToolTest, APressInTheGraphicsWindowErasesTheKeptOutline) {
  draw({{100, 100, 0}, {300, 100, 0}, {300, 300, 0}}, [this] { GIT_cancel_polygon(polygon_, true); });
  ASSERT_EQ(polylines(), 3u);
  // This click comes after the modal loop has ended, so HL_run_pending dispatches it.
  HL_queue_mouse_click_graphics(0, 700, 700, HL_MB1, 0);
  HL_run_pending();
  EXPECT_EQ(polylines(), 0u);
}

} // namespace
