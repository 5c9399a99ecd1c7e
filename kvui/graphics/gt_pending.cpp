// Stands in for the legacy dialog routines and blank/unblank until they are built: menus and inputs answer Cancel, lists hold no objects.
#include "basesvc/error.h"
#include <kvui/gt.h>
#include "kvui/graphics/gt_stubs.h"
#include "rendersvc/stub.h"

namespace {

constexpr const char *NO_DIALOG_NOTE = "%s: no dialog can be shown in this session; answered Cancel";
constexpr int UNBLANK_DONE = 1;

void answer_cancel(const char *routine, int *response) {
  ERROR_note(NO_DIALOG_NOTE, routine);
  if (response)
    *response = GT_RESPONSE_CANCEL;
}

void gt101(const C_MSG_PTR *, const C_MSG_PTR *, int *, int *, int *response) {
  answer_cancel("gt101", response);
}

void gt103(const C_MSG_PTR *, int *, int *, int *, int *response, int *, char *, int *) {
  answer_cancel("gt103", response);
}

void gt104(const C_MSG_PTR *, int *, int *, int *, int *response, int *, char *, int *last) {
  answer_cancel("gt104", response);
  if (last)
    *last = 0;
}

// Blanks every object of a list type (current list, part display list or
// scratch file).
void gt314l(int *) {}

// Unblanks the data manager's current list.
void gt315(int *status) {
  if (status)
    *status = UNBLANK_DONE;
}

} // namespace

void GT_register_gt101_stub() { STUB_register_gt101_fp(gt101); }
void GT_register_gt103_stub() { STUB_register_gt103_fp(gt103); }
void GT_register_gt104_stub() { STUB_register_gt104_fp(gt104); }
void GT_register_gt314l_stub() { STUB_register_gt314l_fp(gt314l); }
void GT_register_gt315_stub() { STUB_register_gt315_fp(gt315); }
