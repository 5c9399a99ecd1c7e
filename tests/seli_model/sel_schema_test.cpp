// The schema "SEL" as the object manager holds it after the module starts.
#include "modeldoc/model/model.h"
#include "basesvc/memory/om.h"
#include "sel_fixture.h"
#include "session_reset.h"
#include <kvui/sel_pscm.h>
#include <kvui/sel_schema.h>

namespace {

// Only the shared fixture; each test loads and starts as it needs.
class SelSchemaTest : public SelectionTest {};

TEST_F(SelSchemaTest, TheModuleStartMakesTheSchemaAtItsFixedIds) {
  load("part 1\n");
  start();
  // After start, the schema has version 0 and three classes at their fixed ids, each with
  // SEL_CLASS_PROPERTY and OM_tagged_object as parent. They hold 15, 3 and 2 attributes.
  const SEL_om_id_t schema = OM_ask_schema("SEL");
  ASSERT_NE(schema, OM_NULL_ID);
  EXPECT_EQ(OM_ask_schema_version(schema), 0);
  EXPECT_EQ(OM_ask_class_count(schema), 3);
  EXPECT_EQ(SEL_module_root_c, SEL_MODULE_ROOT_ID);
  EXPECT_EQ(SEL_om_selection_list_c, SEL_OM_SELECTION_LIST_ID);
  EXPECT_EQ(SEL_om_selected_object_c, SEL_OM_SELECTED_OBJECT_ID);
  for (SEL_om_id_t c : {SEL_module_root_c, SEL_om_selection_list_c, SEL_om_selected_object_c}) {
    EXPECT_EQ(OM_ask_class_property(c), SEL_CLASS_PROPERTY);
    EXPECT_EQ(OM_ask_class_parent(c), OM_special_lookup_class("OM_tagged_object"));
  }
  EXPECT_EQ(OM_ask_attribute_count(SEL_om_selected_object_c), 15);
  EXPECT_EQ(OM_ask_attribute_count(SEL_om_selection_list_c), 3);
  EXPECT_EQ(OM_ask_attribute_count(SEL_module_root_c), 2);
  EXPECT_EQ(OM_ask_class_descriptor(SEL_om_selection_list_c),
            OM_special_lookup_class("OM_tagged_object"));
  EXPECT_EQ(OM_ask_class_descriptor(SEL_om_selected_object_c), SEL_om_selected_object_c);

  // Each row gives the attribute id, its expected fixed value, kind, array size, target class and
  // flags. A failure prints the fixed value in hex.
  struct attribute_case_s {
    SEL_om_id_t id;
    SEL_om_id_t fixed;
    int kind;
    int array_size;
    SEL_om_id_t target;
    int flags;
  } cases[] = {
      {ATT_om_persistent_list__SEL7097, 0x80000003u, 4, 0, SEL_OM_SELECTION_LIST_ID, 1},
      {ATT_last_selected_obje__SEL7538, 0x80000007u, 4, 0, SEL_OM_SELECTED_OBJECT_ID, 1},
      {ATT_selection_list__SEL4977, 0x80000008u, 4, 0, SEL_OM_SELECTION_LIST_ID, 1},
      {ATT_disp_obj__SEL5010, 0x8000000Bu, 9, 0, 0, 0},
      {ATT_abspoint__SEL1234, 0x80000013u, 6, 3, 0, 1},
      {ATT_tool_data__SEL5933, 0x80000016u, 15, 0, 0, 1},
  };
  for (const attribute_case_s &c : cases) {
    OM_attribute_info_s info{};
    ASSERT_TRUE(OM_ask_attribute_p(c.id, &info)) << std::hex << c.fixed;
    EXPECT_EQ(c.id, c.fixed);
    EXPECT_EQ(info.kind, c.kind) << std::hex << c.fixed;
    EXPECT_EQ(info.array_size, c.array_size) << std::hex << c.fixed;
    EXPECT_EQ(info.target_class, c.target) << std::hex << c.fixed;
    EXPECT_EQ(info.flags, c.flags) << std::hex << c.fixed;
  }
  // The display attribute's properties are checked on their own; it is the only row with flags 0.
  OM_attribute_info_s disp{};
  OM_ask_attribute_p(ATT_disp_obj__SEL5010, &disp);
  EXPECT_EQ(disp.properties, 0x404001u);
  EXPECT_NE(ATT_tag__SEL7286, OM_NULL_ID) << "the tagged object's own attributes are bound";
  EXPECT_EQ(ATT_tag__SEL7286, OM_special_lookup_attribute(SEL_module_root_c, "tag"));
}

TEST_F(SelSchemaTest, AFinishedSchemaIsLeftAloneAndAHalfMadeOneIsCompleted) {
  // A second init returns the same schema unchanged.
  const SEL_om_id_t first = SEL_init_schema();
  EXPECT_EQ(SEL_init_schema(), first) << "nothing is made twice";
  EXPECT_EQ(OM_ask_class_count(first), 3);
  EXPECT_EQ(OM_ask_attribute_count(SEL_om_selected_object_c), 15);

  // After the schemas are reset, booting makes the classes only. Init then adds the missing
  // attributes, binding the retained-list attribute to its fixed id.
  OM__reset_schemas_for_tests();
  const SEL_om_id_t booted = SEL_boot_schema();
  EXPECT_EQ(OM_ask_attribute_count(SEL_MODULE_ROOT_ID), 0) << "booting makes only the classes";
  EXPECT_EQ(SEL_init_schema(), booted);
  EXPECT_EQ(ATT_retained_psl__SEL4990, 0x80000004u);
  EXPECT_EQ(OM_ask_attribute_count(SEL_MODULE_ROOT_ID), 2);
}

// The schema outlives a session; what its entries do when their object is
// deleted is set again by the next session's start.
TEST_F(SelSchemaTest, ASessionAfterAResetFindsTheSchemaAndItsEntriesStillFollowDeletions) {
  // Each pass resets the session and starts again. Both passes must see the deletion of 10 shrink
  // the kept copy to 11 alone. SEL_ask_om_list_tags returns the number of tags it wrote.
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    kvui_test_reset_session();
    load("part 1\nobject 10 type=3\nobject 11 type=3\n");
    start();
    SEL_om_selection_list_s *list = SEL_create_om_selection_list();
    for (tag_t tag : {10u, 11u}) {
      SEL_selected_object_s object{};
      object.eid = tag;
      object.type = 3;
      SEL_add_to_om_list(&object, list);
    }
    ASSERT_TRUE(MODEL_delete_object(10));
    std::vector<unsigned> tags(2, 0);
    EXPECT_EQ(SEL_ask_om_list_tags(list, tags.data(), 2), 1);
    EXPECT_EQ(tags[0], 11u);
    EXPECT_EQ(SEL_ask_om_list_count(list), 1);
    SEL_delete_om_selection_list(list);
  }
  // The schema is still registered after both sessions.
  EXPECT_NE(OM_ask_schema("SEL"), OM_NULL_ID);
}

} // namespace
