#pragma once

#include "engine/product/QorsSetup.h"

#include <memory>

class LevelMeter;

namespace zt
{
class PluginCatalog;
}

/** The product's setup: a TPublicEffect around the top effect and a clone of
    the catalog's "KX_SORVALEN", with every parameter pushed into the engine.
    It writes and reads the body of the state document: the "setup" root with
    its version and tempo, the scribble notes and the effect.

    Message thread only, apart from getMeterDb and the meter, which the audio
    thread and the editor share through atomics.
*/
class Setup : public QorsSetup
{
public:
    /** Version of the "setup" document this program writes and reads. */
    static constexpr int documentVersion = 1;

    /** The state mode in which parameters excluded from presets are not read. */
    static constexpr int presetStateMode = 1;

    /** Clones the effect from the resources' catalog. */
    Setup();

    /** Clones the effect from the given catalog. */
    explicit Setup (const zt::PluginCatalog& catalog);

    ~Setup() override;

    zt::Parameter* getParameter (const zt::ParameterAddress& address) override;
    void pushParameterToEngine (const zt::ParameterAddress& address) override;
    std::unique_ptr<juce::XmlElement> createXml() override;

    /** Checks the whole document before it changes anything: a rejected one
        leaves the notes, the tempo, the parameters and the engine as they were. */
    juce::String loadFromXml (const juce::XmlElement& xml, int stateMode) override;

    /** The "180" model's meter in dB. */
    float getMeterDb();

    /** The "180" model's meter itself, for the editor to see whether it is
        fed and to lower it while it is not. */
    LevelMeter& getMeter();

private:
    void prepareAtDefaults();
    void pushAllParametersToEngine();
};
