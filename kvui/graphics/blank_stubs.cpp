// Blank and unblank of object lists, handed to the display library. The
// lists come from the data manager; a session without one has no objects in
// any list, so there is nothing to blank or unblank.
#include "kvui/graphics/gt_stubs.h"
#include "rendersvc/stub.h"

namespace {

constexpr int UNBLANK_DONE = 1;

// Blanks every object of a list type (current list, part display list or
// scratch file).
void stub_gt314l(int *) {}

// Unblanks the data manager's current list.
void stub_gt315(int *status) {
  if (status)
    *status = UNBLANK_DONE;
}

} // namespace

void GT_register_gt314l_stub() { STUB_register_gt314l_fp(stub_gt314l); }
void GT_register_gt315_stub() { STUB_register_gt315_fp(stub_gt315); }
