// A clean session with the headless command widgets, and small helpers to
// see what the user sees.
#pragma once
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/amx.h>
#include <kvui/evt.h>
#include "headless/headless_commands.h"
#include "session_fixture.h"
#include "winlayer/amx_tables.h"
#include "winlayer/graphics/uip.h"

class CommandTest : public SessionTest {
protected:
  static HL_command_bar_s bar(const std::string &name) {
    HL_command_bar_s out;
    EXPECT_TRUE(HL_ask_command_bar(name, &out)) << name;
    return out;
  }
  // The entries of a bar as "title" (hidden ones in brackets, separators "|").
  static std::vector<std::string> entries(const std::string &name) {
    std::vector<std::string> out;
    for (const HL_command_item_s &item : bar(name).items) {
      std::string shown = item.separator ? "|" : item.title;
      out.push_back(item.visible ? shown : "[" + shown + "]");
    }
    return out;
  }
  static std::vector<int> indexes(const AMX__action_list_s *list) {
    std::vector<int> out;
    for (const AMX__action_item_s *item : list->items)
      out.push_back(item->index);
    return out;
  }
  // A button with a title, shown by an entry appended to the list.
  static AMX__action_s *button(const char *name, AMX__action_list_s *list = nullptr) {
    AMX__action_s *action = AMX__create_button_action(name);
    AMX__set_action_title(action, name);
    if (list != nullptr)
      AMX__add_action_item(name, list, action, -1);
    return action;
  }
  // The idle moment at which the windowing layer runs work procedures.
  static void idle() { EVT__dispatch_workproc_cbs(); }
  static AMX_manager_table_s *table() {
    return static_cast<AMX_manager_table_s *>(UIP_query_interface(AMX_MANAGER_TABLE));
  }
};
