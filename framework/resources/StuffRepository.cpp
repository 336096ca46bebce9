/*
 * Fills maps of named resources from one enciphered ZIP file and answers lookups from them.
 * loadArchive checks the digest of the stored bytes, deciphers them in memory, sorts the entries
 * so that images of the display's scale come first, and passes those it keeps to addItem. addItem
 * picks a kind by the entry's name and hands images, points, rectangles and SVGs to their own add
 * methods; an entry that cannot be decoded does not fail the load. The display scale fixed at
 * construction steers both the sorting and the rescaling.
 */
#include "framework/resources/StuffRepository.h"

#include "framework/resources/ArchiveEntry.h"
#include "framework/resources/PngDecoder.h"
#include "framework/resources/Rc4Cipher.h"
#include "framework/resources/SerialisedTypeface.h"
#include "framework/util/SafeXml.h"

#include "BoxMainArchive.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cmath>
#include <cstring>

namespace zt
{

namespace
{
    // Coordinates far inside int's range, so that the sums and differences
    // JUCE's points and rectangles take of them cannot overflow.
    constexpr juce::int64 maxCoordinate = 1 << 24;

    // Text that does not start with a number counts as 0, and larger values are cut to the limit:
    // "99999999" gives 16777216. Widths and heights pass 0 as the minimum, so "-5" gives 0 there.
    int coordinateOf (const juce::String& text, juce::int64 minimum = -maxCoordinate)
    {
        return (int) juce::jlimit (minimum, maxCoordinate, text.trim().getLargeIntValue());
    }

    // "/" + the path up to its last ".".
    juce::String pathWithoutExtension (const juce::String& path)
    {
        const auto dot = path.lastIndexOfChar ('.');
        return dot >= 0 ? path.substring (0, dot) : path;
    }

    // "ui/a.svg" and "ui/a.png" both give "/ui/a" and can coexist, as drawables and images sit in
    // separate maps. An SVG and an XML file both fill xmlDocuments, where the one loaded later
    // wins.
    juce::String keyForEntry (const juce::String& path)
    {
        const auto base = pathWithoutExtension (path);
        return base.startsWithChar ('/') ? base : "/" + base;
    }

    // The ordering matches a scale only when the display reports it exactly.
    bool isExactly (float value, float wanted)
    {
        return ! (value < wanted) && ! (wanted < value);
    }

    bool endsWithAnyIgnoringCase (const juce::String& text, std::initializer_list<const char*> endings)
    {
        for (auto* ending : endings)
            if (text.endsWithIgnoreCase (ending))
                return true;

        return false;
    }

    // A buffer that deciphers with a wrong key still "opens" as a ZIP with no
    // entries; only a true empty archive (its end record alone) may have none.
    bool isZipArchive (const juce::ZipFile& zip, const juce::MemoryBlock& data)
    {
        if (zip.getNumEntries() > 0)
            return true;

        constexpr size_t endRecordSize = 22;

        // The exact size also keeps the four byte reads below in range. An empty archive that
        // carries a comment is longer and is refused.
        if (data.getSize() != endRecordSize)
            return false;

        const auto* bytes = static_cast<const unsigned char*> (data.getData());
        return bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 5 && bytes[3] == 6;
    }

    juce::uint32 readBigEndian32 (const unsigned char* bytes)
    {
        return (juce::uint32) bytes[0] << 24 | (juce::uint32) bytes[1] << 16 | (juce::uint32) bytes[2] << 8 | bytes[3];
    }

