// Skins belong to the windowing layer; these forward to its "KVSkin" table.
#include <kvui/kvskin.h>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/skins/kvskin_internal.h"
#include "winlayer/graphics/skin_colour_tables.h"

namespace {

// The cached skins table pointer, which a session reset clears so the next call looks the table up
// again.
struct state_s {
  KVSKIN_table_s *table = nullptr;
};
state_s s;
const kvui::session_registration reg{"skins table", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The table is looked up on first use and kept in s.table.
KVSKIN_table_s *table() { return kvui::window_table(s.table, KVSKIN_TABLE_NAME); }

} // namespace

bool KVSKIN__ask_skin_list(int *count, char ***ids) {
  // A failed check is reported, but the call below is still made.
  ERROR_check(count != nullptr && ids != nullptr, "num_skins != NULL && skin_id_list != NULL");
  return kvui::call_slot(table(), &KVSKIN_table_s::ask_skin_list, false, count, ids);
}

bool KVSKIN__ask_skin_info(char *id, char **title, char **author, char **version) {
  ERROR_check(id != nullptr && title != nullptr && author != nullptr && version != nullptr,
              "skin_id != NULL && title != NULL && author != NULL && version != NULL");
  return kvui::call_slot(table(), &KVSKIN_table_s::ask_skin_info, false, id, title, author, version);
}

const char *KVSKIN__ask_cur_skin() {
  return kvui::call_slot(table(), &KVSKIN_table_s::ask_cur_skin, static_cast<const char *>(nullptr));
}

const char *KVSKIN__set_cur_skin(char *id) {
  ERROR_check(id != nullptr, "skin_id != NULL");
  // A null id is reported, and the id is still passed on to the table.
  return kvui::call_slot(table(), &KVSKIN_table_s::set_cur_skin, static_cast<const char *>(nullptr), id);
}
