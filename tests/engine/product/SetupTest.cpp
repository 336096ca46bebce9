// The product setup: its defaults in the engine, the "setup" document it
// writes, and loads that either take the whole document or change nothing.
#include "engine/dsp/QorSorvalen.h"
#include "engine/product/Catalog.h"
#include "engine/product/Setup.h"
#include "framework/core/PluginFactories.h"
#include "framework/params/Effect.h"
#include "framework/params/Parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
    // One catalog for all tests, built on first use. As a function static it outlives every setup
    // the tests create from it.
    const Catalog& getCatalog()
    {
        static const Catalog catalog;
        return catalog;
    }

    // Sets the parameter and then pushes it to the engine, so that both the written document and
    // the rendered audio reflect the value. The id must name an existing parameter: getParameter
    // answers null for an unknown one, and the result is used unchecked.
    void setPlain (Setup& setup, const char* id, float value)
    {
        setup.getParameter (zt::ParameterAddress (id))->setPlain (value);
        setup.pushParameterToEngine (zt::ParameterAddress (id));
    }

    float plainOf (Setup& setup, const char* id)
    {
        return setup.getParameter (zt::ParameterAddress (id))->getPlain();
    }

    juce::String parametersOf (Setup& setup)
    {
        // One line without the XML header gives a compact text that can be compared as a whole,
        // covering every parameter in one go.
        return setup.getEffect()->createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    // Lists the notes in their display order as id and text, such as "1:incoming". Position and
    // height are left out, so tests that care about those must look at the note itself.
    juce::String scribblesOf (const Setup& setup)
    {
        juce::StringArray texts;

        for (const auto id : setup.getScribbles().getOrder())
            texts.add (juce::String (id) + ":" + setup.findScribble (id)->text);

        return texts.joinIntoString (",");
    }

    /** What the engine plays for a fixed stereo signal: equal outputs mean
        equal engine settings. */
    std::vector<float> render (Setup& setup)
    {
        constexpr int numSamples = 4096;
        std::vector<float> inLeft (numSamples), inRight (numSamples), outLeft (numSamples), outRight (numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            // The channels get different amplitudes and frequencies, with periods of about 100 and
            // 30 samples, so an engine that swaps or merges them gives a different result. Nothing
            // is random, which lets two setups be compared sample by sample.
            inLeft[(size_t) i] = 0.5f * std::sin (0.0627f * (float) i);
            inRight[(size_t) i] = 0.3f * std::sin (0.211f * (float) i);
        }

        float* inputs[] = { inLeft.data(), inRight.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };
        setup.process (outputs, inputs, numSamples);

        // Joins the right channel onto the left, giving 8192 values, so that one vector comparison
        // covers both outputs.
        outLeft.insert (outLeft.end(), outRight.begin(), outRight.end());
        return outLeft;
    }

    /** A document that differs from the defaults in every kind of content. */
    std::unique_ptr<juce::XmlElement> makeIncomingDocument()
    {
        // The source setup only serves to write the document and is gone on return. Each caller
        // owns a fresh tree and may damage it without affecting another test.
        Setup source (getCatalog());
        setPlain (source, "power", 0.0f);
        setPlain (source, "model", 1.0f);
        setPlain (source, "dry", 20.0f);
        setPlain (source, "wet", 90.0f);
        setPlain (source, "vocal_mod", 1.0f);
        setPlain (source, "compression", 75.0f);
        setPlain (source, "level", 10.0f);
        // The qualified name calls the base class's setBpm directly, passing over any version of
        // it in Setup.
        source.zt::PluginSetup::setBpm (140.0f);
        source.addScribble ("incoming", 5, 6, 20.0f);
        return source.createXml();
    }

    /** A setup moved away from its defaults, the one that loads are tried on. */
    void prepareCurrent (Setup& setup)
    {
        // Level -3, tempo 99 and the note "keep me" match neither the defaults (0, 120, no note)
        // nor the incoming document (10, 140, "incoming"). A load that resets the setup and one
        // that is only half applied both show up.
        setPlain (setup, "model", 1.0f);
        setPlain (setup, "level", -3.0f);
        setup.zt::PluginSetup::setBpm (99.0f);
        setup.addScribble ("keep me", 10, 20, 30.0f);
    }
}

