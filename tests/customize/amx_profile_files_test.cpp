// Profile files: what the writer puts in a file, what the reader takes from
// one, the start-up order of the sources, the user's file at exit, and
// files that cannot be read.
#include <kvui/amx_profiles.h>
#include <kvui/amx_roles.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "session_reset.h"
#include "temp_dir.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

namespace {

// Reads the whole file in binary mode, so the writer's exact bytes can be compared. A file that
// cannot be opened gives an empty string.
std::string read_text(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A profile file of one application's content.
std::string profile_file(const std::string &application, const std::string &content_inside,
                         const std::string &more = "") {
  // Puts content_inside in one edit-mode Content of a Profile named application. more comes after
  // that Profile, still inside the root element.
  return "<VELK_PROFILES><Profile name=\"" + application + "\"><Content mode=\"edit\">" + content_inside +
         "</Content></Profile>" + more + "</VELK_PROFILES>";
}

class ProfileFiles : public CommandTest {
protected:
  // Points KVII_USER_PROFILE_DIR at a user folder inside the temporary directory and creates that
  // folder. AMX_read_profiles and AMX_write_profiles then use user.mtx there.
  void SetUp() override {
    CommandTest::SetUp();
    setenv("KVII_USER_PROFILE_DIR", (dir.path() / "user").c_str(), 1);
    std::filesystem::create_directories(dir.path() / "user");
  }
  std::filesystem::path user_file() const { return dir.path() / "user" / "user.mtx"; }
  static AMX__profile_s *profile(const char *application) { return AMX__find_profile(application); }
  // Returns null when the content is null, so tests can look up an action in a profile that has no
  // content.
  static AMX__action_info_s *info(AMX__content_s *content, const char *name) {
    return content != nullptr ? AMX__find_action_info(content, name, -1) : nullptr;
  }
  // Temporary directory for every file a test writes. write is given paths with subfolders such as
  // menus/a.mtx.
  temp_dir dir;
};

// A profile as the session would have made it, by hand.
void make_modeling_profile() {
  // Builds a profile whose written form must equal MODELING_FILE. A title with & and < tests
  // escaping. Unchanged has no marks and item B has none either, so neither is written. The
  // separator has only a visibility mark. The Quiet popup layout carries nothing and is left out.
  AMX__profile_s *profile = AMX__ask_profile("KV_APP_MODELING");
  profile->custom_content = AMX__new_content(AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
  AMX__action_info_s *action = AMX__new_action_info(profile->custom_content, "A", AMX_ACTION_BUTTON);
  action->title = "Alpha & <more>";
  action->marks = AMX_ACTION_CHANGED_TITLE;
  action->accelerators.push_back({"Ctrl+A", AMX_ACCEL_APPLICATION, AMX_ORIGIN_CUSTOM});
  AMX__new_action_info(profile->custom_content, "Unchanged", AMX_ACTION_BUTTON);
  AMX__bar_content_s *bar = AMX__new_bar_content(profile->custom_content, "Tools", AMX_LIST_TOOLBAR);
  AMX__item_info_s *item = AMX__new_item_info(bar, "A", AMX_ACTION_BUTTON);
  item->visible = true;
  item->index = 2;
  item->marks = AMX_ITEM_CHANGED_VISIBILITY | AMX_ITEM_CHANGED_INDEX;
  AMX__new_item_info(bar, "B", AMX_ACTION_BUTTON); // no marks: not written
  AMX__item_info_s *separator = AMX__new_item_info(bar, "sep_2", -1);
  separator->separator = true;
  separator->marks = AMX_ITEM_CHANGED_VISIBILITY;
  profile->custom_layout = AMX__new_layout();
  AMX__bar_layout_s *placed = AMX__new_bar_layout(profile->custom_layout, "Tools", AMX_LIST_TOOLBAR);
  placed->info.position = AMX_DOCK_LEFT;
  placed->info.visible = true;
  placed->info.row = 1;
  placed->info.column = 0;
  placed->info.offset = 5;
  placed->info.width = 120;
  AMX__new_bar_layout(profile->custom_layout, "Quiet", AMX_LIST_POPUPMENU); // carries nothing
}

// The writer's expected output uses four spaces per level. The separator is written with type
// separator. FloatInfo carries width 120 with x and y 0 because those were never set.
constexpr const char *MODELING_FILE = R"(<?xml version="1.0" encoding="UTF-8"?>
<VELK_PROFILES>
    <Profile name="KV_APP_MODELING">
        <Content mode="edit">
            <Actions>
                <Action name="A" type="button" title="Alpha &amp; &lt;more&gt;">
                    <Accelerators>
                        <Accel name="Ctrl+A"/>
                    </Accelerators>
                </Action>
            </Actions>
            <ActionLists>
                <ActionList name="Tools" type="toolbar">
                    <ActionItems>
                        <ActionItem name="A" type="button" visibility="1" index="2"/>
                        <ActionItem name="sep_2" type="separator" visibility="0"/>
                    </ActionItems>
                </ActionList>
            </ActionLists>
        </Content>
        <Layout>
            <ActionLists>
                <ActionList name="Tools" type="toolbar">
                    <BarInfo position="left" visibility="1" alwaystextbelow="0">
                        <DockInfo row="1" column="0" offset="5"/>
                        <FloatInfo x="0" y="0" width="120"/>
                    </BarInfo>
                    <ActionItems/>
                </ActionList>
            </ActionLists>
        </Layout>
    </Profile>
</VELK_PROFILES>
)";

// Writes, resets the session, reads the file as custom data and writes again; both files must
// match byte for byte. On reading, the separator gets separator true and type -1, and the
// accelerator's scope comes back as application.
TEST_F(ProfileFiles, TheWriterIndentsFourSpacesPerLevelAndAFileReadBackWritesTheSameBytes) {
  make_modeling_profile();
  const auto first = dir.path() / "first.mtx";
  ASSERT_TRUE(AMX__write_profile_xml(nullptr, first.c_str()));
  EXPECT_EQ(read_text(first), MODELING_FILE);

  kvui_test_reset_session();
  ASSERT_TRUE(AMX__read_profile_xml(nullptr, first.c_str(), AMX_ORIGIN_CUSTOM));
  EXPECT_TRUE(logged("Velk loaded " + first.string() + " file as CUSTOM data\n"));
  AMX__profile_s *read = profile("KV_APP_MODELING");
  ASSERT_NE(read, nullptr);
  ASSERT_NE(info(read->custom_content, "A"), nullptr);
  EXPECT_EQ(info(read->custom_content, "A")->accelerators.at(0).scope, AMX_ACCEL_APPLICATION);
  AMX__item_info_s *separator = AMX__find_item_info(AMX__find_bar_content(read->custom_content, "Tools", -1), "sep_2", -1);
  ASSERT_NE(separator, nullptr);
  EXPECT_TRUE(separator->separator);
  EXPECT_EQ(separator->type, -1);
  const auto second = dir.path() / "second.mtx";
  ASSERT_TRUE(AMX__write_profile_xml(nullptr, second.c_str()));
  EXPECT_EQ(read_text(second), read_text(first));
}

// One ActionItem attribute, with the marks, index and style the item must have after reading.
struct item_case_s {
  const char *attributes;
  std::uint32_t marks;
  int index;
  int style;
};

// Index " 3" with a leading space is read. Trailing text, an empty value, or a number too large
// for an int leaves index -1 and no mark. Style 3 is read; 7 and -1 are refused. Each case reads
// into a reset session so items do not carry over.
TEST_F(ProfileFiles, IntegerAttributesAreReadOnlyWhenTheyAreWholeNumbers) {
  const item_case_s cases[] = {
      {R"(index=" 3")", AMX_ITEM_CHANGED_INDEX, 3, AMX_ITEM_STYLE_DEFAULT},
      {R"(index="3x")", 0, -1, AMX_ITEM_STYLE_DEFAULT},
      {R"(index="")", 0, -1, AMX_ITEM_STYLE_DEFAULT},
      {R"(index="99999999999")", 0, -1, AMX_ITEM_STYLE_DEFAULT},
      {R"(style="3")", AMX_ITEM_CHANGED_STYLE, -1, 3},
      {R"(style="7")", 0, -1, AMX_ITEM_STYLE_DEFAULT},
      {R"(style="-1")", 0, -1, AMX_ITEM_STYLE_DEFAULT},
  };
  for (const item_case_s &c : cases) {
    kvui_test_reset_session();
    const auto file = dir.write("items.mtx", profile_file("APP", std::string(R"(<ActionLists><ActionList name="T" type="toolbar"><ActionItems><ActionItem name="X" type="button" )") + c.attributes + "/></ActionItems></ActionList></ActionLists>"));
    ASSERT_TRUE(AMX__read_profile_xml(nullptr, file.c_str(), AMX_ORIGIN_CUSTOM));
    AMX__item_info_s *item =
        AMX__find_item_info(AMX__find_bar_content(profile("APP")->custom_content, "T", -1), "X", -1);
    ASSERT_NE(item, nullptr) << c.attributes;
    EXPECT_EQ(item->marks, c.marks) << c.attributes;
    EXPECT_EQ(item->index, c.index) << c.attributes;
    EXPECT_EQ(item->style, c.style) << c.attributes;
  }
}

// Skipped: a Profile Content without a mode or in create mode, an Action without a name or with an
// unknown type, and a Profile without a name. In the Repository an empty mode counts as create and
// an unknown mode is skipped. In ActionData, kind 6 and columns "x" are dropped while command and
// showAsMenu are kept.
TEST_F(ProfileFiles, ElementsWithoutANameAKnownTypeOrAFittingModeAreSkippedAndTheRestIsRead) {
  const auto file = dir.write(
      "mixed.mtx",
      R"(<VELK_PROFILES translate="0">
  <Profile name="APP">
    <Content><Actions><Action name="NoMode" type="button" title="x"/></Actions></Content>
    <Content mode="create"><Actions><Action name="Create" type="button" title="x"/></Actions></Content>
    <Content mode="edit"><Actions>
      <Action type="button" title="no name"/>
      <Action name="Odd" type="spaceship" title="x"/>
      <Action name="Cmd" type="usrcmd"><ActionData command="ls -l" type="6"/></Action>
      <Action name="Drop" type="substdropdown"><ActionData showAsMenu="1" columns="x"/></Action>
    </Actions></Content>
  </Profile>
  <Profile><Content mode="edit"><Actions><Action name="Nameless" type="button" title="x"/></Actions></Content></Profile>
  <Repository>
    <Content mode=""><ActionLists><ActionList name="MyBar" type="toolbar"/></ActionLists></Content>
    <Content mode="other"><ActionLists><ActionList name="Other" type="toolbar"/></ActionLists></Content>
    <Content mode="edit"><Actions><Action name="Edited" type="button" image="pic"/></Actions></Content>
  </Repository>
</VELK_PROFILES>)");
  ASSERT_TRUE(AMX__read_profile_xml(nullptr, file.c_str(), AMX_ORIGIN_CUSTOM));
  AMX__content_s *content = profile("APP")->custom_content;
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(info(content, "NoMode"), nullptr);
  EXPECT_EQ(info(content, "Create"), nullptr);
  EXPECT_EQ(info(content, "Odd"), nullptr);
  // Only Cmd and Drop are left in the edit content.
  EXPECT_EQ(content->actions.size(), 2u);
  AMX__action_info_s *command = info(content, "Cmd");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->usrcmd->command, "ls -l");
  EXPECT_EQ(command->usrcmd->marks, AMX_USRCMD_CHANGED_COMMAND) << "kind 6 is outside -1..5";
  EXPECT_EQ(command->marks, AMX_ACTION_CHANGED_PARAMS);
  AMX__action_info_s *drop = info(content, "Drop");
  EXPECT_TRUE(drop->dropdown->show_as_menu);
  EXPECT_EQ(drop->dropdown->marks, AMX_DROPDOWN_CHANGED_SHOW_AS_MENU);
  EXPECT_EQ(AMX__find_profile(""), nullptr);
  AMX__content_s *create = AMX__ask_repository_content(AMX_REPOSITORY_CUSTOM_CREATE);
  EXPECT_NE(AMX__find_bar_content(create, "MyBar", AMX_LIST_TOOLBAR), nullptr) << "an empty mode is create";
  EXPECT_EQ(AMX__find_bar_content(create, "Other", -1), nullptr);
  EXPECT_EQ(*info(AMX__ask_repository_content(AMX_REPOSITORY_CUSTOM_EDIT), "Edited")->image, "pic");
}

struct applications_case_s {
  const char *first;
  const char *second;
  const char *merged; // null: no value
};

// The same bar is read from two files. Two lists merge into their union, here A,B,C. An empty list
// on either side gives an empty list. When one side gives no attribute, the other is kept as
// written, trailing comma included.
TEST_F(ProfileFiles, ApplicationListsOfABarReadTwiceAreMerged) {
  const applications_case_s cases[] = {
      {"A,C", "B,A", "A,B,C"},
      {"", "B,A", ""},
      {"A,C", "", ""},
      {nullptr, "B,A,", "B,A,"},
      {"C,B,", nullptr, "C,B,"},
  };
  for (const applications_case_s &c : cases) {
    kvui_test_reset_session();
    for (const char *applications : {c.first, c.second}) {
      const std::string attribute =
          applications != nullptr ? std::string(" applications=\"") + applications + "\"" : "";
      const auto file = dir.write("bars.mtx", "<VELK_PROFILES><Repository><Content mode=\"create\"><ActionLists><ActionList name=\"B\" type=\"toolbar\"" + attribute + "/></ActionLists></Content></Repository></VELK_PROFILES>");
      ASSERT_TRUE(AMX__read_profile_xml(nullptr, file.c_str(), AMX_ORIGIN_CUSTOM));
    }
    AMX__bar_content_s *bar =
        AMX__find_bar_content(AMX__ask_repository_content(AMX_REPOSITORY_CUSTOM_CREATE), "B", -1);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->applications.has_value());
    EXPECT_EQ(*bar->applications, c.merged) << (c.first ? c.first : "none") << " + " << (c.second ? c.second : "none");
  }
}

