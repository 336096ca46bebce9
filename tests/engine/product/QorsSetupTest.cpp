// The family setup: engine calls reach the DSP (the power switch as its
// activity), and scribble notes keep unique ids through edits and documents.
#include "engine/product/QorsSetup.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
/** Records what the wrapper forwards; outputs a constant so processing is visible. */
class RecordingEffect : public TEffect
{
public:
    void reset() override { ++resets; }
    float setParameterNormalised (int, bool, float normalised) override { return normalised; }

    // Answers with a tenth of the value it was given, so a test can tell the effect's own answer
    // from the value sent: 7 comes back as 0.7. The arguments are kept so that the forwarding
    // itself can be checked.
    float setParameter (int index, bool dontApply, float value) override
    {
        lastIndex = index;
        lastDontApply = dontApply;
        lastValue = value;
        return value / 10.0f;
    }

    void setTempo (float bpm) override { tempo = bpm; }

    // Fills as many outputs as prepare announced and ignores the inputs, so a test has to prepare
    // the engine before it looks for the constant.
    void process (ChannelBlock* outputs, const ChannelBlock*) override
    {
        for (int c = 0; c < numOutputs; ++c)
            for (auto& sample : outputs[c].samples)
                sample = 0.5f;
    }

    void prepare (int inputs, int outputs, float rate) override
    {
        numInputs = inputs;
        numOutputs = outputs;
        preparedRate = rate;
    }

    int resets = 0, lastIndex = -1;
    bool lastDontApply = true;
    float lastValue = 0.0f, tempo = 0.0f, preparedRate = 0.0f;
};

// A setup whose DSP wraps a RecordingEffect. Ownership of the effect moves into the base class, so
// the constructor fetches the pointer back from the DSP afterwards; the cast holds because the
// same initialiser list created the object. The pointer only observes and must not be deleted.
class TestSetup : public QorsSetup
{
public:
    TestSetup()
        : QorsSetup (std::make_unique<TPublicEffect> (std::make_unique<RecordingEffect>()), nullptr),
          effect (static_cast<RecordingEffect*> (getDsp()->getEffect()))
    {
    }

    zt::Parameter* getParameter (const zt::ParameterAddress&) override { return nullptr; }

    RecordingEffect* const effect;
};

// Gives null for text that is not well-formed XML, and the tests dereference the result at once,
// so pass only valid documents.
std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    return juce::parseXML (juce::String (text));
}

juce::Array<int> idsOf (const QorsSetup& setup)
{
    juce::Array<int> ids;

    for (const auto& [id, record] : setup.getScribbles())
        ids.add (id);

    return ids;
}
} // namespace

TEST (QorsSetupEngine, PowerSwitchesTheEffectAndOtherIndicesSetParameters)
{
    TestSetup setup;
    auto* engine = setup.getEngine();
    const zt::ParameterAddress power ("power");

    // The switch turns at 0.5: 0.49 answers 0 and makes the effect inactive, while 0.5 answers 1
    // and makes it active. The answer is the state of the switch, not the number that was passed
    // in.
    EXPECT_EQ (engine->setParameter (power, QorsSetup::powerEngineIndex, 0.49f), 0.0f);
    EXPECT_EQ (setup.effect->isActive(), 0);
    EXPECT_EQ (engine->setParameter (power, QorsSetup::powerEngineIndex, 0.5f), 1.0f);
    EXPECT_EQ (setup.effect->isActive(), 1);
    EXPECT_EQ (setup.effect->lastIndex, -1) << "the power switch is not an effect parameter";

    EXPECT_EQ (engine->setParameter (zt::ParameterAddress ("dry"), 2, 7.0f), 0.7f);
    EXPECT_EQ (setup.effect->lastIndex, 2);
    EXPECT_FALSE (setup.effect->lastDontApply);
}

TEST (QorsSetupEngine, ForwardsPrepareTempoSideChainAndProcess)
{
    TestSetup setup;
    auto* engine = setup.getEngine();

    engine->prepare (2, 2, 48000.0f);
    EXPECT_EQ (setup.effect->preparedRate, 48000.0f);

    engine->setBpm (97.0f);
    EXPECT_EQ (setup.effect->tempo, 97.0f);

    // A request above two is stored as two, so 5 becomes 2, while 1 and 0 pass unchanged.
    for (const auto& [requested, stored] : { std::pair { 5, 2 }, std::pair { 1, 1 }, std::pair { 0, 0 } })
    {
        engine->setSideChainChannels (requested);
        EXPECT_EQ (setup.getDsp()->numSideInputs.load(), stored) << requested;
    }

    juce::AudioBuffer<float> in (2, 64), out (2, 64);
    in.clear();
    out.clear();
    engine->process (out.getArrayOfWritePointers(), in.getArrayOfWritePointers(), 64);
    EXPECT_EQ (out.getSample (1, 63), 0.5f);
    EXPECT_EQ (engine->getLatency (64), 0);
    EXPECT_EQ (engine->getLatency (100), 32);
}

