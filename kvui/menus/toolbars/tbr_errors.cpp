// The toolbar code's errors: the texts of its range of error codes, and
// the boxes that show a failure to the user.
#include <kvui/tbr.h>

#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "commonkit/stub.h"
#include <kvui/desc.h>
#include <kvui/mt_boxes.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// The toolbar code owns the codes FIRST_CODE through FIRST_CODE + CODES - 1, and
// TBR__register_error_decoder hands that whole range to decode_in_table.
constexpr int FIRST_CODE = 3045000;
constexpr int CODES = 5000;
// Each code below lies in that range and has a row in TEXTS. A new code needs a row there and a
// case in TBR__report_error, whose default raises INTERNAL for any code it does not list.
constexpr int INTERNAL = 3045000;
constexpr int NO_ITEMS = 3045001;
constexpr int FILENAME_TOO_LONG = 3045002;
constexpr int SYNTAX = 3045003;
constexpr int ALREADY_LOADED = 3045004;
constexpr int NOT_FOUND = 3045005;
constexpr int TOO_MANY = 3045006;
// The longest file name and the most toolbars the messages name.
constexpr int MAX_FILE_NAME = 256;
// It appears only in the "Max number" line of the TOO_MANY box and limits nothing in this file.
constexpr int MAX_TOOLBARS = 70;
// A formatted line of a box holds at most this many characters.
constexpr std::size_t BOX_LINE_LENGTH = 132;

struct code_text_s {
  int code;
  const char *text;
};
// Rows are searched in order up to the {0, nullptr} sentinel, so no real code may be 0.
constexpr code_text_s TEXTS[] = {
    {INTERNAL, "Internal TBR Error"},
    {NO_ITEMS, "Insufficient data to build Toolbar in file"},
    {FILENAME_TOO_LONG, "Filename too long"},
    {SYNTAX, "A syntax error was found in Toolbar file"},
    {ALREADY_LOADED, "Application Toolbar is already loaded by  another application"},
    {NOT_FOUND, "Application Toolbar could not be found"},
    {TOO_MANY, "Too many active toolbars"},
    {0, nullptr},
};

namespace text {
// Titles and formats go through DESC_translate_string before they are shown, so each one is both a
// translation key and the default text.
constexpr const char *BUILD_TITLE = "Toolbar Build Error";
constexpr const char *LOAD_TITLE = "Toolbar Load Error";
constexpr const char *TOO_MANY_TITLE = "Too many toolbars";
constexpr const char *ERROR_TITLE = "Toolbar Error";
constexpr const char *SYNTAX_TITLE = "Toolbar Syntax Error";
constexpr const char *BOX_TITLE = "Error";
constexpr const char *FILE_ERROR = "File Error";
// These formats go through bounded, which translates them first. A translation must keep the same
// conversions in the same order, because the arguments are passed unchanged.
constexpr const char *MAXIMUM = "%s, maximum %d characters";
constexpr const char *COULD_NOT_LOAD = "Could not load %s ";
constexpr const char *MAX_NUMBER = "Max number is %d ";
constexpr const char *SYNTAX_AT = "Syntax error at line %d in file";
constexpr const char *EXPAND_FAILED = "Expand Environment Variable Failed";
constexpr const char *EXPAND_AT = "%s %d %s %s";
constexpr const char *AT_LINE = "at Line";
constexpr const char *IN_FILE = "in File";
constexpr const char *UNKNOWN_CODE = "Unknown error code %d";
} // namespace text

// A code in the range that has no row gives nullptr, which code_text turns into an empty line.
const char *decode_in_table(int code) {
  for (const code_text_s *row = TEXTS; row->code != 0; ++row)
    if (row->code == code)
      return row->text;
  return nullptr;
}

// For the toolbar's own codes, the text comes from decode_in_table once
// TBR__register_error_decoder has registered it. A code with no text gives an empty string, not
// nullptr.
const char *code_text(int code) {
  const char *found = ERROR_decode(code);
  return found != nullptr ? found : "";
}

const char *translated(const char *text) { return DESC_translate_string(text); }

// A box line formatted within its bound.
template <typename... Args> std::string bounded(const char *format, Args... args) {
  // There is room for BOX_LINE_LENGTH characters plus the terminator, and snprintf cuts anything
  // longer, so a very long file name in COULD_NOT_LOAD shows only its first part.
  char line[BOX_LINE_LENGTH + 1];
  std::snprintf(line, sizeof line, translated(format), args...);
  return line;
}

