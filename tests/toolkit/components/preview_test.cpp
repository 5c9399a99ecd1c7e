// The preview component in a dialog: the picture drawn through the 2-D
// overlay on its drawing area, the "No preview available" text when there is
// no picture, one overlay context kept for a run of pictures, and the
// picture drawn again when a dialog over it closes.
#include "kvui/toolkit/components/mt_component_internal.h"
#include "tests/toolkit/mt_item_access_fixture.h"
#include "winlayer/graphics/aw2d.h"
#include <kvui/component.h>
#include <kvui/dlg_stack.h>
#include <kvui/mt_init.h>
#include <kvui/mt_preview.h>

namespace {

const unsigned char PIXELS[4 * 3 * 3] = {};

class PreviewTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    kvui::mtc::register_builtin_component_types();
  }

  static MT_item_s preview_item(const MT_preview_data_s *data, int width = -1) {
    MT_item_s item = mt_item(static_cast<MT_TYPE>(MT_ask_component_type(MT_PREVIEW_GUID)), nullptr,
                             const_cast<MT_preview_data_s *>(data));
    if (width >= 0)
      mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &item, MT_KEY_WIDTH, width, MT_KEY_HEIGHT, 60,
                                MT_KEY_END, 0);
    return item;
  }

  // The preview's own items, seen through its own handle.
  static const KVUI_descriptor_s *inner(DLG_cb_data_s *h, int item) {
    return DESC_ask_dialog_descriptor(MT_ask_component_dialog_data(MT_ask_component(h, 0)), item);
  }
  static const AW2D_picture_s *picture(DLG_cb_data_s *h) {
    return AW2D__ask_shown_picture(inner(h, 0)->widget);
  }
  static bool label_shown(DLG_cb_data_s *h) {
    return HL_desc_find_widget(inner(h, 1)->widget)->visible;
  }
};

TEST_F(PreviewTest, ThePictureIsDrawnAndAnEmptyOneShowsTheText) {
  const MT_preview_data_s picture_4x3{4, 3, PIXELS};
  run({preview_item(&picture_4x3)}, {[&](DLG_cb_data_s *h) {
        // Shown by the post-constructor the windowing layer runs once the
        // dialog is built: the application did nothing.
        ASSERT_NE(picture(h), nullptr);
        EXPECT_TRUE(picture(h)->shows_image);
        EXPECT_EQ(picture(h)->image_width, 4);
        EXPECT_FALSE(label_shown(h));
        EXPECT_EQ(inner(h, 0)->width, 100) << "no width given: the default";

        const MT_preview_data_s none{0, 10, PIXELS};
        mtSetItemValue(h, 0, &none);
        EXPECT_EQ(AW2D__ask_context_count(), 0);
        EXPECT_TRUE(label_shown(h));

        const MT_preview_data_s two{2, 2, PIXELS}, five{5, 1, PIXELS};
        mtSetItemValue(h, 0, &two);
        AW2D__context_s *first = AW2D__ask_context_of_widget(inner(h, 0)->widget);
        mtSetItemValue(h, 0, &five);
        EXPECT_EQ(AW2D__ask_context_count(), 1);
        EXPECT_EQ(AW2D__ask_context_of_widget(inner(h, 0)->widget), first);
        EXPECT_EQ(picture(h)->image_width, 5);
        EXPECT_FALSE(label_shown(h));
      }});
  EXPECT_EQ(AW2D__ask_context_count(), 0) << "the component's end deletes its context";
}

TEST_F(PreviewTest, WithoutCreationDataTheTextStaysAndResetDoesNothing) {
  run({preview_item(nullptr, 0)}, {[&](DLG_cb_data_s *h) {
        EXPECT_TRUE(label_shown(h));
        EXPECT_EQ(picture(h), nullptr);
        EXPECT_EQ(inner(h, 0)->width, 100) << "a width of 0 keeps the default";
        EXPECT_EQ(inner(h, 0)->height, 60);
        mtSetItemValue(h, 0, nullptr); // a reset
        EXPECT_EQ(AW2D__ask_context_count(), 0);
        EXPECT_TRUE(label_shown(h));
      }});
}

TEST_F(PreviewTest, ThePictureIsDrawnAgainWhenADialogOverItCloses) {
  const MT_preview_data_s picture_4x3{4, 3, PIXELS};
  static int drawn_before;
  DLG_set_current_to_top(); // the second dialog stacks over the preview
  run({preview_item(&picture_4x3)},
      {[&](DLG_cb_data_s *h) {
        void *area = inner(h, 0)->widget;
        drawn_before = AW2D__ask_pictures_drawn(area);
        ASSERT_GT(drawn_before, 0);
        HL_queue_press(HL_NAV_OK); // closes the dialog over it
        HL_queue_call(
            [area] {
              EXPECT_EQ(AW2D__ask_pictures_drawn(area), drawn_before + 1);
              ASSERT_NE(AW2D__ask_shown_picture(area), nullptr);
              EXPECT_EQ(AW2D__ask_shown_picture(area)->image_width, 4);
              HL_queue_press(HL_NAV_OK);
            },
            "look at the preview");
        int count = 1;
        std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count)};
        mtDialog("Count", "Over the preview", 1, items.data());
        EXPECT_EQ(AW2D__ask_pictures_drawn(area), drawn_before) << "not before the next event";
      }},
      -1);
}

} // namespace
