// The macro lines of message boxes, prompt dialogs and generic boxes.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/mt_boxes.h>
#include "kvui/base/reports.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"

namespace {

namespace ml = kvui::macro::lines;

namespace text {
constexpr const char *MESSAGE_BOX = "MESSAGE_BOX";
constexpr const char *MESSAGE_TEXT = "MESSAGE_TEXT";
constexpr const char *MESSAGE = "MESSAGE";
constexpr const char *MESSAGE_GENERAL = "MESSAGE_GENERAL";
constexpr const char *PROMPT_DIALOG = "PROMPT_DIALOG";
constexpr const char *PROMPT_TEXT = "PROMPT_TEXT";
constexpr const char *PROMPT_ENTRY = "PROMPT_ENTRY";
// The what-text of every synchronisation error in this file, for boxes and prompt dialogs alike.
constexpr const char *MISSING_MESSAGE = "Missing information for message dialog.";
// The expected forms are shown in error reports only; the lines are never parsed with them.
constexpr const char *PROMPT_DIALOG_FORM = "PROMPT_DIALOG %d %d";
constexpr const char *PROMPT_TEXT_FORM = "PROMPT_TEXT <%s>";
constexpr const char *PROMPT_ENTRY_FORM = "PROMPT_ENTRY %s";
constexpr const char *ENTRY_COUNT = "Number of entries recorded (%d) does not correspond\n"
                                    "to the number of entries requested (%d).";
constexpr const char *RECORD_FAILED = "Error from record_message_box\n";
} // namespace text

// A text longer than this is written in parts of PART_LENGTH.
constexpr std::size_t LONG_TEXT = 132;
// A 250-character text splits into parts of 100, 100 and 50. A text of exactly 132 characters
// stays whole.
constexpr std::size_t PART_LENGTH = 100;

// The lines a text is written in: a long one in parts, each part, and a
// text with line feeds, at its line feeds.
std::vector<std::string> text_lines(std::string_view text) {
  // Parts are views into `text`, so they are valid only while the caller's string lives.
  std::vector<std::string_view> parts;
  if (text.size() > LONG_TEXT)
    for (std::size_t at = 0; at < text.size(); at += PART_LENGTH)
      parts.push_back(text.substr(at, PART_LENGTH));
  else
    parts.push_back(text);
  std::vector<std::string> lines;
  for (std::string_view part : parts) {
    std::size_t at = 0;
    // Each line feed ends one line and starts the next: "a\nb" gives "a" and "b", and a trailing
    // line feed gives a last empty line.
    for (std::size_t end; (end = part.find('\n', at)) != std::string_view::npos; at = end + 1)
      lines.emplace_back(part.substr(at, end - at));
    lines.emplace_back(part.substr(at));
  }
  return lines;
}

// The box line: the response, the toggle's state when the box has one, and
// the first text's first line.
void write_box_line(int response, const int *toggle, const char *first) {
  // Without a text, the box line carries only the response, with the toggle's state after a comma.
  if (first == nullptr) {
    if (toggle != nullptr)
      MACRO_log_printf("%s %d,%d", text::MESSAGE_BOX, response, *toggle);
    else
      MACRO_log_printf("%s %d", text::MESSAGE_BOX, response);
    return;
  }
  const std::vector<std::string> lines = text_lines(first);
  const bool long_text = std::strlen(first) > LONG_TEXT;
  // A short text with a line feed is written with two blanks around the numbers. A short one-line
  // text without a toggle puts a comma after the response: "MESSAGE_BOX 1, Saved".
  const bool broken = std::strchr(long_text ? lines.front().c_str() : first, '\n') != nullptr ||
                      (!long_text && lines.size() > 1);
  if (broken) {
    if (toggle != nullptr)
      MACRO_log_printf("%s  %d,%d  %s", text::MESSAGE_BOX, response, *toggle, lines[0].c_str());
    else
      MACRO_log_printf("%s  %d  %s", text::MESSAGE_BOX, response, lines[0].c_str());
  } else if (toggle != nullptr) {
    MACRO_log_printf("%s %d,%d %s", text::MESSAGE_BOX, response, *toggle, lines[0].c_str());
  } else if (long_text) {
    MACRO_log_printf("%s %d %s", text::MESSAGE_BOX, response, lines[0].c_str());
  } else {
    MACRO_log_printf("%s %d, %s", text::MESSAGE_BOX, response, lines[0].c_str());
  }
  // Every further line, whether a later part or text after a line feed, follows as its own
  // MESSAGE_TEXT line.
  for (std::size_t i = 1; i < lines.size(); ++i)
    MACRO_log_printf("%s  %s", text::MESSAGE_TEXT, lines[i].c_str());
}

void record_box(int response, const int *toggle, const char *const *texts, int count) {
  // Tracks whether the box line got out, so the fallback below never writes a second box line.
  bool box_line_written = false;
  try {
    // Only the first text goes into the box line. A null array or a count of zero records the bare
    // response.
    write_box_line(response, toggle, texts != nullptr && count > 0 ? texts[0] : nullptr);
    box_line_written = true;
    // Null entries among the later texts are skipped.
    for (int i = 1; texts != nullptr && i < count; ++i)
      if (texts[i] != nullptr)
        for (const std::string &line : text_lines(texts[i]))
          MACRO_log_printf("%s  %s", text::MESSAGE_TEXT, line.c_str());
  } catch (...) {
    // After any exception, at most a bare box line is written, so playback can still find the
    // response.
    ERROR_lprintf("%s", text::RECORD_FAILED);
    if (box_line_written)
      return;
    if (toggle != nullptr)
      MACRO_log_printf("%s %d,%d", text::MESSAGE_BOX, response, *toggle);
    else
      MACRO_log_printf("%s %d", text::MESSAGE_BOX, response);
  }
}

// In playback: the box line gives the response (and the toggle's state);
// it and its MESSAGE_TEXT lines are taken and written again.
bool play_box(int *response, int *toggle) {
  std::string line;
  // Peeking first lets an exhausted file answer false without a read.
  if (!ml::peek(&line))
    return false;
  ml::read(&line);
  std::string_view rest = line;
  const std::string_view keyword = ml::take_word(rest);
  const std::optional<int> played = ml::take_int(rest);
  std::optional<int> state;
  // The state is read only when the caller gave a toggle and a comma follows. "MESSAGE_BOX 1,0
  // text" gives response 1 and state 0.
  if (played && toggle != nullptr && ml::take(rest, ","))
    state = ml::take_int(rest);
  // starts_with also accepts a longer keyword that begins with MESSAGE_BOX.
  if (!keyword.starts_with(text::MESSAGE_BOX) || !played || (toggle != nullptr && !state))
    return ml::out_of_step(text::MISSING_MESSAGE, text::MESSAGE_BOX, line);
  *response = *played;
  if (toggle != nullptr)
    *toggle = *state;
  // The played line and its text lines are written to the recording again.
  MACRO_log_printf("%s", line.c_str());
  std::string next;
  // Lines holding MESSAGE_TEXT outside quotes are taken as this box's text. The first other line
  // stops the loop and stays unread.
  while (ml::peek(&next) && ml::contains_outside_quotes(next, text::MESSAGE_TEXT)) {
    ml::read(&next);
    MACRO_log_printf("%s", next.c_str());
  }
  return true;
}

bool message_box(int *response, int *toggle, const char *const *texts, int count) {
  // Without a response there is nothing to play into or record.
  if (response == nullptr)
    return false;
  if (MACRO_isPlayback())
    return play_box(response, toggle);
  // In recording, *response is the answer the caller already has.
  record_box(*response, toggle, texts, count);
  return true;
}

// A wide text in the locale's characters; what cannot be converted is left
// out.
std::string narrow(const wchar_t *wide) {
  std::string out;
  if (wide == nullptr)
    return out;
  // One conversion state runs through the whole text, so shift states carry over from character to
  // character.
  std::mbstate_t state{};
  char buffer[MB_LEN_MAX];
  for (; *wide != L'\0'; ++wide) {
    const std::size_t length = std::wcrtomb(buffer, *wide, &state);
    // A character the locale cannot convert gives -1 and is dropped; the rest of the text is still
    // written.
    if (length != static_cast<std::size_t>(-1))
      out.append(buffer, length);
  }
  return out;
}

// A text in the locale's characters as a wide text of at most `size` - 1
// characters; false when it does not convert or fit.
bool widen(std::string_view text, wchar_t *out, std::size_t size) {
  std::mbstate_t state{};
  std::size_t written = 0;
  const char *at = text.data();
  const char *end = at + text.size();
  while (at < end) {
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, at, static_cast<std::size_t>(end - at), &state);
    // Fails on an embedded null character (0), on an invalid or cut-off sequence (-1 or -2, both
    // larger than the remaining count), or when no room is left for the terminator. With size 4,
    // at most 3 characters fit.
    if (used == 0 || used > static_cast<std::size_t>(end - at) || written + 1 >= size)
      return false;
    out[written++] = wide;
    at += used;
  }
  out[written] = L'\0';
  return true;
}

} // namespace

