// The translation of older macro files: its two scratch buffers, the
// seven passes run over them in turn, and the saved copy of the result.
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/translate/macro_translate.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/files/cfi.h"
#include "basesvc/files/fm.h"
#include "basesvc/registry/env.h"
#include <kvui/macro_files.h>
#include <kvui/macro_settings.h>

#include "kvui/base/session_state.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/translate/macro_translate_internal.h"

namespace {

using kvui::macro::translate::buffer_s;
using kvui::macro::translate::pass_io;

namespace text {
constexpr const char *FAILED = "Macro translation failed in %s at line %d (\"%s\"): %s\n";
constexpr const char *NOT_OPENED = "Macro translation: a scratch buffer cannot be opened: %s\n";
constexpr const char *NOT_REREAD = "Macro translation: \"%s\" cannot be read again from its first line\n";
constexpr const char *NOT_REWOUND = "Macro translation: a scratch buffer cannot be rewound after %s\n";
constexpr const char *LINE_TOO_LONG = "the line is longer than the 542 characters of a translated line";
constexpr const char *NOT_WRITTEN = "the translated line cannot be written";
constexpr const char *BAD_CHARACTER = "the line holds a character no macro line may hold";
constexpr const char *TRANSLATED_LOG = "### Translated: %s\n";
constexpr const char *TO_LOG = "### To: %s\n";
constexpr const char *RULE = "===============================\n";
constexpr const char *TRANSLATED = "Translated: %s\n";
constexpr const char *TO = "To: %s\n";
constexpr const char *UNABLE = "Unable to save the translated file \n";
constexpr const char *CANNOT = "Can not save the translated file. \n";
constexpr const char *NO_BUFFER_SIZE = "Can't set the new buffer size \n";
constexpr const char *WRITE_FAILED = "write line failed : error = %d";
constexpr const char *UNABLE_LOG = "### Unable to save the translated file \n";
} // namespace text

constexpr const char *TEMPORARY_DIRECTORY_VARIABLE = "KVII_TMP_DIR";
constexpr const char *SAVED_EXTENSION = ".macro";
// The longest part of a line named in the log.
constexpr std::size_t SHOWN_LINE = 132;
// Names tried for a saved copy before giving up.
constexpr int SAVE_ATTEMPTS = 100;
// A system file time counts 100 ns steps from 1601; the Unix epoch is
// 11644473600 s later.
constexpr std::uint64_t FILE_TIME_EPOCH = 116444736000000000ULL;

struct state_s {
  bool save_translated = false;
};
state_s s;
const kvui::session_registration reg{"macro translation", [] { s = state_s{}; }};

// ---- Buffers ----

bool open_buffer(buffer_s *buffer) {
  *buffer = buffer_s{};
  const int unit = fm1010(nullptr, FM_ACCESS_SCRATCH, MACRO_TRANSLATE_RECORD);
  if (unit <= 0) {
    ERROR_lprintf(text::NOT_OPENED, FM_ask_last_failure());
    return false;
  }
  buffer->handle = unit;
  if (fm1441(unit, FM_SET_RECORD_SIZE, MACRO_TRANSLATE_RECORD) != FM_OK) {
    fm1400(unit, 0);
    buffer->handle = -1;
    ERROR_lprintf(text::NOT_OPENED, text::NO_BUFFER_SIZE);
    return false;
  }
  return true;
}

void close_buffer(buffer_s *buffer) {
  if (buffer->handle > 0)
    fm1400(buffer->handle, 0);
  buffer->handle = -1;
}

bool rewind_buffer(buffer_s *buffer) {
  buffer->most_written = std::max(buffer->most_written, buffer->lines_written);
  buffer->lines_read = 0;
  return fm1320(buffer->handle) == FM_OK;
}

// Reads the next of the lines the buffer holds.
bool read_buffer_line(buffer_s *buffer, std::string *line) {
  if (buffer->lines_read >= buffer->lines_written)
    return false;
  char record[MACRO_TRANSLATE_RECORD + 2] = {};
  if (fm1110(buffer->handle, record, sizeof record) != FM_OK)
    return false;
  ++buffer->lines_read;
  line->assign(record);
  return true;
}

// The line as the log shows it: control characters as "?", cut short.
std::string shown(const std::string &line) {
  std::string out = line.substr(0, SHOWN_LINE);
  for (char &c : out)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f')
      c = '?';
  if (line.size() > SHOWN_LINE)
    out += "...";
  return out;
}

// ---- The saved copy ----

void say(const char *message) {
  std::fputs(message, stdout);
  ERROR_lprintf("%s", message);
}

// The low 32 bits of the current system time as a file time.
std::uint32_t file_time_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto steps = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(steps) + FILE_TIME_EPOCH);
}

