// The file-name component in a dialog: the user presses "Browse...", picks
// a bitmap in the file box, and the component's text field shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <kvui/component.h>
#include <kvui/dlg.h>
#include <kvui/mt.h>
#include <kvui/mt_file.h>
#include <kvui/mt_init.h>
#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "kvui/base/test_hooks.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"
#include "mt_items.h"
#include "session_fixture.h"

namespace fs = std::filesystem;

namespace {

class FilenameComponentTest : public SessionTest {
protected:
  // The filename component is registered before any dialog uses it. The test directory holds three
  // files and becomes the working directory, and TearDown restores the old one before removing the
  // directory.
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
    MT__register_filename_component();
    dir_ = fs::temp_directory_path() / ("kvui-filename-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char *name : {"logo.bmp", "photo.jpg", "notes.txt"})
      std::ofstream(dir_ / name) << name;
    before_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(before_);
    fs::remove_all(dir_);
    SessionTest::TearDown();
  }
  fs::path dir_;
  fs::path before_;
};

TEST_F(FilenameComponentTest, BrowsePicksABitmapIntoTheTextField) {
  // A type of 0 would mean the component was not registered.
  const std::int32_t type = MT_ask_component_type(MT_FILENAME_GUID);
  ASSERT_NE(type, 0);
  EXPECT_STREQ(MT_ask_component_type_name(type), "MT_FILENAME");
  MT_item_s item = mt_item(static_cast<MT_TYPE>(type), "Bitmap", nullptr);
  item.is_hot = MT_COLD;

  std::string text;
  // The queue runs in order: the Browse click opens the file box, the pick and accept close it,
  // the look reads the field, and OK closes the dialog.
  HL_queue_click_item("Browse...");
  HL_queue_pick("logo.bmp");
  HL_queue_accept();
  HL_queue_call(
      [&text] {
        // The scan covers the descriptors up to nextAvailable and reads the text of each component
        // it begins.
        const KVUI_dialog_header_s *h = DLG__ask_header(HL_dialog_on_top());
        ASSERT_NE(h, nullptr);
        for (int i = 0; i < h->nextAvailable; ++i)
          if (h->descriptors[i].type == KVUI_BEGIN_COMPONENT)
            text = MT__ask_filename_component_text(DESC_ask_component_object(&h->descriptors[i]));
      },
      "look");
  HL_queue_press(HL_NAV_OK);
  EXPECT_EQ(mtDialogExtended("Cue", "Picture", 1, &item, nullptr), MT_OK_RESPONSE);

  // Only the name was picked, yet the field holds the full path.
  EXPECT_EQ(text, (dir_ / "logo.bmp").string());
  const HL_file_box_state_s box = HL_ask_shown_file_boxes().at(0);
  EXPECT_EQ(box.title, "Open Bitmap File");
  // The box offers only the bitmap and JPEG filters, and the first one lists logo.bmp alone of the
  // three files.
  EXPECT_EQ(box.filters, (std::vector<std::string>{"Bitmap File (*.bmp)", "JPEG File (*.jpg)"}));
  EXPECT_EQ(box.entries, (std::vector<std::string>{"logo.bmp"}));
}

} // namespace
