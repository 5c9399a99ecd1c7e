// Stands in for panel toolbars until they are built: the bar is made inside
// the given window and listed with the toolbars; inserted items are not
// kept yet.
#include <kvui/tbr.h>

#include <kvui/amx.h>

TBR_toolbar_id *TBR__create_panel_toolbar(const char *id, void *parent_window, int kind) {
  if (id == nullptr)
    return nullptr;
  return TBR__add_panel_toolbar(id, AMX__create_panel_toolbar(id, parent_window, kind), kind);
}

void TBR__insert_panel_button(TBR_toolbar_id *, int, const char *, const char *, const char *, bool,
                              TBR_panel_action_cb_t, TBR_panel_sensitivity_cb_t, void *) {}
void TBR__insert_panel_combobox(TBR_toolbar_id *, int, const char *) {}
void TBR__insert_panel_optionmenu(TBR_toolbar_id *, int, const char *) {}
