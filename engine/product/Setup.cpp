/*
 * Joins the effect description, which holds the parameters, to the DSP that sounds them, and reads
 * and writes the "setup" document. Both constructors hand the two parts to the base, prepare the
 * engine at default values and then push every parameter. loadFromXml first runs all its checks,
 * then loads the effect, the notes and the tempo, and pushes again, because loading values into
 * the effect does not by itself reach the DSP.
 */
#include "engine/product/Setup.h"

#include "engine/dsp/QorSorvalen.h"
#include "engine/product/Catalog.h"
#include "framework/core/PluginFactories.h"
#include "framework/params/Effect.h"
#include "framework/resources/PluginResources.h"
#include "framework/util/SafeXml.h"

namespace
{
    // The assertion stops only debug builds. Elsewhere a null effect reaches Setup, whose methods
    // test for it before using it.
    std::unique_ptr<zt::Effect> createEffect (const zt::PluginCatalog& catalog)
    {
        auto setupEffect = catalog.createEffect (Catalog::effectClassId);
        jassert (setupEffect != nullptr);
        return setupEffect;
    }

    const zt::PluginCatalog* findResourcesCatalog()
    {
        auto* resources = zt::PluginResources::getInstance();
        return resources != nullptr ? resources->getCatalog() : nullptr;
    }

    // Without resources (a tool or a test) a catalog of our own serves: the
    // clone does not depend on the prototype's lifetime.
    std::unique_ptr<zt::Effect> createEffectFromResources()
    {
        if (const auto* catalog = findResourcesCatalog())
            return createEffect (*catalog);

        return createEffect (Catalog());
    }

    constexpr float defaultSampleRate = 44100.0f;
    constexpr float defaultTempo = 120.0f;
    constexpr int defaultChannels = 2;
} // namespace

Setup::Setup()
    : QorsSetup (std::make_unique<TPublicEffect> (createQorSorvalen()), createEffectFromResources())
{
    prepareAtDefaults();
    // This has to run here and not in the QorsSetup constructor: virtual calls made there would
    // not yet reach this class's pushParameterToEngine and its meter filter.
    pushAllParametersToEngine();
}

Setup::Setup (const zt::PluginCatalog& catalog)
    : QorsSetup (std::make_unique<TPublicEffect> (createQorSorvalen()), createEffect (catalog))
{
    prepareAtDefaults();
    pushAllParametersToEngine();
}

Setup::~Setup() = default;

zt::Parameter* Setup::getParameter (const zt::ParameterAddress& address)
{
    auto* setupEffect = getEffect();
    return setupEffect != nullptr ? setupEffect->findParameter (address.getParameterId()) : nullptr;
}

void Setup::pushParameterToEngine (const zt::ParameterAddress& address)
{
    const auto& id = address.getParameterId();

    // Meter modes are display choices of other family members, never engine values.
    if (id == "meter_mode" || id == "side_meter_mode")
        return;

    // The qualified name calls the base version; a plain call would recurse into this method.
    zt::PluginSetup::pushParameterToEngine (address);
}

std::unique_ptr<juce::XmlElement> Setup::createXml()
{
    // The base makes the root element with the notes; the version, tempo and effect are added to
    // it.
    auto xml = QorsSetup::createXml();
    // loadFromXml reads a missing version as 0 and refuses it, so a document without this
    // attribute could not be loaded again.
    xml->setAttribute ("version", documentVersion);
    xml->setAttribute ("setup_bpm", (double) getBpm());

    if (auto* setupEffect = getEffect())
        xml->addChildElement (setupEffect->createXml().release());

    return xml;
}

juce::String Setup::loadFromXml (const juce::XmlElement& xml, int stateMode)
{
    auto* setupEffect = getEffect();

    if (! xml.hasTagName ("setup"))
        return "Wrong tag: \"setup\" expected, got \"" + zt::excerptForMessage (xml.getTagName()) + "\" instead";

    // With documentVersion at 1, a missing version or 0 is too old, 1 passes and 2 is too new.
    const int version = xml.getIntAttribute ("version", 0);

    if (version < documentVersion)
        return "The preset has been created with a version too old to be loaded";

    if (version > documentVersion)
        return "The preset has been created with a newer version and cannot be loaded";

    const auto* effectXml = xml.getChildByName ("effect");

    if (effectXml == nullptr || setupEffect == nullptr)
        return "The preset seems to be malformed";

    if (effectXml->getStringAttribute ("id") != setupEffect->getClassId())
        return "This is not a preset for " + setupEffect->getName();

    // Numbers from outside are refused before anything changes.
    if (const auto error = zt::checkNumberAttribute (xml, "setup_bpm", minimumBpm, maximumBpm); error.isNotEmpty())
        return error;

    if (const auto error = checkScribblesXml (xml); error.isNotEmpty())
        return error;

    // The effect checks its whole element before it sets a value, so a
    // failure here has changed nothing yet.
    const auto loaded = setupEffect->loadFromXml (*effectXml, stateMode == presetStateMode ? zt::Effect::skipExcludedFromPresets : 0);

    if (loaded.failed())
        return loaded.getErrorMessage();

    // The result can be ignored: the base refuses only when checkScribblesXml does, and that has
    // just passed on the same element.
    QorsSetup::loadFromXml (xml, stateMode);
    // The base version is named because QorsSetup::setBpm would only hand the tempo to the DSP,
    // while createXml reads it back through getBpm.
    zt::PluginSetup::setBpm ((float) xml.getDoubleAttribute ("setup_bpm", (double) defaultTempo));

    pushAllParametersToEngine();
    return {};
}

float Setup::getMeterDb()
{
    return getDsp()->getMeterDb (0);
}

// The meter belongs to the DSP's effect, so the reference is valid only while this setup lives.
LevelMeter& Setup::getMeter()
{
    // The engine is always the product's effect: the constructors make it.
    return static_cast<QorSorvalen*> (getDsp()->getEffect())->dbx.meter;
}

void Setup::prepareAtDefaults()
{
    // Two channels in and out at 44100 Hz and 120 BPM make the engine usable before a host
    // prepares it with its own values.
    prepare (defaultChannels, defaultChannels, defaultSampleRate);
    QorsSetup::setBpm (defaultTempo);
    getDsp()->reset();
}

void Setup::pushAllParametersToEngine()
{
    auto* setupEffect = getEffect();

    if (setupEffect == nullptr)
        return;

    // Goes through pushParameterToEngine for each id, so the two meter modes are left out here as
    // well.
    for (int i = 0; i < setupEffect->getNumParameters(); ++i)
        pushParameterToEngine (zt::ParameterAddress (setupEffect->getParameter (i)->getId()));
}

// Uses the resources' catalog if the resources exist by now, otherwise a temporary one, so
// createPluginResources belongs before this call.
std::unique_ptr<zt::PluginSetup> createPluginSetup()
{
    return std::make_unique<Setup>();
}
