// The stack of open macro files and their files: opening for recording
// (the header written) and for playback (the header read and checked), the
// readers of macro and system-log lines and the writer of recorded lines.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/fm.h"
#include "basesvc/text/text.h"
#include "basesvc/files/text_file.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "modeldoc/display/part_display.h"
#include "sitedefaults/cd.h"
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_view.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/translate/macro_translate.h"

namespace {

namespace text {
// Title of every box this file shows, including the error boxes for recording.
constexpr const char *PLAYBACK_TITLE = "Macro Playback";
constexpr const char *CANNOT_OPEN = "The macro file specified cannot be opened.";
constexpr const char *INCOMPLETE =
    "Unable to replay the requested macro.\nThe macro file specified contains incomplete header "
    "information.";
constexpr const char *OBSOLETE =
    "Unable to replay the requested macro.\nThe macro you have chosen is obsolete and is no "
    "longer supported.\nMacros recorded in V10.3 or earlier will not playback.";
constexpr const char *OLD_SYSLOG =
    "Unable to replay the requested macro.\nThe system log file was recorded in an earlier "
    "version of Corvane.\nSystem log files created prior to V11 will not playback.";
constexpr const char *NEWER =
    "You are about to playback a macro that was created with\na newer Corvane image than the one "
    "you are currently running.\nThis macro may not playback.\nDo you want to continue?";
constexpr const char *BAD_SELECTION =
    "Unable to replay the requested macro,\nThe macro header contains incorrect Selection "
    "parameters.";
constexpr const char *BAD_DISPLAY =
    "Unable to replay the requested macro.\nThe macro header contains incorrect Display "
    "parameters.";
constexpr const char *BAD_NAME_STYLE =
    "Unable to replay the requested macro.\nThe macro header contains incorrect Name Display "
    "parameters.";
constexpr const char *NOT_TRANSLATED =
    "This macro was recorded in an earlier version of Corvane.\nThe macro failed to translate to "
    "the current version.\nPlease re-record the macro in the current version.\nMacros recorded "
    "prior to V11.0 may not playback.";
constexpr const char *CANNOT_CREATE =
    "A problem occurred while attempting to open the\nrequested macro file.";
// The %s takes the name the caller asked to record into.
constexpr const char *EXISTS = "The macro file %s already exists.\n Please choose a different name.";
constexpr const char *NAME_HAS_NEWLINE = "Line contains \n. New line must be removed ";
constexpr const char *RECORDING_STOPS = "Macro recording will stop.";
// Logged only when the error checking level is above zero, with the number of records on the
// stack.
constexpr const char *RESETTING = "Resetting the header stack. filecount is %d\n";
constexpr const char *READ_LINE = "Read line #%d is %s \n";
constexpr const char *INVALID_RETURN = "Invalid return value.Suspend type = %d\n";
constexpr const char *INVALID_SUSPEND = "Invalid suspend type.Suspend type = %d\n";
} // namespace text

namespace prefix {
// Header lines are recognised by these prefixes in MACRO__read_file_header; any other header line
// is read and skipped.
constexpr const char *VERSION = "Macro Version";
constexpr const char *SELECTION = "Selection Parameters";
constexpr const char *DISPLAY = "Display Parameters";
constexpr const char *NAME_STYLE = "Part Name Display Style:";
constexpr const char *FILE = "Macro File";
constexpr const char *LANGUAGE = "Macro List Language and Codeset:";
// Reading the header stops at the first line that starts with this prefix.
constexpr const char *HEADER_END = "******";
constexpr const char *CREATED = "Created by %s on %s";
} // namespace prefix

constexpr double OLDEST_VERSION = 1.0;
constexpr double FIRST_TRANSLATED = 1.0;
constexpr double SECOND_TRANSLATED = 1.1;
// From this version on, a Name Display line alone makes the header complete, without the Selection
// and Display lines.
constexpr double STYLE_ONLY_VERSION = 4.3;
// System logs play without asking only within 2.9 to 7.5. For example, 8.0 asks the user, while
// 2.5 is refused.
constexpr double OLDEST_SYSLOG = 2.9;
constexpr double NEWEST_SYSLOG = 7.5;
// The only playback levels a Version line may set; any other value leaves the level that
// MACRO__new_file took from the session.
constexpr int LEVELS[] = {0, 5, 7, 10};
constexpr int MACRO_DIRECTORY = 4;
// Modes of write_header: into the recorded file, or echoed to the system log.
constexpr int HEADER_TO_FILE = 1;
constexpr int HEADER_TO_LOG = 2;
// Id passed to MB_ask_std_button_id_data to find the Start/Stop Record button's name.
constexpr int RECORD_BUTTON = 13313;

// One open file: a reader of a played file, the unit of a recorded one, or
// the scratch unit that holds a translated file's lines.
struct open_file_s {
  // Empty for a recorded file or a scratch unit.
  CFI_text_file_t reader;
  // Non-zero only for a recorded file; rewind_reader refuses such entries, and close_handle closes
  // the unit.
  int unit = 0;
  // path and max_size are kept so that rewind_reader can reopen the file with the same limits.
  std::string path;
  std::size_t max_size = 0;
  int scratch = 0;       // the scratch unit
  // next_physical_line stops after this many scratch lines, so any older lines left in the unit
  // are never read.
  int scratch_lines = 0; // the lines it holds (it may hold older ones after them)
  int scratch_read = 0;
  std::string write_fault; // why a line of the recorded file could not be written
  // Once write_fault is set, write_to refuses every later line, and tell_write_fault tells the
  // user only once.
  bool fault_told = false; // the user has been told of it
};

struct files_s {
  // top and bottom are linked through newer/older; pushes and pops both happen at top.
  MACRO_file_s *top = nullptr;
  MACRO_file_s *bottom = nullptr;
  int count = 0;
  // Keyed by handle; records refer to open files only through their handle.
  std::map<int, open_file_s> open;
  // Handles start at 1 and are never reused, so a closed handle cannot find a later file.
  int next_handle = 1;
  bool overwrite = false;
  bool print_out = false;
  double last_version = 0;
  std::string record_button_name;
  bool record_button_known = false;
  // Why the last line was refused. A normal end of file leaves it empty.
  std::string read_failure;
};
files_s f;

// ---- Open files ----

int open_reader(const char *path, std::size_t max_size) {
  CFI_text_file_s *reader = nullptr;
  std::string why;
  CFI_text_limits_s limits;
  limits.max_size = max_size;
  limits.max_line = MACRO_MAX_LINE;
  // A file the reader refuses is logged with its reason and gives -1, which open_played_file
  // treats as "try the macro directory".
  if (CFI_open_text_file(path, limits, &reader, &why) != 0) {
    ERROR_lprintf("%s\n", why.c_str());
    return -1;
  }
  const int handle = f.next_handle++;
  open_file_s &entry = f.open[handle];
  entry.reader.reset(reader);
  entry.path = path;
  entry.max_size = max_size;
  return handle;
}

open_file_s *find_open(int handle) {
  const auto it = f.open.find(handle);
  // Points into a std::map, so it stays valid until close_handle erases that entry.
  return it != f.open.end() ? &it->second : nullptr;
}

// Takes the scratch unit of a translation as a played file of `lines` lines.
int adopt_scratch(int unit, int lines) {
  const int handle = f.next_handle++;
  open_file_s &entry = f.open[handle];
  entry.scratch = unit;
  entry.scratch_lines = lines;
  return handle;
}

// Reads the file again from its first line.
bool rewind_reader(int handle) {
  open_file_s *entry = find_open(handle);
  // Recorded units cannot be rewound.
  if (entry == nullptr || entry->unit != 0)
    return false;
  if (entry->scratch > 0) {
    entry->scratch_read = 0;
    // A scratch unit restarts its line count; success depends on the FM_OK status.
    return fm1320(entry->scratch) == FM_OK;
  }
  CFI_text_file_s *reader = nullptr;
  std::string why;
  CFI_text_limits_s limits;
  limits.max_size = entry->max_size;
  limits.max_line = MACRO_MAX_LINE;
  if (CFI_open_text_file(entry->path.c_str(), limits, &reader, &why) != 0) {
    // After a failed reopen the entry has no reader, so later reads give false instead of old
    // lines.
    entry->reader.reset();
    return false;
  }
  entry->reader.reset(reader);
  return true;
}

void close_handle(int handle) {
  open_file_s *entry = find_open(handle);
  if (entry == nullptr)
    return;
  if (entry->unit > 0)
    fm1400(entry->unit, 0);
  if (entry->scratch > 0)
    fm1400(entry->scratch, 0);
  // The entry pointer is invalid after this erase.
  f.open.erase(handle);
}

// The next physical line of an open reader; false at the end or after a
// line the reader refuses (its reason kept).
bool next_physical_line(int handle, std::string *line) {
  open_file_s *entry = find_open(handle);
  if (entry != nullptr && entry->scratch > 0) {
    // Stops at scratch_lines even when the unit holds more lines.
    if (entry->scratch_read >= entry->scratch_lines)
      return false;
    char *read = CFI_read_line(entry->scratch);
    if (read == nullptr)
      return false;
    ++entry->scratch_read;
    line->assign(read);
    // CFI_read_line's buffer is released with free once it has been copied.
    std::free(read);
    return true;
  }
  if (entry == nullptr || !entry->reader)
    return false;
  std::string why;
  const int got = CFI_read_text_line(entry->reader.get(), line, &why);
  // Zero is a line read. End of file ends quietly; any other status records the reader's reason in
  // f.read_failure.
  if (got == 0)
    return true;
  if (got != CFI_END_OF_FILE)
    f.read_failure = why;
  return false;
}

// ---- Records ----

char *copy_text(const char *text) { return text != nullptr ? ::strdup(text) : nullptr; }

void free_record(MACRO_file_s *file) {
  // file_name and header_name come from strdup through copy_text, so free releases them;
  // pback_data was allocated with new.
  std::free(file->file_name);
  std::free(file->header_name);
  delete file->pback_data;
  delete file;
}

void push(MACRO_file_s *file) {
  file->older = f.top;
  if (f.top != nullptr)
    f.top->newer = file;
  f.top = file;
  // bottom is set only when the stack was empty.
  if (f.bottom == nullptr)
    f.bottom = file;
  ++f.count;
}

// Whether another record than `file` shares its open file.
bool handle_shared(const MACRO_file_s *file) {
  // Nested headers copy the handle of the record below them, so several records can share one open
  // file.
  for (const MACRO_file_s *other = f.top; other != nullptr; other = other->older)
    if (other != file && other->handle == file->handle)
      return true;
  return false;
}

// ---- Boxes ----

std::vector<std::string> split_lines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    // "a\nb" gives {"a","b"}; a trailing newline gives an empty last line, and "" gives one empty
    // line.
    lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos)
      return lines;
    from = end + 1;
  }
}

