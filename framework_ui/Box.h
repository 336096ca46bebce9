#pragma once

#include "framework/resources/ScaledImage.h"
#include "framework/util/LambdaThread.h"
#include "framework_ui/LambdaTimer.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

namespace zt::box
{

/** A sprite archive: one ZIP file of a widget's animation frames, named
    images, typefaces and an optional hit-test mask.

    Entries are told apart by name, a trailing ".rc4" (an enciphered entry)
    removed first: "name@2x.png" is the image "name" at pixel scale 2, and an
    image named by digits alone is also the animation frame of that number;
    "_hit_test" is the mask; "name.typeface" is a serialised CustomTypeface;
    "name.svg" is indexed as the drawing "name", which nothing reads yet.
    Other entries are ignored. Of two images of one name the later entry
    wins, of two typefaces or drawings the first.

    Opening reads only the archive's directory. Images are decoded when first
    asked for, or by a "box preload" thread, and decoded frames that nobody
    holds can be released again. A missing or damaged file gives an empty box:
    every lookup on it is empty.

    Used on the message thread; only the preload thread decodes beside it.
*/
class Box
{
public:
    enum PreloadFrames : juce::int32
    {
        preloadAllAtOnce = 0,         // the thread starts loading at once
        preloadAfterFirstFrame = 1    // the thread waits for the first getFrame
    };

    /** A file that does not exist gives an empty box. */
    explicit Box (const juce::File& file);
    ~Box();

    /** The image of that name, decoded on first use; an empty image when the
        box has none of that name or it does not decode. */
    ScaledImage getImage (const juce::String& name);

    /** Animation frame `index`, 0 being the lowest frame number; an empty
        image outside 0 ..< getNumFrames(). */
    ScaledImage getFrame (int index);

    int getNumFrames() const noexcept { return (int) frames.size(); }

    /** The typeface of that name, built on first use; null when there is none
        or its entry is damaged. */
    juce::Typeface::Ptr getTypeface (const juce::String& name);

    /** The "_hit_test" image, decoded when the box opened; empty without one. */
    const ScaledImage& getHitTestMask() const noexcept { return hitTestMask; }

    /** The archive entry of the drawing of that name ("name.svg"); -1 when
        the box has none. Its drawable is not made here. */
    int getSvgEntryIndex (const juce::String& name) const;

    /** True at a logical point where the mask is opaque; everywhere without a mask. */
    bool isHitAt (int x, int y) const;

    /** Starts decoding every frame on a background thread; only the first
        call counts. */
    void preloadFrames (PreloadFrames mode);

    /** True while the preload thread runs or waits for the first frame request. */
    bool isPreloading() const;

    /** Drops every decoded frame that nobody else holds; it is decoded again
        when next asked for. Stops the release timer. */
    void releaseIdleFrames();

    /** Runs releaseIdleFrames once after the delay (message thread); a box
        without images has nothing to release and starts nothing. */
    void startReleaseTimer (int delayMs);

private:
    struct FrameRecord
    {
        explicit FrameRecord (int entry) : entryIndex (entry) {}

        juce::int32 entryIndex;
        std::unique_ptr<juce::SpinLock> lock = std::make_unique<juce::SpinLock>();
        ScaledImage image;
        bool decoded = false;
    };

    struct TypefaceRecord
    {
        juce::int32 entryIndex;
        juce::Typeface::Ptr typeface;
        bool loaded = false;
    };

    struct SvgRecord
    {
        juce::int32 entryIndex;
        std::unique_ptr<juce::Drawable> drawable; // never filled here
    };

    void indexEntries();
    juce::MemoryBlock readEntry (int entryIndex) const;
    ScaledImage loadFrame (int recordIndex);
    juce::Typeface::Ptr loadTypeface (TypefaceRecord& record);
    void runPreload();

    const juce::File file;
    std::unique_ptr<juce::ZipFile> archive;

    std::vector<FrameRecord> frameRecords;
    std::map<juce::String, int> images;
    std::vector<int> frames;
    ScaledImage hitTestMask;
    std::map<juce::String, TypefaceRecord> typefaces;
    std::map<juce::String, SvgRecord> svgs;

    PreloadFrames preloadMode = preloadAllAtOnce;
    bool preloadStarted = false;
    bool preloadReleased = false;
    std::unique_ptr<LambdaThread> preloadThread;
    LambdaTimer releaseTimer;

    JUCE_DECLARE_NON_COPYABLE (Box)
};

} // namespace zt::box
