// The library and menu-file usage report: a system log chosen by the user
// is read once, and the lines that the loading of libraries and menu files
// tagged are listed by tag.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/listui.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/ui_states.h>

using namespace kvui::menus;

namespace {

namespace text {
constexpr const char *HEAD = "******* Library and Menu File Usage Report **********";
constexpr const char *SEPARATOR = "------------------------------------------------------------";
constexpr const char *FILE_BOX_CUE = "Choose syslog for library and menu file usage report";
constexpr const char *FILE_BOX_TITLE = "File Usage";
constexpr const char *OPEN_ERROR_TITLE = "File Open Error";
constexpr const char *OPEN_ERROR = "The requested file could not be opened.";
} // namespace text

// A log larger than this is not read.
constexpr std::size_t USAGE_LOG_SIZE_MAX = std::size_t{1} << 30;
// Read in pieces small enough for the allocator's pooled sizes: a report
// then costs no fresh pages of its own.
constexpr std::size_t READ_CHUNK = std::size_t{1} << 16;

enum tag_t { LOADED_LIBRARY, LOADED_MENU_FILE, LIBRARY_FAILED, MB_LIBRARY_FAILED, MENU_FILE_FAILED, TAGS };
constexpr std::string_view TAG_TEXTS[TAGS] = {"KVOPEN_LOADED_LIBRARY", "MB_LOADED_MENU_FILE",
                                              "KVOPEN_LIBRARY_LOAD_FAILED",
                                              "MB_LIBRARY_LOAD_FAILED", "MB_MENU_FILE_LOAD_FAILED"};

struct section_s {
  const char *title;
  std::vector<tag_t> tags;
};
const section_s SECTIONS[] = {
    {"*** The following libraries were loaded for the session logged in ", {LOADED_LIBRARY}},
    {"*** The following menu files were loaded for the session logged in ", {LOADED_MENU_FILE}},
    {"*** The following libraries failed to loaded for the session logged in ",
     {LIBRARY_FAILED, MB_LIBRARY_FAILED}},
    {"*** The following menu files failed to loaded for the session logged in ", {MENU_FILE_FAILED}},
};

// Files what a tagged line says after its first ':' under its tag; other
// lines are passed by.
void sort_line(std::string_view line, std::vector<std::string> (&found)[TAGS]) {
  if (line.empty() || (line.front() != 'K' && line.front() != 'M'))
    return;
  for (int tag = 0; tag < TAGS; ++tag)
    if (line.starts_with(TAG_TEXTS[tag])) {
      const std::size_t colon = line.find(':');
      if (colon != std::string_view::npos)
        found[tag].emplace_back(line.substr(colon + 1));
      return;
    }
}

// Reads the log once, line by line, whatever a line's length.
bool read_log(const char *path, std::vector<std::string> (&found)[TAGS]) {
  int fd = -1;
  std::string message;
  if (CFI_open_regular_file(path, USAGE_LOG_SIZE_MAX, &fd, &message) != 0) {
    ERROR_lprintf("%s\n", message.c_str());
    return false;
  }
  const auto buffer = std::make_unique_for_overwrite<char[]>(READ_CHUNK); // filled by read()
  std::string pending; // the start of a line that goes on in the next chunk
  std::size_t total = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.get(), READ_CHUNK);
    if (got < 0) {
      ERROR_lprintf("%s could not be read: %s\n", path, std::strerror(errno));
      break;
    }
    if (got == 0)
      break;
    total += static_cast<std::size_t>(got);
    if (total > USAGE_LOG_SIZE_MAX)
      break; // the file grew while it was read: what was read is reported
    std::string_view chunk(buffer.get(), static_cast<std::size_t>(got));
    for (std::size_t end = chunk.find('\n'); end != std::string_view::npos; end = chunk.find('\n')) {
      if (pending.empty()) {
        sort_line(chunk.substr(0, end), found);
      } else {
        pending.append(chunk.substr(0, end));
        sort_line(pending, found);
        pending.clear();
      }
      chunk.remove_prefix(end + 1);
    }
    pending.append(chunk);
  }
  if (!pending.empty())
    sort_line(pending, found);
  ::close(fd);
  return true;
}

void show_open_error() {
  const char *lines[] = {text::OPEN_ERROR};
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(text::OPEN_ERROR_TITLE, lines, 1, true, ERROR_MB, nullptr, &attr);
}

} // namespace

bool kvui::menus::write_usage_report(const char *log) {
  std::vector<std::string> found[TAGS];
  const bool read = log != nullptr && read_log(log, found);
  if (!read)
    show_open_error();
  listUIaddLine(text::HEAD);
  for (const section_s &section : SECTIONS) {
    listUIaddLine(text::SEPARATOR);
    listUIaddLine(section.title);
    listUIaddLine((std::string("*** ") + (log != nullptr ? log : "")).c_str());
    for (const tag_t tag : section.tags)
      for (const std::string &line : found[tag])
        listUIaddLine(line.c_str());
  }
  return read;
}

MB_cb_status_t MB_info_menubar_file_usage(int, void *, MB_callback_info_t *) {
  kvUIbeginSpecial();
  listUIcleanText();
  const std::filesystem::path current = ERROR_ask_system_log() != nullptr ? ERROR_ask_system_log() : "";
  const std::string directory = current.parent_path().string();
  const std::string name = current.filename().string();
  char chosen[MT_FILE_NAME_SIZE] = {};
  MT_file_dialog_s box;
  MT_init_file_data(&box);
  box.title = text::FILE_BOX_TITLE;
  box.cue = text::FILE_BOX_CUE;
  box.directory = directory.empty() ? nullptr : directory.c_str();
  box.default_name = name.empty() ? nullptr : name.c_str();
  box.file_name = chosen;
  box.types[0] = CFI_ALL_FILES_TYPE;
  if (MT_create_file_dialog(&box) == MT_RESPONSE_OK && chosen[0] != '\0')
    write_usage_report(chosen);
  kvUIendSpecial();
  return MB_CB_CONTINUE;
}
