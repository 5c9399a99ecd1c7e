// A shown tree exported as an HTML page, at 1,000 shown rows and at the
// size a user reaches, 100,000, of 5 columns with 50 distinct icons, timed
// against writing the same page's lines with a buffered std::ofstream
// ("ratio", per row at 100,000; the page must stay within 3 of it; "growth"
// per row from the small tree to the large).
// And the whole path a user takes with a large model: its file loaded, a
// navigator of its groups and their members filled as the host fills one,
// and the tree exported to the browser, at 1,000 and at 100,000 objects,
// beside a plain reading of the same lines into a hash map, the groups'
// member lists and the same page written with a std::ofstream ("ratio";
// "growth" per object from the small model to the large).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "basesvc/memory/sm.h"
#include "bench_files.h"
#include "bench_pair.h"
#include "model_text.h"
#include "headless/headless.h"
#include "headless/headless_arbor_engine.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"
#include "tests/navigators/export_fake_tree.h"
#include <kvui/easytl.h>
#include <kvui/kvtl_export.h>

namespace fs = std::filesystem;

namespace {

constexpr int CHILDREN = 999; // each root and its children: 1,000 rows
constexpr int SMALL_TREE = 1000, LARGE_TREE = 100000;
constexpr int COLUMNS = 5;
constexpr int ICONS = 50;
// The page of 100,000 rows the bench writes is some megabytes.
constexpr std::size_t PAGE_SIZE_MAX = std::size_t{1} << 30;

// A tree of `rows` shown rows: roots of a thousand rows each.
export_fake::fake_tree make_tree(int rows) {
  export_fake::fake_tree tree(export_fake::text_columns(COLUMNS));
  auto cells = [](int i) {
    return std::vector<std::optional<std::string>>{"Feature <" + std::to_string(i) + ">", "Extrude/" + std::to_string(i % 7),
                                                   std::to_string(i % 97) + ".5", "Layer " + std::to_string(i % 256),
                                                   "a & b"};
  };
  int row = 0;
  for (int r = 0; r < rows / (CHILDREN + 1); ++r) {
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
  std::map<int, export_fake::fake_tree> trees;
  std::map<int, std::vector<std::string>> lines;
  // The page of a tree; nothing when the export made none.
  auto compose = [&](int rows) -> std::string {
    char *path = nullptr;
    kvui::tree_export::compose_html(trees.at(rows), "Parts", &path);
    if (path == nullptr) {
      state.SkipWithError("no page");
      return {};
    }
    std::string page = path;
    SM_free(path);
    return page;
  };
  for (int rows : {SMALL_TREE, LARGE_TREE}) {
    trees.emplace(rows, make_tree(rows));
    const std::string page = compose(rows);
    if (page.empty())
      return;
    lines[rows] = lines_of(page);
    fs::remove(page);
  }
  // Each size takes its own page away, so that neither pays for the
  // other's.
  auto library = [&](int rows) {
    const std::string page = compose(rows);
    if (!page.empty())
      fs::remove(page);
  };
  const fs::path plain = scratch / "plain.html";
  auto baseline = [&](int rows) {
    {
      std::ofstream out(plain);
      for (const std::string &line : lines.at(rows))
        out << line << '\n';
    }
    fs::remove(plain);
  };
  bench::paired_growth(state, SMALL_TREE, LARGE_TREE, library, baseline);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  ERROR_take_captured_log();
}
BENCHMARK(BM_html_export_against_ofstream)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- A model loaded, its navigator filled and exported ----

constexpr int GROUP_TYPE = 15;
constexpr int MEMBERS_PER_GROUP = 100;
constexpr int SMALL_MODEL = 1000;
constexpr int LARGE_MODEL = 100000;

// A group, then its hundred members (lines on layers 1 to 9), and so on.
std::string grouped_model_text(int objects) {
  std::string text = "part 1\nview 1 0 0 1000 800 work\n";
  int group = 0;
  for (int tag = 2; tag < objects + 2; ++tag) {
    const std::string t = std::to_string(tag);
    if ((tag - 2) % (MEMBERS_PER_GROUP + 1) == 0) {
      text += "object " + t + " type=15 name=group_" + t + "\n";
      group = tag;
    } else {
      text += "object " + t + " type=3 name=bar_" + t + " layer=" + std::to_string(1 + tag % 9) +
              " group=" + std::to_string(group) + "\n";
    }
  }
  return text;
}

std::string type_text(MODEL_tag_t tag) {
  int type = 0, subtype = 0, count = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  const RM_entity_type_name_s *names = RM_ask_entity_type_names(&count);
  for (int i = 0; i < count; ++i)
    if (names[i].type == type)
      return names[i].name;
  return std::to_string(type);
}

void add_object(const EASYTL_app_ops_s &ops, TL_object_t app, int parent, MODEL_tag_t tag) {
  const int t = static_cast<int>(tag);
  const char *name = ES_read_entity_name(tag);
  if (ops.AddNode(app, parent, t, name != nullptr ? name : "", 0) == TL_NULL_ITEM)
    return;
  MODEL_display_attributes_s shown{};
  ES_ask_display_attributes(tag, &shown);
  ops.SetCellText(app, t, 1, type_text(tag).c_str());
  ops.SetCellText(app, t, 2, std::to_string(shown.layer).c_str());
  ops.SetCheckState(app, t, shown.blanked ? TL_CHECK_OFF : TL_CHECK_ON);
}

bool collect(MODEL_tag_t tag, void *data) {
  static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(tag);
  return false;
}

// Loads the model, fills a navigator of its groups and their members, and
// exports it; the page's path.
std::string load_fill_export(const std::string &text) {
  std::string why;
  if (MODEL_load_text(text.c_str(), &why) != 0)
    throw std::runtime_error(why);
  const EASYTL_app_ops_s &ops = *EASYTL_ask_app_ops();
  TL_tree_list_s *tree = TL_create_tree();
  const TL_object_t app = ops.Create(tree, "Parts", false, nullptr, nullptr, nullptr);
  ops.AddColumnWithWidth(app, "Type", 80);
  ops.AddColumnWithWidth(app, "Layer", 40);
  std::vector<MODEL_tag_t> groups, members;
  ES_cycle_entities_by_type(PART_ask_work_part(), GROUP_TYPE, collect, &groups);
  for (MODEL_tag_t group : groups) {
    add_object(ops, app, 0, group);
    members.clear();
    ES_loop_over_group(group, collect, &members);
    for (MODEL_tag_t member : members)
      add_object(ops, app, static_cast<int>(group), member);
    tree->ops->expand(tree, ops.ItemOfObject(app, static_cast<int>(group)), TL_EXPAND);
  }
  char *path = nullptr;
  EASYTL_NAV_compose_html(tree, "Parts", &path);
  TL_delete_tree(tree);
  // Each size pays for taking its own model away.
  MODEL_clear();
  if (path == nullptr)
    throw std::runtime_error("no page");
  std::string page = path;
  SM_free(path);
  return page;
}

// The baseline: the lines split into words, each object kept in a hash map
// by tag with its name, type and layer, each group's members listed, and
// the page's lines written.
struct plain_object_s {
  std::string_view name;
  int type = 0;
  int layer = 0;
};

void plain_load_and_write(const std::string &text, const std::vector<std::string> &page, const fs::path &file) {
  std::unordered_map<int, plain_object_s> objects;
  std::unordered_map<int, std::vector<int>> members;
  bench::for_each_object_line(text, [&](const std::vector<std::string_view> &words) {
    const int tag = bench::number_after(words[1]);
    plain_object_s &o = objects[tag];
    for (std::size_t w = 2; w < words.size(); ++w) {
      if (words[w].starts_with("type="))
        o.type = bench::number_after(words[w]);
      else if (words[w].starts_with("layer="))
        o.layer = bench::number_after(words[w]);
      else if (words[w].starts_with("name="))
        o.name = words[w].substr(5);
      else if (words[w].starts_with("group="))
        members[bench::number_after(words[w])].push_back(tag);
    }
  });
  {
    std::ofstream out(file);
    for (const std::string &line : page)
      out << line << '\n';
  }
  fs::remove(file);
  benchmark::DoNotOptimize(objects.size() + members.size());
}

void BM_LoadNavigateExport(benchmark::State &state) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_install();
  Arborschema_initialize();
  TL_initialize();
  KVTL_init_schema();
  EASYTL_register_schema();
  const fs::path scratch = bench::scratch_dir("navigator");
  const bench::scoped_tmpdir pages_here(scratch);
  bench::hold_heap(std::size_t{512} << 20);
  std::map<int, std::string> texts;
  std::map<int, std::vector<std::string>> pages;
  for (int n : {SMALL_MODEL, LARGE_MODEL}) {
    texts[n] = grouped_model_text(n);
    const std::string page = load_fill_export(texts[n]);
    pages[n] = lines_of(page);
    fs::remove(page);
  }
  const fs::path plain = scratch / "plain.html";
  bench::paired_growth(
      state, SMALL_MODEL, LARGE_MODEL, [&](int n) { fs::remove(load_fill_export(texts[n])); },
      [&](int n) { plain_load_and_write(texts[n], pages[n], plain); });
  state.counters["page_lines"] = static_cast<double>(pages[LARGE_MODEL].size());
  ERROR_take_captured_log();
}
BENCHMARK(BM_LoadNavigateExport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
