// The earlier release's display library: blanking per view. An object is
// blanked in each view by itself (its partition there, where the view
// shows it); blanked in its first view, its blank state in the model
// changes too, with the display's own undo entry. The outline views gather
// what a blank or unblank changes and process it at the end; the display's
// common block holds the settings of the view being worked in.
#pragma once
#include <cstdint>
#include <unordered_set>

// The record a blank in one view works with: the objects it changed (a
// tag set the caller owns), the view and its sequence number, and whether
// it is the first and the last view of the blank.
struct DSS_ATTR_blank_record_s {
  std::unordered_set<std::uint32_t> *changed;
  std::uint32_t view;
  int vsn;
  bool first_view;
  bool last_view;
};
// Blanks an object in the record's view; a change puts it in the set.
void DSS_ATTR_blank_object_privileged(std::uint32_t object, DSS_ATTR_blank_record_s *record);
// Unblanks an object in every view of the list: whether it was blanked in any.
bool DSS_ATTR_unblank_object_privileged(std::uint32_t object, const int *vsns, int count);
bool DSS_ATTR_is_blanked_in_view(int vsn, std::uint32_t object);

// The outline views' blank data: opened (1 for a blank, 0 for an unblank),
// then processed; the counts of each and whether data is open.
void OUTLINE_gather_blanking_data(int blanking);
void OUTLINE_process_blanking_data();
struct OUTLINE_blanking_status_s {
  int gathered;
  int processed;
  bool open;
};
OUTLINE_blanking_status_s OUTLINE_ask_blanking_status();

// Layout views that are not active leave the layouts (counted).
void DSS_LYT_remove_non_active();

// The display's common block: the settings of the view worked in (68 bytes).
struct mdpcom_s {
  std::int32_t vsn;
  std::int32_t view;
  std::int32_t settings[15];
};
static_assert(sizeof(mdpcom_s) == 68);
extern mdpcom_s mdpcom_;
// Loads a view's settings into the common block.
void dsp453_(std::uint32_t view, int vsn);

// The scratch display file's temporary state (saved while an unblank
// shows objects through it) and its opening.
void DSS_SCRATCH_save_temp();
void DSS_SCRATCH_close_temp();
void DSS_SCRATCH_open_file();
bool DSS_SCRATCH_ask_temp_saved();
// An unblank's brackets: begin (gt320_), flush (gt300_), end with the views
// (gt322_); counted.
void gt320_(int mode);
void gt300_();
void gt322_(int mode, const int *vsns, int count);
struct MC_BLANK_brackets_s {
  int begun;
  int flushed;
  int ended;
  int scratch_opened;
};
MC_BLANK_brackets_s MC_BLANK_ask_brackets();

// A part occurrence is the hardware occurrence of its part: it is never
// skipped for its own part occurrence.
bool OCC_is_hw_occurrence(std::uint32_t occurrence);

void MC_BLANK__reset_for_tests();