// `reason`, when given, is the system's reason for the failure, shown as
// the box's last line.
void error_box(const char *message, const char *reason = nullptr) {
  // The message goes through nat110 before it is split; the system's reason, if any, is added as
  // its own last line.
  std::vector<std::string> lines = split_lines(nat110(message));
  if (reason != nullptr && *reason != '\0')
    lines.emplace_back(reason);
  std::vector<const char *> pointers;
  for (const std::string &line : lines)
    pointers.push_back(line.c_str());
  kvui::macro::show_box(text::PLAYBACK_TITLE, pointers.data(), static_cast<int>(pointers.size()),
                        ERROR_MB, nullptr);
}

// An unattended run writes the fault into the system log instead of a box.
void header_fault(const char *box_text, const char *log_first, const char *log_second) {
  if (kvui::macro::is_unattended()) {
    // Unattended runs write the two log lines with the MESSAGE_BOX and MESSAGE_TEXT tags instead
    // of showing a box.
    ERROR_lprintf("!!!%s %s\n", "MESSAGE_BOX", log_first);
    ERROR_lprintf("!!!%s %s\n", "MESSAGE_TEXT", log_second);
    return;
  }
  error_box(box_text);
}

bool ask_newer() {
  MT_BUTTONS_t buttons{};
  buttons.present[0] = buttons.present[1] = 1;
  buttons.label[0] = "&Yes";
  buttons.label[1] = "&No";
  buttons.response[0] = MT_RESPONSE_OK;
  buttons.response[1] = MT_RESPONSE_CANCEL;
  const std::vector<std::string> lines = split_lines(nat110(text::NEWER));
  std::vector<const char *> pointers;
  for (const std::string &line : lines)
    pointers.push_back(line.c_str());
  // Only Yes continues; No, or closing the box in any other way, refuses playback.
  return kvui::macro::show_box(text::PLAYBACK_TITLE, pointers.data(),
                               static_cast<int>(pointers.size()), WARNING_MB,
                               &buttons) == MT_RESPONSE_OK;
}

