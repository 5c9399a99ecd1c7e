// The base classes between the engine's and every tree list of the system:
// KVTL_node gives each item operation a harmless default,
// KVTL_tree_list_application the application operations (refusing the
// obsolete ones) and declares the names every application must have, and
// KVTL_tree_list_manager declares the operations of a manager's secondary
// dialog.
#include "basesvc/errors/error.h"
#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/navigators/kvtl_internal.h"

namespace {

// Filled with the method name, the class name (empty when unknown) and the object handle shown as
// a pointer.
constexpr const char *ABSTRACT = "Attempt to invoke abstract method %s on %s &%p";
constexpr const char *OBSOLETE = "Obsolete method '%s' called";

// A programming error of the caller: reported, then raised.
[[noreturn]] void abstract_call(const char *method, TL_object_t object) {
  const char *class_name = OM_ask_class_name(OM_ask_class_of_object(object));
  kvui::report(std::source_location::current(), ABSTRACT, method,
               class_name != nullptr ? class_name : "", reinterpret_cast<void *>(static_cast<std::uintptr_t>(object)));
  // abstract_call never returns, so abstract methods with a return type, such as short_name, need
  // no return statement.
  ERROR_raise(KVTL_ERROR_PROGRAMMING);
}

[[noreturn]] void obsolete_call(const char *method) {
  kvui::report(std::source_location::current(), OBSOLETE, method);
  ERROR_raise(KVTL_ERROR_PROGRAMMING);
}

// ---- KVTL_node ----

bool item_has_children(TL_object_t) { return false; }
// Shared no-op for OnInsert, OnDelete, CreateChildren and OnDefaultAction. on_select likewise
// serves both OnSelect and OnHighlight.
void on_item(TL_object_t, TL_tree_list_s *, TL_item_t) {}
void nothing(TL_object_t) {}
void on_state_change(TL_object_t, TL_tree_list_s *, TL_item_t, int) {}
void on_select(TL_object_t, TL_tree_list_s *, TL_item_t, int, bool) {}
void *get_icon(TL_object_t, TL_tree_list_s *, const char *) { return nullptr; }

// The icon named by GetStateIconName, through GetIcon; none for no name.
void *get_state_icon(TL_object_t node, TL_tree_list_s *tree, int state) {
  // Looks up the node's own table, so a subclass's GetStateIconName and GetIcon are used rather
  // than these defaults.
  const auto *ops = static_cast<const KVTL_node_ops_s *>(OM_ask_object_table(node));
  if (ops == nullptr || ops->GetStateIconName == nullptr)
    return nullptr;
  // The name is released with SM_free, so an override must return memory from that allocator, or
  // null.
  char *name = ops->GetStateIconName(node, state);
  void *icon = nullptr;
  if (name != nullptr && *name != '\0' && ops->GetIcon != nullptr)
    icon = ops->GetIcon(node, tree, name);
  SM_free(name);
  return icon;
}

TL_menu_entry_s *node_context_menu(TL_object_t, TL_tree_list_s *, TL_item_t) { return nullptr; }
void node_menu_command(TL_object_t, TL_tree_list_s *, TL_item_t, int, int) {}
int zero(TL_object_t) { return 0; }
void free_context_menu(TL_object_t, TL_menu_entry_s *) {}
// The defaults refuse editing: at the start with TL_EDIT_NO, and at the end, if reached, with
// TL_EDIT_REFUSED.
TL_edit_answer_s begin_edit(TL_object_t, TL_tree_list_s *, TL_item_t, int) { return {TL_EDIT_NO, nullptr}; }
TL_edit_answer_s end_edit(TL_object_t, TL_tree_list_s *, TL_item_t, int, const char *) {
  return {TL_EDIT_REFUSED, nullptr};
}
int item_request(TL_object_t, TL_tree_list_s *, TL_item_t, int) { return 0; }
// With this default, get_state_icon finds no name and gives no icon.
char *state_icon_name(TL_object_t, int) { return nullptr; }

// ---- KVTL_tree_list_application ----

void on_cut_or_copy(TL_object_t, TL_tree_list_s *) { obsolete_call("OnCutOrCopy"); }
// Cut, copy and paste are obsolete: any call is reported and then raised as a programming error.
void on_paste(TL_object_t, TL_tree_list_s *) { obsolete_call("OnPaste"); }
bool on_notify(TL_object_t, int, std::intptr_t) { return false; }
TL_menu_entry_s *app_context_menu(TL_object_t, TL_tree_list_s *) { return nullptr; }
void app_menu_command(TL_object_t, TL_tree_list_s *, TL_item_t, int, int, int) {}
// An application class must override these three names, since the defaults raise.
const char *short_name(TL_object_t app) { abstract_call("ShortName", app); }
const char *long_name(TL_object_t app) { abstract_call("LongName", app); }
const char *identifier(TL_object_t app) { abstract_call("Identifier", app); }

// ---- KVTL_tree_list_manager ----

void create_secondary(TL_object_t manager) { abstract_call("CreateSecondaryDialog", manager); }
// A manager class must override all three secondary-dialog operations, since each default raises.
void set_secondary(TL_object_t manager, int) { abstract_call("SetSecondaryDialogState", manager); }
int get_secondary(TL_object_t manager) { abstract_call("GetSecondaryDialogState", manager); }

// Asks the object manager for the class's table of sizeof(T), linked to its parent class. A null
// answer leaves that class untouched in the caller.
template <typename T> T *table_of(TL_class_id_t cls) {
  return static_cast<T *>(OM_init_class_descriptor(cls, OM_ask_class_parent(cls), sizeof(T)));
}

} // namespace

