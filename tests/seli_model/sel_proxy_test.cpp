// Selection proxies: their schemas with fixed ids, what stands for an
// object in a receiving context, and the feature-record proxy.
#include "basesvc/memory/sm.h"
#include "basesvc/memory/om.h"
#include "sel_fixture.h"
#include <kvui/sel_hilite.h>
#include <kvui/sel_proxy.h>
#include <kvui/sel_schema.h>

namespace {

// Part 1 is the work part. A face (10) displays feature 50 of part 1; a
// line (11) of part 2 displays feature 51 of part 2. A light-weight
// occurrence (60) of part 2 holds the line's occurrence (61) and an arc's
// (62). Object 70 is no modelling object.
constexpr const char *PROXY_MODEL = R"(part 1 work
part 2
view 1 0 0 1000 800 work
object 50 type=205
object 51 type=205 part=2
object 10 type=70 subtype=2 form=22 feature=50 box=1:0,0,10,10
object 11 type=3 part=2 feature=51 box=1:20,20,30,30
object 12 type=5 part=2 box=1:40,40,50,50
object 60 type=63 shows=2 lightweight box=1:0,0,100,100
object 61 type=3 proto=11 partocc=60 box=1:20,20,30,30
object 62 type=5 proto=12 partocc=60 box=1:40,40,50,50
object 70 nonrm=112
)";

