// Selection diagnostics: the trace file and the printers of selected-object
// records, selection lists and filters.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <kvui/sel_ball.h>

#include "basesvc/errors/error.h"
#include "seli/pick/ball/print_address.h"
#include "modeldoc/model/model.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

// Bounds each formatted text in both() and SEL__log: vsnprintf cuts a longer text to 511
// characters plus the terminator, so long lines are truncated rather than overrun.
constexpr std::size_t TRACE_TEXT_MAX = 512;
constexpr const char *TRACE_NAME = "select.trace";
// The highest bit number print_bits reports for each set. Bit n is read from word n / 32, so these
// reach words 0 to 7 of the type set and words 0 to 2 of the class and subtype sets.
constexpr int TYPES_MAX = 249, CLASSES_MAX = 69, SUBTYPES_MAX = 79;
constexpr int NUMBERS_PER_LINE = 10;
constexpr int TAGS_PER_LINE = 4;


// The trace file sits beside the system log: made anew (owner-only, never
// through a link) on first use and kept open for the process; a file that
// could not be opened is tried again at the next text.
std::FILE *trace_file() {
  // Stays null until an open succeeds, so a failed open is tried again on the next call.
  static std::FILE *file = nullptr;
  if (file != nullptr)
    return file;
  // The trace goes into the directory of the system log. With no log, or a log name with no slash,
  // it goes into the current directory. For example, "logs/run.log" gives "logs/select.trace".
  std::string path = ERROR_ask_system_log() != nullptr ? ERROR_ask_system_log() : "";
  const auto slash = path.rfind('/');
  path = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + TRACE_NAME;
  // O_TRUNC empties the file left by an earlier process on first use. O_NOFOLLOW makes the open
  // fail when the last path component is a symbolic link. O_CLOEXEC keeps the descriptor from
  // passing to programs started with exec.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return nullptr;
  // If fdopen fails, the descriptor is closed so it is not leaked. The static stays null, so the
  // next call reopens the file, truncating it again.
  file = ::fdopen(fd, "w");
  if (file == nullptr)
    ::close(fd);
  return file;
}

// A line to the system log and to standard output.
void both(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Formats once into a fixed buffer, then writes the same text, with a newline added, to the system
// log and to standard output.
void both(const char *format, ...) {
  char text[TRACE_TEXT_MAX];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ERROR_lprintf("%s\n", text);
  std::printf("%s\n", text);
}

// Lists the numbers of the set bits from 1 to `last`, where bit n is bit n % 32 of words[n / 32].
// The numbers are written ten to a line, each followed by ", ". For example, words[0] == 0x6
// prints "1, 2, ".
void print_bits(const char *heading, const std::uint32_t *words, int last) {
  both("%s", heading);
  std::string line;
  int on_line = 0;
  // The loop starts at 1, so bit 0 of the first word is never reported.
  for (int bit = 1; bit <= last; ++bit) {
    if (((words[bit / 32] >> (bit % 32)) & 1u) == 0)
      continue;
    line += std::to_string(bit) + ", ";
    if (++on_line == NUMBERS_PER_LINE) {
      both("%s", line.c_str());
      line.clear();
      on_line = 0;
    }
  }
  // Writes the last partial line; nothing is written when no bit was set.
  if (!line.empty())
    both("%s", line.c_str());
}

} // namespace

// The trace file is opened before `format` is checked, so even a null format creates the file. No
// newline is added, and each text is flushed at once so it reaches the file without waiting for
// the buffer to fill.
void SEL__log(const char *format, ...) {
  std::FILE *file = trace_file();
  if (file == nullptr || format == nullptr)
    return;
  char text[TRACE_TEXT_MAX];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fputs(text, file);
  std::fflush(file);
}

void SEL__print_sel_obj(const SEL_selected_object_s *r, const char *title) {
  if (title != nullptr)
    both("%s (%s)", title, SEL__address_text(r).text);
  else
    both("SEL__print_sel_obj(%s)", SEL__address_text(r).text);
  // The header with the record's address is printed even for a null record. The fields are printed
  // only when there is a record with a nonzero tag.
  if (r == nullptr || r->eid == 0)
    return;
  // The class name is asked for only when the object is alive.
  if (OM_is_object_alive(r->eid))
    both("Tag %u represents object %s (%s)", r->eid, SEL__address_text(r).text,
         OM_ask_user_class_name(r->eid));
  else
    both("Tag %u is invalid", r->eid);
  both("appl_data %s; eid %u; flags %d; type %d; subtype %d; omtype %d", SEL__address_text(r->appl_data).text, r->eid, r->flags,
       r->type, r->subtype, r->omtype);
  both("distanceSquared %g; abspoint { %g, %g, %g }; view %d", r->distanceSquared, r->abspoint[0],
       r->abspoint[1], r->abspoint[2], r->view);
  both("int_flag %d; tool_data %s, point { %g, %g, %g }", r->int_flag, SEL__address_text(r->tool_data).text, r->point[0],
       r->point[1], r->point[2]);
}

void SEL__print_sel_list(const SEL_list_s *list, const char *file, int line, const char *title,
                         bool detail) {
  // `file` and `line` are supplied by the caller. A null file name prints as empty.
  both("SEL_LIST:: Line %d of %s", line, file != nullptr ? file : "");
  if (title != nullptr)
    both("%s (%s)", title, SEL__address_text(list).text);
  else
    both("SEL__print_sel_list(%s)", SEL__address_text(list).text);
  if (list == nullptr)
    return;
  both("objs %s; numAllocated %d, numObjects %d, nextSlot %d", SEL__address_text(list->objs).text,
       list->numalloc, list->num_objs, list->next_slot);
  if (list->objs == nullptr)
    return;
  // Reads at most numalloc entries even when next_slot is larger. For example, numalloc 8 and
  // next_slot 10 print entries 0 to 7.
  const int slots = list->next_slot < list->numalloc ? list->next_slot : list->numalloc;
  std::string row;
  for (int i = 0; i < slots; ++i) {
    // In detail mode, each entry is printed in full under "Entry i:". Otherwise, compact "index:
    // tag" cells are collected four to a row.
    if (detail) {
      const std::string entry = "Entry " + std::to_string(i) + ":";
      SEL__print_sel_obj(&list->objs[i], entry.c_str());
      continue;
    }
    char cell[32];
    // The index is right-aligned in 3 columns and the tag left-aligned in 12. The 32-byte cell is
    // ample for both.
    std::snprintf(cell, sizeof cell, "%3d: %-12u ", i, list->objs[i].eid);
    row += cell;
    // A row is written after every fourth entry, and any remainder is written after the loop.
    if ((i + 1) % TAGS_PER_LINE == 0) {
      both("%s", row.c_str());
      row.clear();
    }
  }
  if (!row.empty())
    both("%s", row.c_str());
}

void SEL__print_filter(const SEL_filter_s *filter) {
  both("Filter structure - &%s", SEL__address_text(filter).text);
  if (filter == nullptr)
    return;
  print_bits("Selectable types include:-", filter->types, TYPES_MAX);
  print_bits("\nSelectable classes include:-", filter->classes, CLASSES_MAX);
  print_bits("\nSelectable subtypes include:-", filter->subtypes, SUBTYPES_MAX);
}
