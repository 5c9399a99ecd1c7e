// The file-dialog defaults in the older calling convention of counted
// strings.
#include <algorithm>
#include <cstring>
#include <string>

#include <kvui/bui.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/errors/error.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"
#include "kvui/toolkit/file_boxes/file_defaults_internal.h"

namespace {

// Yields empty text for a null spec or a length outside 0 to CFI_MAX_PATH_NAME_LEN. Otherwise it
// copies exactly length bytes, so the spec's text need not end in a NUL.
std::string text_of(const FSPEC *fspec) {
  if (fspec == nullptr || fspec->length < 0 || fspec->length > CFI_MAX_PATH_NAME_LEN)
    return {};
  return std::string(fspec->text, static_cast<std::size_t>(fspec->length));
}

// Empty for a null message, a null text or a length of zero or less. The text is taken by its
// length, not up to a NUL.
std::string text_of(const C_MSG_PTR *message) {
  if (message == nullptr || message->text == nullptr || message->length <= 0)
    return {};
  return std::string(message->text, static_cast<std::size_t>(message->length));
}

} // namespace

bool bui_Util_ConvertToCFI(const char *text, FSPEC *fspec) {
  if (fspec == nullptr)
    return false;
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  // The length is cleared before the limit check, so a text that is too long leaves an empty spec
  // and returns false. A null text gives an empty spec and true.
  fspec->length = 0;
  if (length > static_cast<std::size_t>(CFI_MAX_PATH_NAME_LEN))
    return false;
  std::memcpy(fspec->text, text, length);
  fspec->length = static_cast<std::int32_t>(length);
  return true;
}

void bui_Util_ConvertFromCFI(const FSPEC *fspec, char *text) {
  if (text == nullptr)
    return;
  const std::string value = text_of(fspec);
  // The terminating NUL is copied too, so the buffer must hold length plus one bytes. An invalid
  // spec writes an empty string.
  std::memcpy(text, value.c_str(), value.size() + 1);
}

void bui_Util_filenameandfilter(int index, FSPEC *filter, FSPEC *directory) {
  char text[DFR_PATH_SIZE] = "";
  bui_Util_GetDFRFilter(index, text);
  bui_Util_ConvertToCFI(text, filter);
  // Cleared between the two lookups, so a path lookup that writes nothing gives an empty directory
  // rather than the filter text.
  text[0] = '\0';
  bui_Util_GetDFRPath(index, text);
  bui_Util_ConvertToCFI(text, directory);
}

void bui_Util_SaveFileAndFilter(const FSPEC *file, const FSPEC *filter, int index) {
  const bool inside = index >= 0 && index < DFR_MAX_TABLE_SIZE;
  // The second test returns on an out-of-range index even when ERROR_check itself lets the call go
  // on.
  if (!ERROR_check(inside, "dfrIndex >= 0 && dfrIndex < DFR_MAX_TABLE_SIZE") || !inside)
    return;
  char directory[DFR_PATH_SIZE] = "";
  bui_Util_ExtractDirName(text_of(file).c_str(), directory, nullptr, nullptr);
  // An empty directory, from a name with no directory or a failed split, leaves the stored path as
  // it was.
  if (directory[0] != '\0')
    bui_Util_SetDFRPath(index, directory);
  const std::string filter_text = text_of(filter);
  // The filter is stored only for kinds whose row has a filter slot, and only when a filter was
  // given.
  if (kvui::file_defaults::ROWS[static_cast<std::size_t>(index)].filter_index >= 0 &&
      !filter_text.empty())
    bui_Util_SetDFRFilter(index, filter_text.c_str());
}

void bui_Util_ExtractDirName(const char *spec, char *dirname, char *filter, const char *pattern) {
  if (dirname == nullptr)
    return;
  char directory[DFR_PATH_SIZE] = "";
  char name[DFR_PATH_SIZE] = "";
  int status = 0;
  bui_Util_DFRSplit(spec, directory, name, &status);
  std::string found = status == 0 ? directory : "";
  // A failed split gives an empty directory. Trailing slashes are dropped but a lone root slash
  // stays, so "/a/b//" becomes "/a/b".
  while (found.size() > 1 && found.back() == '/')
    found.pop_back();
  kvui::file_boxes::copy_text(dirname, DFR_PATH_SIZE, found);
  if (filter != nullptr)
    bui_Util_MakeFilter(dirname, pattern, filter);
}

void bui_filenameandfilter(const C_MSG_PTR *cue, const C_MSG_PTR *title, FSPEC *filter,
                           const FSPEC *default_name, FSPEC *file, int max_length, int *status) {
  char filter_text[MT_FILTER_SIZE] = "";
  kvui::file_boxes::copy_text(filter_text, sizeof filter_text, text_of(filter));
  std::string default_text = text_of(default_name);
  if (default_text.size() == 1)
    default_text.clear();
  char chosen[MT_FILE_NAME_SIZE] = "";
  const int response = MT_create_filebox(text_of(cue).c_str(), text_of(title).c_str(), filter_text,
                                         default_text.c_str(), chosen, 0, nullptr);
  // Written back whatever the response, so any change the box made to filter_text reaches the
  // caller.
  bui_Util_ConvertToCFI(filter_text, filter);
  int result = response;
  if (response == MT_RESPONSE_OK) {
    // A negative max_length counts as 0, so "abcdef" with max_length 4 is cut to "abcd". Status
    // ends as 3 on OK, 2 on cancel and the box's own response otherwise.
    const std::size_t keep = std::min(std::strlen(chosen), static_cast<std::size_t>(std::max(max_length, 0)));
    chosen[keep] = '\0';
    bui_Util_ConvertToCFI(chosen, file);
    result = 3;
  } else if (response == MT_RESPONSE_CANCEL) {
    result = 2;
  }
  if (status != nullptr)
    *status = result;
}
