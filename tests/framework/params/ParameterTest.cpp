/*
 * Pins down how the parameter types map between plain values, normalised values and display text,
 * and how a single parameter is saved, loaded and cloned. Discrete and bool parameters settle on
 * one of their options. Engine parameters convert through a table found by the owning effect's
 * type and their own index, so these tests mostly take them from makeProductShapedEffect() instead
 * of building them alone. The setters' return values are checked as well: true reports a change,
 * while false can still go with a slightly different plain value being stored. Larger sets of
 * inputs sit in case tables that a loop runs through.
 */
#include "ProductShapedEffect.h"

#include "framework/params/EngineConversions.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using testing_support::makeProductShapedEffect;
using testing_support::parseXml;

zt::DiscreteParameter makeChoice (int numOptions, int defaultIndex = 0)
{
    juce::StringArray options;

    for (int i = 0; i < numOptions; ++i)
        options.add ("option " + juce::String (i));

    return zt::DiscreteParameter (0, "choice", "Choice", {}, options, defaultIndex);
}

TEST (DiscreteParameter, NormalisedValuesRoundToTheNearestOption)
{
    // The results match the normalised value times the last index, rounded with halves going up:
    // for three options 0.24 gives 0.48 and so 0, 0.25 gives 0.5 and so 1, 0.75 gives 1.5 and so
    // 2.
    const struct { int numOptions; float normalised; int index; } cases[] = {
        { 2, 0.49f, 0 }, { 2, 0.5f, 1 }, { 2, 1.0f, 1 },
        { 3, 0.24f, 0 }, { 3, 0.25f, 1 }, { 3, 0.75f, 2 },
        { 1, 1.0f, 0 }, { 1, 0.0f, 0 },
        // Out of range normalised values from a host stay on an option.
        { 3, 7.0f, 2 }, { 3, -4.0f, 0 }, { 3, std::numeric_limits<float>::quiet_NaN(), 0 },
    };

    for (const auto& c : cases)
    {
        // Starts on the last option, so with two or more options an expected 0 can only come from
        // the setter, the NaN case included.
        auto choice = makeChoice (c.numOptions, c.numOptions - 1);
        choice.setNormalised (c.normalised);
        EXPECT_EQ (choice.getInt(), c.index) << c.numOptions << " options at " << c.normalised;
    }

    // A single option leaves no range to divide by and reports 0.5. Three options at index 1 also
    // give 0.5, as 1 / 2, and five at index 4 give 1.
    EXPECT_FLOAT_EQ (makeChoice (1).getNormalised(), 0.5f);
    EXPECT_FLOAT_EQ (makeChoice (3, 1).getNormalised(), 0.5f);
    EXPECT_FLOAT_EQ (makeChoice (5, 4).getDefaultNormalised(), 1.0f);
}

TEST (DiscreteParameter, EveryStoredIndexNamesAnOption)
{
    auto choice = makeChoice (3);

    EXPECT_TRUE (choice.setInt (7));
    EXPECT_EQ (choice.getInt(), 2);
    // Already on 2, so limiting 1e30 to the last option is no change and returns false. The limit
    // has to come before a conversion to int, which cannot hold such a value.
    EXPECT_FALSE (choice.setPlain (1.0e30f));
    EXPECT_EQ (choice.getInt(), 2);
    EXPECT_TRUE (choice.setPlain (-1.0e30f));
    EXPECT_EQ (choice.getInt(), 0);
    EXPECT_TRUE (choice.setPlain (1.6f));
    EXPECT_EQ (choice.getInt(), 2);
    EXPECT_FLOAT_EQ (choice.getPlain(), 2.0f);
    EXPECT_FALSE (choice.setInt (2));

    EXPECT_EQ (makeChoice (3, 9).getDefaultInt(), 2);

    juce::String text;
    choice.getText (true, text);
    EXPECT_EQ (text, "option 2");
    // text still holds "option 2" here, so an empty result shows that a bad index clears it rather
    // than leaving it alone.
    choice.getTextForIndex (3, text);
    EXPECT_TRUE (text.isEmpty());
    choice.getTextForIndex (-1, text);
    EXPECT_TRUE (text.isEmpty());
}

