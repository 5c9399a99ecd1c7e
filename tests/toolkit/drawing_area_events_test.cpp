// Drawing areas of a shown dialog hear from the windowing layer as from a
// toolkit: drawn when the dialog comes up, told their new size and drawn
// again when the user resizes the dialog.
#include <vector>

#include "headless/headless_bars.h"
#include "tests/toolkit/mt_item_access_fixture.h"
#include <kvui/desc_ops.h>

namespace {

constexpr int REDRAW = 27, RESIZE = 28;

std::vector<KVUI_drawing_area_cb_t> g_heard;

int hear(DLG_cb_data_s *, void *, void *call_data) {
  g_heard.push_back(*static_cast<KVUI_drawing_area_cb_t *>(call_data));
  return 1;
}

class DrawingAreaEventsTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_heard.clear();
  }

  static MT_item_s area() {
    MT_item_s item = mt_item(MT_DRAWING_AREA, nullptr);
    mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &item, MT_KEY_WIDTH, 120, MT_KEY_HEIGHT, 80,
                              MT_KEY_CALLBACKS, REDRAW, hear, nullptr, RESIZE, hear, nullptr, 0,
                              MT_KEY_END, 0);
    return item;
  }

  static std::vector<int> reasons() {
    std::vector<int> out;
    for (const KVUI_drawing_area_cb_t &e : g_heard)
      out.push_back(e.reason);
    return out;
  }
};

TEST_F(DrawingAreaEventsTest, ShownThenResizedTheAreaIsToldItsRectangleAndDrawnAgain) {
  run({area()}, {[&](DLG_cb_data_s *h) {
        ASSERT_EQ(reasons(), std::vector<int>{REDRAW}) << "drawn once when shown";
        Tarvex::UITools::Rect shown;
        ASSERT_TRUE(HL_item_rect(h->index, "#0", &shown));
        EXPECT_EQ(g_heard[0].item_index, 0);
        EXPECT_EQ(g_heard[0].width, shown.Width());
        EXPECT_EQ(g_heard[0].height, shown.Height());
        EXPECT_GT(g_heard[0].width, 0);

        g_heard.clear();
        Tarvex::UITools::Rect dialog;
        ASSERT_TRUE(HL_dialog_rect(h->index, &dialog));
        ASSERT_TRUE(HL_resize_dialog(h->index, dialog.Width() + 200, dialog.Height() + 100));
        ASSERT_EQ(reasons(), (std::vector<int>{RESIZE, REDRAW}));
        Tarvex::UITools::Rect resized;
        ASSERT_TRUE(HL_item_rect(h->index, "#0", &resized));
        for (const KVUI_drawing_area_cb_t &e : g_heard) {
          EXPECT_EQ(e.x, resized.Left());
          EXPECT_EQ(e.y, resized.Top());
          EXPECT_EQ(e.width, resized.Width());
          EXPECT_EQ(e.height, resized.Height());
        }
      }});
}

TEST_F(DrawingAreaEventsTest, AHiddenAreaIsNotDrawn) {
  run({area()}, {[&](DLG_cb_data_s *h) {
        mtChangeItemVisibility(h, 0, false);
        g_heard.clear();
        Tarvex::UITools::Rect dialog;
        ASSERT_TRUE(HL_dialog_rect(h->index, &dialog));
        ASSERT_TRUE(HL_resize_dialog(h->index, dialog.Width() + 50, dialog.Height()));
        EXPECT_TRUE(g_heard.empty());
      }});
}

} // namespace
