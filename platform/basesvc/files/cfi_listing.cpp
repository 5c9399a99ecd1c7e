// Directory listings by pattern and the specification helpers by file type.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/files/fm.h"
#include "basesvc/files/listing.h"
#include "basesvc_internal.h"

namespace fs = std::filesystem;

namespace {

// Listing units lie far above the file manager's own units.
constexpr int FIRST_LISTING_UNIT = 1000000;

// The directory keeps the prefix exactly as typed, with its trailing separator. The names are the
// sorted matches, and next is the index of the next name to hand out.
struct listing_s {
  std::string directory;
  std::vector<std::string> names;
  std::size_t next = 0;
};

// Units only ever increase, so a closed unit's number is not given out again until reset_listings
// restores FIRST_LISTING_UNIT.
struct listings_s {
  std::map<int, listing_s> open;
  int next_unit = FIRST_LISTING_UNIT;
};

listings_s &listings() {
  static listings_s state;
  return state;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The text must be strictly shorter than size to leave room for the terminator, so five characters
// need a size of 6. On failure, out is left untouched.
bool copy_out(std::string_view text, char *out, int size) {
  if (out == nullptr || size <= 0 || text.size() >= static_cast<std::size_t>(size))
    return false;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return true;
}

// Whether a name matches a pattern whose '*' stands for any text.
bool matches(std::string_view pattern, std::string_view name) {
  // Matching is case-sensitive and has no single-character wildcard. star remembers the last '*'
  // and resume the name position it began absorbing from. On a mismatch, that star absorbs one
  // more character and matching retries: with "*.prt" against "a.prt", the star absorbs "a" and
  // the rest then matches.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  // Trailing stars match empty text, so "a*" matches "a".
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

} // namespace

// The second argument is unused. A spec ending in a separator, such as "dir/", yields an empty
// name.
int CFI_split_filespec(const char *spec, int, char *name, int size) {
  const std::string_view text = spec != nullptr ? spec : "";
  std::size_t start = text.size();
  while (start > 0 && !is_separator(text[start - 1]))
    --start;
  return copy_out(text.substr(start), name, size) ? 0 : CFI_ERR_TOO_LONG;
}

int CFI_merge_filespec(const char *directory, const char *stem, int type, char *out, int size) {
  std::string merged = directory != nullptr ? directory : "";
  // A '/' is added only between a non-empty directory and the stem. For example, ("parts", "gear",
  // CFI_PART_FILE_TYPE) gives "parts/gear.prt", while an unknown type or one without an extension
  // adds nothing.
  if (!merged.empty() && !is_separator(merged.back()))
    merged += '/';
  merged += stem != nullptr ? stem : "";
  if (const char *extension = CFI_ask_type_extension(type))
    merged += extension;
  return copy_out(merged, out, size) ? 0 : CFI_ERR_TOO_LONG;
}

// This opens a listing of the regular files matching the name part of the pattern. It returns the
// new unit, or an FM error before any unit is used. An empty directory part lists ".".
int fm1060(const char *pattern) {
  const std::string_view text = pattern != nullptr ? pattern : "";
  if (text.empty())
    return FM_ERR_NAME;
  std::size_t start = text.size();
  while (start > 0 && !is_separator(text[start - 1]))
    --start;
  listing_s listing;
  listing.directory = std::string(text.substr(0, start));
  const std::string_view name_pattern = text.substr(start);
  std::error_code error;
  const fs::path directory = listing.directory.empty() ? fs::path(".") : fs::path(listing.directory);
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    // Only regular files are listed: a pipe or device is never offered for reading.
    if (!it->is_regular_file(kind_error) || kind_error)
      continue;
    const std::string name = it->path().filename().string();
    if (matches(name_pattern, name))
      listing.names.push_back(name);
  }
  // An iteration error drops the names gathered so far and allocates no unit.
  if (error)
    return FM_ERR_OPEN;
  std::sort(listing.names.begin(), listing.names.end());
  listings_s &all = listings();
  const int unit = all.next_unit++;
  all.open.emplace(unit, std::move(listing));
  return unit;
}

int CFI_read_next_directory_entry(int unit, char *name, int size) {
  auto found = listings().open.find(unit);
  if (found == listings().open.end())
    return FM_ERR_UNIT;
  listing_s &listing = found->second;
  // Once every name has been read, each further call keeps returning CFI_LISTING_END.
  if (listing.next >= listing.names.size())
    return CFI_LISTING_END;
  if (!copy_out(listing.names[listing.next++], name, size))
    return FM_ERR_NAME;
  return 0;
}

// This gives the full path of the entry most recently read, formed by joining the directory prefix
// and the name. Before the first read there is no entry, so it returns FM_ERR_NAME.
int fm1161(int unit, char *out, int size) {
  auto found = listings().open.find(unit);
  if (found == listings().open.end())
    return FM_ERR_UNIT;
  const listing_s &listing = found->second;
  if (listing.next == 0)
    return FM_ERR_NAME;
  return copy_out(listing.directory + listing.names[listing.next - 1], out, size) ? FM_OK : FM_ERR_NAME;
}

// This returns whether the unit was open.
bool basesvc::close_listing(int unit) { return listings().open.erase(unit) > 0; }

// This drops every open listing and restarts unit numbering at FIRST_LISTING_UNIT.
void basesvc::reset_listings() { listings() = listings_s{}; }
