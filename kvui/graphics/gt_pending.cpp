// Stands in for blank and unblank until they are built: lists hold no objects.
#include "basesvc/errors/error.h"
#include <kvui/gt.h>
#include "kvui/graphics/gt_stubs.h"
#include "rendersvc/stub.h"

namespace {

constexpr int UNBLANK_DONE = 1;

// Blanks every object of a list type (current list, part display list or
// scratch file).
void gt314l(int *) {}

// Unblanks the data manager's current list.
void gt315(int *status) {
  if (status)
    *status = UNBLANK_DONE;
}

} // namespace

void GT_register_gt314l_stub() { STUB_register_gt314l_fp(gt314l); }
void GT_register_gt315_stub() { STUB_register_gt315_fp(gt315); }