// The test bodies write ::Setup because testing::Test has a member function called Setup, which
// would hide the class inside them. The helpers above are plain functions and don't need the
// prefix.
TEST (Setup, AFreshSetupWritesVersionTempoEmptyNotesAndTheCatalogDefaults)
{
    ::Setup setup (getCatalog());
    const auto xml = setup.createXml();

    // The whole text is compared, so this also pins the order of elements and parameters and the
    // number format, such as "1.0" rather than "1". A change to any of these changes the document
    // format.
    EXPECT_EQ (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<setup version=\"1\" setup_bpm=\"120.0\"><scribbles/>"
               "<effect id=\"KX_SORVALEN\"><parameters>"
               "<parameter name=\"power\" user_value=\"1.0\"/>"
               "<parameter name=\"model\" user_value=\"0.0\"/>"
               "<parameter name=\"dry\" user_value=\"100.0\"/>"
               "<parameter name=\"wet\" user_value=\"50.0\"/>"
               "<parameter name=\"vocal_mod\" user_value=\"0.0\"/>"
               "<parameter name=\"compression\" user_value=\"40.0\"/>"
               "<parameter name=\"level\" user_value=\"0.0\"/>"
               "</parameters></effect></setup>");

    EXPECT_EQ (setup.getDsp()->getNumInputs(), 2);
    EXPECT_EQ (setup.getDsp()->getNumOutputs(), 2);
    EXPECT_EQ (dynamic_cast<QorSorvalen*> (setup.getDsp()->getEffect())->getModel(), 0);
    EXPECT_EQ (setup.getParameter (zt::ParameterAddress ("meter_mode")), nullptr);
    // No audio has been processed yet, so this is the value the meter reports before it has
    // measured anything.
    EXPECT_EQ (setup.getMeterDb(), -10000.0f);
}

TEST (Setup, ADocumentRoundTripsIntoTheParametersNotesTempoAndEngine)
{
    const auto document = makeIncomingDocument();

    ::Setup loaded (getCatalog());
    // Loading over a setup that already has a note, a tempo and changed parameters shows that a
    // load replaces content instead of adding to it: "keep me" has to disappear, and the incoming
    // note keeps id 1.
    prepareCurrent (loaded);
    ASSERT_EQ (loaded.loadFromXml (*document, 0), "");

    EXPECT_EQ (loaded.createXml()->toString(), document->toString());
    EXPECT_EQ (scribblesOf (loaded), "1:incoming");
    EXPECT_EQ (loaded.getBpm(), 140.0f);
    EXPECT_EQ (dynamic_cast<QorSorvalen*> (loaded.getDsp()->getEffect())->getModel(), 1);

    // The engine plays what the parameters say.
    ::Setup reference (getCatalog());
    // The reference never sees the document. It gets the loaded parameter values one by one
    // through setPlain, so equal audio proves that the load also passed its values on to the
    // engine and didn't just store them.
    for (const auto* id : { "power", "model", "dry", "wet", "vocal_mod", "compression", "level" })
        setPlain (reference, id, plainOf (loaded, id));

    EXPECT_EQ (render (loaded), render (reference));
}

TEST (Setup, APresetLoadLeavesThePowerSwitchAlone)
{
    const auto document = makeIncomingDocument();

    ::Setup preset (getCatalog());
    ASSERT_EQ (preset.loadFromXml (*document, ::Setup::presetStateMode), "");
    // The document says 0, but the fresh setup's 1 stays. The level of 10 in the next check shows
    // that the other parameters were still taken, so the power switch was skipped and the load did
    // happen.
    EXPECT_EQ (plainOf (preset, "power"), 1.0f);
    EXPECT_EQ (plainOf (preset, "level"), 10.0f);

    // In these two modes the power value of the document is applied like any other parameter.
    for (const int mode : { 0, 2 })
    {
        ::Setup state (getCatalog());
        ASSERT_EQ (state.loadFromXml (*document, mode), "");
        EXPECT_EQ (plainOf (state, "power"), 0.0f) << mode;
    }
}

