/*
 * Defines the destructor of the shared base, which adds no behaviour.
 */
#include "framework_ui/BoxStationaryWidgetLookAndFeelBase.h"

namespace zt::box
{

StationaryWidgetLookAndFeelBase::~StationaryWidgetLookAndFeelBase() = default;

} // namespace zt::box
