#pragma once
// A session with the dialog manager started on a 400 x 600 dialog area at
// (10, 20), and the placement of dialogs as the dialog creation does it: a
// dialog is placed on the stack, its tile dialog shown, and, while it runs,
// an active header stands in it.
#include <cstdio>
#include <string>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include <kvui/dlg.h>
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/tiles/tile_internal.h"
#include "session_fixture.h"
#include <kvui/tile.h>
#include "headless/headless_tiles.h"
#include "kvui/base/test_hooks.h"

class StackTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    DLG_manager_init(10, 20, 400, 600);
  }

  struct placed_s {
    TILE_dialog_index_t tile_dialog = TILE_NULL_DIALOG_INDEX;
    TILE_dialog_index_t replaced = TILE_NULL_DIALOG_INDEX;
    int dialog = DLG_NULL_DIALOG; // the running dialog, when asked for
  };

  // Places a dialog in the current tile and shows it. With `running` an
  // active dialog stands in its tile dialog.
  placed_s place(TILE_dialog_style_t style = TILE_OLD_STYLE, bool running = true,
                 TILE_dialog_index_t own = TILE_NULL_DIALOG_INDEX) {
    placed_s placed;
    placed.tile_dialog = own;
    TILE_flags_t request;
    request.style = style;
    placed.replaced = DLG_ask_next(&placed.tile_dialog, &request);
    if (placed.tile_dialog != TILE_NULL_DIALOG_INDEX)
      TILE_manage_widgets(placed.tile_dialog, TILE_WIDGETS_WHOLE);
    if (running)
      placed.dialog = run_in(placed.tile_dialog);
    return placed;
  }

  // An active dialog standing in `tile_dialog`.
  int run_in(TILE_dialog_index_t tile_dialog,
             KVUI_DIALOG_CLASS dialog_class = KVUI_DIALOG_CLASS_TOOLKIT) {
    const int dialog = DLG__take_header_for_id(next_id_++, true, 0, 0);
    KVUI_dialog_header_s *header = DLG__ask_header(dialog);
    header->dialog_class = dialog_class;
    header->nextAvailable = 0;
    DLG__set_tile_dialog(dialog, tile_dialog);
    return dialog;
  }

  // The dialog in `tile_dialog` ends: its header is cached with its tile
  // dialog, or (`keep_tile` false) freed with it.
  static void finish(const placed_s &placed, bool keep_tile = true) {
    if (keep_tile)
      DLG__deactivate_to_cache(placed.dialog);
    else
      DLG__deactivate_to_free(placed.dialog);
  }

  static HL_tile_dialog_state_s seen(TILE_dialog_index_t tile_dialog) {
    HL_tile_dialog_state_s state;
    EXPECT_TRUE(HL_ask_tile_dialog(tile_dialog, &state)) << "no tile dialog " << tile_dialog;
    return state;
  }
  static bool shown(TILE_dialog_index_t tile_dialog) { return seen(tile_dialog).shown; }
  static bool sensitive(TILE_dialog_index_t tile_dialog) {
    return (seen(tile_dialog).sensitive & TILE_WIDGETS_WHOLE) != 0;
  }

  static TILE_index_t entry_type(int position) {
    const TILE__tile_s *tile = DLG__ask_stack_entry(position);
    return tile != nullptr ? tile->type : TILE_null_tile;
  }

  // Logged since the last call.
  std::string new_log() {
    const std::string all = log();
    std::string fresh = all.substr(seen_log_);
    seen_log_ = all.size();
    return fresh;
  }

private:
  std::size_t seen_log_ = 0;
  unsigned next_id_ = 100;
};
