// Multiway tree lists: several applications share one navigator window.
// The one multiway application owns the window's real manager and shows in
// it the application of whichever multiway manager is current; each
// multiway manager behaves to its application as an ordinary manager,
// passing the manager operations on while it is current and keeping its
// tree, title and visibility while it is not.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/om.h"
#include "basesvc/text/nat.h"
#include "datakeep/undo.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/navigators/kvtl_internal.h"

namespace {

// The short name and identifier of the multiway application, so a tree registered for macros
// through it is known by this name.
constexpr const char *MULTI = "MULTI";
// The multiway application's long name, passed through nat110 each time it is asked for.
constexpr const char *WORKING = "Working ...";
// The visibility timestamp reported for a hidden manager; manager_to_activate skips managers that
// report it.
constexpr int NOT_VISIBLE = -1;

// The face a multiway manager shows its application: an ordinary manager.
struct face_s : KVTL_tree_list_manager_s {
  // The multiway manager object this face speaks for; object_of finds a face's object by comparing
  // face addresses.
  TL_object_t object = 0;
};

struct state_s {
  TL_object_t multiway = 0; // the one multiway application
  OM_set_s *root = nullptr; // keeps it as a root object
  // Owns every face. A face is freed when its manager object is cleaned up, or at once if its
  // object could not be made.
  std::vector<std::unique_ptr<face_s>> faces;
};
state_s s;
// A session reset forgets the multiway application and frees every face without deleting their
// objects.
const kvui::session_registration reg{"multiway tree lists", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// ---- Attributes ----

TL_object_t as_object(void *pointer) { return static_cast<TL_object_t>(reinterpret_cast<std::uintptr_t>(pointer)); }
// The application is kept in a pointer attribute; as_object and as_pointer carry its tag through
// uintptr_t in both directions.
void *as_pointer(TL_object_t object) { return reinterpret_cast<void *>(static_cast<std::uintptr_t>(object)); }

// The window's one real manager, made when the multiway application was initialised.
KVTL_tree_list_manager_s *real_manager(TL_object_t multiway) {
  return static_cast<KVTL_tree_list_manager_s *>(OM_ask_pointer(multiway, ATT_tree_man__KVTL_MULTIWAY7936));
}
OM_set_s *managers_of(TL_object_t multiway) {
  return OM_ask_set_of_tag(OM_ask_tag(multiway, ATT_multiway__KVTL_MULTIWAY6994));
}
TL_object_t current_manager(TL_object_t multiway) {
  // A tag that no longer names a live object counts as no current manager.
  const TL_object_t current = OM_ask_tag(multiway, ATT_current___KVTL_MULTIWAY3078);
  return OM_is_live_object(current) ? current : 0;
}
TL_object_t multiway_of(TL_object_t manager) { return OM_ask_tag(manager, ATT_multiway__KVTL_MULTIWAY7962); }
TL_object_t app_of(TL_object_t manager) { return as_object(OM_ask_pointer(manager, ATT_app__KVTL_MULTIWAY3849)); }
TL_tree_list_s *current_tree(TL_object_t manager) {
  return static_cast<TL_tree_list_s *>(OM_ask_pointer(manager, ATT_current___KVTL_MULTIWAY4704));
}
const char *title_of(TL_object_t manager) { return OM_ask_string(manager, ATT_window_t__KVTL_MULTIWAY9441); }
bool is_visible(TL_object_t manager) { return OM_ask_int(manager, ATT_visible__KVTL_MULTIWAY9570) != 0; }
// The activation counter value from this manager's last activation; it is kept even while the
// manager is hidden.
int stored_timestamp(TL_object_t manager) {
  return static_cast<int>(OM_ask_int(manager, ATT_visibili__KVTL_MULTIWAY3317));
}

// Each of these three lookups gives null unless the object is of the expected class, so a stale or
// foreign tag yields no table.
const KVTL_app_ops_s *app_ops(TL_object_t app) {
  return OM_check_ptr_class(app, KVTL_tree_list_application_c)
             ? static_cast<const KVTL_app_ops_s *>(OM_ask_object_table(app))
             : nullptr;
}
const KVTL_multiway_app_ops_s *multiway_ops(TL_object_t multiway) {
  return OM_check_ptr_class(multiway, KVTL_multiway_app_c)
             ? static_cast<const KVTL_multiway_app_ops_s *>(OM_ask_object_table(multiway))
             : nullptr;
}
const KVTL_multiway_manager_ops_s *manager_ops(TL_object_t manager) {
  return OM_check_ptr_class(manager, KVTL_multiway_tree_manager_c)
             ? static_cast<const KVTL_multiway_manager_ops_s *>(OM_ask_object_table(manager))
             : nullptr;
}

// False when the object is not an application or has no OnNotify; otherwise whatever OnNotify
// answers.
bool notify(TL_object_t app, int code, std::intptr_t value = 0) {
  const KVTL_app_ops_s *ops = app_ops(app);
  return ops != nullptr && ops->engine.OnNotify != nullptr && ops->engine.OnNotify(app, code, value);
}

TL_object_t object_of(KVTL_tree_list_manager_s *manager) {
  // A linear search of the faces; an address not made here gives 0.
  for (const auto &f : s.faces)
    if (f.get() == manager)
      return f->object;
  return 0;
}

// The object of a class made through its create operation: made, then
// initialised before it counts as made.
template <typename Init> TL_object_t create(TL_class_id_t cls, Init init) {
  // If the new object has no tag, nothing is initialised. Otherwise init runs before
  // OM_end_creation, so the creation is finished only after init has filled the object in.
  OM_object_s *made = OM_create_object(OM_ask_class_of_class_id(cls));
  const TL_object_t object = OM_ask_object_tag(made);
  if (object == 0)
    return 0;
  init(object);
  OM_end_creation(object);
  return object;
}

// ---- The multiway application ----

bool is_current(TL_object_t manager) {
  const TL_object_t multiway = multiway_of(manager);
  // Only the manager named by its multiway application's current tag is current, so at most one
  // manager is current at a time.
  return multiway != 0 && current_manager(multiway) == manager;
}

TL_object_t current_app(TL_object_t multiway) {
  const TL_object_t current = current_manager(multiway);
  return current != 0 ? app_of(current) : 0;
}

// The application of the current manager, which the engine's operations go to.
TL_object_t forwarded_app(TL_object_t multiway) {
  const TL_object_t app = current_app(multiway);
  // The engine operations expect a current manager, and this check reports when there is none.
  ERROR_check(app != 0, "app != NULL");
  return app;
}

// Each engine operation of the multiway application goes to the current manager's application. It
// does nothing, or gives null or 0, when that application lacks the operation.
void on_cut_or_copy(TL_object_t multiway, TL_tree_list_s *tree) {
  const TL_object_t app = forwarded_app(multiway);
  if (const KVTL_app_ops_s *ops = app_ops(app); ops != nullptr && ops->engine.OnCutOrCopy != nullptr)
    ops->engine.OnCutOrCopy(app, tree);
}
void on_paste(TL_object_t multiway, TL_tree_list_s *tree) {
  const TL_object_t app = forwarded_app(multiway);
  if (const KVTL_app_ops_s *ops = app_ops(app); ops != nullptr && ops->engine.OnPaste != nullptr)
    ops->engine.OnPaste(app, tree);
}
TL_menu_entry_s *get_context_menu(TL_object_t multiway, TL_tree_list_s *tree) {
  const TL_object_t app = forwarded_app(multiway);
  const KVTL_app_ops_s *ops = app_ops(app);
  return ops != nullptr && ops->engine.GetContextMenu != nullptr ? ops->engine.GetContextMenu(app, tree) : nullptr;
}
void on_menu_command(TL_object_t multiway, TL_tree_list_s *tree, TL_item_t item, int column, int command, int value) {
  const TL_object_t app = forwarded_app(multiway);
  if (const KVTL_app_ops_s *ops = app_ops(app); ops != nullptr && ops->engine.OnMenuCommand != nullptr)
    ops->engine.OnMenuCommand(app, tree, item, column, command, value);
}
int first_further(TL_object_t multiway) {
  const TL_object_t app = forwarded_app(multiway);
  const KVTL_app_ops_s *ops = app_ops(app);
  // Only the first further slot is forwarded.
  return ops != nullptr && ops->engine.further[0] != nullptr ? ops->engine.further[0](app) : 0;
}

bool on_notify(TL_object_t multiway, int code, std::intptr_t value) {
  switch (code) {
  // Attach and detach notices stop here and are answered false.
  case TL_NOTIFY_ATTACHED:
  case TL_NOTIFY_DETACHED:
    return false;
  case TL_NOTIFY_RESTARTED:
    // A restart is passed to every manager's application, current or not, and is answered false.
    for (TL_object_t manager : OM_flatten_set(managers_of(multiway)))
      notify(app_of(manager), code, value);
    return false;
  default: {
    // Any other notice goes to the current application only; the answer is false when there is
    // none.
    const TL_object_t app = current_app(multiway);
    return app != 0 && notify(app, code, value);
  }
  }
}

const char *short_name(TL_object_t) { return MULTI; }
const char *long_name(TL_object_t) { return nat110(WORKING); }
int no_further(TL_object_t) { return 0; }

// The manager to activate: the one showing the application; without one,
// the visible manager activated last before the current one, or else the
// one activated last of all, unless that is the current one.
TL_object_t manager_to_activate(TL_object_t multiway, TL_object_t application) {
  // When an application is given, the choice is its manager whatever its visibility, or 0 if it
  // has no manager here.
  const std::vector<OM_tag_t> managers = OM_flatten_set(managers_of(multiway));
  if (application != 0) {
    for (TL_object_t manager : managers)
      if (app_of(manager) == application)
        return manager;
    return 0;
  }
  const TL_object_t current = current_manager(multiway);
  const int counter = static_cast<int>(OM_ask_int(multiway, ATT_activati__KVTL_MULTIWAY2437));
  // Example: managers X at 3, Y at 5 (current) and Z hidden give a limit of 5, so X, the latest
  // below 5, is chosen. With no current manager the limit is counter + 1, so the latest visible
  // manager wins. If the only visible manager is the current one, 0 is chosen.
  const int limit = current != 0 ? stored_timestamp(current) : counter + 1;
  TL_object_t below = 0;
  TL_object_t latest = 0;
  for (TL_object_t manager : managers) {
    const int stamp = manager_ops(manager)->AskVisibilityTimestamp(manager);
    if (stamp == NOT_VISIBLE)
      continue;
    if (stamp < limit && (below == 0 || stamp > manager_ops(below)->AskVisibilityTimestamp(below)))
      below = manager;
    if (latest == 0 || stamp > manager_ops(latest)->AskVisibilityTimestamp(latest))
      latest = manager;
  }
  if (below != 0)
    return below;
  return latest != current ? latest : 0;
}

void set_current_application(TL_object_t multiway, TL_object_t application) {
  const TL_object_t chosen = manager_to_activate(multiway, application);
  // The old current manager is deactivated before the tag moves, so it is told it is hidden while
  // it is still current.
  if (const TL_object_t current = current_manager(multiway); current != 0)
    manager_ops(current)->Deactivate(current);
  // The tag is set before Activate, whose check requires the chosen manager to be current already.
  OM_set_tag(multiway, ATT_current___KVTL_MULTIWAY3078, chosen);
  if (chosen == 0) {
    // With no manager to show, the real window is hidden and the current tag stays 0.
    if (KVTL_tree_list_manager_s *real = real_manager(multiway))
      real->ops->SetVisible(real, false);
    return;
  }
  const int counter = static_cast<int>(OM_ask_int(multiway, ATT_activati__KVTL_MULTIWAY2437));
  manager_ops(chosen)->Activate(chosen, counter);
  // Each activation takes the counter and then advances it, so later activations carry larger
  // timestamps, which manager_to_activate compares.
  OM_set_int(multiway, ATT_activati__KVTL_MULTIWAY2437, counter + 1);
}

TL_object_t ask_current_application(TL_object_t multiway) { return current_app(multiway); }
KVTL_tree_list_manager_s *ask_tree_manager(TL_object_t multiway) { return real_manager(multiway); }

void add_tree_manager(TL_object_t multiway, TL_object_t manager) {
  OM_insert_into_set(managers_of(multiway), manager);
}

void remove_tree_manager(TL_object_t multiway, TL_object_t manager) {
  OM_set_s *managers = managers_of(multiway);
  OM_delete_from_set(managers, manager);
  // A removed current manager stops being current, but no other manager is activated here.
  if (current_manager(multiway) == manager)
    OM_set_tag(multiway, ATT_current___KVTL_MULTIWAY3078, 0);
  // Removing the last manager deletes the multiway application, whose clean-up closes the real
  // window.
  if (OM_sizeof_set(managers) == 0)
    OM_delete_instance(multiway);
}

void init_multiway(TL_object_t multiway) {
  // The real manager is made with the multiway application as its application, so the window's
  // engine calls reach the forwarding operations above.
  OM_set_pointer(multiway, ATT_tree_man__KVTL_MULTIWAY7936, KVTL_create_tree_manager(multiway));
  OM_set_tag(multiway, ATT_multiway__KVTL_MULTIWAY6994, OM_ask_set_tag(OM_create_set(nullptr)));
}

// The multiway application's part of the clean-up: its set of managers
// goes, the real manager closes its window, and the next manager made
// makes a new multiway application.
int clean_up_multiway(OM_tag_t multiway, OM_id_t descriptor) {
  // Runs from OM_METHOD_CLEAN_UP_REFERENCES when the multiway application is deleted.
  if (OM_set_s *managers = managers_of(multiway))
    OM_delete_set(managers);
  if (KVTL_tree_list_manager_s *real = real_manager(multiway))
    real->ops->Close(real);
  if (s.multiway == multiway) {
    // Saved for undo before it is cleared, so that undoing the deletion can restore it; otherwise
    // the next KVTL_establish_multiway_app makes a new application.
    UNDO_save_bytes(&s.multiway, sizeof s.multiway);
    s.multiway = 0;
  }
  // The clean-up then continues with the parent class's method.
  return OM_pass_method(multiway, OM_METHOD_CLEAN_UP_REFERENCES, descriptor);
}

// ---- A multiway manager's own operations ----

TL_object_t ask_application(TL_object_t manager) { return app_of(manager); }

void activate(TL_object_t manager, int timestamp) {
  // Only the current manager may be activated; set_current_application sets the tag before calling
  // this.
  ERROR_check(is_current(manager), "mgr != NULL");
  // The counter passed in becomes this manager's visibility timestamp.
  OM_set_int(manager, ATT_visibili__KVTL_MULTIWAY3317, timestamp);
  if (KVTL_tree_list_manager_s *real = real_manager(multiway_of(manager))) {
    // The stored tree, title and visibility are pushed into the real window; a manager without a
    // tree leaves the window's tree as it is.
    if (TL_tree_list_s *tree = current_tree(manager))
      real->ops->SetCurrentTree(real, tree);
    real->ops->SetWindowTitle(real, title_of(manager));
    real->ops->SetVisible(real, true);
  }
  notify(app_of(manager), TL_NOTIFY_SHOWN);
}

// Only a notice: the real window keeps showing this manager's tree until another manager is
// activated.
bool deactivate(TL_object_t manager) { return notify(app_of(manager), TL_NOTIFY_HIDDEN); }

int ask_visibility_timestamp(TL_object_t manager) {
  // A manager hidden through face_set_visible reports NOT_VISIBLE, though its last timestamp is
  // kept for when it shows again.
  return is_visible(manager) ? stored_timestamp(manager) : NOT_VISIBLE;
}

void init_manager(TL_object_t manager, TL_object_t application) {
  // The multiway application is made for the first manager and shared by later ones. If none can
  // be made, the manager's multiway tag is 0 and it joins no set.
  const TL_object_t multiway = KVTL_establish_multiway_app();
  OM_set_tag(manager, ATT_multiway__KVTL_MULTIWAY7962, multiway);
  OM_set_pointer(manager, ATT_app__KVTL_MULTIWAY3849, as_pointer(application));
  const KVTL_app_ops_s *ops = app_ops(application);
  // The window title starts as the application's LongName, or empty when it has none.
  OM_set_string(manager, ATT_window_t__KVTL_MULTIWAY9441,
                ops != nullptr && ops->LongName != nullptr ? ops->LongName(application) : "");
  if (const KVTL_multiway_app_ops_s *m = multiway_ops(multiway))
    m->AddTreeManager(multiway, manager);
  // The application is told it is attached only after its manager is in the set.
  notify(application, TL_NOTIFY_ATTACHED);
}

// A manager's part of the clean-up: out of the multiway application's set
// (the last one out takes the multiway application with it).
int clean_up_manager(OM_tag_t manager, OM_id_t descriptor) {
  const TL_object_t multiway = multiway_of(manager);
  // The face is freed first, so the application's pointer to it must not be used after this.
  std::erase_if(s.faces, [manager](const std::unique_ptr<face_s> &f) { return f->object == manager; });
  if (const KVTL_multiway_app_ops_s *m = multiway_ops(multiway))
    m->RemoveTreeManager(multiway, manager);
  return OM_pass_method(manager, OM_METHOD_CLEAN_UP_REFERENCES, descriptor);
}

// A secondary dialog would be the real window's; the windows of this
// windowing layer have none, so there is nothing to pass on.
void create_secondary(TL_object_t) {}
void set_secondary(TL_object_t, int) {}
// No secondary dialog state is kept; the answer is 0.
int get_secondary(TL_object_t) { return 0; }

// The classes' parts of the clean-up, set again before each object is made
// (the object manager may have forgotten them since the tables were made).
void set_clean_ups() {
  OM_set_descriptor_method(KVTL_multiway_app_c, OM_METHOD_CLEAN_UP_REFERENCES, clean_up_multiway);
  OM_set_descriptor_method(KVTL_multiway_tree_manager_c, OM_METHOD_CLEAN_UP_REFERENCES, clean_up_manager);
}

// ---- The manager operations its application calls ----

TL_object_t face_object(KVTL_tree_list_manager_s *face) { return object_of(face); }

// The real manager of this manager's multiway application, or null if there is none.
KVTL_tree_list_manager_s *real_of(TL_object_t manager) { return real_manager(multiway_of(manager)); }

void face_set_current_tree(KVTL_tree_list_manager_s *face, TL_tree_list_s *tree) {
  const TL_object_t manager = face_object(face);
  // The tree is stored even while the manager is not current, so Activate can show it later; the
  // real window changes only for the current manager.
  OM_set_pointer(manager, ATT_current___KVTL_MULTIWAY4704, tree);
  if (is_current(manager))
    if (KVTL_tree_list_manager_s *real = real_of(manager))
      real->ops->SetCurrentTree(real, tree);
}

// The real window's tree for this manager's application; the first one
// asked for is the one the window shows while this manager is current.
TL_tree_list_s *face_get_tree(KVTL_tree_list_manager_s *face) {
  const TL_object_t manager = face_object(face);
  KVTL_tree_list_manager_s *real = real_of(manager);
  if (real == nullptr)
    return nullptr;
  // The real manager's tree for this application is preferred; without GetTreeFor, every manager
  // gets the window's one tree.
  TL_tree_list_s *tree = real->ops->GetTreeFor != nullptr ? real->ops->GetTreeFor(real, app_of(manager))
                                                          : real->ops->GetTree(real);
  // Only the first tree becomes the stored current tree; later calls leave it in place.
  if (current_tree(manager) == nullptr && tree != nullptr)
    face_set_current_tree(face, tree);
  return tree;
}

void face_release_tree(KVTL_tree_list_manager_s *face, TL_tree_list_s *tree) {
  const TL_object_t manager = face_object(face);
  // The stored tree is forgotten only if it is the one released, but the release goes to the real
  // manager either way.
  if (current_tree(manager) == tree)
    OM_set_pointer(manager, ATT_current___KVTL_MULTIWAY4704, nullptr);
  if (KVTL_tree_list_manager_s *real = real_of(manager))
    real->ops->ReleaseTree(real, tree);
}

void face_set_visible(KVTL_tree_list_manager_s *face, bool visible) {
  const TL_object_t manager = face_object(face);
  const TL_object_t multiway = multiway_of(manager);
  const KVTL_multiway_app_ops_s *m = multiway_ops(multiway);
  // The flag is stored before the application is switched, so a manager being hidden already
  // reports NOT_VISIBLE and cannot be chosen again.
  OM_set_int(manager, ATT_visible__KVTL_MULTIWAY9570, visible ? 1 : 0);
  if (m == nullptr)
    return;
  // Showing makes this manager current by way of its application. Hiding a manager that is not
  // current only records the flag, while hiding the current one lets manager_to_activate pick
  // another.
  if (visible)
    m->SetCurrentApplication(multiway, app_of(manager));
  else if (is_current(manager))
    m->SetCurrentApplication(multiway, 0);
}

bool face_is_visible(KVTL_tree_list_manager_s *face) {
  const TL_object_t manager = face_object(face);
  KVTL_tree_list_manager_s *real = real_of(manager);
  // True only for the current manager while the real window is visible, whatever the stored flag
  // says.
  return is_current(manager) && real != nullptr && real->ops->IsVisible(real);
}

void face_close(KVTL_tree_list_manager_s *face) {
  const TL_object_t manager = face_object(face);
  // A face whose object is unknown does nothing.
  if (manager == 0)
    return;
  // The face is hidden first so that another manager may take the window, and then the application
  // is detached. Deleting the object runs clean_up_manager, which frees this face, so nothing of
  // it may be touched after.
  face_set_visible(face, false);
  notify(app_of(manager), TL_NOTIFY_DETACHED);
  OM_delete_instance(manager); // the face goes with it
}

void face_write_registry(KVTL_tree_list_manager_s *face) {
  const TL_object_t manager = face_object(face);
  // Registry settings belong to the real window, so they are written, or reset below, only for the
  // current manager.
  if (KVTL_tree_list_manager_s *real = real_of(manager); real != nullptr && is_current(manager))
    real->ops->WriteRegistry(real);
}

void face_reset_registry(KVTL_tree_list_manager_s *face) {
  const TL_object_t manager = face_object(face);
  if (KVTL_tree_list_manager_s *real = real_of(manager); real != nullptr && is_current(manager))
    real->ops->ResetRegistry(real);
}

void face_set_window_title(KVTL_tree_list_manager_s *face, const char *title) {
  const TL_object_t manager = face_object(face);
  // Stored in every case, so Activate shows the title whenever this manager becomes current.
  OM_set_string(manager, ATT_window_t__KVTL_MULTIWAY9441, title);
  if (KVTL_tree_list_manager_s *real = real_of(manager); real != nullptr && is_current(manager))
    real->ops->SetWindowTitle(real, title);
}

// The shared window is made anew only as a whole.
void face_rebuild(KVTL_tree_list_manager_s *) { ERROR_check(false, "FALSE"); }

TL_tree_list_s *face_get_tree_for(KVTL_tree_list_manager_s *face, TL_object_t application) {
  KVTL_tree_list_manager_s *real = real_of(face_object(face));
  // Null when there is no real manager or it has no GetTreeFor.
  return real != nullptr && real->ops->GetTreeFor != nullptr ? real->ops->GetTreeFor(real, application) : nullptr;
}

// Operations not named here stay null in the face's table.
const KVTL_manager_engine_ops_s FACE_OPS{
    .GetTree = face_get_tree,
    .ReleaseTree = face_release_tree,
    .SetCurrentTree = face_set_current_tree,
    .SetVisible = face_set_visible,
    .IsVisible = face_is_visible,
    .Close = face_close,
    .WriteRegistry = face_write_registry,
    .ResetRegistry = face_reset_registry,
    .SetWindowTitle = face_set_window_title,
    .Rebuild = face_rebuild,
    .GetTreeFor = face_get_tree_for,
};

} // namespace

TL_object_t KVTL_establish_multiway_app() {
  // The existing application is reused only while its tag still names an object of the multiway
  // class.
  if (s.multiway != 0 && OM_check_ptr_class(s.multiway, KVTL_multiway_app_c))
    return s.multiway;
  if (KVTL_MULTIWAY_init_schema() == 0)
    return 0;
  // The clean-up methods are registered before creation so that the new object is cleaned up by
  // them.
  set_clean_ups();
  const TL_object_t multiway = create(KVTL_multiway_app_c, init_multiway);
  if (multiway == 0)
    return 0;
  // The new application is put into a set that becomes a root object, which keeps it; s.root holds
  // that set.
  OM_set_s *root = OM_create_set(nullptr);
  OM_insert_into_set(root, multiway);
  OM_create_root_object(root, nullptr);
  // Saved for undo before it is overwritten.
  UNDO_save_bytes(&s.multiway, sizeof s.multiway);
  s.multiway = multiway;
  s.root = root;
  return multiway;
}

KVTL_tree_list_manager_s *KVTL_create_multiway_tree_manager(TL_object_t application) {
  if (KVTL_MULTIWAY_init_schema() == 0)
    return nullptr;
  set_clean_ups();
  auto face = std::make_unique<face_s>();
  // The face is listed before its object is made, and its object is set inside init before
  // init_manager runs, so object_of already finds it while the application is told it is attached.
  face->ops = &FACE_OPS;
  face_s *made = face.get();
  s.faces.push_back(std::move(face));
  made->object = create(KVTL_multiway_tree_manager_c, [made, application](TL_object_t manager) {
    made->object = manager;
    init_manager(manager, application);
  });
  // When creation fails, the face is removed again and null is returned.
  if (made->object == 0) {
    std::erase_if(s.faces, [made](const std::unique_ptr<face_s> &f) { return f.get() == made; });
    return nullptr;
  }
  return made;
}

// Gives 0 for a manager not made by KVTL_create_multiway_tree_manager.
TL_object_t KVTL_ask_multiway_tree_manager_object(KVTL_tree_list_manager_s *manager) { return object_of(manager); }

void KVTL__init_multiway_tables() {
  // The multiway application class derives from the tree-list application class, and only the
  // slots set below replace the inherited ones.
  if (auto *app = static_cast<KVTL_multiway_app_ops_s *>(OM_init_class_descriptor(
          KVTL_multiway_app_c, KVTL_tree_list_application_c, sizeof(KVTL_multiway_app_ops_s)))) {
    app->app.engine.OnCutOrCopy = on_cut_or_copy;
    app->app.engine.OnPaste = on_paste;
    app->app.engine.OnNotify = on_notify;
    app->app.engine.GetContextMenu = get_context_menu;
    app->app.engine.OnMenuCommand = on_menu_command;
    app->app.engine.further[0] = first_further;
    app->app.ShortName = short_name;
    app->app.LongName = long_name;
    // The identifier is the short name, so every multiway application is known as MULTI.
    app->app.Identifier = short_name;
    // app.further answers 0, while engine.further[0] forwards to the current application.
    app->app.further = no_further;
    app->SetCurrentApplication = set_current_application;
    app->AskCurrentApplication = ask_current_application;
    app->AskTreeManager = ask_tree_manager;
    app->AddTreeManager = add_tree_manager;
    app->RemoveTreeManager = remove_tree_manager;
  }
  if (auto *manager = static_cast<KVTL_multiway_manager_ops_s *>(OM_init_class_descriptor(
          KVTL_multiway_tree_manager_c, KVTL_tree_list_manager_c, sizeof(KVTL_multiway_manager_ops_s)))) {
    // The manager class derives from the tree-list manager class; its secondary dialog operations
    // do nothing.
    manager->manager.CreateSecondaryDialog = create_secondary;
    manager->manager.SetSecondaryDialogState = set_secondary;
    manager->manager.GetSecondaryDialogState = get_secondary;
    manager->AskApplication = ask_application;
    manager->Activate = activate;
    manager->Deactivate = deactivate;
    manager->AskVisibilityTimestamp = ask_visibility_timestamp;
  }
}
