// Reading an XML file whole through the open helper, refusing entity
// declarations and external subsets, and wording parse failures.
#include <libxml/SAX2.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "basesvc/files/text_file.h"
#include "basesvc_internal.h"
#include "kvxml_internal.h"

namespace basesvc::xml {
namespace {

// The number of bytes each read call asks for, into the stack buffer.
constexpr std::size_t READ_CHUNK = 65536;

guard_s *guard_of(void *context) {
  return static_cast<guard_s *>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// Only the first reason is kept, with the line the input had reached (0 without input). Every
// refusal still stops the parser, so nothing declared is used afterwards.
void refuse(void *context, const char *reason) {
  auto *parser = static_cast<xmlParserCtxtPtr>(context);
  guard_s *guard = guard_of(context);
  if (guard->refused.empty()) {
    const int line = parser->input != nullptr ? parser->input->line : 0;
    guard->refused = format("line %d: %s", line, reason);
  }
  xmlStopParser(parser);
}

// Any entity declaration is refused, whatever its content.
void on_entity_declaration(void *context, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *) {
  refuse(context, "the file declares an entity, and entities are not read");
}

void on_unparsed_entity(void *context, const xmlChar *, const xmlChar *, const xmlChar *, const xmlChar *) {
  refuse(context, "the file declares an entity, and entities are not read");
}

// A document type with a public or system id is refused before anything could load it. One with
// only an internal subset goes on to the handler install_guard saved; for the event parser that
// handler is null, so nothing more happens.
void on_internal_subset(void *context, const xmlChar *name, const xmlChar *external_id,
                        const xmlChar *system_id) {
  if (external_id != nullptr || system_id != nullptr) {
    refuse(context, "the file names an external document type, and outside files are not read");
    return;
  }
  if (internalSubsetSAXFunc chained = guard_of(context)->internal_subset)
    chained(context, name, external_id, system_id);
}

} // namespace

bool read_file(const char *path, std::string *text, std::string *message) {
  int fd = -1;
  if (CFI_open_regular_file(path, KVXML_FILE_SIZE_MAX, &fd, message) != 0)
    return false;
  // Room for the whole file at once, rather than grown and copied.
  struct stat status {};
  // The size is capped at the limit, so a huge file cannot reserve past it; the + 1 is spare room.
  // A failed fstat only skips the reserve.
  if (::fstat(fd, &status) == 0 && status.st_size > 0)
    text->reserve(std::min(static_cast<std::size_t>(status.st_size), KVXML_FILE_SIZE_MAX) + 1);
  char buffer[READ_CHUNK];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // An interrupted read is retried; any other error closes the file and fails with the system's
    // words.
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      *message = format("%s cannot be read: %s", printable(path).c_str(), std::strerror(errno));
      ::close(fd);
      return false;
    }
    if (got == 0)
      break;
    // If the limit were 65536, a file of exactly 65536 bytes would be kept, and one of 65537 would
    // fail at the check below.
    text->append(buffer, static_cast<std::size_t>(got));
    // A file that grew while it was read is held to the same limit.
    if (text->size() > KVXML_FILE_SIZE_MAX) {
      *message = format("%s is larger than %zu bytes and is not read", printable(path).c_str(),
                        KVXML_FILE_SIZE_MAX);
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

// Saves the handler's present internalSubset before replacing it, so on_internal_subset can chain
// to it. Call this once the handler is otherwise set up, or a later change to internalSubset is
// not chained.
void install_guard(xmlSAXHandler *handler, guard_s *guard) {
  guard->internal_subset = handler->internalSubset;
  handler->internalSubset = on_internal_subset;
  handler->entityDecl = on_entity_declaration;
  handler->unparsedEntityDecl = on_unparsed_entity;
}

std::string parse_error(xmlParserCtxtPtr context, const char *path, const guard_s &guard) {
  // The refusal's own reason is preferred to libxml2's last error.
  if (!guard.refused.empty())
    return format("%s: %s", printable(path).c_str(), guard.refused.c_str());
  const xmlError *error = context != nullptr ? xmlCtxtGetLastError(context) : nullptr;
  if (error == nullptr || error->message == nullptr)
    return format("%s: the file is not well-formed XML", printable(path).c_str());
  std::string words = error->message;
  // Trailing newlines and spaces are cut, so "Premature end of data\n" becomes "Premature end of
  // data" before the file and line are added.
  while (!words.empty() && (words.back() == '\n' || words.back() == ' '))
    words.pop_back();
  return format("%s: line %d: %s", printable(path).c_str(), error->line, printable(words).c_str());
}

} // namespace basesvc::xml
