// The texts of file boxes: the labels of their filters, file names made to
// end in an extension, and filters made from a path.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include <kvui/desc.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"

// Because the toolkit's two file types equal the registry's, a type from a dialog can be compared
// directly with registry numbers, as label_of and MT_fsb_get_selected_index do.
static_assert(MT_FILE_TYPE_ALL == CFI_ALL_FILES_TYPE && MT_FILE_TYPE_PATTERN == CFI_PATTERN_FILE_TYPE,
              "the toolkit's own file types are the registry's");

namespace {

namespace text {
// Most of these texts pass through DESC_translate_string before being shown. The dialog title and
// the bad-label message are used untranslated.
constexpr const char *ZERO_LENGTH = "Invalid zero length filename";
constexpr const char *INVALID_TITLE = "Invalid Filename";
constexpr const char *EXCEEDS = "Filename exceeds character limit of";
constexpr const char *INCLUDING = "including the file extension.";
constexpr const char *BAD_LABEL = "Invalid extension label (%s) sent to mtFileAppendLabel";
constexpr const char *FILE_WORD = "File";
constexpr const char *ALL_FILES = "All Files";
} // namespace text

// Longest name mtFileAppendLabel accepts, and the limit its message names.
constexpr std::size_t LONGEST_NAME = 256;
// The number printed by too_long, which is one less than the LONGEST_NAME length check allows.
constexpr int SHOWN_LIMIT = 255;
// Longest name plus label to which "." and the label are appended.
constexpr std::size_t LONGEST_JOINED = 254;

std::string lower(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The registry's extension for a type in lower case, or empty text when the registry has none.
std::string type_extension(int type) {
  const char *extension = FTR_ask_type_extension(type);
  return extension != nullptr ? lower(extension) : std::string();
}

// Builds one filter label. A type named "Bitmap" with extension "BMP" gives "Bitmap (*.bmp)", ALL
// with no registry name gives "All Files (*)", and a pattern entry with no pattern gives the
// translated "All Files (*.*)". Longer labels are cut at 511 characters.
std::string label_of(int type, const char *pattern) {
  char label[512];
  if (type == MT_FILE_TYPE_ALL) {
    const char *name = FTR_ask_type_name(type);
    std::snprintf(label, sizeof label, "%s (*)", name != nullptr ? name : text::ALL_FILES);
  } else if (type != MT_FILE_TYPE_PATTERN) {
    const char *name = FTR_ask_type_name(type);
    std::snprintf(label, sizeof label, "%s (*.%s)", name != nullptr ? name : "",
                  type_extension(type).c_str());
  } else if (pattern != nullptr && *pattern != '\0') {
    const std::string after = kvui::file_boxes::extension_or_whole(pattern);
    const std::string described = after + " " + DESC_translate_string(text::FILE_WORD);
    std::snprintf(label, sizeof label, "%s (*.%s)", described.c_str(), after.c_str());
  } else {
    std::snprintf(label, sizeof label, "%s (*.%s)", DESC_translate_string(text::ALL_FILES), "*");
  }
  return label;
}

void too_long(const char *name) {
  char line[256];
  std::snprintf(line, sizeof line, "%s %d %s", DESC_translate_string(text::EXCEEDS), SHOWN_LIMIT,
                DESC_translate_string(text::INCLUDING));
  const char *lines[] = {line, name};
  kvui::file_boxes::error_box(text::INVALID_TITLE, lines, 2);
}

} // namespace

// Returns num_types label strings allocated through SM, or null for a null dialog or a count
// outside 1 to MT_MAX_FILE_TYPES. The caller must free the result with MT__free_filter_array,
// passing the same count.
char **MT__build_filter_array(const MT_file_dialog_s *dialog) {
  if (dialog == nullptr || dialog->num_types < 1 || dialog->num_types > MT_MAX_FILE_TYPES)
    return nullptr;
  auto **labels = static_cast<char **>(SM_alloc(sizeof(char *) * static_cast<std::size_t>(dialog->num_types)));
  for (int i = 0; i < dialog->num_types; ++i)
    labels[i] = SM_string_copy(label_of(dialog->types[i], dialog->patterns[i]).c_str());
  return labels;
}

void MT__free_filter_array(char **labels, int count) {
  if (labels == nullptr)
    return;
  for (int i = 0; i < count; ++i)
    SM_free(labels[i]);
  SM_free(labels);
}

// Maps each filter entry to a registry type through its extension and returns the first entry
// matching type. It returns 0 when none matches, so the first filter is the fallback. A pattern
// entry with no pattern maps to type 0.
int MT_fsb_get_selected_index(const std::int32_t *types, const char (*patterns)[MT_FILE_PATTERN_SIZE],
                              int count, int type) {
  for (int i = 0; types != nullptr && i < count && i < MT_MAX_FILE_TYPES; ++i) {
    int filter_type = 0;
    if (types[i] == MT_FILE_TYPE_ALL)
      filter_type = MT_FILE_TYPE_ALL;
    else if (types[i] != MT_FILE_TYPE_PATTERN)
      filter_type = FTR_ask_type_of_extension(type_extension(types[i]).c_str());
    else if (patterns != nullptr && patterns[i][0] != '\0')
      filter_type = FTR_ask_type_of_extension(kvui::file_boxes::extension_or_whole(patterns[i]).c_str());
    if (filter_type == type)
      return i;
  }
  return 0;
}

bool mtFileAppendLabel(char *name, const char *label) {
  if (name == nullptr || *name == '\0') {
    const char *lines[] = {DESC_translate_string(text::ZERO_LENGTH)};
    mtMessage(ERROR_MB, lines, 1);
    return false;
  }
  const std::size_t length = strnlen(name, LONGEST_NAME + 1);
  if (length > LONGEST_NAME) {
    too_long(name);
    return false;
  }
  if (label == nullptr || *label == '\0' || *label == '.') {
    if (ERROR_ask_checking_level() > 0) {
      char message[400];
      std::snprintf(message, sizeof message, text::BAD_LABEL, label != nullptr ? label : "");
      ERROR_internal(message);
    }
    return false;
  }
  // Only the last path component, after the last '/' or '\\', is searched for a dot, so
  // "v1.2/part" is treated as having no extension.
  char *last_part = std::strrchr(name, '\\');
  if (char *slash = std::strrchr(name, '/'); slash != nullptr && (last_part == nullptr || slash > last_part))
    last_part = slash;
  last_part = last_part != nullptr ? last_part + 1 : name;
  // The match is case-sensitive. "part.prt" with "prt" is left as is, "part." becomes "part.prt"
  // and "part.old" becomes "part.old.prt".
  if (char *dot = std::strrchr(last_part, '.')) {
    if (std::strcmp(dot + 1, label) == 0)
      return true;
    if (dot[1] == '\0')
      *dot = '\0';
  }
  const std::size_t base = std::strlen(name);
  // The name plus label may be at most 254 characters, so with the dot and NUL the result fits 256
  // bytes. The caller's buffer must hold that much.
  if (base + std::strlen(label) > LONGEST_JOINED) {
    too_long(name);
    return false;
  }
  name[base] = '.';
  std::strcpy(name + base + 1, label);
  return true;
}

bool mtFileMakeFilter(char *path, const char *pattern) {
  if (path == nullptr || pattern == nullptr)
    return false;
  const std::string whole = path;
  const std::size_t mark = whole.find_last_of("\\:]$/");
  const std::string made = (mark == std::string::npos ? std::string() : whole.substr(0, mark + 1)) + pattern;
  return kvui::file_boxes::copy_text(path, MT_FILTER_SIZE, made);
}
