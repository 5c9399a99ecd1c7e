// Drawing areas of a shown dialog hear from the windowing layer as from a
// toolkit: drawn when the dialog comes up, told their new size and drawn
// again when the user resizes the dialog, drawn again when a window over
// them goes away or their own dialog is shown again.
#include <functional>
#include <string>
#include <vector>

#include "headless/headless_bars.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "tests/toolkit/mt_item_access_fixture.h"
#include <kvui/desc_ops.h>
#include <kvui/dlg_stack.h>
#include <kvui/mt_persistent.h>
#include <kvui/tile.h>

namespace {

// The two reasons the area registers `hear` under; every heard event's `reason` is compared
// against these values.
constexpr int REDRAW = 27, RESIZE = 28;

// Every event the area's callbacks receive, in arrival order, kept as copies so the checks can
// read them after the callback has returned. It is global because `hear` is a plain function;
// `SetUp` empties it for each test.
std::vector<KVUI_drawing_area_cb_t> g_heard;

// Registered for both reasons, it reads `call_data` as a drawing-area record, so it relies on both
// reasons passing that type.
int hear(DLG_cb_data_s *, void *, void *call_data) {
  g_heard.push_back(*static_cast<KVUI_drawing_area_cb_t *>(call_data));
  return 1;
}

class DrawingAreaEventsTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Emptied after the base set-up, so no event from an earlier test reaches this test's checks.
    g_heard.clear();
  }

  // Builds a 120 by 80 drawing area whose callbacks send both `REDRAW` and `RESIZE` to `hear`.
  static MT_item_s area() {
    MT_item_s item = mt_item(MT_DRAWING_AREA, nullptr);
    mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &item, MT_KEY_WIDTH, 120, MT_KEY_HEIGHT, 80,
                              MT_KEY_CALLBACKS, REDRAW, hear, nullptr, RESIZE, hear, nullptr, 0,
                              MT_KEY_END, 0);
    return item;
  }

  // Keeps only the reasons, so a whole sequence such as {RESIZE, REDRAW} can be checked in one
  // assertion.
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
        // "#0" is the dialog's first and only item, the area, and its laid-out rectangle is what
        // the callback must report.
        ASSERT_TRUE(HL_item_rect(h->index, "#0", &shown));
        EXPECT_EQ(g_heard[0].item_index, 0);
        EXPECT_EQ(g_heard[0].width, shown.Width());
        EXPECT_EQ(g_heard[0].height, shown.Height());
        // Without this, a 0 by 0 rectangle would satisfy the equality checks above.
        EXPECT_GT(g_heard[0].width, 0);

        // Emptied so that only the events the resize causes are checked.
        g_heard.clear();
        Tarvex::UITools::Rect dialog;
        ASSERT_TRUE(HL_dialog_rect(h->index, &dialog));
        ASSERT_TRUE(HL_resize_dialog(h->index, dialog.Width() + 200, dialog.Height() + 100));
        // Growing the dialog by 200 by 100 must bring one `RESIZE` and then one `REDRAW`, in that
        // order.
        ASSERT_EQ(reasons(), (std::vector<int>{RESIZE, REDRAW}));
        Tarvex::UITools::Rect resized;
        ASSERT_TRUE(HL_item_rect(h->index, "#0", &resized));
        // Both events carry the new rectangle, position as well as size.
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
        // A hidden area gets neither a `RESIZE` nor a `REDRAW` when its dialog changes size.
        EXPECT_TRUE(g_heard.empty());
      }});
}

// A persistent dialog shown over the running one.
void *shown_over(int x = 0, int y = 0) {
  // These are static so the integer and the item array stay alive while the persistent dialog is
  // shown. Each call assigns `items` again.
  static int value = 0;
  static std::vector<MT_item_s> items;
  items = {mt_item(MT_INTEGER, "Over", &value)};
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 7001);
  void *over = MT_create_persistent_dialog(nullptr, "Over", 1, items.data(), &attributes, false);
  MT_persistent_attributes_s attr;
  MT_init_persistent_attr(&attr);
  attr.position_kind = 1;
  MT_show_persistent_dialog(over, &attr);
  // With the default 0,0 the new tile sits over the running dialog's area; the case "beside"
  // passes 300,0.
  TILE_position_persistent_dialog(DLG__ask_tile_dialog(static_cast<DLG_cb_data_s *>(over)->index),
                                  x, y);
  return over;
}

