// High-quality bitmaps by name: one index, built at the first request, of
// every bitmap file and archived bitmap in the search places; each request
// answers one bitmap's bytes. Archives stay open while locked (a burst of
// requests) and close when the event loop is next idle.
#include <kvui/kvui_bitmap.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unistd.h>
#include <vector>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/session/mach.h"
#include "basesvc/memory/sm.h"
#include "basesvc/files/text_file.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/toolkit/bitmaps/bitmaps_internal.h"
#include <kvui/evt.h>

namespace fs = std::filesystem;

namespace {

constexpr const char *FOUND_LINE = "Found %d bitmaps in %.2f seconds\n";
constexpr const char *OPEN_ARCHIVE_FAILED = "[read_archive] failed to open archive file '%s'\n";
constexpr const char *REOPEN_ARCHIVE_FAILED =
    "[read_bitmap_from_archive] failed to open archive file for %s (archive = %s)\n";
constexpr const char *STAT_FAILED = "[read_bitmap_file] failed to stat bitmap file %s\n";
constexpr const char *OPEN_FILE_FAILED = "[read_bitmap_file] failed to open bitmap file %s\n";
constexpr const char *READ_FILE_FAILED = "[read_bitmap_file] failed to read bitmap file %s\n";
constexpr const char *OUTSIDE_LINE =
    "[read_bitmap_file] bitmap path %s lies outside the bitmap search places and is not read\n";
constexpr std::size_t INITIAL_SLOTS = 512;
// An archive's offsets are 32-bit: no archive is larger.
constexpr std::size_t ARCHIVE_MAX_SIZE = std::numeric_limits<std::int32_t>::max();

struct file_closer {
  void operator()(std::FILE *file) const { std::fclose(file); }
};

struct source_s {
  std::string path;
  std::unique_ptr<std::FILE, file_closer> handle;
  bool archive = false;
};

// Entries of single files carry zeros in the archive fields.
struct entry_s {
  std::int32_t data_offset = 0;
  std::int32_t compressed_length = 0;
  std::int32_t uncompressed_length = 0;
  std::int32_t source = 0;
};

// The variables that name the search places, in search order.
constexpr const char *PLACE_VARIABLES[] = {KVUI_BITMAP_PATH_VARIABLE, KVUI_APPLICATION_DIR_VARIABLE,
                                           KVUI_ROOT_DIR_VARIABLE};
constexpr std::size_t PLACE_COUNT = std::size(PLACE_VARIABLES);
using place_settings_t = std::array<std::string, PLACE_COUNT>;

struct state_s {
  std::vector<source_s> sources;
  std::unordered_map<std::string, entry_s> index;
  bool locked = false;
  bool indexed = false;
  place_settings_t indexed_settings; // the variables' values the index was built from
};
state_s s;
const kvui::session_registration reg{"high-quality bitmaps", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// ---- Search places ----
std::vector<fs::path> search_places() {
  std::vector<fs::path> places;
  auto add = [&places](const char *variable, const char *below) {
    const char *value = ENV_translate_variable(variable);
    if (value == nullptr || *value == '\0')
      return;
    fs::path place(value);
    if (below != nullptr)
      place /= below;
    places.push_back(std::move(place));
  };
  add(PLACE_VARIABLES[0], nullptr);
  add(PLACE_VARIABLES[1], nullptr);
  add(PLACE_VARIABLES[2], KVUI_ROOT_BITMAP_DIR);
  return places;
}

// Whether the search places are still those the index was built from: the
// index follows the search path when the session changes it.
bool index_is_current() {
  if (!s.indexed)
    return false;
  for (std::size_t i = 0; i < PLACE_COUNT; ++i) {
    const char *value = ENV_translate_variable(PLACE_VARIABLES[i]);
    if (s.indexed_settings[i] != (value != nullptr ? value : ""))
      return false;
  }
  return true;
}

place_settings_t place_settings() {
  place_settings_t settings;
  for (std::size_t i = 0; i < PLACE_COUNT; ++i)
    if (const char *value = ENV_translate_variable(PLACE_VARIABLES[i]))
      settings[i] = value;
  return settings;
}

bool has_extension(const fs::path &path, const char *extension) { return path.extension() == extension; }

// The regular files of a directory with the extension, sorted so that the
// index does not depend on the order the file system lists them in.
std::vector<fs::path> files_with(const fs::path &directory, const char *extension) {
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error) && has_extension(it->path(), extension))
      found.push_back(it->path());
  std::sort(found.begin(), found.end());
  return found;
}

