// The model file: what a sound file gives, and that a bad one is refused
// whole with the line and the reason, leaving the model as it was.
#include "basesvc/memory/om.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <random>
#include <filesystem>
#include <string>
#include <vector>
#include "sel_fixture.h"

namespace {

// Adds nothing to SelectionTest; its load() is what puts each model in place here.
class ModelFileTest : public SelectionTest {};

// Object 3's box=1:1,2,3,4 puts it in view 1 with the box 1,2,3,4, whose third number is 3. Object
// 4 has no box. Object 5 is an occurrence of 4 through part occurrence 8, and 8's parent is 9.
TEST_F(ModelFileTest, ASoundFileAnswersFromItsData) {
  load(R"(# comment
part 1
part 2
view 1 0 0 100 100 work
rootocc 9
object 9 type=63 shows=1
object 8 type=63 shows=2 parent=9
object 3 type=3 layer=7 colour=4 font=2 width=1 name=edge box=1:1,2,3,4
object 4 type=3 part=2 group=6
object 5 type=3 proto=4 partocc=8
object 6 type=15
)");
  EXPECT_EQ(PART_ask_num_parts(), 2);
  EXPECT_EQ(PART_ask_root_part(), 1u);
  EXPECT_EQ(PART_ask_work_part(), 1u);
  MODEL_display_attributes_s a{};
  ASSERT_TRUE(ES_ask_display_attributes(3, &a));
  EXPECT_EQ(a.layer, 7);
  EXPECT_EQ(a.colour, 4);
  EXPECT_STREQ(ES_read_entity_name(3), "edge");
  double box[4];
  ASSERT_TRUE(DSS_IIF_lookup_box(1, 3, box));
  EXPECT_EQ(box[2], 3.0);
  EXPECT_FALSE(DSS_IIF_lookup_box(1, 4, box));
  EXPECT_TRUE(OCC_is_occurrence(5));
  EXPECT_EQ(OCC_ask_prototype(5), 4u);
  // Object 5 names no part of its own, and the answer 2 is the part of its prototype 4.
  EXPECT_EQ(PART_ask_part_of_object(5), 2u);
  EXPECT_TRUE(OCC_is_below(5, 9));
  EXPECT_EQ(GROUP_ask_first_owning_group(4), 6u);
}

// Each case must answer 1 with exactly its reason while the loaded model, holding object 7, stays.
// Reasons starting "line N:" come from reading a line. Reasons starting "object N:", or naming no
// line, come from checks on the whole file, so an object may refer to one given after it.
TEST_F(ModelFileTest, BadFilesAreRefusedWholeWithTheirReason) {
  load("part 1\nobject 7 type=3\n");
  // One malformed file and the exact error text its load must give.
  struct case_s {
    const char *text;
    const char *reason;
  } cases[] = {
      {"part 1\nobject 0 type=3\n", "line 2: an object needs a tag above 0"},
      {"part 1\nobject 520093696 type=3\n", "line 2: tag 520093696 is not below 520093696"},
      {"part 536870913\n", "line 1: tag 536870913 is not below 520093696"},
      {"part 1\nobject 2 type=3\nobject 2 type=5\n", "line 3: tag 2 is given twice"},
      {"part 1\nobject 2 type=400\n", "line 2: bad value in \"type=400\""},
      {"part 1\nobject 2 type=3 colour=x\n", "line 2: bad value in \"colour=x\""},
      {"part 1\nobject 2 type=3 hue=round\n", "line 2: unknown key \"hue\""},
      {"part 1\nobject 2 type=3 box=1:5,5,1,1\n", "line 2: bad value in \"box=1:5,5,1,1\""},
      {"part 1\nobject 2 type=5 arc=8,1.14,400,300,0,1\n", "line 2: bad value in \"arc=8,1.14,400,300,0,1\""},
      {"part 1\nobject 2 type=3 group=77\n", "object 2: no object 77"},
      {"part 1\nobject 2 type=3 group=3 group=77\nobject 3 type=15\n", "object 2: no object 77"},
      {"part 1\nobject 2 type=3 group=3 group=3\nobject 3 type=15\n",
       "line 2: bad value in \"group=3\""},
      {"part 1\nobject 2 type=15 group=3 group=2\nobject 3 type=15\n", "object 2 refers to itself"},
      {"object 2 type=3\n", "objects are given but no part"},
      {"part 1\nview 1 0 0 0 10\n", "line 2: a view's bounds must be xmin ymin xmax ymax"},
      {"part 1\nobject 2 type=63 shows=1 parent=3\nobject 3 type=63 shows=1 parent=2\n",
       "object 2: its parents form a loop"},
      {"part 1\nshape 2\n", "line 2: unknown statement \"shape\""},
      {"part 1\nobject 2 type=3 feature=3\nobject 3 type=3\n", "object 2: object 3 is no feature"},
      {"part 1\nobject 2 type=3 section=3\nobject 3 type=205\n",
       "object 2: object 3 is no section line"},
      {"part 1\nobject 2 type=205 fkind=4\n", "line 2: bad value in \"fkind=4\""},
      {"part 1\nobject 2 type=3 routing=0\n", "line 2: bad value in \"routing=0\""},
      {"part 1\nobject 2 type=3 box3=1,2,3\n", "line 2: bad value in \"box3=1,2,3\""},
      {"part 1\nobject 2 type=3 box3=0,0,5,1,1,1\n", "line 2: bad value in \"box3=0,0,5,1,1,1\""},
      {"part 1\nobject 2 type=31 subtype=10 face=9\n", "object 2: no object 9"},
      {"part 1\nobject 2 type=70 thread=2\n", "object 2 refers to itself"},
      {"part 1\nobject 2 type=3 pmiwith=3\nobject 3 type=3\n",
       "object 2: only product information (type 25, 26 or 158) is inherited or tied"},
      {"part 1\nobject 2 type=25 pmiwith=9\n", "object 2: no object 9"},
      {"part 1\nobject 2 type=158 inherited=3\nobject 3 type=3\n",
       "object 2: object 3 is no other product information"},
      {"part 1\nobject 2 type=26 inherited=2\n", "object 2: object 2 is no other product information"},
      {"part 1\nobject 2 type=149 applied=x\n", "line 2: bad value in \"applied=x\""},
      {"part 1\nwcs 2\n", "line 2: \"wcs\" needs a tag, an origin and may have two axes"},
      {"part 1\nwcs 2 1,2\n", "line 2: bad origin \"1,2\""},
      {"part 1\nwcs 2 1,2,inf\n", "line 2: bad origin \"1,2,inf\""},
      {"part 1\nwcs 2 0,0,0 1,0,0,1,0,0\n",
       "line 2: the axes of the work coordinate system are not unit length and at right angles"},
      {"part 1\nwcs 2 0,0,0\nwcs 2 0,0,0\n", "line 3: the work coordinate system is given twice"},
      {"part 1\nobject 2 type=3\nwcs 2 0,0,0\n",
       "the work coordinate system 2 is no display object (type 149)"},
      {"part 1\nwcs 9 0,0,0\n", "the work coordinate system 9 is no display object (type 149)"},
  };
  // The model holding object 7 is in place before every case, because each refusal must leave it
  // untouched.
  for (const case_s &c : cases) {
    std::string error;
    EXPECT_EQ(MODEL_load_text(c.text, &error), 1) << c.text;
    EXPECT_EQ(error, c.reason) << c.text;
    EXPECT_EQ(MODEL_ask_object_count(), 1) << "the model in place stays";
  }
  std::string error;
  // The reason for an unreadable file ends with the system's own text for the failure.
  EXPECT_EQ(MODEL_load_file("/nonexistent/model.kvm", &error), 1);
  EXPECT_EQ(error, "File /nonexistent/model.kvm could not be read: No such file or directory");
  // A directory is no model file: refused, not read as an empty model.
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "model_dir.kvm";
  std::filesystem::create_directories(dir);
  error.clear();
  EXPECT_EQ(MODEL_load_file(dir.c_str(), &error), 1);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(MODEL_ask_object_count(), 1) << "the model in place stays";
  std::filesystem::remove(dir);
}

// The work coordinate system is a display object picked only while made
// selectable; its origin and axes become the session's WCS.
TEST_F(ModelFileTest, TheWorkCoordinateSystemIsADisplayObjectOfTheFile) {
  // wcs 90 gives origin 5,6,7 with x axis 0,1,0 and y axis -1,0,0. Object 70's applied=1024 is
  // carried as the applied attributes asked below.
  load("part 1\nobject 70 type=149 handle applied=1024\nobject 71 type=149\n"
       "object 90 type=149\nwcs 90 5,6,7 0,1,0,-1,0,0\n");
  EXPECT_EQ(WCS_ask_display_object(), 90u);
  double origin[3];
  WCS_ask_origin(origin);
  EXPECT_EQ(std::vector<double>(origin, origin + 3), (std::vector<double>{5, 6, 7}));
  const ACOM_s *acom = ACOM_ask_record();
  // The third row is the cross product of the two given axes: (0,1,0) × (-1,0,0) = (0,0,1).
  EXPECT_EQ(std::vector<double>(acom->wcs_matrix, acom->wcs_matrix + 9),
            (std::vector<double>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
  EXPECT_FALSE(DISP_OBJ_is_selectable(90));
  // WCS_set_selectable answers the state from before the call: false on the first call, then true
  // on the second.
  EXPECT_FALSE(WCS_set_selectable(true));
  EXPECT_TRUE(DISP_OBJ_is_selectable(90));
  EXPECT_TRUE(WCS_set_selectable(false));
  // Object 71 is no work coordinate system, so it is selectable without being made so.
  EXPECT_TRUE(DISP_OBJ_is_selectable(71));
  EXPECT_TRUE(DISP_OBJ_ask_applied_object_attr(70, DISP_OBJ_ATTR_APPLIED_DESELECTABLE));
  EXPECT_FALSE(DISP_OBJ_ask_applied_object_attr(71, DISP_OBJ_ATTR_APPLIED_DESELECTABLE));
  // A file with no wcs line leaves no display object for the work coordinate system.
  load("part 1\n");
  EXPECT_EQ(WCS_ask_display_object(), 0u);
}

// Appends each tag to the vector behind data. Answering false lets the walk go on, and the tests
// expect every tag.
bool note_tag(MODEL_tag_t tag, void *data) {
  static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(tag);
  return false;
}

// Gathers the tags of part 1's objects of one type in the order the walk gives them.
std::vector<MODEL_tag_t> tags_of_type(int type) {
  std::vector<MODEL_tag_t> seen;
  ES_cycle_entities_by_type(1, type, note_tag, &seen);
  return seen;
}

// Objects are walked in tag order whatever order the file gives them in,
// and an object added to a model in use takes its place in that order.
TEST_F(ModelFileTest, ObjectsAreWalkedInTagOrderHoweverTheyCame) {
  // Object 20 names group 40 before 40 is given, and the file gives the tags out of order.
  load("part 1\nobject 30 type=3\nobject 10 type=3\nobject 20 type=3 group=40\nobject 40 type=15\n");
  EXPECT_EQ(tags_of_type(3), (std::vector<MODEL_tag_t>{10, 20, 30}));
  EXPECT_EQ(GROUP_ask_first_owning_group(20), 40u);
  std::string error;
  ASSERT_TRUE(MODEL_add_object_line("15 type=3", &error)) << error;
  ASSERT_TRUE(MODEL_add_object_line("50 type=3", &error)) << error;
  // A second object with tag 15 is refused.
  EXPECT_FALSE(MODEL_add_object_line("15 type=3", &error));
  EXPECT_EQ(tags_of_type(3), (std::vector<MODEL_tag_t>{10, 15, 20, 30, 50}));
  EXPECT_EQ(GROUP_ask_first_owning_group(20), 40u) << "found by tag after the insert";
  // Four objects came from the file and two were added.
  EXPECT_EQ(MODEL_ask_object_count(), 6);
}

// An object given several groups belongs to each: each group walks it,
// and the object knows its groups, the first first, until it is deleted.
TEST_F(ModelFileTest, AnObjectBelongsToEveryGroupItIsGiven) {
  // The groups come back in the order the file names them, 8 then 6, not in tag order.
  load("part 1\nobject 8 type=15\nobject 6 type=15\nobject 4 type=3 group=8 group=6\n"
       "object 5 type=3 group=6\n");
  std::vector<MODEL_tag_t> groups;
  GROUP_loop_over_owning_groups(4, note_tag, &groups);
  EXPECT_EQ(groups, (std::vector<MODEL_tag_t>{8, 6}));
  EXPECT_EQ(GROUP_ask_first_owning_group(4), 8u);
  for (MODEL_tag_t group : {6u, 8u}) {
    std::vector<MODEL_tag_t> members;
    ES_loop_over_group(group, note_tag, &members);
    EXPECT_NE(std::find(members.begin(), members.end(), 4u), members.end()) << group;
  }
  // Deleting object 4 takes it out of group 6's members and empties its own list of groups.
  ASSERT_TRUE(MODEL_delete_object(4));
  std::vector<MODEL_tag_t> left;
  ES_loop_over_group(6, note_tag, &left);
  EXPECT_EQ(left, std::vector<MODEL_tag_t>{5});
  groups.clear();
  GROUP_loop_over_owning_groups(4, note_tag, &groups);
  EXPECT_TRUE(groups.empty());
}

// Objects added to and deleted from a model in use, and boxes shown in and
// taken out of views, leave every other object found with its own type and
// boxes: objects shown in more views than most, and objects whose tags lie
// far beyond the others or are read before the tags below them.
TEST_F(ModelFileTest, ObjectsAddedAndDeletedInUseLeaveEveryAnswerRight) {
  // What a live object must answer: its type, its subtype and its box in each view it is shown in.
  struct expected_s {
    int type = 0, subtype = 0;
    std::map<int, std::array<double, 4>> boxes;
  };
  constexpr int VIEWS = 3;
  constexpr MODEL_tag_t LAST_SMALL = 1500;
  // universe holds every tag checked at the end. It has tags 1 to 1500, 42 tags from 5000 stepping
  // by 97 (5000 to 8977), and 20 tags from 10000000 stepping by 1009.
  std::vector<MODEL_tag_t> middle, far, universe;
  for (MODEL_tag_t tag = 5000; tag < 9000; tag += 97)
    middle.push_back(tag);
  for (MODEL_tag_t tag = 10000000; far.size() < 20; tag += 1009)
    far.push_back(tag);
  for (MODEL_tag_t tag = 1; tag <= LAST_SMALL; ++tag)
    universe.push_back(tag);
  universe.insert(universe.end(), middle.begin(), middle.end());
  universe.insert(universe.end(), far.begin(), far.end());
  std::map<MODEL_tag_t, expected_s> expected;
  // The fixed seed makes every run draw the same steps.
  std::mt19937 random(11);
  // Draws a type, a subtype and boxes, records them as expected, and answers the object line
  // without its leading "object". View 1 always gets a box and each other view gets one when
  // random() % 3 == 0. Each box is one unit square at x = tag and y = view.
  auto line_of = [&](MODEL_tag_t tag) {
    expected_s e;
    e.type = std::array{2, 3, 5}[random() % 3];
    e.subtype = static_cast<int>(random() % 7);
    std::string line = std::to_string(tag) + " type=" + std::to_string(e.type) + " subtype=" + std::to_string(e.subtype);
    for (int view = 1; view <= VIEWS; ++view)
      if (view == 1 || random() % 3 == 0) {
        const double x = static_cast<double>(tag), y = static_cast<double>(view);
        e.boxes[view] = {x, y, x + 1, y + 1};
        line += " box=" + std::to_string(view) + ":" + std::to_string(x) + "," + std::to_string(y) + "," +
                std::to_string(x + 1) + "," + std::to_string(y + 1);
      }
    expected[tag] = e;
    return line;
  };
  // The file gives all middle tags, then every third small tag, then every other far tag. Tags
  // thus come out of order, and many tags are left free to be added later.
  std::string text = "part 20000000\nview 1 0 0 5000 10\nview 2 0 0 5000 10\nview 3 0 0 5000 10\n";
  for (MODEL_tag_t tag : middle)
    text += "object " + line_of(tag) + "\n";
  for (MODEL_tag_t tag = 3; tag <= LAST_SMALL; tag += 3)
    text += "object " + line_of(tag) + "\n";
  for (std::size_t i = 0; i < far.size(); i += 2)
    text += "object " + line_of(far[i]) + "\n";
  load(text.c_str());

  std::string error;
  // Each step draws a tag, a view and an action. Drawing the view before the action keeps the
  // draws in one fixed order.
  for (int step = 0; step < 800; ++step) {
    const MODEL_tag_t tag = universe[random() % universe.size()];
    const auto held = expected.find(tag);
    const int view = static_cast<int>(random() % VIEWS) + 1;
    switch (random() % 4) {
    // Actions 0 and 1 both toggle, so about half the steps add or delete an object.
    case 0: // add or delete the object
    case 1:
      if (held == expected.end()) {
        ASSERT_TRUE(MODEL_add_object_line(line_of(tag).c_str(), &error)) << error;
      } else {
        ASSERT_TRUE(MODEL_delete_object(tag)) << tag;
        expected.erase(held);
      }
      break;
    case 2: { // show it in a view or move its box there
      const double box[4] = {1.0 * step, 2, 1.0 * step + 3, 4};
      // Setting a box answers true exactly when the object is alive.
      ASSERT_EQ(DSS_IIF_set_box(view, tag, box), held != expected.end()) << tag;
      if (held != expected.end())
        held->second.boxes[view] = {box[0], box[1], box[2], box[3]};
      break;
    }
    default: // take it out of a view
      // Taking a box out answers true only for a live object that has a box in that view.
      ASSERT_EQ(DSS_IIF_delete_from_iif(view, tag), held != expected.end() && held->second.boxes.count(view) != 0)
          << tag;
      if (held != expected.end())
        held->second.boxes.erase(view);
    }
  }
  // A long run of new tags far above the others, each the highest yet:
  // the first of them stay found as the run's count catches up with them.
  for (MODEL_tag_t tag = 20000; tag < 26000; ++tag) {
    ASSERT_TRUE(MODEL_add_object_line(line_of(tag).c_str(), &error)) << error;
    universe.push_back(tag);
  }
  for (MODEL_tag_t tag : universe) {
    const auto held = expected.find(tag);
    ASSERT_EQ(OM_is_object_alive(tag), held != expected.end()) << tag;
    int type = -1, subtype = -1;
    // A dead tag answers 0 for both type and subtype.
    RM_ask_entity_type_and_subtype(tag, &type, &subtype);
    EXPECT_EQ(type, held != expected.end() ? held->second.type : 0) << tag;
    EXPECT_EQ(subtype, held != expected.end() ? held->second.subtype : 0) << tag;
    for (int view = 1; view <= VIEWS; ++view) {
      double box[4] = {};
      const bool shown = held != expected.end() && held->second.boxes.count(view) != 0;
      ASSERT_EQ(DSS_IIF_lookup_box(view, tag, box), shown) << tag << " in view " << view;
      if (shown) {
        EXPECT_EQ((std::array<double, 4>{box[0], box[1], box[2], box[3]}), held->second.boxes.at(view))
            << tag << " in view " << view;
      }
    }
  }
  // The count must match the expected map after all the adds and deletes.
  EXPECT_EQ(MODEL_ask_object_count(), static_cast<int>(expected.size()));
}

// Long chains of parents and owners are checked once each, so a deep
// assembly loads as fast per object as a flat one; a loop at the far end
// of a long chain is still found.
TEST_F(ModelFileTest, LongChainsOfParentsAndOwnersLoadAndTheirLoopsAreFound) {
  // Objects 2 to 50001 form one chain, each naming the tag one below it as parent, or as owner
  // through udo.
  constexpr int DEPTH = 50000;
  constexpr int FIRST = 2; // after the part
  constexpr int LAST = FIRST + DEPTH - 1;
  std::string parents = "part 1\n";
  std::string owners = "part 1\n";
  for (int tag = FIRST; tag <= LAST; ++tag) {
    const std::string up = std::to_string(tag - 1);
    parents += "object " + std::to_string(tag) + " type=63 shows=1" + (tag > FIRST ? " parent=" + up : "") + "\n";
    owners += "object " + std::to_string(tag) + " type=3" + (tag > FIRST ? " udo=" + up : "") + "\n";
  }
  std::string error;
  ASSERT_EQ(MODEL_load_text(parents.c_str(), &error), 0) << error;
  EXPECT_EQ(MODEL_ask_object_count(), DEPTH);
  EXPECT_TRUE(OCC_is_below(LAST, FIRST));
  ASSERT_EQ(MODEL_load_text(owners.c_str(), &error), 0) << error;

  const std::string first = "object " + std::to_string(FIRST) + " type=63 shows=1";
  // Object 2 gets parent 50001, which closes a loop 50000 objects long. The reason names object 2.
  parents.replace(parents.find(first), first.size(), first + " parent=" + std::to_string(LAST));
  EXPECT_EQ(MODEL_load_text(parents.c_str(), &error), 1);
  EXPECT_EQ(error, "object 2: its parents form a loop");
  EXPECT_EQ(MODEL_ask_object_count(), DEPTH) << "the model in place stays";
}

// The user interface's own objects and the model's objects and tag sets
// share one tag space: no tag may name two of them.
TEST_F(ModelFileTest, TheObjectManagersObjectsNeverShareATagWithTheModel) {
  load("part 1\nobject 2 type=3\nobject 3 type=3\n");
  std::vector<OM_tag_t> made;
  // Three objects of the object manager's methodic class are made, and their tags are kept.
  for (int i = 0; i < 3; ++i)
    made.push_back(OM_ask_object_tag(OM_create_object(OM_lookup_class(OM_METHODIC_OBJECT_CLASS))));
  const tag_t set = OM_create_tag_set();
  for (OM_tag_t t : made) {
    // Each such tag is not alive as a model object, differs from the tag set, and cannot be added
    // as a model object.
    EXPECT_FALSE(OM_is_object_alive(t)) << t;
    EXPECT_NE(t, set);
    std::string error;
    EXPECT_FALSE(MODEL_add_object_line((std::to_string(t) + " type=3").c_str(), &error)) << t;
  }
  EXPECT_TRUE(OM_delete_object(set));
}

TEST_F(ModelFileTest, TheExampleModelLoads) {
  std::string error;
  // KVUI_EXAMPLES_DIR is a macro joined with the file name at compile time. The example holds ten
  // objects.
  EXPECT_EQ(MODEL_load_file(KVUI_EXAMPLES_DIR "/selection-model.kvm", &error), 0) << error;
  EXPECT_EQ(MODEL_ask_object_count(), 10);
}

} // namespace