// Sets the tile's width and height, so the case "beside" knows exactly where each dialog lies.
void size_tile(int dialog, int width, int height) {
  TILE_set_dialog_width(DLG__ask_tile_dialog(dialog), width);
  TILE_set_dialog_height(DLG__ask_tile_dialog(dialog), height);
}

// The window over the area goes away while the user's event runs; the area
// hears of it before the user's next event, once, with its rectangle.
TEST_F(DrawingAreaEventsTest, AWindowOverTheAreaGoingAwayHasItDrawnAgain) {
  struct case_s {
    std::string what;
    std::function<void(DLG_cb_data_s *)> cover_and_go;
    bool redrawn;
    bool user_presses_ok = false; // ends a dialog run over it
  };
  const std::vector<case_s> cases = {
      {"a dialog run over it ends",
       [](DLG_cb_data_s *) {
         int count = 1;
         std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count)};
         mtDialog("Count", "Upper", 1, items.data());
       },
       true, true},
      {"a persistent dialog over it is hidden",
       [](DLG_cb_data_s *) { MT_unmanage_persistent_dialog(shown_over()); }, true},
      {"a persistent dialog over it is deleted",
       [](DLG_cb_data_s *) { MT_delete_persistent_dialog(shown_over()); }, true},
      {"a window beside it is hidden",
       [](DLG_cb_data_s *h) {
         // The running dialog covers x 0 to 200 and the other dialog covers x 300 to 400, so
         // nothing is uncovered when it is hidden and no redraw may come.
         size_tile(h->index, 200, 150);
         void *over = shown_over(300, 0);
         size_tile(static_cast<DLG_cb_data_s *>(over)->index, 100, 100);
         MT_unmanage_persistent_dialog(over);
       },
       false},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    g_heard.clear();
    // This is static so the queued lambda can reach the current case while capturing only `h`.
    static const case_s *current;
    current = &c;
    DLG_set_current_to_top(); // dialogs stack over the running one
    run({area()},
        {[&](DLG_cb_data_s *h) {
          g_heard.clear();
          // Queued before the check so that the modal dialog opened in `cover_and_go` takes this
          // OK, and the check then runs as the next event.
          if (current->user_presses_ok)
            HL_queue_press(HL_NAV_OK);
          // The check is queued as the user's next event, so it runs after `cover_and_go` and the
          // current event have finished. Any redraw must have arrived by then.
          HL_queue_call(
              [h] {
                // This OK ends the running dialog once the area has been checked.
                HL_queue_press(HL_NAV_OK);
                if (!current->redrawn) {
                  EXPECT_TRUE(g_heard.empty());
                } else {
                  ASSERT_EQ(reasons(), std::vector<int>{REDRAW});
                  Tarvex::UITools::Rect rect;
                  ASSERT_TRUE(HL_item_rect(h->index, "#0", &rect));
                  EXPECT_EQ(g_heard[0].x, rect.Left());
                  EXPECT_EQ(g_heard[0].y, rect.Top());
                  EXPECT_EQ(g_heard[0].width, rect.Width());
                  EXPECT_EQ(g_heard[0].height, rect.Height());
                }
              },
              "look at the area");
          // Covers the area and uncovers it again inside this one event.
          current->cover_and_go(h);
          EXPECT_TRUE(g_heard.empty()) << "not while the event that closed it runs";
        }},
        -1);
  }
}

// The three lambdas run as three events one after another: hide the dialog, show it again, then
// look at what the area heard.
TEST_F(DrawingAreaEventsTest, ItsOwnDialogShownAgainIsDrawnAgain) {
  run({area()}, {[&](DLG_cb_data_s *h) {
                   g_heard.clear();
                   // Hiding the area's own dialog; the next event must see no event from it.
                   DLG_set_dialog_vis(h->index, false);
                 },
                 [&](DLG_cb_data_s *h) {
                   EXPECT_TRUE(g_heard.empty()) << "hidden: nothing to draw";
                   DLG_set_dialog_vis(h->index, true);
                 },
                 [&](DLG_cb_data_s *) { EXPECT_EQ(reasons(), std::vector<int>{REDRAW}); }});
}

} // namespace
