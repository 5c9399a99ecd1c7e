// A session in which dialogs can be opened as the dialog manager's
// allocation does: a header taken for an identifier, its descriptors (fresh
// ones, or the cached ones back in the pools) and its attributes.
#pragma once
#include <string>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/kvtl.h>
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "session_fixture.h"
#include <kvui/tile.h>
#include <kvui/uicom.h>
#include "kvui/base/test_hooks.h"

class DialogTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    UICOM_create_areas();
    TILE_init_tile_manager(10, 20, 400, 600);
  }

  void TearDown() override {
    TILE__forget_tables_for_tests();
    SessionTest::TearDown();
  }

public:
  struct open_s {
    unsigned id = DLG_NULL_DIALOG_ID;
    bool can_cache = false;
    int items = 0;
    int pages = 0;
    KVUI_DIALOG_CLASS dialog_class = KVUI_DIALOG_CLASS_ORDINARY;
  };

  // Opens a dialog whose builder has built all its items.
  static int open(const open_s &o) {
    const int dialog = DLG__take_header_for_id(o.id, o.can_cache, o.items, o.pages);
    KVUI_dialog_header_s *h = DLG__ask_header(dialog);
    if (!h)
      return dialog;
    if (h->was_cached)
      h->desc_control_pos = static_cast<std::int16_t>(DESC_add_desc_pool(h->descriptors, o.items));
    else
      DESC_alloc_descriptors(h, o.items);
    DLG__init_header_for_reuse(h);
    DLG__set_allocation_attributes(h, "Pick a face", "caller", o.pages);
    h->dialog_class = o.dialog_class;
    h->can_cache = o.can_cache;
    h->constructing = 0;
    h->nextAvailable = static_cast<std::int16_t>(o.items);
    if (!h->was_cached && o.pages > 0)
      DLG_set_property_page_number(dialog, o.pages);
    return dialog;
  }

  static int open_plain(int items = 2) { return open({DLG_NULL_DIALOG_ID, false, items}); }
  static int open_cacheable(unsigned id, int items = 2) { return open({id, true, items}); }

  // A tile dialog for the dialog, placed as the dialog stack places it.
  static TILE_dialog_index_t place(int dialog) {
    TILE_dialog_index_t tile_dialog = TILE_NULL_DIALOG_INDEX;
    TILE_flags_t request;
    TILE_ask_next(TILE_top, TILE_kv_owned, &tile_dialog, &request);
    DLG__set_tile_dialog(dialog, tile_dialog);
    return tile_dialog;
  }

  static int list_count(DLG_list_t list) { return DLG__ask_list_num_elems(list); }
  static int list_at(DLG_list_t list, int position) {
    return DLG__ask_list_dialog_at(list, position);
  }
};