// An archive opened through the file layer: a regular file only, never
// waiting on a pipe or a device; null when it cannot be opened.
std::FILE *open_archive(const std::string &path) {
  int fd = -1;
  std::string why;
  if (CFI_open_regular_file(path.c_str(), ARCHIVE_MAX_SIZE, &fd, &why) != 0)
    return nullptr;
  std::FILE *file = ::fdopen(fd, "rb");
  if (file == nullptr)
    ::close(fd);
  return file;
}

int add_source(std::string path, bool archive) {
  s.sources.push_back({std::move(path), nullptr, archive});
  return static_cast<int>(s.sources.size()) - 1;
}

// The first source to register a name keeps it.
void register_name(const std::string &name, const entry_s &entry) { s.index.try_emplace(name, entry); }

void index_archive(const fs::path &path) {
  const int source = add_source(path.string(), true);
  std::unique_ptr<std::FILE, file_closer> file(open_archive(path.string()));
  if (file == nullptr) {
    ERROR_lprintf(OPEN_ARCHIVE_FAILED, path.c_str());
    return;
  }
  std::vector<kvui::bitmaps::archive_row_s> rows;
  if (!kvui::bitmaps::read_archive_index(file.get(), path.c_str(), rows))
    return;
  for (const auto &row : rows)
    register_name(row.name, {row.data_offset, row.compressed_length, row.uncompressed_length, source});
}

void build_index() {
  const MACH_conversion_t saved = MACH_set_conversion(MACH_INDEPENDENT_TO_LOCAL);
  kvui::on_exit restore([saved] { MACH_set_conversion(saved); });
  const auto start = std::chrono::steady_clock::now();
  s.sources.clear();
  s.index.clear();
  s.indexed_settings = place_settings();
  s.index.reserve(INITIAL_SLOTS);
  const std::vector<fs::path> places = search_places();
  // Files first: a name found as a file is taken from the file.
  for (const fs::path &place : places) {
    std::error_code error;
    if (!fs::is_directory(place, error))
      continue;
    const int source = add_source(place.string(), false);
    for (const fs::path &file : files_with(place, KVUI_BITMAP_EXTENSION))
      register_name(file.stem().string(), {0, 0, 0, source});
  }
  for (const fs::path &place : places)
    for (const fs::path &archive : files_with(place, KVUI_BITMAP_ARCHIVE_EXTENSION))
      index_archive(archive);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  ERROR_lprintf(FOUND_LINE, static_cast<int>(s.index.size()), elapsed.count());
  s.indexed = true;
}

void close_archives() {
  for (source_s &source : s.sources)
    if (source.archive)
      source.handle.reset();
}

bool idle_close(void *) {
  KVUI_lock_bitmap_archives(false);
  return true;
}

// ---- Reading ----
bool hand_over(const std::vector<unsigned char> &data, int *length, unsigned char **bytes) {
  auto *block = static_cast<unsigned char *>(SM_alloc_persistent(std::max<std::size_t>(data.size(), 1)));
  if (!data.empty())
    std::memcpy(block, data.data(), data.size());
  *bytes = block;
  *length = static_cast<int>(data.size());
  return true;
}

bool read_whole_file(const fs::path &path, std::vector<unsigned char> &data) {
  std::string bytes, why;
  switch (CFI_read_whole_file(path.c_str(), KVUI_BITMAP_MAX_SIZE, &bytes, &why)) {
  case 0:
    data.assign(bytes.begin(), bytes.end());
    return true;
  case CFI_ERR_CANNOT_OPEN:
    ERROR_lprintf(OPEN_FILE_FAILED, path.c_str());
    return false;
  case CFI_ERR_CANNOT_READ:
    ERROR_lprintf(READ_FILE_FAILED, path.c_str());
    return false;
  default: // not a regular file, or too large
    ERROR_lprintf(STAT_FAILED, path.c_str());
    return false;
  }
}

