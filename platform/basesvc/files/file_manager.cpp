// The legacy file manager's units.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <unistd.h>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/cfi.h"
#include "basesvc/files/file_replace.h"
#include "basesvc/files/fm.h"
#include "basesvc/files/text_file.h"
#include "basesvc_internal.h"
#include "files/name_walk.h"
#include "files/new_files.h"

namespace fs = std::filesystem;

namespace {

// One open unit. The FILE is what reads and writes go through, except for a kept unit, whose lines
// go through its slot.
struct unit_s {
  std::FILE *file = nullptr;
  std::string name;      // the file the caller named (or the print file)
  bool replaces = false; // a new file that replaces the named one at close
  // Filled by CFI_begin_replacement for printer and write units. Its fd is the descriptor the FILE
  // is opened on, and close later renames or removes the new file through it.
  CFI_replacement_s replacement;
  int record_size = 0; // the longest line written; 0 for no limit
  bool scratch = false; // a scratch buffer: nothing to keep at close
  bool made_new = false; // made by the open: a failed close leaves nothing half-written
  int write_error = 0;   // why a line could not be written (errno), 0 when every one was
  bool kept = false;     // put in place at a signal that ends the process; its lines go through its place
};

// The units, keyed by number. next_unit starts at 1 and only grows, and nothing here lowers it, so
// a closed unit's number is not handed out again. next_print counts the print files' names.
struct files_s {
  std::map<int, unit_s> units;
  int next_unit = 1;
  int next_print = 1;
  std::string last_failure; // why the last open or close failed
};

// Allocated once and never freed. Every entry point shares this one table.
files_s &files() {
  static auto *all = new files_s;
  return *all;
}

// A spec must be non-null, non-empty and at most FM_MAX_SPEC bytes long; one of exactly
// FM_MAX_SPEC bytes passes.
bool valid_spec(const char *spec) {
  return spec != nullptr && *spec != '\0' && std::strlen(spec) <= static_cast<std::size_t>(FM_MAX_SPEC);
}

// The spool variable wins when it is set and non-empty; otherwise a kvui-spool folder under the
// temporary directory is used.
std::string spool_directory() {
  const char *named = ENV_translate_variable(FM_PRINT_SPOOL_VARIABLE);
  if (named != nullptr && *named != '\0')
    return named;
  std::error_code error;
  return (fs::temp_directory_path(error) / "kvui-spool").string();
}

// Logs the reason, keeps it for FM_ask_last_failure and hands back the status, so callers can
// write return fail(...).
int fail(files_s &f, int status, std::string why) {
  ERROR_lprintf("File manager: %s\n", basesvc::printable(why, 600).c_str());
  f.last_failure = std::move(why);
  return status;
}

// A new print file's name in the spool directory, or empty with the reason.
std::string print_file(files_s &f, std::string *why) {
  const std::string directory = spool_directory();
  std::error_code error;
  fs::create_directories(directory, error);
  if (!fs::is_directory(directory, error)) {
    *why = "the print spool " + basesvc::printable(directory) + " is not a directory";
    return {};
  }
  // Counts up from the last number until a name that does not exist turns up, for example
  // print-4242-3.txt when pid 4242's numbers 1 and 2 are taken. The counter stays at the number
  // returned.
  for (;; ++f.next_print) {
    std::string name = directory + "/print-" + std::to_string(::getpid()) + "-" +
                       std::to_string(f.next_print) + ".txt";
    if (!fs::exists(name, error))
      return name;
  }
}

int add_unit(files_s &f, unit_s unit) {
  const int number = f.next_unit++;
  f.units.emplace(number, std::move(unit));
  return number;
}

int open_for_reading(files_s &f, unit_s unit) {
  int fd = -1;
  std::string why;
  if (CFI_open_regular_file(unit.name.c_str(), CFI_TEXT_SIZE_MAX, &fd, &why) != 0)
    return fail(f, FM_ERR_OPEN, why);
  // On failure the FILE never took the descriptor, so it is closed by hand.
  unit.file = ::fdopen(fd, "r");
  if (unit.file == nullptr) {
    ::close(fd);
    return fail(f, FM_ERR_OPEN, std::strerror(errno));
  }
  return add_unit(f, std::move(unit));
}

// Appends to a regular file (made when missing), never waiting on a pipe
// or device, and reached as a save reaches the file it replaces.
int open_for_appending(files_s &f, unit_s unit) {
  std::string why;
  const int fd = basesvc::open_for_appending(unit.name.c_str(), 0666, &why);
  const std::string shown = "\"" + basesvc::printable(unit.name) + "\"";
  if (fd < 0)
    return fail(f, FM_ERR_OPEN, shown + " cannot be opened: " + why);
  // Appending mode: every write lands at the end, whatever position a seek leaves.
  unit.file = ::fdopen(fd, "a");
  if (unit.file == nullptr) {
    ::close(fd);
    return fail(f, FM_ERR_OPEN, shown + " cannot be opened: " + std::strerror(errno));
  }
  return add_unit(f, std::move(unit));
}

// A new file that replaces the named one (through its links) when closed.
int open_for_replacing(files_s &f, unit_s unit) {
  std::string why;
  if (CFI_begin_replacement(unit.name.c_str(), &unit.replacement, &why) != 0)
    return fail(f, FM_ERR_OPEN, why);
  unit.file = ::fdopen(unit.replacement.fd, "w");
  if (unit.file == nullptr) {
    const int error = errno;
    // Passing false makes the abandon close the new file's descriptor itself and remove the new
    // file.
    CFI_abandon_replacement(&unit.replacement, false);
    return fail(f, FM_ERR_OPEN, unit.name + " could not be saved: " + std::strerror(error));
  }
  // Set only once the FILE exists, so fm1400 finishes the rename only for a fully opened
  // replacement.
  unit.replaces = true;
  return add_unit(f, std::move(unit));
}

// A file made new: never one that stands there already, nor through a link.
int open_new(files_s &f, unit_s unit) {
  // O_EXCL with O_NOFOLLOW fails on any name already there, a dangling link included. EEXIST maps
  // to FM_ERR_EXISTS; every other errno maps to FM_ERR_OPEN.
  const int fd = ::open(unit.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  const std::string shown = "\"" + basesvc::printable(unit.name) + "\"";
  if (fd < 0) {
    const int error = errno;
    fail(f, error == EEXIST ? FM_ERR_EXISTS : FM_ERR_OPEN, shown + " cannot be made: " + std::strerror(error));
    return error == EEXIST ? FM_ERR_EXISTS : FM_ERR_OPEN;
  }
  unit.file = ::fdopen(fd, "w");
  if (unit.file == nullptr) {
    const int error = errno;
    ::close(fd);
    ::unlink(unit.name.c_str());
    return fail(f, FM_ERR_OPEN, shown + " cannot be made: " + std::strerror(error));
  }
  // Lets a failed close remove the file, since nothing stood there before.
  unit.made_new = true;
  return add_unit(f, std::move(unit));
}

// A scratch buffer: a file of the temporary directory without a name, so
// that nothing else can reach it and it is gone once closed.
int open_scratch(files_s &f, unit_s unit) {
  const char *directory = CFI_ask_temporary_directory();
  if (directory == nullptr)
    return fail(f, FM_ERR_OPEN, "a scratch buffer cannot be made: there is no temporary directory");
  // O_TMPFILE gives a file with no name at all. The mkostemp fallback names a file and unlinks it
  // at once, to the same end.
  int fd = ::open(directory, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A file system without unnamed files: a new name, removed at once.
    std::string name = std::string(directory) + "/kvui-scratch-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
      ::unlink(name.c_str());
  }
  if (fd < 0)
    return fail(f, FM_ERR_OPEN, std::string("a scratch buffer cannot be made: ") + std::strerror(errno));
  // w+ so the buffer can be written, rewound with fm1320 and read back.
  unit.file = ::fdopen(fd, "w+");
  if (unit.file == nullptr) {
    ::close(fd);
    return fail(f, FM_ERR_OPEN, std::string("a scratch buffer cannot be made: ") + std::strerror(errno));
  }
  // Scratch units report an empty name through FM_ask_unit_file.
  unit.name = "";
  unit.scratch = true;
  return add_unit(f, std::move(unit));
}

// The pointer is into the map. It stays valid while other units are added and dies when fm1400
// erases this unit.
unit_s *find(int unit) {
  auto found = files().units.find(unit);
  return found != files().units.end() ? &found->second : nullptr;
}

} // namespace

// Opens a unit and returns its number, or an FM_ERR status. The third argument is ignored.
// last_failure is cleared first, so name and access errors, which return without fail, leave it
// empty.
int fm1010(const char *spec, int access, int) {
  files_s &f = files();
  f.last_failure.clear();
  unit_s unit;
  if (access == FM_ACCESS_PRINTER) {
    std::string why;
    unit.name = print_file(f, &why);
    if (unit.name.empty())
      return fail(f, FM_ERR_OPEN, why);
    // Written beside its name and renamed at close, as every file is.
    return open_for_replacing(f, std::move(unit));
  }
  // A scratch buffer ignores spec entirely.
  if (access == FM_ACCESS_SCRATCH)
    return open_scratch(f, std::move(unit));
  if (!valid_spec(spec))
    return FM_ERR_NAME;
  unit.name = spec;
  switch (access) {
  case FM_ACCESS_READ:
    return open_for_reading(f, std::move(unit));
  case FM_ACCESS_APPEND:
    return open_for_appending(f, std::move(unit));
  case FM_ACCESS_WRITE:
    return open_for_replacing(f, std::move(unit));
  case FM_ACCESS_NEW:
    return open_new(f, std::move(unit));
  default:
    return FM_ERR_ACCESS;
  }
}

// fgets reads at most size-1 bytes, so a longer line comes back in pieces. With size 5 and the
// line "abcdef", the first call gives "abcd" and the next "ef". Only the last piece had a newline
// to strip.
int fm1110(int unit, char *buffer, int size) {
  unit_s *u = find(unit);
  if (u == nullptr)
    return FM_ERR_UNIT;
  if (buffer == nullptr || size < 2)
    return FM_ERR_NAME;
  if (std::fgets(buffer, size, u->file) == nullptr)
    return FM_ERR_END;
  const std::size_t length = std::strlen(buffer);
  if (length > 0 && buffer[length - 1] == '\n')
    buffer[length - 1] = '\0';
  return FM_OK;
}

int fm1210(int unit, const char *line) {
  unit_s *u = find(unit);
  if (u == nullptr)
    return FM_ERR_UNIT;
  // The limit counts bytes without the newline: with record_size 80, an 80-byte line passes and an
  // 81-byte one is refused. A null line is written as an empty line.
  if (u->record_size > 0 && line != nullptr && std::strlen(line) > static_cast<std::size_t>(u->record_size))
    return FM_ERR_RECORD;
  const bool written = u->kept ? basesvc::gather_line(u->replacement.slot, line != nullptr ? line : "")
                               : std::fputs(line != nullptr ? line : "", u->file) >= 0 &&
                                     std::fputc('\n', u->file) != EOF;
  if (!written) {
    // Remembered so that fm1400 refuses to keep the file even when later lines succeed.
    u->write_error = errno;
    return fail(files(), FM_ERR_WRITE,
                "\"" + basesvc::printable(u->name) + "\" cannot be written: " + std::strerror(errno));
  }
  return FM_OK;
}

// Closes a unit. Disposition 1 discards the file. Listings are tried first, and a listing that
// close_listing accepts never reaches the table.
int fm1400(int unit, int disposition) {
  if (basesvc::close_listing(unit))
    return FM_OK;
  files_s &f = files();
  auto found = f.units.find(unit);
  if (found == f.units.end())
    return FM_ERR_UNIT;
  unit_s u = std::move(found->second);
  // The unit leaves the table before anything can fail, so its number is no longer open whatever
  // the outcome.
  f.units.erase(found);
  if (u.scratch)
    return std::fclose(u.file) == 0 ? FM_OK : FM_ERR_CLOSE;
  // A kept file is the ending work's too until it is in place or gone:
  // its descriptor is closed only with its place held.
  basesvc::signals_held_s held;
  if (u.kept && !basesvc::hold_replacement(&u.replacement))
    return fail(f, FM_ERR_CLOSE, u.name + " could not be saved: the session is ending");
  // Unless discarding, the lines gathered for a kept unit are written now. A failure here counts
  // only when no earlier write error is already recorded.
  if (u.kept && disposition != 1 && !basesvc::write_gathered(u.replacement.slot) && u.write_error == 0)
    u.write_error = errno;
  // errno is captured right after flush and fsync, before fclose can overwrite it.
  bool ok = std::fflush(u.file) == 0 && ::fsync(::fileno(u.file)) == 0;
  int error = errno;
  // A line that could not be written leaves a gap: such a file is never
  // kept, even when the rest reaches the disk.
  if (ok && u.write_error != 0) {
    ok = false;
    error = u.write_error;
  }
  // fclose runs even when the flush failed, so the FILE and its descriptor are always released.
  ok = std::fclose(u.file) == 0 && ok;
  if (u.replaces) {
    if (disposition == 1 || !ok) {
      // closed is true because fclose has already closed the new file's descriptor. On a discard
      // with no failure, the abandon still removes the new file and FM_OK is returned.
      CFI_abandon_replacement(&u.replacement, true);
      if (!ok)
        return fail(f, FM_ERR_CLOSE, u.name + " could not be saved: " + std::strerror(error));
      return FM_OK;
    }
    std::string why;
    if (CFI_finish_replacement(&u.replacement, true, &why) != 0)
      return fail(f, FM_ERR_CLOSE, why);
    return FM_OK;
  }
  // For append and new units, disposition 1 removes the named file, even one that existed before
  // an append. A failed close removes only a file this open made.
  if (disposition == 1 || (!ok && u.made_new))
    std::remove(u.name.c_str());
  return ok ? FM_OK : fail(f, FM_ERR_CLOSE, "\"" + basesvc::printable(u.name) + "\" cannot be written: " + std::strerror(error));
}

// Returns 0 when the name exists (symlink_status counts a dangling link), and 1 when it is free
// and its folder exists or it has no folder part. Otherwise it returns FM_ERR_OPEN: "out/a.txt"
// with no "out" gives FM_ERR_OPEN.
int fm1500(const char *spec) {
  if (!valid_spec(spec))
    return FM_ERR_NAME;
  std::error_code error;
  if (fs::exists(fs::symlink_status(spec, error)))
    return 0;
  const fs::path parent = fs::path(spec).parent_path();
  return parent.empty() || fs::is_directory(parent, error) ? 1 : FM_ERR_OPEN;
}

// Copies the last component after either slash kind: "dir/sub\x.txt" gives "x.txt". The output
// must hold the name plus its NUL, so a 5-byte name needs size 6. A trailing slash leaves an empty
// name and FM_ERR_NAME. out is emptied before any check that can fail after it.
int fm1861(const char *spec, char *out, int size) {
  if (out == nullptr || size <= 0)
    return FM_ERR_NAME;
  out[0] = '\0';
  if (!valid_spec(spec))
    return FM_ERR_NAME;
  const std::string_view whole(spec);
  const std::size_t cut = whole.find_last_of("/\\");
  const std::string_view name = cut == std::string_view::npos ? whole : whole.substr(cut + 1);
  if (name.empty() || name.size() >= static_cast<std::size_t>(size))
    return FM_ERR_NAME;
  std::memcpy(out, name.data(), name.size());
  out[name.size()] = '\0';
  return FM_OK;
}

int fm1320(int unit) {
  unit_s *u = find(unit);
  if (u == nullptr)
    return FM_ERR_UNIT;
  // A kept unit's lines are rewound in its slot, under the same hold that fm1400 and keeping use.
  if (u->kept) {
    // Lines written again from the first: a signal keeps only those.
    basesvc::signals_held_s held;
    if (!basesvc::hold_replacement(&u->replacement))
      return FM_ERR_OPEN;
    const bool rewound = basesvc::rewind_kept_file(u->replacement.slot);
    basesvc::release_replacement(&u->replacement);
    return rewound ? FM_OK : FM_ERR_OPEN;
  }
  if (std::fseek(u->file, 0, SEEK_SET) != 0)
    return FM_ERR_OPEN;
  return FM_OK;
}

// Only a replacing unit with a slot can be kept. Keeping twice just returns FM_OK. Afterwards,
// fm1210 writes go through gather_line.
int FM_keep_when_interrupted(int unit) {
  unit_s *u = find(unit);
  if (u == nullptr)
    return FM_ERR_UNIT;
  if (!u->replaces || u->replacement.slot == nullptr)
    return FM_ERR_ACCESS;
  if (u->kept)
    return FM_OK;
  // The flush makes the descriptor's offset count every line written so far.
  if (std::fflush(u->file) != 0)
    return FM_ERR_WRITE;
  // A failed lseek gives -1, which is passed on as 0 bytes.
  const off_t written = ::lseek(::fileno(u->file), 0, SEEK_CUR);
  basesvc::signals_held_s held;
  if (!basesvc::hold_replacement(&u->replacement))
    return FM_ERR_WRITE;
  u->kept = basesvc::keep_new_file(u->replacement.slot, written > 0 ? written : 0, u->write_error != 0);
  basesvc::release_replacement(&u->replacement);
  return u->kept ? FM_OK : FM_ERR_ACCESS;
}

int fm1441(int unit, int setting, int value) {
  unit_s *u = find(unit);
  if (u == nullptr)
    return FM_ERR_UNIT;
  // Only the record size can be set, and only to 1 or more. The "no limit" value 0 cannot be
  // restored here.
  if (setting != FM_SET_RECORD_SIZE || value < 1)
    return FM_ERR_ACCESS;
  u->record_size = value;
  return FM_OK;
}

// Only units in the table count; the listings that fm1400 closes are not looked up.
int fm1420(int unit) { return find(unit) != nullptr ? FM_OK : FM_ERR_UNIT; }

// Joins with one slash unless the directory is empty or already ends in one: "/tmp" and "a.txt"
// give "/tmp/a.txt", 10 bytes, which needs size 11 and must fit FM_MAX_SPEC.
int fm1860(const char *directory, const char *name, char *out, int size) {
  if (out == nullptr || size <= 0)
    return FM_ERR_NAME;
  out[0] = '\0';
  if (directory == nullptr || name == nullptr || *name == '\0')
    return FM_ERR_NAME;
  std::string joined = directory;
  if (!joined.empty() && joined.back() != '/')
    joined += '/';
  joined += name;
  if (joined.size() >= static_cast<std::size_t>(size) ||
      joined.size() > static_cast<std::size_t>(FM_MAX_SPEC))
    return FM_ERR_NAME;
  std::memcpy(out, joined.c_str(), joined.size() + 1);
  return FM_OK;
}

// Statuses not listed here get the fixed unknown text.
const char *fm1930(int status) {
  switch (status) {
  case FM_OK:
    return "No error";
  case FM_ERR_NAME:
    return "Invalid file name";
  case FM_ERR_OPEN:
    return "File could not be opened";
  case FM_ERR_ACCESS:
    return "Invalid access code";
  case FM_ERR_UNIT:
    return "File is not open";
  case FM_ERR_WRITE:
    return "Write error";
  case FM_ERR_CLOSE:
    return "File could not be closed";
  case FM_ERR_END:
    return "End of file";
  case FM_ERR_RECORD:
    return "Line longer than the record size";
  case FM_ERR_EXISTS:
    return "File already exists";
  default:
    return "Unknown file manager status";
  }
}

// getline allocates a line of any length, which the caller releases with free. It returns null for
// an unknown unit, at the end of the file or on a read error.
char *CFI_read_line(int unit) {
  unit_s *u = find(unit);
  if (u == nullptr)
    return nullptr;
  char *line = nullptr;
  std::size_t capacity = 0;
  const ssize_t length = ::getline(&line, &capacity, u->file);
  if (length < 0) {
    std::free(line);
    return nullptr;
  }
  if (length > 0 && line[length - 1] == '\n')
    line[length - 1] = '\0';
  return line;
}

int FM_ask_unit_count() { return static_cast<int>(files().units.size()); }

// The pointer stays good until the next failure or fm1010 changes the string.
const char *FM_ask_last_failure() { return files().last_failure.c_str(); }

// Empty for scratch buffers and unknown units. A printer unit gives its spool file's name.
const char *FM_ask_unit_file(int unit) {
  const unit_s *u = find(unit);
  return u != nullptr ? u->name.c_str() : "";
}

// Closes every unit without keeping anything. Replacements are abandoned, which removes their new
// files. next_unit and next_print keep counting.
void FM__reset_for_tests() {
  basesvc::reset_listings();
  files_s &f = files();
  basesvc::signals_held_s held;
  for (auto &[number, unit] : f.units) {
    // A kept unit is held first, as fm1400 does, before its descriptor closes.
    if (unit.kept)
      basesvc::hold_replacement(&unit.replacement);
    std::fclose(unit.file);
    if (unit.replaces)
      CFI_abandon_replacement(&unit.replacement, true);
  }
  f.units.clear();
  f.last_failure.clear();
}
