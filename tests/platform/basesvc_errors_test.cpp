/*
 * Checks the error module: raised errors carry their code, kind, file and line and format their
 * text from the message catalogue. The catalogue prefers single messages over code ranges and asks
 * the later range first. Texts it hands out stay valid when a message is replaced. Bad decoder
 * registrations are logged.
 */
#include "basesvc_fixture.h"

using ErrorsTest = BasesvcTest;

namespace {
// Knows only two dialog codes and answers null for any other.
const char *decode_dialogs(int code) {
  switch (code) {
  case 1495001: return "invalid dialog id";
  case 1495002: return "dialog not active";
  default: return nullptr;
  }
}
// Answers "odd code" for odd codes and null for even ones.
const char *decode_everything(int code) { return code % 2 ? "odd code" : nullptr; }
} // namespace

TEST_F(ErrorsTest, RaisedErrorCarriesCodeKindPlaceAndHandledMark) {
  ERROR_register_message(3280000, "leave task");
  int line = 0;
  try {
    // Records the line of the raise call below, which the exception must report as its line.
    line = __LINE__ + 1;
    ERROR_raise(1495001);
  } catch (ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), 1495001);
    EXPECT_EQ(error.kind(), ERROR_KIND_ERROR);
    EXPECT_STREQ(error.file(), __FILE__);
    EXPECT_EQ(error.line(), line);
    EXPECT_FALSE(error.handled());
    error.set_handled(true);
    EXPECT_TRUE(error.handled());
    // Nothing is registered for 1495001, so the text falls back to "unknown error".
    EXPECT_STREQ(error.what(), "error 1495001: unknown error");
  }
  try {
    ERROR_escape(3280000);
  } catch (const std::exception &error) { // the one type for all, caught as any exception
    auto *escape = dynamic_cast<const ERROR_exception_s *>(&error);
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->kind(), ERROR_KIND_ESCAPE);
    EXPECT_EQ(static_cast<int>(ERROR_KIND_ESCAPE), 1);
    EXPECT_STREQ(error.what(), "error 3280000: leave task");
  }
}

TEST_F(ErrorsTest, CatalogueAnswersFromRangesAndSingleMessages) {
  EXPECT_EQ(ERROR_decode(1495001), nullptr);
  ERROR_register_decoder_fn(1495001, 1495099, decode_dialogs);
  // This range covers the dialog range and is registered later, so it is asked first: 1495001
  // decodes as "odd code", not "invalid dialog id".
  ERROR_register_decoder_fn(1, 2000000, decode_everything);
  ERROR_register_message(1495002, "registered text");

  struct Case {
    int code;
    const char *text;
  } cases[] = {
      {1495001, "odd code"},        // the later range is asked first
      {1495002, "registered text"}, // a single message wins over ranges
      {1495004, nullptr},           // both decoders answer null
      {1495003, "odd code"},
      {3000001, nullptr}, // outside every range
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    if (c.text)
      EXPECT_STREQ(ERROR_decode(c.code), c.text);
    else
      EXPECT_EQ(ERROR_decode(c.code), nullptr);
  }

  // This pointer is checked again after the message is replaced.
  const char *before = ERROR_decode(1495002);
  ERROR_register_message(1495002, "replaced");
  EXPECT_STREQ(ERROR_decode(1495002), "replaced");
  EXPECT_STREQ(before, "registered text") << "a text handed out stays valid";
  const char *kept = ERROR_decode(1495002);
  // A thousand identical registrations must leave the pointer unchanged.
  for (int i = 0; i < 1000; ++i)
    ERROR_register_message(1495002, "replaced");
  EXPECT_EQ(ERROR_decode(1495002), kept) << "the same text registered again is not kept again";

  ERROR__reset_for_tests();
  EXPECT_EQ(ERROR_decode(1495002), nullptr);
  EXPECT_EQ(ERROR_decode(1495001), nullptr);
}

TEST_F(ErrorsTest, BadDecoderRegistrationsAreReported) {
  ERROR_register_decoder_fn(10, 5, decode_dialogs);
  // A null decoder is refused, so code 3 still decodes to null.
  ERROR_register_decoder_fn(1, 5, nullptr);
  EXPECT_EQ(ERROR_decode(3), nullptr);
  EXPECT_TRUE(logged(std::string(ERROR_internal_error_text) + "error decoder for codes 10 to 5"));
  EXPECT_TRUE(logged(std::string(ERROR_internal_error_text) + "error decoder for codes 1 to 5"));
}