TEST (BoolParameter, HalfIsOnAndIndexOneIsTheOnText)
{
    zt::BoolParameter power (0, "power", "Power", {}, false, "Off", "On");

    EXPECT_FALSE (power.setNormalised (0.49f));
    EXPECT_TRUE (power.setNormalised (0.5f));
    EXPECT_TRUE (power.getBool());
    EXPECT_FLOAT_EQ (power.getPlain(), 1.0f);
    // Back to off, so that the next line has a change to report: 0.7 counts as on. The setBool
    // (true) after it changes nothing and returns false.
    EXPECT_TRUE (power.setInt (0));
    EXPECT_TRUE (power.setPlain (0.7f));
    EXPECT_FALSE (power.setBool (true));
    EXPECT_EQ (power.getNumStates(), 2);

    EXPECT_EQ (power.getDisplayText (false), "On");
    juce::String text;
    power.getTextForIndex (1, text);
    EXPECT_EQ (text, "On");
    power.getTextForIndex (0, text);
    EXPECT_EQ (text, "Off");
    power.getTextForIndex (2, text);
    EXPECT_EQ (text, "Off");
}

TEST (EngineContinuousParameter, ConvertsThroughTheEnginesDescriptorTable)
{
    auto effect = makeProductShapedEffect();
    auto& dry = *effect->findParameter ("dry");
    auto& level = *effect->findParameter ("level");

    EXPECT_FLOAT_EQ (dry.getDefaultNormalised(), 1.0f);
    EXPECT_FLOAT_EQ (dry.getNormalised(), 1.0f);
    EXPECT_FLOAT_EQ (level.getNormalised(), 0.5f);

    EXPECT_TRUE (dry.setNormalised (0.25f));
    EXPECT_FLOAT_EQ (dry.getPlain(), 25.0f);

    EXPECT_TRUE (dry.setPlain (50.0f));
    EXPECT_FLOAT_EQ (dry.getNormalised(), 0.5f);

    // Within 1e-6 normalised: no change reported, but the plain value is replaced.
    EXPECT_FALSE (dry.setPlain (50.00002f));
    // The step is 2e-7 on dry's range of 0 to 100. 50.00002 also lies five float steps above 50,
    // one more than EXPECT_FLOAT_EQ tolerates, so a kept 50 would fail here.
    EXPECT_FLOAT_EQ (dry.getPlain(), 50.00002f);

    EXPECT_TRUE (level.setPlain (-6.0f));
    EXPECT_EQ (level.getDisplayText (true), "-6.0 dB");
    EXPECT_EQ (level.getDisplayText (false), "-6.0");
}

TEST (EngineContinuousParameter, PlainValuesOutsideTheRangeAgreeWithTheirNormalisedValue)
{
    auto effect = makeProductShapedEffect();
    auto& dry = *effect->findParameter ("dry");
    auto& level = *effect->findParameter ("level");

    // Set to the middle first, so that the limited write has a change to report: 500 ends as 100
    // and a normalised 1.
    dry.setPlain (50.0f);
    EXPECT_TRUE (dry.setPlain (500.0f));
    EXPECT_FLOAT_EQ (dry.getPlain(), 100.0f);
    EXPECT_FLOAT_EQ (dry.getNormalised(), 1.0f);

    EXPECT_TRUE (level.setPlain (-1000.0f));
    EXPECT_FLOAT_EQ (level.getPlain(), -15.0f);
    EXPECT_EQ (level.getDisplayText (true), "-15.0 dB");

    dry.setPlain (50.0f);
    EXPECT_TRUE (dry.setNormalised (3.0f));
    EXPECT_FLOAT_EQ (dry.getNormalised(), 1.0f);
    EXPECT_FLOAT_EQ (dry.getPlain(), 100.0f);
}

TEST (EngineContinuousParameter, CloneKeepsItsValueAndRecomputesOnlyTheDefault)
{
    auto effect = makeProductShapedEffect();
    effect->findParameter ("wet")->setPlain (20.0f);

    auto copy = effect->clone();
    auto& wet = *copy->findParameter ("wet");

    EXPECT_EQ (wet.getOwner(), copy.get());
    EXPECT_FLOAT_EQ (wet.getPlain(), 20.0f);
    EXPECT_FLOAT_EQ (wet.getNormalised(), 0.2f);
    EXPECT_FLOAT_EQ (wet.getDefaultNormalised(), 0.5f);

    auto loose = wet.clone();
    EXPECT_EQ (loose->getOwner(), nullptr);
    EXPECT_FLOAT_EQ (loose->getPlain(), 20.0f);
}

