// The tile-dialog table and the operations on a dialog's native window, seen
// through the headless windowing layer.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "headless/headless_graphics.h"
#include "kvui/session/tiles/tile_internal.h"
#include "rendersvc/dss_xcb.h"
#include "rendersvc/dss_windows.h"
#include "tile_support.h"
#include "kvui/base/test_hooks.h"

namespace {

// Slot calls whose arguments matter, recorded by a table that forwards to
// the headless one.
struct tile_calls_s {
  // The bool given to each free_dialog call, in call order.
  std::vector<bool> free_flags;
  // Which slot placed a persistent dialog: "27" for show_persistent_dialog, "32" for
  // show_persistent_gwif.
  std::vector<std::string> persistent_slots;
  // The window handed to each show_persistent_gwif call.
  std::vector<void *> persistent_windows;
  TILE_dialog_table_s *headless = nullptr;
};
// Global because the replacement slots are captureless lambdas, which can reach only globals.
tile_calls_s g_tile_calls;

// Copies the headless table and replaces three slots with recorders that note their arguments and
// then forward to the headless slot. Building a new table also clears the record of earlier calls.
TILE_dialog_table_s recording_table(TILE_dialog_table_s *headless) {
  g_tile_calls = tile_calls_s{};
  g_tile_calls.headless = headless;
  TILE_dialog_table_s table = *headless;
  table.free_dialog = [](void *handle, bool flag, TILE__dialog_info_s *record) {
    g_tile_calls.free_flags.push_back(flag);
    return g_tile_calls.headless->free_dialog(handle, flag, record);
  };
  table.show_persistent_dialog = [](TILE__dialog_info_s *record, int kind, int x, int y, int extra,
                                    bool flag) {
    g_tile_calls.persistent_slots.push_back("27");
    return g_tile_calls.headless->show_persistent_dialog(record, kind, x, y, extra, flag);
  };
  table.show_persistent_gwif = [](TILE__dialog_info_s *record, TILE_dialog_index_t index, int kind,
                                  int x, int y, int r1, int r2, void *window, bool flag) {
    g_tile_calls.persistent_slots.push_back("32");
    g_tile_calls.persistent_windows.push_back(window);
    return g_tile_calls.headless->show_persistent_gwif(record, index, kind, x, y, r1, r2, window, flag);
  };
  return table;
}

// Placement flags with only input_field set; every other field keeps its default.
TILE_flags_t input_field_request() {
  TILE_flags_t request;
  request.input_field = true;
  return request;
}

// Dumps the table into a temporary file, sizes the string from the write position, then rewinds
// and reads. The string is trimmed to the bytes actually read.
std::string printed_dialogs() {
  std::FILE *stream = std::tmpfile();
  TILE__print_dialogs(stream);
  std::string text(static_cast<std::size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  text.resize(std::fread(text.data(), 1, text.size(), stream));
  std::fclose(stream);
  return text;
}

using TileDialogTest = TileTest;

TEST_F(TileDialogTest, ACreatedTileDialogExistsWithWhatItsPlacementRequestGave) {
  TILE_flags_t request;
  request.is_gt = true;
  request.num_property_pages = 3;
  request.tabs_per_row_hint = 2;
  request.bottom_attached = true;
  request.requested_tile = TILE_special_function;
  request.dialog_class = -5;
  const TILE_dialog_index_t tile_dialog = new_dialog(TILE_beneath_top, request);

  // In an empty table the first dialog takes record 0.
  ASSERT_EQ(tile_dialog, 0);
  EXPECT_EQ(HL_tile_dialog_count(), 1u);
  const HL_tile_dialog_state_s state = seen(tile_dialog);
  // Slot 0 wrote the native handle into the record's first field.
  EXPECT_NE(state.handle, nullptr);
  EXPECT_EQ(TILE_ask_dialog_handle(tile_dialog), state.handle);
  EXPECT_EQ(TILE__ask_dialog_info(tile_dialog)->handle, state.handle);
  EXPECT_EQ(state.parent, HL_tile_main_window());
  EXPECT_EQ(state.request.tile, TILE_beneath_top);
  EXPECT_EQ(state.request.dialog_class, -5);
  EXPECT_FALSE(state.shown);
  EXPECT_EQ(state.pages.size(), 3u);

  const TILE__dialog_info_s *record = TILE__ask_dialog_info(tile_dialog);
  EXPECT_FALSE(record->free);
  EXPECT_FALSE(TILE_is_dialog_free(tile_dialog));
  EXPECT_TRUE(TILE__is_dialog_gt(tile_dialog));
  EXPECT_EQ(TILE_ask_property_page_number(tile_dialog), 3);
  EXPECT_EQ(record->tabs_per_row_hint, 2);
  EXPECT_TRUE(TILE__ask_dialog_has_bottom_attachment(tile_dialog));
  EXPECT_EQ(record->requested_tile, TILE_special_function);
  EXPECT_FALSE(record->input_field);
  EXPECT_FALSE(record->parented);
  EXPECT_FALSE(record->mapped);
  // Defaults a placement request does not set: the position is persistent and no resize is
  // allowed.
  EXPECT_TRUE(TILE_ask_pos_persistent(tile_dialog));
  EXPECT_EQ(TILE_ask_dialog_allow_resize(tile_dialog), UICOM_ALLOW_RESIZE_NONE_MASK);
  EXPECT_EQ(TILE_ask_tile_location(tile_dialog), TILE_beneath_top);
}

// The table starts with four records. The fifth dialog grows it to eight, and the pointers to
// records 0–3 stay the same, so growing moves no record.
TEST_F(TileDialogTest, TheFifthDialogGrowsTheTableByFourAndNoRecordMoves) {
  std::vector<TILE__dialog_info_s *> records;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(new_dialog(), i);
    records.push_back(TILE__ask_dialog_info(static_cast<TILE_dialog_index_t>(i)));
  }
  EXPECT_EQ(TILE__ask_dialog_info(4), nullptr) << "four records before growth";

  EXPECT_EQ(new_dialog(), 4);
  for (int i = 0; i < 4; ++i) {
    const auto index = static_cast<TILE_dialog_index_t>(i);
    EXPECT_EQ(TILE__ask_dialog_info(index), records[static_cast<std::size_t>(i)]);
    EXPECT_EQ(records[static_cast<std::size_t>(i)]->handle, seen(index).handle);
  }
  // Records 5–7 are free, 8 is outside the table, and the next dialog takes 5.
  for (TILE_dialog_index_t fresh : {5, 6, 7})
    EXPECT_TRUE(TILE_is_dialog_free(fresh));
  EXPECT_EQ(TILE__ask_dialog_info(8), nullptr);
  EXPECT_EQ(new_dialog(), 5);
}

TEST_F(TileDialogTest, AFreedRecordIsReusedWithItsTile) {
  new_dialog();
  const TILE_dialog_index_t middle = new_dialog(TILE_beneath_top);
  new_dialog();
  TILE__tile_s *tile = TILE_ask_dialog_tile(middle);
  ASSERT_NE(tile, nullptr);
  TILE__set_dialog_mapped(middle, true);

  // Freeing a used record returns 1. The native window is destroyed, the count falls from 3 to 2,
  // and the handle is cleared, but the record keeps its tile pointer.
  EXPECT_EQ(TILE_free_dialog(middle, false), 1);
  EXPECT_TRUE(TILE_is_dialog_free(middle));
  EXPECT_FALSE(TILE_is_dialog_shown(middle));
  EXPECT_FALSE(HL_ask_tile_dialog(middle, nullptr)) << "the native window is destroyed";
  EXPECT_EQ(HL_tile_dialog_count(), 2u);
  EXPECT_EQ(TILE__ask_dialog_info(middle)->tile, tile);
  EXPECT_EQ(TILE__ask_dialog_info(middle)->handle, nullptr);

  // Reusing the record also reuses its tile, which is given the newly asked type.
  EXPECT_EQ(new_dialog(TILE_special_function), middle);
  EXPECT_EQ(TILE_ask_dialog_tile(middle), tile);
  EXPECT_EQ(TILE_ask_tile_dialog(tile), middle);
  EXPECT_EQ(TILE_ask_tile_type(tile), TILE_special_function);
  EXPECT_TRUE(HL_ask_tile_dialog(middle, nullptr));
}

TEST_F(TileDialogTest, PersistentDialogsReuseOnlyFreeRecordsWithoutATileOrWithAPersistentOne) {
  // Record 0 is given a top tile and record 1 a persistent one.
  const TILE_dialog_index_t top = new_dialog(TILE_top);
  const TILE_dialog_index_t persistent = new_dialog(TILE_persistent);
  TILE_free_dialog(top, false);
  TILE_free_dialog(persistent, false);

  // Record 0 holds a top tile: a persistent dialog passes over it.
  EXPECT_EQ(new_dialog(TILE_persistent), persistent);
  // Any other dialog takes the first free record, whatever its tile.
  EXPECT_EQ(new_dialog(TILE_beneath_top), top);
  // No free record is left; the table grows, and the new record has no tile.
  EXPECT_EQ(new_dialog(TILE_persistent), 2);

  // Both records are free again: record 1 still has a persistent tile and record 0 a
  // non-persistent one. So the persistent dialog skips the lower index 0, and the debug dialog
  // takes it.
  TILE_free_dialog(persistent, false);
  TILE_free_dialog(top, false);
  EXPECT_EQ(new_dialog(TILE_persistent), persistent);
  EXPECT_EQ(new_dialog(TILE_debug), top);
}

TEST_F(TileDialogTest, AnIndexOutsideTheTableGivesNeutralAnswersInEveryRun) {
  const TILE_dialog_index_t live = new_dialog();
  TILE_set_dialog_title(live, "Live");
  // Null, negative, one past the four records, and far past the end.
  for (TILE_dialog_index_t bad : {TILE_NULL_DIALOG_INDEX, TILE_dialog_index_t{-1},
                                  TILE_dialog_index_t{4}, TILE_dialog_index_t{32767}}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(TILE__ask_dialog_info(bad), nullptr);
    EXPECT_FALSE(TILE_is_dialog_free(bad));
    EXPECT_FALSE(TILE_is_dialog_shown(bad));
    EXPECT_EQ(TILE_ask_dialog_handle(bad), nullptr);
    EXPECT_EQ(TILE_ask_dialog_tile(bad), nullptr);
    EXPECT_EQ(TILE_ask_tile_location(bad), TILE_null_tile);
    EXPECT_FALSE(TILE_are_widgets_managed(bad, TILE_WIDGETS_WHOLE));
    EXPECT_EQ(TILE_ask_dialog_width(bad), 0);
    EXPECT_EQ(TILE_ask_active_property_page(bad), 0);
    EXPECT_EQ(TILE_show_persistent_dialog(bad, 0, 1, 2, 0, true), 0);
    EXPECT_EQ(TILE_free_dialog(bad, true), 0);
    EXPECT_EQ(TILE_ask_dialog_area(bad), TILE_NO_AREA);
    // The setters must change nothing and create no native dialog.
    TILE_set_dialog_title(bad, "Bad");
    TILE_manage_widgets(bad, TILE_WIDGETS_WHOLE);
    TILE__set_dialog_mapped(bad, true);
    TILE__set_dialog_tile(bad, nullptr);
    TILE_set_pos_persistent(bad, false);
  }
  EXPECT_EQ(HL_tile_dialog_count(), 1u);
  EXPECT_EQ(seen(live).title, "Live");
  EXPECT_FALSE(seen(live).shown);
  // Outside checking runs no validation text is logged.
  EXPECT_FALSE(logged("tile_dialog")) << log();
}

TEST_F(TileDialogTest, CheckingRunsReportBadIndicesAfterTheTableDump) {
  // At checking level 1 a bad index is reported after a dump of the table.
  ERROR_set_checking_level(1);
  new_dialog();
  const TILE_dialog_index_t freed = new_dialog();
  TILE_free_dialog(freed, false);

  TILE_ask_dialog_width(TILE_NULL_DIALOG_INDEX);
  // Record 0 is in use; record 1, which was freed, and records 2 and 3 are free.
  EXPECT_TRUE(logged("TILE dialogs:\n!is_gt, is_mapped = FALSE\n  1. free\n  2. free\n  3. free\n"))
      << log();
  EXPECT_TRUE(logged("Assertion Failed: tile_dialog must not be TILE_NULL_DIALOG_INDEX, but it is."));

  TILE_ask_dialog_width(9);
  TILE_ask_dialog_width(-2);
  // The bound 4 in the message is the table's current size.
  EXPECT_TRUE(logged("Validate Failed: tile_dialog (9) must be >= 0 and < 4."));
  EXPECT_TRUE(logged("Validate Failed: tile_dialog (-2) must be >= 0 and < 4."));

  // Only the free and shown questions accept a free record.
  EXPECT_TRUE(TILE_is_dialog_free(freed));
  EXPECT_FALSE(TILE_is_dialog_shown(freed));
  EXPECT_FALSE(logged("is illegally free")) << log();
  // Every other question on a free record reports it as illegally free.
  TILE_ask_dialog_width(freed);
  EXPECT_TRUE(logged("Validate Failed: tile_dialog (1) is illegally free."));
}

TEST_F(TileDialogTest, TheTableDumpShowsFreeRecordsAndTheStateOfUsedOnes) {
  TILE_flags_t gt;
  gt.is_gt = true;
  new_dialog(TILE_top, gt);
  const TILE_dialog_index_t mapped = new_dialog();
  TILE__set_dialog_mapped(mapped, true);
  // A used record prints its gt flag (prefixed with ! when false) and its mapped flag; a free
  // record prints its index and "free".
  EXPECT_EQ(printed_dialogs(), "TILE dialogs:\n"
                               "is_gt, is_mapped = FALSE\n"
                               "!is_gt, is_mapped = TRUE\n"
                               "  2. free\n"
                               "  3. free\n");
}

TEST_F(TileDialogTest, WindowOperationsReachTheNativeDialog) {
  const TILE_dialog_index_t tile_dialog = new_dialog();
  TILE_set_dialog_title(tile_dialog, "Extrude");
  TILE_manage_widgets(tile_dialog, TILE_WIDGETS_WHOLE);
  TILE_set_widgets_sensitivity(tile_dialog, TILE_WIDGETS_UNDER_CHILD, false);
  TILE_set_dialog_modal(tile_dialog, true, true);
  TILE_set_input_focus(tile_dialog, true);
  TILE_set_dialog_resize_policy(tile_dialog, false);
  TILE_set_dialog_width(tile_dialog, 300);
  TILE_set_dialog_height(tile_dialog, 200);
  TILE_position_persistent_dialog(tile_dialog, 70, 80);

  const HL_tile_dialog_state_s state = seen(tile_dialog);
  EXPECT_EQ(state.title, "Extrude");
  EXPECT_TRUE(state.shown);
  EXPECT_TRUE(state.modal);
  EXPECT_TRUE(state.modal_flag);
  EXPECT_TRUE(state.focus);
  EXPECT_FALSE(state.resizes_itself);
  EXPECT_EQ(state.width, 300);
  EXPECT_EQ(state.height, 200);

  EXPECT_TRUE(TILE_are_widgets_managed(tile_dialog, TILE_WIDGETS_WHOLE | TILE_WIDGETS_BODY));
  EXPECT_FALSE(TILE_ask_widgets_sensitivity(tile_dialog, TILE_WIDGETS_UNDER_CHILD));
  EXPECT_TRUE(TILE_ask_widgets_sensitivity(tile_dialog, TILE_WIDGETS_BODY));
  EXPECT_FALSE(TILE_ask_dialog_resize_policy(tile_dialog));
  EXPECT_EQ(TILE_ask_dialog_width(tile_dialog), 300);
  // The inner height is 200 minus the title bar and two borders.
  EXPECT_EQ(TILE_ask_dialog_inner_height(tile_dialog),
            200 - HL_TILE_TITLE_BAR - 2 * HL_TILE_BORDER);
  std::int16_t x = 0, y = 0;
  std::int32_t width = 0, height = 0;
  TILE_ask_dialog_coords(tile_dialog, &x, &y, &width, &height);
  // The position is the one given for the persistent dialog, 70 and 80, and the size is the one
  // just set, 300 by 200.
  EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{70, 80, 300, 200}));

  // The extent taken before a change puts the size back after it.
  const TILE_extent_t extent = TILE_ask_dialog_extent(tile_dialog);
  TILE_set_dialog_width(tile_dialog, 520);
  TILE_restore_dialog_extent(tile_dialog, extent);
  EXPECT_EQ(seen(tile_dialog).width, 300);
  EXPECT_EQ(seen(tile_dialog).height, 200);

  // Hiding the whole dialog unmaps it and takes the input focus away.
  TILE_unmanage_widgets(tile_dialog, TILE_WIDGETS_WHOLE);
  EXPECT_FALSE(seen(tile_dialog).shown);
  EXPECT_EQ(HL_tile_focus_dialog(), TILE_NULL_DIALOG_INDEX) << "a hidden dialog loses the focus";
}

