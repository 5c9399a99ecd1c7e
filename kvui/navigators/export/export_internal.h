// What the export of a shown tree list shares between its files: the view
// of a tree it walks, the module's state and the page's pieces.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commonkit/rtenv.h"

struct TL_tree_list_s;
struct RT_HASH_table_s;

namespace kvui::tree_export {

// An item of a tree list, as the tree names it; null for none.
using item_t = const void *;

struct column_s {
  std::string title;
  bool shown = false;
  bool bitmap = false; // the column's cells name bitmaps instead of holding text
};

// The little the export asks of a tree list: its columns, its items in
// order, what each shows, and what its node says. Everything the export
// knows of a tree comes through here.
class tree_view {
public:
  virtual ~tree_view() = default;
  virtual std::vector<column_s> columns() const = 0;
  virtual item_t first_root() const = 0;
  virtual item_t first_child(item_t item) const = 0;
  virtual item_t next_sibling(item_t item) const = 0;
  virtual item_t previous_sibling(item_t item) const = 0;
  virtual bool expanded(item_t item) const = 0;
  // The check-mark state, 0 (none) to 15.
  virtual int check_state(item_t item) const = 0;
  // The text of a cell (a bitmap name in a bitmap column); null when empty.
  virtual const char *cell_text(item_t item, int column) const = 0;
  // The bitmap name of the item's icon; empty for none.
  virtual std::string icon(item_t item) const = 0;
  virtual bool lines_at_root() const = 0;
  // The node's answers: whether it has children (shown or unmade),
  // the bitmap of a check-mark state, and the text of a bitmap cell.
  virtual bool has_children(item_t item) const = 0;
  virtual std::string check_bitmap(item_t item, int state) const = 0;
  virtual std::optional<std::string> bitmap_cell_text(item_t item, int column) const = 0;
};

// The view of a tree list of the tree-list engine.
std::unique_ptr<tree_view> engine_view(TL_tree_list_s *tree);

// The exports of a view.
void compose_html(const tree_view &tree, const char *title, char **path);
void output_html(const tree_view &tree, const char *title);
void output_spreadsheet(const tree_view &tree, const char *title);

// ---- Module state ----
struct state_s {
  std::string directory; // the page's directory, empty until first use
  RT_HASH_table_s *gifs = nullptr; // image name -> GIF file name
  int (*browser)(const char *path) = nullptr;
  bool terminate_registered = false;
  int grey_hidden = -1; // -1 not read yet, else 0 or 1
};
state_s &state();

// ---- Directory and images ----
// Makes sure the directory exists; true when it was made now.
bool EASYTL_NAV__ensure_html_directory();
// Removes the directory with its contents (on "KVII: terminate").
void EASYTL_NAV__remove_html_directory();
void EASYTL_NAV__register_removal();
void delete_gif_table();
// Whether every GIF file the table names is still in the directory.
bool gif_files_present();
// Writes the fourteen connector images.
void EASYTL_NAV__write_tree_gifs();
// Writes the bitmap as a GIF file at `path`: true on success.
bool EASYTL_NAV__write_bitmap_gif(const std::string &path, const char *bitmap);
// The GIF file of a bitmap (made once per directory); appends to `out` the
// page's image line for it. Nothing for an empty name.
void EASYTL_NAV__output_image(const char *bitmap, std::string *out);

// The fourteen connector images.
inline constexpr const char *GIF_SPACE = "tree_gif_space";
inline constexpr const char *GIF_VERTICAL = "tree_gif_vertical";

// ---- The page ----
// The page is UTF-8. Its texts are written with each byte that is not
// UTF-8 text, and each control character but tab, line feed and carriage
// return, replaced by U+FFFD.
// The text with "&", "<", ">", "/", "\", ":" and """ written as entities.
std::string EASYTL_NAV__escape_html(std::string_view text);
void EASYTL_NAV__escape_html_into(std::string_view text, std::string *out);
// The text with its markup kept.
void EASYTL_NAV__page_text_into(std::string_view text, std::string *out);

// A failure of the file system while a page is written: its code and text.
struct file_failure {
  int code;
  std::string text;
};

// One shown item as the walk meets it.
struct row_s {
  item_t item = nullptr;
  int depth = 0;
  bool expandable = false;
  bool expanded = false;
  bool has_next = false;
  bool first_root = false; // depth 0 and no previous sibling
};
// Calls `row` for every item shown (collapsed branches left out), in the
// order of the tree, with the connector prefix: position k (1 to depth)
// says what connector column k shows: 'y' a line, 'n' a blank, 'e' none.
// Clears the user's abort first; false when the abort stopped the walk.
// The walk keeps its own stack of the siblings to go on with, so a tree
// of any width or depth costs no more than its items.
template <typename Row>
bool EASYTL_NAV__write_subtree(const tree_view &tree, Row &&row) {
  ABORT_clear_abort();
  row_s r;
  r.item = tree.first_root();
  if (r.item == nullptr)
    return true;
  std::string prefix = "a";
  prefix += !tree.lines_at_root() ? 'e' : tree.next_sibling(r.item) != nullptr ? 'y' : 'n';
  std::vector<item_t> resume; // the next sibling at each level above
  while (true) {
    if (r.item == nullptr) {
      if (resume.empty())
        return true;
      r.item = resume.back();
      resume.pop_back();
      --r.depth;
      continue;
    }
    if (ABORT_is_abort_requested())
      return false;
    const item_t child = tree.first_child(r.item);
    const item_t next = tree.next_sibling(r.item);
    r.has_next = next != nullptr;
    r.expandable = child != nullptr || tree.has_children(r.item);
    r.expanded = tree.expanded(r.item);
    r.first_root = r.depth == 0 && tree.previous_sibling(r.item) == nullptr;
    const std::size_t own = static_cast<std::size_t>(r.depth) + 1;
    if (prefix.size() <= own)
      prefix.resize(own + 1, 'a');
    row(static_cast<const row_s &>(r), static_cast<const std::string &>(prefix));
    if (r.expanded && child != nullptr) {
      if (prefix[own] != 'e')
        prefix[own] = r.has_next ? 'y' : 'n';
      resume.push_back(next);
      ++r.depth;
      r.item = child;
    } else {
      r.item = next;
    }
  }
}

// An error box with its lines.
void show_error_box(const char *title, const std::vector<std::string> &lines);
// The text shown at once in the status line.
void show_status_now(const char *text);

// The texts of the catalogue's abort.
std::string abort_text();
// Whether greyed items show grey (read once from the environment).
bool grey_hidden_items();

} // namespace kvui::tree_export
