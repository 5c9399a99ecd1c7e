// The navigator layouts in the registry. Arbitrary "ID" and "Position"
// values under an application's navigator keys must be read without a
// crash; and layouts the module wrote must come back as they were: read,
// write, read again and write again give the same registry. Column-width
// texts of the tree lists read as widths within their bounds that a tree
// writes back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "headless/headless.h"
#include "headless/headless_navigators.h"
#include "kvui/base/test_hooks.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/mt_init.h>
#include <kvui/kvtl.h>
#include <kvui/tbr.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

constexpr const char *ROOT =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\Applications\\";
constexpr const char *APPLICATIONS[] = {"MODELING", "DRAFTING", "SKETCH"};
constexpr std::size_t MAX_NAME = 12;

struct reader_s {
  const std::uint8_t *data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  std::string text(std::size_t length) {
    std::string out;
    while (out.size() < length && more())
      out += static_cast<char>(byte());
    return out;
  }
};

// The input's first part: values written under one navigator key each, as
// an earlier session (or anything else) may have left them.
void store_raw_values(reader_s &in) {
  const std::size_t keys = in.byte() % 4;
  for (std::size_t k = 0; k < keys && in.more(); ++k) {
    const std::string key = std::string(ROOT) + APPLICATIONS[in.byte() % 3] + "\\Navigators\\Navigator" +
                            std::to_string(k + 1) + "\\";
    REG_store_string(key.c_str(), "ID", in.text(in.byte() % MAX_NAME).c_str());
    REG_store_string(key.c_str(), "Position", in.text(in.byte() % 48).c_str());
  }
}

// The rest of the input: a column-width text as the registry may hold it.
// Its widths are within 0 to 9999; written from a tree and read again, they
// come back as they were.
void check_column_widths(reader_s &in) {
  const std::string text = in.text(in.size);
  REG_store_string(KVTL_COLUMNS_KEY, "fuzz", text.c_str());
  int count = 0;
  int *widths = nullptr;
  KVTL_ask_registry_column_widths(KVTL_COLUMNS_KEY, "fuzz", &count, &widths);
  if (count < 0 || static_cast<std::size_t>(count) > text.size())
    __builtin_trap();
  Arborschema_initialize();
  TL_initialize();
  TL_tree_list_s *tree = TL_create_tree();
  for (int i = 0; i < count; ++i) {
    if (widths[i] < 0 || widths[i] > KVTL_MAX_COLUMN_WIDTH)
      __builtin_trap();
    tree->ops->add_column(tree, "", widths[i]);
  }
  KVTL_write_registry_column_widths(tree, KVTL_COLUMNS_KEY, "fuzz");
  int again_count = 0;
  int *again = nullptr;
  KVTL_ask_registry_column_widths(KVTL_COLUMNS_KEY, "fuzz", &again_count, &again);
  if (again_count != count || (count > 0 && std::memcmp(again, widths, sizeof(int) * count) != 0))
    __builtin_trap();
  SM_free(widths);
  SM_free(again);
  TL_delete_tree(tree);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static const bool started = (kvui_test_reset_session(), HL_install(), true);
  (void)started;
  reader_s in{data, size};

  REG_delete_key(ROOT);
  TBR__reset_navigators_for_tests();
  store_raw_values(in);
  TBR_read_registry();

  // Navigators the user moved, captured for their applications.
  static std::int16_t handles[16];
  const std::size_t count = in.byte() % 16;
  for (std::size_t n = 0; n < count && in.more(); ++n) {
    std::int16_t values[TBR_NAVIGATOR_VALUES];
    for (std::int16_t &v : values)
      v = static_cast<std::int16_t>(in.byte() | (in.byte() << 8));
    const std::string name = in.text(1 + in.byte() % MAX_NAME);
    TBR_register_navigator(name.c_str(), &handles[n]);
    HL_set_navigator_state(&handles[n], values);
    TBR_capture_application_layout(APPLICATIONS[in.byte() % 3]);
  }
  TBR__store_registry_layouts();
  const std::string written = REG__ask_text();

  TBR__reset_navigators_for_tests();
  TBR_read_registry();
  TBR__store_registry_layouts();
  if (REG__ask_text() != written)
    __builtin_trap(); // what was written did not come back as it was
  check_column_widths(in);
  // The input frees what it made.
  REG_delete_key(ROOT);
  REG_delete_key(KVTL_COLUMNS_KEY);
  TBR__reset_navigators_for_tests();
  fuzz::end_input();
  return 0;
}
