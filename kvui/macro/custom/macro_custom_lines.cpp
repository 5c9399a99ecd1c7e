// CUSTOM lines: the plain lines a component writes and gets back, its
// synchronisation block after a recording starts, its initialisation block
// when it opens, and the header that names the identity in the file.
#include <cstring>
#include <string>
#include <string_view>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/custom/macro_custom_internal.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/macro_rows.h"
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/mt_boxes.h>

using namespace kvui::macro::custom;

namespace {

namespace text {
// The trailing blank is part of the prefix, so a line that is only "CUSTOM", or one like
// "CUSTOMX", fails split.
constexpr const char *PREFIX = "CUSTOM ";
constexpr const char *UNEXPECTED = "Unexpected Macro Custom line";
constexpr const char *EXPECT_LINE = "CUSTOM <identity> <line>";
constexpr const char *EXPECT_HEADER = "CUSTOM HEADER <identity> <name> <version>";
constexpr const char *EXPECT_CUSTOM = "Expecting a CUSTOM macro line";
constexpr const char *EXPECT_OWN = "Expecting a CUSTOM line with identity %hd";
constexpr const char *EXPECT_OWN_LINE = "CUSTOM %hd <line>";
constexpr const char *NOT_REGISTERED = "Dialog with identity %hd is not registered";
constexpr const char *CUSTOM_NOT_REGISTERED = "Custom dialog with identity %hd is not registered";
constexpr const char *NO_HEADER = "Missing HEADER information for Custom dialog with identity %hd ";
constexpr const char *BAD_VERSION = "Playback version number must be >= 0";
constexpr const char *OTHER_NAME = "Playback name for Custom dialog %hd is different";
constexpr const char *SYNC_PROCESS = "Synchronization process.";
constexpr const char *INIT_PROCESS = "Initialization process.";
constexpr const char *NOT_UP_RECORD =
    "Macro Module has not been initialized yetRecording is not allowed (identity = %hd).";
constexpr const char *NO_RECORDING =
    "Custom dialog with identity %hd is not registered. Recording is not allowed.";
constexpr const char *NULL_LINE = "Record line must not be NULL.";
constexpr const char *TOO_LONG = "String length of Line is greater than %d";
constexpr const char *LINE_FEED = "Line must not contain newline character.";
constexpr const char *TOGETHER_TOO_LONG =
    "String length of line + string length of comment is greater than %d";
constexpr const char *COMMENT_BANG = "Comment must not contain '!'";
constexpr const char *COMMENT_FEED = "Comment must not contain newline charcacter.";
constexpr const char *NOT_UP_INIT =
    "Macro Module has not been initialized yetNot allowed to initialize dialog (identity = %hd).";
constexpr const char *INIT_NOT_REGISTERED = "Custom dialog with identity %hd is not registered ";
constexpr const char *NO_INIT_CB =
    "Custom Dialog with identity %hd, has not registered a Initialization callback.";
constexpr const char *NOT_PLAYING = "Macros is not in plaback mode.";
constexpr const char *NO_READ = "Custom dialog with identity %hd is not allowed to initiate a read.";
constexpr const char *ERROR_NOT_REGISTERED = "Custom dialog %hd is not registered";
constexpr const char *NOT_RECEIVING = "Custom dialog %hd is not currently receiving playback line.";
constexpr const char *RECORD_TITLE = "Macro Record Warning";
constexpr const char *PLAYBACK_TITLE = "Macro Playback Warning";
constexpr const char *UNSUPPORTED =
    "You are about to interact with a dialog that is currently unsupported by Macros.";
constexpr const char *RECORD_QUESTION = "Do you wish to terminate this action and continue recording?";
constexpr const char *PLAYBACK_QUESTION = "Do you wish to continue macro playback?";
constexpr const char *STOP_RECORD = "Stop Record";
constexpr const char *STOP_PLAYBACK = "Stop Playback";
constexpr const char *MESSAGE_FEED = "msg must not contain the newline characcter";
} // namespace text

// Kinds of the text after "CUSTOM ".
enum kind_t { OTHER = 0, PLAIN = 1, HEADER = 2, SYNC_BEG = 3, SYNC_END = 4, INIT_BEG = 5, INIT_END = 6 };

struct sub_keyword_s {
  std::string_view word;
  kind_t kind;
};
// Matched as prefixes of the text after "CUSTOM ". HEADER, SYNC_BEG and INIT_BEG carry a blank
// because an identity follows them; SYNC_END and INIT_END match any text that starts with them.
constexpr sub_keyword_s SUB_KEYWORDS[] = {
    {"HEADER ", HEADER}, {"SYNC_BEG ", SYNC_BEG}, {"SYNC_END", SYNC_END},
    {"INIT_BEG ", INIT_BEG}, {"INIT_END", INIT_END},
};

// A CUSTOM line split into its kind and the text after the sub-keyword.
struct custom_line_s {
  // A CUSTOM line that is neither plain nor one of the sub-keywords keeps OTHER, and every caller
  // reports it as unexpected.
  kind_t kind = OTHER;
  std::string_view rest;
};

// Without the blanks around it (the writer puts one before the comment).
std::string_view trimmed(std::string_view line) {
  // Only spaces and tabs count as blanks. For example, "  CUSTOM 3 abc \t" becomes "CUSTOM 3 abc",
  // and an all-blank or empty line becomes empty.
  const std::size_t from = line.find_first_not_of(" \t");
  if (from == std::string_view::npos)
    return {};
  return line.substr(from, line.find_last_not_of(" \t") - from + 1);
}

// False for a line that does not begin with "CUSTOM ".
bool split(std::string_view line, custom_line_s *out) {
  line = trimmed(line);
  const std::string_view prefix = text::PREFIX;
  if (line.substr(0, prefix.size()) != prefix)
    return false;
  line.remove_prefix(prefix.size());
  out->rest = line;
  out->kind = OTHER;
  // A digit right after the prefix marks a plain line, so "CUSTOM -3 x" is not plain: '-' is not a
  // digit, no sub-keyword matches, and the kind stays OTHER.
  if (!line.empty() && std::isdigit(static_cast<unsigned char>(line.front())) != 0) {
    out->kind = PLAIN;
    return true;
  }
  for (const sub_keyword_s &sub : SUB_KEYWORDS) {
    if (line.substr(0, sub.word.size()) == sub.word) {
      out->kind = sub.kind;
      out->rest = line.substr(sub.word.size());
      return true;
    }
  }
  // Still true here: the line is a CUSTOM line even when its kind is unknown. Callers tell the two
  // cases apart by the kind.
  return true;
}

// A string_view need not end in a NUL, so the found text is copied into a std::string before its
// c_str is passed on. Every caller in this file ignores the returned value.
int sync_error(const std::string &what, const char *hint, const char *expected,
               std::string_view found) {
  return MACRO_sync_error(what.c_str(), hint, expected, std::string(found).c_str());
}

// Takes the next played line and its comment; false when none is left.
bool take_line(std::string *line, std::string *comment) {
  // The peek fills the line and comment without consuming them, so a missing line leaves the input
  // as it was. MACRO__read_line(nullptr) then moves past the peeked line.
  if (MACRO__peek_line(line, comment) == 0)
    return false;
  return MACRO__read_line(nullptr);
}

// The identity and text of a plain line; false (after the sync error) for a
// line that does not read or an identity that cannot take it.
bool read_plain(std::string_view rest, std::int16_t *identity, std::string_view *text) {
  std::string_view after = rest;
  // The identity must be followed by a blank or by the end of the text. "3abc" is refused, and "3"
  // alone gives an empty text. read_short also refuses '+' and values outside int16.
  if (!read_short(after, identity) || (!after.empty() && after.front() != ' ' && after.front() != '\t')) {
    sync_error(text::UNEXPECTED, nullptr, text::EXPECT_LINE, rest);
    return false;
  }
  *text = trimmed(after);
  return true;
}

// The length check of a played line: a text over the limit cannot be a
// line a component wrote; a comment that would make both too long is
// dropped.
bool check_length(std::string_view text, std::string *comment, std::string_view found) {
  return MACRO__check_custom_line(std::string(text).c_str(), comment, std::string(found).c_str());
}

// playback_version becomes non-negative only when play_header accepts a HEADER line for the
// identity. MACRO_custom_reset_playback sets it back to -1, so each playback needs the header
// again before any line of that identity.
bool header_read(std::int16_t identity) {
  if (entry_at(identity).playback_version >= 0)
    return true;
  sync_error(kvui::format(text::NO_HEADER, identity), nullptr, nullptr, "");
  return false;
}

entry_s *registered_or_error(std::int16_t identity) {
  entry_s *entry = registered(identity);
  if (entry == nullptr)
    sync_error(kvui::format(text::NOT_REGISTERED, identity), nullptr, nullptr, "");
  return entry;
}

// A plain line of the identity into the store (checked and filled).
bool fill_plain(std::int16_t identity, std::string_view rest, const std::string &found,
                std::string comment, line_store_s &store) {
  // The checks run in this order: the line reads, it names this identity, its length fits, and its
  // header was read. Only then is the store filled, with the version from the header.
  std::int16_t named = -1;
  std::string_view text;
  if (!read_plain(rest, &named, &text))
    return false;
  if (named != identity) {
    sync_error(kvui::format(text::EXPECT_OWN, identity), nullptr,
               kvui::format(text::EXPECT_OWN_LINE, identity).c_str(), found);
    return false;
  }
  if (!check_length(text, &comment, found) || !header_read(identity))
    return false;
  store.fill(entry_at(identity).playback_version, text, comment);
  return true;
}

// "CUSTOM HEADER <identity> "<name>" <version>" met in playback.
bool play_header(std::string_view rest, std::string_view found) {
  std::int16_t identity = -1;
  std::string_view after = rest;
  // The name lies between the first and the last quote, so it may contain blanks or quotes. For
  // example, with rest `4 "My Dialog" 2`, first is 2 and last is 12, the name is "My Dialog" and
  // the tail is " 2".
  const std::size_t first = after.find('"');
  const std::size_t last = after.rfind('"');
  // A single quote gives first == last and is refused. The quote positions are taken on rest
  // before read_short moves the view named after.
  if (!read_short(after, &identity) || first == std::string_view::npos || first == last) {
    sync_error(text::UNEXPECTED, nullptr, text::EXPECT_HEADER, found);
    return false;
  }
  entry_s *entry = registered_or_error(identity);
  if (entry == nullptr)
    return false;
  std::string_view tail = rest.substr(last + 1);
  std::int32_t version = -1;
  // The version is the only thing allowed after the closing quote, and it must be at least 0. A
  // trailing word fails the trimmed(tail).empty() test.
  if (!read_int(tail, &version) || version < 0 || !trimmed(tail).empty()) {
    sync_error(text::BAD_VERSION, nullptr, text::EXPECT_HEADER, found);
    return false;
  }
  const std::string_view name = rest.substr(first + 1, last - first - 1);
  // A different name is only noted; the version is still taken.
  if (name != entry->name)
    ERROR_note(text::OTHER_NAME, identity);
  entry->playback_version = version;
  return true;
}

// The next line must be "CUSTOM <end>"; false after the sync error.
bool expect_end(kind_t end, const char *what) {
  std::string line, comment;
  custom_line_s next;
  if (!take_line(&line, &comment) || !split(line, &next) || next.kind != end) {
    sync_error(what, text::UNEXPECTED, nullptr, line);
    return false;
  }
  return true;
}

// The synchronisation block, recorded or played.
bool synchronise(std::int16_t identity) {
  // In recording the callback always gets an empty record (MACRO_CUSTOM_NO_LINE). In playback the
  // block holds either nothing or exactly one plain line of this identity.
  entry_s &entry = entry_at(identity);
  line_store_s store;
  store.empty(entry.playback_version);
  if (MACRO__is_playback_running()) {
    std::string line, comment;
    custom_line_s next;
    if (!take_line(&line, &comment) || !split(line, &next)) {
      sync_error(text::EXPECT_CUSTOM, nullptr, nullptr, line);
      return false;
    }
    // An empty played block ends here: the callback is not called and no SYNC lines are logged.
    if (next.kind == SYNC_END)
      return true;
    if (next.kind != PLAIN) {
      sync_error(text::SYNC_PROCESS, text::UNEXPECTED, nullptr, line);
      return false;
    }
    if (!fill_plain(identity, next.rest, line, comment, store))
      return false;
  }
  // The header goes before SYNC_BEG so that the file names the identity before its block.
  write_header_if_due(identity);
  MACRO_log_printf("CUSTOM SYNC_BEG %hd", identity);
  bool result = call_callback(identity, entry.synchronization, store);
  // A missing SYNC_END makes the result false even when the callback succeeded. The played line
  // after SYNC_END is not checked here.
  if (MACRO__is_playback_running() && !expect_end(SYNC_END, text::UNEXPECTED))
    result = false;
  MACRO_log_printf("CUSTOM SYNC_END");
  return result;
}

// A SYNC_BEG line met by the general player. Any text after the identity is not checked.
bool play_sync_block(std::string_view rest, std::string_view found) {
  std::int16_t identity = -1;
  if (!read_short(rest, &identity)) {
    sync_error(text::UNEXPECTED, nullptr, nullptr, found);
    return false;
  }
  if (registered_or_error(identity) == nullptr)
    return false;
  return synchronise(identity);
}

// An INIT_BEG reached outside MACRO_init_custom_dialog calls no callback. Only an empty block is
// accepted here, because the very next line must be INIT_END.
bool play_stray_init(std::string_view rest, std::string_view found) {
  std::int16_t identity = -1;
  if (!read_short(rest, &identity)) {
    sync_error(text::UNEXPECTED, nullptr, nullptr, found);
    return false;
  }
  if (registered_or_error(identity) == nullptr)
    return false;
  return expect_end(INIT_END, text::INIT_PROCESS);
}

// The length is checked before the registration, and the header after it. The action callback then
// gets a record that lives in this frame's store.
bool play_plain(std::string_view rest, std::string comment, std::string_view found) {
  std::int16_t identity = -1;
  std::string_view text;
  if (!read_plain(rest, &identity, &text))
    return false;
  if (!check_length(text, &comment, found))
    return false;
  entry_s *entry = registered_or_error(identity);
  if (entry == nullptr || !header_read(identity))
    return false;
  line_store_s store;
  store.fill(entry->playback_version, text, comment);
  return call_callback(identity, entry->action, store);
}

} // namespace

