// What a pick asks of the inferred (snap) points: the filter of a snap
// search and the rectification of a candidate into snap points.
#pragma once
#include <cstdint>

#include <kvui/infer_pt.h>
#include <kvui/kvui_export.h>

struct KVUI_selection_s;
// Rectifies the candidate of *data_ptr_io into snap points; *data_ptr_io is
// then the head of the resulting chain (other records are freed). False
// when no snap point results (the record is then the caller's to free).
KVUI_EXPORT bool INFER_PT_rectify_pos(INFER_PT_data_s **data_ptr_io);