// ---- Header lines ----

bool check_version(MACRO_file_s *file, const char *line) {
  double version = 0;
  int level = 0;
  // "Macro Version 4.30 7" gives version 4.3 and level 7; a level of 6 reads but is ignored.
  const int got = std::sscanf(line + std::strlen(prefix::VERSION), "%lf %d", &version, &level);
  // A version that does not read is a header the file does not have whole.
  if (got < 1) {
    error_box(text::INCOMPLETE);
    return false;
  }
  if (got == 2)
    for (const int known : LEVELS)
      if (level == known)
        file->playback_level = level;
  file->version = version;
  // A nested header takes the version and level and skips the age and system-log checks.
  if (file->nested_header)
    return true;
  if (version < OLDEST_VERSION) {
    error_box(text::OBSOLETE);
    return false;
  }
  if (file->kind == MACRO_KIND_MACRO)
    return true;
  if (version < OLDEST_SYSLOG) {
    error_box(text::OLD_SYSLOG);
    return false;
  }
  // A system log newer than NEWEST_SYSLOG plays only if the user agrees.
  return version <= NEWEST_SYSLOG || ask_newer();
}

DSS_MACRO_pback_data_s *pback_data(MACRO_file_s *file) {
  // Created on first use; MACRO__read_file_header replaces it anyway before reading each header.
  if (file->pback_data == nullptr)
    file->pback_data = new DSS_MACRO_pback_data_s{};
  return file->pback_data;
}

bool check_selection(MACRO_file_s *file, const char *line) {
  // file->version is whatever an earlier Version line set, or 0 if that line has not come yet.
  if (!DSS_MACRO_read_header_selection(pback_data(file), line + std::strlen(prefix::SELECTION), file->version,
                                       file->translated)) {
    header_fault(text::BAD_SELECTION, "-2Unable to replay the requested macro.",
                 "The macro header contains incorrect Selection parameters.");
    return false;
  }
  return true;
}

bool check_display(MACRO_file_s *file, const char *line) {
  if (!DSS_MACRO_read_header_dss(pback_data(file), line + std::strlen(prefix::DISPLAY))) {
    header_fault(text::BAD_DISPLAY, "-2The macro header contains incorrect header information.",
                 "in the selection field.  Playback will be terminated.");
    return false;
  }
  return true;
}

