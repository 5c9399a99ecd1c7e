// What the dialog builder and the dialog manager ask of the descriptors
// beyond the exported calls: building the next descriptor on the header at
// hand, so that a dialog of many items looks its header up once, and the
// release of a dialog that is going away.
#pragma once
#include <kvui/desc.h>
#include <kvui/dlg.h>

namespace kvui::desc {

// DESC_build_simple_descriptor on the header at hand: answers the descriptor
// built, null when none could be.
KVUI_descriptor_s *build_next(KVUI_dialog_header_s *header, int dialog, KVUI_DESCRIPTOR_TYPE type,
                              const char *extra_text, const char *name, void *data, int mt_index);

// DESC_free_descriptors for the descriptors of a header that goes to the
// Free List: nothing reads them again (the header's next dialog gets a new
// array), so those that hold nothing are passed over rather than cleared.
void release_for_good(KVUI_descriptor_s *descs, int count);

} // namespace kvui::desc
