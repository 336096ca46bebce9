#pragma once

#include "engine/product/QorsCore.h"

#include "ProductIdentity.h"

/** The product's plug-in core: this product's framework settings, the seven
    host parameters "qapower" to "qalevel", and the build number and hash of
    the version text. */
class Core : public QorsCore
{
public:
    static constexpr int buildNumber = zt::identity::buildNumber;
    static constexpr const char* buildHash = zt::identity::buildHash;

    /** The parameter ids of the host parameters, in the order they are registered. */
    static const juce::StringArray& getHostParameterIds();

    Core();
    ~Core() override;

    int getBuildNumber() const override;
    juce::String getBuildHash() const override;

    /** The product editor when its sprite archives verify, else a label that
        asks to re-install; the framework's placeholder in a program without
        the editor layer, which sets the factory below. */
    std::unique_ptr<juce::Component> createEditorContent() override;

    /** The text shown instead of the editor when its graphics do not load. */
    static juce::String getAssetErrorText();

    /** Set by the editor layer: the check of the editor's graphics and the
        editor content for a core. */
    using AssetCheck = bool (*)();
    using EditorFactory = std::unique_ptr<juce::Component> (*) (Core&);
    static void setEditorFactory (AssetCheck check, EditorFactory factory) noexcept;

    const juce::String getName() const override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    /** True when the running bundle is an "aaxplugin" whose name contains "legacy"; never for the application. */
    static bool isLegacyAaxBuild();
    static bool isLegacyAaxBundle (const juce::File& bundle);

    /** The identifier a legacy build gives a main bus layout: 'jcaa' and 'jcab'
        for mono and stereo ('jyaa' and 'jyab' for the offline variant); 0 for
        any other layout, which keeps the usual identifier. */
    static juce::int32 getLegacyAaxPluginId (int numInputs, int numOutputs, bool idForAudioSuite);

private:
    static Settings createSettings();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Core)
};
