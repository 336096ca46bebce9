#pragma once

#include "framework_ui/BoxLookAndFeelBase.h"

namespace zt::box
{

/** The common base of the look-and-feels of widgets that stay in place (knobs, switches). */
class StationaryWidgetLookAndFeelBase : public LookAndFeelBase
{
public:
    using LookAndFeelBase::LookAndFeelBase;
    ~StationaryWidgetLookAndFeelBase() override;
};

} // namespace zt::box
