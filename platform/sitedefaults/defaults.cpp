// The site's defaults, kept by name for the session.
#include "sitedefaults/cd.h"

#include "basesvc/files/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The one store of defaults: values from the file and from the host share it, and file_read
// records that the site file was tried.
struct state_s {
  std::unordered_map<std::string, std::string> values;
  bool file_read = false;
  std::string load_error; // why the last file could not be read
};
state_s s;

std::string trimmed(const std::string &text) {
  // Blanks, tabs and carriage returns are cut from both ends; a line of only those gives empty
  // text.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

void read_site_file_once() {
  if (s.file_read)
    return;
  // Marked before loading, so a file that fails is reported once and not read again until
  // SITEDEFAULTS_reset_session.
  s.file_read = true;
  const char *path = std::getenv("KVII_SITE_DEFAULTS");
  if (path != nullptr && *path != '\0') {
    const int rc = CD_load_defaults_file(path);
    // A positive code is the bad line's number; a negative one leaves its reason in load_error,
    // filled by CD_load_defaults_file.
    if (rc > 0)
      std::fprintf(stderr, "Site defaults file %s could not be read (line %d); none of its values are used\n",
                   path, rc);
    else if (rc < 0)
      std::fprintf(stderr, "Site defaults file %s could not be read (%s); none of its values are used\n",
                   path, s.load_error.c_str());
  }
}

const std::string *find_value(const char *name) {
  if (name == nullptr)
    return nullptr;
  read_site_file_once();
  const auto it = s.values.find(name);
  return it == s.values.end() ? nullptr : &it->second;
}

void copy_bounded(const std::string &text, char *out, int size) {
  if (out == nullptr || size <= 0)
    return;
  // At most size - 1 characters and a terminator: "abcdef" with size 4 gives "abc".
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

} // namespace

int cdUIgetDefault(const char *name, char *value, int size) {
  const std::string *found = find_value(name);
  if (found == nullptr) {
    copy_bounded({}, value, size);
    return 0;
  }
  copy_bounded(*found, value, size);
  return 1;
}

int CD_ask_int_default(const char *name, int *value) {
  const std::string *found = find_value(name);
  // Empty text is refused here because strtol would read it as 0 with end already at the
  // terminator.
  if (found == nullptr || found->empty())
    return 0;
  errno = 0;
  char *end = nullptr;
  const long n = std::strtol(found->c_str(), &end, 10);
  // Cleared errno means ERANGE can only come from this call; trailing text, even a blank, is
  // refused, and the bounds keep the number within a 32-bit int.
  if (errno != 0 || *end != '\0' || n < -2147483647L - 1 || n > 2147483647L)
    return 0;
  if (value != nullptr)
    *value = static_cast<int>(n);
  return 1;
}

int CD_ask_real_default(const char *name, int index, double *value) {
  const std::string *found = find_value(name);
  if (found == nullptr || index < 0)
    return 0;
  const char *p = found->c_str();
  // Each strtod skips leading blanks and reads the next real: in "1.5 2 3", index 1 gives 2. The
  // loop ends only when the index is reached or no real can be read.
  for (int i = 0;; ++i) {
    char *end = nullptr;
    const double d = std::strtod(p, &end);
    if (end == p)
      return 0;
    if (i == index) {
      if (value != nullptr)
        *value = d;
      return 1;
    }
    p = end;
  }
}

// Without a site default, macros are kept in a folder of the temporary
// directory, made for the user alone when it is first asked for.
std::string macro_directory() {
  const char *tmp = std::getenv("TMPDIR");
  const std::string folder = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kvui-macros";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return {};
  struct stat facts {};
  // lstat does not follow a symbolic link, so a link, a non-directory or another user's folder
  // gives no directory.
  if (::lstat(folder.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) || facts.st_uid != ::geteuid())
    return {};
  return folder;
}

int CD_ask_default_dir(int kind, char directory[257]) {
  const std::string name = "KV_defaultDir" + std::to_string(kind);
  const std::string *found = find_value(name.c_str());
  if ((found == nullptr || found->empty()) && kind == CD_MACRO_DIRECTORY) {
    const std::string folder = macro_directory();
    // The fallback is used only when it fits the 257-character buffer with its terminator;
    // otherwise the empty default gives code 1 below.
    if (!folder.empty() && folder.size() <= 256) {
      copy_bounded(folder, directory, 257);
      return 0;
    }
  }
  // A site value longer than 256 characters is refused rather than cut.
  if (found == nullptr || found->empty() || found->size() > 256) {
    if (directory != nullptr)
      directory[0] = '\0';
    return 1;
  }
  copy_bounded(*found, directory, 257);
  return 0;
}

int lfd030(int index, char *name, int size, int *length) {
  if (index < 0 || index > 6)
    return 1;
  const std::string key = "KV_lineFont" + std::to_string(index);
  const std::string *found = find_value(key.c_str());
  if (found == nullptr)
    return 1;
  copy_bounded(*found, name, size);
  // The value's full length, even when name was cut to size, so a length of size or more shows the
  // cut.
  if (length != nullptr)
    *length = static_cast<int>(found->size());
  return 0;
}

void CD_set_default(const char *name, const char *value) {
  if (name == nullptr || *name == '\0')
    return;
  // The file is read first so that its later first reading cannot overwrite a value the host sets
  // now.
  read_site_file_once();
  s.values[name] = value != nullptr ? value : "";
}

void CD_clear_default(const char *name) {
  if (name == nullptr)
    return;
  read_site_file_once();
  s.values.erase(name);
}

int CD_load_defaults_file(const char *path) {
  s.load_error.clear();
  CFI_text_file_s *opened = nullptr;
  if (CFI_open_text_file(path, CFI_text_limits_s{}, &opened, &s.load_error) != 0)
    return -1;
  const CFI_text_file_t in(opened);
  std::unordered_map<std::string, std::string> read;
  std::string line;
  int got = 0;
  while ((got = CFI_read_text_line(in.get(), &line, &s.load_error)) == 0) {
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#')
      continue;
    const auto colon = text.find(':');
    // Only the first colon splits: "a: b:c" gives key "a" and value "b:c"; a line without a colon
    // or with an empty key is malformed.
    const std::string key = colon == std::string::npos ? std::string{} : trimmed(text.substr(0, colon));
    if (key.empty())
      return CFI_ask_text_line_number(in.get());
    // A name given twice in the file keeps its last value.
    read[key] = trimmed(text.substr(colon + 1));
  }
  if (got == CFI_ERR_LINE_TOO_LONG)
    return CFI_ask_text_line_number(in.get());
  if (got != CFI_END_OF_FILE)
    return -1;
  // The file holds whole or not at all.
  for (auto &[key, value] : read)
    s.values[key] = std::move(value);
  return 0;
}

// A fresh state also clears file_read, so the next lookup reads the site file again.
void SITEDEFAULTS_reset_session() { s = state_s{}; }
