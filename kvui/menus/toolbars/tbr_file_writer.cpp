// The writer of toolbar definitions: the definition in toolbar-file syntax,
// line by line, so that a saved listing reads back into an equal
// definition.
#include <string>

#include "basesvc/files/text_file.h"
#include "kvui/base/reports.h"
#include "kvui/menus/toolbars/tbr_internal.h"
#include <kvui/amx.h>
#include <kvui/listui.h>
#include <kvui/tbr.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::toolbars;

namespace {

// Items of the outer toolbar get no indent; all items of any dropdown's sub-toolbar are indented
// by DROPDOWN_PREFIX, however deep that dropdown sits.
constexpr const char *OUTER_PREFIX = "";
constexpr const char *DROPDOWN_PREFIX = "    ";
// A line holding one space is written before each item and before each END_DROPDOWN and at the end
// of the listing.
constexpr const char *ITEM_GAP = " ";

using line_fn_t = void (*)(const char *, void *);

// Carries the line callback and its opaque data; every line the writer makes goes to line_fn with
// data.
struct writer_s {
  line_fn_t line_fn;
  void *data;
  TBR__toolbar_s *toolbar;

  // A line longer than CFI_MENU_LINE_MAX first loses all its leading spaces. If it is still too
  // long, only the first space of its first double-space run is dropped, once; a line still over
  // the limit after that goes out as it is.
  void line(std::string text) const {
    // Indentation and padding give way before a line grows past what the
    // reader takes.
    if (text.size() > CFI_MENU_LINE_MAX)
      text.erase(0, text.find_first_not_of(' ') == std::string::npos ? 0 : text.find_first_not_of(' '));
    if (const std::size_t padding = text.find("  "); text.size() > CFI_MENU_LINE_MAX && padding != std::string::npos)
      text.erase(padding, 1);
    line_fn(text.c_str(), data);
  }
};

// Any value other than the four sides is written as "NO".
const char *dock_name(int side) {
  switch (side) {
  case TBR__DOCK_TOP:
    return "TOP";
  case TBR__DOCK_BOTTOM:
    return "BOTTOM";
  case TBR__DOCK_LEFT:
    return "LEFT";
  case TBR__DOCK_RIGHT:
    return "RIGHT";
  default:
    return "NO";
  }
}

// The side the bar is docked on now; the definition's own without a bar.
int docked_side(TBR__toolbar_s *toolbar) {
  // With no native bar, the stored dock of the definition is used. Otherwise the live bar position
  // is asked, and positions other than the four sides map to TBR__DOCK_NO.
  if (toolbar->action_list == nullptr)
    return toolbar->dock;
  AMX__bar_info_s info;
  AMX__ask_bar_info(toolbar->action_list, &info);
  switch (info.position) {
  case AMX_DOCK_TOP:
    return TBR__DOCK_TOP;
  case AMX_DOCK_BOTTOM:
    return TBR__DOCK_BOTTOM;
  case AMX_DOCK_LEFT:
    return TBR__DOCK_LEFT;
  case AMX_DOCK_RIGHT:
    return TBR__DOCK_RIGHT;
  default:
    return TBR__DOCK_NO;
  }
}

// An item is listed hidden when its bar does not show it. A toolbar read
// with RELOAD shows every item whatever its HIDE line said, so its items
// keep their HIDE lines as well.
bool shown(TBR__toolbar_s *toolbar, TBR__item_s *item) {
  // The owner chain is climbed because RELOAD is tested on the outermost definition, so dropdown
  // sub-toolbars follow their top toolbar's flag.
  const TBR__toolbar_s *outer = toolbar;
  while (outer->owner_toolbar != nullptr)
    outer = outer->owner_toolbar;
  if ((outer->flags & TBR__FLAG_RELOAD) != 0 && item_hidden(item))
    return false;
  // With a bar and a widget, the live visibility decides. Without either, only the item's HIDE
  // flags decide.
  if (toolbar->action_list != nullptr && item->widget != nullptr)
    return TBR__is_item_visible(toolbar, item);
  return !item_hidden(item);
}

// Declared ahead because write_dropdown recurses into sub-toolbars.
void write_items(const writer_s &writer, TBR__toolbar_s *toolbar, const char *prefix);

void write_bitmap(const writer_s &writer, const char *prefix, const TBR__button_data_s *button) {
  if ((button->bitmap_flags & TBR__BITMAP_FIXED_WIDTH) != 0)
    writer.line(kvui::format("%sBITMAP/FIXED_WIDTH %s", prefix, button->bitmap));
  else
    writer.line(kvui::format("%sBITMAP %s", prefix, button->bitmap));
}

// The lines keep an order the reader accepts: an ACTION follows a LABEL or
// a BITMAP, and a switch entry never follows an ACTION directly. Where the
// button has no image to put there, an empty BITMAP line (which the reader
// passes over) keeps that order.
void write_button(const writer_s &writer, TBR__toolbar_s *toolbar, TBR__item_s *item, const char *prefix) {
  // Example traces of the order: a label, action, bitmap and no switch give BUTTON, LABEL, ACTION,
  // BITMAP. No label, an action, no bitmap and a shown switch give BUTTON, BITMAP, ACTION, BITMAP,
  // then the ON/OFF lines.
  const TBR__button_data_s *button = item->button;
  const bool has_label = (item->flags & TBR__ITEM_HAS_LABEL) != 0 && button->label != nullptr;
  const bool has_bitmap = (item->flags & TBR__ITEM_HAS_BITMAP) != 0 && button->bitmap != nullptr;
  const bool hidden = !shown(toolbar, item);
  const bool has_switch = button->switch_list != nullptr && button->switch_list->count > 0;
  const auto bitmap_or_empty = [&] {
    if (has_bitmap)
      write_bitmap(writer, prefix, button);
    else
      writer.line(kvui::format("%sBITMAP", prefix));
  };
  writer.line(kvui::format("%sBUTTON %s", prefix, button->name));
  if (has_label)
    writer.line(kvui::format("%sLABEL %s", prefix, button->label));
  // Marks that a BITMAP line, empty or not, already went out, so the plain bitmap write at the end
  // is skipped.
  bool bitmap_written = false;
  if (button->action_text != nullptr) {
    if (!has_label) {
      bitmap_or_empty();
      bitmap_written = true;
    }
    writer.line(kvui::format("%sACTION %s", prefix, button->action_text));
    // When the button is hidden, HIDE separates ACTION from the switch entries instead of a second
    // BITMAP line.
    if (has_switch && !hidden) {
      bitmap_or_empty();
      bitmap_written = true;
    }
  }
  if (has_bitmap && !bitmap_written)
    write_bitmap(writer, prefix, button);
  if (hidden)
    writer.line(kvui::format("%sHIDE", prefix));
  if (has_switch)
    for (int i = 0; i < button->switch_list->count; ++i) {
      const TBR__switch_entry_s &entry = button->switch_list->entries[i];
      // "ON " is padded to three characters so the entry names line up with those after "OFF".
      writer.line(kvui::format("%s%s %s", prefix, entry.state == TBR__SWITCH_ON ? "ON " : "OFF", entry.name));
    }
}

void write_dropdown(const writer_s &writer, TBR__toolbar_s *toolbar, TBR__item_s *item, const char *prefix) {
  const TBR__dropdown_data_s *dropdown = item->dropdown;
  // A dropdown without a sub-toolbar still gets its BEGIN_DROPDOWN and END_DROPDOWN lines, with no
  // items between them.
  const TBR__toolbar_s *sub = dropdown->dropdown_toolbar;
  writer.line(kvui::format("%sBEGIN_DROPDOWN %s", prefix, dropdown->name));
  if ((item->flags & TBR__ITEM_HAS_LABEL) != 0 && dropdown->label != nullptr)
    writer.line(kvui::format("%sLABEL %s", prefix, dropdown->label));
  // The sub-toolbar's settings come before the dropdown's image: the reader
  // takes them only there.
  if (sub != nullptr && sub->columns > 0)
    writer.line(kvui::format("%sCOLUMN_DROPDOWN %d", prefix, sub->columns));
  if (sub != nullptr && (sub->type & TBR__B_TOOL_TYPE_POPUP) != 0)
    writer.line(kvui::format("%sAS_POPUP_MENU", prefix));
  if ((item->flags & TBR__ITEM_HAS_BITMAP) != 0 && dropdown->bitmap != nullptr)
    writer.line(kvui::format("%sBITMAP %s", prefix, dropdown->bitmap));
  if (sub != nullptr)
    write_items(writer, dropdown->dropdown_toolbar, DROPDOWN_PREFIX);
  writer.line(ITEM_GAP);
  writer.line(kvui::format("%sEND_DROPDOWN", prefix));
  // A dropdown's HIDE comes after END_DROPDOWN, so it applies to the dropdown item rather than to
  // its last inner item.
  if (!shown(toolbar, item))
    writer.line(kvui::format("%sHIDE", prefix));
}

void write_control(const writer_s &writer, TBR__toolbar_s *toolbar, TBR__item_s *item, const char *prefix,
                   const char *keyword) {
  // The name is never null here, since write_items skips unnamed non-separator items before
  // calling this.
  writer.line(kvui::format("%s%s %s", prefix, keyword, TBR__ask_item_name(item)));
  if (!shown(toolbar, item))
    writer.line(kvui::format("%sHIDE", prefix));
}

void write_items(const writer_s &writer, TBR__toolbar_s *toolbar, const char *prefix) {
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next) {
    // A non-separator item with no name produces no lines at all, not even its gap line.
    if (item->type != TBR__SEPARATOR_ITEM && TBR__ask_item_name(item) == nullptr)
      continue;
    writer.line(ITEM_GAP);
    switch (item->type) {
    case TBR__BUTTON_ITEM:
      write_button(writer, toolbar, item, prefix);
      break;
    case TBR__SEPARATOR_ITEM:
      writer.line(kvui::format("%sSEPARATOR", prefix));
      if (!shown(toolbar, item))
        writer.line("HIDE");
      break;
    case TBR__EDIT_ITEM:
      write_control(writer, toolbar, item, prefix, "EDIT");
      break;
    case TBR__COMBOBOX_ITEM:
      write_control(writer, toolbar, item, prefix, "COMBOBOX");
      break;
    case TBR__OPTIONMENU_ITEM:
      write_control(writer, toolbar, item, prefix, "OPTIONMENU");
      break;
    case TBR__DROPDOWN_ITEM:
      write_dropdown(writer, toolbar, item, prefix);
      break;
    // An item of any other type leaves only its gap line.
    default:
      break;
    }
  }
}

