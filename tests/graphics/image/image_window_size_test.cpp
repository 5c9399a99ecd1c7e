// Images of the graphics window after the user or the layout resized it:
// the whole window is exported at the size it has at the time of the
// export, in every format, and a rectangle dragged where the window has
// grown is exported as dragged.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_graphics.h"
#include "headless/headless_tiles.h"
#include "modeldoc/model/model.h"
#include "picture/picture.h"
#include "rendersvc/dvc.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/git_context.h>
#include <kvui/image.h>
#include <kvui/mt.h>
#include <kvui/sel.h>
#include <kvui/ui_view.h>

namespace fs = std::filesystem;

namespace {

// One view of 200 x 100 pixels with a red box in it.
constexpr const char *SIZED_WINDOW_MODEL = "part 1\n"
                              "view 1 0 0 200 100 work\n"
                              "object 12 type=15 colour=181 box=1:20,60,40,80\n";

// The graphics window of the display's current device, where the view lies.
constexpr int SIZED_WINDOW = 1;

class ImageWindowSizeTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MT__set_ui_up(true);
    std::string error;
    ASSERT_EQ(MODEL_load_text(SIZED_WINDOW_MODEL, &error), 0) << error;
    IMAGE_init_for_windows();
    SEL_stack_init_module();
    SEL_init_module();
    GIT_init_module();
    ASSERT_TRUE(HL_open_graphics_window(SIZED_WINDOW));
  }

  // The library lays the graphics window's frame out anew (as a macro's
  // playback does to the recorded size): the drawing area is the frame
  // less its border and title.
  static void lay_out(int width, int height) {
    WSU_geom_t g{};
    KVUI_get_graphics_geometry(&g);
    g.width = static_cast<std::uint16_t>(width + 2 * HL_TILE_BORDER);
    g.height = static_cast<std::uint16_t>(height + HL_TILE_TITLE_BAR + 2 * HL_TILE_BORDER);
    KVUI_load_graphics_geometry(&g);
  }

  IMAGE_data_s whole_window(const std::string &name, int format) const {
    IMAGE_data_s r{};
    std::snprintf(r.file_name, sizeof r.file_name, "%s", (dir_.path() / name).c_str());
    r.format = format;
    r.white_background = 1;
    r.whole_window = 1;
    return r;
  }

  static PICTURE_image_s read(const fs::path &path) {
    PICTURE_image_s image;
    std::string message;
    EXPECT_TRUE(PICTURE_read_file(path.c_str(), &image, &message)) << path << ": " << message;
    return image;
  }

  temp_dir dir_;
};

TEST_F(ImageWindowSizeTest, TheWholeWindowIsExportedAtTheSizeItHasNowInEveryFormat) {
  struct step_s {
    const char *how;
    int width, height;
    bool by_layout; // else by the user's hand on the window
  } steps[] = {
      {"first sized", 300, 150, false},
      {"resized", 640, 480, false},
      {"resized again, by the layout", 123, 77, true},
      {"narrower than the view, and tall", 150, 700, true},
  };
  struct format_s {
    int code;
    const char *extension;
  } formats[] = {{IMAGE_FORMAT_PNG, ".png"}, {IMAGE_FORMAT_JPEG, ".jpg"}, {IMAGE_FORMAT_TIFF, ".tif"},
                 {IMAGE_FORMAT_COMPRESSED_TIFF, ".tif"}, {IMAGE_FORMAT_GIF, ".gif"}, {IMAGE_FORMAT_BMP, ".bmp"}};
  for (const step_s &step : steps) {
    SCOPED_TRACE(step.how);
    if (step.by_layout)
      lay_out(step.width, step.height);
    else
      ASSERT_TRUE(HL_resize_graphics_window(SIZED_WINDOW, step.width, step.height));
    int width = 0, height = 0;
    ASSERT_TRUE(HL_ask_graphics_window_size(SIZED_WINDOW, &width, &height));
    EXPECT_EQ(width, step.width);
    EXPECT_EQ(height, step.height);
    for (const format_s &f : formats) {
      const std::string name = "w" + std::to_string(f.code);
      IMAGE_data_s r = whole_window(name, f.code);
      ASSERT_EQ(IMAGE_create_image(&r), 1) << name;
      const PICTURE_image_s image = read(dir_.path() / (name + f.extension));
      EXPECT_EQ(image.width, step.width) << name << f.extension;
      EXPECT_EQ(image.height, step.height) << name << f.extension;
    }
  }
}

TEST_F(ImageWindowSizeTest, AnAreaDraggedWhereTheWindowHasGrownIsExportedAsDragged) {
  // The window as it first opened, then made larger by the layout.
  DSS_DVC_define_device(SIZED_WINDOW, 0, 0, 300, 150);
  lay_out(800, 600);
  const fs::path target = dir_.path() / "grown.png";
  HL_queue_set_item("PNG File", target.string());
  HL_queue_drag_graphics(SIZED_WINDOW, 250, 200, 649, 449);
  HL_queue_call(
      [&] {
        const PICTURE_image_s area = read(target);
        EXPECT_EQ(area.width, 400);
        EXPECT_EQ(area.height, 250);
      },
      "dragged");
  HL_queue_press(HL_NAV_OK);
  IMAGE_export_png();
  const PICTURE_image_s whole = read(target);
  EXPECT_EQ(whole.width, 800);
  EXPECT_EQ(whole.height, 600);
}

TEST_F(ImageWindowSizeTest, TheLayoutsFrameFollowsTheUsersResizeOfTheMainWindow) {
  ASSERT_TRUE(HL_resize_graphics_window(SIZED_WINDOW, 500, 400));
  WSU_geom_t g{};
  KVUI_get_graphics_geometry(&g);
  EXPECT_EQ(g.width, 500 + 2 * HL_TILE_BORDER);
  EXPECT_EQ(g.height, 400 + HL_TILE_TITLE_BAR + 2 * HL_TILE_BORDER);
  double corners[4] = {};
  ASSERT_TRUE(DSS_DVC_ask_device_coordinates(SIZED_WINDOW, DSS_DVC_DEVICE_UNITS, corners));
  EXPECT_EQ(corners[2], 500);
  EXPECT_EQ(corners[3], 400);
  // A window that is not open, or a size out of range, is no resize.
  EXPECT_FALSE(HL_resize_graphics_window(SIZED_WINDOW + 1, 500, 400));
  EXPECT_FALSE(HL_resize_graphics_window(SIZED_WINDOW, 0, 400));
  EXPECT_FALSE(HL_resize_graphics_window(SIZED_WINDOW, 500, HL_GRAPHICS_MAX_HEIGHT + 1));
  ASSERT_TRUE(DSS_DVC_ask_device_coordinates(SIZED_WINDOW, DSS_DVC_DEVICE_UNITS, corners));
  EXPECT_EQ(corners[2], 500);
}

} // namespace
