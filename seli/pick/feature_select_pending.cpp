// Stands for the feature selection of the pick geometry until it is built:
// what a context keeps of an operation that works on features.
#include <kvui/sel_pick.h>

void SEL_setup_feature_selection(KVUI_selection_s *context, SEL_feature_list_proc_t list,
                                 SEL_feature_accept_proc_t accept, SEL_feature_dependents_proc_t dependents) {
  if (context == nullptr)
    return;
  context->sel_options |= 1u << SEL_FLAG_FEATURE_SELECTION;
  context->feature_procs = SEL_feature_procs_s{list, accept, dependents};
}
