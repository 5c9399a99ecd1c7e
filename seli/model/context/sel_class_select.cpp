// The entry points of class selection: the caller's context with or
// without inheriting the persistent selection, or a fresh context set up
// from a filter and a maximal filter.
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_ui.h>

namespace {

// Options bits 24 to 25: how the maximal filter restricts the type dialog.
std::uint32_t restriction(std::uint32_t options) { return (options >> 24) & 3u; }

} // namespace

namespace sel {

KVUI_selection_s *new_context_memory() {
  return static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
}

void free_context(KVUI_selection_s *context) {
  if (context == nullptr)
    return;
  SEL__free_context_lists(context);
  SEL__delete_sel_test_data(context);
  SEL_terminate_selection(&context->full_filter);
  context->magic = 0;
  SM_free(context);
}

} // namespace sel

int SEL_select_class(const char *prompt, const char *title, KVUI_selection_s *context, int flags) {
  return select_class(prompt, title, context, flags, false, false);
}

int select_class_no_inherit(const char *prompt, const char *title, KVUI_selection_s *context,
                            int flags) {
  return select_class(prompt, title, context, flags, false, true);
}

int SEL_select_class_or_inherit(const char *prompt, const char *title, KVUI_selection_s *context,
                                int flags) {
  return select_class(prompt, title, context, flags, true, false);
}

void SEL_init_select_class(KVUI_selection_s *context, std::uint32_t options,
                           const SEL_filter_s *filter, const SEL_filter_s *maximal_filter) {
  if (context == nullptr)
    return;
  options &= ~SEL_OPT_NO_HILITE;
  SEL_set_defaults(context, 1u << SELECT_RECT, options, nullptr, nullptr, nullptr);
  if (filter != nullptr)
    context->filter = *filter;
  else
    SEL_enable_all_std_types(&context->filter);
  if (restriction(options) == 1)
    SEL_load_maxFilter(context, maximal_filter != nullptr ? maximal_filter : &context->filter);
}

int SEL_select_by_class(const char *prompt, const char *title, std::uint32_t options,
                        SEL_filter_s *filters[2], SEL_list_s *list) {
  KVUI_selection_s *context = sel::new_context_memory();
  SEL_init_select_class(context, options, filters != nullptr ? filters[0] : nullptr,
                        filters != nullptr ? filters[1] : nullptr);
  // The context lives only for the dialog; whatever happens, it goes.
  const kvui::on_exit release{[context] { sel::free_context(context); }};
  const int result = SEL_select_class(prompt, title, context, 0);
  if (result == 3 && list != nullptr) {
    *list = context->selected_list;
    SEL_initialize_selection_list(&context->selected_list);
  }
  return result;
}