// The first word after the prefix.
std::string word_after(const char *line, const char *after) {
  // "Part Name Display Style: NAME" gives NAME. The prefix includes its colon, and blanks before
  // the word are skipped.
  const char *at = line + std::strlen(after);
  while (*at == ' ' || *at == '\t')
    ++at;
  const char *end = at;
  while (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n')
    ++end;
  return std::string(at, end);
}

bool check_name_style(const char *line) {
  const std::string style = word_after(line, prefix::NAME_STYLE);
  // An empty style, or one PART_set_part_desc_variable rejects, stops playback.
  if (style.empty() || !PART_set_part_desc_variable(style.c_str())) {
    header_fault(text::BAD_NAME_STYLE, "-2The macro header contains incorrect header information.",
                 "in the Name Display field.  Playback will be terminated.");
    return false;
  }
  return true;
}

void take_file_line(MACRO_file_s *file, const char *line) {
  // A translated file keeps the names it had before translation.
  if (file->translated)
    return;
  const std::size_t length = std::strlen(line);
  // Skips "Macro File:" and one space, 12 characters: "Macro File: a.mac" gives a.mac, and a line
  // no longer than that gives "Unknown".
  const std::size_t skip = std::strlen("Macro File:") + 1;
  const char *name = length > skip ? line + skip : "Unknown";
  std::free(file->header_name);
  file->header_name = copy_text(name);
  // Only header_name is replaced; an existing file_name is kept.
  if (file->file_name == nullptr)
    file->file_name = copy_text(name);
}

void take_language_line(const char *line) {
  char language[32] = {};
  int codeset = 0;
  // Both the language and the codeset must read, or the line is ignored; the language is capped at
  // 31 characters.
  if (std::sscanf(line + std::strlen(prefix::LANGUAGE), " %31s %d", language, &codeset) != 2)
    return;
  MACRO_language_info_t *info = MACRO__playback_ask_language_info();
  std::snprintf(info->recorded_language, sizeof info->recorded_language, "%s", language);
  info->recorded_codeset = codeset;
  std::snprintf(info->session_language, sizeof info->session_language, "%s",
                TEXT_ask_language());
  info->session_codeset = TEXT_cs_get_codeset();
  // Compares only as many characters as the recorded language has: a recorded "en" matches a
  // session "en_US" and leaves the flag at 0.
  if (std::strncmp(info->session_language, language, std::strlen(language)) != 0)
    MACRO__set_playback_language_flag(1);
}

// The text of a system-log line after its marker and one more character;
// false for a comment or a line without the marker.
bool syslog_macro_text(const std::string &line, std::string *text) {
  // A system-log comment starts with '!' and is never macro text.
  if (!line.empty() && line[0] == '!')
    return false;
  const std::size_t at = line.find(MACRO_SYSLOG_MARKER);
  if (at == std::string::npos)
    return false;
  // One character after the marker is skipped: "<marker> TIMER STOP" gives "TIMER STOP". A marker
  // at the end of the line gives empty text.
  const std::size_t from = at + std::strlen(MACRO_SYSLOG_MARKER) + 1;
  *text = from < line.size() ? line.substr(from) : std::string();
  return true;
}

bool starts_with(const char *line, const char *start) {
  return std::strncmp(line, start, std::strlen(start)) == 0;
}

bool header_complete(const MACRO_file_s *file, bool version, bool selection, bool display,
                     bool style) {
  // Without a readable Version line a header is never complete.
  if (!version)
    return false;
  // A version of 4.3 or more with only the style line is complete; 2.0 with only the style line is
  // not.
  return (file->version >= OLDEST_VERSION && selection && display) ||
         (file->version >= STYLE_ONLY_VERSION && style);
}

// ---- Writing ----

bool write_to(MACRO_file_s *file, const char *line) {
  open_file_s *entry = file != nullptr ? find_open(file->handle) : nullptr;
  // Only a record whose open file has a recording unit can be written to; a handle of -1 finds
  // nothing.
  if (entry == nullptr || entry->unit <= 0)
    return false;
  // After a line is lost the file has a gap: nothing more is written to it.
  if (!entry->write_fault.empty())
    return false;
  const int status = fm1210(entry->unit, line);
  if (status == FM_OK)
    return true;
  const char *why = FM_ask_last_failure();
  // The first failure is kept, using FM_ask_last_failure's text or, failing that, fm1930 for the
  // status.
  entry->write_fault = why != nullptr && *why != '\0' ? why : fm1930(status);
  return false;
}

// A line of the recording could not be written (the disk is full): the
// user learns why once, and the recording stops.
void tell_write_fault(const MACRO_file_s *file) {
  open_file_s *entry = find_open(file->handle);
  if (entry == nullptr || entry->write_fault.empty() || entry->fault_told)
    return;
  entry->fault_told = true;
  const std::string why = entry->write_fault;
  const char *const lines[] = {why.c_str(), text::RECORDING_STOPS};
  // Reported through MACRO__record_error, with the reason followed by the stop notice.
  MACRO__record_error(lines, 2);
}

void echo(const char *line, bool comment) {
  // Comments get the "!!!" prefix, which syslog_macro_text and MACRO__read_file_line treat as a
  // comment when a log is played.
  if (comment)
    ERROR_lprintf("!!!%s %s\n", MACRO_SYSLOG_MARKER, line);
  else
    ERROR_lprintf("%s %s\n", MACRO_SYSLOG_MARKER, line);
  // Also goes to standard output when MACRO_PRINT_OUT was set at MACRO_write_header_to_syslog.
  if (f.print_out)
    std::printf(comment ? "!!!%s %s\n" : "%s %s\n", MACRO_SYSLOG_MARKER, line);
}

// The name of the Start/Stop Record button: a line holding it is not
// written into the recording.
const std::string &record_button_name() {
  if (!f.record_button_known) {
    const char *name = nullptr;
    int application = 0;
    char type = 0;
    // Looked up once per session (reset_files clears the cache); if the lookup fails, a fixed name
    // is used.
    if (MB_ask_std_button_id_data(RECORD_BUTTON, &application, &type, &name, nullptr, nullptr) && name != nullptr)
      f.record_button_name = name;
    else
      f.record_button_name = "KV_MACRO_RECORD";
    f.record_button_known = true;
  }
  return f.record_button_name;
}

std::string local_time_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char buffer[64] = {};
  ::asctime_r(&local, buffer);
  std::string out = buffer;
  // asctime_r ends its text with a newline, which would break the header line.
  if (!out.empty() && out.back() == '\n')
    out.pop_back();
  return out;
}