TEST (Setup, AMissingTempoReadsAs120)
{
    auto document = makeIncomingDocument();
    document->removeAttribute ("setup_bpm");

    ::Setup setup (getCatalog());
    // Moves the tempo to 99 first. Without this a load that simply left the tempo alone would pass
    // as well, since a fresh setup already stands at 120.
    prepareCurrent (setup);
    ASSERT_EQ (setup.loadFromXml (*document, 0), "");
    EXPECT_EQ (setup.getBpm(), 120.0f);
}

TEST (Setup, ARejectedDocumentChangesNothing)
{
    struct Rejection
    {
        const char* name;
        // Changes one thing in an otherwise valid document. It is a std::function because some of
        // the lambdas below capture a helper or their arguments.
        std::function<void (juce::XmlElement&)> damage;
        const char* expectedError;
    };

    // Gives null when no parameter has this name. The rows below use the result unchecked, so they
    // may only name parameters that makeIncomingDocument writes.
    const auto parameterNamed = [] (juce::XmlElement& document, const char* id) -> juce::XmlElement*
    {
        for (auto* parameter : document.getChildByName ("effect")->getChildByName ("parameters")->getChildIterator())
            if (parameter->getStringAttribute ("name") == id)
                return parameter;

        return nullptr;
    };

    // Builds the damage function for a note. It keeps only the pointers it is given, which is fine
    // for string literals. Child 0 is the single note that makeIncomingDocument adds.
    const auto noteAttribute = [] (const char* name, const char* value)
    {
        return [name, value] (juce::XmlElement& d) { d.getChildByName ("scribbles")->getChildElement (0)->setAttribute (name, value); };
    };

    // The row that strips "level" matters most for the all-or-nothing rule: level is the last
    // parameter in the document, so six valid ones come before it, and none of them may be
    // applied. The number rows pass text, because the error quotes the attribute exactly as it was
    // written.
    const Rejection rejections[] =
    {
        { "wrong tag", [] (juce::XmlElement& d) { d.setTagName ("state"); },
          "Wrong tag: \"setup\" expected, got \"state\" instead" },
        { "newer version", [] (juce::XmlElement& d) { d.setAttribute ("version", 2); },
          "The preset has been created with a newer version and cannot be loaded" },
        { "no version", [] (juce::XmlElement& d) { d.removeAttribute ("version"); },
          "The preset has been created with a version too old to be loaded" },
        { "version 0", [] (juce::XmlElement& d) { d.setAttribute ("version", 0); },
          "The preset has been created with a version too old to be loaded" },
        { "no effect", [] (juce::XmlElement& d) { d.removeChildElement (d.getChildByName ("effect"), true); },
          "The preset seems to be malformed" },
        { "another product's effect", [] (juce::XmlElement& d) { d.getChildByName ("effect")->setAttribute ("id", "KX_OTHER"); },
          "This is not a preset for Sorvalen" },
        { "a parameter without value after changed ones",
          [parameterNamed] (juce::XmlElement& d) { parameterNamed (d, "level")->removeAttribute ("user_value"); },
          "missing \"user_value\" attribute" },
        { "a parameter without name",
          [parameterNamed] (juce::XmlElement& d) { parameterNamed (d, "compression")->removeAttribute ("name"); },
          "Parameter is missing its \"name\" attribute, which is required" },
        // Numbers from outside documents.
        { "a tempo that is no number", [] (juce::XmlElement& d) { d.setAttribute ("setup_bpm", "nan"); },
          "invalid \"setup_bpm\" attribute: expected a number from 1 to 1000, got \"nan\"" },
        { "an infinite tempo", [] (juce::XmlElement& d) { d.setAttribute ("setup_bpm", "inf"); },
          "invalid \"setup_bpm\" attribute: expected a number from 1 to 1000, got \"inf\"" },
        { "a tempo of 0", [] (juce::XmlElement& d) { d.setAttribute ("setup_bpm", "0"); },
          "invalid \"setup_bpm\" attribute: expected a number from 1 to 1000, got \"0\"" },
        { "an infinite note height",
          noteAttribute ("height", "inf"),
          "Scribble 1: invalid \"height\" attribute: expected a number from 0 to 16777216, got \"inf\"" },
        { "a negative note height",
          noteAttribute ("height", "-2"),
          "Scribble 1: invalid \"height\" attribute: expected a number from 0 to 16777216, got \"-2\"" },
        { "a note centre that would wrap",
          noteAttribute ("x", "99999999999"),
          "Scribble 1: invalid \"x\" attribute: expected a number from -16777216 to 16777216, got \"99999999999\"" },
        { "a note centre far above",
          noteAttribute ("y", "-1e30"),
          "Scribble 1: invalid \"y\" attribute: expected a number from -16777216 to 16777216, got \"-1e30\"" },
    };

    for (const auto& rejection : rejections)
    {
        SCOPED_TRACE (rejection.name);
        // Each row gets its own document and setup, so neither the damage nor a partly applied
        // load can carry over to the next row.
        auto document = makeIncomingDocument();
        rejection.damage (*document);

        ::Setup current (getCatalog());
        prepareCurrent (current);
        // Taken after prepareCurrent, so it holds the changed model and level and not the catalog
        // defaults.
        const auto parametersBefore = parametersOf (current);

        EXPECT_EQ (current.loadFromXml (*document, 0), rejection.expectedError);

        EXPECT_EQ (scribblesOf (current), "1:keep me");
        EXPECT_EQ (current.getBpm(), 99.0f);
        EXPECT_EQ (parametersOf (current), parametersBefore);

        ::Setup reference (getCatalog());
        // Prepared in the same way but never given the document. The checks above only read the
        // setup's own data; equal audio shows that nothing of the rejected document reached the
        // engine either.
        prepareCurrent (reference);
        EXPECT_EQ (render (current), render (reference));
    }
}

