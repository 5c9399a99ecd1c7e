// What a pick asks of the inferred (snap) points.
#pragma once
#include <cstdint>

#include <kvui/infer_pt.h>
#include <kvui/kvui_export.h>

// ---- What a pick asks of the snap points ----
struct SEL_filter_s;
// The filter of a snap search, from the record's snap methods.
KVUI_EXPORT void INFER_PT_set_snap_filter(const INFER_PT_data_s *data, SEL_filter_s *filter);
// The snap methods switched on on the snap-point toolbar.
KVUI_EXPORT std::uint32_t INFER_PT_ask_tb_toggles();
// Rectifies the record's cursor position onto its objects; false when no
// snap point results (the record is then the caller's to free).
KVUI_EXPORT bool INFER_PT_rectify_pos(INFER_PT_data_s *data);
// The view the snap point lies in.
KVUI_EXPORT int INFER_PT_ask_snap_vseq(const INFER_PT_data_s *data);
// The cue text of a snap kind ("" for none).
KVUI_EXPORT const char *INFER_PT_ask_cue_for_type(int kind);
// The cursor tip of a snap kind (0 for none).
KVUI_EXPORT int INFER_PT_ask_tip_for_type(int kind);
