/*
 * Exercises a catalogue that owns effect prototypes: how it names its categories, maps parameter
 * tags to an effect and parameter pair, and creates effects by class id. The product-shaped
 * fixture supplies realistic data, while the tag collision case builds small effects by hand
 * because it needs duplicate tags. Prototypes are moved into the catalogue, so the tests reach
 * them afterwards through its lookups.
 */
#include "ProductShapedEffect.h"

#include <gtest/gtest.h>

namespace
{
using testing_support::makeProductShapedEffect;

TEST (PluginCatalog, CategoriesEndWithTheUnnamedOne)
{
    zt::PluginCatalog named ({ "Dynamics", "Filters" });
    EXPECT_EQ (named.getCategoryNames(), juce::StringArray ({ "Dynamics", "Filters", "" }));
    ASSERT_NE (named.findCategory ("Filters"), nullptr);
    EXPECT_EQ (named.findCategory ("Filters")->label, "Filters");

    // Built without names, the catalogue still has its unnamed category. -1 stands for no tag at
    // all, since 0 is a valid one.
    zt::PluginCatalog product;
    EXPECT_EQ (product.getCategoryNames(), juce::StringArray (""));
    EXPECT_EQ (product.getMaxTag(), -1);
}

TEST (PluginCatalog, RegistersPrototypesAndTheirTags)
{
    zt::PluginCatalog catalog;
    catalog.addEffect (makeProductShapedEffect());

    EXPECT_TRUE (catalog.hasEffect ("KX_SORVALEN"));
    EXPECT_FALSE (catalog.hasEffect ("KX_LOOPER"));
    EXPECT_EQ (catalog.getEffectIds(), juce::StringArray ("KX_SORVALEN"));
    EXPECT_EQ (catalog.findCategory ({})->effectIds, juce::StringArray ("KX_SORVALEN"));
    EXPECT_EQ (catalog.getMaxTag(), 6);

    // With the default base tag of 0 the seven parameters hold tags 0 to 6, so 4 is vocal_mod and
    // 7 lies just past the end.
    const auto [effect, parameter] = catalog.findTag (4);
    EXPECT_EQ (effect, catalog.findPrototype ("KX_SORVALEN"));
    ASSERT_NE (parameter, nullptr);
    EXPECT_EQ (parameter->getId(), "vocal_mod");
    EXPECT_EQ (catalog.findTag (7).first, nullptr);
}

TEST (PluginCatalog, SharedTagsGoToTheEarlierParameterAndTheLaterEffect)
{
    zt::PluginCatalog catalog;

    auto first = std::make_unique<zt::PluginCatalog::CatalogEffect> ("KX_A", "A", 0, 1, juce::String());
    // Within one effect the parameter added first keeps a shared tag, so x wins tag 3 over y.
    first->addParameter (std::make_unique<zt::FloatParameter> (3, "x", "X", juce::String(), "", 0.0f), {});
    first->addParameter (std::make_unique<zt::FloatParameter> (3, "y", "Y", juce::String(), "", 0.0f), {});
    first->addParameter (std::make_unique<zt::FloatParameter> (5, "z", "Z", juce::String(), "", 0.0f), {});
    first->addParameter (std::make_unique<zt::FloatParameter> (-1, "untagged", "U", juce::String(), "", 0.0f), {});
    catalog.addEffect (std::move (first));

    EXPECT_EQ (catalog.findTag (3).second->getId(), "x");
    EXPECT_EQ (catalog.getMaxTag(), 5);

    auto second = std::make_unique<zt::PluginCatalog::CatalogEffect> ("KX_B", "B", 0, 1, juce::String());
    second->addParameter (std::make_unique<zt::FloatParameter> (5, "w", "W", juce::String(), "", 0.0f), {});
    catalog.addEffect (std::move (second));

    // Between effects the order turns round: KX_B takes tag 5 from z, while tag 3, which it does
    // not claim, still leads to KX_A.
    EXPECT_EQ (catalog.findTag (5).second->getId(), "w");
    EXPECT_EQ (catalog.findTag (5).first->getClassId(), "KX_B");
    EXPECT_EQ (catalog.findTag (3).first->getClassId(), "KX_A");
    EXPECT_EQ (catalog.getEffectIds(), juce::StringArray ("KX_A", "KX_B"));
}

TEST (PluginCatalog, CreatedEffectsAreIndependentAndOutliveTheCatalog)
{
    // Declared outside the block so that both effects live on after the catalogue and its
    // prototype are destroyed.
    std::unique_ptr<zt::Effect> first, second;
    {
        zt::PluginCatalog catalog;
        catalog.addEffect (makeProductShapedEffect());

        first = catalog.createEffect ("KX_SORVALEN");
        second = catalog.createEffect ("KX_SORVALEN");
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);
        EXPECT_EQ (catalog.createEffect ("KX_MISSING"), nullptr);

        first->findParameter ("compression")->setPlain (90.0f);
        // 40 is the fixture's default; raising one copy to 90 must reach neither its sibling nor
        // the prototype.
        EXPECT_FLOAT_EQ (second->findParameter ("compression")->getPlain(), 40.0f);
        EXPECT_FLOAT_EQ (catalog.findPrototype ("KX_SORVALEN")->findParameter ("compression")->getPlain(), 40.0f);
    }

    EXPECT_EQ (first->getGroup (0).parameterIds.size(), 7);
    EXPECT_TRUE (first->findParameter ("level")->setNormalised (1.0f));
    EXPECT_FLOAT_EQ (first->findParameter ("level")->getPlain(), 15.0f);
    EXPECT_FLOAT_EQ (first->findParameter ("compression")->getPlain(), 90.0f);
}
} // namespace
