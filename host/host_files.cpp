// The host's file commands: a file box over the examples, the listing
// window showing the chosen file, and "Save As" of the listing.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "basesvc/session/sys.h"
#include "basesvc/files/text_file.h"
#include "headless/headless.h"
#include "host_files.h"
#include <kvui/layui.h>
#include <kvui/listui.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>

namespace fs = std::filesystem;

namespace {

fs::path g_script_dir = ".";

void say(const std::string &line) { HL_print("host: " + line); }

void show_file(const std::string &name) {
  CFI_text_file_s *opened = nullptr;
  std::string why;
  if (CFI_open_text_file(name.c_str(), CFI_text_limits_s{}, &opened, &why) != 0) {
    say(why);
    return;
  }
  const CFI_text_file_t file(opened);
  // Read whole before the listing changes: a file refused half-way leaves
  // the listing as it was.
  std::vector<std::string> lines;
  int code = 0;
  for (std::string line; (code = CFI_read_text_line(file.get(), &line, &why)) == 0;)
    lines.push_back(std::move(line));
  if (code != CFI_END_OF_FILE) {
    say(why);
    return;
  }
  LISTUI_createListingWindow();
  LISTUI_manage(true);
  listUIcleanText();
  for (const std::string &line : lines)
    listUIaddLine(line.c_str());
  say("the listing window shows " + fs::path(name).filename().string());
}

void open_file_box(const std::string &pattern) {
  std::string filter = fs::path(pattern).is_absolute() ? pattern : (g_script_dir / pattern).string();
  char filter_text[MT_FILTER_SIZE] = "";
  char chosen[MT_FILE_NAME_SIZE] = "";
  if (filter.size() >= sizeof filter_text) {
    say("the filter is too long");
    return;
  }
  std::strcpy(filter_text, filter.c_str());
  const int response =
      MT_create_filebox("Choose a file to list", "Open File", filter_text, "", chosen, 0, nullptr);
  if (response != MT_RESPONSE_OK) {
    say("no file was chosen");
    return;
  }
  say("file chosen: " + fs::path(chosen).filename().string());
  show_file(chosen);
}

// The session's scratch folder: made once, left for the person to read.
const fs::path &scratch() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "kvui-host-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()) != nullptr ? pattern : fs::temp_directory_path().string());
  }();
  return folder;
}

// The box starts in the working folder, so the save runs in the scratch
// folder; the host's own folder is back afterwards, whatever happens.
void save_listing() {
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
  LISTUI_dialog_saveas();
  for (const auto &entry : fs::directory_iterator(scratch(), error))
    say("saved " + entry.path().filename().string() + " (" + std::to_string(entry.file_size()) +
        " bytes) in " + scratch().string());
}

bool open_file_box_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "open-file-box needs a filter such as *.kvs";
    return false;
  }
  *action = HL_action_s{"open-file-box " + arguments, [arguments] { open_file_box(arguments); }};
  return true;
}

bool save_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "listing-save-as takes no arguments";
    return false;
  }
  *action = HL_action_s{"listing-save-as", save_listing};
  return true;
}

} // namespace

void host_register_file_commands(const char *script) {
  g_script_dir = fs::path(script).parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("open-file-box", open_file_box_command);
  HL_register_script_command("listing-save-as", save_command);
  listUIinit();
  SYS_register_termination_fn(LAYUI_write_registry);
}
