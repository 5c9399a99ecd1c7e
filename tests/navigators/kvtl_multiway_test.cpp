// Multiway tree lists as a person sees the shared navigator window: the
// application of the manager shown last is the one in the window, with its
// title and tree; hiding it brings back the one shown before; the window
// and the multiway application go with the last manager.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "basesvc/memory/om.h"
#include "headless/headless_arbor_engine.h"
#include "session_fixture.h"
#include <kvui/kvtl.h>
#include <kvui/kvtl_schemas.h>

namespace {

// Fixture over the session fixture. `names_` and `heard_` are static because the class
// descriptor's callbacks are captureless lambdas, which can reach statics but not the fixture
// instance.
class KvtlMultiwayTest : public SessionTest {
protected:
  // Name of each application object made by app(). LongName hands out a pointer into this map's
  // string. Looking up an object not made through app() inserts an empty name for it.
  static inline std::map<TL_object_t, std::string> names_;
  // Each notification as "<name> <code>", in the order it arrived; heard() drains it.
  static inline std::vector<std::string> heard_;

  void SetUp() override {
    SessionTest::SetUp();
    names_.clear();
    heard_.clear();
    Arborschema_initialize();
    TL_initialize();
    // The multiway schema is set up after the arbor and tree-list schemas, and it must report a
    // nonzero id for the test to go on.
    ASSERT_NE(KVTL_MULTIWAY_init_schema(), 0u);
    // The class is looked up before it is made, so a SetUp that finds it already present reuses it
    // instead of creating it a second time. It is made under the KVTL schema as a subclass of
    // KVTL_tree_list_application.
    app_class_ = OM_special_lookup_class("KVTL_multiway_test_app");
    if (app_class_ == 0)
      app_class_ = OM_create_class(OM_ask_schema("KVTL"), "KVTL_multiway_test_app", "KVTL_tree_list_application", 0);
    // The descriptor is filled again on every SetUp, so LongName and OnNotify apply to every
    // object of the class, including ones made in earlier tests.
    auto *app = static_cast<KVTL_app_ops_s *>(OM_init_class_descriptor(app_class_, KVTL_tree_list_application_c, 0));
    app->LongName = [](TL_object_t a) { return names_[a].c_str(); };
    app->engine.OnNotify = [](TL_object_t a, int code, std::intptr_t) {
      heard_.push_back(names_[a] + " " + std::to_string(code));
      return false;
    };
  }

  // The name is registered before the object reaches any manager, so a title asked for at creation
  // already resolves.
  TL_object_t app(const char *name) {
    const TL_object_t made = OM_create_object_of_class(app_class_);
    names_[made] = name;
    return made;
  }

  // The shared window: its title, or "hidden", or "none".
  static std::string window() {
    const std::vector<HL_navigator_window_s> windows = HL_navigator_windows();
    if (windows.empty())
      return "none";
    // The tests count on a single shared window; a second one fails here, and the first one is
    // still reported.
    EXPECT_EQ(windows.size(), 1u);
    return windows.front().shown ? windows.front().title : "hidden";
  }

  static TL_object_t shown_app() {
    const std::vector<HL_navigator_window_s> windows = HL_navigator_windows();
    // Reads the application back from the window's own tree, so it tells which manager's
    // application the window currently carries.
    return windows.empty() ? 0 : windows.front().tree->ops->get_application(windows.front().tree);
  }

  std::vector<std::string> heard() {
    std::vector<std::string> out;
    // The swap leaves heard_ empty, so each call returns only what was heard since the call
    // before.
    out.swap(heard_);
    return out;
  }

