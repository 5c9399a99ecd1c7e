// A session in which dialogs are built item by item, as the toolkit's
// builder does: a header taken for an identifier, its descriptor pool, and
// the headless item widgets.
#pragma once
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "session_fixture.h"
#include <kvui/uicom.h>
#include "headless/headless_desc.h"
#include "kvui/base/test_hooks.h"

class DescTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    DLG__reset_for_tests();
    DESC__reset_for_tests();
    HL_reset_desc();
    UICOM_create_areas();
  }

  struct open_s {
    int items = 4;
    unsigned id = DLG_NULL_DIALOG_ID;
    bool can_cache = false;
    KVUI_DIALOG_CLASS dialog_class = KVUI_DIALOG_CLASS_ORDINARY;
  };

  // A dialog under construction with room for `items` descriptors.
  static int open(const open_s &o) {
    const int dialog = DLG__take_header_for_id(o.id, o.can_cache, o.items, 0);
    KVUI_dialog_header_s *h = DLG__ask_header(dialog);
    if (h == nullptr)
      return dialog;
    if (h->was_cached)
      h->desc_control_pos = static_cast<std::int16_t>(DESC_add_desc_pool(h->descriptors, o.items));
    else
      DESC_alloc_descriptors(h, o.items);
    DLG__init_header_for_reuse(h); // the builder fills the items from 0
    h->dialog_class = o.dialog_class;
    h->can_cache = o.can_cache;
    h->constructing = 1;
    return dialog;
  }
  static int open(int items = 4) { return open(open_s{items}); }

  // Ends a cacheable dialog into the cache, as deactivation does, and takes
  // it back for the same identifier: the builder then refills the kept
  // descriptors.
  static int reopen_cached(int dialog, unsigned id, int items) {
    KVUI_dialog_header_s *h = DLG__ask_header(dialog);
    DESC_null_descriptor_pool(h);
    DLG__deactivate_to_cache(dialog);
    DLG__prepare_cached_header(h);
    return open({items, id, true});
  }

  static KVUI_dialog_header_s *header(int dialog) { return DLG__ask_header(dialog); }
  static KVUI_descriptor_s *item(int dialog, int n) { return &header(dialog)->descriptors[n]; }
  static int built(int dialog) { return header(dialog)->nextAvailable; }

  static void build(int dialog, KVUI_DESCRIPTOR_TYPE type, const char *name = nullptr,
                    void *data = nullptr) {
    DESC_build_simple_descriptor(type, nullptr, name, data, dialog, built(dialog));
  }

  static void checking(int level) { ERROR_set_checking_level(level); }

  static std::size_t ui_blocks() { return SM_ask_area_block_count(UICOM_ask_ui_area()); }
};
