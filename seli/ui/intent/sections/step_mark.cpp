// The undo mark around one section edit and the errors a section edit
// raises with a text of its own.
#include <source_location>
#include <string>

#include "basesvc/errors/error.h"
#include "datakeep/undo.h"
#include "featmodel/sc/sections.h"
#include "sections_internal.h"

namespace {

// Error whose what() returns the text it was raised with. The text is held as an owned std::string
// copy, so it outlives the caller's buffer.
class section_error_s final : public ERROR_exception_s {
public:
  section_error_s(int code, const char *text, std::source_location where)
      : ERROR_exception_s(code, ERROR_KIND_ERROR, where), text_(text) {}
  const char *what() const noexcept override { return text_.c_str(); }

private:
  std::string text_;
};

} // namespace

namespace sc::sections {

// Skipping and unskipping are paired by this guard's lifetime, so sorting resumes even when the
// edit inside guarded_edit throws.
sorting_pause_s::sorting_pause_s() { SC_skip_sorting(); }
sorting_pause_s::~sorting_pause_s() { SC_unskip_sorting(); }

void log_edit_error(const ERROR_exception_s &error) {
  ERROR_lprintf("Section edit failed with %d (%s:%d)\n", error.code(), error.file(), error.line());
}

// Logs the text before throwing. std::source_location::current() is called here, so the recorded
// location is this function's, and log_edit_error prints it for every such error.
void raise_with_text(int code, const char *text) {
  ERROR_lprintf("%s", text);
  throw section_error_s(code, text, std::source_location::current());
}

// When setting the mark fails, the constructor throws; the object is never fully built, so its
// destructor never runs for it.
step_mark_c::step_mark_c(bool journaled, const char *failure_text) : journaled_(journaled) {
  UNDO_mark_t mark = UNDO_NO_MARK;
  const int code = journaled ? JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, nullptr, &mark)
                             : UNDO_KV_set_mark(UNDO_KV_VISIBLE, nullptr, &mark);
  if (code != 0)
    raise_with_text(code, failure_text);
  mark_ = mark;
}

step_mark_c::~step_mark_c() {
  // A mark still at UNDO_NO_MARK is neither deleted nor undone.
  if (mark_ == UNDO_NO_MARK)
    return;
  if (journaled_)
    JA_SESSION_delete_undo_mark(mark_);
  else
    UNDO_KV_delete_mark(mark_);
}

// Rolls back without deleting the mark; the destructor deletes it when the step ends.
void step_mark_c::undo() {
  if (mark_ == UNDO_NO_MARK)
    return;
  if (journaled_)
    JA_SESSION_undo_to_mark(mark_);
  else
    UNDO_KV_undo_to_mark(mark_);
}

} // namespace sc::sections
