// Writing profile and role files: the manager's or a role's profiles and
// repository as elements, indented four spaces per level.
#include <kvui/amx_roles.h>

#include <charconv>
#include <deque>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/customize/profiles/amx_profile_xml.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

using namespace kvui::amx::xml;

namespace {

constexpr int INDENT_WIDTH = 4;

// An item is written only when it holds a change. A visibility, index or style mark is enough on
// its own, but a title or image mark counts only when the value is present, because item() writes
// nothing for a marked but empty title or image.
bool item_carries(const AMX__item_info_s &info) {
  return (info.marks & (AMX_ITEM_CHANGED_VISIBILITY | AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_STYLE)) != 0 ||
         ((info.marks & AMX_ITEM_CHANGED_TITLE) != 0 && info.title.has_value()) ||
         ((info.marks & AMX_ITEM_CHANGED_IMAGE) != 0 && info.image.has_value());
}

// True when at least one item of a content or layout bar would be written; a bar with no items
// gives false.
template <class Bar> bool any_item_carries(const Bar &bar) {
  for (const auto &item : bar.items)
    if (item_carries(*item))
      return true;
  return false;
}

// Outside edit mode every action is written; in edit mode only an action with some change mark or
// at least one accelerator record.
bool action_written(const AMX__content_s &content, const AMX__action_info_s &info) {
  return content.mode != AMX_CONTENT_EDIT || info.marks != 0 || !info.accelerators.empty();
}

// A repository content writes all of its bars, even ones whose items carry nothing; any other
// content writes only bars with at least one carried item.
bool bar_carries(const AMX__content_s &content, const AMX__bar_content_s &bar) {
  return content.is_repository || any_item_carries(bar);
}

// Menubars and toolbars always get a BarInfo placement from layout_bar(), so they are written even
// when none of their items changed.
bool layout_bar_carries(const AMX__bar_layout_s &bar) {
  return bar.type == AMX_LIST_MENUBAR || bar.type == AMX_LIST_TOOLBAR || any_item_carries(bar);
}

// Follows the same tests as content(), so a Content element is made only when at least one action
// or bar in it would appear; null gives false.
bool content_carries(const AMX__content_s *content) {
  if (content == nullptr)
    return false;
  for (const auto &info : content->actions)
    if (action_written(*content, *info))
      return true;
  for (const auto &bar : content->bars)
    if (bar_carries(*content, *bar))
      return true;
  return false;
}

// Null gives false; otherwise true as soon as one bar would be written by layout().
bool layout_carries(const AMX__layout_s *layout) {
  if (layout == nullptr)
    return false;
  for (const auto &bar : layout->bars)
    if (layout_bar_carries(*bar))
      return true;
  return false;
}

// Only the custom content and custom layout decide; the internal ones are never written by this
// file.
bool profile_carries(const AMX__profile_s &profile) {
  return content_carries(profile.custom_content) || layout_carries(profile.custom_layout);
}

// Only the two custom slots of the repository array are looked at; the internal slots are not
// written.
bool repository_carries(AMX__content_s *const *repository) {
  return content_carries(repository[AMX_REPOSITORY_CUSTOM_CREATE]) ||
         content_carries(repository[AMX_REPOSITORY_CUSTOM_EDIT]);
}

// One document being built; every element made here is appended, so the
// document owns all of it.
class writer_s {
public:
  // Every XML operation goes through the table, held by reference, so the table must outlive the
  // writer.
  explicit writer_s(const KVXML_table_s &t) : t_(t) {}

  // Must succeed before any other member is used; it fails when either handle is null or the table
  // reports a nonzero error.
  bool start(KVXML_handle_t parser) {
    int error = 0;
    document_ = t_.create_document(parser, ROOT, &error, nullptr, nullptr);
    root_ = t_.root_element(document_);
    return document_ != nullptr && root_ != nullptr && error == 0;
  }
  KVXML_document_t document() const { return document_; }
  KVXML_node_t root() const { return root_; }

  // Makes the element in this document and appends it as the last child, so siblings keep the
  // order in which they are made.
  KVXML_node_t child(KVXML_node_t parent, const char *name) {
    KVXML_node_t element = t_.create_element(document_, name);
    t_.append_child(parent, element);
    return element;
  }
  void set(KVXML_node_t element, const char *name, const char *value) { t_.set_attribute(element, name, value); }
  // Writes the int in decimal into a local buffer, keeping its last byte for the terminator; a
  // 32-bit int needs at most 11 characters, for example -2147483648, so 15 are enough.
  void set(KVXML_node_t element, const char *name, int value) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    t_.set_attribute(element, name, text);
  }
  // Booleans are written as "1" or "0".
  void set_flag(KVXML_node_t element, const char *name, bool value) { set(element, name, value ? "1" : "0"); }