// The pointers point into `lines`, so those strings must outlive every use of the result; both
// callers keep them for the whole dialog call.
std::vector<const char *> pointers(const std::vector<std::string> &lines) {
  std::vector<const char *> out;
  for (const std::string &line : lines)
    out.push_back(line.c_str());
  return out;
}

// The common utilities' error dialog, else the toolkit's own error box.
void error_dialog(const char *title, const std::vector<std::string> &lines) {
  const std::vector<const char *> texts = pointers(lines);
  // A dialog function registered with the stub layer is used first; without one, the toolkit's
  // message dialog is built with default attributes.
  if (const STUB_mtErrorDialog_fn_t registered = STUB_ask_mtErrorDialog_fp()) {
    registered(title, texts.data(), static_cast<int>(texts.size()), true, nullptr);
    return;
  }
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(title, texts.data(), static_cast<int>(texts.size()), true, ERROR_MB, nullptr, &attr);
}

// Unlike error_dialog, this always uses the toolkit dialog, under the translated "Error" title.
void error_message_box(const std::vector<std::string> &lines) {
  const std::vector<const char *> texts = pointers(lines);
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(translated(text::BOX_TITLE), texts.data(), static_cast<int>(texts.size()), true,
                           ERROR_MB, nullptr, &attr);
}

// The file library's text of an error code (given negated), from the
// catalogue where it knows one.
std::string file_system_text(int code) {
  // Callers pass the library's code negated, and -code restores it: TBR__report_error(-5, ...)
  // looks up 5, and shows "error 5" when no text is known.
  if (const char *known = ERROR_decode(-code))
    return known;
  return "error " + std::to_string(-code);
}

} // namespace

// This must run before code_text can find the texts in TEXTS.
void TBR__register_error_decoder() { ERROR_register_decoder_fn(FIRST_CODE, FIRST_CODE + CODES - 1, decode_in_table); }

void TBR__report_error(int code, const char *text) {
  const std::string given = text != nullptr ? text : "";
  // Negative codes are file-library failures passed in negated by the loader. They get the File
  // Error box with the given text, a blank line and the library's text.
  if (code < 0) {
    error_message_box({text::FILE_ERROR, given, "", file_system_text(code)});
    return;
  }
  switch (code) {
  case NO_ITEMS:
    error_dialog(translated(text::BUILD_TITLE), {code_text(code), given});
    return;
  case FILENAME_TOO_LONG:
    // Untranslated, this line reads "Filename too long, maximum 256 characters".
    error_message_box({text::FILE_ERROR, given, "", bounded(text::MAXIMUM, code_text(code), MAX_FILE_NAME)});
    return;
  case ALREADY_LOADED:
  case NOT_FOUND:
    error_dialog(translated(text::LOAD_TITLE), {code_text(code), given});
    return;
  // The given text names the toolbar that could not be loaded; the box shows the code's text, that
  // name and the limit.
  case TOO_MANY:
    error_dialog(translated(text::TOO_MANY_TITLE), {code_text(code), bounded(text::COULD_NOT_LOAD, given.c_str()),
                                                    bounded(text::MAX_NUMBER, MAX_TOOLBARS)});
    return;
  case INTERNAL:
  // These boxes show only the code's text; the given text is dropped.
  case SYNTAX:
    error_dialog(translated(text::ERROR_TITLE), {code_text(code)});
    return;
  default:
    // A code not listed here is logged and then raised as INTERNAL through the error library.
    ERROR_lprintf("%s\n", bounded(text::UNKNOWN_CODE, code).c_str());
    ERROR_raise(INTERNAL);
  }
}

void TBR__report_syntax_error(TBR__reader_state_s *reader, const char *text) {
  // A null reader is ignored, and a null file name or text becomes an empty line.
  if (reader == nullptr)
    return;
  error_dialog(translated(text::SYNTAX_TITLE),
               {bounded(text::SYNTAX_AT, reader->line), reader->file_name != nullptr ? reader->file_name : "", "",
                text != nullptr ? text : ""});
  // The reader's result is set here, so a caller that checks it sees the read as failed.
  reader->result = SYNTAX;
}

void TBR__report_expand_error(TBR__reader_state_s *reader) {
  if (reader == nullptr)
    return;
  const std::vector<std::string> lines = {
      text::EXPAND_FAILED, bounded(text::EXPAND_AT, translated(text::AT_LINE), reader->line, translated(text::IN_FILE),
                                   reader->file_name != nullptr ? reader->file_name : "")};
  // The title is null, so the dialog is shown without a title of its own.
  error_dialog(nullptr, lines);
}