// ---- Writing ----

void MACRO_write_custom_line(std::int16_t identity, const char *line, const char *comment) {
  // This check runs only when checking is on, and the write still goes ahead after the report.
  if (kvui::checking() && !module_initialised())
    ERROR_internal(kvui::format(text::NOT_UP_RECORD, identity).c_str());
  // What would index past the registry, split the file's line or not play
  // back is refused in every run.
  entry_s *entry = registered(identity);
  if (entry == nullptr) {
    ERROR_internal(kvui::format(text::NO_RECORDING, identity).c_str());
    return;
  }
  if (line == nullptr) {
    ERROR_internal(text::NULL_LINE);
    return;
  }
  const std::size_t length = std::strlen(line);
  // A line exactly MACRO_CUSTOM_LINE_LIMIT characters long is accepted.
  if (length > static_cast<std::size_t>(MACRO_CUSTOM_LINE_LIMIT)) {
    ERROR_internal(kvui::format(text::TOO_LONG, MACRO_CUSTOM_LINE_LIMIT).c_str());
    return;
  }
  if (std::strchr(line, '\n') != nullptr) {
    ERROR_internal(text::LINE_FEED);
    return;
  }
  // Only the first rule that matches applies, in the order '!', then line break, then length. A
  // comment with '!' is cleared whole even when it is also too long. '!' separates the line from
  // the comment in the written form below.
  std::string note = comment != nullptr ? comment : "";
  if (note.find('!') != std::string::npos) {
    ERROR_note("%s", text::COMMENT_BANG);
    note.clear();
  } else if (note.find_first_of("\r\n") != std::string::npos) {
    ERROR_note("%s", text::COMMENT_FEED);
    note.clear();
  } else if (length + note.size() > static_cast<std::size_t>(MACRO_CUSTOM_LINE_LIMIT)) {
    ERROR_note(text::TOGETHER_TOO_LONG, MACRO_CUSTOM_LINE_LIMIT);
    // The comment is cut to the room the line leaves. For example, with the limit at L, a line of
    // L−10 characters keeps the first 10 characters of a 15-character comment.
    note.resize(static_cast<std::size_t>(MACRO_CUSTOM_LINE_LIMIT) - length);
  }
  // In the file the header comes first, then the pending synchronisation block, then the line.
  write_header_if_due(identity);
  if (MACRO_isRecord() && entry->sync_needed) {
    // The flag is cleared before the block is written, so a line that the synchronisation callback
    // writes itself does not start the block again. The block is also written only once per
    // recording, even if it fails.
    entry->sync_needed = false;
    synchronise(identity);
  }
  MACRO_log_printf("CUSTOM %d %s ! %s", identity, line, note.c_str());
}

