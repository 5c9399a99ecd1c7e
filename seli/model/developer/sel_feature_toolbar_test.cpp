// Test procedures for the feature mode of the selection toolbar: its
// type-filter list shows five test entries, and its button and object
// procedures say on the standard output what they were given.
#include <cstdio>
#include <iterator>

#include <kvui/mb.h>
#include <kvui/sel_developer.h>
#include <kvui/sel_ui.h>

namespace {

constexpr int FEATURE_MODE = 1;
constexpr const char *ENTRIES[] = {"Any", "Feature Filter 1", "Feature Filter 2", "Feature Filter 3",
                                   "Feature Filter 4"};

const char *LABELS[std::size(ENTRIES)] = {ENTRIES[0], ENTRIES[1], ENTRIES[2], ENTRIES[3], ENTRIES[4]};

bool type_list(SEL_mode_type_toolbar_data_t *data) {
  if (data == nullptr)
    return false;
  if (data->label_count == 0) {
    data->labels = LABELS;
    data->label_count = static_cast<int>(std::size(LABELS));
    data->selected_index = 0;
  }
  return true;
}

void button(int index, SEL_mode_type_toolbar_data_t *) {
  std::printf("button index is %d\n", index);
  std::fflush(stdout);
}

int selected_object(tag_t *object, int *, void *, KVUI_selection_s *) {
  std::printf("tag is %d\n", object != nullptr ? static_cast<int>(*object) : 0);
  std::fflush(stdout);
  return 1;
}

} // namespace

int SEL_feature_toolbar_type(int, void *, MB_callback_info_t *) {
  SEL_register_standard_mode_procs(FEATURE_MODE, type_list, button, selected_object);
  return MB_CB_CONTINUE;
}