    // JUCE's Linux font loader dereferences a null face when FreeType refuses
    // the data, so damaged font entries are stopped here: an sfnt header whose
    // table directory and the tables FreeType needs lie inside the data.
    bool isLoadableFontData (const juce::MemoryBlock& data)
    {
        const auto* bytes = static_cast<const unsigned char*> (data.getData());
        const auto size = data.getSize();
        size_t start = 0;

        if (size >= 16 && readBigEndian32 (bytes) == 0x74746366) // "ttcf": the collection's first font
            start = readBigEndian32 (bytes + 12);

        // start comes from the data, so it is compared with size first; otherwise size - start
        // would wrap round to a huge value.
        if (start > size || size - start < 12)
            return false;

        const auto* font = bytes + start;
        const auto version = readBigEndian32 (font);

        if (version != 0x00010000 && version != 0x4f54544f && version != 0x74727565) // 1.0, "OTTO", "true"
            return false;

        const size_t numTables = (size_t) (font[4] << 8 | font[5]);

        // Dividing the space left by the 16 bytes of a directory record gives the room: 100 bytes
        // from start leave 88, enough for 5 records, so a count of 6 is refused.
        if (numTables == 0 || (size - start - 12) / 16 < numTables)
            return false;

        int required = 0;

        for (size_t table = 0; table < numTables; ++table)
        {
            const auto* record = font + 12 + table * 16;
            const auto offset = (juce::uint64) readBigEndian32 (record + 8);
            const auto length = (juce::uint64) readBigEndian32 (record + 12);

            // Table offsets count from the start of the data even inside a collection, hence size
            // and not size - start. In 64 bits the sum cannot wrap.
            if (offset + length > size)
                return false;

            switch (readBigEndian32 (record))
            {
                case 0x68656164: required |= 1; break; // head
                case 0x6d617870: required |= 2; break; // maxp
                case 0x636d6170: required |= 4; break; // cmap
                case 0x68686561: required |= 8; break; // hhea
                default: break;
            }
        }

        // 1 + 2 + 4 + 8 = 15 means all four tables were seen, in whatever order; a repeated table
        // changes nothing.
        return required == 15;
    }

    double readDisplayScale()
    {
        auto readPrimary = []
        {
            if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
                return display->scale;

            return 1.0;
        };

        double scale = 1.0;

        // Another thread may read the display list only while it holds the message lock. Taking it
        // waits for the message thread, so a caller must not hold anything that thread is waiting
        // for.
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        {
            const juce::MessageManagerLock lock;
            scale = readPrimary();
        }
        else
        {
            scale = readPrimary();
        }

        return (std::isfinite (scale) && scale > 0.0) ? scale : 1.0;
    }

    // As readEntireStreamAsString reads it, without trusting the entry's claimed length.
    juce::String textOf (juce::InputStream& stream)
    {
        const auto bytes = ArchiveEntry::read (stream);
        return juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    }

    void forEachContentLine (juce::InputStream& stream, const std::function<void (const juce::String&)>& handle)
    {
        const auto bytes = ArchiveEntry::read (stream);

        // Malformed text would lead the string functions past its end: the entry is skipped.
        if (! isValidUtf8Text (bytes.getData(), bytes.getSize()))
            return;

        juce::MemoryInputStream text (bytes, false);

        while (! text.isExhausted())
        {
            // A comment may follow the values: "a: 1,2 # left" becomes "a: 1,2". A line with just
            // a comment becomes empty and is dropped.
            const auto line = text.readNextLine().upToFirstOccurrenceOf ("#", false, false).trim();

            if (line.isNotEmpty())
                handle (line);
        }
    }

    // The "name: values" lines, the name trimmed; a line without a colon names nothing.
    void forEachNamedLine (juce::InputStream& stream, const std::function<void (const juce::String&, const juce::String&)>& handle)
    {
        forEachContentLine (stream, [&handle] (const juce::String& line)
        {
            if (line.containsChar (':'))
                handle (line.upToFirstOccurrenceOf (":", false, false).trim(), line.fromFirstOccurrenceOf (":", false, false));
        });
    }

