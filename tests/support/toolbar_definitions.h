// A toolbar definition as text, one line per fact its file gives, so that
// two reads of the same toolbar compare equal.
#pragma once
#include <string>
#include <vector>

#include <kvui/tbr.h>
#include "kvui/menus/toolbars/tbr_internal.h"

// What a definition holds that its file says, one line per fact.
inline std::string text_or(const char *text) { return text != nullptr ? text : "-"; }

// Walks the item list from first_item in order and pushes one line per item: its type and low flag
// bits, a button's fields and switch states, the name of any item that is neither a button nor a
// separator, and a dropdown's label and bitmap. A dropdown with a sub-toolbar pushes its own line
// first, then its sub-items depth-first, each indented two more spaces.
inline void describe_items(const TBR__toolbar_s *toolbar, const std::string &prefix, std::vector<std::string> *out) {
  for (const TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next) {
    // Only the low four flag bits go into the line, so bits above them never make two reads of one
    // toolbar compare unequal.
    std::string line = prefix + std::to_string(item->type) + " flags " + std::to_string(item->flags & 0xF);
    if (const TBR__button_data_s *b = item->button) {
      line += " " + text_or(b->name) + " label " + text_or(b->label) + " bitmap " + text_or(b->bitmap) + "/" +
              std::to_string(b->bitmap_flags) + " action " + text_or(b->action_text) + " kind " +
              std::to_string(b->kind) + " type " + std::to_string(b->action_type);
      // A null switch list is checked in the loop condition, so it simply adds no entries.
      for (int i = 0; b->switch_list != nullptr && i < b->switch_list->count; ++i)
        line += " " + std::to_string(b->switch_list->entries[i].state) + ":" + b->switch_list->entries[i].name;
    }
    if (item->type != TBR__BUTTON_ITEM && item->type != TBR__SEPARATOR_ITEM)
      line += " " + text_or(TBR__ask_item_name(item));
    if (const TBR__dropdown_data_s *d = item->dropdown) {
      line += " label " + text_or(d->label) + " bitmap " + text_or(d->bitmap);
      if (const TBR__toolbar_s *sub = d->dropdown_toolbar) {
        line += " sub " + text_or(sub->title) + " columns " + std::to_string(sub->columns) + " type " +
                std::to_string(sub->type);
        out->push_back(line);
        describe_items(sub, prefix + "  ", out);
        // Skips the push below, which would add this dropdown's line a second time after its
        // sub-items.
        continue;
      }
    }
    out->push_back(line);
  }
}

// Four header lines come before the items. The reload line shows flags masked by TBR__FLAG_RELOAD,
// so it reads either 0 or that flag's own value rather than 1.
inline std::vector<std::string> described(const TBR__toolbar_s *toolbar) {
  std::vector<std::string> out{"title " + text_or(toolbar->title), "version " + std::to_string(toolbar->version),
                               "dock " + std::to_string(toolbar->dock),
                               "reload " + std::to_string(toolbar->flags & TBR__FLAG_RELOAD)};
  describe_items(toolbar, "", &out);
  return out;
}
