// The XML table of the system services: an event parser that calls
// handlers for each element and text, and a document tree that can be
// read, built and written. `KVXML_init` makes the table ready; every use
// goes through `pvtbl_kvxml`.
//
// Every file is opened through the system's one open helper (a regular
// file, within KVXML_FILE_SIZE_MAX bytes) and parsed without network
// access and without loading any outside document. A file that declares
// an entity or names an external subset is refused before anything of
// it expands; nesting past the parser's depth limit is refused too.
// Documents are written whole to a new file that replaces the old one.
#pragma once
#include <cstddef>

// Files larger than this are refused unread.
inline constexpr std::size_t KVXML_FILE_SIZE_MAX = std::size_t{128} << 20;

// Node types as the table answers them.
inline constexpr int KVXML_ELEMENT_NODE = 1;
inline constexpr int KVXML_TEXT_NODE = 3;

// The options argument callers pass to the parse operations.
inline constexpr int KVXML_PARSE_OPTIONS = 6;

using KVXML_handle_t = void *;     // a parser or an event parser
using KVXML_node_t = void *;       // an element or a text node
using KVXML_document_t = void *;
using KVXML_list_t = void *;       // elements found by tag name; the parser owns it
using KVXML_attributes_t = const void *; // the attributes of one start event

using KVXML_start_handler_t = void (*)(void *user_data, const char *name, KVXML_attributes_t attributes);
using KVXML_end_handler_t = void (*)(void *user_data, const char *name);
using KVXML_text_handler_t = void (*)(void *user_data, const char *text, int length);

// Member comments give the slot number of each operation.
struct KVXML_table_s {
  KVXML_handle_t (*create_event_parser)(void *user_data);                             // 0
  int (*parse_file_events)(KVXML_handle_t parser, const char *path, const char *encoding,
                           int options);                                               // 1: 0 on success
  // Ends the parse in progress from inside a handler; the parse then
  // answers KVXML_STOPPED.
  void (*stop_event_parser)(KVXML_handle_t parser);                                    // 2
  void (*free_event_parser)(KVXML_handle_t parser);                                    // 3
  const char *(*event_error_text)(KVXML_handle_t parser);                              // 4
  void (*set_start_handler)(KVXML_handle_t parser, KVXML_start_handler_t handler);     // 7
  void (*set_end_handler)(KVXML_handle_t parser, KVXML_end_handler_t handler);         // 8
  void (*set_text_handler)(KVXML_handle_t parser, KVXML_text_handler_t handler);       // 9
  int (*attribute_count)(KVXML_attributes_t attributes);                               // 14
  const char *(*attribute_name)(KVXML_attributes_t attributes, int index);             // 15
  const char *(*attribute_value)(KVXML_attributes_t attributes, int index);            // 16

  KVXML_handle_t (*create_parser)(int *error, void *, void *);                         // 17
  void (*free_parser)(KVXML_handle_t parser);                                          // 18: with its document
  int (*parse_file)(KVXML_handle_t parser, const char *path, const char *encoding, int options,
                    int *error, void *, void *);                                       // 19: 0 on success
  const char *(*error_text)(KVXML_handle_t parser);                                    // 21
  const char *(*node_value)(KVXML_node_t node);                                        // 24
  int (*node_type)(KVXML_node_t node);                                                 // 25
  KVXML_node_t (*first_child)(KVXML_node_t node);                                      // 28
  KVXML_node_t (*next_sibling)(KVXML_node_t node);                                     // 33
  const char *(*attribute)(KVXML_node_t element, const char *name);                    // 40: null when absent
  KVXML_list_t (*elements_by_tag)(KVXML_node_t element, const char *name);             // 42: any depth, in order
  KVXML_document_t (*parser_document)(KVXML_handle_t parser);                          // 56
  KVXML_node_t (*root_element)(KVXML_document_t document);                             // 57
  KVXML_document_t (*create_document)(KVXML_handle_t parser, const char *root_name, int *error, void *,
                                      void *);                                         // 66
  KVXML_node_t (*create_element)(KVXML_document_t document, const char *name);         // 67
  KVXML_node_t (*create_text)(KVXML_document_t document, const char *text);            // 68
  bool (*set_attribute)(KVXML_node_t element, const char *name, const char *value);    // 69
  bool (*insert_before)(KVXML_node_t parent, KVXML_node_t node, KVXML_node_t reference); // 71: null appends
  bool (*append_child)(KVXML_node_t parent, KVXML_node_t child);                       // 72
  int (*list_length)(KVXML_list_t list);                                               // 84
  KVXML_node_t (*list_item)(KVXML_list_t list, int index);                             // 85
  int (*write_document)(const char *path, KVXML_document_t document);                  // 89: 0 on success
  bool (*has_children)(KVXML_node_t node);                                             // 92
  KVXML_node_t (*create_text_utf8)(KVXML_document_t document, const char *text);       // 126
  bool (*set_attribute_utf8)(KVXML_node_t element, const char *name, const char *value); // 127
};

// What the parse operations answer besides 0.
inline constexpr int KVXML_FAILED = 1;  // the text is in the error text
inline constexpr int KVXML_STOPPED = 2; // a handler stopped the parse

void KVXML_init();
extern const KVXML_table_s *pvtbl_kvxml;