TEST (Setup, TheFactoryBuildsSetupsFromTheProductCatalog)
{
    const auto setup = createPluginSetup();
    ASSERT_NE (setup, nullptr);
    // The factory returns the general setup type, so the cast confirms that it built the product's
    // own class. No catalog is passed in; the class id and the seven parameters show which one it
    // used.
    auto* product = dynamic_cast<::Setup*> (setup.get());
    ASSERT_NE (product, nullptr);
    EXPECT_EQ (product->getEffect()->getClassId(), "KX_SORVALEN");
    EXPECT_EQ (product->getEffect()->getNumParameters(), 7);
}

TEST (Setup, TemposAndNotesAtTheLimitsLoad)
{
    auto document = makeIncomingDocument();
    // The ranges named in the error messages include their ends: 1000 is the highest tempo,
    // -16777216 and 16777216 bound the note's centre, and 0 is the lowest height. A comparison
    // that shuts out the end itself would reject this document.
    document->setAttribute ("setup_bpm", 1000.0);
    auto* note = document->getChildByName ("scribbles")->getChildElement (0);
    note->setAttribute ("x", -16777216);
    note->setAttribute ("y", 16777216);
    note->setAttribute ("height", 0.0);

    ::Setup current (getCatalog());
    ASSERT_EQ (current.loadFromXml (*document, 0), "");
    EXPECT_EQ (current.getBpm(), 1000.0f);
    // The setup was fresh, so the first note in the order is the one just loaded.
    const auto* loaded = current.findScribble (current.getScribbles().getOrder().getFirst());
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->x, -16777216);
    EXPECT_EQ (loaded->y, 16777216);
}
