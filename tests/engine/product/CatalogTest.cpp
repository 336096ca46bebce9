// The product catalog: the one effect and its seven parameters as every setup,
// the host parameters and the editor rely on them.
#include "engine/product/Catalog.h"

#include "framework/params/Parameter.h"

#include <gtest/gtest.h>

namespace
{
    // Gives one string for both sorts of parameter, so a table row can hold either: the state
    // texts joined by bars, as in "Off|On", or the unit, as in "%", when getNumStates is 0.
    juce::String textsOf (const zt::Parameter& parameter)
    {
        juce::StringArray texts;

        for (int i = 0; i < parameter.getNumStates(); ++i)
        {
            juce::String text;
            parameter.getTextForIndex (i, text);
            texts.add (text);
        }

        juce::String unit;
        parameter.getUnit (unit);
        return texts.isEmpty() ? unit : texts.joinIntoString ("|");
    }
}

TEST (Catalog, HoldsTheProductEffectInTheUnnamedCategory)
{
    const Catalog catalog;
    EXPECT_EQ (catalog.getEffectIds(), juce::StringArray ("KX_SORVALEN"));
    // The right side holds one string, so this asks for one category and not for an empty list.
    EXPECT_EQ (catalog.getCategoryNames(), juce::StringArray (juce::String()));
    ASSERT_NE (catalog.findCategory ({}), nullptr);
    EXPECT_EQ (catalog.findCategory ({})->effectIds, juce::StringArray ("KX_SORVALEN"));

    const auto* effect = catalog.findPrototype ("KX_SORVALEN");
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->getName(), "Sorvalen");
    EXPECT_EQ (effect->getEffectType(), 409);
    EXPECT_EQ (effect->getCategory(), "");
    ASSERT_EQ (effect->getNumGroups(), 1);
    EXPECT_EQ (effect->getGroup (0).name, "");
    EXPECT_EQ (effect->getGroup (0).label, "");
    EXPECT_EQ (effect->getGroup (0).parameterIds.joinIntoString (","), "power,model,dry,wet,vocal_mod,compression,level");
    // Tags count from 0 in the order of the ids above, so seven parameters end at 6.
    EXPECT_EQ (catalog.getMaxTag(), 6);
}

TEST (Catalog, ParametersCarryTheirTagsEngineIndicesDefaultsAndTexts)
{
    // What one parameter must report; texts is compared with the result of textsOf.
    struct Row
    {
        const char* id;
        const char* name;
        int kind;
        int engineIndex;
        float defaultPlain;
        const char* texts;
    };

    // The loop takes the row number as the tag, so the rows must stay in tag order. The engine
    // index is a separate numbering: power has tag 0 and index 10000, model tag 1 and index 0.
    const Row rows[] =
    {
        { "power",       "Power",       5, 10000,   1.0f, "Off|On" },
        { "model",       "Model",       7,     0,   0.0f, "361|180" },
        { "dry",         "Dry",         2,     1, 100.0f, "%" },
        { "wet",         "Wet",         2,     2,  50.0f, "%" },
        { "vocal_mod",   "Vocal Mod",   7,     3,   0.0f, "A-TYPE|NOISE STRESSOR" },
        { "compression", "Compression", 2,     4,  40.0f, "%" },
        { "level",       "Level",       2,     5,   0.0f, "dB" },
    };

    const Catalog catalog;
    const auto effect = catalog.createEffect ("KX_SORVALEN");
    ASSERT_NE (effect, nullptr);
    ASSERT_EQ (effect->getNumParameters(), 7);

    for (int tag = 0; tag < 7; ++tag)
    {
        const auto& row = rows[tag];
        SCOPED_TRACE (row.id);
        const auto* parameter = effect->getParameter (tag);

        EXPECT_EQ (parameter->getId(), row.id);
        EXPECT_EQ (parameter->getName(), row.name);
        EXPECT_EQ (parameter->getTag(), tag);
        EXPECT_EQ (parameter->getKind(), row.kind);
        EXPECT_EQ (parameter->getEngineIndex(), row.engineIndex);
        EXPECT_FLOAT_EQ (parameter->getDefaultPlain(), row.defaultPlain);
        // A newly created effect stands at its defaults.
        EXPECT_FLOAT_EQ (parameter->getPlain(), row.defaultPlain);
        EXPECT_EQ (textsOf (*parameter), row.texts);
        EXPECT_EQ (parameter->getDescription(), "");
        EXPECT_TRUE (parameter->isSavedInState());
        EXPECT_EQ (parameter->isExcludedFromPresets(), juce::String (row.id) == "power");
        // Compares addresses: findTag must lead to the prototype's own parameter object, not to an
        // equal copy.
        EXPECT_EQ (catalog.findTag (tag).second, catalog.findPrototype ("KX_SORVALEN")->getParameter (tag));
    }
}

TEST (Catalog, ContinuousDefaultsSitOnTheEngineCurves)
{
    const Catalog catalog;
    const auto effect = catalog.createEffect ("KX_SORVALEN");

    // Dry, wet and compression span 0 to 100 %, the level -15 to +15 dB.
    EXPECT_NEAR (effect->findParameter ("dry")->getDefaultNormalised(), 1.0f, 1e-6f);
    // Wet at 50 % and level at 0 dB lie inside their ranges, so they are only held strictly
    // between the ends; where the curve puts them is left open. Dry at 100 % is the upper end and
    // must give 1.
    EXPECT_GT (effect->findParameter ("wet")->getDefaultNormalised(), 0.0f);
    EXPECT_LT (effect->findParameter ("wet")->getDefaultNormalised(), 1.0f);
    EXPECT_GT (effect->findParameter ("level")->getDefaultNormalised(), 0.0f);
    EXPECT_LT (effect->findParameter ("level")->getDefaultNormalised(), 1.0f);
    // A default in the first of two states gives 0, in the second 1.
    EXPECT_EQ (effect->findParameter ("model")->getDefaultNormalised(), 0.0f);
    EXPECT_EQ (effect->findParameter ("power")->getDefaultNormalised(), 1.0f);
}