    // Names in a list file are keyed by that file's folder: "/panel/points" gives "/panel/". A key
    // without a slash gives an empty prefix.
    juce::String prefixOfKey (const juce::String& key)
    {
        return key.substring (0, key.lastIndexOfChar ('/') + 1);
    }
}

int parseImageScaleSuffix (const juce::String& entryName)
{
    const auto afterAt = entryName.containsChar ('@') ? entryName.fromLastOccurrenceOf ("@", false, false)
                                                      : entryName;
    const auto suffix = afterAt.upToFirstOccurrenceOf (".", false, false);

    if (suffix.length() == 2 && suffix[0] >= '0' && suffix[0] <= '9' && suffix[1] == 'x')
        return (int) (suffix[0] - '0');

    return 0;
}

juce::Image rescaleImage (const juce::Image& source, float factor)
{
    // Rounding up keeps a partly covered last row or column: 15 pixels at factor 0.5 become 8.
    const auto width = (int) std::ceil ((float) source.getWidth() * factor);
    const auto height = (int) std::ceil ((float) source.getHeight() * factor);

    juce::Image result (source.getFormat(), juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (result);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    g.drawImageTransformed (source, juce::AffineTransform::scale (factor, factor));
    return result;
}

//==============================================================================
StuffRepository::StuffRepository()
    : StuffRepository (getDisplayScale())
{
}

StuffRepository::StuffRepository (double scale)
    : displayScale (scale)
{
}

StuffRepository::~StuffRepository() = default;

double StuffRepository::getDisplayScale()
{
    // Read once per process: a later change of displays does not reorder what was loaded.
    static const double cached = readDisplayScale();
    return cached;
}

bool StuffRepository::loadArchive (const juce::File& file, const juce::String& expectedDigest)
{
    return loadArchive (file, expectedDigest, BoxMainArchive::key, BoxMainArchive::keyLength);
}

// False comes back only before the first entry is added; a single unusable entry does not change
// the result. A second load adds to the same maps: images already held stay, other kinds are
// replaced under an equal key.
bool StuffRepository::loadArchive (const juce::File& file, const juce::String& expectedDigest,
                                   const void* key, std::size_t keyLength)
{
    if (! file.existsAsFile())
        return false;

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
        return false;

    // The digest of the stored bytes is checked before anything is deciphered or read.
    if (! juce::MD5 (data).toHexString().equalsIgnoreCase (expectedDigest))
        return false;

    // Period 0 means one unbroken keystream over the whole file. From here on data holds the
    // deciphered bytes.
    Rc4Cipher cipher (key, keyLength, 0);
    cipher.process (data.getData(), data.getSize());

    // input refers to data without copying it and zip reads through input, so both must outlive
    // the last entry stream.
    juce::MemoryInputStream input (data, false);
    juce::ZipFile zip (input);

    if (! isZipArchive (zip, data))
        return false;

    // Entries of the display's scale first (so they win their image key),
    // then the other scales, then plain entries in archive order.
    const auto scale = (float) displayScale;
    juce::Array<int> order;
    int matching = 0;

    for (int index = 0; index < zip.getNumEntries(); ++index)
    {
        const auto& path = zip.getEntry (index)->filename;

        // A name that is no UTF-8 would lead the string functions astray.
        if (! isValidUtf8Text (path.toRawUTF8(), std::strlen (path.toRawUTF8())))
            continue;

        // Skips folders and names that start with a dot, also at the root, where
        // fromLastOccurrenceOf finds no slash and gives the whole path.
        if (path.endsWithChar ('/') || path.fromLastOccurrenceOf ("/", false, false).startsWithChar ('.'))
            continue;

        const auto base = pathWithoutExtension (path);

        if (base.endsWith ("@2x") || base.endsWith ("@1x"))
        {
            const bool matches = base.endsWith ("@2x") ? isExactly (scale, 2.0f)
                                                      : isExactly (scale, 1.0f);
            if (matches)
            {
                // Inserting at the front puts a later match before an earlier one, and matching
                // marks where the other scales begin. At scale 2, the entries a@1x, b@2x, c, d@2x
                // with indices 0 to 3 end up as 3, 1, 0, 2. At scale 1.5 nothing matches, and the
                // last scaled entry leads.
                order.insert (0, index);
                ++matching;
            }
            else
            {
                order.insert (matching, index);
            }
        }
        else
        {
            order.add (index);
        }
    }

    for (auto index : order)
    {
        const auto& path = zip.getEntry (index)->filename;
        std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (index));

        // An entry JUCE cannot read (an unknown compression method) is skipped.
        if (stream != nullptr)
            addItem (keyForEntry (path), path, *stream);
    }

    return true;
}

// The first test that fits decides. An XML or image file under fonts/ is still a document or an
// image, while an SVG there meets the fonts branch first and is ignored, as are names that no
// branch knows.
void StuffRepository::addItem (const juce::String& key, const juce::String& entryName, juce::InputStream& stream)
{
    if (entryName.endsWithIgnoreCase (".xml"))
    {
        if (auto xml = parseXmlSafely (textOf (stream)))
            xmlDocuments.insert_or_assign (key, std::move (xml));
    }
    else if (endsWithAnyIgnoringCase (entryName, { ".png", ".jpg", ".jpeg" }))
    {
        addImage (key, entryName, stream);
    }
    else if (entryName.startsWithIgnoreCase ("fonts/"))
    {
        if (entryName.endsWithIgnoreCase (".bin"))
        {
            // A font that cannot be loaded is stored as null, replacing an earlier one under the
            // key; getTypeface then answers as it does for an absent name.
            typefaces.insert_or_assign (key, SerialisedTypeface::load (ArchiveEntry::read (stream)));
        }
        else if (endsWithAnyIgnoringCase (entryName, { ".ttf", ".otf" }))
        {
            const auto fontData = ArchiveEntry::read (stream);
            typefaces.insert_or_assign (key, isLoadableFontData (fontData)
                                                 ? juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize())
                                                 : juce::Typeface::Ptr());
        }
    }
    else if (entryName.endsWithIgnoreCase ("/points.txt") || entryName == "points.txt")
    {
        addPoints (key, stream);
    }
    else if (entryName.endsWithIgnoreCase ("/rectangles.txt") || entryName == "rectangles.txt")
    {
        addRectangles (key, stream);
    }
    else if (entryName.endsWithIgnoreCase (".svg"))
    {
        addSvg (key, stream);
    }
}