void write_header(MACRO_file_s *file, int mode) {
  const auto put = [&](const std::string &line) {
    MACRO__record_header_line(line.c_str(), file, mode);
  };
  // Order of the header: product version, file name (file only), Macro Version, language, creator,
  // name style, display lines, end marker. The reader finds each line by its prefix.
  put(ENV_ask_version(false));
  if (mode == HEADER_TO_FILE)
    put(kvui::format("Macro File: %s", file->file_name != nullptr ? file->file_name : ""));
  // Written with two decimals, as check_version reads it back with sscanf.
  put(kvui::format("%s %2.2f", prefix::VERSION, MACRO_RECORD_VERSION));
  put(kvui::format("%s %s %d", prefix::LANGUAGE, TEXT_ask_language(), TEXT_cs_get_codeset()));
  put(kvui::format(prefix::CREATED, MACH_ask_username(), local_time_text().c_str()));
  put(kvui::format("%s %s", prefix::NAME_STYLE, PART_ask_part_desc_variable()));
  for (const std::string &line : kvui::macro::current_dss_header_lines())
    put(line);
  put(MACRO_HEADER_END);
}

bool open_for_recording(MACRO_file_s *file, const char *name) {
  // Per the branches below, 1 allows creating the file, 0 means it exists (allowed only with
  // overwrite), and a negative value is a fault shown through fm1930.
  const int may = fm1500(name);
  if (may == 1 || (f.overwrite && may == 0)) {
    const int unit = fm1010(name, FM_ACCESS_WRITE, 0);
    if (unit <= 0) {
      error_box(text::CANNOT_CREATE, FM_ask_last_failure());
      return false;
    }
    // A session ended by a signal (logout, a closed terminal, Ctrl-C)
    // keeps what was recorded, as stopping the recording would.
    FM_keep_when_interrupted(unit);
    const int handle = f.next_handle++;
    open_file_s &entry = f.open[handle];
    entry.unit = unit;
    entry.path = name;
    // The handle is set before write_header so that write_to can find the unit.
    file->handle = handle;
    write_header(file, HEADER_TO_FILE);
    return true;
  }
  if (may < 0)
    error_box(fm1930(may));
  else if (may == 0)
    error_box(kvui::format(text::EXISTS, name).c_str());
  return false;
}

// Opens for playback, trying the default macro directory when the name
// alone cannot be opened; the caller's buffer then holds the joined path.
int open_played_file(char *name, std::size_t max_size) {
  // The name as given is tried first; the default macro directory is tried only when that fails.
  int handle = open_reader(name, max_size);
  if (handle > 0)
    return handle;
  char directory[257] = {};
  CD_ask_default_dir(MACRO_DIRECTORY, directory);
  const std::size_t length = std::strlen(directory);
  // An empty directory, or one longer than the buffer allows, gives no second try.
  if (length < 1 || length > 256)
    return -1;
  char joined[FM_MAX_SPEC + 1] = {};
  if (fm1860(directory, name, joined, sizeof joined) != FM_OK)
    return -1;
  handle = open_reader(joined, max_size);
  // The caller's buffer must hold FM_MAX_SPEC characters; longer joined paths are cut off.
  if (handle > 0)
    std::snprintf(name, FM_MAX_SPEC, "%s", joined);
  return handle;
}

// Counts the lines once (within the reader's limits), then starts again.
int count_lines(int handle) {
  int count = 0;
  std::string line;
  // This pass reads the whole file once, so total_lines later limits the reading of a macro file.
  while (next_physical_line(handle, &line))
    ++count;
  // A line the reader refuses counts, so that reading reaches it and says why.
  if (!f.read_failure.empty())
    ++count;
  f.read_failure.clear();
  rewind_reader(handle);
  return count;
}