TEST (EngineConversions, AnswerMinusThousandWithoutARow)
{
    // The conversion limits its result to 1 but leaves the caller's 500 as it is. Bringing the
    // plain value into range is up to the parameter, which stores 100 for the same input in an
    // earlier test.
    float plain = 500.0f;
    EXPECT_FLOAT_EQ (zt::engineValueToNormalised (409, 1, plain), 1.0f);
    EXPECT_FLOAT_EQ (plain, 500.0f);

    EXPECT_FLOAT_EQ (zt::engineNormalisedToValue (409, 5, 0.0f), -15.0f);
    EXPECT_FLOAT_EQ (zt::engineValueToNormalised (1, 1, 50.0f), zt::noEngineConversion);
    EXPECT_FLOAT_EQ (zt::engineNormalisedToValue (1, 1, 0.5f), zt::noEngineConversion);

    // The power switch's index 10000 is no row of the table.
    EXPECT_FLOAT_EQ (zt::engineValueToNormalised (409, 10000, 1.0f), zt::noEngineConversion);
    EXPECT_FLOAT_EQ (zt::engineNormalisedToValue (409, -1, 1.0f), zt::noEngineConversion);

    // Without an owner there is no table either; the plain value is kept.
    auto unowned = zt::EngineContinuousParameter::create (0, "dry", "Dry", 1, "%", {}, 100.0f);
    // With no range to limit it to, -1000 is stored as given; the same write to the level of an
    // effect ends at -15.
    unowned->setPlain (-1000.0f);
    EXPECT_FLOAT_EQ (unowned->getPlain(), -1000.0f);
    EXPECT_FLOAT_EQ (unowned->getNormalised(), zt::noEngineConversion);
}

struct TextCase
{
    const char* unit;
    bool withUnit;
    float plain;
    // -1 means there is no normalised value. Only cases with the units Qs, Qxl and Qxh pass
    // anything else: there the ends of the range select a word such as Shelf or HPF in place of
    // the number.
    float normalised;
    const char* expected;
};