void StuffRepository::addImage (const juce::String& key, const juce::String& entryName, juce::InputStream& stream)
{
    const auto imageKey = key.containsChar ('@') ? key.upToLastOccurrenceOf ("@", false, false) : key;

    // The ordering put the display's scale first: later variants are not even decoded.
    if (containsImage (imageKey))
        return;

    // PNG through libpng's own reader: JUCE's loader crashes on a damaged chunk.
    const auto image = entryName.endsWithIgnoreCase (".png")
                           ? [&stream] { const auto data = ArchiveEntry::read (stream);
                                         return PngDecoder::decode (data.getData(), data.getSize()); }()
                           : juce::ImageFileFormat::loadFrom (stream);

    // Nothing is stored, so a later variant of the same image still gets its chance.
    if (image.isNull())
        return;

    const auto fileScale = parseImageScaleSuffix (entryName);
    // Ties to even; a display scale below 0.5 still draws one pixel per unit.
    const auto targetScale = juce::jmax (1, (int) std::nearbyint (displayScale));

    // A name without a scale counts as drawn for the target already. At display scale 1.5 the
    // target is 2, so a "@1x" file is enlarged by 2 / 1 and a "@2x" file is stored unchanged; 2.5
    // also rounds to 2.
    if (fileScale == 0 || fileScale == targetScale)
        images.insert_or_assign (imageKey, ScaledImage (image, targetScale));
    else
        images.insert_or_assign (imageKey, ScaledImage (rescaleImage (image, (float) targetScale / (float) fileScale),
                                                        targetScale));
}

