// The simple tree-list application: a list object of rows and columns
// built on a dialog's tree control, with callbacks for a row's activation
// and for the list's events.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct TL_tree_list_s;
struct EASYTL_list_s;

// A row's activation (double click, Return): its identifier.
using EASYTL_activate_fn_t = void (*)(EASYTL_list_s *list, int row, void *client_data);
// An event of the list on a row: 0 and 2 the row clicked, 8 the row
// chosen, 10 and 11 previous and next key.
using EASYTL_event_fn_t = void (*)(EASYTL_list_s *list, int row, int code, void *client_data);

enum EASYTL_event_t : int {
  EASYTL_EVENT_CLICK = 0,
  EASYTL_EVENT_SELECT = 2,
  EASYTL_EVENT_CHOOSE = 8,
  EASYTL_EVENT_PREVIOUS = 10,
  EASYTL_EVENT_NEXT = 11,
};

// A column's format: the fields `mask` names.
inline constexpr std::uint32_t EASYTL_FORMAT_ALIGNMENT = 512;
struct EASYTL_column_format_s {
  std::uint32_t mask;
  std::int32_t alignment; // 1 left, 2 right
};

// What the list tells its engine after a key: with EASYTL_NOTIFY_HANDLED
// in the mask, `handled` 1 lets the engine move on its own, 0 keeps it.
inline constexpr std::uint32_t EASYTL_NOTIFY_HANDLED = 128;
struct EASYTL_notify_s {
  std::uint32_t mask;
  std::int32_t handled;
};

inline constexpr int EASYTL_NO_PARENT = 0;

// Registers (or refreshes) the object-manager schema of the application.
KVUI_EXPORT void EASYTL_init_schema(int flag);
// Null when `tree` is null; `identifier` names the list to the windowing
// layer.
KVUI_EXPORT EASYTL_list_s *EASYTL_create_list(TL_tree_list_s *tree, const char *identifier,
                                              const char *first_title,
                                              EASYTL_activate_fn_t activate,
                                              EASYTL_activate_fn_t select,
                                              EASYTL_event_fn_t event, void *client_data);
KVUI_EXPORT void EASYTL_delete_list(EASYTL_list_s *list);
// Answers the new column's number (the first column is 0).
KVUI_EXPORT int EASYTL_add_column(EASYTL_list_s *list, const char *title, int width);
KVUI_EXPORT void EASYTL_set_column_format(EASYTL_list_s *list, int column,
                                          const EASYTL_column_format_s *format);
KVUI_EXPORT void EASYTL_remove_all_rows(EASYTL_list_s *list);
KVUI_EXPORT void EASYTL_add_row(EASYTL_list_s *list, int parent, int row, const char *text,
                                const char *icon);
KVUI_EXPORT void EASYTL_set_cell_text(EASYTL_list_s *list, int row, int column, const char *text);
KVUI_EXPORT void EASYTL_set_row_selected(EASYTL_list_s *list, int row, bool selected);
// The row's 0-based position, -1 for an unknown row.
KVUI_EXPORT int EASYTL_ask_row_position(const EASYTL_list_s *list, int row);
KVUI_EXPORT void EASYTL_scroll_to(EASYTL_list_s *list, int position);
KVUI_EXPORT void EASYTL_set_focus(EASYTL_list_s *list);
KVUI_EXPORT void EASYTL_notify(EASYTL_list_s *list, const EASYTL_notify_s *notify);
