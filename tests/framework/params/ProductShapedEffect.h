/*
 * Supplies test fixtures: a catalogue effect with seven engine parameters, and a parser that turns
 * literal text into an XML tree. Both hand ownership to the caller.
 */
#pragma once

#include "framework/params/EngineBoolParameter.h"
#include "framework/params/EngineContinuousParameter.h"
#include "framework/params/EngineDiscreteParameter.h"
#include "framework/params/PluginCatalog.h"
#include "framework/util/Tokens.h"

namespace testing_support
{
// An effect shaped like the product's: seven engine parameters over the
// descriptor table of effect type 409, all in the unnamed group.
inline std::unique_ptr<zt::PluginCatalog::CatalogEffect> makeProductShapedEffect (int baseTag = 0)
{
    // Tags count up from baseTag, so a base of 100 gives 100 to 106; bases at least seven apart
    // keep two effects from sharing tags.
    auto effect = std::make_unique<zt::PluginCatalog::CatalogEffect> ("KX_SORVALEN", "Sorvalen", baseTag, 409, juce::String());

    auto power = zt::EngineBoolParameter::create (baseTag + 0, "power", "Power", 10000, true, "Off", "On", {});
    // Has to come before the move, which leaves power empty.
    power->setExcludedFromPresets (true);
    effect->addParameter (std::move (power), {});
    effect->addParameter (zt::EngineDiscreteParameter::create (baseTag + 1, "model", "Model", 0, 0, zt::splitTokens ("361 180"), {}), {});
    effect->addParameter (zt::EngineContinuousParameter::create (baseTag + 2, "dry", "Dry", 1, "%", {}, 100.0f), {});
    effect->addParameter (zt::EngineContinuousParameter::create (baseTag + 3, "wet", "Wet", 2, "%", {}, 50.0f), {});
    // Split at commas because the second name contains a space and must stay one choice.
    effect->addParameter (zt::EngineDiscreteParameter::create (baseTag + 4, "vocal_mod", "Vocal Mod", 3, 0,
                                                               zt::splitTokensAt ("A-TYPE,NOISE STRESSOR", ",", {}), {}), {});
    effect->addParameter (zt::EngineContinuousParameter::create (baseTag + 5, "compression", "Compression", 4, "%", {}, 40.0f), {});
    effect->addParameter (zt::EngineContinuousParameter::create (baseTag + 6, "level", "Level", 5, "dB", {}, 0.0f), {});
    return effect;
}

inline std::unique_ptr<juce::XmlElement> parseXml (const char* text)
{
    auto xml = juce::parseXML (juce::String (text));
    // jassert acts in debug builds; elsewhere malformed text comes back as null.
    jassert (xml != nullptr);
    return xml;
}
} // namespace testing_support
