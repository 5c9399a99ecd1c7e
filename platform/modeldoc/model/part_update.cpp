// Transient modification by part, the navigator's update freeze and the
// objects logged for deletion.
#include "modeldoc/model/part_update.h"

#include <set>
#include <vector>

#include "modeldoc/model/model.h"

namespace {

// Holds three pieces of process-wide state in one record: the parts marked for transient
// modification, the navigator's freeze flag and the objects logged for deletion. Setting transient
// modification on the null part fails, and logging the null object is ignored. The reset puts all
// three back at once.
struct state_s {
  std::set<MODEL_tag_t> transient_parts;
  bool navigator_frozen = false;
  std::vector<MODEL_tag_t> to_delete;
};
state_s s;

} // namespace

bool PART_ask_transient_mod(MODEL_tag_t part) { return s.transient_parts.count(part) != 0; }

bool PART_set_transient_mod(MODEL_tag_t part, bool on) {
  if (part == 0)
    return false;
  if (on)
    s.transient_parts.insert(part);
  else
    s.transient_parts.erase(part);
  return true;
}

bool PN_is_update_frozen() { return s.navigator_frozen; }
void PN_freeze_update() { s.navigator_frozen = true; }
void PN_unfreeze_update() { s.navigator_frozen = false; }

void UPDATE_log_entity_to_delete(MODEL_tag_t object) {
  if (object != 0)
    s.to_delete.push_back(object);
}

int UPDATE_do_delete_no_update() {
  std::vector<MODEL_tag_t> objects;
  // Swapping empties the log before any deletion runs, so anything logged meanwhile waits for the
  // next call.
  objects.swap(s.to_delete);
  int deleted = 0;
  for (const MODEL_tag_t object : objects)
    if (MODEL_delete_object(object))
      ++deleted;
  return deleted;
}

int UPDATE_ask_logged_count() { return static_cast<int>(s.to_delete.size()); }

void PART_UPDATE__reset_for_tests() { s = state_s{}; }
