// Selection by name: every object of a kind the filter wants whose name
// matches, in the root part, taken as if picked in the work view.
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>

using namespace sel;

namespace {

// As checked with strlen below, 30 characters is the longest name accepted.
constexpr std::size_t NAME_LIMIT = 31; // names of 31 characters or more are refused

struct walk_s {
  KVUI_selection_s *ctx;
  const char *name;
  std::vector<tag_t> found;
};

// Keeps an object that passes the filter by type, subtype and (for solid subtypes 2 and 3) form,
// whose name equals w->name exactly, and that meets the highlight rule: a highlighted object needs
// the highlighted-ok or deselect option, an unhighlighted one needs deselect off. Returns false
// for every object.
bool consider(MODEL_tag_t object, void *data) {
  auto *w = static_cast<walk_s *>(data);
  int triple[3] = {0, 0, 0};
  SEL_ask_entity_type_and_subtype(object, &triple[0], &triple[1]);
  if (triple[0] == RM_SOLID_TYPE && (triple[1] == 2 || triple[1] == 3))
    triple[2] = ES_solid_read_entity_form(object);
  if (!SEL_test_type_full(object, &w->ctx->filter, triple))
    return false;
  const char *name = ES_read_entity_name(object);
  if (name == nullptr || std::strcmp(name, w->name) != 0)
    return false;
  const bool highlighted = ES_is_highlit(object);
  const bool rule = highlighted ? option(w->ctx, SEL_OPT_HILITED_OK | SEL_OPT_DESELECT)
                                : !option(w->ctx, SEL_OPT_DESELECT);
  if (rule)
    w->found.push_back(object);
  return false;
}

// True only for type 134 whose member loop visits nothing; the callback sets has on the first
// member.
bool sketch_without_members(tag_t object, int type) {
  if (type != 134)
    return false;
  bool has = false;
  ES_loop_over_sketch(object, 0, [](MODEL_tag_t, void *data) { return *static_cast<bool *>(data) = true; }, &has);
  return !has;
}

// Clears the selected-by-name flag on every path.
class by_name {
public:
  // Sets bit 0 of name_state while the candidates are processed and clears it when the block ends.
  explicit by_name(KVUI_selection_s *ctx) : ctx_(ctx) { ctx_->name_state |= 1u; }
  by_name(const by_name &) = delete;
  by_name &operator=(const by_name &) = delete;
  ~by_name() { ctx_->name_state &= ~1u; }

private:
  KVUI_selection_s *ctx_;
};

} // namespace

int SEL_process_name_selection_to_list(KVUI_selection_s *ctx, const char *name, int all,
                                       SEL_list_s *list) {
  if (ctx == nullptr || list == nullptr)
    return 0;
  // The count before, so the result counts only entries this call adds.
  const int before = list->num_objs;
  SEL_set_last_object(ctx);
  // An empty name or one of 31 characters or more gives status message 16 and selects nothing.
  if (name == nullptr || name[0] == '\0' || std::strlen(name) >= NAME_LIMIT) {
    SEL_output_status_message(16);
    return 0;
  }
  walk_s walk{ctx, name, {}};
  const tag_t root = PART_ask_root_part();
  // Only types 1 to 255 whose filter bit is on are walked, all in the root part.
  for (int type = 1; type <= 255; ++type)
    if (SEL__filter_type_bit(&ctx->filter, type))
      ES_cycle_entities_by_type(root, type, consider, &walk);

  tag_t *scoped = nullptr;
  int scoped_count = 0;
  const tag_t found = OM_create_tag_set();
  for (tag_t tag : walk.found)
    OM_insert_into_tag_set(found, tag);
  SEL_process_set_for_scope(ctx, found, &scoped, &scoped_count);
  const std::vector<tag_t> candidates(scoped, scoped + scoped_count);
  // The scoped array is copied into the vector before it is freed.
  SM_free(scoped);

  const int work_view = DSS_VIEW_ask_work_view();
  int added = 0;
  // Kept only when the single candidate is a solid edge; it is stored negated in last_sel_view,
  // which the chain selection reads as that view, not picked graphically.
  int recorded_view = 0; // the view a single solid edge was found in
  {
    by_name flag(ctx);
    for (tag_t object : candidates) {
      if (!SEL_ask_occ_and_scope_ok(ctx, object))
        continue;
      int triple[3] = {0, 0, 0};
      SEL_ask_entity_type_and_subtype(object, &triple[0], &triple[1]);
      const bool solid_edge = triple[0] == RM_SOLID_TYPE && triple[1] == 3;
      if (triple[0] == RM_SOLID_TYPE && (triple[1] == 2 || triple[1] == 3))
        triple[2] = ES_solid_read_entity_form(object);
      tag_t shown = object;
      bool visible = SEL_ask_name_selectable(&shown, triple, ctx);
      if (visible && solid_edge && candidates.size() == 1)
        recorded_view = ctx->view;
      // An object not visible in any view is still taken in the work view when the any-view option
      // is on, or when it is type 45 or a memberless sketch and is not the lone solid edge;
      // ctx->view then stays the work view for later candidates.
      if (!visible && (option(ctx, SEL_OPT_NAME_ANY_VIEW) ||
                       (!(solid_edge && candidates.size() == 1) &&
                        (triple[0] == 45 || sketch_without_members(object, triple[0]))))) {
        visible = true;
        ctx->view = work_view;
      }
      if (!visible)
        continue;
      SEL_selected_object_s record;
      SEL_initialize_selected_object_full(&record, object);
      int type_subtype[2] = {record.type, record.subtype};
      tag_t chosen = object;
      // The filter procedure may swap the object through chosen; 0 skips it, and a swapped object
      // gets a fresh record.
      if (ctx->filter.filterProc != nullptr &&
          ctx->filter.filterProc(&chosen, type_subtype, ctx->appl_data, ctx) == 0)
        continue;
      if (chosen != object)
        SEL_initialize_selected_object_full(&record, chosen);
      record.int_flag = static_cast<std::uint16_t>((record.int_flag & ~SEL_OBJ_FROM_LIST) |
                                                   SEL_OBJ_BY_NAME);
      record.view = static_cast<std::int16_t>(ctx->view);
      GIT_process_selected_object(ctx, &record);
      SEL_set_selected_object_as_single(&ctx->candidate, work_view, false);
      const int grew = SEL_process_add_to_any_list(ctx, list, &ctx->candidate, true);
      added += grew;
      // With all zero the first candidate that grows the list ends the walk.
      if (!all && grew > 0)
        break;
    }
  }
  if (ctx->appl_dialog_proc != nullptr)
    ctx->appl_dialog_proc(ctx, added == 1 ? &ctx->candidate : nullptr);
  const int selected = list->num_objs - before;
  if (list == &ctx->selected_list && selected == 0)
    SEL_output_status_message(3);
  // One object sets SELECT_SINGLE in prev_g, the gesture chain selection requires of its start;
  // more give SELECT_RECT.
  if (list == &ctx->selected_list && selected > 0) {
    ctx->objView = ctx->view;
    ctx->last_sel_view = -recorded_view;
    ctx->g = selected == 1 ? SELECT_SINGLE : SELECT_RECT;
    ctx->prev_g = ctx->last_g = ctx->g;
  }
  return selected;
}

int SEL_process_name_selection(KVUI_selection_s *ctx, const char *name, int all) {
  return ctx != nullptr ? SEL_process_name_selection_to_list(ctx, name, all, &ctx->selected_list)
                        : 0;
}