// The directory of saved copies; empty when there is none.
std::string saved_directory() {
  const char *named = ENV_translate_variable(TEMPORARY_DIRECTORY_VARIABLE);
  if (named != nullptr && *named != '\0')
    return named;
  const char *system = CFI_ask_temporary_directory();
  return system != nullptr ? system : "";
}

// Creates a new file for the copy under a name no file or link has,
// another suffix on a clash: its unit, or a status below 0.
int create_saved_file(const std::string &path_stem, std::string *path) {
  for (int attempt = 0; attempt < SAVE_ATTEMPTS; ++attempt) {
    *path = attempt == 0 ? path_stem + SAVED_EXTENSION
                         : path_stem + "_" + std::to_string(attempt) + SAVED_EXTENSION;
    if (path->size() >= static_cast<std::size_t>(MACRO_TRANSLATED_PATH_SIZE))
      return FM_ERR_NAME;
    const int unit = fm1010(path->c_str(), FM_ACCESS_NEW, MACRO_TRANSLATE_RECORD);
    if (unit != FM_ERR_EXISTS)
      return unit;
  }
  return FM_ERR_EXISTS;
}

// Copies every line of the result into a new file beside the temporary
// files; a copy that cannot be made is told and logged and does not stop
// the playback. Answers the copy's path, "" when none was made.
std::string save_copy(const char *macro_path, buffer_s *result) {
  char name[FM_MAX_SPEC + 1] = {};
  const std::string directory = saved_directory();
  if (directory.empty() || !MACRO__split_out_filename(macro_path, name, sizeof name)) {
    say(text::CANNOT);
    return "";
  }
  if (char *dot = std::strchr(name, '.'); dot != nullptr)
    *dot = '\0';
  char stamp[16] = {};
  std::snprintf(stamp, sizeof stamp, "%x", file_time_now());
  std::string path;
  const int unit = create_saved_file(directory + "/" + name + "_" + stamp, &path);
  if (unit <= 0) {
    say(unit == FM_ERR_NAME ? text::CANNOT : text::UNABLE);
    if (*FM_ask_last_failure() != '\0')
      ERROR_lprintf("%s\n", FM_ask_last_failure());
    return "";
  }
  if (fm1441(unit, FM_SET_RECORD_SIZE, MACRO_TRANSLATE_RECORD) != FM_OK) {
    fm1400(unit, 1);
    say(text::NO_BUFFER_SIZE);
    return "";
  }
  bool copied = rewind_buffer(result);
  std::string line;
  while (copied && read_buffer_line(result, &line)) {
    if (const int status = fm1210(unit, line.c_str()); status != FM_OK) {
      char message[64] = {};
      std::snprintf(message, sizeof message, text::WRITE_FAILED, status);
      say(message);
      say("\n");
      copied = false;
    }
  }
  copied = copied && result->lines_read == result->lines_written;
  if (!copied) {
    fm1400(unit, 1);
    rewind_buffer(result);
    return "";
  }
  if (fm1400(unit, 0) != FM_OK) {
    std::fputs(text::UNABLE, stdout);
    ERROR_lprintf("%s", text::UNABLE_LOG);
    rewind_buffer(result);
    return "";
  }
  ERROR_lprintf(text::TRANSLATED_LOG, macro_path);
  ERROR_lprintf(text::TO_LOG, path.c_str());
  std::fputs(text::RULE, stdout);
  std::printf(text::TRANSLATED, macro_path);
  std::printf(text::TO, path.c_str());
  std::fputs(text::RULE, stdout);
  std::fflush(stdout);
  rewind_buffer(result);
  return path;
}

// ---- The driver ----