// ---- Playing ----

bool MACRO_play_custom_line(const char *line, const char *comment) {
  // A null line is treated as empty, which split refuses.
  const std::string_view found = line != nullptr ? line : "";
  custom_line_s parsed;
  if (!split(found, &parsed)) {
    sync_error(text::UNEXPECTED, nullptr, text::EXPECT_LINE, found);
    return false;
  }
  switch (parsed.kind) {
  case PLAIN: return play_plain(parsed.rest, comment != nullptr ? comment : "", found);
  case HEADER: return play_header(parsed.rest, found);
  case SYNC_BEG: return play_sync_block(parsed.rest, found);
  case INIT_BEG: return play_stray_init(parsed.rest, found);
  // SYNC_END and INIT_END met here have no open block, so they fall into this case along with
  // OTHER.
  default:
    sync_error(text::UNEXPECTED, nullptr, text::EXPECT_LINE, found);
    return false;
  }
}

void kvui::macro::play_custom(MACRO_event_dispatch_s *) {
  std::string line;
  std::string comment;
  // When no line is left this returns silently, and the result of playing the line is not used.
  if (!take_line(&line, &comment))
    return;
  MACRO_play_custom_line(line.c_str(), comment.c_str());
}

bool MACRO_read_custom_line(std::int16_t identity, MACRO_custom_line_t *record) {
  const bool playing = MACRO__is_playback_running();
  // A store is found only when this identity's callback is the innermost one running and the
  // record is the one it was given.
  line_store_s *store = reading_store(identity, record);
  if (!playing || registered(identity) == nullptr || store == nullptr) {
    // A record that is not the caller's own has no room for a line.
    if (kvui::checking()) {
      // These reports appear only when checking is on. The call returns false either way.
      if (!playing)
        ERROR_internal(text::NOT_PLAYING);
      else if (registered(identity) == nullptr)
        ERROR_internal(kvui::format(text::CUSTOM_NOT_REGISTERED, identity).c_str());
      else
        ERROR_internal(kvui::format(text::NO_READ, identity).c_str());
    }
    return false;
  }
  std::string line, comment;
  custom_line_s next;
  // The next line must be a plain line naming this identity. Any other line has already been
  // consumed by take_line when the error is reported.
  if (take_line(&line, &comment) && split(line, &next) && next.kind == PLAIN) {
    std::int16_t named = -1;
    std::string_view after = next.rest;
    if (read_short(after, &named) && named == identity) {
      std::string_view text = trimmed(after);
      if (!check_length(text, &comment, line))
        return false;
      store->fill(entry_at(identity).playback_version, text, comment);
      return true;
    }
  }
  sync_error(kvui::format(text::EXPECT_OWN, identity), nullptr, text::EXPECT_LINE, line);
  // The caller's record is set to MACRO_CUSTOM_NO_LINE, so the line it held before does not stay
  // in place as the answer.
  store->empty(entry_at(identity).playback_version);
  return false;
}

