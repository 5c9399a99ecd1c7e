// The exported HTML page: the shown tree as a table, its connector images
// in the first column, written into the export's private directory.
#include <kvui/kvtl_export.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "basesvc/errors/error.h"
#include "basesvc/files/cfi.h"
#include "basesvc/files/fm.h"
#include "basesvc/files/file_replace.h"
#include "basesvc/files/listing.h"
#include "basesvc/files/private_dir.h"
#include "basesvc/files/text_file.h"
#include "basesvc/memory/sm.h"
#include "basesvc/session/clock.h"
#include "basesvc/text/text.h"
#include "kvui/navigators/export/export_internal.h"

namespace kvui::tree_export {
namespace {

constexpr int NAME_SIZE = 64;
constexpr int PATH_SIZE = 4096;
// The page goes to its file in pieces of about this size.
constexpr std::size_t FLUSH_SIZE = 64 * 1024;
constexpr const char *BACKGROUND = "#ffffff";

namespace text {
constexpr const char *WRITING = "Writing temporary html file";
constexpr const char *WRITE_FAILED = "Error while writing to file";
constexpr const char *OPEN_FAILED = "Failed to open temporary file.";
constexpr const char *NO_NAME = "Failed to create temporary filename.";
constexpr const char *NO_EXTENSION = "Failed to remove file extension.";
constexpr const char *BOX_TITLE = "Temporary html file";
constexpr const char *CHECK_OFF = "checkbox_unchecked";
constexpr const char *CHECK_ON = "checkbox_redcheck";
constexpr const char *IMAGE_LEFT = "          <img border=0 src=\"";
constexpr const char *IMAGE_LEFT_END = "\" align=left>";
} // namespace text

// The check-mark bitmaps of items that are hidden in the model.
constexpr std::array<std::string_view, 5> GREYED_CHECKS{"checkbox_unchecked", "checkbox_dashed_exp",
                                                        "checkbox_vis_unchecked", "checkbox_vis_dashed",
                                                        "diamond_dashed"};
constexpr int CHECK_NONE = 0;
constexpr int CHECK_UNCHECKED = 1;
constexpr int CHECK_CHECKED = 2;

// An item's own connector: [row kind][expandable and expanded, collapsed, not expandable].
constexpr const char *OWN_CONNECTORS[4][3] = {
    {"tree_gif_tshape_minus", "tree_gif_tshape_plus", "tree_gif_tshape"},
    {"tree_gif_bent_minus", "tree_gif_bent_plus", "tree_gif_bent"},
    {"tree_gif_bent_down_minus", "tree_gif_bent_down_plus", "tree_gif_bent_down"},
    {"tree_gif_horizontal_minus", "tree_gif_horizontal_plus", "tree_gif_horizontal"},
};

const char *own_connector(const row_s &r) {
  const int kind = (r.first_root ? 2 : 0) + (r.has_next ? 0 : 1);
  const int look = !r.expandable ? 2 : r.expanded ? 0 : 1;
  return OWN_CONNECTORS[kind][look];
}

// The page's file, written as a new file that takes its name only when
// whole.
class page_file {
public:
  explicit page_file(const std::string &path) : path_(path) {
    unit_ = fm1010(path.c_str(), FM_ACCESS_WRITE, 0);
    if (unit_ < 1)
      throw file_failure{CFI_ERR_CANNOT_OPEN, std::string(text::OPEN_FAILED) + "\n" + FM_ask_last_failure()};
  }
  page_file(const page_file &) = delete;
  page_file &operator=(const page_file &) = delete;
  ~page_file() {
    if (unit_ > 0)
      fm1400(unit_, 1); // dropped: a page cut short is never left behind
  }
  std::string &buffer() { return buffer_; }
  void flush_if_full() {
    if (buffer_.size() >= FLUSH_SIZE)
      flush();
  }
  void close() {
    flush();
    const int unit = unit_;
    unit_ = 0;
    if (fm1400(unit, 0) != FM_OK)
      throw file_failure{CFI_ERR_NOT_SAVED, std::string(text::WRITE_FAILED) + "\n" + FM_ask_last_failure()};
  }

private:
  // The buffer holds whole lines; the file manager ends the last one.
  void flush() {
    if (buffer_.empty())
      return;
    if (buffer_.back() == '\n')
      buffer_.pop_back();
    if (fm1210(unit_, buffer_.c_str()) != FM_OK)
      throw file_failure{CFI_ERR_NOT_SAVED, std::string(text::WRITE_FAILED) + "\n" + path_};
    buffer_.clear();
  }

