// Macro lines of file and directory boxes. Names are written percent-escaped
// so that no name can end or split a line; the player reads them back whole.
//   FILE_BOX <response>, <file name>  <filter>  <user entry> ! <title>
//      SET_VALUE: <value> ! FSB item          (one per extra item with a value)
//   DIRECTORY_DIALOG <response>, <directory> ! <title>
// A box left without an answer records two blanks for its name.
#pragma once
#include <kvui/kvui_export.h>

struct MT_item_s;

KVUI_EXPORT void MACRO_record_file_box(int response, const char *file_name, const char *filter,
                                       bool user_entry, const char *title, int count,
                                       const MT_item_s *items);
KVUI_EXPORT void MACRO_record_directory_box(int response, const char *directory,
                                            const char *title);

// The player's side: a recorded line back to its answer. False (with a sync
// error) for a line of another kind or a bad escape; a name that does not
// fit its buffer is refused too.
struct MACRO_file_box_answer_s {
  int response;
  char file_name[260];
  char filter[260];
  bool user_entry;
};
KVUI_EXPORT bool MACRO_pb_file_box_line(const char *line, MACRO_file_box_answer_s *answer);
KVUI_EXPORT bool MACRO_pb_directory_box_line(const char *line, int *response, char *directory,
                                             int size);

// During playback, the answer of the box from the macro's next lines: a
// FILE_BOX line (the file name and filter into buffers of MT_FILE_NAME_SIZE
// and MT_FILTER_SIZE characters) and one SET_VALUE line per extra item
// that has a value (into the item's variable), or a DIRECTORY_DIALOG line.
// The user answers the box when the line says so (user entry, only after
// OK). False without a playing macro line; a line of another kind is a
// synchronisation error, which ends the playback.
KVUI_EXPORT bool MACRO_pb_file_box(int *response, char *file_name, char *filter, int count,
                                   MT_item_s *items, bool *user_entry);
KVUI_EXPORT bool MACRO_pb_directory_box(int *response, char *directory, int size);
