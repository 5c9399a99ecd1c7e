// The selection family, as a host reads it: the selection model and every
// other header of the family.
#pragma once
#include <kvui/sel_model.h>
#include <kvui/sel_area.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_blocking.h>
#include <kvui/sel_developer.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_drop_pick.h>
#include <kvui/sel_earlier.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_inherit.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_intent_earlier.h>
#include <kvui/sel_intent_sections.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>
#include <kvui/sel_prefs.h>
#include <kvui/sel_proxy.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_schema.h>
#include <kvui/sel_ui.h>