// Reading the file a second time adds no key the info already holds. The Accel with an empty name
// is never added, which leaves Ctrl+A and F5.
TEST_F(ProfileFiles, AFileReadTwiceAddsNoKeyTheInfoAlreadyHolds) {
  const auto file = dir.write(
      "keys.mtx",
      profile_file("APP", R"(<Actions><Action name="A" type="button"><Accelerators><Accel name="Ctrl+A"/><Accel name=""/><Accel name="F5"/></Accelerators></Action></Actions>)"));
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(AMX__read_profile_xml(nullptr, file.c_str(), AMX_ORIGIN_CUSTOM));
  const auto &keys = info(profile("APP")->custom_content, "A")->accelerators;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].text, "Ctrl+A");
  EXPECT_EQ(keys[1].text, "F5");
}

// The user's file may hold keys no keyboard has (a modifier alone, "+", a
// function key past F24): each is refused with a log line, and the rest of
// the file is read.
TEST_F(ProfileFiles, AKeyNoKeyboardHasIsRefusedAndTheRestOfTheFileIsRead) {
  dir.write("user/user.mtx",
            profile_file("APP", R"(<Actions><Action name="A" type="button" title="kept"><Accelerators>)"
                                R"(<Accel name="Ctrl+"/><Accel name="+"/><Accel name="Ctrl+Alt+Shift+F99"/>)"
                                R"(<Accel name="Shift+Ctrl+A"/><Accel name="Ctrl+Num"/>)"
                                R"(<Accel name="Ctrl+Alt+Shift+F24"/><Accel name="Num 7"/><Accel name="Left Arrow"/>)"
                                R"(</Accelerators></Action><Action name="B" type="button" title="after"/></Actions>)"));
  // Reads the user's file from the folder set in SetUp. The refused keys each get a log line, and
  // A's title and the later action B are still read.
  AMX_read_profiles();
  const AMX__action_info_s *a = info(profile("APP")->custom_content, "A");
  ASSERT_NE(a, nullptr);
  std::vector<std::string> texts;
  for (const AMX__accel_s &key : a->accelerators)
    texts.push_back(key.text);
  // Kept: F24 with all three modifiers, "Num 7" and "Left Arrow".
  EXPECT_EQ(texts, (std::vector<std::string>{"Ctrl+Alt+Shift+F24", "Num 7", "Left Arrow"}));
  EXPECT_EQ(*a->title, "kept");
  EXPECT_EQ(*info(profile("APP")->custom_content, "B")->title, "after");
  for (const char *refused : {"Ctrl+", "+", "Ctrl+Alt+Shift+F99", "Shift+Ctrl+A", "Ctrl+Num"})
    EXPECT_TRUE(logged(std::string("Velk ignored accelerator \"") + refused + "\" of A in " + user_file().string() +
                       ": no keyboard has that key\n"))
        << refused;
}

