// Class selection for older commands: a counted prompt, the filter of the
// shared pick records, and the objects handed back in the legacy
// selection file "SELECT".
#include <algorithm>
#include <cstring>
#include <string>

#include "basesvc/files/recfile.h"
#include "kvui/base/guards.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "pickgeom/udo_filters.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_pick.h>
#include <kvui/sel_ui.h>

namespace {

constexpr const char *SELECTION_FILE = "SELECT";
// An older command's prompt line; a longer count is cut here.
constexpr int MAX_PROMPT = 132;

// The message is an int length followed by that many characters, clamped to 0 to 132: a length of
// 200 gives 132 characters, a negative one gives an empty prompt.
std::string counted_text(const void *message) {
  if (message == nullptr)
    return {};
  int length = 0;
  std::memcpy(&length, message, sizeof length);
  length = std::clamp(length, 0, MAX_PROMPT);
  return std::string(static_cast<const char *>(message) + sizeof length,
                     static_cast<std::size_t>(length));
}

// Bits 24 to 25 of the options; 2 means no maximal filter is loaded.
std::uint32_t restriction(int options) { return (static_cast<std::uint32_t>(options) >> 24) & 3u; }

void set_code(SEL_filter_s *filter, int code, bool on) {
  if (on)
    SEL_enable_rm_subtypes(filter, 1, &code);
  else
    SEL_disable_rm_subtypes(filter, 1, &code);
}

bool has_code(const SEL_filter_s &filter, int code) { return sel::code_bit(filter, code); }

// Returns false for every member.
bool unhighlight_member(MODEL_tag_t member, void *) {
  DSS_HILT_highlight(member, false);
  return false;
}

} // namespace

// Writes the object count and then each eid in list order; gives 0 without writing when the file
// does not open.
int SEL_build_old_selection_file(SEL_list_s *list) {
  const int handle = RECF_open(SELECTION_FILE, 1);
  if (handle == 0)
    return 0;
  const int count = SEL_ask_num_objects_in_list(list);
  RECF_write(handle, count);
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(list, &cursor))
    RECF_write(handle, cursor->eid);
  RECF_close(handle);
  return count;
}

void SEL_unhighlight_all_in_old_selection_file() {
  const int handle = RECF_open(SELECTION_FILE, 0);
  if (handle == 0)
    return;
  // Reads back the layout SEL_build_old_selection_file writes and stops early when a read fails;
  // members of type 15 objects are unhighlighted too.
  std::int64_t count = 0;
  RECF_read(handle, &count);
  std::int64_t tag = 0;
  for (std::int64_t i = 0; i < count && RECF_read(handle, &tag); ++i) {
    const auto object = static_cast<tag_t>(tag);
    DSS_HILT_highlight(object, false);
    if (SEL_ask_entity_type(object) == 15)
      ES_loop_over_group(object, unhighlight_member, nullptr);
  }
  RECF_close(handle);
}

// Null options or status go to locals. The filter comes from the shared pick records; unless bits
// 24 to 25 of the options are 2, a maximal filter adds types 15 and 191 and bit 24 is set in the
// caller's options.
void b108(const void *message, int *options, int *status) {
  int ignored_status = 0;
  if (status == nullptr)
    status = &ignored_status;
  int no_options = 0;
  if (options == nullptr)
    options = &no_options;
  KVUI_selection_s *context = sel::new_context_memory();
  SEL_set_defaults(context, 1u << SELECT_RECT, static_cast<std::uint32_t>(*options), nullptr,
                   nullptr, nullptr);
  const kvui::on_exit release{[context] { sel::free_context(context); }};
  SEL_filter_s &filter = context->filter;
  SEL_clear_filter(&filter);
  SEL_load_filter_from_common(&filter);
  const bool with_maximal = restriction(*options) != 2;
  SEL_filter_s maximal = filter;
  if (with_maximal) {
    const int more[] = {15, 191};
    SEL_enable_rm_types(&maximal, 2, more);
    *options |= 1 << 24;
    // With bit 18 or 19 of the options on, codes 72 and 73 are kept out of the maximal filter.
    if (*options & ((1 << 18) | (1 << 19))) {
      set_code(&maximal, 72, false);
      set_code(&maximal, 73, false);
    }
  }
  if (sel::type_bit(filter, 191))
    SEL_enable_udo_filter_list();
  // Type 70 with none of codes 71 to 73 gets code 71 in both filters; code 71 then removes 72 and
  // 73 from the type filter only.
  if (sel::type_bit(filter, 70) && !has_code(filter, 71) && !has_code(filter, 72) &&
      !has_code(filter, 73)) {
    set_code(&filter, 71, true);
    set_code(&maximal, 71, true);
  }
  if (has_code(filter, 71)) {
    set_code(&filter, 72, false);
    set_code(&filter, 73, false);
  }
  if (with_maximal)
    SEL_load_maxFilter(context, &maximal);
  const std::string prompt = counted_text(message);
  *status = SEL_select_class(prompt.c_str(), nullptr, context, 0);
  // Status 3 with objects writes them to the selection file and gives 5; unless the gesture is 9
  // the pick point is recorded, as zeros when objView is 0.
  if (*status == 3 && SEL_ask_num_objects_in_list(&context->selected_list) > 0) {
    SEL_build_old_selection_file(&context->selected_list);
    *status = 5;
    if (context->g != 9) {
      const bool in_view = context->objView != 0;
      for (int i = 0; i < 3; ++i)
        acom.last_pick_point[i] = in_view ? context->point[i] : 0.0;
    }
  }
  // Without a maximal filter the shared records get the type filter back.
  SEL__load_filters_in_common(with_maximal ? &maximal : &filter, nullptr);
}
