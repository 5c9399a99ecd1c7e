// Host lines for images of the graphics window:
//   export-image png|jpeg|tiff|gif|bmp   the menu's export entries: the
//                        dialog is answered with the next lines (set the
//                        file name, tick the background, Browse..., Apply,
//                        OK, or a drag in the graphics window)
//   image-file <file> [<x> <y>]          reads a written file back with its
//                        own library and prints its format, size and the
//                        colour of a pixel (the top left one by default)
// Exports run in a scratch folder of the session, where relative names of
// both lines are found, removed when the host ends; the transcript names
// files by their leaf. An export is of the host's graphics window (window
// 0, sized with the session): the window is the current device for it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include "modeldoc/display/view_table.h"
#include "picture/picture.h"
#include <kvui/image.h>

namespace fs = std::filesystem;

namespace {

constexpr int GRAPHICS_WINDOW = 0;

void say(const std::string &line) { HL_print("host: " + line); }

struct scratch_s {
  fs::path folder;
  scratch_s() {
    std::string pattern = (fs::temp_directory_path() / "kvui-images-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
      folder = pattern;
  }
  ~scratch_s() {
    std::error_code ignored;
    if (!folder.empty())
      fs::remove_all(folder, ignored);
  }
};

const fs::path &scratch() {
  static const scratch_s made;
  return made.folder;
}

// Runs `fn` with the scratch folder as the working folder.
template <typename Fn> void in_scratch(Fn fn) {
  std::error_code error;
  const fs::path before = fs::current_path(error);
  fs::current_path(scratch(), error);
  struct back_s {
    fs::path to;
    ~back_s() {
      std::error_code ignored;
      fs::current_path(to, ignored);
    }
  } back{before};
  fn();
}

// Runs `fn` with the graphics window as the current device.
template <typename Fn> void on_graphics_window(Fn fn) {
  struct back_s {
    int to = DSS_DVC_ask_current_device();
    ~back_s() { DSS_DVC_set_current_device(to); }
  } back;
  DSS_DVC_set_current_device(GRAPHICS_WINDOW);
  fn();
}

struct entry_s {
  const char *format;
  void (*run)();
};
constexpr entry_s ENTRIES[] = {{"png", IMAGE_export_png},
                               {"jpeg", IMAGE_export_jpeg},
                               {"tiff", IMAGE_export_tiff},
                               {"gif", IMAGE_export_gif},
                               {"bmp", IMAGE_export_bmp}};

bool export_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  for (const entry_s &e : ENTRIES)
    if (arguments == e.format) {
      void (*run)() = e.run;
      *action = HL_action_s{"export-image " + arguments, [run] { in_scratch([run] { on_graphics_window(run); }); }};
      return true;
    }
  *error = "export-image takes png, jpeg, tiff, gif or bmp";
  return false;
}

void show_image(const std::string &file, int x, int y) {
  const fs::path path = fs::path(file).is_absolute() ? fs::path(file) : scratch() / file;
  PICTURE_image_s image;
  std::string message;
  const std::string leaf = path.filename().string();
  if (!PICTURE_read_file(path.c_str(), &image, &message)) {
    say("image-file " + leaf + ": not read");
    return;
  }
  std::string line = "image-file " + leaf + ": " + image.format + " " + std::to_string(image.width) + " x " +
                     std::to_string(image.height);
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
    say(line + ", pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the image");
    return;
  }
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
  say(line + ", pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") red " + std::to_string(image.rgb[at]) +
      " green " + std::to_string(image.rgb[at + 1]) + " blue " + std::to_string(image.rgb[at + 2]));
}

bool image_file_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::string file = arguments, rest;
  if (const std::size_t space = arguments.find(' '); space != std::string::npos) {
    file = arguments.substr(0, space);
    rest = arguments.substr(space + 1);
  }
  int x = 0, y = 0;
  if (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    if (space == std::string::npos || !host_whole_number(rest.substr(0, space), &x) ||
        !host_whole_number(rest.substr(space + 1), &y)) {
      *error = "image-file takes a file name and an optional pixel <x> <y>";
      return false;
    }
  }
  if (file.empty()) {
    *error = "image-file takes a file name and an optional pixel <x> <y>";
    return false;
  }
  *action = HL_action_s{"image-file " + arguments, [file, x, y] { show_image(file, x, y); }};
  return true;
}

} // namespace

void host_register_image_commands() {
  IMAGE_init_for_windows();
  HL_register_script_command("export-image", export_command);
  HL_register_script_command("image-file", image_file_command);
}
