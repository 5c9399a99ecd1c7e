// Area selection of solid bodies, their faces and edges: sampled against
// the rectangle under each method, with the midpoints of a triangular
// sheet's sides.
#include "area_fixture.h"
#include "solids_fixture.h"

namespace {

using namespace solids_fixture;
using tags_t = std::vector<tag_t>;

// Body 100 lies inside the rectangle (100,100)-(300,300), body 200 across
// its right side (x 280 to 340).
std::string bodies() {
  return "part 1\nview 1 0 0 1000 800 work\n" + box(100, 120, 120, 0, 50, 50, 50) + box(200, 280, 150, 0, 60, 60, 10);
}

class AreaSolidsTest : public AreaTest {
protected:
  void pieces(std::vector<int> codes) {
    SEL_enable_rm_subtypes(&context_->filter, static_cast<int>(codes.size()), codes.data());
  }
};

TEST_F(AreaSolidsTest, BodiesAreTakenByTheirVerticesUnderEachMethod) {
  begin(bodies().c_str(), {70});
  pieces({71});
  const tags_t expected[] = {{100}, {}, {200}, {100, 200}, {200}};
  for (int r = 0; r <= 4; ++r) {
    clear();
    rectangle(r, 100, 100, 300, 300);
    EXPECT_EQ(selected(), expected[r]) << "rectangle method " << r;
  }
}

TEST_F(AreaSolidsTest, FacesAndEdgesOfABodyAreTestedOneByOne) {
  begin(bodies().c_str(), {70});
  pieces({72});
  rectangle(0, 100, 100, 300, 300);
  EXPECT_EQ(selected(), (tags_t{101, 102, 103, 104, 105, 106, 200 + LEFT}))
      << "the inside body's faces and the crossing body's face that lies inside";
  clear();
  context_->filter = SEL_filter_s{};
  SEL_enable_rm_types(&context_->filter, 1, std::array<int, 1>{70}.data());
  pieces({73});
  rectangle(2, 100, 100, 300, 300);
  EXPECT_EQ(selected(), (tags_t{200 + AB, 200 + CD, 200 + AB_TOP, 200 + CD_TOP})) << "the edges across x = 300";
}

TEST_F(AreaSolidsTest, ATriangularSheetIsFoundByTheMidpointsOfItsSides) {
  // Its corners lie outside a small rectangle round the middle of its long
  // side; the middle lies inside.
  const std::string model = "part 1\nview 1 0 0 1000 800 work\n"
                            "object 300 type=70 subtype=0 box=1:0,0,400,400\n"
                            "object 301 type=70 subtype=2 form=22\n"
                            "object 302 type=70 subtype=3 form=2\nobject 303 type=70 subtype=3 form=2\n"
                            "object 304 type=70 subtype=3 form=2\n"
                            "body 300 sheet\n"
                            "loop 301 300 0,0,0:302 400,0,0:303 0,400,0:304\n";
  begin(model.c_str(), {70});
  pieces({71});
  rectangle(2, 190, 190, 210, 210);
  EXPECT_EQ(selected(), (tags_t{300})) << "crossing: a midpoint in, the corners out";
  clear();
  rectangle(0, 190, 190, 210, 210);
  EXPECT_TRUE(selected().empty());
}

} // namespace
