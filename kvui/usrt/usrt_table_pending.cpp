// Stands in for the tool table's operations that the dialogs and the layout
// call until the table is built: no number holds a tool, and nothing loads.
#include "basesvc/errors/error.h"
#include "kvui/usrt/usrt_internal.h"

USRT__tool_s *USRT_ask_tool_record(int) { return nullptr; }

void USRT__unregister_tool(int) {}

// Loads nothing. When given, *number is set to -1 and *syntax_error to false, and the result is
// always USRT_ERR_INSUFFICIENT_DATA; either pointer may be null.
int USRT__open_tool_file(const char *, int *number, bool *syntax_error) {
  if (number != nullptr)
    *number = -1;
  if (syntax_error != nullptr)
    *syntax_error = false;
  return USRT_ERR_INSUFFICIENT_DATA;
}

// Only logs that the tool is not loaded, since no tool can be; a null file name is printed as
// empty.
void USRT_map_tool(const char *file, bool show) {
  ERROR_lprintf("*USRT: ERROR: Tool %s not loaded, can't %smanage dialog\n", file != nullptr ? file : "",
                show ? "" : "un");
}

bool USRT_is_tool_loaded(int) { return false; }

int USRT__ask_table_size() { return 0; }

int USRT__ask_default_tool_file(const char **file) {
  if (file != nullptr)
    *file = nullptr;
  return USRT_ERR_NO_ENVIRONMENT;
}

int USRT__load_new_tool(const char *, int *, bool *) { return USRT_ERR_INSUFFICIENT_DATA; }

int USRT__reload_tool(int, const char *, bool *) { return USRT_ERR_INSUFFICIENT_DATA; }

void USRT__set_default_tool_file(const char *) {}

// Changes only separators. No environment names are expanded and no length is checked, so it never
// fails.
bool USRT__normalise_path(std::string *text) {
  for (char &c : *text)
    if (c == '\\')
      c = '/';
  return true;
}

// Logs the error rather than showing a box. It still sets the reader's result, so the reading
// counts as failed.
void USRT__syntax_error(USRT__reader_s *reader, const char *message) {
  ERROR_lprintf("User Tools Syntax Error: line %d in file %s: %s\n", reader->line_number,
                reader->file_name != nullptr ? reader->file_name : "", message);
  reader->result = USRT_ERR_SYNTAX;
}

void USRT_init_module() {}