TEST_F(ProfileFiles, AFileThatCannotBeParsedChangesNothingAndTheLogNamesFileAndLine) {
  // A good file sets A's title to "kept" first, so the check shows a failed read leaves the data
  // already loaded.
  const auto good = dir.write("good.mtx", profile_file("APP", R"(<Actions><Action name="A" type="button" title="kept"/></Actions>)"));
  ASSERT_TRUE(AMX__read_profile_xml(nullptr, good.c_str(), AMX_ORIGIN_CUSTOM));
  // One file is cut off after 90 characters; the other declares an entity in a DOCTYPE and uses it
  // in a title. Each read must return false and leave "kept".
  const std::string bad_files[] = {
      profile_file("APP", R"(<Actions><Action name="A" type="button" title="lost"/></Actions>)").substr(0, 90),
      "<!DOCTYPE VELK_PROFILES [<!ENTITY t 'lost'>]>" +
          profile_file("APP", R"(<Actions><Action name="A" type="button" title="&t;"/></Actions>)"),
  };
  for (const std::string &text : bad_files) {
    const auto bad = dir.write("bad.mtx", text);
    EXPECT_FALSE(AMX__read_profile_xml(nullptr, bad.c_str(), AMX_ORIGIN_CUSTOM));
    EXPECT_EQ(*info(profile("APP")->custom_content, "A")->title, "kept");
  }
  EXPECT_EQ(logged_times("Failed to parse layout file :- " + (dir.path() / "bad.mtx").string() + "\n"), 2);
  EXPECT_TRUE(logged("XML parser error :-\n" + (dir.path() / "bad.mtx").string() + ": line 1: "));
}