TEST_F(TileDialogTest, WidgetMasksOutsideOneToFifteenAreReportedInCheckingRuns) {
  const TILE_dialog_index_t tile_dialog = new_dialog();
  // 15 lies within 1..15, so no report is made; 0 lies outside and is reported in a checking run.
  TILE_manage_widgets(tile_dialog, 15);
  EXPECT_FALSE(logged("TILE_MIN_WIDGET_MASK"));
  ERROR_set_checking_level(1);
  TILE_are_widgets_managed(tile_dialog, 0);
  EXPECT_TRUE(logged("mask >= TILE_MIN_WIDGET_MASK && mask <= TILE_MAX_WIDGET_MASK"));
  // Takes the captured log, which holds the expected report.
  ERROR_take_captured_log();
}

// A title is set only on a plain dialog: input fields and parented dialogs keep an empty title.
TEST_F(TileDialogTest, TitlesAreNotSetOnInputFieldsOrParentedDialogs) {
  TILE_flags_t parented;
  parented.parent_kind = TILE_PARENT_KIND_PARENTED;
  const TILE_dialog_index_t field = new_dialog(TILE_top, input_field_request());
  const TILE_dialog_index_t child = new_dialog(TILE_top, parented);
  const TILE_dialog_index_t plain = new_dialog(TILE_top);
  for (TILE_dialog_index_t tile_dialog : {field, child, plain})
    TILE_set_dialog_title(tile_dialog, "Title");
  EXPECT_TRUE(TILE__ask_dialog_info(child)->parented);
  EXPECT_EQ(seen(field).title, "");
  EXPECT_EQ(seen(child).title, "");
  EXPECT_EQ(seen(plain).title, "Title");
}