bool MACRO_message_box(int *response, const char *const *texts, int count) {
  return message_box(response, nullptr, texts, count);
}

bool MACRO_message_box_with_toggle(int *response, int *toggle, const char *const *texts,
                                   int count) {
  // With a null toggle, the box line carries no state.
  if (toggle == nullptr)
    return message_box(response, nullptr, texts, count);
  return message_box(response, toggle, texts, count);
}

// A box is skipped only in an unattended run during playback, and only when a next line exists
// that does not begin with MESSAGE. Because begins_with tests a prefix, MESSAGE_BOX, MESSAGE_TEXT
// and MESSAGE_GENERAL lines all keep the box.
bool MACRO_pb_skip_message_box() {
  std::string next;
  return ml::unattended_run() && MACRO_isPlayback() && ml::peek(&next) &&
         !ml::begins_with(next, text::MESSAGE);
}

void MACRO_record_prompt_dialog(int response, int count, const char *const *prompts,
                                const wchar_t *const *entries) {
  // The header line carries the response and the count. One PROMPT_TEXT line per prompt follows,
  // then entries only for an OK response.
  MACRO_log_printf("%s %d %d", text::PROMPT_DIALOG, response, count);
  for (int i = 0; i < count; ++i) {
    // A null array or a null prompt is written as the bare keyword, so the number of lines still
    // matches `count`.
    const char *prompt = prompts != nullptr ? prompts[i] : nullptr;
    if (prompt != nullptr)
      MACRO_log_printf("%s %s", text::PROMPT_TEXT, prompt);
    else
      MACRO_log_printf("%s", text::PROMPT_TEXT);
  }
  if (response != MT_RESPONSE_OK)
    return;
  for (int i = 0; i < count; ++i) {
    const wchar_t *entry = entries != nullptr ? entries[i] : nullptr;
    if (entry != nullptr)
      MACRO_log_printf("%s %s", text::PROMPT_ENTRY, narrow(entry).c_str());
    else
      MACRO_log_printf("%s", text::PROMPT_ENTRY);
  }
}