// Naming KV_APP_MODELING writes just that profile, equal to MODELING_FILE, so DRAFTING and the
// repository are left out. Null writes everything, including the repository with the user's empty
// MyBar. A .txt path is refused with a log line, because only .mtx and .rws are written.
TEST_F(ProfileFiles, AnApplicationNamedWritesOnlyItsProfileAndNoRepository) {
  make_modeling_profile();
  AMX__profile_s *other = AMX__ask_profile("KV_APP_DRAFTING");
  other->custom_content = AMX__new_content(AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
  AMX__new_bar_content(AMX__ask_repository_content(AMX_REPOSITORY_CUSTOM_CREATE), "MyBar", AMX_LIST_TOOLBAR);
  const auto one = dir.path() / "one.mtx";
  AMX_write_profile_to_file("KV_APP_MODELING", one.c_str());
  EXPECT_EQ(read_text(one), MODELING_FILE);
  const auto all = dir.path() / "all.mtx";
  AMX_write_profile_to_file(nullptr, all.c_str());
  EXPECT_NE(read_text(all).find("<Repository>\n        <Content mode=\"create\">"), std::string::npos) << read_text(all);
  EXPECT_NE(read_text(all).find(R"(<ActionList name="MyBar" type="toolbar">)"), std::string::npos)
      << "an empty toolbar of the user's stays in the file";
  const auto other_kind = dir.path() / "profile.txt";
  AMX_write_profile_to_file(nullptr, other_kind.c_str());
  EXPECT_FALSE(std::filesystem::exists(other_kind));
  EXPECT_TRUE(logged("only to .mtx and .rws files; " + other_kind.string() + " is not written"));
}

// ---- Start-up and exit ----

struct switch_case_s {
  const char *value;
  bool read;
};

// master.dtx from KVOPEN_APPLICATION_DIR wins over the one in KVII_DEFAULT_MENU_DIR. Of the system
// files a.mtx and b.mtx, the later one only fills what the first left unset, so S keeps title
// "first" and gains image "second". The user's file goes only to the custom content.
TEST_F(ProfileFiles, StartUpReadsTheMasterFileThenSystemFilesThenTheUsersFile) {
  setenv("KVII_DEFAULT_MENU_DIR", (dir.path() / "menus").c_str(), 1);
  setenv("KVOPEN_APPLICATION_DIR", (dir.path() / "apps").c_str(), 1);
  dir.write("menus/master.dtx", profile_file("APP", R"(<Actions><Action name="M" type="button" title="master"/></Actions>)"));
  dir.write("apps/master.dtx", profile_file("APP", R"(<Actions><Action name="M" type="button" title="apps master"/></Actions>)"));
  dir.write("menus/a.mtx", profile_file("APP", R"(<Actions><Action name="S" type="button" title="first"/></Actions>)"));
  dir.write("menus/b.mtx", profile_file("APP", R"(<Actions><Action name="S" type="button" image="second"/><Action name="T" type="button" title="t"/></Actions>)"));
  dir.write("user/user.mtx", profile_file("APP", R"(<Actions><Action name="U" type="button" title="mine"/></Actions>)"));
  AMX_read_profiles();
  AMX__profile_s *app = profile("APP");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(*info(app->internal_content, "M")->title, "apps master") << "the application directories come first";
  EXPECT_EQ(*info(app->internal_content, "S")->title, "first");
  EXPECT_EQ(*info(app->internal_content, "S")->image, "second") << "the later file adds what the first lacked";
  EXPECT_NE(info(app->internal_content, "T"), nullptr);
  EXPECT_EQ(*info(app->custom_content, "U")->title, "mine");
  EXPECT_EQ(info(app->internal_content, "U"), nullptr) << "custom data stays apart";

  // For KVII_LOAD_SYSTEM_MTX, "OFF", "off", "no", "NO" and "0" stop the system files; "Off" and
  // "yes" do not. T is only in b.mtx, so finding it shows the system files were read.
  const switch_case_s cases[] = {{"Off", true}, {"OFF", false}, {"off", false}, {"no", false},
                                 {"NO", false}, {"0", false},   {"yes", true}};
  for (const switch_case_s &c : cases) {
    kvui_test_reset_session();
    setenv("KVII_LOAD_SYSTEM_MTX", c.value, 1);
    AMX_read_profiles();
    EXPECT_EQ(info(profile("APP")->internal_content, "T") != nullptr, c.read) << c.value;
  }
}

TEST_F(ProfileFiles, TheUsersFileGoesToTheFolderOfTheUserWhenTheNamedDirectoryCannotBeUsed) {
  // By default the file is user.mtx in the named folder. A folder that is missing, or a path that
  // is a file, falls back to user.mtx under XDG_CONFIG_HOME in a kvui folder.
  EXPECT_EQ(AMX__ask_user_profile_file(), user_file().string());
  setenv("KVII_USER_PROFILE_DIR", (dir.path() / "missing").c_str(), 1);
  const std::string fallback = AMX__ask_user_profile_file();
  EXPECT_EQ(fallback, std::string(std::getenv("XDG_CONFIG_HOME")) + "/kvui/user.mtx");
  dir.write("file-not-dir", "x");
  setenv("KVII_USER_PROFILE_DIR", (dir.path() / "file-not-dir").c_str(), 1);
  EXPECT_EQ(AMX__ask_user_profile_file(), fallback);
}

// A user's file that cannot be parsed at start-up is kept aside as user.mtx.unreadable, with a log
// line. Writing at exit then replaces user.mtx with the session's data. A second write sets
// nothing aside again, and a new session reads the title back unescaped.
TEST_F(ProfileFiles, TheSessionEndsByWritingTheUsersFileAndKeepsAnUnreadableOneAside) {
  const std::string garbage = "<VELK_PROFILES><Profile name=\"APP\">";
  dir.write("user/user.mtx", garbage);
  AMX_read_profiles();
  make_modeling_profile();
  AMX_write_profiles();
  EXPECT_EQ(read_text(user_file()), MODELING_FILE);
  EXPECT_EQ(read_text(user_file().string() + ".unreadable"), garbage);
  EXPECT_TRUE(logged("Velk could not read " + user_file().string() + " at start-up; it is kept as " +
                     user_file().string() + ".unreadable\n"));
  AMX_write_profiles();
  EXPECT_FALSE(std::filesystem::exists(user_file().string() + ".unreadable.1")) << "set aside once";

  kvui_test_reset_session();
  AMX_read_profiles();
  ASSERT_NE(profile("KV_APP_MODELING"), nullptr);
  EXPECT_EQ(*info(profile("KV_APP_MODELING")->custom_content, "A")->title, "Alpha & <more>");
}

} // namespace
