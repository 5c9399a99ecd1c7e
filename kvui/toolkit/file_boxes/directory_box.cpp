// The directory box: the windowing layer's "MTDirectoryDialog" run with
// the session's prompt and working indicator.
#include <cstring>

#include <kvui/mt_boxes.h>
#include <kvui/macro_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"

namespace {

// Logged when a non-empty directory is given that is not an existing one; the record then keeps a
// null directory.
constexpr const char *NOT_A_DIRECTORY =
    " [%s] This is not a valid directory. Using system default instead.\n";

// Null or empty text gives null, so such a field stays as the memset left it; only non-empty text
// gets its own copy.
char *copy_if_given(const char *text) {
  return text != nullptr && *text != '\0' ? SM_string_copy(text) : nullptr;
}

} // namespace

void MT_init_directory_attributes(MT_directory_dialog_s *attr, const char *title, const char *cue,
                                  const char *directory, const char *fourth) {
  if (attr == nullptr)
    return;
  // Zeroing first leaves every field not set below, result and directory included, empty or null.
  std::memset(attr, 0, sizeof *attr);
  attr->title = copy_if_given(title);
  attr->cue = copy_if_given(cue);
  attr->fourth = copy_if_given(fourth);
  if (kvui::file_boxes::is_directory(directory))
    attr->directory = SM_string_copy(directory);
  else if (directory != nullptr && *directory != '\0')
    ERROR_lprintf(NOT_A_DIRECTORY, directory);
}

void MT_free_directory_attributes(MT_directory_dialog_s *attr) {
  if (attr == nullptr)
    return;
  // Each field is set back to null after it is freed, so the record reads as empty afterwards.
  for (char **text : {&attr->title, &attr->cue, &attr->directory, &attr->fourth}) {
    SM_free(*text);
    *text = nullptr;
  }
}

int MT_create_directory_dialog(MT_directory_dialog_s *attr) {
  if (attr == nullptr)
    return MT_RESPONSE_CANCEL;
  // The guard switches the working indicator back on at every return below, the playback one
  // included.
  kvui::on_exit working([] { MT_set_working_indicator(true); });
  int played = MT_RESPONSE_CANCEL;
  // When this returns true the macro's answer is returned as it is and no box is run.
  if (MACRO_pb_directory_dialog(&played, attr->result, sizeof attr->result, attr->title))
    return played;
  if (attr->cue != nullptr)
    mtPromptArea(attr->cue);
  // The indicator is off only while the box is up; the guard at the top turns it on again.
  MT_set_working_indicator(false);
  // Declared after the prompt is shown, so on leaving the prompt area is cleared before the
  // indicator guard runs, guards ending in reverse order.
  kvui::on_exit prompt([] { mtClearPromptArea(); });
  const int response = kvui::call_slot(kvui::file_boxes::directory_table(),
                                       &MT_directory_box_table_s::run, int{MT_RESPONSE_CANCEL}, attr);
  // Only an OK answer records the chosen directory; any other response records null in its place.
  MACRO_record_directory_dialog(response, response == MT_RESPONSE_OK ? attr->result : nullptr,
                                attr->title);
  return response;
}
