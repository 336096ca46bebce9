/*
 * Turns the generated list of archives into records and opens each archive behind its own getter.
 * The Asset value is the common key: it indexes the group names, the generated list and the
 * records, so all of them must keep one order. The start-up check and the getters verify
 * separately, so a getter tests its archive again when it is first called.
 */
#include "product_ui/ProductAssets.h"

#include "framework/resources/PluginResources.h"
#include "framework_ui/BoxFiles.h"

#include "ProductAssetFiles.h"

#include <array>
#include <string_view>

namespace
{
    // The archives in their order of registration; the asset tool writes
    // their sizes and digests in the same order.
    enum Asset
    {
        // numAssets stays last because its value is the array size. A new archive needs an entry
        // before it, one at the same place in groups, and one in verifyOrder, or the start-up
        // check would not cover it.
        bigSwitch, scribble, bg,
        black180Dry, black180Level, black180Wet, black180Meter,
        white361Dry, white361Comp, white361Cassette, white361Level, white361Wet,
        numAssets
    };

    constexpr std::array<std::string_view, numAssets> groups {
        "big_switch", "scribble", "bg",
        "black_180/dry", "black_180/level", "black_180/wet", "black_180/meter",
        "white_361/dry", "white_361/comp", "white_361/cassette", "white_361/level", "white_361/wet",
    };

    // The sizes are compared first, so the loop's index is valid in both lists. A mismatch stops
    // the build instead of pairing one archive's name with another's digest.
    constexpr bool generatedInRegistrationOrder()
    {
        if (std::size (qs::generated::productAssetFiles) != groups.size())
            return false;

        for (size_t index = 0; index < groups.size(); ++index)
            if (groups[index] != qs::generated::productAssetFiles[index].group)
                return false;

        return true;
    }

    static_assert (generatedInRegistrationOrder(), "the generated archive list must follow the registry's order");

    // The start-up check looks at the scribble tape and the panels first.
    constexpr std::array<Asset, numAssets> verifyOrder {
        scribble, bg, bigSwitch,
        black180Dry, black180Level, black180Wet, black180Meter,
        white361Dry, white361Comp, white361Cassette, white361Level, white361Wet,
    };

    // Built on first use rather than by static initialisers before main: no
    // order between translation units to get wrong, and the same records.
    const ProductAsset& record (Asset asset)
    {
        // Filled once and never changed afterwards, so the address of a record stays valid for the
        // box functions that are given it.
        static const auto records = []
        {
            std::array<ProductAsset, numAssets> made;

            for (size_t index = 0; index < made.size(); ++index)
            {
                const auto& file = qs::generated::productAssetFiles[index];
                // The path is relative to the box folder: group "black_180/dry" with digest D
                // becomes "black_180/dry/D.box".
                made[index] = { juce::String (file.group) + "/" + file.digest + ".box", file.size, file.digest };
            }

            return made;
        }();

        return records[(size_t) asset];
    }

    // What each getter keeps: the archive's file, whether it verified, and the box.
    struct OpenedAsset
    {
        explicit OpenedAsset (Asset asset)
            : file (zt::box::getBoxFile (&record (asset))),
              verified (zt::box::verifyBoxFile (&record (asset))),
              box (verified ? file : juce::File())
        {
        }

        // Members are initialised in this order, whatever the constructor's list says. The box
        // reads both file and verified, so it has to stay last. The result is also final: an
        // archive that failed here stays an empty box even if its file is put right later.
        const juce::File file;
        const bool verified;
        zt::box::Box box;
    };
}

bool verifyProductAssets()
{
    auto* resources = zt::PluginResources::getInstance();

    if (resources == nullptr)
        return false;

    // Set before the loop, since the records hold only paths below this folder.
    zt::box::setBoxFolder (resources->getSystemFolder().getChildFile ("assets_box"));

    for (const auto asset : verifyOrder)
        if (! zt::box::verifyBoxFile (&record (asset)))
            return false;

    return true;
}

// Each getter has a static of its own, so only the archives asked for are opened. Repeated calls
// return the same pointer, which the caller must not delete.
zt::box::Box* getBigSwitchAssetBox()        { static OpenedAsset opened (bigSwitch);        return &opened.box; }
zt::box::Box* getScribbleAssetBox()         { static OpenedAsset opened (scribble);         return &opened.box; }
zt::box::Box* getBgAssetBox()               { static OpenedAsset opened (bg);               return &opened.box; }
zt::box::Box* getBlack180DryAssetBox()      { static OpenedAsset opened (black180Dry);      return &opened.box; }
zt::box::Box* getBlack180LevelAssetBox()    { static OpenedAsset opened (black180Level);    return &opened.box; }
zt::box::Box* getBlack180WetAssetBox()      { static OpenedAsset opened (black180Wet);      return &opened.box; }
zt::box::Box* getBlack180MeterAssetBox()    { static OpenedAsset opened (black180Meter);    return &opened.box; }
zt::box::Box* getWhite361DryAssetBox()      { static OpenedAsset opened (white361Dry);      return &opened.box; }
zt::box::Box* getWhite361CompAssetBox()     { static OpenedAsset opened (white361Comp);     return &opened.box; }
zt::box::Box* getWhite361CassetteAssetBox() { static OpenedAsset opened (white361Cassette); return &opened.box; }
zt::box::Box* getWhite361LevelAssetBox()    { static OpenedAsset opened (white361Level);    return &opened.box; }
zt::box::Box* getWhite361WetAssetBox()      { static OpenedAsset opened (white361Wet);      return &opened.box; }
