// The attribute search of a full filter, over objects carrying attributes.
#include "basesvc/memory/sm.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"

namespace {

// Object 10 carries one attribute of each kind. Object 11 carries only mass 40 and maker "zed".
// Object 12 carries none, so it passes only criteria that ask for nothing.
constexpr const char *ATTR_SEARCH_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120 attr=int:mass:12 attr=real:length:2.5 attr=string:maker:acme attr=date:made:20260101,1200 attr=user:checked
object 11 type=3 box=1:300,100,400,120 attr=int:mass:40 attr=string:maker:zed
object 12 type=3 box=1:500,100,600,120
)";

// SetUp creates one search record per test. TearDown hands it to a zeroed full filter for
// SEL_terminate_selection, which must null the pointer. A test that gives the record away sets
// record_ to nullptr first.
class SelAttrSearchTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(ATTR_SEARCH_MODEL);
    record_ = SEL__create_attr_search();
  }
  void TearDown() override {
    SEL_full_filter_s owner{};
    owner.attributes = record_;
    SEL_terminate_selection(&owner);
    EXPECT_EQ(owner.attributes, nullptr);
    SelectionTest::TearDown();
  }
  // Runs each of the three objects through the search and keeps those whose pass flag comes back
  // true.
  std::vector<tag_t> passing() {
    std::vector<tag_t> out;
    for (tag_t t : {10u, 11u, 12u}) {
      bool pass = false;
      SEL__attr_search_link_list(t, &pass, record_);
      if (pass)
        out.push_back(t);
    }
    return out;
  }
  SEL_attribute_s *record_ = nullptr;
};

// Each case holds a single criterion. For "string range", "acme" sorts before "b" and so fails,
// while "zed" lies between "b" and "zz". For "real", 2.5 passes because the low bound counts. For
// "date", equal bounds still pass 10.
TEST_F(SelAttrSearchTest, EachKindNarrowsWhatPasses) {
  EXPECT_EQ(passing(), (std::vector<tag_t>{10, 11, 12})) << "an empty record passes everything";
  bool pass = false;
  SEL__attr_search_link_list(12, &pass, nullptr);
  EXPECT_TRUE(pass) << "no record at all";

  struct case_s {
    const char *what;
    void (*add)(SEL_attribute_s *);
    std::vector<tag_t> passing;
  } cases[] = {
      {"int in range", [](SEL_attribute_s *r) { SEL__add_int_attr(r, "mass", 10, 20); }, {10}},
      {"int bounds zero: any object with int attributes",
       [](SEL_attribute_s *r) { SEL__add_int_attr(r, "other", 0, 0); }, {10, 11}},
      {"real", [](SEL_attribute_s *r) { SEL__add_real_attr(r, "length", 2.5, 3.0); }, {10}},
      {"date inclusive",
       [](SEL_attribute_s *r) {
         const int low[2] = {20260101, 1200}, high[2] = {20260101, 1200};
         SEL__add_date_attr(r, "made", low, high);
       },
       {10}},
      {"exists", [](SEL_attribute_s *r) { SEL__add_exists_attr(r, "maker"); }, {10, 11}},
      {"string range", [](SEL_attribute_s *r) { SEL__add_string_attr(r, "maker", "b", "zz"); },
       {11}},
      {"string of any value", [](SEL_attribute_s *r) { SEL__add_string_attr(r, "maker", nullptr, nullptr); },
       {10, 11}},
      {"user", [](SEL_attribute_s *r) { SEL__add_user_attr(r, "checked"); }, {10}},
  };
  // The lists are freed before each case, so only that case's criterion is in the record.
  for (const case_s &c : cases) {
    SEL_free_attr_search_lists(record_);
    c.add(record_);
    EXPECT_EQ(passing(), c.passing) << c.what;
  }
  // Mass 10..50 passes both 10 (12) and 11 (40), but only 10 is checked, so only 10 passes both
  // criteria.
  SEL_free_attr_search_lists(record_);
  SEL__add_int_attr(record_, "mass", 10, 50);
  SEL__add_user_attr(record_, "checked");
  EXPECT_EQ(passing(), (std::vector<tag_t>{10})) << "every kind must pass";
}

// The context takes type 3 only and mass 30..50. Object 10 (mass 12) is refused and 11 (mass 40)
// is accepted. Resetting the defaults gives up the record.
TEST_F(SelAttrSearchTest, APickTakesOnlyObjectsCarryingTheAttributes) {
  // Allocated with SM_calloc_persistent, so it is freed with SM_free.
  auto *context = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
  SEL_set_defaults(context, 1u << SELECT_SINGLE, 0, nullptr, nullptr, nullptr);
  const int curves[] = {3};
  SEL_enable_rm_types(&context->filter, 1, curves);
  context->view = 1;
  SEL__add_int_attr(record_, "mass", 30, 50);
  context->full_filter.attributes = record_;
  record_ = nullptr; // the context's full filter owns it now
  EXPECT_EQ(SEL__test_candidate(10, context, 0, nullptr, nullptr), 0);
  EXPECT_EQ(SEL__test_candidate(11, context, 0, nullptr, nullptr), 1);
  SEL_set_defaults(context, 0, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(context->full_filter.attributes, nullptr) << "given up with the old defaults";
  SM_free(context);
}

} // namespace
