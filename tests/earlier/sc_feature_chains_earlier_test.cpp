// In the earlier release chain discovery asks a curve's feature for the
// curves chaining with it, keeps those the chain's filter takes whether or
// not a view shows them, and traces the chain it returns.
#include <gtest/gtest.h>

#include <set>

#include "../seli_model/sel_fixture.h"
#include "basesvc/errors/debug.h"
#include "basesvc/memory/sm.h"
#include <kvui/sel_intent.h>
#include <kvui/sel_intent_sections.h>

namespace {

class ScFeatureChainsEarlierTest : public SelectionTest {
protected:
  // Curve feature 600 made 501 to 504: 501 and 502 (blanked) run on
  // along x, 503 turns up at 502's end, 504 lies apart.
  void SetUp() override {
    SelectionTest::SetUp();
    load("part 1\nview 1 -100 -100 100 100 work\n"
         "object 501 type=3 line=0,0,0,10,0,0 box3=0,0,0,10,0,0 box=1:0,0,10,0\n"
         "object 502 type=3 line=10,0,0,20,0,0 blank\n"
         "object 503 type=3 line=20,0,0,20,10,0 box3=20,0,0,20,10,0 box=1:20,0,20,10\n"
         "object 504 type=3 line=30,5,0,40,5,0 box3=30,5,0,40,5,0 box=1:30,5,40,5\n"
         "object 600 type=205\nfrec 600 type=3 curve\nfeatcurves 600 501 502 503 504\n");
    start();
  }

  static std::set<tag_t> chain_from(tag_t seed, UI_SC_chain_filter_fn_t filter = nullptr, void *data = nullptr) {
    int count = 0, n_rules = 0;
    tag_t *entities = nullptr;
    std::uint8_t closed = 0;
    UI_SC_chain_rule_s *rules = nullptr;
    EXPECT_EQ(UI_SC_discover_chains(seed, UI_SC_CHAIN_CONNECTED, true, 0.01, 5, filter, data, &count, &entities,
                                    &closed, &n_rules, &rules),
              0);
    std::set<tag_t> members(entities, entities + count);
    SM_free(entities);
    UI_SC_free_chain_rules(n_rules, rules);
    return members;
  }
};

TEST_F(ScFeatureChainsEarlierTest, TheFeatureGivesItsChainWhatAViewShowsOrNot) {
  DEBUG_set_enabled("UI_SC_discover_chains", true);
  EXPECT_EQ(chain_from(501), (std::set<tag_t>{501, 502, 503}));
  DEBUG_set_enabled("UI_SC_discover_chains", false);
  EXPECT_TRUE(logged("Curves in chain\n    501\n")) << "the chain is traced, a curve a line";

  auto refuse_503 = [](tag_t candidate, void *) { return candidate != 503; };
  EXPECT_EQ(chain_from(501, refuse_503), (std::set<tag_t>{501, 502})) << "the chain's filter thins it";
}

} // namespace
