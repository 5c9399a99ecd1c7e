// Tile areas and the tile manager, seen through the headless windowing
// layer.
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/session/tiles/tile_internal.h"
#include "tile_support.h"

namespace {

using TileManagerTest = TileTest;

// Starts every field at -1, so a field that TILE_ask_area_geometry leaves unwritten shows up as -1
// and not as stale stack data.
TILE_geometry_t geometry_of(TILE_index_t tile, bool use_defaults) {
  TILE_geometry_t geometry{-1, -1, -1, -1};
  TILE_ask_area_geometry(tile, use_defaults, &geometry);
  return geometry;
}

// Flattens a geometry into one vector, so a single EXPECT_EQ compares all four fields and prints
// all of them when they differ.
std::vector<int> xywh(const TILE_geometry_t &geometry) {
  return {geometry.x, geometry.y, geometry.width, geometry.height};
}

// Tile indices from -1 to 7: both ends fall outside the table and map to TILE_NO_AREA, 0 maps to
// DA1, 5 to the persistent area and the rest to DA2.
TEST_F(TileManagerTest, TileTypesMapToTheirAreas) {
  const struct {
    int tile;
    TILE_area_t area;
  } cases[] = {{-1, TILE_NO_AREA},       {0, TILE_AREA_DA1}, {1, TILE_AREA_DA2},
               {2, TILE_AREA_DA2},       {3, TILE_AREA_DA2}, {4, TILE_AREA_DA2},
               {5, TILE_AREA_PERSISTENT}, {6, TILE_AREA_DA2}, {7, TILE_NO_AREA}};
  // Streaming c.tile names the failing case in the failure message.
  for (const auto &c : cases)
    EXPECT_EQ(TILE_ask_tile_to_area(static_cast<TILE_index_t>(c.tile)), c.area) << c.tile;
}

// The windowing layer is told the dialog area by TILE_init_tile_manager in the fixture's SetUp;
// this reads back what it received.
TEST_F(TileManagerTest, StartUpHandsTheDialogAreaToTheWindowingLayer) {
  const HL_tile_areas_s areas = HL_ask_tile_areas();
  EXPECT_TRUE(areas.defaults_set);
  EXPECT_TRUE(areas.dialog_area_set);
  EXPECT_EQ((std::vector<int>{areas.x, areas.y, areas.width, areas.height}),
            (std::vector<int>{AREA_X, AREA_Y, AREA_WIDTH, AREA_HEIGHT}));
  EXPECT_EQ(areas.standard_extent, STANDARD_EXTENT);

  std::uint16_t width = 0, height = 0;
  TILE_ask_dialog_area_size(&width, &height);
  EXPECT_EQ(width, AREA_WIDTH);
  EXPECT_EQ(height, AREA_HEIGHT);
  // Null for both outputs must be accepted; the test only needs the call to return.
  TILE_ask_dialog_area_size(nullptr, nullptr);
  // The menu width starts as the dialog area width (400) and can be overwritten afterwards.
  EXPECT_EQ(TILE__ask_gt_menu_width(), AREA_WIDTH);
  TILE__set_gt_menu_width(120);
  EXPECT_EQ(TILE__ask_gt_menu_width(), 120);

  std::int16_t x = 0, y = 0;
  TILE_ask_DA1_coords(&x, &y);
  EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{AREA_X, AREA_Y}));
  // DA2 begins halfway down the dialog area: with AREA_Y 20 and AREA_HEIGHT 600, y is 20 + 300 =
  // 320.
  TILE_ask_DA2_coords(&x, &y);
  EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{AREA_X, AREA_Y + AREA_HEIGHT / 2}));
}

TEST_F(TileManagerTest, DefaultsStandWhereTheUserHasNoPosition) {
  // Clears stored user positions so that only the defaults can decide the geometry below.
  TILE_reset_area_user_positions();
  // The windowing layer set the defaults of each area at start-up.
  EXPECT_EQ(xywh(geometry_of(TILE_top, true)),
            (std::vector<int>{AREA_X, AREA_Y, STANDARD_EXTENT, STANDARD_EXTENT}));
  // DA2's default is (10, 320); the persistent area defaults to the right of the dialog area, at x
  // = 10 + 400 = 410.
  EXPECT_EQ(xywh(geometry_of(TILE_beneath_top, true)),
            (std::vector<int>{AREA_X, AREA_Y + AREA_HEIGHT / 2, STANDARD_EXTENT, STANDARD_EXTENT}));
  EXPECT_EQ(xywh(geometry_of(TILE_persistent, true)),
            (std::vector<int>{AREA_X + AREA_WIDTH, AREA_Y, STANDARD_EXTENT, STANDARD_EXTENT}));

  // Without defaults the "no position" value itself is handed out, with the
  // stored user y.
  TILE__set_area_user_y(TILE_persistent, 33);
  // With use_defaults false, x comes back as TILE_NO_USER_POSITION itself, while y is the 33
  // stored just above.
  EXPECT_EQ(xywh(geometry_of(TILE_persistent, false)),
            (std::vector<int>{TILE_NO_USER_POSITION, 33, STANDARD_EXTENT, STANDARD_EXTENT}));
}

