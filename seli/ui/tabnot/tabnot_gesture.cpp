// The gesture callback of tabular-note element selection: picks, drags and
// the resting cursor on a table become cells, rows, columns, grid-line
// drags or the whole section, and end when the table is left.
#include "tabnot_internal.h"

#include "datakeep/undo.h"
#include "kvui/base/guards.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include <kvui/desc_steps.h>
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pscm.h>

namespace tabnot {
namespace {

// Mask passed when the selection list reports a new pick (the select-message gesture);
// finish_selection passes the wider mask below when an element selection completes.
constexpr unsigned PRIVATE_PICK_MASK = 3;
constexpr unsigned PRIVATE_SELECTION_MASK = 15;
// Name of the invisible undo mark that begin_drag sets before a grid-line drag starts resizing;
// the mark itself is kept in the state's drag_mark.
constexpr const char *DRAG_MARK_NAME = "Drag grid line";

// Compares the exact class, unlike the GRIDS_is_of_class tests used for tables, cells and arrays.
bool is_section(tag_t object) { return GRIDS_ask_class(object) == TABNOT_section_c; }
// NULL_TAG answers false without asking its entity type.
bool is_tabular_note(tag_t object) { return object != NULL_TAG && SEL_ask_entity_type(object) == TABULAR_NOTE_TYPE; }

// Does nothing while no client is registered, that is while the client number is below zero.
void private_selection(bool on, unsigned mask) {
  if (state().client >= 0)
    PSCM_set_client_private_selection(state().client, on, mask);
}

// A table highlights every one of its sections and a section only itself; any other object leaves
// the list empty and changes nothing.
void highlight_sections_of(tag_t object, bool on) {
  std::vector<tag_t> sections;
  if (GRIDS_is_of_class(object, TABNOT_c))
    sections = TABNOT_ask_sections_of_table(object);
  else if (is_section(object))
    sections.push_back(object);
  for (tag_t section : sections)
    DSS_HILT_highlight(section, on);
}

// The table objects of a list, and whether anything else is there.
struct list_look_s {
  // Turns false at the first entry that has no GRIDS class at all.
  bool only_tables = true;
  int count = 0;
  // Section of the first entry that has one; tables give none, since they are skipped below.
  tag_t first_section = NULL_TAG;
  // Set when a later entry's section differs: entries from sections A, A, B leave first_section at
  // A and this true.
  bool two_sections = false;
  bool has_cells = false, has_section = false;
};
// Walks the selected list once; count includes entries that are not table objects.
list_look_s look_at(KVUI_selection_s *ctx) {
  list_look_s look;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(&ctx->selected_list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(&ctx->selected_list, &cursor)) {
    ++look.count;
    const tag_t object = cursor->eid;
    if (GRIDS_ask_class(object) == GRIDS_NO_CLASS) {
      look.only_tables = false;
      continue;
    }
    look.has_cells |= GRIDS_is_of_class(object, TABNOT_cell_c);
    look.has_section |= is_section(object);
    // A table is not asked for a section, so it never sets first_section or two_sections.
    const tag_t section = GRIDS_is_of_class(object, TABNOT_c) ? NULL_TAG : TABNOT_ask_section_of(object);
    if (section == NULL_TAG)
      continue;
    if (look.first_section == NULL_TAG)
      look.first_section = section;
    else if (section != look.first_section)
      look.two_sections = true;
  }
  return look;
}

// NULL_TAG when the gesture carries no drag object.
tag_t dragged_object(KVUI_selection_s *ctx) {
  SEL_selected_object_s dragged{};
  return GIT_ask_drag_object(ctx, &dragged) ? dragged.eid : NULL_TAG;
}

bool is_grid_line(UI_TABNOT_element_type_t type) {
  return type == UI_TABNOT_ROW_GRID_LINE || type == UI_TABNOT_COL_GRID_LINE;
}

// Returns 1 to decline the pick and 0 when it is handled. A lone cell adds its section as the
// element, a lone array restores the section deselect remembered, and a lone object that is no
// section ends the selection. Otherwise the list's section becomes current and, unless the list
// holds cells but no section, the element at the click is selected.
int select_single(KVUI_selection_s *ctx, const double position[2]) {
  state_s &s = state();
  const int count = SEL_ask_num_objects_in_list(&ctx->selected_list);
  // An empty list leaves nothing to select, so any element selection ends and the pick is
  // declined.
  if (count == 0) {
    end_element_selection(ctx);
    return 1;
  }
  if (count == 1) {
    SEL_selected_object_s *only = nullptr;
    SEL_find_head_of_list(&ctx->selected_list, &only);
    const tag_t object = only != nullptr ? only->eid : NULL_TAG;
    if (GRIDS_is_of_class(object, TABNOT_cell_c)) {
      add_element(TABNOT_ask_section_of(object));
      return 0;
    }
    if (GRIDS_is_of_class(object, TABNOT_array_c)) {
      // remembered_section is what deselect stored; when it is NULL_TAG the array pick adds
      // nothing.
      if (s.remembered_section != NULL_TAG)
        add_element(s.remembered_section);
      return 0;
    }
    if (!is_section(object)) {
      end_element_selection(ctx);
      return 1;
    }
  }
  const list_look_s look = look_at(ctx);
  set_current_section(look.first_section);
  // Cells picked without their section keep the list as it is and skip the hit test.
  if (!look.has_cells || look.has_section) {
    const SEL_tabnot_hit_s hit = SEL_tabnot_find_element_at_point(current_section(), ctx, position, UI_TABNOT_NONE);
    // A click on a grid line selects nothing and clears what was selected; a grid line is acted on
    // only by dragging it.
    if (is_grid_line(hit.type)) {
      end_element_selection(ctx);
      remove_all_elements(ctx);
      return 0;
    }
    s.element_type = hit.type;
    // With no anchor, finish_selection anchors on the element it hits, so a click selects that one
    // element rather than a range from an earlier pick.
    s.anchor = NULL_TAG;
    finish_selection(ctx, position);
  }
  return 0;
}

void deselect(KVUI_selection_s *ctx) {
  state_s &s = state();
  // Kept before end_element_selection clears the current section, so a later lone array pick in
  // select_single can add it back.
  s.remembered_section = current_section();
  end_element_selection(ctx);
  if (s.remembered_section != NULL_TAG)
    private_selection(false, 0);
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(&ctx->deselected_list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(&ctx->deselected_list, &cursor))
    highlight_sections_of(cursor->eid, false);
  KVUI_set_message(UI_PROMPT_AREA, "", false, true);
}

// The element under the press point starts the range or is the grid line
// dragged; the pointer's position then updates the drag.
void begin_drag(KVUI_selection_s *ctx, const double press[2], const double position[2]) {
  state_s &s = state();
  const tag_t dragged = dragged_object(ctx);
  // A drag of anything but a section is ignored and leaves the state untouched.
  if (dragged != NULL_TAG && !is_section(dragged))
    return;
  if (dragged != NULL_TAG)
    set_current_section(dragged);
  const SEL_tabnot_hit_s hit = SEL_tabnot_find_element_at_point(current_section(), ctx, press, UI_TABNOT_NONE);
  // A press on the section's handle or on nothing records only the type: the rubber rectangle
  // stays on and the level is not raised.
  if (hit.type == UI_TABNOT_SECTION || hit.type == UI_TABNOT_NONE) {
    s.element_type = hit.type;
    return;
  }
  // The rubber rectangle is turned off so that the drag extends an element range or moves a grid
  // line instead.
  GIT_set_rub_rectangle(ctx, GIT_3WAY_OFF);
  s.element_type = hit.type;
  if (is_grid_line(hit.type)) {
    s.drag_line = hit.type;
    s.drag_element = hit.element;
    UNDO_mark_t mark = UNDO_NO_MARK;
    // Set before drag_update starts resizing, so the drag's changes come after this mark in the
    // undo history.
    UNDO_KV_set_mark(UNDO_KV_INVISIBLE, DRAG_MARK_NAME, &mark);
    s.drag_mark = mark;
    // The line's row or column is what the resize works on.
    remove_all_elements(ctx);
    if (hit.element != NULL_TAG)
      SEL_tabnot_add(hit.element);
    s.element_type = hit.type;
  } else {
    // Start of the range; drag_update and finish_selection stretch from here to the element under
    // the pointer.
    s.anchor = hit.element;
  }
  drag_update(ctx, position);
  // Level 2 is the same value finish_selection sets once an element selection completes.
  s.level = 2;
}

bool section_selected(KVUI_selection_s *ctx, tag_t section) {
  SEL_selected_object_s *listed = nullptr;
  // A null context or NULL_TAG answers false without searching the list.
  return ctx != nullptr && section != NULL_TAG && SEL_find_in_list(&ctx->selected_list, section, &listed);
}

} // namespace

void end_element_selection(KVUI_selection_s *ctx) {
  state_s &s = state();
  // Display calls are inside the try so that the reset below runs even when one of them throws.
  try {
    private_selection(false, 0);
    if (const tag_t section = current_section(); section != NULL_TAG) {
      hilight_in_display(section, HILITE_NORMAL);
      DSS_HILT_highlight(section, false);
    }
  } catch (...) {
    // The state goes back to none whatever the display did.
  }
  // Everything is put back to no selection: level 0, no type, anchor or preselected element.
  set_current_section(NULL_TAG);
  s.level = 0;
  s.element_type = UI_TABNOT_NONE;
  s.anchor = NULL_TAG;
  s.presel_type = UI_TABNOT_NONE;
  s.presel_element = NULL_TAG;
  erase_feedback();
  // The cursor is reset only when a context was given.
  if (ctx != nullptr)
    GIT_set_cursor(ctx, GIT_CSR_default);
}

// Returns the registered callback's result, or 0 when no callback is registered or nothing is
// selected. The range runs from the anchor to the element hit, so after a click it holds one
// element; after a drag anchored on row 2 and released over row 5 it holds rows 2 to 5, less
// hidden rows.
int finish_selection(KVUI_selection_s *ctx, const double position[2]) {
  state_s &s = state();
  private_selection(true, PRIVATE_SELECTION_MASK);
  const tag_t section = current_section();
  hilight_in_display(section, HILITE_NORMAL);
  // s.element_type filters the hit, so a drag begun on rows only ever ends on a row.
  const SEL_tabnot_hit_s hit = SEL_tabnot_find_element_at_point(section, ctx, position, s.element_type);
  erase_feedback();
  // No element where the type filter leaves none of the section's cells,
  // rows or columns: the section the click selected stays selected as a
  // whole, as the status line has said, rather than vanish from the list.
  const bool no_element = hit.type == UI_TABNOT_NONE || hit.element == NULL_TAG;
  const bool keep_section = no_element && section_selected(ctx, section);
  if (no_element && !keep_section) {
    SEL_tabnot_reset(true);
    end_element_selection(ctx);
    return 0;
  }
  if (s.anchor == NULL_TAG)
    s.anchor = keep_section ? section : hit.element;
  s.element_type = keep_section ? UI_TABNOT_SECTION : hit.type;
  if (s.element_type == UI_TABNOT_SECTION) {
    SEL_tabnot_reset(false);
    show_section_selected(section);
  } else {
    const auto elements = range(hit.type, s.anchor, hit.element);
    // The new range replaces any elements listed earlier rather than adding to them.
    remove_all_elements(ctx);
    for (tag_t element : elements)
      SEL_tabnot_add(element);
    s.element_type = hit.type;
    if (!elements.empty())
      element_feedback(hit.type, elements.front(), elements.back(), SELECTION_COLOUR);
  }
  int result = 0;
  if (s.callback != nullptr) {
    // The callback is given the anchor before it is cleared below.
    SEL_tabnot_data_s data{s.element_type, s.anchor, current_section()};
    result = s.callback(&data, s.callback_data);
  }
  s.level = 2;
  // Cleared so the next click or drag starts its own range.
  s.anchor = NULL_TAG;
  return result;
}

} // namespace tabnot

