// The document tree of the XML table: a parser owns one document, read
// from a file or made anew, and every list of elements asked of it.
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basesvc/files/file_replace.h"
#include "basesvc_internal.h"
#include "kvxml_internal.h"

namespace basesvc::xml {
namespace {

using element_list_t = std::vector<xmlNodePtr>;

constexpr const char *OUTPUT_ENCODING = "UTF-8";

// Every element by tag name in document order, with each element's place
// in that order and the place of its last descendant, so that the
// elements of a name below an element are one range of one array.
struct tag_index_s {
  struct entry_s {
    std::size_t order;
    xmlNodePtr element;
  };
  std::unordered_map<std::string, std::vector<entry_s>> by_tag;
  // By place in document order: the place of the last descendant. An
  // element keeps its place + 1 in its _private field.
  std::vector<std::size_t> last;
};

std::size_t place_of(const xmlNode *element) { return reinterpret_cast<std::uintptr_t>(element->_private) - 1; }

struct tree_parser_s : guard_s {
  xmlDocPtr document = nullptr;
  std::string error;
  std::deque<element_list_t> lists;
  std::deque<std::string> texts; // attribute values that had to be joined
  std::unique_ptr<tag_index_s> index; // null until asked, dropped on change
};

tree_parser_s *owner_of(const xmlNode *node) {
  return node != nullptr && node->doc != nullptr ? static_cast<tree_parser_s *>(node->doc->_private) : nullptr;
}

void structure_changed(const xmlNode *node) {
  if (tree_parser_s *parser = owner_of(node))
    parser->index.reset();
}

// One walk in document order, without recursion, so that no depth of a
// made document runs the stack out.
std::unique_ptr<tag_index_s> build_index(xmlNodePtr root) {
  auto index = std::make_unique<tag_index_s>();
  std::size_t order = 0;
  std::vector<xmlNodePtr> open; // elements whose descendants are being walked
  xmlNodePtr node = root;
  while (node != nullptr) {
    node->_private = reinterpret_cast<void *>(static_cast<std::uintptr_t>(order + 1));
    index->last.push_back(order);
    index->by_tag[reinterpret_cast<const char *>(node->name)].push_back({order, node});
    ++order;
    xmlNodePtr child = xmlFirstElementChild(node);
    if (child != nullptr) {
      open.push_back(node);
      node = child;
      continue;
    }
    // Leaving elements upwards until one has a next element.
    for (;;) {
      index->last[place_of(node)] = order - 1;
      if (node == root) {
        node = nullptr;
        break;
      }
      if (xmlNodePtr next = xmlNextElementSibling(node)) {
        node = next;
        break;
      }
      node = open.back();
      open.pop_back();
    }
  }
  return index;
}

void quiet(void *, xmlErrorPtr) {}

KVXML_handle_t create_parser(int *error, void *, void *) {
  if (error != nullptr)
    *error = 0;
  return new tree_parser_s;
}

void drop_document(tree_parser_s *parser) {
  if (parser->document != nullptr)
    xmlFreeDoc(parser->document);
  parser->document = nullptr;
  parser->lists.clear();
  parser->texts.clear();
  parser->index.reset();
}

void free_parser(KVXML_handle_t handle) {
  auto *parser = static_cast<tree_parser_s *>(handle);
  if (parser == nullptr)
    return;
  drop_document(parser);
  delete parser;
}

int parse_file(KVXML_handle_t handle, const char *path, const char *, int, int *error, void *, void *) {
  auto *parser = static_cast<tree_parser_s *>(handle);
  if (error != nullptr)
    *error = KVXML_FAILED;
  if (parser == nullptr)
    return KVXML_FAILED;
  drop_document(parser);
  parser->error.clear();
  parser->refused.clear();
  std::string text;
  if (!read_file(path, &text, &parser->error))
    return KVXML_FAILED;
  xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
  if (context == nullptr) {
    parser->error = format("%s: the parser could not be made", printable(path).c_str());
    return KVXML_FAILED;
  }
  xmlCtxtUseOptions(context, PARSE_OPTIONS);
  context->sax->serror = quiet;
  install_guard(context->sax, parser);
  context->_private = static_cast<guard_s *>(parser);
  xmlParseDocument(context);
  xmlDocPtr document = context->myDoc;
  context->myDoc = nullptr;
  if (!context->wellFormed || !parser->refused.empty() || document == nullptr ||
      xmlDocGetRootElement(document) == nullptr) {
    parser->error = parse_error(context, path, *parser);
    if (document != nullptr)
      xmlFreeDoc(document);
    xmlFreeParserCtxt(context);
    return KVXML_FAILED;
  }
  xmlFreeParserCtxt(context);
  document->_private = parser;
  parser->document = document;
  if (error != nullptr)
    *error = 0;
  return 0;
}

const char *error_text(KVXML_handle_t handle) {
  auto *parser = static_cast<tree_parser_s *>(handle);
  return parser != nullptr ? parser->error.c_str() : "";
}

const char *node_value(KVXML_node_t handle) {
  auto *node = static_cast<xmlNodePtr>(handle);
  if (node == nullptr)
    return nullptr;
  if (node->type == XML_ELEMENT_NODE)
    return reinterpret_cast<const char *>(node->name);
  return node->content != nullptr ? reinterpret_cast<const char *>(node->content) : "";
}

int node_type(KVXML_node_t handle) {
  auto *node = static_cast<xmlNodePtr>(handle);
  return node != nullptr ? static_cast<int>(node->type) : 0;
}

KVXML_node_t first_child(KVXML_node_t node) {
  return node != nullptr ? static_cast<xmlNodePtr>(node)->children : nullptr;
}

KVXML_node_t next_sibling(KVXML_node_t node) {
  return node != nullptr ? static_cast<xmlNodePtr>(node)->next : nullptr;
}

const char *attribute(KVXML_node_t handle, const char *name) {
  auto *element = static_cast<xmlNodePtr>(handle);
  if (element == nullptr || name == nullptr || element->type != XML_ELEMENT_NODE)
    return nullptr;
  xmlAttrPtr found = xmlHasProp(element, reinterpret_cast<const xmlChar *>(name));
  if (found == nullptr || found->type != XML_ATTRIBUTE_NODE)
    return nullptr;
  xmlNodePtr value = found->children;
  if (value == nullptr)
    return "";
  if (value->next == nullptr && value->type == XML_TEXT_NODE && value->content != nullptr)
    return reinterpret_cast<const char *>(value->content);
  tree_parser_s *parser = owner_of(element);
  xmlChar *joined = xmlNodeListGetString(element->doc, value, 1);
  if (parser == nullptr || joined == nullptr) {
    xmlFree(joined);
    return "";
  }
  parser->texts.emplace_back(reinterpret_cast<const char *>(joined));
  xmlFree(joined);
  return parser->texts.back().c_str();
}

KVXML_list_t elements_by_tag(KVXML_node_t handle, const char *name) {
  auto *element = static_cast<xmlNodePtr>(handle);
  tree_parser_s *parser = owner_of(element);
  if (parser == nullptr || name == nullptr || element->type != XML_ELEMENT_NODE)
    return nullptr;
  if (parser->index == nullptr)
    parser->index = build_index(xmlDocGetRootElement(parser->document));
  element_list_t &list = parser->lists.emplace_back();
  const auto tagged = parser->index->by_tag.find(name);
  if (element->_private == nullptr || tagged == parser->index->by_tag.end())
    return &list;
  const std::size_t order = place_of(element);
  const std::size_t last = parser->index->last[order];
  const auto &entries = tagged->second;
  auto at = std::upper_bound(entries.begin(), entries.end(), order,
                             [](std::size_t value, const tag_index_s::entry_s &entry) { return value < entry.order; });
  for (; at != entries.end() && at->order <= last; ++at)
    list.push_back(at->element);
  return &list;
}

KVXML_document_t parser_document(KVXML_handle_t handle) {
  auto *parser = static_cast<tree_parser_s *>(handle);
  return parser != nullptr ? parser->document : nullptr;
}

KVXML_node_t root_element(KVXML_document_t document) {
  return document != nullptr ? xmlDocGetRootElement(static_cast<xmlDocPtr>(document)) : nullptr;
}

KVXML_document_t create_document(KVXML_handle_t handle, const char *root_name, int *error, void *, void *) {
  auto *parser = static_cast<tree_parser_s *>(handle);
  if (error != nullptr)
    *error = KVXML_FAILED;
  if (parser == nullptr || root_name == nullptr)
    return nullptr;
  drop_document(parser);
  xmlDocPtr document = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
  // Names held once in the document's dictionary, as the parser holds
  // them, rather than copied into every element and attribute.
  document->dict = xmlDictCreate();
  xmlNodePtr root = xmlNewDocNode(document, nullptr, reinterpret_cast<const xmlChar *>(root_name), nullptr);
  xmlDocSetRootElement(document, root);
  document->_private = parser;
  parser->document = document;
  if (error != nullptr)
    *error = 0;
  return document;
}

KVXML_node_t create_element(KVXML_document_t document, const char *name) {
  if (document == nullptr || name == nullptr)
    return nullptr;
  return xmlNewDocNode(static_cast<xmlDocPtr>(document), nullptr, reinterpret_cast<const xmlChar *>(name),
                       nullptr);
}

// A text node whose text the document's dictionary holds, as the parser
// holds blank text and short values: a made document of many small
// values then costs a block per node rather than two, to make and to
// free. Documents without a dictionary copy the text into the node.
xmlNodePtr held_text(xmlDocPtr document, const char *text) {
  if (document->dict == nullptr)
    return xmlNewDocText(document, reinterpret_cast<const xmlChar *>(text));
  const xmlChar *held = xmlDictLookup(document->dict, reinterpret_cast<const xmlChar *>(text), -1);
  if (held == nullptr)
    return nullptr;
  xmlNodePtr node = xmlNewDocText(document, nullptr);
  if (node != nullptr)
    node->content = const_cast<xmlChar *>(held);
  return node;
}

KVXML_node_t create_text(KVXML_document_t document, const char *text) {
  if (document == nullptr || text == nullptr)
    return nullptr;
  return held_text(static_cast<xmlDocPtr>(document), text);
}

bool set_attribute(KVXML_node_t handle, const char *name, const char *value) {
  auto *element = static_cast<xmlNodePtr>(handle);
  if (element == nullptr || name == nullptr || value == nullptr)
    return false;
  const auto *attribute_name = reinterpret_cast<const xmlChar *>(name);
  if (element->doc == nullptr || element->doc->dict == nullptr)
    return xmlSetProp(element, attribute_name, reinterpret_cast<const xmlChar *>(value)) != nullptr;
  // The attribute made or emptied, then given its value as a held text.
  xmlAttrPtr attribute = xmlSetProp(element, attribute_name, nullptr);
  if (attribute == nullptr)
    return false;
  xmlNodePtr text = held_text(element->doc, value);
  if (text == nullptr)
    return false;
  text->parent = reinterpret_cast<xmlNodePtr>(attribute);
  attribute->children = text;
  attribute->last = text;
  return true;
}

bool append_child(KVXML_node_t parent, KVXML_node_t child) {
  if (parent == nullptr || child == nullptr)
    return false;
  structure_changed(static_cast<xmlNodePtr>(parent));
  return xmlAddChild(static_cast<xmlNodePtr>(parent), static_cast<xmlNodePtr>(child)) != nullptr;
}

bool insert_before(KVXML_node_t parent, KVXML_node_t node, KVXML_node_t reference) {
  if (reference == nullptr)
    return append_child(parent, node);
  if (parent == nullptr || node == nullptr || static_cast<xmlNodePtr>(reference)->parent != parent)
    return false;
  structure_changed(static_cast<xmlNodePtr>(parent));
  return xmlAddPrevSibling(static_cast<xmlNodePtr>(reference), static_cast<xmlNodePtr>(node)) != nullptr;
}

int list_length(KVXML_list_t list) {
  return list != nullptr ? static_cast<int>(static_cast<element_list_t *>(list)->size()) : 0;
}

KVXML_node_t list_item(KVXML_list_t handle, int index) {
  auto *list = static_cast<element_list_t *>(handle);
  if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->size())
    return nullptr;
  return (*list)[static_cast<std::size_t>(index)];
}

// The new file a document is printed into, a piece at a time.
struct output_s {
  int fd = -1;
  int error = 0; // errno of a write that failed
};

int write_piece(void *context, const char *piece, int length) {
  auto *output = static_cast<output_s *>(context);
  if (!write_all(output->fd, std::string_view(piece, static_cast<std::size_t>(length)))) {
    output->error = errno != 0 ? errno : EIO;
    return -1;
  }
  return length;
}

// Printed straight into the new file beside the target, as libxml2 saves
// a file, rather than whole into memory first; the target is replaced
// only once every piece is written.
int write_document(const char *path, KVXML_document_t handle) {
  auto *document = static_cast<xmlDocPtr>(handle);
  if (path == nullptr || document == nullptr)
    return KVXML_FAILED;
  CFI_replacement_s replacement;
  std::string why;
  if (CFI_begin_replacement(path, &replacement, &why) != 0) {
    log_write(why + "\n");
    return KVXML_FAILED;
  }
  output_s output{replacement.fd};
  xmlOutputBufferPtr buffer =
      xmlOutputBufferCreateIO(write_piece, nullptr, &output, xmlFindCharEncodingHandler(OUTPUT_ENCODING));
  // The buffer is closed by the save, whatever its outcome.
  if (buffer == nullptr || xmlSaveFileTo(buffer, document, OUTPUT_ENCODING) < 0) {
    CFI_abandon_replacement(&replacement, false);
    const std::string reason = output.error != 0
                                   ? std::string("writing the new file: ") + std::strerror(output.error)
                                   : std::string("the document could not be printed");
    log_write(format("%s could not be saved: %s\n", printable(path).c_str(), reason.c_str()));
    return KVXML_FAILED;
  }
  if (CFI_finish_replacement(&replacement, false, &why) != 0) {
    log_write(why + "\n");
    return KVXML_FAILED;
  }
  return 0;
}

bool has_children(KVXML_node_t node) {
  return node != nullptr && static_cast<xmlNodePtr>(node)->children != nullptr;
}

} // namespace

void fill_tree_slots(KVXML_table_s *table) {
  table->create_parser = create_parser;
  table->free_parser = free_parser;
  table->parse_file = parse_file;
  table->error_text = error_text;
  table->node_value = node_value;
  table->node_type = node_type;
  table->first_child = first_child;
  table->next_sibling = next_sibling;
  table->attribute = attribute;
  table->elements_by_tag = elements_by_tag;
  table->parser_document = parser_document;
  table->root_element = root_element;
  table->create_document = create_document;
  table->create_element = create_element;
  table->create_text = create_text;
  table->set_attribute = set_attribute;
  table->insert_before = insert_before;
  table->append_child = append_child;
  table->list_length = list_length;
  table->list_item = list_item;
  table->write_document = write_document;
  table->has_children = has_children;
  // The text of the system and UTF-8 text are one and the same here.
  table->create_text_utf8 = create_text;
  table->set_attribute_utf8 = set_attribute;
}

} // namespace basesvc::xml