  std::string path_;
  int unit_ = 0;
  std::string buffer_;
};

void append_line(std::string *out, std::string_view text) {
  out->append(text);
  out->push_back('\n');
}

// `head` + the text escaped + `tail`, one line.
void append_escaped_line(std::string *out, std::string_view head, std::string_view text, std::string_view tail) {
  out->append(head);
  EASYTL_NAV__escape_html_into(text, out);
  out->append(tail);
  out->push_back('\n');
}

void write_head(std::string *out, const std::string &title, const std::vector<column_s> &columns) {
  append_line(out, "<html>\n  <head>");
  append_escaped_line(out, "    <meta name=\"Page title\" content=\"", title, "\">");
  append_escaped_line(out, "    <meta name=\"User\" content=\"", MACH_ask_username(), "\">");
  append_escaped_line(out, "    <meta name=\"Date\" content=\"",
                      CLOCK_ask_date_time_text(CLOCK_FORM_DATE_TIME, CLOCK_PRECISION_SECONDS), "\">");
  append_line(out, "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
  append_escaped_line(out, "    <title>", title, "</title>\n  </head>\n\n  <body>");
  append_line(out, std::string("    <table border=0 cellspacing=0 cellpadding=0 bgcolor=\"").append(BACKGROUND).append("\">"));
  append_line(out, "      <tr bgcolor=\"#cccccc\">");
  // Column titles are the calling code's own markup, written as given
  // (only what is not text is replaced).
  for (const column_s &column : columns) {
    if (!column.shown)
      continue;
    out->append("        <td nowrap><b>");
    EASYTL_NAV__page_text_into(column.title, out);
    append_line(out, "&nbsp;&nbsp;</b></td>");
  }
  append_line(out, "      </tr>");
}

void write_connectors(std::string *out, const row_s &r, const std::string &prefix) {
  const std::size_t own = static_cast<std::size_t>(r.depth) + 1;
  if (prefix[own] == 'e')
    return;
  const char *gif_name = nullptr;
  for (std::size_t k = 1; k < own; ++k) {
    if (prefix[k] == 'e')
      continue;
    EASYTL_NAV_find_gif(prefix[k] == 'y' ? GIF_VERTICAL : GIF_SPACE, &gif_name);
    append_escaped_line(out, text::IMAGE_LEFT, gif_name, text::IMAGE_LEFT_END);
  }
  EASYTL_NAV_find_gif(own_connector(r), &gif_name);
  append_escaped_line(out, text::IMAGE_LEFT, gif_name, text::IMAGE_LEFT_END);
}

// The check mark's image; true when it marks the item's text for greying.
bool write_check_mark(std::string *out, const tree_view &tree, const row_s &r) {
  const int state = tree.check_state(r.item);
  if (state == CHECK_NONE)
    return false;
  if (state == CHECK_UNCHECKED || state == CHECK_CHECKED) {
    EASYTL_NAV__output_image(state == CHECK_UNCHECKED ? text::CHECK_OFF : text::CHECK_ON, out);
    return false;
  }
  const std::string bitmap = tree.check_bitmap(r.item, state);
  EASYTL_NAV__output_image(bitmap.c_str(), out);
  for (std::string_view greyed : GREYED_CHECKS)
    if (bitmap == greyed)
      return true;
  return false;
}

void EASYTL_NAV__write_row(std::string *out, const tree_view &tree, const std::vector<column_s> &columns,
                           const row_s &r, const std::string &prefix) {
  append_line(out, "      <tr>");
  bool greyed = false;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const column_s &column = columns[c];
    if (!column.shown)
      continue;
    append_line(out, "        <td nowrap valign=center>");
    if (c == 0) {
      write_connectors(out, r, prefix);
      greyed = write_check_mark(out, tree, r);
      EASYTL_NAV__output_image(tree.icon(r.item).c_str(), out);
    }
    const char *cell = tree.cell_text(r.item, static_cast<int>(c));
    if (column.bitmap) {
      EASYTL_NAV__output_image(cell, out);
      append_line(out, "          &nbsp;&nbsp;&nbsp;</td>");
    } else if (c == 0 && greyed && grey_hidden_items()) {
      append_escaped_line(out, "<font color=\"#CCCCCC\">", cell != nullptr ? cell : "", "&nbsp;</font>&nbsp;&nbsp;</td>");
    } else {
      append_escaped_line(out, "                        ", cell != nullptr ? cell : "", "&nbsp;&nbsp;&nbsp;</td>");
    }
  }
  append_line(out, "      </tr>");
}

// Writes the page of the tree into `path`.
void EASYTL_NAV__write_table(const tree_view &tree, const char *title, const std::string &path) {
  show_status_now(text::WRITING);
  page_file page(path);
  std::string &out = page.buffer();
  const std::vector<column_s> columns = tree.columns();
  write_head(&out, title != nullptr ? title : "", columns);
  const bool whole = EASYTL_NAV__write_subtree(tree, [&](const row_s &r, const std::string &prefix) {
    EASYTL_NAV__write_row(&out, tree, columns, r, prefix);
    page.flush_if_full();
  });
  if (!whole)
    append_escaped_line(&out, "<tr><td nowrap>*** ", abort_text(), " ***</td></tr>");
  append_line(&out, "    </table>\n  </body>\n\n</html>");
  page.close();
}

// A new page's path in the directory.
std::string new_page_path() {
  char name[NAME_SIZE];
  if (CFI_create_unique_filename(name, sizeof name) != 0) {
    ERROR_internal(text::NO_NAME);
    throw file_failure{0, text::NO_NAME};
  }
  char path[PATH_SIZE];
  if (CFI_merge_filespec(state().directory.c_str(), name, CFI_HTML_FILE_TYPE, path, sizeof path) != 0) {
    ERROR_internal(text::NO_EXTENSION);
    throw file_failure{0, text::NO_EXTENSION};
  }
  return path;
}

// The connector images, written afresh when the directory is new or one of
// the images it should hold has gone.
void prepare_images(bool new_directory) {
  if (new_directory) {
    EASYTL_NAV__register_removal();
    delete_gif_table();
  } else if (state().gifs != nullptr) {
    if (gif_files_present())
      return;
    delete_gif_table();
  }
  EASYTL_NAV__write_tree_gifs();
}

} // namespace

namespace {

// What stands in the page for a byte that is not text.
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD"; // U+FFFD in UTF-8
constexpr unsigned char CONTINUATION_LOW = 0x80;
constexpr unsigned char CONTINUATION_HIGH = 0xBF;

// One character at the start of a text: its bytes and code point when they
// are valid UTF-8; otherwise `whole` is false and `length` counts the bytes
// that began one (the lead byte and the continuation bytes that fit it),
// which are replaced as one.
struct character_s {
  std::size_t length = 1;
  bool whole = false;
  char32_t code = 0;
};

character_s next_character(std::string_view text) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80)
    return {1, true, lead};
  std::size_t more = 0;
  char32_t code = 0;
  unsigned char low = CONTINUATION_LOW, high = CONTINUATION_HIGH;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    code = lead & 0x0F;
    if (lead == 0xE0)
      low = 0xA0; // no overlong form
    if (lead == 0xED)
      high = 0x9F; // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    code = lead & 0x07;
    if (lead == 0xF0)
      low = 0x90; // no overlong form
    if (lead == 0xF4)
      high = 0x8F; // nothing above U+10FFFF
  } else {
    return {};
  }
  std::size_t at = 1;
  for (; at <= more; ++at) {
    if (at >= text.size() || byte(at) < low || byte(at) > high)
      return {at, false, 0};
    code = (code << 6) | (byte(at) & 0x3F);
    low = CONTINUATION_LOW;
    high = CONTINUATION_HIGH;
  }
  return {at, true, code};
}

