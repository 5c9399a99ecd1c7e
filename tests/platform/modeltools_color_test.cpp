// The colour palette stand-in: definition files written and read back,
// damaged files refused without touching the palette, override mode.
#include "modeltools/color.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "session_fixture.h"
#include "temp_dir.h"

namespace {

using ColourPaletteTest = SessionTest;

// Compares entry by entry over COLOR_PALETTE_SIZE: favourite and name must match exactly, and each
// colour channel within 1e-6, so channels that round slightly through the text file still count as
// equal.
bool same(const COLOR_clr_data_t &a, const COLOR_clr_data_t &b) {
  for (int i = 0; i < COLOR_PALETTE_SIZE; ++i) {
    const COLOR_entry_t &x = a.entries[i], &y = b.entries[i];
    if (x.favourite != y.favourite || std::strcmp(x.name, y.name) != 0 || std::abs(x.red - y.red) > 1e-6 ||
        std::abs(x.green - y.green) > 1e-6 || std::abs(x.blue - y.blue) > 1e-6)
      return false;
  }
  return true;
}

TEST_F(ColourPaletteTest, ASavedPaletteReadsBackTheSame) {
  temp_dir dir;
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  std::snprintf(palette.entries[9].name, sizeof palette.entries[9].name, "Sea Green");
  palette.entries[9].green = 0.55;
  // Swaps the favourite values of entries 9 and 40, so the quick colours read back must name entry
  // 40 at its new favourite index.
  std::swap(palette.entries[9].favourite, palette.entries[40].favourite);
  const std::string file = (dir.path() / "site.cdf").string();
  ASSERT_EQ(COLOR_save_file(file.c_str(), &palette), 0);
  // Loading the saved file makes it the current palette, and its path becomes the current file
  // name.
  EXPECT_EQ(COLOR_load_cdf(file.c_str()), 0);
  COLOR_clr_data_t read;
  char name[260];
  COLOR_ask_current_cdf(&read, name, sizeof name);
  EXPECT_TRUE(same(read, palette));
  EXPECT_EQ(std::string(name), file);
  int quick[COLOR_QUICK_COUNT];
  COLOR_ask_quick_colors(quick);
  EXPECT_EQ(quick[palette.entries[40].favourite], 40);
}

TEST_F(ColourPaletteTest, DamagedFilesAreRefusedWithTheirLineAndLeaveThePalette) {
  temp_dir dir;
  std::string good = std::string(COLOR_CDF_HEADER) + "\n";
  std::string half;
  for (int i = 0; i <= 216; ++i) {
    good += std::to_string(i) + " -1 0.5 0.5 0.5 Colour " + std::to_string(i) + "\n";
    if (i == 100)
      half = good;
  }
  const struct {
    std::string text;
    int status;
    const char *where;
  } cases[] = {
      {"KVCDF 2\n", COLOR_ERR_HEADER, "line 1"},
      {"", COLOR_ERR_HEADER, "line 1"},
      {half, COLOR_ERR_MISSING, "bad.cdf"},
      {good + "5 -1 0.1 0.1 0.1 again\n", COLOR_ERR_DUPLICATE, "line 219"},
      {good + "217 -1 0.1 0.1 0.1 beyond\n", COLOR_ERR_RANGE, "line 219"},
      {good + "3 -1 1.5 0.1 0.1 bright\n", COLOR_ERR_RANGE, "line 219"},
      {good + "3 -1 nan 0.1 0.1 nan\n", COLOR_ERR_SYNTAX, "line 219"},
      {good + "3 30 0.1 0.1 0.1 square\n", COLOR_ERR_RANGE, "line 219"},
      {good + "3 -1 0.1 0.1 0.1 " + std::string(33, 'n') + "\n", COLOR_ERR_SYNTAX, "line 219"},
      {good + "3 -1 0.1 0.1\n", COLOR_ERR_SYNTAX, "line 219"},
  };
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  const COLOR_clr_data_t before = palette;
  for (const auto &c : cases) {
    const std::string file = dir.write("bad.cdf", c.text).string();
    EXPECT_EQ(COLOR_read_file(file.c_str(), &palette), c.status) << c.text.substr(0, 40);
    EXPECT_NE(std::string(COLOR_ask_last_error()).find(c.where), std::string::npos) << COLOR_ask_last_error();
    EXPECT_NE(std::string(COLOR_ask_last_error()).find("bad.cdf"), std::string::npos);
    // Every refused file leaves the destination palette equal to its copy taken before.
    EXPECT_TRUE(same(palette, before));
  }
  // A file that does not exist fails to open.
  EXPECT_EQ(COLOR_read_file((dir.path() / "absent.cdf").c_str(), &palette), COLOR_ERR_OPEN);
}

TEST_F(ColourPaletteTest, AnOverrideReplacesThePaletteUntilItIsLeft) {
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  COLOR_override_data_t data;
  palette.entries[1].red = 0.125;
  // Builds override data from a palette whose entry 1 has red set to 0.125, under the name
  // override.cdf.
  COLOR_ask_override_data(&palette, "override.cdf", &data);
  COLOR_set_override_mode(&data);
  EXPECT_TRUE(COLOR_ask_in_override());
  COLOR_clr_data_t current;
  char name[260];
  COLOR_ask_current_cdf(&current, name, sizeof name);
  EXPECT_EQ(current.entries[1].red, 0.125);
  EXPECT_STREQ(name, "override.cdf");
  // Leaving override restores the palette with entry 1's red at 0.0 and an empty file name.
  COLOR_unset_override_mode();
  COLOR_ask_current_cdf(&current, name, sizeof name);
  EXPECT_EQ(current.entries[1].red, 0.0);
  EXPECT_STREQ(name, "");
  // No customer default palette is there to copy in this session, so the copy is refused.
  EXPECT_EQ(COLOR_copy_palette_by_type(COLOR_CUSTOMER_DEFAULT_PALETTE, &current, name, sizeof name),
            COLOR_ERR_NO_PALETTE);
}

} // namespace
