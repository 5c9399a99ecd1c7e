// What the run-time operations share that reaches outside the toolkit: the
// component types of component items, menubar button sensitivity and the
// conversion of international texts.
#include <cstring>

#include "basesvc/memory/sm.h"
#include <kvui/mb.h>
#include "kvui/toolkit/access/mt_item_access_internal.h"

namespace kvui::mtrt {

// ---- Components ----------------------------------------------------------------------
// A component item whose object is gone, or whose type lacks the method,
// answers the neutral result; checking runs say so.
void component_unavailable(const KVUI_descriptor_s *desc, int method) {
  kvui::note_checking("Component item #%d cannot answer method %d",
                      desc == nullptr ? -1 : DESC_ask_cb_item_index(desc), method);
}

int component_mt_type(const KVUI_descriptor_s *desc) {
  if constexpr (kvui::earlier_release)
    return DESC_ask_mt_type(desc->type);
  else
    return desc->data != nullptr ? component_own_mt_type(desc) : DESC_ask_mt_type(desc->type);
}

int component_base_mt_type(const KVUI_descriptor_s *desc) {
  if constexpr (kvui::earlier_release)
    return DESC_ask_mt_type(desc->type);
  else
    return component_own_base_mt_type(desc);
}

// ---- Menubar ----------------------------------------------------------------------
bool menubar_set_sensitivity(int button_id, bool sensitive) {
  return MB_set_sensitivity(MB_ask_main_menubar(), button_id, sensitive) == MB_RESULT_OK;
}

// ---- International texts -------------------------------------------------------------
std::string text_to_locale(const TEXT_s *text) {
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char *>(text));
}

TEXT_s *text_from_locale(const char *line) {
  return reinterpret_cast<TEXT_s *>(SM_string_copy(line == nullptr ? "" : line));
}

void text_free(TEXT_s *text) { SM_free(text); }

} // namespace kvui::mtrt