TEST (QorsSetupScribbles, IdsAreNeverReusedWithinASetup)
{
    TestSetup setup;
    EXPECT_EQ (setup.addScribble ("one", 10, 20, 30.0f), 1);
    EXPECT_EQ (setup.addScribble ("two", 0, 0, 30.0f), 2);

    EXPECT_TRUE (setup.removeScribble (1));
    EXPECT_FALSE (setup.removeScribble (1));
    // The counter does not go back to the freed id 1: with 1 and 2 handed out, the next note gets
    // 3. The order list closes the gap and reads 2, 3.
    EXPECT_EQ (setup.addScribble ("three", 0, 0, 30.0f), 3);
    EXPECT_EQ (setup.getScribbles().getOrder(), (juce::Array<int> { 2, 3 }));

    auto* note = setup.findScribble (3);
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->text, "three");
    EXPECT_EQ (setup.findScribble (1), nullptr);
}

TEST (QorsSetupScribbles, EmptySetupWritesAnEmptyScribblesElement)
{
    TestSetup setup;
    auto xml = setup.createXml();

    EXPECT_TRUE (xml->hasTagName ("setup"));
    ASSERT_EQ (xml->getNumChildElements(), 1);
    EXPECT_TRUE (xml->getChildElement (0)->hasTagName ("scribbles"));
    EXPECT_EQ (xml->getChildElement (0)->getNumChildElements(), 0);
}

TEST (QorsSetupScribbles, NotesRoundTripThroughTheDocument)
{
    TestSetup source;
    // Edge values for the round trip: an empty text, a negative x, characters that have a meaning
    // in XML, and 0.1f, which has no exact binary form and so shows whether the height survives
    // its way through attribute text.
    source.addScribble ("", -5, 7, 29.5f);
    source.addScribble ("Less <compression> & \"more\" air", 300, 120, 0.1f);
    auto xml = source.createXml();

    const auto* first = xml->getChildByName ("scribbles")->getChildElement (0);
    EXPECT_EQ (first->getAttributeName (0), "id");
    EXPECT_EQ (first->getAttributeName (4), "height");

    TestSetup target;
    // This note has id 1, the first id of a new setup, so it collides with a loaded one. Loading
    // has to replace the old notes: two remain afterwards, and id 1 carries the source's empty
    // text.
    target.addScribble ("replaced", 0, 0, 1.0f);
    EXPECT_EQ (target.loadFromXml (*xml, 1), juce::String());

    ASSERT_EQ (target.getScribbles().size(), 2);
    for (const int id : { 1, 2 })
    {
        const auto* original = source.findScribble (id);
        const auto* loaded = target.findScribble (id);
        ASSERT_NE (loaded, nullptr) << id;
        EXPECT_EQ (loaded->text, original->text);
        EXPECT_EQ (loaded->x, original->x);
        EXPECT_EQ (loaded->y, original->y);
        EXPECT_EQ (loaded->height, original->height);
    }
}

TEST (QorsSetupScribbles, LoadRaisesTheNextIdButNeverLowersIt)
{
    struct Case { int nextIdBefore; const char* document; int nextIdAfter; };
    // The next id becomes the larger of its old value and the highest loaded id plus one. Ids 4
    // and 9 lift it from 2 to 10; ids 1 and 2 would ask for 3 and leave 10 alone; a document
    // without notes leaves 3.
    const Case cases[] = {
        { 2, R"(<setup><scribbles><scribble id="4"/><scribble id="9"/></scribbles></setup>)", 10 },
        { 10, R"(<setup><scribbles><scribble id="1"/><scribble id="2"/></scribbles></setup>)", 10 },
        { 3, R"(<setup/>)", 3 },
    };

    for (const auto& c : cases)
    {
        TestSetup setup;
        while (setup.getNextScribbleId() < c.nextIdBefore)
            setup.addScribble ("x", 0, 0, 1.0f);

        setup.loadFromXml (*parse (c.document), 0);
        EXPECT_EQ (setup.getNextScribbleId(), c.nextIdAfter) << c.document;
    }
}

