#pragma once

#include "framework/params/PluginCatalog.h"

/** The product's catalog: one effect, "KX_SORVALEN", with its seven
    parameters in the order power, model, dry, wet, vocal mod, compression,
    level. Every setup clones it; the host parameters and the editor follow
    its ids.
*/
class Catalog : public zt::PluginCatalog
{
public:
    static constexpr const char* effectClassId = "KX_SORVALEN";
    static constexpr const char* effectName = "Sorvalen";
    static constexpr int baseTag = 0;

    Catalog();
};
