// The listing window's output devices, which copy listing text to a file,
// the printer or both besides the window, and the writing of a text to a
// file line by line.
#include <cstring>
#include <string>
#include <string_view>

#include <kvui/listui.h>
#include "basesvc/files/fm.h"
#include "kvui/base/session_state.h"
#include "kvui/toolkit/listing/listing_internal.h"

namespace {

// Access codes and record lengths of the file manager.
constexpr int ACCESS_APPEND_MODE = 1; // the open's mode that appends
constexpr int SAVE_RECORD_LENGTH = 2004;

struct state_s {
  int device = LISTUI_DEVICE_NONE;
  int file_unit = -1;
  int printer_unit = -1;
};
state_s s;

const kvui::session_registration reg{"listing output devices", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

using kvui::listing::note;

bool fits_spec(const char *file) {
  return std::strlen(file) <= static_cast<std::size_t>(LISTUI_MAX_FILE_NAME);
}

bool open_file(const char *file, int mode) {
  if (s.file_unit >= 0) {
    note("file is already opened");
    return false;
  }
  if (file == nullptr) {
    note("filename is NULL");
    return false;
  }
  if (*file == '\0') {
    note("filename not specified.");
    return false;
  }
  if (!fits_spec(file)) {
    note("filename is longer than %d characters", LISTUI_MAX_FILE_NAME);
    return false;
  }
  const int unit = fm1010(file, mode == ACCESS_APPEND_MODE ? FM_ACCESS_APPEND : FM_ACCESS_WRITE, 0);
  if (unit < 0) {
    note("file open failed.");
    return false;
  }
  s.file_unit = unit;
  return true;
}

bool open_printer() {
  if (s.printer_unit >= 0) {
    note("printer is already opened");
    return false;
  }
  const int unit = fm1010("", FM_ACCESS_PRINTER, 0);
  if (unit < 0) {
    note("printer open failed");
    return false;
  }
  s.printer_unit = unit;
  return true;
}

// One line in pieces of at most LISTUI_WRITE_PIECE characters; answers the
// first failing status, 0 when all went.
int write_line(int unit, std::string_view line) {
  do {
    const std::string piece(line.substr(0, LISTUI_WRITE_PIECE));
    line.remove_prefix(piece.size());
    if (const int status = fm1210(unit, piece.c_str()); status != FM_OK)
      return status;
  } while (!line.empty());
  return FM_OK;
}

// Each "\n" ends a line; a text ending in "\n" writes a last empty line.
void write_to_unit(int unit, const char *text, const char *not_open) {
  if (unit < 0) {
    note("%s", not_open);
    return;
  }
  std::string_view rest = text;
  for (;;) {
    const std::size_t end = rest.find('\n');
    if (write_line(unit, rest.substr(0, end)) != FM_OK) {
      note("write printer failed");
      return;
    }
    if (end == std::string_view::npos)
      return;
    rest.remove_prefix(end + 1);
  }
}

// Units start at 0 or more; a unit of 0 is closed like any other.
void close_unit(int *unit) {
  if (*unit >= 0)
    fm1400(*unit, 0);
  *unit = -1;
}

} // namespace

bool LISTUI_open_output_device(int device, const char *file, int mode) {
  if (s.device != LISTUI_DEVICE_NONE) {
    note("output device is already opened as %d", s.device);
    return false;
  }
  if (device < LISTUI_DEVICE_WINDOW || device > LISTUI_DEVICE_PRINTER_AND_WINDOW) {
    note("invalid device id");
    return false;
  }
  if ((device == LISTUI_DEVICE_FILE || device == LISTUI_DEVICE_FILE_AND_WINDOW) &&
      !open_file(file, mode))
    return false;
  if ((device == LISTUI_DEVICE_PRINTER || device == LISTUI_DEVICE_PRINTER_AND_WINDOW) &&
      !open_printer())
    return false;
  s.device = device;
  return true;
}

void LISTUI_write_to_output_device(const char *text) {
  if (text == nullptr) {
    note("text is NULL");
    return;
  }
  switch (s.device) {
  case LISTUI_DEVICE_WINDOW:
    listUIaddLine(text);
    return;
  case LISTUI_DEVICE_FILE_AND_WINDOW:
    listUIaddLine(text);
    [[fallthrough]];
  case LISTUI_DEVICE_FILE:
    write_to_unit(s.file_unit, text, "file is not opened yet");
    return;
  case LISTUI_DEVICE_PRINTER_AND_WINDOW:
    listUIaddLine(text);
    [[fallthrough]];
  case LISTUI_DEVICE_PRINTER:
    write_to_unit(s.printer_unit, text, "printer is not opened yet");
    return;
  default:
    note("You should call LISTUI_open_output_device first");
    return;
  }
}

void LISTUI_close_output_device() {
  if (s.device == LISTUI_DEVICE_FILE || s.device == LISTUI_DEVICE_FILE_AND_WINDOW)
    close_unit(&s.file_unit);
  if (s.device == LISTUI_DEVICE_PRINTER || s.device == LISTUI_DEVICE_PRINTER_AND_WINDOW)
    close_unit(&s.printer_unit);
  s.device = LISTUI_DEVICE_NONE;
}

int LISTUI_save_text(const char *text, const char *file) {
  if (file == nullptr || !fits_spec(file))
    return FM_ERR_NAME;
  const int unit = fm1010(file, FM_ACCESS_WRITE, SAVE_RECORD_LENGTH);
  if (unit < 0)
    return unit;
  std::string_view rest = text != nullptr ? text : "";
  int status = FM_OK;
  while (!rest.empty() && status == FM_OK) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r'))
      line.remove_suffix(1);
    status = write_line(unit, line);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  // A failed write leaves the file as it was: the new text is dropped whole.
  const int closed = fm1400(unit, status == FM_OK ? 0 : 1);
  return status != FM_OK ? status : closed;
}
