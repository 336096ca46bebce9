#pragma once

#include "framework/resources/ScaledImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <optional>

namespace zt
{

/** The pixel scale written in an image file name: 2 for "knob@2x.png";
    0 for a name without such a suffix (and for "@2X" or "@10x"). */
int parseImageScaleSuffix (const juce::String& entryName);

/** A copy of the source resampled by the factor, in the source's pixel format. */
juce::Image rescaleImage (const juce::Image& source, float factor);

/** The store of named user-interface resources: XML documents, images,
    drawables, typefaces, named points and rectangles, and objects the product
    registers by name.

    It is filled once from a ZIP archive that is stored enciphered whole with
    RC4 and accepted only when the MD5 digest of the stored file is the
    expected one. Archive entries are keyed "/" + their path without its
    extension: fonts/Title.ttf is /fonts/Title.
*/
class StuffRepository
{
public:
    /** Uses the primary display's scale, read once per process. */
    StuffRepository();

    /** Orders and scales the archive's images for the given display scale
        instead of the primary display's. */
    explicit StuffRepository (double displayScale);

    virtual ~StuffRepository();

    /** Loads the archive enciphered with the build's archive key. False when
        the file is missing, its digest is not the expected one (compared
        ignoring case), or it deciphers to no ZIP archive. */
    bool loadArchive (const juce::File& file, const juce::String& expectedDigest);

    /** Loads an archive enciphered with the given key. */
    bool loadArchive (const juce::File& file, const juce::String& expectedDigest,
                      const void* key, std::size_t keyLength);

    /** Stores one archive entry by the kind its name gives. */
    virtual void addItem (const juce::String& key, const juce::String& entryName, juce::InputStream& stream);

    /** The drawable under the key, still owned by the repository; null when absent. */
    juce::Drawable* getDrawable (const juce::String& key) const;

    /** The typeface under the name ("/fonts/" + name unless it holds a "/");
        null when absent. Never hand a null typeface to juce::Font: use getFont. */
    juce::Typeface::Ptr getTypeface (const juce::String& name) const;

    /** A font of the named typeface, or JUCE's default font when the archive
        has none of that name, so a missing typeface cannot crash a caller. */
    juce::Font getFont (const juce::String& name, float height) const;

    /** Takes ownership of the object; one already under the key is deleted. */
    template <typename ObjectType>
    void addObject (const juce::String& key, std::unique_ptr<ObjectType> object)
    {
        objects.insert_or_assign (key, OwnedObject (object.release(), [] (void* p) { delete static_cast<ObjectType*> (p); }));
    }

    bool containsObject (const juce::String& key) const;

    /** Looks up "/images/" + key unless the key holds a "/". */
    bool containsImage (const juce::String& key) const;
    const ScaledImage* getImage (const juce::String& key) const;

    const juce::XmlElement* getXml (const juce::String& key) const;
    std::optional<juce::Point<int>> getPoint (const juce::String& key) const;
    std::optional<juce::Rectangle<int>> getRectangle (const juce::String& key) const;

    /** The primary display's scale as first read in this process; 1 without a display. */
    static double getDisplayScale();

    double getScaleInUse() const noexcept { return displayScale; }

private:
    using OwnedObject = std::unique_ptr<void, void (*) (void*)>;

    void addImage (const juce::String& key, const juce::String& entryName, juce::InputStream& stream);
    void addPoints (const juce::String& key, juce::InputStream& stream);
    void addRectangles (const juce::String& key, juce::InputStream& stream);
    void addSvg (const juce::String& key, juce::InputStream& stream);

    double displayScale;

    std::map<juce::String, std::unique_ptr<juce::XmlElement>> xmlDocuments;
    std::map<juce::String, juce::Point<int>> points;
    std::map<juce::String, juce::Rectangle<int>> rectangles;
    std::map<juce::String, ScaledImage> images;
    std::map<juce::String, std::unique_ptr<juce::Drawable>> drawables;
    std::map<juce::String, OwnedObject> objects;
    std::map<juce::String, juce::Typeface::Ptr> typefaces;

    JUCE_DECLARE_NON_COPYABLE (StuffRepository)
};

} // namespace zt
