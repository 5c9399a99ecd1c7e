// What a pick asks of the inferred (snap) points: the filter of a snap
// search and the rectification of a candidate into snap points.
#pragma once
#include <cstdint>

#include <kvui/infer_pt.h>
#include <kvui/kvui_export.h>

struct KVUI_selection_s;
// Prepares a selection context for the candidate search of a snap pick from
// the record's options and methods mask.
KVUI_EXPORT void INFER_PT__set_selection_filter(const INFER_PT_data_s *data, KVUI_selection_s *context);
// Rectifies the candidate of *data_ptr_io into snap points; *data_ptr_io is
// then the head of the resulting chain (other records are freed). False
// when no snap point results (the record is then the caller's to free).
KVUI_EXPORT bool INFER_PT_rectify_pos(INFER_PT_data_s **data_ptr_io);
