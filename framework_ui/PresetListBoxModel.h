#pragma once

#include "framework_ui/ListBoxModelProxy.h"

namespace zt
{

/** The preset list's model: a proxy that also knows which bank the list shows. */
class PresetListBoxModel : public ListBoxModelProxy
{
public:
    PresetListBoxModel() = default;
    ~PresetListBoxModel() override;

    /** -1 while no bank is shown. */
    int currentBank = -1;

private:
    JUCE_DECLARE_NON_COPYABLE (PresetListBoxModel)
};

} // namespace zt