void KVTL__init_base_tables() {
  // The node table is assigned as a whole; OnBeginDrag and OnDrop are set to null explicitly.
  if (auto *node = table_of<KVTL_node_ops_s>(KVTL_node_c)) {
    *node = KVTL_node_ops_s{
        .ItemHasChildren = item_has_children,
        .OnInsert = on_item,
        .OnDelete = on_item,
        .further_1 = nothing,
        .CreateChildren = on_item,
        .OnStateChange = on_state_change,
        .OnSelect = on_select,
        .OnHighlight = on_select,
        .OnDefaultAction = on_item,
        .GetIcon = get_icon,
        .GetStateIcon = get_state_icon,
        .GetContextMenu = node_context_menu,
        .OnMenuCommand = node_menu_command,
        .further_2 = zero,
        .further_3 = zero,
        .further_4 = zero,
        .further_5 = zero,
        .FreeContextMenu = free_context_menu,
        .OnBeginEditText = begin_edit,
        .OnEndEditText = end_edit,
        .OnItemRequest = item_request,
        .further_6 = zero,
        .GetStateIconName = state_icon_name,
        .OnBeginDrag = nullptr,
        .OnDrop = nullptr,
    };
  }
  // The application table is filled member by member, so engine members not named here keep
  // whatever the descriptor call left in them.
  if (auto *app = table_of<KVTL_app_ops_s>(KVTL_tree_list_application_c)) {
    app->engine.OnCutOrCopy = on_cut_or_copy;
    app->engine.OnPaste = on_paste;
    app->engine.OnNotify = on_notify;
    app->engine.GetContextMenu = app_context_menu;
    app->engine.OnMenuCommand = app_menu_command;
    // Every further slot of the engine part gets zero, which returns 0.
    for (auto &further : app->engine.further)
      further = zero;
    app->ShortName = short_name;
    app->LongName = long_name;
    app->Identifier = identifier;
    app->further = zero;
  }
  if (auto *manager = table_of<KVTL_manager_ops_s>(KVTL_tree_list_manager_c)) {
    manager->CreateSecondaryDialog = create_secondary;
    manager->SetSecondaryDialogState = set_secondary;
    manager->GetSecondaryDialogState = get_secondary;
  }
}
