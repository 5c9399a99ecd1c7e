// The quick read of a role file's properties: the root's attributes and
// the description, from the parser's events, ended as soon as both the
// name and the description are known.
#include <kvui/amx_roles.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "kvui/customize/profiles/amx_profile_xml.h"

using namespace kvui::amx::xml;

namespace {

// The parser callbacks share this through the parser's user data; t and parser let them stop the
// parse. Each optional stays empty until its attribute or element is seen, which tells an empty
// description from a missing one.
struct properties_s {
  const KVXML_table_s *t = nullptr;
  KVXML_handle_t parser = nullptr;
  std::optional<std::string> name, title, bitmap, category, description;
  bool translate = false;
  bool in_description = false;
};

// Unknown attributes are ignored, and a repeated one keeps its last value. translate is true only
// for the exact text 1.
void take(properties_s *read, KVXML_attributes_t attributes) {
  const int count = read->t->attribute_count(attributes);
  for (int i = 0; i < count; ++i) {
    const char *name = read->t->attribute_name(attributes, i);
    const char *value = read->t->attribute_value(attributes, i);
    if (std::strcmp(name, "name") == 0)
      read->name = value;
    else if (std::strcmp(name, "title") == 0)
      read->title = value;
    else if (std::strcmp(name, "bitmap") == 0)
      read->bitmap = value;
    else if (std::strcmp(name, "category") == 0)
      read->category = value;
    else if (std::strcmp(name, "translate") == 0)
      read->translate = std::strcmp(value, "1") == 0;
  }
}

// Stopping needs only name and description; anything later in the file is not read.
void stop_when_known(properties_s *read) {
  if (read->name.has_value() && read->description.has_value())
    read->t->stop_event_parser(read->parser);
}

// Checking after each start tag ends the parse as soon as the root's name is known, provided a
// Description element has already closed.
void on_start(void *data, const char *name, KVXML_attributes_t attributes) {
  auto *read = static_cast<properties_s *>(data);
  if (std::strcmp(name, ROOT) == 0)
    take(read, attributes);
  else if (std::strcmp(name, "Description") == 0)
    read->in_description = true;
  stop_when_known(read);
}

// A Description element with no text still yields an empty description here, so it counts as
// known.
void on_end(void *data, const char *name) {
  auto *read = static_cast<properties_s *>(data);
  if (std::strcmp(name, "Description") == 0) {
    read->in_description = false;
    if (!read->description.has_value())
      read->description.emplace();
    stop_when_known(read);
  }
}

// The description's text may come in pieces; it is whole at the end of
// its element.
void on_text(void *data, const char *text, int length) {
  auto *read = static_cast<properties_s *>(data);
  if (!read->in_description)
    return;
  if (!read->description.has_value())
    read->description.emplace();
  // length bounds the piece, since the text is not taken to end in a NUL.
  read->description->append(text, static_cast<std::size_t>(length));
}

// The caller owns the copy, which strdup allocates with malloc; an absent value gives null.
char *copy(const std::optional<std::string> &text) { return text.has_value() ? strdup(text->c_str()) : nullptr; }

void give(char **out, const std::optional<std::string> &text) {
  if (out != nullptr)
    *out = copy(text);
}

} // namespace

// Any output pointer may be null to skip that field. The outputs are cleared first, so a null path
// still leaves them defined.
bool AMX_ask_workspace_properties(const char *path, char **name, char **title, char **bitmap, char **category,
                                  char **description, bool *translate) {
  for (char **out : {name, title, bitmap, category, description})
    if (out != nullptr)
      *out = nullptr;
  if (translate != nullptr)
    *translate = false;
  if (path == nullptr)
    return false;
  const KVXML_table_s &t = table();
  properties_s read;
  read.t = &t;
  read.parser = t.create_event_parser(&read);
  t.set_start_handler(read.parser, on_start);
  t.set_end_handler(read.parser, on_end);
  t.set_text_handler(read.parser, on_text);
  const int result = t.parse_file_events(read.parser, path, EVENT_ENCODING, KVXML_PARSE_OPTIONS);
  // A stop counts as success only when both name and description are known; any other stop or
  // parse error is logged. The values read so far are still handed out when false is returned.
  const bool known = result == 0 || (result == KVXML_STOPPED && read.name && read.description);
  if (!known)
    log_parse_failure(path, result == KVXML_STOPPED ? "the parse ended early" : t.event_error_text(read.parser));
  t.free_event_parser(read.parser);
  give(name, read.name);
  give(title, read.title);
  give(bitmap, read.bitmap);
  give(category, read.category);
  give(description, read.description);
  if (translate != nullptr)
    *translate = read.translate;
  return known;
}
