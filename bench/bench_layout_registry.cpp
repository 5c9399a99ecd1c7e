// The start-up read of the site's registry workspaces: 100 workspace files
// of 200 values each (a site with many applications), loaded into the
// default workspace and dumped to the system log, as every session start
// does. The baseline reads the same files with stdio and splits each value
// line at its "=" into a map; the per-value counters show the read is
// linear in the values.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg_workspace.h"
#include "bench_pair.h"
#include "kvui/toolkit/window_layout/layui_internal.h"
#include "session_reset.h"

namespace fs = std::filesystem;

namespace {

constexpr int VALUES_PER_FILE = 200;

fs::path make_site(int files) {
  const fs::path site = fs::temp_directory_path() / ("kvui-bench-rws-" + std::to_string(::getpid()) +
                                                     "-" + std::to_string(files));
  fs::remove_all(site);
  fs::create_directories(site);
  for (int f = 0; f < files; ++f) {
    std::ofstream out(site / ("app" + std::to_string(f) + ".rws"));
    out << "KVUI registry 1\n[\"HKEY_CURRENT_USER\\\\Software\\\\Velk\\\\current\\\\App" << f << "\"]\n";
    for (int v = 0; v < VALUES_PER_FILE; ++v)
      out << "\"Value " << v << "\"=string:\"" << f << "," << v << "x600+10+20\"\n";
    out << "KVUI registry end\n";
  }
  return site;
}

void plain_read(const fs::path &site, std::map<std::string, std::string> &values) {
  for (const auto &entry : fs::directory_iterator(site)) {
    std::FILE *in = std::fopen(entry.path().c_str(), "r");
    char line[1024];
    while (in != nullptr && std::fgets(line, sizeof line, in) != nullptr) {
      const std::string text = line;
      const std::size_t equals = text.find('=');
      if (equals != std::string::npos)
        values[text.substr(0, equals)] = text.substr(equals + 1);
    }
    if (in != nullptr)
      std::fclose(in);
  }
}

void BM_default_workspace(benchmark::State &state) {
  const int files = static_cast<int>(state.range(0));
  const fs::path site = make_site(files);
  kvui_test_reset_session();
  ERROR_capture_log(true);
  setenv(LAYUI_DEFAULT_MENU_DIR_VARIABLE, site.c_str(), 1);
  std::map<std::string, std::string> values;
  bench::paired(
      state, static_cast<double>(files) * VALUES_PER_FILE,
      [] {
        REG__reset_workspaces();
        kvui::layui::LAYUI__create_default_workspace();
        benchmark::DoNotOptimize(ERROR_take_captured_log());
      },
      [&] {
        values.clear();
        plain_read(site, values);
        benchmark::DoNotOptimize(values.size());
      });
  unsetenv(LAYUI_DEFAULT_MENU_DIR_VARIABLE);
  fs::remove_all(site);
}

} // namespace

BENCHMARK(BM_default_workspace)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