bool translation_check(MACRO_file_s *file) {
  // 1.1 is always translated; 1.0 is translated only at top level, as a nested header with 1.0
  // passed check_version unchecked.
  const bool translate = (!file->nested_header && file->version == FIRST_TRANSLATED) ||
                         file->version == SECOND_TRANSLATED;
  if (!translate)
    return true;
  // A nested header shares its file with the record below it: that file is
  // a system log, which is neither translated nor given up.
  char path[MACRO_TRANSLATED_PATH_SIZE] = {};
  int unit = -1;
  int lines = 0;
  // Nested headers and system logs cannot be translated, and neither can a file
  // MACRO__translate_file fails on; all of these end playback.
  if (file->nested_header || file->kind != MACRO_KIND_MACRO ||
      !MACRO__translate_file(file->file_name, file->handle, &unit, &lines, path, sizeof path)) {
    error_box(text::NOT_TRANSLATED);
    return false;
  }
  // The original file is closed and the record now reads the scratch unit, with its counters
  // reset; the translated header is then read again from the start.
  close_handle(file->handle);
  file->handle = adopt_scratch(unit, lines);
  file->translated = 1;
  std::snprintf(file->translated_path, sizeof file->translated_path, "%s", path);
  file->version = 0;
  file->lines_read = 0;
  file->header_lines = 0;
  file->total_lines = lines;
  return MACRO__read_file_header(file);
}

bool open_for_playback(MACRO_file_s *file, char *name) {
  // System logs get their own size limit, separate from macro files.
  const std::size_t max_size =
      file->kind == MACRO_KIND_SYSLOG ? MACRO_MAX_SYSLOG_FILE : MACRO_MAX_MACRO_FILE;
  file->handle = open_played_file(name, max_size);
  if (file->handle < 0) {
    const char *lines[] = {text::CANNOT_OPEN, name};
    // Names the file that failed, which after a failed directory try is the joined path.
    MACRO__message_box(text::PLAYBACK_TITLE, lines, 2);
    return false;
  }
  std::free(file->file_name);
  // file_name becomes the path actually opened, possibly joined with the macro directory.
  file->file_name = copy_text(name);
  file->total_lines = count_lines(file->handle);
  file->version = 0;
  file->lines_read = 0;
  if (MACRO__read_file_header(file))
    return true;
  // On a bad header the file is closed here; MACRO__open_file pops the record.
  close_handle(file->handle);
  file->handle = -1;
  return false;
}

void reset_files() {
  MACRO__reset_file_stack();
  // Files are closed through the stack before all state, including the handle counter, starts
  // afresh.
  f = files_s{};
}

const kvui::session_registration reg{"macro files", reset_files};

} // namespace

// ---- The stack ----

MACRO_file_s *MACRO__new_file(const char *name) {
  auto *file = new MACRO_file_s{};
  // -1 until a file is opened, so that close and reset leave it alone.
  file->handle = -1;
  file->for_playback = 1;
  file->file_name = copy_text(name);
  file->playback_level = MACRO__ask_playback_level();
  // The record is on the stack before its file opens; a caller must pop it on failure, as
  // MACRO__open_file does.
  push(file);
  return file;
}

MACRO_file_s *MACRO__push_nested_header() {
  MACRO_file_s *top = f.top;
  MACRO_file_s *file = MACRO__new_file(nullptr);
  file->nested_header = 1;
  if (top != nullptr) {
    // The selection data is deep-copied, so popping the nested header frees only its own copy.
    if (top->pback_data != nullptr)
      file->pback_data = new DSS_MACRO_pback_data_s(*top->pback_data);
    file->kind = top->kind;
    file->lines_read = top->lines_read;
    // The file is shared, not reopened; handle_shared keeps it open until the last record using it
    // goes.
    file->handle = top->handle;
    file->for_playback = top->for_playback;
    file->version = top->version;
    file->total_lines = top->total_lines;
    file->header_lines = top->header_lines;
    file->file_name = copy_text(top->file_name);
  }
  return file;
}

MACRO_file_s *MACRO__pop_file(MACRO_file_s *file) {
  // Only the top record can be popped; any other record, or null, leaves the stack as it is and
  // returns the top.
  if (file == nullptr || file != f.top)
    return f.top;
  f.top = file->older;
  if (f.top != nullptr)
    f.top->newer = nullptr;
  else
    f.bottom = nullptr;
  --f.count;
  free_record(file);
  return f.top;
}

MACRO_file_s *MACRO__close_file(MACRO_file_s *file) {
  // A record sharing its file with another is popped without closing that file.
  if (file != nullptr && file == f.top && file->handle >= 0 && !handle_shared(file))
    close_handle(file->handle);
  return MACRO__pop_file(file);
}

void MACRO__pop_nested_header() {
  MACRO_file_s *top = f.top;
  if (top == nullptr)
    return;
  const int lines = top->lines_read;
  if (MACRO_file_s *below = MACRO__pop_file(top); below != nullptr)
    below->lines_read = lines;
}

void MACRO__reset_file_stack() {
  if (ERROR_ask_checking_level() > 0)
    ERROR_note(text::RESETTING, f.count);
  // Each open file is closed once, however many records share it.
  while (f.top != nullptr) {
    MACRO_file_s *top = f.top;
    // With a nested header over its owner, the header's turn skips the close; the owner's turn
    // closes the file.
    if (top->handle >= 0 && !handle_shared(top))
      close_handle(top->handle);
    MACRO__pop_nested_header();
  }
}

MACRO_file_s *MACRO__ask_top_file() { return f.top; }
int MACRO__ask_file_count() { return f.count; }

// ---- Opening ----