bool MACRO_pb_prompt_dialog(int *response, int count, const char *const *, int max_length,
                            wchar_t *const *entries) {
  std::string line;
  // Outside playback, or with bad arguments, nothing is read and *response is left as it was.
  if (!MACRO_isPlayback() || response == nullptr || count < 0 || max_length < 0 ||
      !ml::peek(&line))
    return false;
  ml::read(&line);
  std::string_view rest = line;
  const std::string_view keyword = ml::take_word(rest);
  const std::optional<int> played = ml::take_int(rest);
  // The count is read only after the response, so "PROMPT_DIALOG 1" without a count is out of
  // step.
  const std::optional<int> recorded_count = played ? ml::take_int(rest) : std::nullopt;
  if (!keyword.starts_with(text::PROMPT_DIALOG) || !played || !recorded_count)
    return ml::out_of_step(text::MISSING_MESSAGE, text::PROMPT_DIALOG_FORM, line);
  // A differing count is reported after the header line has been taken, but before any prompt line
  // is read.
  if (*recorded_count != count) {
    MACRO_sync_error(kvui::format(text::ENTRY_COUNT, *recorded_count, count).c_str(), nullptr,
                     nullptr, nullptr);
    return false;
  }
  // Prompt lines are checked only by keyword; their wording is not compared with the prompts
  // passed in.
  for (int i = 0; i < count; ++i)
    if (!ml::read(&line) || !ml::begins_with(line, text::PROMPT_TEXT))
      return ml::out_of_step(text::MISSING_MESSAGE, text::PROMPT_TEXT_FORM, line);
  if (*played == MT_RESPONSE_OK) {
    // Entries are handed out only when every line gave one that fits.
    std::vector<std::wstring> read(static_cast<std::size_t>(count));
    // Each buffer holds max_length characters plus the terminator, so widen refuses a longer
    // entry.
    const auto size = static_cast<std::size_t>(max_length) + 1;
    for (std::wstring &entry : read) {
      std::wstring buffer(size, L'\0');
      if (!ml::read(&line) || !ml::begins_with(line, text::PROMPT_ENTRY))
        return ml::out_of_step(text::MISSING_MESSAGE, text::PROMPT_ENTRY_FORM, line);
      std::string_view rest_of_entry = line;
      ml::take_word(rest_of_entry);
      // Only the one separator after the keyword is dropped, so further blanks stay in the entry:
      // "PROMPT_ENTRY   ab" gives "  ab".
      if (!rest_of_entry.empty() && (rest_of_entry.front() == ' ' || rest_of_entry.front() == '\t'))
        rest_of_entry.remove_prefix(1);
      if (!widen(rest_of_entry, buffer.data(), size))
        return ml::out_of_step(text::MISSING_MESSAGE, text::PROMPT_ENTRY_FORM, line);
      // Copying up to the terminator keeps the entry at its exact length, not the buffer's.
      entry = buffer.c_str();
    }
    // Each caller buffer must hold max_length + 1 characters; null buffers are skipped.
    for (int i = 0; entries != nullptr && i < count; ++i)
      if (entries[i] != nullptr)
        std::wcscpy(entries[i], read[static_cast<std::size_t>(i)].c_str());
  }
  *response = *played;
  return true;
}