// Control characters a page may not hold (tab, line feed and carriage
// return are white space to a browser).
bool is_control(char32_t code) {
  return (code < 0x20 && code != '\t' && code != '\n' && code != '\r') || (code >= 0x7F && code <= 0x9F);
}

// Appends the text as page text: each character as `markup` writes it
// (false: as it is), each byte that is not text, and each control
// character, as U+FFFD.
template <typename markup_t>
void append_text(std::string_view text, std::string *out, markup_t markup) {
  for (std::size_t at = 0; at < text.size();) {
    const character_s c = next_character(text.substr(at));
    if (!c.whole || is_control(c.code))
      out->append(REPLACEMENT);
    else if (c.length > 1 || !markup(static_cast<char>(c.code), out))
      out->append(text.substr(at, c.length));
    at += c.length;
  }
}

bool markup_entity(char c, std::string *out) {
  switch (c) {
  case '&': out->append("&amp;"); return true;
  case '<': out->append("&lt;"); return true;
  case '>': out->append("&gt;"); return true;
  case '/': out->append("&#47;"); return true;
  case '\\': out->append("&#92;"); return true;
  case ':': out->append("&#58;"); return true;
  case '"': out->append("&quot;"); return true;
  default: return false;
  }
}

} // namespace

void EASYTL_NAV__escape_html_into(std::string_view text, std::string *out) {
  append_text(text, out, markup_entity);
}

void EASYTL_NAV__page_text_into(std::string_view text, std::string *out) {
  append_text(text, out, [](char, std::string *) { return false; });
}

std::string EASYTL_NAV__escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  EASYTL_NAV__escape_html_into(text, &out);
  return out;
}

void compose_html(const tree_view &tree, const char *title, char **path) {
  if (path != nullptr)
    *path = nullptr;
  try {
    prepare_images(EASYTL_NAV__ensure_html_directory());
    const std::string page = new_page_path();
    EASYTL_NAV__write_table(tree, title, page);
    if (path != nullptr)
      *path = SM_string_copy(page.c_str());
  } catch (const file_failure &failure) {
    // Internal failures were logged where they happened.
    if (failure.code == 0)
      return;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= failure.text.size()) {
      const std::size_t end = std::min(failure.text.find('\n', start), failure.text.size());
      lines.push_back(failure.text.substr(start, end - start));
      start = end + 1;
    }
    show_error_box(text::BOX_TITLE, lines);
  }
}

} // namespace kvui::tree_export