TEST_F(TileDialogTest, FreeingAnInputFieldAlwaysDestroysItsWindowAtOnce) {
  // Static so that the address given to use_dialog_table refers to storage that lasts for the
  // whole program.
  static TILE_dialog_table_s table;
  table = recording_table(headless_dialog_table());
  use_dialog_table(&table);
  const TILE_dialog_index_t plain = new_dialog();
  const TILE_dialog_index_t field = new_dialog(TILE_top, input_field_request());
  TILE_manage_widgets(field, TILE_WIDGETS_WHOLE);

  TILE_free_dialog(plain, false);
  TILE_free_dialog(field, false);
  const TILE_dialog_index_t again = new_dialog();
  TILE_free_dialog(again, true);
  // The plain dialog is freed with false, as asked. The input field is freed with true even though
  // false was asked. The last dialog is freed with true as asked. No native window is left.
  EXPECT_EQ(g_tile_calls.free_flags, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(HL_tile_dialog_count(), 0u);
}

// An input field goes into the graphics window of the device its placement
// names, or of the current device; a device without an open window gives
// none.
TEST_F(TileDialogTest, PersistentPlacementUsesTheGraphicsWindowSlotForInputFields) {
  static TILE_dialog_table_s table;
  table = recording_table(headless_dialog_table());
  use_dialog_table(&table);
  const TILE_dialog_index_t plain = new_dialog(TILE_persistent);
  const TILE_dialog_index_t field = new_dialog(TILE_persistent, input_field_request());
  ASSERT_TRUE(HL_open_graphics_window(1));
  ASSERT_TRUE(HL_open_graphics_window(2));
  DSS_DVC__set_current_device(2);

  // A plain dialog goes through slot 27 and the call returns 1.
  EXPECT_EQ(TILE_show_persistent_dialog(plain, 0, 150, 160, 1, true), 1);
  // Device 1 gives its own window, 0 gives the current device's window (device 2), and device 4,
  // which has no open window, gives nullptr.
  for (const int device : {1, 0, 4})
    EXPECT_EQ(TILE_show_persistent_dialog(field, 3, 5, 6, device, false), 1);
  EXPECT_EQ(g_tile_calls.persistent_slots, (std::vector<std::string>{"27", "32", "32", "32"}));
  EXPECT_EQ(g_tile_calls.persistent_windows,
            (std::vector<void *>{DSS_DVC_ask_window(1), DSS_DVC_ask_window(2), nullptr}));
  EXPECT_NE(DSS_DVC_ask_window(1), nullptr);
  EXPECT_EQ(DSS_DVC_ask_window(DSS_DVC_ask_current_window()), DSS_DVC_ask_window(2));
  const HL_tile_dialog_state_s state = seen(plain);
  EXPECT_EQ(state.x, 150);
  EXPECT_EQ(state.y, 160);
  EXPECT_EQ(state.persistent_kind, 0);
  EXPECT_EQ(seen(field).persistent_kind, 3);
  EXPECT_EQ(seen(field).persistent_extra, 0) << "slot 32 gets 0 for the extra value";
}

// Two pages; page 1 is relabelled and made insensitive, page 0 is hidden, and page 1 is made
// active with flag 1.
TEST_F(TileDialogTest, PropertyPagesAreShownSwitchedAndLabelledOneByOne) {
  TILE_flags_t request;
  request.num_property_pages = 2;
  const TILE_dialog_index_t tile_dialog = new_dialog(TILE_top, request);
  TILE_set_item_label(tile_dialog, 1, "Options");
  TILE_set_item_sensitivity(tile_dialog, 1, false);
  TILE_set_item_visibility(tile_dialog, 0, false);
  TILE_set_active_property_page(tile_dialog, 1, 1);

  HL_tile_dialog_state_s state = seen(tile_dialog);
  ASSERT_EQ(state.pages.size(), 2u);
  EXPECT_EQ(state.pages[1].label, "Options");
  EXPECT_FALSE(state.pages[1].sensitive);
  EXPECT_FALSE(state.pages[0].visible);
  EXPECT_EQ(state.active_page_flag, 1);
  EXPECT_EQ(TILE_ask_active_property_page(tile_dialog), 1);
  EXPECT_FALSE(TILE_ask_item_sensitivity(tile_dialog, 1));
  EXPECT_TRUE(TILE_ask_item_sensitivity(tile_dialog, 0));
  EXPECT_FALSE(TILE_ask_item_visibility(tile_dialog, 0));

  // A page the dialog does not have changes nothing.
  TILE_set_active_property_page(tile_dialog, 2, 0);
  EXPECT_EQ(TILE_ask_active_property_page(tile_dialog), 1);
  EXPECT_FALSE(TILE_ask_item_visibility(tile_dialog, 2));

  // Only a count above 0 is taken; more pages become reachable.
  TILE_set_property_page_number(tile_dialog, 0);
  EXPECT_EQ(TILE_ask_property_page_number(tile_dialog), 2);
  // After the count is raised to 3, index 2 can be labelled.
  TILE_set_property_page_number(tile_dialog, 3);
  TILE_set_item_label(tile_dialog, 2, "Third");
  EXPECT_EQ(seen(tile_dialog).pages.at(2).label, "Third");
}

// The input field's callback runs when its window is first mapped and when its width changes, but
// not for a repeated manage or an unchanged width. That gives exactly two calls.
TEST_F(TileDialogTest, AnInputFieldIsCalledBackWhenItsWindowIsMappedOrResized) {
  static std::vector<TILE_dialog_index_t> calls;
  calls.clear();
  const TILE_dialog_index_t field = new_dialog(TILE_top, input_field_request());
  TILE_set_gwif_callbacks(
      field, [](TILE_dialog_index_t tile_dialog, void *) { calls.push_back(tile_dialog); },
      nullptr);
  TILE_set_traversal_on_gwif(field, true);
  EXPECT_TRUE(seen(field).gwif_traversal);

  TILE_manage_widgets(field, TILE_WIDGETS_WHOLE);
  TILE_manage_widgets(field, TILE_WIDGETS_WHOLE); // already on the screen
  TILE_set_dialog_width(field, 90);
  TILE_set_dialog_width(field, 90); // same size
  EXPECT_EQ(calls, (std::vector<TILE_dialog_index_t>{field, field}));

  std::int32_t x = -1, y = -1, width = -1, height = -1;
  DLG_gwif_ask_geometry(field, 0, &x, &y, &width, &height);
  // The width set is 90; the height was never set and reads 0.
  EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{0, 0, 90, 0}));
}

