// Selection modes: how a context is set up for the mode the user chose
// (general objects, features, components, combination, an application's
// own), the stack on which applications replace those set-ups for a while,
// and the global context's filter procedure.
#include <array>

#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "modeltools/color.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_ui.h>

namespace {

constexpr int MODE_LEVELS = 4;
constexpr int COMPONENT = 63;
constexpr std::uint32_t COMPONENT_BIT = 1u << 23;
constexpr std::uint32_t GLOBAL_GESTURES = 0x60A4EC;

struct level_s {
  std::array<SEL_mode_proc_t, 4> standard{}; // modes 0 to 3
  std::array<SEL_mode_proc_t, 4> application{}; // modes 4, 5, 6 and a fourth
  bool plus = false;
};

struct state_s {
  std::array<level_s, MODE_LEVELS> levels{};
  int level = 0;
  bool partial = false;
  SEL_filter_fn_t mode_filter = nullptr;
  SEL_filter_fn_t pscm_filter = nullptr;
  KVUI_selection_s *component_context = nullptr; // bit 23 switched on here for it
};
state_s s;
const kvui::session_registration reg{"selection mode procedures", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

level_s &current_level() { return s.levels[static_cast<std::size_t>(s.level)]; }

// The stack holds four levels: a fifth push is reported and replaces the
// top level rather than writing past the stack.
void push_level(const std::array<SEL_mode_proc_t, 4> &procs, bool plus) {
  if (s.level + 1 < MODE_LEVELS)
    ++s.level;
  else
    kvui::report(std::source_location::current(), "Too many selection mode levels: %d",
                 s.level + 1);
  level_s &top = current_level();
  top.standard = procs;
  top.application = {};
  top.plus = plus;
}

void enable_colours(KVUI_selection_s *c) {
  // The colour words hold 224 bits; more colours are clamped to them.
  const int count = std::min(COLOR_ask_color_count(), 7 * 32 - 1);
  for (int colour = 0; colour <= count; ++colour)
    c->full_filter.colours[colour / 32] |= 1u << (colour % 32);
}

void common_setup(KVUI_selection_s *c) {
  SEL_set_options_mask(c, 0);
  SEL_set_object_selection(c, 0);
  enable_colours(c);
  SEL_disable_all_types(&c->filter);
}

void general_types(SEL_filter_s *f) {
  SEL_enable_info_types(f);
  const int component = COMPONENT;
  SEL_disable_rm_types(f, 1, &component);
  SEL_enable_motion_types(f);
  SEL_enable_all_wires_and_edges(f, false);
  const int subtypes[] = {101, 102, 100};
  SEL_enable_rm_subtypes(f, 3, subtypes);
}

bool admits_components(const SEL_filter_s &f) { return sel::type_bit(f, COMPONENT); }

void run_mode(KVUI_selection_s *c, int mode) {
  const level_s &top = current_level();
  if (mode >= 0 && mode <= 3) {
    static constexpr SEL_mode_proc_t STANDARD[] = {SEL_std_general_mode_proc,
                                                   SEL_std_feature_mode_proc,
                                                   SEL_std_component_mode_proc,
                                                   SEL_std_combo_mode_proc};
    const SEL_mode_proc_t proc = top.standard[static_cast<std::size_t>(mode)];
    (proc != nullptr ? proc : STANDARD[mode])(c);
    return;
  }
  // Modes 4 to 6: an application mode without its procedure sets nothing up.
  if (const SEL_mode_proc_t proc = top.application[static_cast<std::size_t>(mode - 4)])
    proc(c);
}

// The global context's filter procedure.
int global_filter(tag_t *object, int *type_subtype, void *data, KVUI_selection_s *context) {
  if (s.mode_filter != nullptr) {
    const int answer = s.mode_filter(object, type_subtype, data, context);
    if (answer != 1)
      return answer;
  }
  if (s.pscm_filter != nullptr)
    return s.pscm_filter(object, type_subtype, data, context);
  return 1;
}

void take_type(tag_t object, int *type_subtype) {
  if (type_subtype != nullptr)
    RM_ask_entity_type_and_subtype(object, &type_subtype[0], &type_subtype[1]);
}

bool in_work_part(tag_t object) {
  const tag_t own = OCC_is_occurrence(object) ? OCC_ask_prototype(object) : object;
  return PART_ask_part_of_object(own) == PART_ask_work_part();
}

// Scope "work part" for a component: the component directly below the work
// part that holds the object.
int work_part_component(tag_t *object, int *type_subtype) {
  const tag_t first = OCC_ask_part_occurrence(*object);
  if (first == NULL_TAG)
    return 0;
  const tag_t work = ASSY_ask_work_occurrence();
  tag_t below = NULL_TAG;
  tag_t at = first;
  // A chain of parents ends (the model refuses loops); the count is a guard.
  for (int steps = 0; steps < 10000; ++steps) {
    if (at == work) {
      if (below != NULL_TAG)
        *object = below;
      take_type(*object, type_subtype);
      return 1;
    }
    const tag_t parent = OCC_ask_parent_part_occurrence(at);
    if (parent == NULL_TAG) {
      // The top of the assembly without meeting the work occurrence.
      if (PART_ask_root_part() != PART_ask_work_part())
        return 0;
      *object = at == ASSY_ask_root_occurrence() && below != NULL_TAG ? below : at;
      take_type(*object, type_subtype);
      return 1;
    }
    below = at;
    at = parent;
  }
  return 0;
}

} // namespace

namespace sel {

int scope_filter_proc(tag_t *object, int *type_subtype, void *, KVUI_selection_s *context) {
  if (object == nullptr || context == nullptr)
    return 0;
  const int index = SEL_ask_scope_filter_index();
  const int type = type_subtype != nullptr ? type_subtype[0] : SEL_ask_entity_type(*object);
  const bool rectangle = context->g == 5 || context->g == 6;
  if (index == 0 && rectangle && admits_components(context->filter) &&
      OCC_is_occurrence(*object) && !OCC_is_part_occurrence(*object)) {
    const tag_t component = OCC_ask_part_occurrence(*object);
    if (component != NULL_TAG) {
      *object = component;
      take_type(component, type_subtype);
      return 1;
    }
  }
  if (type == 205)
    return in_work_part(*object) ? 1 : 0;
  if (index == 0)
    return 1;
  if (index == 1)
    return type == COMPONENT ? work_part_component(object, type_subtype)
                             : (in_work_part(*object) ? 1 : 0);
  kvui::note_checking("Bad scope filter index \n");
  return 0;
}

} // namespace sel

void SEL_set_sel_mode_procs(SEL_mode_proc_t general, SEL_mode_proc_t feature,
                            SEL_mode_proc_t component, SEL_mode_proc_t combination) {
  push_level({general, feature, component, combination}, false);
}

void SEL_set_sel_mode_procs_plus(SEL_mode_proc_t general, SEL_mode_proc_t feature,
                                 SEL_mode_proc_t component, SEL_mode_proc_t combination) {
  push_level({general, feature, component, combination}, true);
}

void SEL_reset_sel_mode_procs() {
  if (s.level == 0) {
    kvui::report(std::source_location::current(), "No selection mode level to reset");
    return;
  }
  current_level() = level_s{};
  --s.level;
}

void SEL_set_app_mode_procs(const SEL_mode_proc_t *procs, int count) {
  if (procs == nullptr || count <= 0)
    return;
  level_s &top = current_level();
  for (int i = 0; i < count && i < 4; ++i)
    top.application[static_cast<std::size_t>(i)] = procs[i];
}

bool SEL_setup_mode(KVUI_selection_s *c, int mode) {
  if (c == nullptr)
    return false;
  if (mode < -1 || mode > 6) {
    kvui::note_checking("Invalid selection mode \n");
    return false;
  }
  // The global context takes a plain single pick beside the global gestures
  // (as it does from its start), or a click in the main window would
  // select nothing.
  c->type = GLOBAL_GESTURES | (c == SEL_ask_persistent_context() ? 1u << SELECT_SINGLE : 0u);
  SEL_filter_fn_t kept = nullptr;
  if (!s.partial) {
    kept = c->filter.filterProc;
    SEL_clear_filter(&c->filter);
  }
  // The kept procedure goes back on every path, a raising set-up included.
  struct put_back_s {
    KVUI_selection_s *c;
    SEL_filter_fn_t proc;
    ~put_back_s() {
      if (!s.partial)
        c->filter.filterProc = proc;
    }
  } put_back{c, kept};
  if (mode == -1) {
    SEL_set_object_selection(c, 0);
    SEL_disable_all_types(&c->filter);
    SEL_load_maxFilter(c, &c->filter);
  } else {
    run_mode(c, mode);
  }
  if (admits_components(c->filter)) {
    if ((c->options_mask & COMPONENT_BIT) == 0) {
      c->options_mask |= COMPONENT_BIT;
      s.component_context = c;
    }
  } else if (s.component_context == c) {
    c->options_mask &= ~COMPONENT_BIT;
    s.component_context = nullptr;
  }
  return true;
}

bool SEL_setup_mode_partial(KVUI_selection_s *c, int mode) {
  if (mode > 3 || !current_level().plus)
    return false;
  const sel::restore<bool> partial{s.partial, true};
  SEL_setup_mode(c, mode);
  return true;
}

bool SEL_is_in_mode_partial_setup() { return s.partial; }

void SEL_std_general_mode_proc(KVUI_selection_s *c) {
  common_setup(c);
  general_types(&c->filter);
  SEL_load_maxFilter(c, &c->filter);
}

void SEL_std_combo_mode_proc(KVUI_selection_s *c) {
  common_setup(c);
  general_types(&c->filter);
  SEL_enable_all_solid_curve_features(&c->filter, false);
  const int component = COMPONENT;
  SEL_enable_rm_types(&c->filter, 1, &component);
  SEL_load_maxFilter(c, &c->filter);
}

void SEL_std_feature_mode_proc(KVUI_selection_s *c) {
  common_setup(c);
  SEL_enable_all_solid_curve_features(&c->filter, false);
  SEL_enable_all_dual_features(&c->filter);
}

void SEL_std_component_mode_proc(KVUI_selection_s *c) {
  common_setup(c);
  const int component = COMPONENT;
  SEL_enable_rm_types(&c->filter, 1, &component);
  SEL_load_maxFilter(c, &c->filter);
}

void SEL_register_pscm_filter_cb(SEL_filter_fn_t filter) {
  if (SEL_ask_persistent_context() == nullptr)
    kvui::report(std::source_location::current(), "Sel is NULL!!");
  s.pscm_filter = filter;
}

void SEL_set_global_filter_proc(SEL_filter_fn_t filter) {
  if (SEL_ask_persistent_context() == nullptr)
    kvui::report(std::source_location::current(), "Sel is NULL!!");
  s.mode_filter = filter;
}

void SEL_install_global_filter_proc(KVUI_selection_s *context) {
  SEL_install_current_mode_filter();
  SEL_set_filter_proc(context, global_filter);
}
