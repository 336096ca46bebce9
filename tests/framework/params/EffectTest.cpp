/*
 * Checks how an effect holds its parameters, groups and properties, and what survives when it is
 * saved to XML, loaded or cloned. Each test builds its own effects, so nothing carries over
 * between tests. The loading tests separate three outcomes: a document that fails as a whole and
 * changes nothing, entries that are passed over while the load still succeeds, and entries that
 * the load flags leave out. valuesOf() turns an effect into a list of strings, which lets a test
 * compare two effects, or one effect before and after a load, in one step.
 */
#include "ProductShapedEffect.h"

#include <gtest/gtest.h>

namespace
{
using testing_support::makeProductShapedEffect;
using testing_support::parseXml;

// A parameter of the kind that loads only on request.
struct KindOneParameter : public zt::FloatParameter
{
    KindOneParameter() : zt::FloatParameter (-1, "tempo", "Tempo", {}, "", 120.0f) {}
    // Copies the derived type, so that the tempo of a cloned effect still answers kind 1.
    std::unique_ptr<zt::Parameter> clone() const override { return std::make_unique<KindOneParameter> (*this); }
    int getKind() const override { return 1; }
};

// One id=value string per parameter in list order, so equal arrays mean the same ids, order and
// plain values.
juce::StringArray valuesOf (const zt::Effect& effect)
{
    juce::StringArray values;

    for (int i = 0; i < effect.getNumParameters(); ++i)
        values.add (effect.getParameter (i)->getId() + "=" + juce::String (effect.getParameter (i)->getPlain()));

    return values;
}

TEST (Effect, AddParameterAdoptsAndListsItInTheGroup)
{
    auto effect = makeProductShapedEffect();

    // Asserted rather than expected, because the lines below index parameters up to 6.
    ASSERT_EQ (effect->getNumParameters(), 7);
    EXPECT_EQ (effect->getParameter (2)->getId(), "dry");
    EXPECT_EQ (effect->findParameter ("dry"), effect->getParameter (2));
    EXPECT_EQ (effect->findParameter ("Dry"), nullptr);
    EXPECT_EQ (effect->getParameter (6)->getOwner(), effect.get());

    ASSERT_EQ (effect->getNumGroups(), 1);
    EXPECT_EQ (effect->getGroup (0).parameterIds,
               juce::StringArray ({ "power", "model", "dry", "wet", "vocal_mod", "compression", "level" }));
    EXPECT_EQ (effect->findGroup ({}), &effect->getGroup (0));
}

TEST (Effect, XmlRoundTripRestoresEveryValue)
{
    auto source = makeProductShapedEffect();
    // Moves values away from where they start (dry begins at 100, level at 0), so a target that
    // ignored the document would not match.
    source->findParameter ("power")->setBool (false);
    source->findParameter ("model")->setInt (1);
    source->findParameter ("dry")->setPlain (33.3f);
    source->findParameter ("vocal_mod")->setInt (1);
    source->findParameter ("level")->setPlain (-7.25f);

    const auto xml = source->createXml();
    EXPECT_TRUE (xml->hasTagName ("effect"));
    EXPECT_EQ (xml->getStringAttribute ("id"), "KX_SORVALEN");

    // Through text, as states travel.
    const auto reparsed = juce::parseXML (xml->toString());
    auto target = makeProductShapedEffect();
    ASSERT_TRUE (target->loadFromXml (*reparsed, 0).wasOk());

    EXPECT_EQ (valuesOf (*target), valuesOf (*source));
    // valuesOf() reads plain values only; this checks that loading also brings the normalised
    // value along.
    EXPECT_FLOAT_EQ (target->findParameter ("dry")->getNormalised(), source->findParameter ("dry")->getNormalised());
}

TEST (Effect, CreateXmlWritesOnlyParametersSavedInState)
{
    auto effect = makeProductShapedEffect();
    effect->findParameter ("wet")->setSavedInState (false);

    auto xml = effect->createXml();
    const auto* parameters = xml->getChildByName ("parameters");
    ASSERT_NE (parameters, nullptr);
    EXPECT_EQ (parameters->getNumChildElements(), 6);
    EXPECT_EQ (parameters->getChildByAttribute ("name", "wet"), nullptr);
    EXPECT_EQ (parameters->getChildElement (0)->getStringAttribute ("name"), "power");

    for (int i = 0; i < effect->getNumParameters(); ++i)
        effect->getParameter (i)->setSavedInState (false);

    // With no parameter left to save, the parameters element is still written, just empty.
    xml = effect->createXml();
    ASSERT_NE (xml->getChildByName ("parameters"), nullptr);
    EXPECT_EQ (xml->getChildByName ("parameters")->getNumChildElements(), 0);
}

TEST (Effect, ClassIdMismatchFailsWithBothIds)
{
    auto effect = makeProductShapedEffect();
    const auto result = effect->loadFromXml (*parseXml (R"(<effect id="KX_OTHER"><parameters><parameter name="dry" user_value="1"/></parameters></effect>)"), 0);

    // Compared as an exact string, so the space at the end of the message counts.
    EXPECT_EQ (result.getErrorMessage(), "Mismatching class id: \"KX_SORVALEN\" expected, got \"KX_OTHER\" instead ");
    // Still the default of 100 and not 1: the class id is checked before a parameter is touched.
    EXPECT_FLOAT_EQ (effect->findParameter ("dry")->getPlain(), 100.0f);

    EXPECT_TRUE (effect->loadFromXml (*parseXml (R"(<effect id="KX_LOOPER"/>)"), 0).failed());
}

TEST (Effect, LooperStatesLoadIntoTheNewLooperAsNothing)
{
    zt::Effect looper ("KX_NEWLOOPER", "Looper", 1, {});
    looper.addGroup ({}, {});
    looper.addParameter (std::make_unique<zt::FloatParameter> (0, "gain", "Gain", juce::String(), "dB", 0.0f), {});

    // The ids differ, which fails the load in the test above. This pair is let through, but the -3
    // is not applied and gain stays at 0.
    const auto result = looper.loadFromXml (*parseXml (R"(<effect id="KX_LOOPER"><parameters><parameter name="gain" user_value="-3"/></parameters></effect>)"), 0);
    EXPECT_TRUE (result.wasOk());
    EXPECT_FLOAT_EQ (looper.findParameter ("gain")->getPlain(), 0.0f);
}

TEST (Effect, LoadSkipsWhatItDoesNotKnowAndKeepsWhatIsNotNamed)
{
    auto effect = makeProductShapedEffect();

    EXPECT_TRUE (effect->loadFromXml (*parseXml (R"(<effect id="KX_SORVALEN"/>)"), 0).wasOk());
    EXPECT_EQ (valuesOf (*effect), valuesOf (*makeProductShapedEffect()));

    // The root's tag does not matter, only its id. The unknown flanger and the child that is not a
    // parameter are passed over without failing the load, and wet further down still gets its 20.
    const auto result = effect->loadFromXml (*parseXml (R"(<anything id="KX_SORVALEN"><parameters>
            <parameter name="flanger" user_value="9"/>
            <note name="wet" user_value="9"/>
            <parameter name="wet" user_value="20"/>
        </parameters></anything>)"), 0);

    EXPECT_TRUE (result.wasOk());
    EXPECT_FLOAT_EQ (effect->findParameter ("wet")->getPlain(), 20.0f);
    EXPECT_FLOAT_EQ (effect->findParameter ("dry")->getPlain(), 100.0f);
}

TEST (Effect, AFailingDocumentChangesNoParameter)
{
    // In each case a valid entry comes before the bad one, so the loader has to check the whole
    // list before it stores anything: in the first case, dry must not end up at 10.
    const struct { const char* body; const char* message; } cases[] = {
        { R"(<parameter name="dry" user_value="10"/><parameter user_value="5"/>)",
          R"(Parameter is missing its "name" attribute, which is required)" },
        { R"(<parameter name="dry" user_value="10"/><parameter name="wet"/>)",
          R"(missing "user_value" attribute)" },
        { R"(<parameter name="model" user_value="1"/><parameter name="level" user_value="nan"/>)",
          R"(invalid "user_value" attribute: expected a finite number, got "nan")" },
    };

    for (const auto& c : cases)
    {
        auto effect = makeProductShapedEffect();
        const auto before = valuesOf (*effect);
        const auto document = juce::String (R"(<effect id="KX_SORVALEN"><parameters>)") + c.body + "</parameters></effect>";

        const auto result = effect->loadFromXml (*juce::parseXML (document), 0);
        EXPECT_EQ (result.getErrorMessage(), c.message);
        EXPECT_EQ (valuesOf (*effect), before) << c.body;
    }
}

TEST (Effect, PresetLoadsLeaveExcludedParametersAlone)
{
    const auto* document = R"(<effect id="KX_SORVALEN"><parameters>
            <parameter name="power" user_value="0"/><parameter name="wet" user_value="75"/>
        </parameters></effect>)";

    // power is excluded from presets and wet is not, so with the flag this document sets wet to 75
    // and leaves power on; without the flag, power goes off too.
    auto effect = makeProductShapedEffect();
    ASSERT_TRUE (effect->loadFromXml (*parseXml (document), zt::Effect::skipExcludedFromPresets).wasOk());
    EXPECT_TRUE (effect->findParameter ("power")->getBool());
    EXPECT_FLOAT_EQ (effect->findParameter ("wet")->getPlain(), 75.0f);

    ASSERT_TRUE (effect->loadFromXml (*parseXml (document), 0).wasOk());
    EXPECT_FALSE (effect->findParameter ("power")->getBool());

    // A bad value of a skipped parameter does not stop the preset.
    effect->findParameter ("power")->setBool (true);
    EXPECT_TRUE (effect->loadFromXml (*parseXml (R"(<effect id="KX_SORVALEN"><parameters><parameter name="power"/></parameters></effect>)"),
                                      zt::Effect::skipExcludedFromPresets).wasOk());
}

TEST (Effect, KindOneLoadsOnlyOnRequest)
{
    auto effect = makeProductShapedEffect();
    effect->addParameter (std::make_unique<KindOneParameter>(), {});
    const auto* document = R"(<effect id="KX_SORVALEN"><parameters><parameter name="tempo" user_value="90"/></parameters></effect>)";

    // The load succeeds although tempo is passed over, so the result alone does not tell the
    // caller that a value was left out.
    ASSERT_TRUE (effect->loadFromXml (*parseXml (document), zt::Effect::skipExcludedFromPresets).wasOk());
    EXPECT_FLOAT_EQ (effect->findParameter ("tempo")->getPlain(), 120.0f);

    ASSERT_TRUE (effect->loadFromXml (*parseXml (document), zt::Effect::includeKindOne | 2).wasOk());
    EXPECT_FLOAT_EQ (effect->findParameter ("tempo")->getPlain(), 90.0f);
}

TEST (Effect, ClonesAreIndependentOfEachOtherAndOfTheirPrototype)
{
    auto prototype = makeProductShapedEffect();
    prototype->getProperties().setValue ("skin", "dark");

    auto first = prototype->clone();
    auto second = prototype->clone();

    EXPECT_EQ (first->getClassId(), "KX_SORVALEN");
    EXPECT_EQ (first->getName(), "Sorvalen");
    EXPECT_EQ (first->getEffectType(), 409);
    EXPECT_EQ (first->getProperties().getValue ("skin"), "dark");
    EXPECT_EQ (first->findParameter ("wet")->getOwner(), first.get());

    // Changes a value, a choice, a property and the group list of one clone. Anything the copies
    // shared would show up in the second clone or the prototype, which the checks below read.
    first->findParameter ("wet")->setPlain (10.0f);
    first->findParameter ("model")->setInt (1);
    first->getProperties().setValue ("skin", "light");
    first->addGroup ("extra", "Extra");

    EXPECT_FLOAT_EQ (second->findParameter ("wet")->getPlain(), 50.0f);
    EXPECT_FLOAT_EQ (prototype->findParameter ("wet")->getPlain(), 50.0f);
    EXPECT_EQ (prototype->findParameter ("model")->getInt(), 0);
    EXPECT_EQ (prototype->getProperties().getValue ("skin"), "dark");
    EXPECT_EQ (prototype->getNumGroups(), 1);

    // A clone keeps working after its prototype is gone.
    prototype.reset();
    EXPECT_EQ (second->getGroup (0).parameterIds.size(), 7);
    // Turning 0.5 into 50 goes through the owning effect, so the clone's parameters must point at
    // the clone and not at the destroyed prototype.
    EXPECT_TRUE (second->findParameter ("dry")->setNormalised (0.5f));
    EXPECT_FLOAT_EQ (second->findParameter ("dry")->getPlain(), 50.0f);
}
} // namespace