TEST (FloatParameter, FormatsByUnit)
{
    // Scaling goes with the unit: 12500 Hz becomes 12.5 kHz and 0.05 s becomes 50.0 ms, but
    // without the unit they stay 12500 and 0.050. Two units treat the switch differently: +% keeps
    // its percent mark even without it, and %LR drops the sign along with the side letter, so -30
    // reads 30.0. Units are matched by case, so db is not dB and gets two decimals with its own
    // text appended.
    const TextCase cases[] = {
        { "Hz", true, 440.0f, -1.0f, "440 Hz" },
        { "Hz", true, 12500.0f, -1.0f, "12.5 kHz" },
        { "Hz", true, 1500.0f, -1.0f, "1.50 kHz" },
        { "Hz", false, 12500.0f, -1.0f, "12500" },
        { "s", true, 0.05f, -1.0f, "50.0 ms" },
        { "s", true, 2.0f, -1.0f, "2.00 s" },
        { "s", false, 0.05f, -1.0f, "0.050" },
        { "%", true, 50.0f, -1.0f, "50.0 %" },
        { "%", false, 50.0f, -1.0f, "50.0" },
        { "", true, 50.0f, -1.0f, "50.0" },
        { "dB", true, -1000.0f, -1.0f, "-oo" },
        { "dB", true, -6.0f, -1.0f, "-6.0 dB" },
        { "dB", false, -6.0f, -1.0f, "-6.0" },
        { "dB", true, 0.04f, -1.0f, "0.0 dB" },
        { "dB-off", true, -1000.0f, -1.0f, "Off" },
        { "dB-off", true, -3.0f, -1.0f, "-3.0 dB" },
        { "dB-2digit", true, -1000.5f, -1.0f, "-oo" },
        { "dB-2digit", true, -6.0f, -1.0f, "-6.0 dB" },
        { "dB-3digit", true, -6.0f, -1.0f, "-6.00 dB" },
        { "dB-3digit", false, 250.4f, -1.0f, "250" },
        { "dB-clip", true, 0.5f, -1.0f, "Off" },
        { "dB-clip", true, -3.0f, -1.0f, "-3.0 dB" },
        { "dB-clip", false, 0.0f, -1.0f, "0.0" },
        { "+%", true, 0.0f, -1.0f, "Original" },
        { "+%", false, 12.0f, -1.0f, "+12 %" },
        { "+%", true, -5.0f, -1.0f, "-5 %" },
        { "%LR", true, -30.0f, -1.0f, "L 30.0" },
        { "%LR", true, 30.0f, -1.0f, "R 30.0" },
        { "%LR", true, 0.0f, -1.0f, "0" },
        { "%LR", false, -30.0f, -1.0f, "30.0" },
        { "slks-ratio", true, 4.0f, -1.0f, "4.0:1" },
        { "slks-ratio", true, 10.5f, -1.0f, "Limit" },
        { "dbx160-ratio", true, 4.0f, -1.0f, "4.0:1" },
        { "dbx160-ratio", true, 20.0f, -1.0f, "Limit" },
        { "dbx160-ratio", true, 20.5f, -1.0f, "Limit" },
        { "dbx160-ratio", true, 30.0f, -1.0f, "-3.3:1" },
        { "volts", true, 1.26f, -1.0f, "1.3 V" },
        { "volts", false, 1.26f, -1.0f, "1.3" },
        { "Qs", true, 0.71f, 0.0f, "Shelf" },
        { "Qs", true, 0.71f, -1.0f, "0.71" },
        { "Qxl", true, 0.71f, 0.0f, "L-Shelf" },
        { "Qxl", true, 0.71f, 1.0f, "HPF" },
        { "Qxl", true, 0.71f, 0.5f, "0.71" },
        { "Qxh", true, 0.71f, 0.0f, "H-Shelf" },
        { "Qxh", true, 0.71f, 1.0f, "LPF" },
        { "db", true, 3.0f, -1.0f, "3.00 db" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zt::FloatParameter::formatValue (c.unit, c.withUnit, c.plain, c.normalised), juce::String (c.expected))
            << c.unit << " " << c.plain << (c.withUnit ? " with unit" : "");
}

TEST (FloatParameter, PlainParameterHasNoNormalisedForm)
{
    zt::FloatParameter q (0, "q", "Q", {}, "Qs", 0.71f);

    EXPECT_FALSE (q.hasNormalisedValue());
    EXPECT_EQ (q.getDisplayText (true), "0.71");   // g is -1, never "Shelf"
    EXPECT_TRUE (q.setPlain (-1000.0f));
    EXPECT_FALSE (q.setPlain (-1000.0f));
    // Without a normalised form the call is refused, and the plain value stays at the -1000 that
    // was stored without any limit.
    EXPECT_FALSE (q.setNormalised (0.5f));
    EXPECT_FLOAT_EQ (q.getPlain(), -1000.0f);
}

TEST (ParameterXml, WritesIdAndPlainValue)
{
    auto effect = makeProductShapedEffect();
    effect->findParameter ("model")->setInt (1);
    effect->findParameter ("power")->setBool (false);

    const struct { const char* id; double value; } cases[] = {
        { "power", 0.0 }, { "model", 1.0 }, { "dry", 100.0 }, { "level", 0.0 },
    };

    for (const auto& c : cases)
    {
        const auto xml = effect->findParameter (c.id)->createXml();
        EXPECT_TRUE (xml->hasTagName ("parameter"));
        EXPECT_EQ (xml->getStringAttribute ("name"), c.id);
        // The fallback of -1 is not among the expected values, so a missing attribute cannot pass
        // for the 0 of power or level.
        EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("user_value", -1.0), c.value) << c.id;
    }
}

TEST (ParameterXml, FailuresLeaveTheValueUnchanged)
{
    // 1e39 is a valid double but beyond the float range of about 3.4e38, so the finite check has
    // to cover the value as a float. A missing name reads as an empty one and fails here as a
    // wrong name, with a different message from the one a whole effect gives.
    const struct { const char* xml; const char* message; } cases[] = {
        { R"(<param name="dry" user_value="10"/>)", "wrong parameter tag" },
        { R"(<parameter name="wet" user_value="10"/>)", R"(wrong name: expected "dry", got "wet")" },
        { R"(<parameter user_value="10"/>)", R"(wrong name: expected "dry", got "")" },
        { R"(<parameter name="dry"/>)", R"(missing "user_value" attribute)" },
        { R"(<parameter name="dry" user_value="nan"/>)", R"(invalid "user_value" attribute: expected a finite number, got "nan")" },
        { R"(<parameter name="dry" user_value="-inf"/>)", R"(invalid "user_value" attribute: expected a finite number, got "-inf")" },
        { R"(<parameter name="dry" user_value="1e39"/>)", R"(invalid "user_value" attribute: expected a finite number, got "1e39")" },
    };

    auto effect = makeProductShapedEffect();
    auto& dry = *effect->findParameter ("dry");
    // Neither the default of 100 nor the 10 in the documents, so a reset or a partial load would
    // show.
    dry.setPlain (30.0f);

    for (const auto& c : cases)
    {
        const auto result = dry.loadFromXml (*parseXml (c.xml));
        EXPECT_TRUE (result.failed()) << c.xml;
        EXPECT_EQ (result.getErrorMessage(), c.message);
        EXPECT_FLOAT_EQ (dry.getPlain(), 30.0f) << c.xml;
    }
}