using pass_fn = bool (*)(pass_io &);
struct pass_s {
  const char *name;
  pass_fn run;
};
constexpr pass_s PASSES[] = {
    {"the version pass", kvui::macro::translate::change_version},
    {"the dialog pass", kvui::macro::translate::fix_dialog},
    {"the item pass", kvui::macro::translate::fix_item},
    {"the set-value pass", kvui::macro::translate::fix_set_value},
    {"the line-order pass", kvui::macro::translate::simple_changes},
    {"the class-selection pass", kvui::macro::translate::class_selection},
    {"the select-by pass", kvui::macro::translate::select_by},
};

// Both buffers, closed together unless the result was handed over.
struct buffers_s {
  buffer_s one, two;
  ~buffers_s() {
    close_buffer(&one);
    close_buffer(&two);
  }
};

} // namespace

// ---- A pass's input and output ----

namespace kvui::macro::translate {

bool pass_io::read(std::string *line) {
  if (failed_)
    return false;
  if (file_handle_ >= 0) {
    std::string why;
    if (!kvui::macro::read_played_line(file_handle_, line, &why)) {
      if (!why.empty()) {
        ++line_number_;
        last_line_.clear();
        return fail(why.c_str());
      }
      return false;
    }
    ++line_number_;
    last_line_ = *line;
    // A line is written whole or not at all: a character that would end
    // it early is refused here.
    if (line->find('\0') != std::string::npos)
      return fail(text::BAD_CHARACTER);
    return true;
  }
  if (!read_buffer_line(input_, line))
    return false;
  ++line_number_;
  last_line_ = *line;
  return true;
}

bool pass_io::write(std::string_view line) {
  if (failed_)
    return false;
  if (line.size() > static_cast<std::size_t>(MACRO_TRANSLATE_RECORD))
    return fail(text::LINE_TOO_LONG);
  const std::string whole(line);
  if (fm1210(output_->handle, whole.c_str()) != FM_OK)
    return fail(text::NOT_WRITTEN);
  ++output_->lines_written;
  return true;
}

bool pass_io::fail(const char *why) {
  if (!failed_)
    ERROR_lprintf(text::FAILED, name_, line_number_, shown(last_line_).c_str(), why);
  failed_ = true;
  return false;
}

} // namespace kvui::macro::translate

bool MACRO__translate_file(const char *path, int handle, int *unit, int *lines, char *saved, int saved_size) {
  if (saved != nullptr && saved_size > 0)
    saved[0] = '\0';
  if (!kvui::macro::rewind_played_file(handle)) {
    ERROR_lprintf(text::NOT_REREAD, shown(path != nullptr ? path : "").c_str());
    return false;
  }
  buffers_s buffers;
  if (!open_buffer(&buffers.one) || !open_buffer(&buffers.two))
    return false;
  buffer_s *input = &buffers.one;
  buffer_s *output = &buffers.two;
  bool first = true;
  for (const pass_s &pass : PASSES) {
    pass_io io(pass.name, first ? handle : -1, input, output);
    if (!pass.run(io) || io.failed())
      return false;
    if (first) {
      // The macro file was the first input: the first result becomes the
      // input, the other buffer stays the output.
      if (!rewind_buffer(output)) {
        ERROR_lprintf(text::NOT_REWOUND, pass.name);
        return false;
      }
      std::swap(input, output);
      first = false;
      continue;
    }
    if (!rewind_buffer(input) || !rewind_buffer(output)) {
      ERROR_lprintf(text::NOT_REWOUND, pass.name);
      return false;
    }
    std::swap(input, output);
    output->lines_written = 0;
  }
  // `input` holds the last result.
  if (s.save_translated) {
    const std::string copy = save_copy(path != nullptr ? path : "", input);
    if (saved != nullptr && saved_size > 0)
      std::snprintf(saved, static_cast<std::size_t>(saved_size), "%s", copy.c_str());
  }
  *unit = input->handle;
  *lines = input->lines_written;
  input->handle = -1; // handed over: closed by the caller
  return true;
}

bool kvui::macro::is_save_translated() { return MACRO_is_save_translated(); }

void MACRO_set_save_translated_file(bool on) { s.save_translated = on; }
bool MACRO_is_save_translated() { return s.save_translated; }
