// Random shown trees exported as pages: every page must parse as HTML
// without an error, and every shown item's text must come back from it as
// it stood in the tree, whatever characters it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "session_runs.h"
#include "tests/navigators/export_fake_tree.h"
#include "tests/navigators/export_page_reader.h"

namespace {

constexpr std::size_t MAX_ITEMS = 200;
constexpr std::size_t MAX_TEXT = 24;
constexpr int MAX_COLUMNS = 5;
// Characters a tree's texts are made of: markup, entities, paths, quotes,
// and a letter that is not ASCII.
const std::vector<std::string> ALPHABET = {"a", "Z", "0", "9", " ", "&", "<", ">", "/", "\\", ":", "\"", "'",
                                           "=", ";", "#", "amp", "-", "\xC3\xA9", "nbsp", "!--"};

struct reader_s {
  const std::uint8_t *data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  std::string text() {
    std::string out;
    const std::size_t length = byte() % MAX_TEXT;
    for (std::size_t i = 0; i < length && more(); ++i)
      out += ALPHABET[byte() % ALPHABET.size()];
    return out;
  }
};

void require(bool ok) {
  if (!ok)
    __builtin_trap();
}

// The texts of the rows a page must show, first column, in order.
void shown_texts(const export_fake::fake_tree &tree, int node, std::vector<std::string> *out) {
  const export_fake::node_s &n = tree.nodes[static_cast<std::size_t>(node)];
  out->push_back(export_page::trimmed(n.cells.empty() || !n.cells[0] ? "" : *n.cells[0]));
  if (n.expanded)
    for (int child : n.children)
      shown_texts(tree, child, out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static const bool started = [] {
    setenv("TMPDIR", fuzz::scratch_dir().c_str(), 1);
    return true;
  }();
  (void)started;
  reader_s in{data, size};

  std::vector<kvui::tree_export::column_s> columns;
  const int column_count = 1 + in.byte() % MAX_COLUMNS;
  // Column titles are the calling code's own markup, not the model's text.
  for (int c = 0; c < column_count; ++c)
    columns.push_back({"Column " + std::to_string(c), c == 0 || in.byte() % 4 != 0, c > 0 && in.byte() % 5 == 0});
  export_fake::fake_tree tree(columns);
  tree.lines = in.byte() % 2 == 0;
  while (in.more() && tree.nodes.size() < MAX_ITEMS) {
    const std::uint8_t how = in.byte();
    // Under the last item, beside it, or under an earlier one.
    int parent = -1;
    if (!tree.nodes.empty() && how % 3 != 0)
      parent = how % 3 == 1 ? static_cast<int>(tree.nodes.size()) - 1 : tree.nodes.back().parent;
    std::vector<std::optional<std::string>> cells;
    for (int c = 0; c < column_count; ++c)
      cells.push_back(in.byte() % 7 == 0 ? std::nullopt : std::optional<std::string>(in.text()));
    const int item = tree.add(parent, std::move(cells), how % 5 != 0);
    export_fake::node_s &node = tree.at(item);
    node.check = in.byte() % 16;
    node.check_bitmap = in.text();
    node.icon = in.byte() % 3 == 0 ? in.text() : "";
    node.node_has_children = in.byte() % 4 == 0;
  }

  char *path = nullptr;
  kvui::tree_export::compose_html(tree, in.text().c_str(), &path);
  require(path != nullptr);
  const export_page::page_s page = export_page::read_page(path);
  require(!page.parse_error);
  std::vector<std::string> expected;
  for (int root : tree.roots)
    shown_texts(tree, root, &expected);
  require(page.rows.size() == expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    require(!page.rows[i].cells.empty() && page.rows[i].cells[0] == expected[i]);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  SM_free(path);
  fuzz::end_input();
  return 0;
}
