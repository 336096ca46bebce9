/*
 * Gives the preset list's model its destructor, which releases nothing by hand.
 */
#include "framework_ui/PresetListBoxModel.h"

namespace zt
{

PresetListBoxModel::~PresetListBoxModel() = default;

} // namespace zt