bool MACRO__open_file(char *name, int kind, bool for_playback) {
  if (name == nullptr || *name == '\0')
    return false;
  // Recording is refused while any file is on the stack.
  if (!for_playback && f.top != nullptr)
    return false;
  MACRO_file_s *file = MACRO__new_file(name);
  file->kind = kind;
  file->for_playback = for_playback ? 1 : 0;
  const bool ok = for_playback ? open_for_playback(file, name) : open_for_recording(file, name);
  if (!ok)
    MACRO__pop_file(file);
  return ok;
}

bool MACRO__read_file_header(MACRO_file_s *file) {
  if (file == nullptr)
    return false;
  delete file->pback_data;
  file->pback_data = new DSS_MACRO_pback_data_s{};
  // Cleared before the header so that only this file's language line can set it.
  MACRO__set_playback_language_flag(0);
  bool result = true;
  bool version = false, selection = false, display = false, style = false;
  bool ended = false;
  std::string line;
  while (result && !ended && file->lines_read < file->total_lines) {
    // A read failing before the end marker, or before total_lines, means an incomplete header.
    if (!next_physical_line(file->handle, &line)) {
      error_box(text::INCOMPLETE);
      file->header_lines = file->lines_read;
      return false;
    }
    ++file->lines_read;
    std::string text = line;
    if (file->kind == MACRO_KIND_SYSLOG && !syslog_macro_text(line, &text))
      continue;
    const char *at = text.c_str();
    if (starts_with(at, prefix::HEADER_END))
      ended = true;
    else if (starts_with(at, prefix::VERSION))
      result = version = check_version(file, at);
    else if (starts_with(at, prefix::SELECTION))
      result = selection = check_selection(file, at);
    else if (starts_with(at, prefix::DISPLAY))
      result = display = check_display(file, at);
    else if (starts_with(at, prefix::NAME_STYLE))
      result = style = check_name_style(at);
    else if (starts_with(at, prefix::FILE))
      take_file_line(file, at);
    else if (starts_with(at, prefix::LANGUAGE))
      take_language_line(at);
  }
  // Includes the end marker line, so the body is read after it.
  file->header_lines = file->lines_read;
  if (!result)
    return false;
  if (!header_complete(file, version, selection, display, style)) {
    error_box(text::INCOMPLETE);
    return false;
  }
  return translation_check(file);
}

// ---- Reading ----

bool MACRO__read_file_line(MACRO_file_s *file, std::string *line) {
  f.read_failure.clear();
  // Every read starts with no failure, so MACRO__ask_read_failure reflects only this call.
  if (file == nullptr || file->handle < 0 || line == nullptr)
    return false;
  std::string physical;
  // A macro file stops at total_lines. A system log is read until the reader ends, because its
  // macro lines are mixed with other output.
  while (file->lines_read < file->total_lines || file->kind == MACRO_KIND_SYSLOG) {
    if (!next_physical_line(file->handle, &physical))
      return false;
    ++file->lines_read;
    if (file->kind != MACRO_KIND_SYSLOG) {
      if (f.print_out)
        std::printf(text::READ_LINE, file->lines_read, physical.c_str());
      *line = std::move(physical);
      return true;
    }
    // Blank and comment lines of a log are returned whole, with their '!' still in place.
    if (physical.empty() || physical[0] == '\r' || physical[0] == '\n' || physical[0] == '!') {
      *line = std::move(physical);
      return true;
    }
    // Log lines without the marker are skipped and reading goes on.
    if (syslog_macro_text(physical, line))
      return true;
  }
  return false;
}

// Empty unless the last read met a line the reader refused.
const char *MACRO__ask_read_failure() { return f.read_failure.c_str(); }

// ---- Writing ----

void MACRO__record_line(const char *given) {
  if (given == nullptr)
    return;
  std::string line = given;
  // Only the part before the first newline is kept; the note is written only when the checking
  // level is on.
  if (const std::size_t end = line.find('\n'); end != std::string::npos) {
    if (ERROR_ask_checking_level() > 0)
      ERROR_note("%s", text::NAME_HAS_NEWLINE);
    line.erase(end);
  }
  kvui::macro::offer_custom_line(line.c_str());
  const int type = MACRO__ask_suspend_type();
  // The suspension type decides the echo: plainly, as a "!!!" comment, or not at all for FILE_ONLY
  // and ALL.
  switch (type) {
  case MACRO_SUSPEND_NONE:
  case MACRO_SUSPEND_USER_ENTRY_END:
  case MACRO_SUSPEND_LOG_ONLY:
    echo(line.c_str(), false);
    break;
  case MACRO_SUSPEND_RECORD:
  case MACRO_SUSPEND_REMARK:
  case MACRO_SUSPEND_OUTSIDE:
    echo(line.c_str(), true);
    break;
  case MACRO_SUSPEND_FILE_ONLY:
  case MACRO_SUSPEND_ALL:
    break;
  default:
    ERROR_note(text::INVALID_RETURN, type);
    break;
  }
  MACRO_file_s *recording = MACRO__ask_record_file();
  // A line holding the record button's name is echoed but never written, so stopping a recording
  // leaves no trace in it.
  if (!MACRO_isRecord() || recording == nullptr ||
      line.find(record_button_name()) != std::string::npos)
    return;
  switch (type) {
  case MACRO_SUSPEND_RECORD:
  case MACRO_SUSPEND_ALL:
  case MACRO_SUSPEND_LOG_ONLY:
    return;
  case MACRO_SUSPEND_REMARK:
    // A remark is written as a '!' line, which MACRO__read_file_line returns as a comment when the
    // file is played.
    if (!write_to(recording, ("!" + line).c_str()))
      tell_write_fault(recording);
    return;
  case MACRO_SUSPEND_NONE:
  case MACRO_SUSPEND_FILE_ONLY:
  case MACRO_SUSPEND_USER_ENTRY_END:
  case MACRO_SUSPEND_OUTSIDE:
    if (!write_to(recording, line.c_str()))
      tell_write_fault(recording);
    return;
  default:
    ERROR_note(text::INVALID_SUSPEND, type);
    return;
  }
}