// Texts from documents reach the note widgets as typed ones do: a note of
// millions of characters crashed the glyph drawing at every start.
TEST (QorsSetupScribbles, TextsFromDocumentsAreCleanedAndCutAsTypedOnes)
{
    const auto bs = [] (int n) { return juce::String::repeatedString ("B", n); };

    struct Case { const char* what; juce::String text; juce::String expected; };
    // Cleaning comes before the cut at 32 characters: with 40 spaces in front of the x, a cut made
    // first would leave nothing but spaces, yet x survives. Tabs and line breaks turn into a
    // space, outer spaces go, and the bell character and the direction override vanish without
    // leaving a gap.
    const Case cases[] = {
        { "4,000,000 characters", bs (4000000), bs (QorsSetup::maxScribbleTextLength) },
        { "one too many",         bs (33),      bs (32) },
        { "exactly the limit",    bs (32),      bs (32) },
        { "controls and breaks",  juce::String ("  kick\tsits\nbetter") + juce::String::charToString (7) + "  ", "kick sits better" },
        { "bidirectional override", juce::String ("gain") + juce::String::charToString (0x202e) + "3pm", "gain3pm" },
        { "spaces before the cut", juce::String::repeatedString (" ", 40) + "x", "x" },
    };

    for (const auto& c : cases)
    {
        // The tree is built by hand instead of parsed, so the control characters reach the loader
        // exactly as the table gives them.
        juce::XmlElement document ("setup");
        auto* note = document.createNewChildElement ("scribbles")->createNewChildElement ("scribble");
        note->setAttribute ("id", 1);
        note->setAttribute ("text", c.text);
        note->setAttribute ("height", 29.5);

        TestSetup setup;
        EXPECT_EQ (setup.loadFromXml (document, 0), juce::String()) << c.what;
        ASSERT_NE (setup.findScribble (1), nullptr) << c.what;
        EXPECT_EQ (setup.findScribble (1)->text, c.expected) << c.what;
    }
}

TEST (QorsSetupScribbles, MalformedNotesAreSkipped)
{
    TestSetup setup;
    // The root's tag name does not matter. A scribble without an id and a child with another tag
    // are passed over, and the valid note after them is still loaded; its absent position and
    // height read as 0.
    setup.loadFromXml (*parse (R"(<anything><scribbles>
                                    <scribble text="no id"/>
                                    <note id="5"/>
                                    <scribble id="3" text="kept"/>
                                  </scribbles></anything>)"), 0);

    EXPECT_EQ (idsOf (setup), juce::Array<int> { 3 });
    EXPECT_EQ (setup.findScribble (3)->height, 0.0f);
    EXPECT_EQ (setup.findScribble (3)->x, 0);
}

TEST (QorsSetupScribbles, DuplicateIdsKeepOneNoteListedOnce)
{
    TestSetup setup;
    setup.loadFromXml (*parse (R"(<setup><scribbles>
                                    <scribble id="2" text="first"/>
                                    <scribble id="7" text="other"/>
                                    <scribble id="2" text="second"/>
                                  </scribbles></setup>)"), 0);

    // The second id 2 overwrites the content of the first but keeps its place in the order. Were 2
    // listed twice, one removal would leave a stale entry behind; instead only 7 remains.
    EXPECT_EQ (setup.getScribbles().getOrder(), (juce::Array<int> { 2, 7 }));
    EXPECT_EQ (setup.findScribble (2)->text, "second");
    EXPECT_TRUE (setup.removeScribble (2));
    EXPECT_EQ (setup.getScribbles().getOrder(), juce::Array<int> { 7 });
}

TEST (QorsSetupScribbles, OutsideIdsCannotOverflowTheNextId)
{
    TestSetup setup;
    // INT_MAX as an id would make the next id overflow, so that note is dropped. The note with
    // maxScribbleId is kept and moves the next id to INT_MAX, the last value an int can hold; from
    // then on addScribble answers 0 and adds nothing.
    const auto document = juce::String (R"(<setup><scribbles><scribble id=")") + juce::String (INT_MAX)
                        + R"("/><scribble id=")" + juce::String (QorsSetup::maxScribbleId) + R"("/></scribbles></setup>)";
    setup.loadFromXml (*parse (document.toRawUTF8()), 0);

    EXPECT_EQ (idsOf (setup), juce::Array<int> { QorsSetup::maxScribbleId }) << "no id follows INT_MAX";
    EXPECT_EQ (setup.getNextScribbleId(), INT_MAX);
    EXPECT_EQ (setup.addScribble ("full", 0, 0, 1.0f), 0) << "no id left";
    EXPECT_EQ (setup.getScribbles().size(), 1);
}
