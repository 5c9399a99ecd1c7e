// The XML table, filled once by KVXML_init.
#include <libxml/parser.h>

#include "kvxml_internal.h"

namespace {

KVXML_table_s g_table{};

void quiet(void *, const char *, ...) {}

} // namespace

const KVXML_table_s *pvtbl_kvxml = nullptr;

void KVXML_init() {
  if (pvtbl_kvxml != nullptr)
    return;
  xmlInitParser();
  // Messages that reach no parser (encodings, output) are not printed:
  // every caller reports the failure in its own words.
  xmlSetGenericErrorFunc(nullptr, quiet);
  basesvc::xml::fill_event_slots(&g_table);
  basesvc::xml::fill_tree_slots(&g_table);
  pvtbl_kvxml = &g_table;
}