// The stored 640 x 480 is not kept: both width and height read back as STANDARD_EXTENT (44),
// whether or not defaults are asked for.
TEST_F(TileManagerTest, AStoredUserPositionWinsAndEveryExtentIsTheStandardOne) {
  TILE_reset_area_user_positions();
  const TILE_geometry_t stored{100, 200, 640, 480};
  // A null tile means no live dialog is moved; only the area's stored geometry changes.
  TILE_set_area_geometry(nullptr, TILE_persistent, &stored);
  for (bool use_defaults : {true, false})
    EXPECT_EQ(xywh(geometry_of(TILE_persistent, use_defaults)),
              (std::vector<int>{100, 200, STANDARD_EXTENT, STANDARD_EXTENT}));
  EXPECT_EQ(TILE__ask_area_opWidth(TILE_persistent), STANDARD_EXTENT);
  EXPECT_EQ(TILE__ask_area_opHeight(TILE_persistent), STANDARD_EXTENT);
  // The other areas keep theirs.
  EXPECT_EQ(TILE__ask_area_user_x(TILE_top), TILE_NO_USER_POSITION);

  // After the reset the stored 100 is gone and x falls back to the default of 410.
  TILE_reset_area_user_positions();
  EXPECT_EQ(geometry_of(TILE_persistent, true).x, AREA_X + AREA_WIDTH);
}

TEST_F(TileManagerTest, StoringAnAreaGeometryPlacesTheLiveDialogOfTheTile) {
  TILE_reset_area_user_positions();
  // new_dialog asks the manager for the next tile, as the dialog stack does.
  const TILE_dialog_index_t tile_dialog = new_dialog(TILE_beneath_top);
  TILE__tile_s *tile = TILE_ask_dialog_tile(tile_dialog);
  TILE_place_dialog_in_area(tile_dialog, TILE_beneath_top);
  EXPECT_EQ(seen(tile_dialog).x, AREA_X);
  EXPECT_EQ(seen(tile_dialog).y, AREA_Y + AREA_HEIGHT / 2);

  // Width and height are zero here; only the position is checked.
  const TILE_geometry_t moved{50, 60, 0, 0};
  TILE_set_area_geometry(tile, TILE_beneath_top, &moved);
  const HL_tile_dialog_state_s state = seen(tile_dialog);
  EXPECT_EQ(state.x, 50);
  EXPECT_EQ(state.y, 60);
  EXPECT_EQ(TILE__ask_area_current_x(TILE_beneath_top), 50);
  EXPECT_EQ(TILE__ask_area_current_y(TILE_beneath_top), 60);

  // A freed tile dialog is not placed again; the geometry is still stored.
  TILE_free_dialog(tile_dialog, false);
  const TILE_geometry_t later{70, 80, 0, 0};
  TILE_set_area_geometry(tile, TILE_beneath_top, &later);
  // The user position follows the new call (70), but current_x stays 50 because no dialog was
  // moved this time.
  EXPECT_EQ(TILE__ask_area_user_x(TILE_beneath_top), 70);
  EXPECT_EQ(TILE__ask_area_current_x(TILE_beneath_top), 50);
}

TEST_F(TileManagerTest, PlacingTheNullTileDialogIsRefused) {
  // Checking level 1 makes the failed precondition get logged; current_x stays 0 because nothing
  // was placed.
  ERROR_set_checking_level(1);
  TILE_place_dialog_in_area(TILE_NULL_DIALOG_INDEX, TILE_top);
  EXPECT_TRUE(logged("tile_dialog != TILE_NULL_DIALOG_INDEX"));
  EXPECT_EQ(TILE__ask_area_current_x(TILE_top), 0);
}

