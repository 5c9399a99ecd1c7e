// The display's services the session framework calls.
#pragma once
#include <kvui/kvui_export.h>

// The display's clean-up after an aborted operation.
KVUI_EXPORT void DSS_abort_cleanup();

// The rest of the family, read after what its headers build on: a host
// includes this header alone.
#include <kvui/dss_attr.h>
#include <kvui/dss_frame_rate.h>
#include <kvui/dss_lod.h>
#include <kvui/dss_view.h>
#include <kvui/dss_view_earlier.h>
#include <kvui/dss_xcb.h>
