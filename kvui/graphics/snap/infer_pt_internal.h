// Shared by the pieces of the inferred-point module: its trace, the mask
// text the trace prints, and the outside services it calls.
#pragma once
#include <cstdint>

#include <kvui/infer_pt.h>
#include <kvui/infer_pt_pick.h>

// A copy of `data` (cue and next null) linked at the end of its chain.
INFER_PT_data_s *INFER_PT__append_copy(INFER_PT_data_s *data);

// Prepares a selection context for the candidate search of a snap pick from
// the record's options and methods mask.
void INFER_PT__set_selection_filter(const INFER_PT_data_s *data, KVUI_selection_s *context);

namespace infer_pt {

inline constexpr const char *TRACE_TOKEN = "Infer Point";
inline constexpr int TRACE_LINE_TYPE = 164;

// The trace is on: a checking run with the "Infer Point" token set.
bool tracing();
// A trace line to the system log and standard output.
void trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
// ">> ENDP MIDP ... <<" for the method bits set in `mask`.
void mask_text(std::int32_t mask, char *out, std::size_t size);
// "\n<heading><mask text>\n" then "\n", when tracing.
void trace_mask(const char *heading, std::int32_t mask);

} // namespace infer_pt