using namespace tabnot;

// Returns 1 to decline a gesture and 0 to handle it; once s.started is set every gesture answers
// 0. Declines without a context or root, over a tabular note that is no section, and when the list
// holds other objects, spans two sections, or holds a section while the pointer is over a
// different one.
int SEL_tabnot_gesture_cb(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  KVUI_selection_s *ctx = pick != nullptr ? pick->selection : nullptr;
  state_s &s = state();
  if (ctx == nullptr || root() == nullptr)
    return 1;
  // The gesture's own context is the one worked on until the callback returns.
  KVUI_selection_s *const outer = s.gesture_context;
  s.gesture_context = ctx;
  // Restores the outer context on every return, the early ones included.
  const kvui::on_exit restore([outer] { state().gesture_context = outer; });
  const int gesture = ctx->g;
  const bool dragging = gesture == KVUI_BEGIN_DRAG || gesture == KVUI_DRAG_POSITION || gesture == KVUI_END_DRAG ||
                        gesture == KVUI_DRAG_PRE_RESEL;
  // A drag keeps its press point in the first point and the pointer in the
  // second: the range grows, and the grid line follows, to the pointer.
  const double *const at = dragging ? ctx->point2 : ctx->point;
  const double position[2] = {at[0], at[1]};
  // The preselected object is the one under the pointer; during a drag the drag object takes its
  // place.
  tag_t under = ctx->presel.eid;
  if (gesture == KVUI_BEGIN_DRAG || gesture == KVUI_DRAG_POSITION || gesture == KVUI_END_DRAG)
    under = dragged_object(ctx);
  // With nothing under the pointer the current section stands in, except while the pointer is only
  // resting.
  const tag_t object = under != NULL_TAG ? under : gesture != KVUI_PRE_POSITION ? current_section() : NULL_TAG;
  if (is_tabular_note(object) && !is_section(object))
    return 1;
  const list_look_s look = look_at(ctx);
  if (!look.only_tables || look.two_sections ||
      (look.has_section && under != NULL_TAG && look.first_section != under && is_section(under)))
    return 1;
  // Stays 1 for gestures not handled below, so they are declined.
  int answer = 1;
  switch (gesture) {
  case KVUI_SELECT_SINGLE:
    answer = select_single(ctx, position);
    break;
  case KVUI_DESELECT_SINGLE:
  case KVUI_DESELECT_ALL:
    deselect(ctx);
    break;
  case KVUI_SELECT_RECTANGLE: {
    SEL_selected_object_s *cursor = nullptr;
    for (bool more = SEL_find_head_of_list(&ctx->selected_list, &cursor); more && cursor != nullptr;
         more = SEL_find_next_in_list(&ctx->selected_list, &cursor))
      highlight_sections_of(cursor->eid, true);
    break;
  }
  case KVUI_ANT_SELECT_MSG: {
    private_selection(true, PRIVATE_PICK_MASK);
    SEL_selected_object_s *last = nullptr;
    if (SEL_find_tail_of_list(&ctx->selected_list, &last) && last != nullptr) {
      // A picked table is taken whole: its sections are highlighted and the type becomes table at
      // level 2.
      if (GRIDS_is_of_class(last->eid, TABNOT_c)) {
        highlight_sections_of(last->eid, true);
        s.level = 2;
        s.element_type = UI_TABNOT_TABLE;
      } else if (is_section(last->eid)) {
        set_current_section(last->eid);
        s.element_type = UI_TABNOT_SECTION;
        DSS_HILT_highlight(last->eid, true);
      }
    }
    break;
  }
  case KVUI_ANT_DESEL_MSG: {
    SEL_selected_object_s *last = nullptr;
    if (SEL_find_tail_of_list(&ctx->deselected_list, &last) && last != nullptr) {
      highlight_sections_of(last->eid, false);
      // Only deselecting the current section clears it and its type.
      if (last->eid == current_section()) {
        s.element_type = UI_TABNOT_NONE;
        set_current_section(NULL_TAG);
      }
    }
    break;
  }
  case KVUI_PRE_POSITION:
    // At level 2 a list holding another section cleans up; over the same section the highlight is
    // redrawn only on the first rest after another gesture, not on every move. At level 1 leaving
    // the table ends the preselection.
    if (s.level == 2 && look.first_section != NULL_TAG && look.first_section != current_section()) {
      SEL_tabnot_cleanup();
    } else if (s.level == 2) {
      GIT_set_cursor(ctx, GIT_CSR_default);
      if (s.last_gesture != KVUI_PRE_POSITION)
        SEL_tabnot_do_highlight(ctx);
    } else if (s.level == 1 && under == NULL_TAG) {
      end_element_selection(ctx);
      answer = 0;
    }
    break;
  case KVUI_PRE_SELECT:
    // Only a section that is no occurrence is preselected, and only when nothing is selected or it
    // is the current section; the level becomes 1 only if the section is not yet in the list.
    if (is_section(under) && !OCC_is_occurrence(under) && (s.level == 0 || under == current_section())) {
      if (s.level < 2) {
        SEL_selected_object_s *listed = nullptr;
        if (!SEL_find_in_list(&ctx->selected_list, under, &listed)) {
          if (current_section() != NULL_TAG && current_section() != under)
            DSS_HILT_highlight(current_section(), false);
          s.level = 1;
        }
      }
      set_current_section(under);
      preselection_feedback(ctx, position, s.level == 2);
      if (s.level == 2)
        SEL_tabnot_do_highlight(ctx);
      answer = 0;
    }
    break;
  case KVUI_PRE_RESEL:
    if (s.level < 2 && is_section(under)) {
      set_current_section(under);
      if (s.level == 1)
        preselection_feedback(ctx, position, false);
      answer = 0;
    }
    break;
  case KVUI_BEGIN_DRAG:
    begin_drag(ctx, ctx->point, position);
    answer = 0;
    break;
  case KVUI_DRAG_POSITION:
  case KVUI_DRAG_PRE_RESEL:
    // A drag is ignored when the whole section is selected or the drag object is not a section; a
    // drag over a preselected object skips this test.
    if (gesture == KVUI_DRAG_POSITION && (s.element_type == UI_TABNOT_SECTION || (under != NULL_TAG && !is_section(under))))
      break;
    // Only a drag with an anchor or a grid line has anything to update.
    if (s.anchor != NULL_TAG || s.drag_line != UI_TABNOT_NONE)
      drag_update(ctx, position);
    s.level = 2;
    answer = 0;
    break;
  case KVUI_END_DRAG:
    if (s.element_type == UI_TABNOT_SECTION || (under != NULL_TAG && !is_section(under)))
      break;
    // A range drag ends by selecting the range and restoring the rubber rectangle; a grid-line
    // drag, or one with no type, goes to end_grid_drag.
    if (s.drag_line == UI_TABNOT_NONE && s.element_type != UI_TABNOT_NONE) {
      answer = finish_selection(ctx, position) != 0 ? 1 : 0;
      s.level = 2;
      GIT_set_rub_rectangle(ctx, GIT_3WAY_DEFAULT);
    } else {
      end_grid_drag(ctx);
      answer = 0;
    }
    break;
  default:
    break;
  }
  s.last_gesture = gesture;
  return s.started ? 0 : answer;
}

bool SEL_tabnot_drag_filter_cb(KVUI_selection_s *ctx, tag_t object, int *cursor_hint) {
  // Accepts only sections of a tabular note that are no occurrence; a null context accepts without
  // setting the hint.
  if (!is_section(object) || OCC_is_occurrence(object) || SEL_ask_entity_type(object) != TABULAR_NOTE_TYPE)
    return false;
  if (ctx == nullptr)
    return true;
  // A click is no drag: a click on a section that is already selected goes
  // to the element under the cursor, as a click on any other section does.
  if (ctx->user_gesture == GIT_U_SEL_SNGL)
    return false;
  const double position[2] = {ctx->point[0], ctx->point[1]};
  const SEL_tabnot_hit_s hit = SEL_tabnot_find_element_at_point(object, ctx, position, UI_TABNOT_NONE);
  if (cursor_hint != nullptr)
    *cursor_hint = hit.type == UI_TABNOT_SECTION ? 2 : 1;
  return true;
}