void StuffRepository::addPoints (const juce::String& key, juce::InputStream& stream)
{
    const auto prefix = prefixOfKey (key);

    forEachNamedLine (stream, [&] (const juce::String& name, const juce::String& values)
    {
        // A line without a comma has no y and is skipped. In "a: 1,2,3" the y text is "2,3", which
        // reads as 2.
        if (! values.containsChar (','))
            return;

        const auto x = coordinateOf (values.upToFirstOccurrenceOf (",", false, false));
        const auto y = coordinateOf (values.fromFirstOccurrenceOf (",", false, false));
        points.insert_or_assign (prefix + name, juce::Point<int> (x, y));
    });
}

void StuffRepository::addRectangles (const juce::String& key, juce::InputStream& stream)
{
    const auto prefix = prefixOfKey (key);

    forEachNamedLine (stream, [&] (const juce::String& name, const juce::String& values)
    {
        const auto parts = juce::StringArray::fromTokens (values, ",", "");
        // StringArray gives an empty string for an index out of range, so missing parts become 0:
        // "box: 10,20" is an empty rectangle at (10, 20).
        rectangles.insert_or_assign (prefix + name, juce::Rectangle<int> (coordinateOf (parts[0]), coordinateOf (parts[1]),
                                                                          coordinateOf (parts[2], 0), coordinateOf (parts[3], 0)));
    });
}

void StuffRepository::addSvg (const juce::String& key, juce::InputStream& stream)
{
    auto xml = parseXmlSafely (textOf (stream));

    if (xml == nullptr)
        return;

    // The drawable has to be built before the document is moved away. The document stays available
    // through getXml even when no drawable comes of it.
    auto drawable = juce::Drawable::createFromSVG (*xml);
    xmlDocuments.insert_or_assign (key, std::move (xml));

    if (drawable != nullptr)
        drawables.insert_or_assign (key, std::move (drawable));
}

//==============================================================================
juce::Drawable* StuffRepository::getDrawable (const juce::String& key) const
{
    const auto found = drawables.find (key);
    return found != drawables.end() ? found->second.get() : nullptr;
}

juce::Typeface::Ptr StuffRepository::getTypeface (const juce::String& name) const
{
    const auto found = typefaces.find (name.containsChar ('/') ? name : "/fonts/" + name);
    return found != typefaces.end() ? found->second : juce::Typeface::Ptr();
}

juce::Font StuffRepository::getFont (const juce::String& name, float height) const
{
    // The test covers both an absent name and a stored null, so the Font constructor never
    // receives a null typeface here.
    if (auto typeface = getTypeface (name))
        return juce::Font (typeface).withHeight (height);

    return juce::Font (height);
}

bool StuffRepository::containsObject (const juce::String& key) const
{
    return objects.find (key) != objects.end();
}

bool StuffRepository::containsImage (const juce::String& key) const
{
    return getImage (key) != nullptr;
}

// addImage stops at a key it already holds and map nodes do not move, so the pointer stays good as
// long as the repository lives.
const ScaledImage* StuffRepository::getImage (const juce::String& key) const
{
    const auto found = images.find (key.containsChar ('/') ? key : "/images/" + key);
    return found != images.end() ? &found->second : nullptr;
}

// The key is used as it stands, with its leading slash. Loading another document under an equal
// key deletes the one this pointer refers to.
const juce::XmlElement* StuffRepository::getXml (const juce::String& key) const
{
    const auto found = xmlDocuments.find (key);
    return found != xmlDocuments.end() ? found->second.get() : nullptr;
}

// The key is the list file's folder plus the name: the line "knob: 10, 20" in panel/points.txt is
// found under "/panel/knob".
std::optional<juce::Point<int>> StuffRepository::getPoint (const juce::String& key) const
{
    const auto found = points.find (key);
    return found != points.end() ? std::optional (found->second) : std::nullopt;
}

std::optional<juce::Rectangle<int>> StuffRepository::getRectangle (const juce::String& key) const
{
    const auto found = rectangles.find (key);
    return found != rectangles.end() ? std::optional (found->second) : std::nullopt;
}

} // namespace zt