  // Called only for a profile that carries something; Content, when present, always comes before
  // Layout.
  void profile(const AMX__profile_s &profile) {
    KVXML_node_t element = child(root_, "Profile");
    set(element, "name", profile.name.c_str());
    if (content_carries(profile.custom_content))
      content(element, *profile.custom_content);
    if (layout_carries(profile.custom_layout))
      layout(element, *profile.custom_layout);
  }

  // Custom create content comes first, then custom edit; a slot with nothing to write is left out.
  void repository(AMX__content_s *const *repository) {
    KVXML_node_t element = child(root_, "Repository");
    for (const AMX__content_s *one :
         {repository[AMX_REPOSITORY_CUSTOM_CREATE], repository[AMX_REPOSITORY_CUSTOM_EDIT]})
      if (content_carries(one))
        content(element, *one);
  }

  // Before each child a line feed and the child's indentation; after the
  // last one a line feed and the element's own.
  void indent(KVXML_node_t element, int depth) {
    // An element without children gets no text nodes at all, so an empty element stays empty.
    KVXML_node_t node = t_.first_child(element);
    if (node == nullptr)
      return;
    const char *inner = indentation(depth + 1);
    while (node != nullptr) {
      // The sibling is taken before anything is inserted, so the loop visits only the original
      // children and never the text nodes it adds.
      KVXML_node_t next = t_.next_sibling(node);
      t_.insert_before(element, t_.create_text(document_, inner), node);
      // Text children also get indentation before them, but only elements are descended into. For
      // root → Profile → Content, the text before Profile is "\n" plus 4 spaces, the text before
      // Content is "\n" plus 8 spaces, and Profile closes with "\n" plus 4 spaces.
      if (t_.node_type(node) == KVXML_ELEMENT_NODE)
        indent(node, depth + 1);
      node = next;
    }
    // Must run only after the tree is complete; an element appended later would have no
    // indentation before it.
    t_.append_child(element, t_.create_text(document_, indentation(depth)));
  }

private:
  // A line feed and the spaces of a depth, made once per depth.
  const char *indentation(int depth) {
    // indents_[d] holds "\n" followed by d × 4 spaces; missing depths are filled in order, so
    // depth 3 also creates depths 0 through 2.
    while (indents_.size() <= static_cast<std::size_t>(depth))
      indents_.push_back("\n" + std::string(indents_.size() * INDENT_WIDTH, ' '));
    // Growth only pushes onto the deque, which leaves existing strings in place, so pointers
    // returned for smaller depths stay valid.
    return indents_[static_cast<std::size_t>(depth)].c_str();
  }

  void content(KVXML_node_t parent, const AMX__content_s &content) {
    KVXML_node_t element = child(parent, "Content");
    set(element, "mode", mode_name(content.mode));
    // Stays null until the first written action; then opened() makes Actions once and returns the
    // same element for later actions.
    KVXML_node_t actions = nullptr;
    for (const auto &info : content.actions)
      if (action_written(content, *info))
        action(opened(actions, element, "Actions"), *info);
    KVXML_node_t lists = nullptr;
    for (const auto &bar : content.bars)
      if (bar_carries(content, *bar))
        content_bar(opened(lists, element, "ActionLists"), *bar);
  }

  // The container `name` below `parent`, made when the first entry goes
  // into it: an empty one reads back as nothing, so the next write would
  // leave it out and the two files would differ.
  KVXML_node_t opened(KVXML_node_t &container, KVXML_node_t parent, const char *name) {
    if (container == nullptr)
      container = child(parent, name);
    return container;
  }

