// Primitives per object and view: every object a view shows has the
// labels of its drawing modes at its record's address until they are
// deleted.
#include "modeldoc/display/display_primitives.h"

#include <map>
#include <utility>

#include "modeldoc/display/display_index.h"
#include "modeldoc/model/model.h"

namespace {

struct state_s {
  // The value is a bit mask of the labels deleted so far for that view and object.
  std::map<std::pair<int, std::uint32_t>, int> deleted_labels; // (sequence, object) -> labels gone
};
state_s s;

int deleted(int view_sequence, std::uint32_t object) {
  const auto found = s.deleted_labels.find({view_sequence, object});
  return found != s.deleted_labels.end() ? found->second : 0;
}

// Gives the object's labels minus those already deleted. It gives 0 when the object has no record
// in the view or its record holds no primitives.
int labels_left(int view_sequence, std::uint32_t object) {
  DSS_IIF_record_s r{};
  if (!DSS_IIF_lookup_in_iif(view_sequence, object, &r) || r.address == DSS_NO_PRIMITIVES)
    return 0;
  return DSS_LABEL_ask_labels_of_object(view_sequence, object) & ~deleted(view_sequence, object);
}

} // namespace

bool CGP_ask_has_primitives(int view_sequence, std::uint32_t object) { return labels_left(view_sequence, object) != 0; }

// labels 0 deletes every label left. With left 0b101 and labels 0b100, gone is 0b100 and 0b001
// remains, so the function returns early. Once nothing remains, the record's address is set to no
// primitives and the mask entry is erased. From then on the record alone answers.
void CGP_delete_entity_primitives(int view_sequence, std::uint32_t object, int labels) {
  const int left = labels_left(view_sequence, object);
  if (left == 0)
    return;
  const int gone = labels == 0 ? left : (labels & left);
  s.deleted_labels[{view_sequence, object}] |= gone;
  if ((left & ~gone) != 0)
    return;
  DSS_IIF_record_s r{};
  if (DSS_IIF_lookup_in_iif(view_sequence, object, &r)) {
    r.address = DSS_NO_PRIMITIVES;
    DSS_IIF_update_record(view_sequence, &r);
  }
  s.deleted_labels.erase({view_sequence, object});
}

// Takes the tag of a record holding this address and answers that object's remaining labels. An
// address no record holds, or a tag of 0, gives 0.
int DSS_LABEL_ask_labels_of_address(int view_sequence, std::int32_t address) {
  if (address == DSS_NO_PRIMITIVES)
    return 0;
  struct find_s {
    std::int32_t address;
    std::uint32_t object;
  } find{address, 0};
  DSS_IIF_for_all_in_iif(
      view_sequence,
      [](const DSS_IIF_record_s *r, void *data) {
        auto *f = static_cast<find_s *>(data);
        if (r->address != f->address)
          return false;
        f->object = r->tag;
        return true;
      },
      &find);
  return find.object != 0 ? labels_left(view_sequence, find.object) : 0;
}

// Forgets every deleted-label mask. Record addresses that were already cleared stay cleared.
void DSS_PRIM__reset_for_tests() { s = state_s{}; }
