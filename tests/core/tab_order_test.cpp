#include <gtest/gtest.h>

#include "ui/tab_order.h"

namespace kw {
namespace {

// The settings form declares its tab stops out of order and its labels
// between them: Tab visits the stops by number, the labels come last as declared.
TEST(TabOrder, StopsByNumberThenTheRestAsDeclared) {
    std::vector<ControlId> ids;
    for (const ControlDesc* control : inTabOrder(kSettingsForm)) ids.push_back(control->id);
    const std::vector<ControlId> expected{
        ControlId::QuickQuitBox,
        ControlId::SpeedBar,
        ControlId::NeverStopBox,
        ControlId::Ok,
        ControlId::Cancel,
        ControlId::Apply,
        ControlId::SingleCopyBox,
        ControlId::NoTrayIconBox,
        ControlId::FullScreenHideBox,
        ControlId::AutostartBox,
        ControlId::SpeedCaption,
        ControlId::FasterCaption,
        ControlId::SlowerCaption,
    };
    EXPECT_EQ(ids, expected);
}

}  // namespace
}  // namespace kw