void MACRO_rec_generic_box(const char *message, const char *identifier) {
  ERROR_check(message != nullptr, "message");
  ERROR_check(identifier != nullptr, "identifier");
  // With a null argument, nothing is written.
  if (message == nullptr || identifier == nullptr)
    return;
  // The identifier comes before the message, so playback finds it as the second word.
  MACRO_log_printf("%s %s %s", text::MESSAGE_GENERAL, identifier, message);
}

bool MACRO_pb_generic_box(char *message, int size, const char *identifier) {
  if (!MACRO_isPlayback() || message == nullptr || size <= 0 || identifier == nullptr)
    return false;
  // Used only in the error report for a line that does not match.
  const std::string expected =
      kvui::format("%s %s <detail>", text::MESSAGE_GENERAL, identifier);
  std::string line;
  if (!ml::read(&line))
    return ml::out_of_step(text::MISSING_MESSAGE, expected.c_str(), line);
  std::string_view rest = line;
  const std::string_view keyword = ml::take_word(rest);
  const std::string_view word = ml::take_word(rest);
  // The identifier must be a prefix of the second word. The message is the rest of the line,
  // trimmed at both ends, and must fit with its terminator: size 6 takes "Hello" but not "Hello!".
  if (keyword != text::MESSAGE_GENERAL || !word.starts_with(identifier) ||
      !ml::copy_to(ml::trimmed(rest), message, static_cast<std::size_t>(size)))
    return ml::out_of_step(text::MISSING_MESSAGE, expected.c_str(), line);
  return true;
}
