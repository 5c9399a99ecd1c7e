// The XML table, filled once by KVXML_init.
#include <libxml/parser.h>

#include "kvxml_internal.h"

namespace {

KVXML_table_s g_table{};

} // namespace

const KVXML_table_s *pvtbl_kvxml = nullptr;

void KVXML_init() {
  if (pvtbl_kvxml != nullptr)
    return;
  xmlInitParser();
  basesvc::xml::fill_event_slots(&g_table);
  basesvc::xml::fill_tree_slots(&g_table);
  pvtbl_kvxml = &g_table;
}
