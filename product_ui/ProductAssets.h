#pragma once

#include "framework_ui/Box.h"
#include "framework_ui/ProductAsset.h"

/** The product's twelve sprite archives, installed as
    <system folder>/assets_box/<group>/<digest>.box, each known by its size and
    MD5 digest.

    verifyProductAssets sets the box folder and checks every archive; it runs
    before any getter, since a getter resolves its file only once. Each
    getter opens its archive on first use and keeps it until the program
    ends; an archive that does not verify gives an empty box, on which every
    lookup is empty. A getter never returns null.
*/
using ProductAsset = zt::box::ProductAsset;

/** True when every archive exists with its expected size and digest; stops
    at the first that does not. False without resources. */
bool verifyProductAssets();

zt::box::Box* getBigSwitchAssetBox();
zt::box::Box* getScribbleAssetBox();
zt::box::Box* getBgAssetBox();
zt::box::Box* getBlack180DryAssetBox();
zt::box::Box* getBlack180LevelAssetBox();
zt::box::Box* getBlack180WetAssetBox();
zt::box::Box* getBlack180MeterAssetBox();
zt::box::Box* getWhite361DryAssetBox();
zt::box::Box* getWhite361CompAssetBox();
zt::box::Box* getWhite361CassetteAssetBox();
zt::box::Box* getWhite361LevelAssetBox();
zt::box::Box* getWhite361WetAssetBox();
