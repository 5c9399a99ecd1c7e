// A model laid out around the rectangle (100,100)-(300,300) of view 1, and
// a context that takes points, lines, arcs, groups, sketches and solids,
// for area selection as the selection model runs it.
#pragma once
#include <algorithm>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "commonkit/rtenv.h"
#include "modeldoc/model/pick_records.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_area.h>
#include <kvui/sel_pickmap.h>

class AreaTest : public SelectionTest {
protected:
  void TearDown() override {
    if (context_ != nullptr) {
      SEL__free_context_lists(context_);
      delete context_;
    }
    ABORT_clear_abort();
    SelectionTest::TearDown();
  }
  void begin(const char *model_text, std::vector<int> types = {2, 3, 5, 15, 70, 134}) {
    load(model_text);
    start();
    context_ = new KVUI_selection_s{};
    SEL_set_defaults(context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    SEL_enable_rm_types(&context_->filter, static_cast<int>(types.size()), types.data());
    context_->view = 1;
  }
  // A rectangle under rectangle method r, as the selection model hands it
  // over (the shared pick record holds the rectangle too).
  bool rectangle(int r, double x0, double y0, double x1, double y1, bool deselect = false) {
    if (deselect) {
      // As the selection model runs a deselecting drag.
      SEL_set_rectangle_method(r);
      context_->point[0] = x0, context_->point[1] = y0, context_->point[2] = 0;
      context_->point2[0] = x1, context_->point2[1] = y1, context_->point2[2] = 0;
      return SEL_process_rectangle_deselection(context_) == 1;
    }
    idcom.kind = 1;
    idcom.rect[0] = x0;
    idcom.rect[1] = x1;
    idcom.rect[2] = y0;
    idcom.rect[3] = y1;
    idcom.count = 2;
    idcom.method = r + 1;
    corners_[0][0] = x0, corners_[0][1] = y0, corners_[1][0] = x1, corners_[1][1] = y1;
    const SEL__polygon_s polygon{corners_, 2, SEL_AREA_RECTANGLE_FIRST + r};
    return SEL__polygon_select(context_, &polygon);
  }
  int polygon(int r, const std::vector<std::array<double, 3>> &points) {
    SEL_set_rectangle_method(r);
    std::vector<double> flat;
    for (const auto &p : points)
      flat.insert(flat.end(), p.begin(), p.end());
    return SEL_process_polygon_selection(context_, reinterpret_cast<const double(*)[3]>(flat.data()),
                                         static_cast<int>(points.size()), 1);
  }
  std::vector<tag_t> selected() {
    std::vector<tag_t> out = tags(&context_->selected_list);
    std::sort(out.begin(), out.end());
    return out;
  }
  void clear() {
    SEL__free_list(&context_->selected_list, true, false);
  }
  KVUI_selection_s *context_ = nullptr;
  double corners_[2][3] = {};
};