bool MACRO__record_line_to(MACRO_file_s *file, const char *line) {
  // Gives false on a failed write but does not tell the user.
  return MACRO_isRecord() && line != nullptr && write_to(file, line);
}

void MACRO__record_header_line(const char *line, MACRO_file_s *file, int mode) {
  if (line == nullptr)
    return;
  if (mode == HEADER_TO_FILE)
    write_to(file, line);
  else
    echo(line, false);
}

// ---- Questions ----

bool MACRO__ask_file_version(double *version) {
  // Refreshed from the top record only while playback is active; otherwise the last version seen
  // is returned. The result is always true.
  if (MACRO__ask_playback_state() != MACRO_STATE_IDLE && f.top != nullptr)
    f.last_version = f.top->version;
  if (version != nullptr)
    *version = f.last_version;
  return true;
}

DSS_MACRO_pback_data_s *MACRO__ask_pback_data() {
  // An empty stack is reported through ERROR_check and gives null.
  ERROR_check(f.top != nullptr, "f.top != nullptr");
  return f.top != nullptr ? f.top->pback_data : nullptr;
}

int MACRO_get_total_count() { return f.top != nullptr ? f.top->total_lines : 0; }
int MACRO__ask_line_number() { return f.top != nullptr ? f.top->lines_read : 0; }

const char *MACRO_get_filename() {
  if (f.top == nullptr)
    return nullptr;
  // The translated path is returned only when translations are kept and a path was stored.
  if (f.top->translated && kvui::macro::is_save_translated() && f.top->translated_path[0] != '\0')
    return f.top->translated_path;
  return f.top->file_name;
}

void MACRO__apply_file_header(MACRO_file_s *file) {
  if (file == nullptr)
    return;
  kvui::macro::apply_dss_header(file->pback_data);
  MACRO__set_playback_level(file->playback_level);
}

void MACRO_write_header_to_syslog() {
  // A temporary record with no file: HEADER_TO_LOG echoes each header line and leaves out the
  // Macro File line.
  MACRO_file_s file{};
  file.handle = -1;
  write_header(&file, HEADER_TO_LOG);
  f.print_out = ENV_translate_variable("MACRO_PRINT_OUT") != nullptr;
}

bool MACRO__split_out_filename(const char *path, char *out, int size) {
  return fm1861(path, out, size) == FM_OK;
}

void MACRO_set_file_overwrite(bool on) { f.overwrite = on; }
bool MACRO_is_file_overwrite() { return f.overwrite; }
bool MACRO__is_print_out() { return f.print_out; }

// ---- The recorded file: a record of its own, never on the stack ----

bool kvui::macro::open_record_file(char *name, MACRO_file_s **out) {
  if (name == nullptr || out == nullptr)
    return false;
  // The recorded file is a record of its own and is never pushed, so it does not block
  // MACRO__open_file.
  auto *file = new MACRO_file_s{};
  file->handle = -1;
  file->kind = MACRO_KIND_MACRO;
  file->file_name = copy_text(name);
  file->playback_level = MACRO__ask_playback_level();
  if (!open_for_recording(file, name)) {
    // On failure the record is freed here; out is left untouched.
    free_record(file);
    return false;
  }
  *out = file;
  return true;
}

std::string kvui::macro::close_record_file(MACRO_file_s *file) {
  if (file == nullptr)
    return {};
  std::string untold;
  if (open_file_s *entry = find_open(file->handle); entry != nullptr && entry->unit > 0) {
    if (!entry->write_fault.empty()) {
      // A recording with a gap replaces nothing: the older file stays.
      fm1400(entry->unit, 1);
      // Returns the fault text only if the user was not told already; an empty string means
      // nothing is left to report.
      if (!entry->fault_told)
        untold = entry->write_fault;
    } else if (const int status = fm1400(entry->unit, 0); status != FM_OK) {
      const char *why = FM_ask_last_failure();
      untold = why != nullptr && *why != '\0' ? why : fm1930(status);
    }
    // The unit is already closed, so close_handle must not close it again.
    entry->unit = 0;
  }
  if (file->handle >= 0)
    close_handle(file->handle);
  free_record(file);
  return untold;
}

// ---- Lines of a played file for the translation of older files ----

bool kvui::macro::rewind_played_file(int handle) {
  f.read_failure.clear();
  return rewind_reader(handle);
}

bool kvui::macro::read_played_line(int handle, std::string *line, std::string *why) {
  f.read_failure.clear();
  if (next_physical_line(handle, line))
    return true;
  // why is empty when the reader simply reached the end of the file.
  if (why != nullptr)
    *why = f.read_failure;
  f.read_failure.clear();
  return false;
}