// ---- The initialisation block ----

void MACRO_init_custom_dialog(std::int16_t identity) {
  entry_s *entry = registered(identity);
  if (kvui::checking()) {
    if (!module_initialised())
      ERROR_internal(kvui::format(text::NOT_UP_INIT, identity).c_str());
    if (entry == nullptr)
      ERROR_internal(kvui::format(text::INIT_NOT_REGISTERED, identity).c_str());
    else if (entry->initialization == nullptr)
      ERROR_internal(kvui::format(text::NO_INIT_CB, identity).c_str());
  }
  // An unregistered identity is always refused. A missing initialisation callback only skips the
  // call at the end; the block is still read and logged.
  if (entry == nullptr)
    return;
  line_store_s store;
  store.empty(entry->playback_version);
  bool empty_block = false;
  const bool playing = MACRO__is_playback_running();
  if (playing) {
    // The block is read as a small state machine. It starts with an optional HEADER, then
    // INIT_BEG, then either one plain line or INIT_END; a kind equal to the previous one is also
    // allowed. For example, HEADER 2, INIT_BEG 2, "CUSTOM 2 text" stops the loop with the store
    // filled.
    kind_t last = OTHER; // the start
    for (bool reading = true; reading;) {
      std::string line, comment;
      custom_line_s next;
      if (!take_line(&line, &comment) || !split(line, &next)) {
        sync_error(text::EXPECT_CUSTOM, nullptr, nullptr, line);
        return;
      }
      const bool allowed = next.kind == last || (last == OTHER && (next.kind == HEADER || next.kind == INIT_BEG)) ||
                           (last == HEADER && next.kind == INIT_BEG) ||
                           (last == INIT_BEG && (next.kind == PLAIN || next.kind == INIT_END));
      if (!allowed) {
        sync_error(text::INIT_PROCESS, text::UNEXPECTED, nullptr, line);
        return;
      }
      switch (next.kind) {
      case HEADER:
        if (!play_header(next.rest, line))
          return;
        break;
      case INIT_BEG: {
        std::int16_t named = -1;
        std::string_view after = next.rest;
        // INIT_BEG must name this dialog's identity. Any other identity is reported with an empty
        // what text.
        if (!read_short(after, &named) || named != identity) {
          sync_error("", nullptr, nullptr, line);
          return;
        }
        // By INIT_BEG the header must have been read, either in this block or earlier in the
        // playback.
        if (!header_read(identity))
          return;
        break;
      }
      case PLAIN:
        if (!fill_plain(identity, next.rest, line, comment, store))
          return;
        reading = false;
        break;
      case INIT_END:
        // INIT_END right after INIT_BEG is an empty block. It is already consumed, so the callback
        // is skipped and no end is expected.
        empty_block = true;
        reading = false;
        break;
      default:
        sync_error(text::INIT_PROCESS, text::UNEXPECTED, nullptr, line);
        return;
      }
      last = next.kind;
    }
  }
  // Any early return above, in playback, leaves the block unlogged and the callback uncalled.
  write_header_if_due(identity);
  MACRO_log_printf("CUSTOM INIT_BEG %hd", identity);
  if (!empty_block) {
    if (entry->initialization != nullptr)
      call_callback(identity, entry->initialization, store);
    // A missing INIT_END returns before "CUSTOM INIT_END" is logged.
    if (playing && !expect_end(INIT_END, text::UNEXPECTED))
      return;
  }
  MACRO_log_printf("CUSTOM INIT_END");
}