// Adapts the line callback to the listing window; the data pointer is not used.
void add_listing_line(const char *text, void *) { listUIaddLine(text); }

} // namespace

void TBR__format_toolbar_definition(TBR__toolbar_s *toolbar, void (*line_fn)(const char *, void *), void *data) {
  // A null toolbar or callback writes nothing.
  if (toolbar == nullptr || line_fn == nullptr)
    return;
  const writer_s writer{line_fn, data, toolbar};
  // The header names only the file-name part; without a file name it is empty.
  const std::string file(file_part(toolbar->file_name != nullptr ? toolbar->file_name : ""));
  writer.line(kvui::format("! File : %s", file.c_str()));
  writer.line("");
  // TITLE, VERSION, DOCK and RELOAD are written only for a definition with both a title and a file
  // name.
  if (toolbar->title != nullptr && toolbar->file_name != nullptr) {
    writer.line(kvui::format("TITLE %s", toolbar->title));
    writer.line(kvui::format("VERSION %d", toolbar->version));
    // The side the bar is docked on now is saved, so a moved bar reads back where it is.
    writer.line(kvui::format("DOCK %s", dock_name(docked_side(toolbar))));
    if ((toolbar->flags & TBR__FLAG_RELOAD) != 0)
      writer.line("RELOAD");
  }
  write_items(writer, toolbar, OUTER_PREFIX);
  writer.line(ITEM_GAP);
}

void TBR__write_toolbar_definition(TBR__toolbar_s *toolbar) {
  if (toolbar == nullptr)
    return;
  // The listing window is opened first; every line of the definition is then added to it in order.
  listUIopen(nullptr, nullptr, nullptr);
  TBR__format_toolbar_definition(toolbar, add_listing_line, nullptr);
}
