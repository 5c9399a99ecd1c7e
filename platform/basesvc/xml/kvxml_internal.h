// What the event parser and the document tree of the XML table share.
#pragma once
#include <libxml/parser.h>

#include <string>

#include "basesvc/xml/kvxml.h"

#pragma GCC visibility push(hidden)
namespace basesvc::xml {

// The whole file through the system's open helper: true with *text, or
// false with *message naming the file and the reason.
bool read_file(const char *path, std::string *text, std::string *message);

// libxml2's options: no network, and nothing that would expand entities,
// load a DTD or lift the parser's size and depth limits.
inline constexpr int PARSE_OPTIONS = XML_PARSE_NONET | XML_PARSE_NOCDATA;

// Refusal of entity declarations and external subsets, installed on a
// parser context's handlers before a parse. The refusal stops the parse
// before anything declared is used; `refused` keeps its reason.
struct guard_s {
  std::string refused;
  internalSubsetSAXFunc internal_subset = nullptr;
};
void install_guard(xmlSAXHandler *handler, guard_s *guard);

// The message of a failed parse: file, line and libxml2's own words.
std::string parse_error(xmlParserCtxtPtr context, const char *path, const guard_s &guard);

// The table's slots, filled by the event parser and the document tree.
void fill_event_slots(KVXML_table_s *table);
void fill_tree_slots(KVXML_table_s *table);

} // namespace basesvc::xml
#pragma GCC visibility pop
