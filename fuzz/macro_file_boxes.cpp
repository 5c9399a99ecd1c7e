// A macro file played back against file and directory boxes: the file is
// outside input (edited by hand, cut short, from another release), so no
// line may crash the player or leave a box half-answered.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include <kvui/macro.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "headless/headless.h"
#include "headless/headless_files.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "macro_header.h"
#include "session_reset.h"
#include "session_runs.h"

namespace fs = std::filesystem;

namespace {

// The boxes list a small folder of the run's own (made once, removed at
// exit), so that what an input costs does not depend on what the machine
// keeps in its temporary folder.
//
// The path lives on the heap: a static path would be destroyed before the
// handler that removes the folder runs, and the folder would stay.
const fs::path &box_folder() {
  static const fs::path &folder = *[] {
    auto *made = new fs::path(fs::temp_directory_path() / ("kvui-fuzz-" + std::to_string(::getpid())));
    std::error_code error;
    fs::create_directories(*made / "parts", error);
    for (const char *name : {"bracket.prt", "plate.prt", "notes.txt"})
      if (std::FILE *file = std::fopen((*made / name).c_str(), "w"))
        std::fclose(file);
    std::atexit([] { std::error_code ignored; fs::remove_all(box_folder(), ignored); });
    return made;
  }();
  return folder;
}

const std::string &macro_path() {
  static const std::string path = (box_folder() / "input.macro").string();
  return path;
}

void file_box() {
  char filter[MT_FILTER_SIZE] = "";
  std::snprintf(filter, sizeof filter, "%s/*.prt", box_folder().c_str());
  char chosen[MT_FILE_NAME_SIZE] = "";
  int flag = 0;
  MT_item_s items[2];
  MT_initialize_item(&items[0]);
  items[0].type = MT_TOGGLE_BUTTON;
  items[0].label = "Read Only";
  items[0].data = &flag;
  MT_initialize_item(&items[1]);
  items[1].type = MT_INTEGER;
  items[1].label = "Copies";
  items[1].data = &flag;
  MT_create_filebox("", "Open Part", filter, "", chosen, 2, items);
}

void directory_box() {
  MT_directory_dialog_s attr;
  MT_init_directory_attributes(&attr, "Folder", "", box_folder().c_str(), nullptr);
  MT_create_directory_dialog(&attr);
  MT_free_directory_attributes(&attr);
}

// What playing a macro against the boxes can change, beside every module
// without a digest: the file boxes, and the graphics window's options and
// reports and the selection user interface they consult, and the selection
// preferences a played macro's header sets.
std::vector<std::string> touched() {
  return {"file boxes", "listing window", "main window layout", "graphics list reports", "graphics cursor choice",
          "selection ui", "selection preferences", "macro preferences"};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  kvui::kept_session &session = fuzz::kept_session(touched());
  fuzz::quiet_session();
  const fuzz::put_back_at_end put_back{session};
  HL_set_output([](const std::string &) {});
  std::FILE *out = std::fopen(macro_path().c_str(), "wb");
  if (out == nullptr)
    return 0;
  // The lines follow a sound header: the header's own faults are another
  // target's (macro_file).
  const std::string header = macro_header();
  std::fwrite(header.data(), 1, header.size(), out);
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  if (MACRO__start_playback(macro_path().c_str()))
    for (int box = 0; box < 8 && MACRO_isPlayback(); ++box) {
      // A box the macro leaves to the user is dismissed by the user.
      HL_queue_dismiss();
      box % 3 == 2 ? directory_box() : file_box();
    }
  MACRO_abort_playback();
  return 0;
}