TEST_F(TileDialogTest, RecordFlagsKeptForTheSystemItself) {
  const TILE_dialog_index_t tile_dialog = new_dialog();
  // The allow-resize mask and the position-persistent flag are stored on the record. Shown follows
  // the mapped flag.
  TILE_set_dialog_allow_resize(tile_dialog, UICOM_ALLOW_RESIZE_BOTH_MASK);
  TILE_set_pos_persistent(tile_dialog, false);
  EXPECT_EQ(TILE_ask_dialog_allow_resize(tile_dialog), UICOM_ALLOW_RESIZE_BOTH_MASK);
  EXPECT_FALSE(TILE_ask_pos_persistent(tile_dialog));
  EXPECT_FALSE(TILE_is_dialog_shown(tile_dialog));
  TILE__set_dialog_mapped(tile_dialog, true);
  EXPECT_TRUE(TILE_is_dialog_shown(tile_dialog));

  // Freeing brings every flag back to its initial value.
  TILE_free_dialog(tile_dialog, false);
  const TILE__dialog_info_s *record = TILE__ask_dialog_info(tile_dialog);
  EXPECT_EQ(record->allow_resize, UICOM_ALLOW_RESIZE_NONE_MASK);
  EXPECT_TRUE(record->pos_persistent);
  EXPECT_FALSE(record->mapped);
  EXPECT_EQ(record->requested_tile, TILE_null_tile);
}

