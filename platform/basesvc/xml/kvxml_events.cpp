// The event parser of the XML table: handlers are called for the start and
// end of each element and for text, without building a document.
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>

#include <cstring>
#include <string>

#include "basesvc_internal.h"
#include "kvxml_internal.h"

namespace basesvc::xml {
namespace {

// Derives from guard_s so that one context _private pointer serves both the entity guard and these
// handlers.
struct event_parser_s : guard_s {
  void *user_data = nullptr;
  KVXML_start_handler_t on_start = nullptr;
  KVXML_end_handler_t on_end = nullptr;
  KVXML_text_handler_t on_text = nullptr;
  xmlParserCtxtPtr parsing = nullptr; // while a parse runs
  // Set only by stop; a refusal stops the parse without setting it, so parse can tell the two
  // apart.
  bool stopped = false;
  std::string error;
};

// parse stores the parser in _private as its guard_s base, so it is read back as guard_s before
// the cast down to event_parser_s; casting the void pointer straight to event_parser_s would not
// undo that conversion.
event_parser_s *parser_of(void *context) {
  return static_cast<event_parser_s *>(static_cast<guard_s *>(static_cast<xmlParserCtxtPtr>(context)->_private));
}

// The attributes of a start event: name and value pairs, null-ended.
const char *const *pairs(KVXML_attributes_t attributes) { return static_cast<const char *const *>(attributes); }

// Passed when libxml2 gives no attributes, so a handler never sees a null list and attribute_count
// answers 0.
const char *const NO_ATTRIBUTES[] = {nullptr};

void on_start(void *context, const xmlChar *name, const xmlChar **attributes) {
  event_parser_s *parser = parser_of(context);
  if (parser->on_start != nullptr)
    parser->on_start(parser->user_data, reinterpret_cast<const char *>(name),
                     attributes != nullptr ? static_cast<const void *>(attributes) : NO_ATTRIBUTES);
}

void on_end(void *context, const xmlChar *name) {
  event_parser_s *parser = parser_of(context);
  if (parser->on_end != nullptr)
    parser->on_end(parser->user_data, reinterpret_cast<const char *>(name));
}

void on_text(void *context, const xmlChar *text, int length) {
  event_parser_s *parser = parser_of(context);
  if (parser->on_text != nullptr)
    parser->on_text(parser->user_data, reinterpret_cast<const char *>(text), length);
}

// Any value other than libxml2's SAX2 magic makes it call startElement with name and value pairs
// rather than startElementNs.
constexpr unsigned SAX1_HANDLER = 1;

void quiet_message(void *, const char *, ...) {}

KVXML_handle_t create(void *user_data) {
  auto *parser = new event_parser_s;
  parser->user_data = user_data;
  return parser;
}

// The third and fourth arguments are not read. Each call resets the error, the refusal and the
// stop flag, so nothing from an earlier parse carries into this one.
int parse(KVXML_handle_t handle, const char *path, const char *, int) {
  auto *parser = static_cast<event_parser_s *>(handle);
  if (parser == nullptr)
    return KVXML_FAILED;
  parser->error.clear();
  parser->refused.clear();
  parser->stopped = false;
  std::string text;
  if (!read_file(path, &text, &parser->error))
    return KVXML_FAILED;
  xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
  if (context == nullptr) {
    parser->error = format("%s: the parser could not be made", printable(path).c_str());
    return KVXML_FAILED;
  }
  xmlCtxtUseOptions(context, PARSE_OPTIONS);
  // Only the handlers below: no document is built.
  xmlSAXHandler *handler = context->sax;
  // Cleared first so none of the default callbacks that build a tree remain. install_guard must
  // come after the clearing: it saves the handler's internalSubset, which is now null, so nothing
  // is chained.
  std::memset(handler, 0, sizeof *handler);
  // Not marked as a SAX2 handler: element events with their attributes as
  // name and value pairs. Messages are kept for the error text, not printed.
  handler->initialized = SAX1_HANDLER;
  handler->error = quiet_message;
  handler->fatalError = quiet_message;
  handler->warning = quiet_message;
  handler->startElement = on_start;
  handler->endElement = on_end;
  handler->characters = on_text;
  // Ignorable whitespace and CDATA go to the same text handler as character data, so callers get
  // one stream of text.
  handler->ignorableWhitespace = on_text;
  handler->cdataBlock = on_text;
  install_guard(handler, parser);
  // Clearing sax2 as well keeps the context on the SAX1 element path that the handler was set up
  // for.
  context->sax2 = 0;
  context->_private = static_cast<guard_s *>(parser);
  // Set only while xmlParseDocument runs, so a stop from a handler reaches this context and a stop
  // outside a parse does nothing.
  parser->parsing = context;
  xmlParseDocument(context);
  parser->parsing = nullptr;
  int result = 0;
  // A stop by the caller with no refusal is reported as STOPPED, not as a failure; a refusal
  // always fails with its reason.
  if (parser->stopped && parser->refused.empty())
    result = KVXML_STOPPED;
  else if (!context->wellFormed || !parser->refused.empty()) {
    parser->error = parse_error(context, path, *parser);
    result = KVXML_FAILED;
  }
  // A document type may have made a document to hold it; none is wanted.
  if (context->myDoc != nullptr)
    xmlFreeDoc(context->myDoc);
  // Cleared after freeing so that the context keeps no pointer to the freed document.
  context->myDoc = nullptr;
  xmlFreeParserCtxt(context);
  return result;
}

// Only flags the parse and asks libxml2 to stop; xmlParseDocument returns, and parse answers
// STOPPED.
void stop(KVXML_handle_t handle) {
  auto *parser = static_cast<event_parser_s *>(handle);
  if (parser == nullptr || parser->parsing == nullptr)
    return;
  parser->stopped = true;
  xmlStopParser(parser->parsing);
}

void free_parser(KVXML_handle_t handle) { delete static_cast<event_parser_s *>(handle); }

// The text lasts until the next parse on this handle. It is empty after a parse that succeeded or
// was stopped.
const char *error_text(KVXML_handle_t handle) {
  auto *parser = static_cast<event_parser_s *>(handle);
  return parser != nullptr ? parser->error.c_str() : "";
}

void set_start(KVXML_handle_t handle, KVXML_start_handler_t handler) {
  if (handle != nullptr)
    static_cast<event_parser_s *>(handle)->on_start = handler;
}
void set_end(KVXML_handle_t handle, KVXML_end_handler_t handler) {
  if (handle != nullptr)
    static_cast<event_parser_s *>(handle)->on_end = handler;
}
void set_text(KVXML_handle_t handle, KVXML_text_handler_t handler) {
  if (handle != nullptr)
    static_cast<event_parser_s *>(handle)->on_text = handler;
}

// Counts name and value pairs up to the null name: {"id", "7", "k", "v", null} gives 2. The index
// lookups below recount on each call, so reading every attribute by index costs time quadratic in
// the count.
int attribute_count(KVXML_attributes_t attributes) {
  int count = 0;
  for (const char *const *at = pairs(attributes); at != nullptr && at[0] != nullptr; at += 2)
    ++count;
  return count;
}
const char *attribute_name(KVXML_attributes_t attributes, int index) {
  return index >= 0 && index < attribute_count(attributes) ? pairs(attributes)[2 * index] : nullptr;
}
// A pair whose value pointer is null reads as an empty string; an index outside 0 to count - 1
// gives null.
const char *attribute_value(KVXML_attributes_t attributes, int index) {
  if (index < 0 || index >= attribute_count(attributes))
    return nullptr;
  const char *value = pairs(attributes)[2 * index + 1];
  return value != nullptr ? value : "";
}

} // namespace

// Fills only the event slots; fill_tree_slots fills the rest, and KVXML_init calls both.
void fill_event_slots(KVXML_table_s *table) {
  table->create_event_parser = create;
  table->parse_file_events = parse;
  table->stop_event_parser = stop;
  table->free_event_parser = free_parser;
  table->event_error_text = error_text;
  table->set_start_handler = set_start;
  table->set_end_handler = set_end;
  table->set_text_handler = set_text;
  table->attribute_count = attribute_count;
  table->attribute_name = attribute_name;
  table->attribute_value = attribute_value;
}

} // namespace basesvc::xml
