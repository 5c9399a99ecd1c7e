// The shown tree written into a spreadsheet of the host: the titles of the
// shown columns, then one row per shown item.
#include <kvui/kvtl_export.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "basesvc/errors/error.h"
#include "kvui/navigators/export/export_internal.h"
#include <kvui/kvui_reg.h>

namespace kvui::tree_export {
namespace {

// The host's layout of the sheet, handed on as the host expects it.
constexpr int FORMAT_A = 2;
constexpr int FORMAT_B = 65537;
constexpr int FORMAT_C = 0x140000;
constexpr std::int16_t FORMAT_D = 0;
constexpr int FIRST_ROW = 1;
constexpr const char *DEPTH_INDENT = "    ";
constexpr const char *NOT_OPENED = "The spreadsheet could not be opened: tree \"%s\" not exported\n";

// A finite decimal number and nothing else ("12.5", "-3e2"; not "12 mm",
// "0x1A", "inf" or " 4").
bool number_of(std::string_view text, double *value) {
  if (text.empty())
    return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value, std::chars_format::general);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(*value);
}

struct sheet_cursor_s {
  KVUI_REG_sheet_t sheet;
  int row = FIRST_ROW;
  int column = 0;

  void text_cell(const std::string &text) { KVUI_REG_write_text_cell(sheet, row, column++, text.c_str()); }
  // A cell of a row: past the first column, a number is written as one.
  void EASYTL_NAV__write_cell(const std::string &text) {
    double value = 0;
    if (column > 0 && number_of(text, &value))
      KVUI_REG_write_number_cell(sheet, row, column++, value);
    else
      text_cell(text);
  }
  void skip() { ++column; }
  void next_row() {
    ++row;
    column = 0;
  }
};

} // namespace

void output_spreadsheet(const tree_view &tree, const char *title) {
  KVUI_REG_sheet_t sheet = KVUI_REG_open_spreadsheet("", 0);
  if (sheet == nullptr) {
    ERROR_note(NOT_OPENED, title != nullptr ? title : "");
    return;
  }
  KVUI_REG_format_spreadsheet(sheet, FORMAT_A, FORMAT_B, FORMAT_C, FORMAT_D);
  KVUI_REG_set_sheet_title(sheet, title != nullptr ? title : "");
  sheet_cursor_s cursor{sheet};
  const std::vector<column_s> columns = tree.columns();
  for (const column_s &column : columns)
    if (column.shown)
      cursor.text_cell(column.title);
  cursor.next_row();
  const bool whole = EASYTL_NAV__write_subtree(tree, [&](const row_s &r, const std::string &) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (!columns[c].shown)
        continue;
      std::optional<std::string> text;
      if (columns[c].bitmap) {
        text = tree.bitmap_cell_text(r.item, static_cast<int>(c));
      } else if (const char *cell = tree.cell_text(r.item, static_cast<int>(c))) {
        text = cell;
      }
      if (c == 0 && text) {
        std::string indented;
        for (int level = 0; level < r.depth; ++level)
          indented += DEPTH_INDENT;
        text = indented + *text;
      }
      if (text)
        cursor.EASYTL_NAV__write_cell(*text);
      else
        cursor.skip();
    }
    cursor.next_row();
  });
  if (!whole)
    cursor.text_cell("*** " + abort_text() + " ***");
  KVUI_REG_show_spreadsheet(sheet);
  KVUI_REG_close_spreadsheet(sheet);
}

} // namespace kvui::tree_export