TEST_F(TileManagerTest, TileTypesOutsideTheTableAreCheckedInEveryRun) {
  // Out-of-range types are rejected at both checking levels: sets are ignored, asks give 0 and the
  // geometry is left alone. Only the log line depends on the level.
  for (int level : {0, 1}) {
    ERROR_set_checking_level(level);
    for (int tile : {-1, 7, 1000}) {
      const auto type = static_cast<TILE_index_t>(tile);
      TILE__set_area_user_x(type, 5);
      TILE__set_area_opWidth(type, 5);
      EXPECT_EQ(TILE__ask_area_user_x(type), 0);
      EXPECT_EQ(TILE__ask_area_opWidth(type), 0);
      TILE_geometry_t untouched{1, 2, 3, 4};
      TILE_ask_area_geometry(type, true, &untouched);
      EXPECT_EQ(xywh(untouched), (std::vector<int>{1, 2, 3, 4}));
      const TILE_geometry_t stored{9, 9, 9, 9};
      // Storing with an out-of-range type must return without effect; nothing is read back.
      TILE__store_area_geometry(TILE_NULL_DIALOG_INDEX, type, 9, 9, &stored);
    }
    EXPECT_EQ(logged("tile > TILE_null_tile && tile < TILE_num_tiles"), level > 0);
  }
}

// Passing TILE_NULL_DIALOG_INDEX makes TILE_ask_next create a tile dialog (the first gets index
// 0), create its tile and write the tile type into the request.
TEST_F(TileManagerTest, TheTileManagerHandsOutATileForTheNextDialog) {
  TILE_flags_t request;
  request.style = TILE_QJ_FORMWRIGHT;
  TILE_dialog_index_t tile_dialog = TILE_NULL_DIALOG_INDEX;
  TILE__tile_s *tile = TILE_ask_next(TILE_persistent, TILE_custom_owned, &tile_dialog, &request);

  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile_dialog, 0);
  EXPECT_EQ(request.tile, TILE_persistent);
  EXPECT_EQ(TILE_ask_tile_type(tile), TILE_persistent);
  EXPECT_EQ(TILE_ask_tile_dialog(tile), tile_dialog);
  EXPECT_EQ(TILE_ask_dialog_tile(tile_dialog), tile);
  EXPECT_EQ(tile->area, TILE_AREA_PERSISTENT);
  EXPECT_EQ(TILE_ask_tile_owner(tile), TILE_custom_owned);
  EXPECT_EQ(TILE_ask_tile_style(tile), TILE_QJ_FORMWRIGHT);
  EXPECT_EQ(TILE_ask_dialog_area(tile_dialog), TILE_AREA_PERSISTENT);
  EXPECT_EQ(TILE_ask_tile_location(tile_dialog), TILE_persistent);
  EXPECT_EQ(seen(tile_dialog).request.tile, TILE_persistent);

  // The same tile dialog asked again for another tile type keeps its tile,
  // set up afresh.
  TILE__set_tile_callback(tile_dialog, [](TILE_dialog_index_t, void *) { return 1; }, nullptr);
  TILE__set_clip_size(tile_dialog, true, true);
  TILE__bump_placement_count(tile);
  TILE_flags_t again;
  // again is default-constructed, so the style falls back to TILE_OLD_STYLE; no second headless
  // dialog is made, so the count stays 1.
  EXPECT_EQ(TILE_ask_next(TILE_top, TILE_kv_owned, &tile_dialog, &again), tile);
  EXPECT_EQ(tile_dialog, 0);
  EXPECT_EQ(tile->area, TILE_AREA_DA1);
  EXPECT_EQ(tile->callback, nullptr);
  EXPECT_EQ(tile->placement_count, 0);
  EXPECT_FALSE(tile->clip_width);
  EXPECT_EQ(TILE_ask_tile_style(tile), TILE_OLD_STYLE);
  EXPECT_EQ(HL_tile_dialog_count(), 1u);
}

// The "tile_manager" token prints each decision to stdout, and the text is matched character for
// character, spacing included.
TEST_F(TileManagerTest, TheManagerIsTracedWithItsToken) {
  ERROR_set_checking_level(1);
  DEBUG_set_enabled("tile_manager", true);
  testing::internal::CaptureStdout();
  TILE_dialog_index_t tile_dialog = new_dialog();
  TILE_flags_t request;
  // tile_dialog is already 0 here, so this call reports EXISTING and creates no tile.
  TILE_ask_next(TILE_top, TILE_kv_owned, &tile_dialog, &request);
  TILE_free_dialog(tile_dialog, false);
  // After the free, index 0 is handed out again as NEW, but its tile is reused: no second
  // "creating a new tile" line.
  new_dialog();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "TILE_ask_next: using NEW tile_dialog (0)\n"
                 "TILE_ask_next: creating a new tile \n"
                 "TILE_ask_next: using EXISTINGtile_dialog (0)\n"
                 "TILE_ask_next: using NEW tile_dialog (0)\n");
  // The same trace line also reaches the error log.
  EXPECT_TRUE(logged("TILE_ask_next: creating a new tile \n"));
}