  OM_id_t app_class_ = 0;
};

TEST_F(KvtlMultiwayTest, TheWindowShowsTheManagerShownLastAndFallsBackWhenItHides) {
  const TL_object_t parts = app("Parts"), layers = app("Layers");
  KVTL_tree_list_manager_s *first = KVTL_create_multiway_tree_manager(parts);
  KVTL_tree_list_manager_s *second = KVTL_create_multiway_tree_manager(layers);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Making a manager notifies its application once, and the notifications come in creation order.
  EXPECT_EQ(heard(), (std::vector<std::string>{"Parts 100", "Layers 100"}));
  TL_tree_list_s *parts_tree = first->ops->GetTree(first);
  TL_tree_list_s *layers_tree = second->ops->GetTree(second);
  ASSERT_NE(parts_tree, layers_tree);
  EXPECT_EQ(parts_tree->ops->get_application(parts_tree), parts);

  first->ops->SetVisible(first, true);
  EXPECT_EQ(window(), "Parts");
  EXPECT_EQ(shown_app(), parts);
  second->ops->SetVisible(second, true);
  EXPECT_EQ(window(), "Layers");
  EXPECT_EQ(shown_app(), layers);
  // "Parts 102" comes from the first show. When the second manager takes the window, "Parts 103"
  // and then "Layers 102" follow.
  EXPECT_EQ(heard(), (std::vector<std::string>{"Parts 102", "Parts 103", "Layers 102"}));
  EXPECT_TRUE(second->ops->IsVisible(second));
  EXPECT_FALSE(first->ops->IsVisible(first)) << "only the current manager's window is its own";

  second->ops->SetVisible(second, false);
  EXPECT_EQ(window(), "Parts") << "hiding the current one brings back the one shown before";
  // Hiding the current manager gives "Layers 103" and then "Parts 102", mirroring the earlier
  // hand-over.
  EXPECT_EQ(heard(), (std::vector<std::string>{"Layers 103", "Parts 102"}));
  first->ops->SetVisible(first, false);
  EXPECT_EQ(window(), "hidden") << "hiding the only one shown hides the window";

  const TL_object_t multiway = KVTL_establish_multiway_app();
  // The multiway application's ops are read from its object table, which is cast to the multiway
  // ops type.
  const auto *ops = static_cast<const KVTL_multiway_app_ops_s *>(OM_ask_object_table(multiway));
  // Drops older notifications so the next check sees only what the restart produces.
  heard();
  KVTL_restart_all_navigators();
  // Both applications hear code 1100, in creation order, even though only one of them owns the
  // window.
  EXPECT_EQ(heard(), (std::vector<std::string>{"Parts 1100", "Layers 1100"}))
      << "the window's own tree is the multiway application's, which tells every application";
  EXPECT_STREQ(ops->app.Identifier(multiway), "MULTI");
}

TEST_F(KvtlMultiwayTest, AManagerNotShownKeepsItsTitleUntilItIsShown) {
  KVTL_tree_list_manager_s *first = KVTL_create_multiway_tree_manager(app("Parts"));
  KVTL_tree_list_manager_s *second = KVTL_create_multiway_tree_manager(app("Layers"));
  first->ops->SetVisible(first, true);
  // The title is set while another manager owns the window, so it must not show until this manager
  // is shown.
  second->ops->SetWindowTitle(second, "Layers of the bracket");
  EXPECT_EQ(window(), "Parts");
  second->ops->SetVisible(second, true);
  EXPECT_EQ(window(), "Layers of the bracket");
}

TEST_F(KvtlMultiwayTest, TheLastManagerClosedTakesTheMultiwayApplicationWithIt) {
  KVTL_tree_list_manager_s *first = KVTL_create_multiway_tree_manager(app("Parts"));
  KVTL_tree_list_manager_s *second = KVTL_create_multiway_tree_manager(app("Layers"));
  first->ops->SetVisible(first, true);
  const TL_object_t multiway = KVTL_establish_multiway_app();
  // Drains the notifications from creation and showing, so only the close's are compared.
  heard();
  first->ops->Close(first);
  // Closing the shown manager first gives 103 and then 101 to its application.
  EXPECT_EQ(heard(), (std::vector<std::string>{"Parts 103", "Parts 101"}));
  // The multiway application outlives the first close because a manager is still open.
  EXPECT_TRUE(OM_check_ptr_class(multiway, KVTL_multiway_app_c));
  second->ops->Close(second);
  EXPECT_FALSE(OM_check_ptr_class(multiway, KVTL_multiway_app_c));
  EXPECT_EQ(window(), "none");

  KVTL_tree_list_manager_s *again = KVTL_create_multiway_tree_manager(app("Sketches"));
  ASSERT_NE(again, nullptr);
  // After the last close, establishing the application again makes a new object rather than
  // bringing back the deleted one.
  EXPECT_NE(KVTL_establish_multiway_app(), multiway);
  again->ops->SetVisible(again, true);
  EXPECT_EQ(window(), "Sketches");
}

} // namespace