  // Name and type are always written; title and image only when marked and present.
  void action(KVXML_node_t parent, const AMX__action_info_s &info) {
    KVXML_node_t element = child(parent, "Action");
    set(element, "name", info.name.c_str());
    set(element, "type", action_type_name(info.type));
    if ((info.marks & AMX_ACTION_CHANGED_TITLE) != 0 && info.title.has_value())
      set(element, "title", info.title->c_str());
    if ((info.marks & AMX_ACTION_CHANGED_IMAGE) != 0 && info.image.has_value())
      set(element, "image", info.image->c_str());
    // ActionData is made whenever the parameter mark is set, even when action_data() then adds no
    // attribute.
    if ((info.marks & AMX_ACTION_CHANGED_PARAMS) != 0)
      action_data(child(element, "ActionData"), info);
    KVXML_node_t keys = nullptr;
    // Keys with empty text are skipped, and Accelerators is made only for the first nonempty one,
    // so an action whose keys are all empty has no Accelerators element.
    for (const AMX__accel_s &key : info.accelerators)
      if (!key.text.empty())
        set(child(opened(keys, element, "Accelerators"), "Accel"), "name", key.text.c_str());
  }

  void action_data(KVXML_node_t element, const AMX__action_info_s &info) {
    // A user command writes its command, or an empty string when none is set, along with its kind.
    // A drop-down writes only its marked fields. Any other type leaves ActionData without
    // attributes.
    if (info.type == AMX_ACTION_USRCMD && info.usrcmd.has_value()) {
      set(element, "command", info.usrcmd->command.value_or("").c_str());
      set(element, "type", info.usrcmd->kind);
    } else if (info.type == AMX_ACTION_SUBSTDROPDOWN && info.dropdown.has_value()) {
      if ((info.dropdown->marks & AMX_DROPDOWN_CHANGED_SHOW_AS_MENU) != 0)
        set_flag(element, "showAsMenu", info.dropdown->show_as_menu);
      if ((info.dropdown->marks & AMX_DROPDOWN_CHANGED_COLUMNS) != 0)
        set(element, "columns", info.dropdown->columns);
    }
  }

  // Title and applications are optional; ActionItems is always added, even when none of the items
  // is written.
  void content_bar(KVXML_node_t parent, const AMX__bar_content_s &bar) {
    KVXML_node_t element = child(parent, "ActionList");
    set(element, "name", bar.name.c_str());
    set(element, "type", list_type_name(bar.type));
    if (bar.title.has_value())
      set(element, "title", bar.title->c_str());
    if (bar.applications.has_value())
      set(element, "applications", bar.applications->c_str());
    items(element, bar.items);
  }

  void layout(KVXML_node_t parent, const AMX__layout_s &layout) {
    // Layout and its ActionLists are made unconditionally, because this is reached only when
    // layout_carries() found a bar to write.
    KVXML_node_t lists = child(child(parent, "Layout"), "ActionLists");
    for (const auto &bar : layout.bars)
      if (layout_bar_carries(*bar))
        layout_bar(lists, *bar);
  }

  void layout_bar(KVXML_node_t parent, const AMX__bar_layout_s &bar) {
    KVXML_node_t element = child(parent, "ActionList");
    set(element, "name", bar.name.c_str());
    set(element, "type", list_type_name(bar.type));
    // Only menubars and toolbars carry placement: dock position, two flags, a row, column and
    // offset for docking, and an x, y and width for floating.
    if (bar.type == AMX_LIST_MENUBAR || bar.type == AMX_LIST_TOOLBAR) {
      KVXML_node_t info = child(element, "BarInfo");
      set(info, "position", dock_name(bar.info.position));
      set_flag(info, "visibility", bar.info.visible);
      set_flag(info, "alwaystextbelow", bar.info.text_below_icons);
      KVXML_node_t dock = child(info, "DockInfo");
      set(dock, "row", bar.info.row);
      set(dock, "column", bar.info.column);
      set(dock, "offset", bar.info.offset);
      KVXML_node_t floating = child(info, "FloatInfo");
      set(floating, "x", bar.info.float_x);
      set(floating, "y", bar.info.float_y);
      set(floating, "width", bar.info.width);
    }
    items(element, bar.items);
  }

  // The ActionItems container is made before filtering, so a bar with no carried items still gets
  // an empty one.
  void items(KVXML_node_t parent, const std::vector<std::unique_ptr<AMX__item_info_s>> &infos) {
    KVXML_node_t element = child(parent, "ActionItems");
    for (const auto &info : infos)
      if (item_carries(*info))
        item(element, *info);
  }

