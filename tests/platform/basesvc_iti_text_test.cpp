// International texts: made from and read back in the session's code set,
// counted and cut by characters, not bytes.
#include <memory>
#include <string>

#include "basesvc/text/iti.h"
#include "basesvc_fixture.h"

namespace {

class ItiTextTest : public BasesvcTest {};

// Lets unique_ptr free texts with TEXT_free, so each case's text is released even when an
// assertion stops the iteration early.
struct text_deleter_s {
  void operator()(TEXT_s *text) const { TEXT_free(text); }
};
using owned_text = std::unique_ptr<TEXT_s, text_deleter_s>;

// Reads the text back in whatever code set LC_ALL names at the moment of the call, copies it, then
// frees the returned buffer with SM_free; lost is passed through unchanged.
std::string iti_read_back(const TEXT_s *text, bool *lost) {
  char *chars = TEXT_ask_string(text, lost);
  std::string out = chars;
  SM_free(chars);
  return out;
}

TEST_F(ItiTextTest, TextsCrossCodeSetsCharacterByCharacter) {
  struct case_s {
    const char *made_in;
    const char *given;
    int length;
    const char *read_in;
    std::string read;
    bool lost;
  } cases[] = {
      {"de_DE.ISO-8859-1", "\xE9t\xE9", 3, "de_DE.ISO-8859-1", "\xE9t\xE9", false},
      {"de_DE.ISO-8859-1", "\xE9t\xE9", 3, "fr_FR.UTF-8", "\xC3\xA9t\xC3\xA9", false},
      {"fr_FR.UTF-8", "\xC3\xA9t\xC3\xA9", 3, "C", "?t?", true},
      {"fr_FR.UTF-8", "\xE2\x82\xAC", 1, "de_DE.ISO-8859-1", "?", true}, // the euro sign has no Latin-1 byte
      {"fr_FR.UTF-8", "a\xC3z", 3, "fr_FR.UTF-8", "a?z", false},           // a broken sequence is no character
      {"C", "\xE9t\xE9", 3, "C", "?t?", false},
  };
  for (const case_s &c : cases) {
    owned_text text;
    {
      // The inner scope ends before reading, so only read_in governs the conversion back and the
      // length is checked apart from either locale.
      ScopedEnv locale("LC_ALL", c.made_in);
      text.reset(TEXT_create_string(c.given));
    }
    EXPECT_EQ(TEXT_ask_length(text.get()), c.length) << c.given;
    ScopedEnv locale("LC_ALL", c.read_in);
    // Starts opposite to the expected value, so the check below passes only if TEXT_ask_string
    // actually writes lost.
    bool lost = !c.lost;
    EXPECT_EQ(iti_read_back(text.get(), &lost), c.read) << c.given;
    EXPECT_EQ(lost, c.lost) << c.given;
  }
}

TEST_F(ItiTextTest, PrefixesCutWholeCharacters) {
  ScopedEnv locale("LC_ALL", "fr_FR.UTF-8");
  const owned_text text{TEXT_create_string("\xC3\xA9t\xC3\xA9s")};
  // The text holds five characters: 9 returns all of it, a negative count returns nothing, and
  // count 1 keeps both bytes of the first é.
  for (const auto &[count, expected] : {std::pair{0, ""}, std::pair{1, "\xC3\xA9"}, std::pair{3, "\xC3\xA9t\xC3\xA9"},
                                        std::pair{9, "\xC3\xA9t\xC3\xA9s"}, std::pair{-2, ""}}) {
    const owned_text prefix{TEXT_create_prefix(text.get(), count)};
    EXPECT_EQ(iti_read_back(prefix.get(), nullptr), expected) << count;
  }
  const owned_text same{TEXT_create_string("\xC3\xA9t\xC3\xA9s")};
  EXPECT_TRUE(TEXT_equal(text.get(), same.get()));
  const owned_text empty{TEXT_create_string(nullptr)};
  EXPECT_TRUE(TEXT_equal(empty.get(), nullptr));
  EXPECT_EQ(TEXT_ask_length(nullptr), 0);
}

} // namespace