// ---- Reports ----

void MACRO_display_custom_error(std::int16_t identity, const char *what, const char *hint,
                                const char *expected, const char *found) {
  // Misuse is reported only when checking is on; the sync error below is shown in every case.
  if (kvui::checking()) {
    if (!MACRO__is_playback_running())
      ERROR_internal(text::NOT_PLAYING);
    else if (registered(identity) == nullptr)
      ERROR_internal(kvui::format(text::ERROR_NOT_REGISTERED, identity).c_str());
    else if (!is_reading(identity))
      ERROR_internal(kvui::format(text::NOT_RECEIVING, identity).c_str());
  }
  // The header is written first so that the log names the identity the error belongs to.
  write_header_if_due(identity);
  MACRO_sync_error(what, hint, expected, found);
}

bool MACRO_support_not_available(const char *message) {
  if (message != nullptr && std::strchr(message, '\n') != nullptr && kvui::checking())
    ERROR_internal(text::MESSAGE_FEED);
  const bool recording = MACRO_isRecord();
  const bool playing = MACRO__is_playback_running();
  // Outside recording and playback there is nothing to stop, so the answer is true.
  if (!recording && !playing)
    return true;
  std::string shown = message != nullptr ? message : text::UNSUPPORTED;
  // The message keeps only its first line; with no line break, find_first_of gives npos and the
  // whole text is kept.
  shown = shown.substr(0, shown.find_first_of("\r\n"));
  // Nobody answers a box in an unattended run: the playback goes on.
  if (playing && kvui::macro::is_unattended()) {
    ERROR_lprintf("%s: %s\n", text::PLAYBACK_TITLE, shown.c_str());
    return true;
  }
  const char *lines[] = {shown.c_str(), recording ? text::RECORD_QUESTION : text::PLAYBACK_QUESTION};
  MT_BUTTONS_t buttons{};
  buttons.present[0] = buttons.present[1] = 1;
  buttons.label[0] = "OK";
  buttons.label[1] = recording ? text::STOP_RECORD : text::STOP_PLAYBACK;
  buttons.response[0] = MT_RESPONSE_OK;
  buttons.response[1] = MT_RESPONSE_CANCEL;
  int answer = MT_RESPONSE_OK;
  if (recording) {
    answer = kvui::macro::show_box(text::RECORD_TITLE, lines, 2, WARNING_MB, &buttons);
  } else {
    // The user answers this box, not the macro.
    MACRO_pause_guard_s paused;
    answer = kvui::macro::show_box(text::PLAYBACK_TITLE, lines, 2, WARNING_MB, &buttons);
  }
  // Any answer other than MT_RESPONSE_OK counts as Stop: the recording or playback is aborted and
  // the caller gets false.
  if (answer == MT_RESPONSE_OK)
    return true;
  if (recording)
    MACRO_abort_record();
  else
    MACRO_abort_playback();
  return false;
}