  void item(KVXML_node_t parent, const AMX__item_info_s &info) {
    KVXML_node_t element = child(parent, "ActionItem");
    set(element, "name", info.name.c_str());
    set(element, "type", info.separator ? SEPARATOR_TYPE : action_type_name(info.type));
    if ((info.marks & AMX_ITEM_CHANGED_VISIBILITY) != 0)
      set_flag(element, "visibility", info.visible);
    if ((info.marks & AMX_ITEM_CHANGED_INDEX) != 0)
      set(element, "index", info.index);
    if ((info.marks & AMX_ITEM_CHANGED_TITLE) != 0 && info.title.has_value())
      set(element, "title", info.title->c_str());
    if ((info.marks & AMX_ITEM_CHANGED_IMAGE) != 0 && info.image.has_value())
      set(element, "image", info.image->c_str());
    if ((info.marks & AMX_ITEM_CHANGED_STYLE) != 0)
      set(element, "style", info.style);
  }

  // Borrowed table; every node made is owned by document_.
  const KVXML_table_s &t_;
  KVXML_document_t document_ = nullptr;
  KVXML_node_t root_ = nullptr;
  std::deque<std::string> indents_; // stays in place as it grows
};

// Any nonzero result from write_document is logged and reported as false.
bool save(const KVXML_table_s &t, KVXML_document_t document, const char *path) {
  if (t.write_document(path, document) != 0) {
    ERROR_lprintf("Velk could not write %s; the file is left as it was\n", path);
    return false;
  }
  return true;
}

// A parser and its document, freed on every way out.
struct parser_guard_s {
  const KVXML_table_s &t;
  KVXML_handle_t parser;
  ~parser_guard_s() { t.free_parser(parser); }
};

} // namespace

// A null application writes every named profile that carries something, plus the repository. A
// non-null one writes only the profile of that exact name and never the repository. A null path is
// reported and gives false.
bool AMX__write_profile_xml(const char *application, const char *path) {
  if (!ERROR_check(path != nullptr, "filename") || path == nullptr)
    return false;
  const KVXML_table_s &t = table();
  int error = 0;
  parser_guard_s parser{t, t.create_parser(&error, nullptr, nullptr)};
  writer_s writer(t);
  if (!writer.start(parser.parser)) {
    ERROR_lprintf("Velk could not write %s; the file is left as it was\n", path);
    return false;
  }
  const AMX__action_manager_s *manager = AMX__get_action_manager();
  for (AMX__profile_s *profile : manager->profiles)
    if (!profile->name.empty() && (application == nullptr || profile->name == application) &&
        profile_carries(*profile))
      writer.profile(*profile);
  if (application == nullptr && repository_carries(manager->repository))
    writer.repository(manager->repository);
  // Indenting comes last, after every element is in place.
  writer.indent(writer.root(), 0);
  return save(t, writer.document(), path);
}

// Null role or path is reported and gives false; nothing is created.
bool AMX__write_role_xml(const AMX__role_s *role, const char *path) {
  if (!ERROR_check(role != nullptr && path != nullptr, "role && filename") || role == nullptr || path == nullptr)
    return false;
  const KVXML_table_s &t = table();
  int error = 0;
  parser_guard_s parser{t, t.create_parser(&error, nullptr, nullptr)};
  writer_s writer(t);
  if (!writer.start(parser.parser)) {
    ERROR_lprintf("Velk could not write %s; the file is left as it was\n", path);
    return false;
  }
  // Made first so that Description is the root's first child; its text is added only after
  // indent().
  KVXML_node_t description =
      role->description.has_value() ? writer.child(writer.root(), "Description") : nullptr;
  // Profiles without a name are skipped; unlike the profile file, there is no application filter.
  for (const AMX__profile_s *profile : role->profiles)
    if (!profile->name.empty() && profile_carries(*profile))
      writer.profile(*profile);
  if (repository_carries(role->repository))
    writer.repository(role->repository);
  // Root attributes are set after the children; this does not change how indent() lays them out.
  // The title alone goes through the UTF-8 setter.
  if (!role->name.empty())
    writer.set(writer.root(), "name", role->name.c_str());
  if (role->title.has_value())
    t.set_attribute_utf8(writer.root(), "title", role->title->c_str());
  if (role->bitmap.has_value())
    writer.set(writer.root(), "bitmap", role->bitmap->c_str());
  writer.indent(writer.root(), 0);
  // The description goes in after indenting, so that it carries none.
  if (description != nullptr)
    t.append_child(description, t.create_text_utf8(writer.document(), role->description->c_str()));
  return save(t, writer.document(), path);
}