class SelProxyTest : public SelectionTest {
protected:
  // The receiver allows every standard type plus type 205, so a feature can stand for a picked
  // object. Visibility checks are switched off for it.
  void SetUp() override {
    SelectionTest::SetUp();
    load(PROXY_MODEL);
    start();
    receiver_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(receiver_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    SEL_enable_all_std_types(&receiver_->filter);
    const int feature = 205;
    SEL_enable_rm_types(&receiver_->filter, 1, &feature);
    receiver_->view = 1;
    SEL_suppress_visib_check(receiver_);
  }
  void TearDown() override {
    SEL__free_context_lists(receiver_);
    SM_free(receiver_);
    SelectionTest::TearDown();
  }
  // A fully initialised record for the tag, marked as a single pick.
  static SEL_selected_object_s picked(tag_t tag) {
    SEL_selected_object_s o{};
    SEL_initialize_selected_object_full(&o, tag);
    o.int_flag |= SEL_OBJ_SINGLE_PICK;
    return o;
  }
  // Returns the tags of the records SEL_proxy_inherit hands back; n starts at -1, so a count left
  // untouched runs no loop. It checks that a true answer comes with records and a false one
  // allocates nothing, then frees the array.
  std::vector<tag_t> inherit(SEL_selected_object_s *o, int option = SEL_PROXY_ACCEPT_CLASSES,
                             std::vector<int> classes = {}) {
    int n = -1;
    SEL_selected_object_s *records = nullptr;
    const bool found = SEL_proxy_inherit(o, receiver_, option, static_cast<int>(classes.size()),
                                         classes.data(), &n, &records);
    std::vector<tag_t> out;
    for (int i = 0; i < n; ++i)
      out.push_back(records[i].eid);
    EXPECT_EQ(found, !out.empty());
    EXPECT_EQ(found, records != nullptr) << "nothing is allocated without an answer";
    SM_free(records);
    return out;
  }
  KVUI_selection_s *receiver_ = nullptr;
};

TEST_F(SelProxyTest, BothSchemasKeepTheirClassAndAttributesAtTheSameFixedIds) {
  // Both schemas map the same fixed ids to their own class and attributes, and the record proxy
  // class has PROXY_context as its parent.
  const OM_id_t proxy = OM_ask_schema(SEL_PROXY_SCHEMA);
  const OM_id_t frec = OM_ask_schema(SEL_FREC_PROXY_SCHEMA);
  ASSERT_NE(proxy, OM_NULL_ID);
  ASSERT_NE(frec, OM_NULL_ID);
  EXPECT_EQ(OM_lookup_fixed_id(proxy, SEL_PROXY_CLASS_ID), SEL_PROXY_context_c);
  EXPECT_EQ(OM_lookup_fixed_id(frec, SEL_PROXY_CLASS_ID), SEL_FREC_PROXY_context_c);
  EXPECT_EQ(OM_lookup_fixed_id(proxy, SEL_PROXY_SELECTED_OBJECT_ID), ATT_selected_object__SEL_PROXY);
  EXPECT_EQ(OM_lookup_fixed_id(proxy, SEL_PROXY_SELECTION_CONTEXT_ID), ATT_selection_context__SEL_PROXY);
  EXPECT_EQ(OM_lookup_fixed_id(frec, SEL_PROXY_SELECTED_OBJECT_ID), ATT_selected_object__SEL_FREC_PROXY);
  EXPECT_EQ(OM_ask_class_property(SEL_PROXY_context_c), SEL_CLASS_PROPERTY);
  EXPECT_EQ(OM_ask_class_parent(SEL_FREC_PROXY_context_c), OM_special_lookup_class("PROXY_context"));
  EXPECT_NE(OM_special_lookup_attribute(SEL_PROXY_context_c, "object_eid"), OM_NULL_ID);
  EXPECT_EQ(SEL_module_root_c, SEL_MODULE_ROOT_ID) << "the selection schema keeps its ids";
  // A second start finds the schemas complete.
  EXPECT_EQ(SEL_PROXY_init_schema(), proxy);
  EXPECT_EQ(OM_ask_class_count(proxy), 1);
}

TEST_F(SelProxyTest, ALightweightOccurrenceOffersItsMembersAndAnObjectItsFeature) {
  // The highlit occurrence 60 is replaced by its members 61 and 62, which take over the highlight.
  // Face 10 is replaced by feature 50.
  SEL_selected_object_s occurrence = picked(60);
  SEL_highlight_single(&occurrence);
  EXPECT_EQ(inherit(&occurrence), (std::vector<tag_t>{61, 62}));
  EXPECT_FALSE(ES_is_highlit(60)) << "the replaced object goes dark";
  EXPECT_TRUE(ES_is_highlit(61));
  EXPECT_TRUE(ES_is_highlit(62));

  SEL_selected_object_s face = picked(10);
  EXPECT_EQ(inherit(&face), (std::vector<tag_t>{50}));
  EXPECT_EQ(OM_ask_object_count(SEL_PROXY_context_c), 0) << "every proxy is deleted";
}

TEST_F(SelProxyTest, ClassesAndTheReceiversFilterDecideAndTheReceiverIsLeftAsItWas) {
  SEL_selected_object_s occurrence = picked(60);
  SEL_highlight_single(&occurrence);
  // Accepting only class 5 keeps 62 alone.
  EXPECT_EQ(inherit(&occurrence, SEL_PROXY_ACCEPT_CLASSES, {5}), (std::vector<tag_t>{62}));
  // Lit again because the call before turned the occurrence's highlight off.
  SEL_unhighlight_single(&occurrence);
  SEL_highlight_single(&occurrence);
  EXPECT_EQ(inherit(&occurrence, SEL_PROXY_REJECT_CLASSES, {3, 5}), std::vector<tag_t>{});
  EXPECT_TRUE(ES_is_highlit(60)) << "nothing stood for it";
  EXPECT_EQ(inherit(&occurrence, 7, {3}), std::vector<tag_t>{}) << "an unknown class option";

  // With type 5 disabled in the receiver, only 61 is offered. The gesture and member-selection
  // values set before the call are found unchanged after it.
  const int arc = 5;
  SEL_disable_rm_types(&receiver_->filter, 1, &arc);
  receiver_->g = KVUI_DESELECT_ALL;
  ASSY_set_member_select(0);
  EXPECT_EQ(inherit(&occurrence), (std::vector<tag_t>{61}));
  EXPECT_EQ(receiver_->g, KVUI_DESELECT_ALL) << "the receiver's gesture is put back";
  EXPECT_EQ(ASSY_ask_member_select(), 0) << "and so is member selection";
}

TEST_F(SelProxyTest, NonModellingObjectsHaveNoProxy) {
  SEL_selected_object_s none = picked(70);
  EXPECT_EQ(inherit(&none), std::vector<tag_t>{});
  int n = -1;
  // tags starts pointing at n, so the test can see a refusal overwrite it with nullptr and n with
  // 0.
  tag_t *tags = reinterpret_cast<tag_t *>(&n);
  EXPECT_FALSE(SEL_frec_proxy(&none, SEL_PROXY_ACCEPT_CLASSES, 0, nullptr, &n, &tags));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(tags, nullptr);
}

TEST_F(SelProxyTest, TheFeatureRecordProxyTakesOnlyFeaturesOfTheWorkPart) {
  const int features[] = {205};
  struct row_s {
    tag_t object;
    std::vector<tag_t> expected;
  } rows[] = {{10, {50}}, {11, {}}};
  for (const row_s &row : rows) {
    SEL_selected_object_s o = picked(row.object);
    int n = 0;
    tag_t *tags = nullptr;
    const bool found = SEL_frec_proxy(&o, SEL_PROXY_ACCEPT_CLASSES, 1, features, &n, &tags);
    EXPECT_EQ(std::vector<tag_t>(tags, tags + n), row.expected) << row.object;
    EXPECT_EQ(found, !row.expected.empty());
    SM_free(tags);
  }
  EXPECT_EQ(OM_ask_object_count(SEL_FREC_PROXY_context_c), 0);
}

} // namespace