TEST_F(TileManagerTest, AskingAgainForAFreeTileDialogIsReportedInCheckingRuns) {
  TILE_dialog_index_t tile_dialog = new_dialog();
  TILE_free_dialog(tile_dialog, false);
  ERROR_set_checking_level(1);
  TILE_flags_t request;
  // A freed index still yields a tile; at checking level 1 the broken precondition is only logged.
  EXPECT_NE(TILE_ask_next(TILE_top, TILE_kv_owned, &tile_dialog, &request), nullptr);
  EXPECT_TRUE(logged("!TILE_is_dialog_free (*tile_dialog)"));

  // An index outside the table gives no tile.
  TILE_dialog_index_t unknown = 12;
  // Index 12 lies outside the dialog table, so no tile is returned.
  EXPECT_EQ(TILE_ask_next(TILE_top, TILE_kv_owned, &unknown, &request), nullptr);
}

// 127 bumps reach 127 and the 128th wraps to 0; the headless layer sees the same value each time.
TEST_F(TileManagerTest, ThePlacementCounterRunsFrom127BackTo0) {
  const TILE_dialog_index_t tile_dialog = new_dialog();
  TILE__tile_s *tile = TILE_ask_dialog_tile(tile_dialog);
  for (int i = 0; i < 127; ++i)
    TILE__bump_placement_count(tile);
  EXPECT_EQ(tile->placement_count, 127);
  EXPECT_EQ(seen(tile_dialog).placement_count, 127);
  TILE__bump_placement_count(tile);
  EXPECT_EQ(tile->placement_count, 0);
  EXPECT_EQ(seen(tile_dialog).placement_count, 0);
}

TEST_F(TileManagerTest, TileCallbackClipSizeAndMappedStateOfATile) {
  const TILE_dialog_index_t tile_dialog = new_dialog();
  TILE__tile_s *tile = TILE_ask_dialog_tile(tile_dialog);
  // Static because a lambda without captures is needed for the plain callback pointer, so it
  // cannot capture locals.
  static int seen_client = 0;
  static TILE_dialog_index_t seen_dialog = TILE_NULL_DIALOG_INDEX;
  // With no callback set, the call returns 0.
  EXPECT_EQ(TILE__call_tile_callback(tile), 0) << "no callback set";
  TILE__set_tile_callback(
      tile_dialog,
      [](TILE_dialog_index_t called, void *client) {
        seen_dialog = called;
        seen_client = *static_cast<int *>(client);
        return 7;
      },
      new int(42));
  EXPECT_EQ(TILE__call_tile_callback(tile), 7);
  EXPECT_EQ(seen_dialog, tile_dialog);
  EXPECT_EQ(seen_client, 42);
  delete static_cast<int *>(tile->client_data);
  // Clearing returns the tile of that dialog.
  EXPECT_EQ(TILE__clear_tile_callback(tile_dialog), tile);
  EXPECT_EQ(TILE__call_tile_callback(tile), 0);

  TILE__set_clip_size(tile_dialog, true, false);
  // The outputs start opposite to the expected values, which shows that both were written.
  bool clip_width = false, clip_height = true;
  TILE__ask_clip_width_heigth(tile, &clip_width, &clip_height);
  EXPECT_TRUE(clip_width);
  EXPECT_FALSE(clip_height);

  EXPECT_FALSE(TILE__is_managed(tile));
  TILE__set_managed(tile, true);
  EXPECT_TRUE(TILE__is_managed(tile));
  EXPECT_FALSE(TILE__is_tile_mapped(tile));
  // The mapped state is set through the dialog index but read through the tile.
  TILE__set_dialog_mapped(tile_dialog, true);
  EXPECT_TRUE(TILE__is_tile_mapped(tile));
}

TEST_F(TileManagerTest, MissingTilesGiveNeutralAnswers) {
  // Null tiles and the null dialog index give neutral answers; at checking level 1 each miss is
  // logged as "tile_ptr != NULL".
  ERROR_set_checking_level(1);
  EXPECT_EQ(TILE_ask_tile_type(nullptr), TILE_null_tile);
  EXPECT_EQ(TILE_ask_tile_dialog(nullptr), TILE_NULL_DIALOG_INDEX);
  EXPECT_FALSE(TILE__is_tile_mapped(nullptr));
  EXPECT_EQ(TILE__call_tile_callback(nullptr), 0);
  TILE__bump_placement_count(nullptr);
  EXPECT_EQ(TILE__clear_tile_callback(TILE_NULL_DIALOG_INDEX), nullptr);
  TILE__set_clip_size(TILE_NULL_DIALOG_INDEX, true, true);
  EXPECT_TRUE(logged("tile_ptr != NULL"));
}

} // namespace
