// Where the selection model of both releases hands over to the earlier
// release's own steps, which it registers (earlier/selection/sel_hooks.cpp).
// Callers reach these only in the earlier release
// (`if constexpr (kvui::earlier_release)`); this header tests no release.
#pragma once
#include <cstdint>

#include <kvui/sel.h>

struct SEL_type_row_s;

namespace kvui::earlier_selection {

// The earlier release's own standard type list (kind, number, label,
// detailed).
struct standard_type_row_s {
  int kind;
  int number;
  const char *label;
  bool detailed;
};

struct hooks_s {
  // Highlights or unhighlights one selected object by its entity type.
  void (*highlight_by_type)(const SEL_selected_object_s *object, bool on) = nullptr;
  // Every component of the root part unhighlighted (after an undo).
  void (*unhighlight_components)() = nullptr;
  // The nearest-object search's step for an object absent from the
  // candidate list: the nearest-candidate rule, with the candidate test when
  // `tested`; true when the object was added.
  bool (*add_nearest_candidate)(KVUI_selection_s *context, tag_t object, double distance, const double point[3],
                                std::uint16_t flags, void *appl_data, int view, bool tested,
                                SEL_list_s *list) = nullptr;
  // The earlier order of a candidate list: components, then views, last.
  void (*order_candidates)(SEL_list_s *list) = nullptr;
  // The facets of components shown as facets join a blank or unblank list.
  void (*add_component_facets)(SEL_list_s *list) = nullptr;
  // The default snap-candidate callback of a global context.
  GIT_snap_candidate_cb_t (*default_snap_candidate_cb)() = nullptr;
  // Whether the persistent selection's mode filter lets the object through.
  bool (*mode_filter_accepts)(tag_t object) = nullptr;
  // The layers-edited flag of the toolbar (clearing it refills the layer box).
  void (*set_layers_edited)(bool editing) = nullptr;
  // The "Disable toolbar items" dialog the toolbar's debug button opens.
  void (*open_disable_items_dialog)() = nullptr;
  // The reset rule, which button 2091 carries.
  void (*apply_reset_rule)(KVUI_selection_s *context) = nullptr;
  // Pops a scope its holder pushed at stack depth `entry`: when an error is
  // unwinding through the holder (more uncaught errors than `errors` when it
  // pushed), the stack returns to the entry, whatever inner code left on it.
  void (*pop_held_scope)(int entry, int errors) = nullptr;
  // The scope stack's depth: the entry of the next push.
  int (*scope_depth)() = nullptr;
  // The standard type list, `count` rows.
  const standard_type_row_s *(*standard_type_rows)(int *count) = nullptr;
  // A built or select-by row list marked from the maximal filter, then from
  // the type filter.
  void (*mark_type_rows)(KVUI_selection_s *context, SEL_type_row_s *rows) = nullptr;
  // Whether some row is both chosen and detailed.
  bool (*any_type_toggle_set)(const SEL_type_row_s *rows) = nullptr;
};
inline constinit hooks_s hooks{};

} // namespace kvui::earlier_selection
