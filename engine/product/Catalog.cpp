/*
 * Builds the product's single effect and its parameter list, then hands the finished effect to the
 * base catalog. Each parameter ties a string id and a running tag to an engine index. The ids must
 * stay equal to those in Core::getHostParameterIds, which addresses the parameters by them.
 */
#include "engine/product/Catalog.h"

#include "engine/dsp/QorSorvalen.h"
#include "engine/product/QorsSetup.h"
#include "framework/params/EngineBoolParameter.h"
#include "framework/params/EngineContinuousParameter.h"
#include "framework/params/EngineDiscreteParameter.h"
#include "framework/util/Tokens.h"

Catalog::Catalog()
{
    auto effect = std::make_unique<CatalogEffect> (effectClassId, effectName, baseTag, QorSorvalen::effectType, juce::String());
    const juce::String group;
    // Tags count up in the order of the calls below, from 0 for power to 6 for level, so inserting
    // or moving a line renumbers those after it.
    int tag = baseTag;

    auto power = zt::EngineBoolParameter::create (tag++, "power", "Power", QorsSetup::powerEngineIndex, true, "Off", "On", {});
    // Loading a preset never switches the effect off or on.
    power->setExcludedFromPresets (true);
    effect->addParameter (std::move (power), group);

    effect->addParameter (zt::EngineDiscreteParameter::create (tag++, "model", "Model", QorSorvalen::modelIndex, 0,
                                                               zt::splitTokens ("361 180"), {}), group);
    effect->addParameter (zt::EngineContinuousParameter::create (tag++, "dry", "Dry", QorSorvalen::dryIndex, "%", {}, 100.0f), group);
    effect->addParameter (zt::EngineContinuousParameter::create (tag++, "wet", "Wet", QorSorvalen::wetIndex, "%", {}, 50.0f), group);
    // Split at the comma because the second name contains a space.
    effect->addParameter (zt::EngineDiscreteParameter::create (tag++, "vocal_mod", "Vocal Mod", QorSorvalen::vocalModIndex, 0,
                                                               zt::splitTokensAt ("A-TYPE,NOISE STRESSOR", ",", {}), {}), group);
    effect->addParameter (zt::EngineContinuousParameter::create (tag++, "compression", "Compression", QorSorvalen::compressionIndex,
                                                                 "%", {}, 40.0f), group);
    effect->addParameter (zt::EngineContinuousParameter::create (tag++, "level", "Level", QorSorvalen::levelIndex, "dB", {}, 0.0f), group);

    // The move gives the effect away, so parameters have to be added before this line.
    addEffect (std::move (effect));
}
