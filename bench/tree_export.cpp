// A shown tree exported as an HTML page at the size a user reaches:
// 100,000 shown rows of 5 columns with 50 distinct icons, timed against
// writing the same page's lines with a buffered std::ofstream ("ratio",
// per row; the page must stay within 3 of it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "basesvc/memory/sm.h"
#include "bench_files.h"
#include "bench_pair.h"
#include "session_reset.h"
#include "tests/navigators/export_fake_tree.h"

namespace fs = std::filesystem;

namespace {

constexpr int ROOTS = 100;
constexpr int CHILDREN = 999; // each root and its children: 100,000 rows
constexpr int COLUMNS = 5;
constexpr int ICONS = 50;
// The page of 100,000 rows the bench writes is some megabytes.
constexpr std::size_t PAGE_SIZE_MAX = std::size_t{1} << 30;

export_fake::fake_tree make_tree() {
  export_fake::fake_tree tree(export_fake::text_columns(COLUMNS));
  auto cells = [](int i) {
    return std::vector<std::optional<std::string>>{"Feature <" + std::to_string(i) + ">", "Extrude/" + std::to_string(i % 7),
                                                   std::to_string(i % 97) + ".5", "Layer " + std::to_string(i % 256),
                                                   "a & b"};
  };
  int row = 0;
  for (int r = 0; r < ROOTS; ++r) {
    const int root = tree.add(-1, cells(row++));
    for (int c = 0; c < CHILDREN; ++c) {
      const int child = tree.add(root, cells(row));
      // Icons named so that the table knows them without files to convert.
      tree.at(child).icon = "ZZZZZicon" + std::to_string(row % ICONS);
      tree.at(child).check = 1 + row % 2;
      ++row;
    }
  }
  return tree;
}

std::vector<std::string> lines_of(const std::string &path) {
  std::string page, why;
  if (CFI_read_whole_file(path.c_str(), PAGE_SIZE_MAX, &page, &why) != 0)
    throw std::runtime_error(path + ": " + why);
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

void BM_html_export_against_ofstream(benchmark::State &state) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  const fs::path scratch = fs::temp_directory_path() / ("kvui-bench-export-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const bench::scoped_tmpdir pages_here(scratch);
  const export_fake::fake_tree tree = make_tree();
  std::string last_page;
  auto library = [&] {
    char *path = nullptr;
    kvui::tree_export::compose_html(tree, "Parts", &path);
    if (path == nullptr) {
      state.SkipWithError("no page");
      return;
    }
    if (!last_page.empty())
      fs::remove(last_page);
    last_page = path;
    SM_free(path);
  };
  library();
  const std::vector<std::string> lines = lines_of(last_page);
  const fs::path plain = scratch / "plain.html";
  auto baseline = [&] {
    std::ofstream out(plain);
    for (const std::string &line : lines)
      out << line << '\n';
  };
  bench::paired(state, static_cast<double>(ROOTS) * (CHILDREN + 1), library, baseline);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  ERROR_take_captured_log();
}
BENCHMARK(BM_html_export_against_ofstream)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
