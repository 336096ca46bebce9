/*
 * Builds the product's concrete core on top of QorsCore: it picks the framework settings,
 * registers one host parameter per listed id and answers for name, AAX identifier and editor.
 * createPluginFilter is the entry point, which makes the core, marks it initialised and hands its
 * processor to the host. The editor is reached through two function pointers shared by all cores,
 * so setEditorFactory has to run before an editor is wanted. The legacy name and identifiers
 * depend on the running bundle's file name, looked up at each call.
 */
#include "engine/product/Core.h"

#include "engine/product/QorsCoreAutomation.h"
#include "framework/resources/PluginResources.h"

#include "ProductIdentity.h"

namespace
{
    // Packs the first character into the highest byte: 'j', 'c', 'a', 'a' gives 0x6a636161. Going
    // through unsigned char keeps a negative char from spreading its sign over the other bytes.
    constexpr juce::int32 fourCharacterCode (char a, char b, char c, char d)
    {
        return (juce::int32) (((juce::uint32) (unsigned char) a << 24) | ((juce::uint32) (unsigned char) b << 16)
                              | ((juce::uint32) (unsigned char) c << 8) | (juce::uint32) (unsigned char) d);
    }

    // Set once by the program's top level (installProductUi) before the first core is made; none
    // in a program without the product's editor, which then shows the framework's plain content.
    Core::AssetCheck editorAssetCheck = nullptr;
    Core::EditorFactory editorFactory = nullptr;
} // namespace

const juce::StringArray& Core::getHostParameterIds()
{
    static const juce::StringArray ids { "power", "model", "dry", "wet", "vocal_mod", "compression", "level" };
    return ids;
}

Core::Settings Core::createSettings()
{
    return Settings()
        .withFollowHostPosition (false)
        .withUndoAtGestureEnd (false)
        .withEngineLatencyReporting (true);
}

// The false makes the base class load the initial state rather than the first user preset.
Core::Core()
    : QorsCore (createSettings(), false)
{
    // An Automation takes its name and default from the current setup, so without one no host
    // parameter is registered.
    if (! areResourcesInitialised() || getCurrentSetup() == nullptr)
        return;

    for (const auto& id : getHostParameterIds())
        registerAutomation (std::make_unique<Automation> (*this, zt::ParameterAddress (0, id)));

    // The initial state loaded before the automations existed: they start at
    // the catalog's defaults, and a host write equal to a default would be
    // dropped as unchanged while the setup holds another value.
    for (auto* automation : getAutomations())
        automation->updateFromEngine ({}, true);
}

Core::~Core() = default;

int Core::getBuildNumber() const
{
    return buildNumber;
}

juce::String Core::getBuildHash() const
{
    return buildHash;
}

void Core::setEditorFactory (AssetCheck check, EditorFactory factory) noexcept
{
    editorAssetCheck = check;
    editorFactory = factory;
}

juce::String Core::getAssetErrorText()
{
    return juce::String ("Error loading graphic resources.\n\nTo fix the issue, please re-install\n" QS_PRODUCT_NAME " ver. ")
           + zt::PluginResources::programVersion;
}

std::unique_ptr<juce::Component> Core::createEditorContent()
{
    if (editorFactory == nullptr)
        return QorsCore::createEditorContent();

    // Checked at every editor: an archive may have been removed since the last one.
    if (editorAssetCheck != nullptr && ! editorAssetCheck())
        return createErrorMessageLabel (getAssetErrorText());

    return editorFactory (*this);
}

//==============================================================================
bool Core::isLegacyAaxBundle (const juce::File& bundle)
{
    // Both tests ignore case: "Sorvalen Legacy.aaxplugin" matches, while "Legacy.vst3" fails on
    // its extension.
    return bundle.hasFileExtension ("aaxplugin") && bundle.getFileName().containsIgnoreCase ("legacy");
}

bool Core::isLegacyAaxBuild()
{
    return isLegacyAaxBundle (juce::File::getSpecialLocation (juce::File::currentApplicationFile));
}

const juce::String Core::getName() const
{
    if (isLegacyAaxBuild())
        return QS_PRODUCT_NAME " - Legacy";

    return QorsCore::getName();
}

juce::int32 Core::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                  const juce::AudioChannelSet& mainOutputLayout,
                                                  bool idForAudioSuite) const
{
    // A result of 0, as for one input and two outputs, falls through to the base class's
    // identifier.
    if (isLegacyAaxBuild())
        if (const auto legacy = getLegacyAaxPluginId (mainInputLayout.size(), mainOutputLayout.size(), idForAudioSuite); legacy != 0)
            return legacy;

    return QorsCore::getAAXPluginIDForMainBusConfig (mainInputLayout, mainOutputLayout, idForAudioSuite);
}

juce::int32 Core::getLegacyAaxPluginId (int numInputs, int numOutputs, bool idForAudioSuite)
{
    if (numInputs == 1 && numOutputs == 1)
        return idForAudioSuite ? fourCharacterCode ('j', 'y', 'a', 'a') : fourCharacterCode ('j', 'c', 'a', 'a');

    if (numInputs == 2 && numOutputs == 2)
        return idForAudioSuite ? fourCharacterCode ('j', 'y', 'a', 'b') : fourCharacterCode ('j', 'c', 'a', 'b');

    return 0;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* core = new Core();
    // Runs after the constructor has returned, so the host parameters are already registered by
    // then.
    core->setInitialised();
    return core->getProcessorForHost();
}