// The mapped question is traced only in checking runs, even with the tile_manager token enabled.
// The trace goes both to stdout and to the log.
TEST_F(TileDialogTest, TheMappedQuestionIsTracedWithTheTileManagerToken) {
  const TILE_dialog_index_t tile_dialog = new_dialog();
  TILE__set_dialog_mapped(tile_dialog, true);
  DEBUG_set_enabled("tile_manager", true);
  TILE__is_dialog_mapped(tile_dialog);
  EXPECT_FALSE(logged("TILE__is_dialog_mapped")) << "checking runs only";

  ERROR_set_checking_level(1);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(TILE__is_dialog_mapped(tile_dialog));
  TILE__set_dialog_mapped(tile_dialog, false);
  EXPECT_FALSE(TILE__is_dialog_mapped(tile_dialog));
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string lines = "TILE__is_dialog_mapped: returning that tile_dialog (0) is MAPPED.\n"
                            "TILE__is_dialog_mapped: returning that tile_dialog (0) is UNMAPPED.\n";
  EXPECT_EQ(out, lines);
  EXPECT_TRUE(logged(lines));
}

// The dialog table is looked up once and then kept for the later calls.
// TILE__forget_tables_for_tests drops it, so the next call looks it up again, for one more query.
TEST_F(TileDialogTest, TheTableIsLookedUpOnceUntilTestsForgetIt) {
  const int before = UIP__ask_query_count(TILE_DIALOG_TABLE);
  const TILE_dialog_index_t tile_dialog = new_dialog();
  TILE_set_dialog_title(tile_dialog, "a");
  TILE_set_dialog_width(tile_dialog, 10);
  EXPECT_EQ(UIP__ask_query_count(TILE_DIALOG_TABLE), before + 1);
  TILE__forget_tables_for_tests();
  TILE_set_dialog_width(tile_dialog, 20);
  EXPECT_EQ(UIP__ask_query_count(TILE_DIALOG_TABLE), before + 2);
}

} // namespace
