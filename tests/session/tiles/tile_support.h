// A session with the tile manager started on a 400 x 600 dialog area at
// (10, 20), as the dialog manager starts it, and the headless tile tables.
#pragma once
#include <string>

#include "session_fixture.h"
#include <kvui/tile.h>
#include <kvui/uicom.h>
#include "winlayer/graphics/uip.h"
#include "headless/headless_tiles.h"
#include "winlayer/tile_tables.h"
#include "kvui/base/test_hooks.h"

class TileTest : public SessionTest {
protected:
  static constexpr int AREA_X = 10;
  static constexpr int AREA_Y = 20;
  static constexpr int AREA_WIDTH = 400;
  static constexpr int AREA_HEIGHT = 600;
  // max(title bar, border) + 20, with the headless frame sizes.
  static constexpr int STANDARD_EXTENT = 44;

  void SetUp() override {
    SessionTest::SetUp();
    UICOM_create_areas();
    TILE_init_tile_manager(AREA_X, AREA_Y, AREA_WIDTH, AREA_HEIGHT);
  }

  void TearDown() override {
    // A test may have put a recording table in place of the headless one.
    HL_install_tiles();
    TILE__forget_tables_for_tests();
    SessionTest::TearDown();
  }

  // Places a new dialog of `type` as the dialog stack does.
  TILE_dialog_index_t new_dialog(TILE_index_t type = TILE_top, TILE_flags_t request = {}) {
    TILE_dialog_index_t tile_dialog = TILE_NULL_DIALOG_INDEX;
    TILE_ask_next(type, TILE_kv_owned, &tile_dialog, &request);
    return tile_dialog;
  }

  static HL_tile_dialog_state_s seen(TILE_dialog_index_t tile_dialog) {
    HL_tile_dialog_state_s state;
    EXPECT_TRUE(HL_ask_tile_dialog(tile_dialog, &state)) << "no tile dialog " << tile_dialog;
    return state;
  }

  // Registers `table` in place of the headless "TILEDialog" table.
  static void use_dialog_table(TILE_dialog_table_s *table) {
    UIP_register_interface(TILE_DIALOG_TABLE, table);
    TILE__forget_tables_for_tests();
  }
  static TILE_dialog_table_s *headless_dialog_table() {
    return static_cast<TILE_dialog_table_s *>(UIP_query_interface(TILE_DIALOG_TABLE));
  }
};
