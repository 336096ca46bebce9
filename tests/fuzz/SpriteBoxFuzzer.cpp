// A sprite archive (".box"): the input is the ZIP file itself, opened through
// the widgets' reader, then looked up the way a widget does: every frame in
// order, every image its entries name with its scale, the hit mask and its
// test, every typeface drawn with, preload and release.
#include "framework_ui/Box.h"
#include "framework/util/SafeXml.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>
#include <set>

namespace
{
// The names the entries give, found the way the reader finds them.
struct EntryNames
{
    std::set<juce::String> images;
    std::set<juce::String> typefaces;
};

EntryNames namesIn (const juce::File& file)
{
    EntryNames names;
    juce::ZipFile zip (file);

    for (int index = 0; index < zip.getNumEntries(); ++index)
    {
        auto name = zip.getEntry (index)->filename;

        if (! zt::isValidUtf8Text (name.toRawUTF8(), std::strlen (name.toRawUTF8())))
            continue;

        if (name.endsWithIgnoreCase (".rc4"))
            name = name.dropLastCharacters (4);

        const auto stem = name.upToLastOccurrenceOf (".", false, false);

        if (name.endsWithIgnoreCase (".png"))
            names.images.insert (stem.upToLastOccurrenceOf ("@", false, false));
        else if (name.endsWithIgnoreCase (".typeface"))
            names.typefaces.insert (stem);
    }

    return names;
}

void checkImage (const zt::ScaledImage& image)
{
    if (image.isNull())
        return;

    qs::fuzz::check (image.getScale() >= 1, "an image has no scale");
    qs::fuzz::check (image.getWidth() * image.getScale() <= image.getImage().getWidth()
                         && image.getHeight() * image.getScale() <= image.getImage().getHeight(),
                     "an image's logical size exceeds its pixels");

    juce::Image canvas (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (canvas);
    image.drawAt (g, 0, 0);
    image.drawRegion (g, { 0, 0, 8, 8 }, image.getBounds().withSize (juce::jmin (image.getWidth(), 4), juce::jmin (image.getHeight(), 4)));
}

void useFrames (zt::box::Box& box)
{
    for (int index = -1; index <= box.getNumFrames(); ++index)
    {
        const auto frame = box.getFrame (index);
        qs::fuzz::check (frame.isNull() || (index >= 0 && index < box.getNumFrames()), "a frame outside the range");
        checkImage (frame);
    }
}

void useTypeface (juce::Typeface::Ptr typeface)
{
    if (typeface == nullptr)
        return;

    const juce::Font font = juce::Font (typeface).withHeight (29.5f);
    const juce::String text = juce::String::fromUTF8 ("Qor Sorvalen \xc3\xa4\xc3\xa9 AV");
    font.getStringWidthFloat (text);

    juce::Image canvas (juce::Image::ARGB, 64, 32, true);
    juce::Graphics g (canvas);
    g.setFont (font);
    g.drawText (text, canvas.getBounds(), juce::Justification::centred);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    qs::fuzz::startDependency();
    const auto file = qs::fuzz::scratchFolder().getChildFile ("sprite.box");
    qs::fuzz::check (file.replaceWithData (data, size), "the archive was not written");
    const auto names = namesIn (file);

    zt::box::Box box (file);
    // Both ways a widget preloads, told apart by a byte every input has.
    box.preloadFrames (size % 2 == 0 ? zt::box::Box::preloadAllAtOnce : zt::box::Box::preloadAfterFirstFrame);
    useFrames (box);

    for (const auto& name : names.images)
        checkImage (box.getImage (name));

    const auto& mask = box.getHitTestMask();
    checkImage (mask);

    // The edges and beyond, and a grid across a mask of any size.
    const auto stepX = juce::jmax (1, mask.getWidth() / 16), stepY = juce::jmax (1, mask.getHeight() / 16);

    for (int y = -1; y <= mask.getHeight() + 1; y += (y < 0 || y >= mask.getHeight() - 1) ? 1 : stepY)
        for (int x = -1; x <= mask.getWidth() + 1; x += (x < 0 || x >= mask.getWidth() - 1) ? 1 : stepX)
            box.isHitAt (x, y);

    for (const auto& name : names.typefaces)
    {
        const auto typeface = box.getTypeface (name);
        qs::fuzz::check (typeface == box.getTypeface (name), "a typeface was built twice");
        useTypeface (typeface);
    }

    // What a widget gives back when it hides, and asks for again when shown.
    box.releaseIdleFrames();
    useFrames (box);
    box.startReleaseTimer (1000);
    return 0;
}