// "$NAME" and "${NAME}" replaced by the variable's value (empty when unset).
std::string expand_environment(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') {
      out += text[i];
      continue;
    }
    std::size_t begin = i + 1, end = begin;
    const bool braced = begin < text.size() && text[begin] == '{';
    if (braced) {
      end = text.find('}', begin + 1);
      if (end == std::string_view::npos) {
        out += text.substr(i);
        break;
      }
      ++begin;
    } else {
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
    }
    const std::string name(text.substr(begin, end - begin));
    if (const char *value = name.empty() ? nullptr : ENV_translate_variable(name.c_str()))
      out += value;
    i = braced ? end : end - 1;
  }
  return out;
}

bool inside(const fs::path &file, const fs::path &place) {
  std::error_code error;
  const fs::path root = fs::weakly_canonical(place, error);
  if (error)
    return false;
  const auto [root_end, file_it] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return root_end == root.end() && file_it != file.end();
}

// A name with a directory part is read only where it resolves inside one
// of the search places: names come from menu and toolbar files, which must
// not reach any other file.
bool read_path_name(const char *name, std::vector<unsigned char> &data) {
  std::string text = expand_environment(name);
  std::replace(text.begin(), text.end(), '\\', '/');
  const fs::path given(text);
  std::error_code error;
  for (const fs::path &place : search_places()) {
    const fs::path candidate = fs::weakly_canonical(given.is_absolute() ? given : place / given, error);
    if (error || !inside(candidate, place))
      continue;
    if (fs::is_regular_file(candidate, error))
      return read_whole_file(candidate, data);
  }
  ERROR_lprintf(OUTSIDE_LINE, name);
  return false;
}

bool read_from_archive(const std::string &name, const entry_s &entry, std::vector<unsigned char> &data) {
  source_s &source = s.sources[static_cast<std::size_t>(entry.source)];
  if (source.handle == nullptr) {
    source.handle.reset(open_archive(source.path));
    if (source.handle == nullptr) {
      ERROR_lprintf(REOPEN_ARCHIVE_FAILED, name.c_str(), source.path.c_str());
      return false;
    }
  }
  const kvui::bitmaps::archive_row_s row{name, entry.data_offset, entry.compressed_length,
                                        entry.uncompressed_length};
  const bool read = kvui::bitmaps::read_archive_bitmap(source.handle.get(), row, source.path.c_str(), data);
  if (!s.locked)
    source.handle.reset();
  return read;
}

} // namespace

bool KVUI_lock_bitmap_archives(bool lock) {
  const bool previous = s.locked;
  s.locked = lock;
  if (!lock)
    close_archives();
  return previous;
}

bool KVUI_load_high_quality_bitmap(const char *name, int *length, unsigned char **bytes) {
  if (name == nullptr || length == nullptr || bytes == nullptr)
    return false;
  *length = 0;
  *bytes = nullptr;
  if (!s.locked) {
    s.locked = true;
    EVT_add_workproc(idle_close, nullptr);
  }
  if (!index_is_current())
    build_index();
  std::vector<unsigned char> data;
  if (std::strpbrk(name, "/\\") != nullptr)
    return read_path_name(name, data) && hand_over(data, length, bytes);
  const auto found = s.index.find(name);
  if (found == s.index.end())
    return false;
  const entry_s &entry = found->second;
  const source_s &source = s.sources[static_cast<std::size_t>(entry.source)];
  if (source.archive)
    return read_from_archive(found->first, entry, data) && hand_over(data, length, bytes);
  return read_whole_file(fs::path(source.path) / (found->first + KVUI_BITMAP_EXTENSION), data) &&
         hand_over(data, length, bytes);
}
