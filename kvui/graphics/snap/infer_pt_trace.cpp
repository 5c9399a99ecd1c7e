// The "Infer Point" trace: lines to the system log and standard output
// while a checking run has the token set, and the methods mask as words.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/snap/infer_pt_internal.h"

namespace infer_pt {

namespace {

struct mask_word_s {
  std::int32_t bit;
  const char *word;
};
// Each word carries its leading space, and this order is the order of the text.
constexpr mask_word_s MASK_WORDS[] = {
    {INFER_PT_METHOD_ENDP, " ENDP"}, {INFER_PT_METHOD_MIDP, " MIDP"},   {INFER_PT_METHOD_CTRL, " CTRL"},
    {INFER_PT_METHOD_INTX, " INTX"}, {INFER_PT_METHOD_ACTR, " ACTR"},   {INFER_PT_METHOD_QUAD, " QUAD"},
    {INFER_PT_METHOD_EXPT, " EXPT"}, {INFER_PT_METHOD_CURV, " CURV"},   {INFER_PT_METHOD_SURF, " SURF"},
    {INFER_PT_METHOD_DIALOG, " DIALOG"}, {INFER_PT_METHOD_TANG, " TANG"}, {INFER_PT_METHOD_INTX2, " INTX2"},
};
constexpr std::size_t MASK_TEXT_SIZE = 128;

} // namespace

// Every trace helper tests this first, so nothing is formatted unless checking is on and the
// token's flag is set.
bool tracing() { return kvui::checking() && RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON); }

void trace(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = kvui::vformat(format, args);
  va_end(args);
  // The text goes through "%s", so a percent sign in it is not read as a format again.
  ERROR_trace("%s", text.c_str());
}

// ENDP and INTX give ">> ENDP INTX <<"; all twelve words together take 68 characters, so
// MASK_TEXT_SIZE does not truncate.
void mask_text(std::int32_t mask, char *out, std::size_t size) {
  std::string text = ">>";
  for (const mask_word_s &w : MASK_WORDS)
    if ((mask & w.bit) != 0)
      text += w.word;
  text += " <<";
  std::snprintf(out, size, "%s", text.c_str());
}

void trace_mask(const char *heading, std::int32_t mask) {
  if (!tracing())
    return;
  char text[MASK_TEXT_SIZE];
  mask_text(mask, text, sizeof text);
  // The heading is printed as given, right before the mask text.
  trace("\n%s%s\n", heading, text);
  trace("\n");
}

} // namespace infer_pt
