// The host's lines for the persistent selection and its clients: "show
// graphics" prints what the graphics window shows highlighted and
// preselected.
#include <string>

#include "basesvc/sm.h"
#include "headless/headless.h"
#include "host_commands.h"
#include "modeldoc/hilite.h"
#include "modeldoc/model.h"
#include <kvui/sel.h>
#include <kvui/sel_msg.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

std::string describe(tag_t tag) {
  std::string text = std::to_string(tag);
  if (const char *name = ES_read_entity_name(tag))
    text += std::string(" ") + name;
  return text;
}

void show_graphics() {
  std::string line;
  for (tag_t tag : DSS_HILT_ask_highlighted())
    line += (line.empty() ? " " : ", ") + describe(tag);
  say("highlighted:" + (line.empty() ? std::string(" none") : line));
  tag_t *tags = nullptr;
  const int count = DISPLAY_ask_superhilite_list(&tags);
  KVUI_selection_s *context = SEL_ask_git_context(0);
  for (int i = 0; i < count; ++i) {
    SEL_selected_object_s object{};
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(tags[i], &type, &subtype);
    SEL_initialize_selected_object(&object, tags[i], type, subtype);
    char *text = SEL_create_presel_msg(&object, 0, true, nullptr);
    say("preselected: " + describe(tags[i]) + " \"" + (text != nullptr ? text : "") + "\"");
    SM_free(text);
  }
  SM_free(tags);
  if (count == 0)
    say(context != nullptr && context->presel.eid != NULL_TAG
            ? "preselected: " + describe(context->presel.eid) + " (not highlighted)"
            : std::string("preselected: none"));
}

bool show_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments != "graphics") {
    *error = "show needs \"graphics\"";
    return false;
  }
  *action = HL_action_s{"show graphics", show_graphics};
  return true;
}

} // namespace

void host_register_persistent_commands(const char *) {
  HL_register_script_command("show", show_command);
}
