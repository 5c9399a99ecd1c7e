// The proxies' filter methods, installed in their classes.
#pragma once
#include "modeldoc/model/model.h"

namespace sel::proxy {

bool SEL_PROXY_context__filter_candidate(MODEL_tag_t proxy, MODEL_tag_t candidate);
bool SEL_FREC_PROXY_context__filter_candidate(MODEL_tag_t proxy, MODEL_tag_t candidate);

} // namespace sel::proxy
