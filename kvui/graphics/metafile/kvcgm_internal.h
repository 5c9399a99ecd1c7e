// Test and fuzz support of the metafile reader.
#pragma once

// Back to the session's start: VDC EXTENT reals read as fixed point.
void KVCGM__reset_fixed_point();