TEST (ParameterXml, LoadsThroughSetPlain)
{
    auto effect = makeProductShapedEffect();
    auto& dry = *effect->findParameter ("dry");
    auto& model = *effect->findParameter ("model");

    EXPECT_TRUE (dry.loadFromXml (*parseXml (R"(<parameter name="dry" user_value="12.5"/>)")).wasOk());
    EXPECT_FLOAT_EQ (dry.getPlain(), 12.5f);
    EXPECT_FLOAT_EQ (dry.getNormalised(), 0.125f);

    // An unchanged value still loads successfully; an unreadable one reads as 0.
    EXPECT_TRUE (dry.loadFromXml (*parseXml (R"(<parameter name="dry" user_value="12.5"/>)")).wasOk());
    EXPECT_TRUE (dry.loadFromXml (*parseXml (R"(<parameter name="dry" user_value="loud"/>)")).wasOk());
    EXPECT_FLOAT_EQ (dry.getPlain(), 0.0f);

    EXPECT_TRUE (model.loadFromXml (*parseXml (R"(<parameter name="model" user_value="0.6"/>)")).wasOk());
    EXPECT_EQ (model.getInt(), 1);
    EXPECT_TRUE (model.loadFromXml (*parseXml (R"(<parameter name="model" user_value="1.6"/>)")).wasOk());
    EXPECT_EQ (model.getInt(), 1);   // two options: index 2 would name none

    // The same 1.6 gives 2 once a third option exists, which shows that it is rounded and then
    // limited, not cut down to 1.
    auto three = makeChoice (3);
    EXPECT_TRUE (three.loadFromXml (*parseXml (R"(<parameter name="choice" user_value="1.6"/>)")).wasOk());
    EXPECT_EQ (three.getInt(), 2);
}

TEST (Parameter, CloneCopiesEveryFieldButTheOwner)
{
    auto effect = makeProductShapedEffect();
    auto& power = *effect->findParameter ("power");
    power.getProperties().setValue ("colour", "red");
    // The effect's parameters start out saved, so a false in the clone must have been copied from
    // here.
    power.setSavedInState (false);

    auto copy = power.clone();
    EXPECT_EQ (copy->getKind(), 5);
    EXPECT_EQ (copy->getOwner(), nullptr);
    EXPECT_EQ (copy->getId(), "power");
    EXPECT_EQ (copy->getName(), "Power");
    EXPECT_EQ (copy->getTag(), 0);
    EXPECT_EQ (copy->getEngineIndex(), 10000);
    EXPECT_TRUE (copy->isExcludedFromPresets());
    EXPECT_FALSE (copy->isSavedInState());
    EXPECT_EQ (copy->getProperties().getValue ("colour"), "red");

    copy->getProperties().setValue ("colour", "blue");
    copy->setBool (false);
    EXPECT_EQ (power.getProperties().getValue ("colour"), "red");
    EXPECT_TRUE (power.getBool());
}

TEST (Parameter, KindCodes)
{
    auto effect = makeProductShapedEffect();
    // The effect's parameters answer other codes than the plain types built below: power 5 against
    // 4, model 7 against 6 and dry 2 against 3.
    EXPECT_EQ (effect->findParameter ("power")->getKind(), 5);
    EXPECT_EQ (effect->findParameter ("model")->getKind(), 7);
    EXPECT_EQ (effect->findParameter ("dry")->getKind(), 2);
    EXPECT_EQ (makeChoice (2).getKind(), 6);
    EXPECT_EQ (zt::BoolParameter (0, "b", "B", {}, false, {}, {}).getKind(), 4);
    EXPECT_EQ (zt::FloatParameter (0, "f", "F", {}, {}, 0.0f).getKind(), 3);
}
} // namespace
