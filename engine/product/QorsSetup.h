#pragma once

#include "engine/dsp/TPublicEffect.h"
#include "framework/core/PluginSetup.h"
#include "framework/params/Effect.h"

#include <juce_core/juce_core.h>

#include <climits>
#include <map>
#include <memory>

/** The family's setup: its own audio engine over a TPublicEffect, plus the
    scribble notes of the state. The product setup creates the effect
    description and the DSP and answers the parameter lookups.

    The scribble store is touched only on the message thread.
*/
class QorsSetup : public zt::PluginSetup, public zt::PluginSetup::Engine
{
public:
    /** Engine index of the power switch, routed to the effect's activity. */
    static constexpr int powerEngineIndex = 10000;
    static constexpr int maxSideChainChannels = 2;

    /** One note stuck on the editor; x and y are its centre in editor coordinates. */
    struct Scribble
    {
        int id = 0;
        juce::String text;
        int x = 0;
        int y = 0;
        float height = 0.0f;

        std::unique_ptr<juce::XmlElement> createXml() const;

        /** None unless the element is a "scribble" with an "id"; the text is made a note's text (makeScribbleText). */
        static std::unique_ptr<Scribble> fromXml (const juce::XmlElement& xml);
    };

    /** The notes by id, and their ids in the order they were added. */
    class ScribbleMap
    {
    public:
        /** Stores the record under the id; an id already present keeps its place in the order. */
        void set (int id, std::unique_ptr<Scribble> record);
        bool remove (int id);
        void clear();

        Scribble* find (int id) const;
        const juce::Array<int>& getOrder() const noexcept { return order; }
        int size() const noexcept { return (int) notes.size(); }
        bool isEmpty() const noexcept { return notes.empty(); }

        /** Ascending ids. */
        auto begin() const { return notes.begin(); }
        auto end() const { return notes.end(); }

    private:
        std::map<int, std::unique_ptr<Scribble>> notes;
        juce::Array<int> order;
    };

    /** The most characters a note's text holds: what fits on its strip of tape. */
    static constexpr int maxScribbleTextLength = 32;

    /** A note's text as a note may hold it: cleaned as names are, trimmed and
        cut at maxScribbleTextLength. Typed texts and texts read from any
        document both go through here: a text of millions of characters
        would crash the glyph drawing. */
    static juce::String makeScribbleText (const juce::String& text);

    /** The largest id a note may have, so that the next id never overflows. */
    static constexpr int maxScribbleId = INT_MAX - 1;

    /** How far from the origin a note's centre and how tall a note may be, in
        editor units: far beyond any editor, and small enough that the
        editor's sums and float conversions of them stay exact. */
    static constexpr int maxScribbleExtent = 1 << 24;

    /** Empty when every note of the "setup" element has a centre and a height
        within the limits, else the message for the first that has not. */
    static juce::String checkScribblesXml (const juce::XmlElement& xml);

    QorsSetup (std::unique_ptr<TPublicEffect> dsp, std::unique_ptr<zt::Effect> effect);
    ~QorsSetup() override;

    zt::Effect* getEffect() const noexcept { return effect.get(); }
    TPublicEffect* getDsp() const noexcept { return dsp.get(); }

    // zt::PluginSetup
    std::unique_ptr<juce::XmlElement> createXml() override;
    /** Replaces the notes with the element's; refuses (and changes nothing) when checkScribblesXml does. */
    juce::String loadFromXml (const juce::XmlElement& xml, int stateMode) override;
    zt::PluginSetup::Engine* getEngine() override;

    // zt::PluginSetup::Engine, forwarded to the DSP
    void process (float* const* outputs, float* const* inputs, int numSamples) override;
    void prepare (int numInputs, int numOutputs, float engineSampleRate) override;
    void setSideChainChannels (int numChannels) override;
    float setParameter (const zt::ParameterAddress& address, int engineIndex, float value) override;
    void setBpm (float tempo) override;
    int getLatency (int hostBlockSize) override;

    /** A new note with the next id; 0 (nothing added) once the ids are used up. */
    int addScribble (const juce::String& text, int centreX, int centreY, float height);
    bool removeScribble (int id);
    Scribble* findScribble (int id) const { return scribbles.find (id); }
    const ScribbleMap& getScribbles() const noexcept { return scribbles; }
    int getNextScribbleId() const noexcept { return nextScribbleId; }

private:
    std::unique_ptr<zt::Effect> effect;
    std::unique_ptr<TPublicEffect> dsp;
    ScribbleMap scribbles;
    int nextScribbleId = 1;

    JUCE_DECLARE_NON_COPYABLE (QorsSetup)
};
