/*
 * Sorts the entries of a ZIP archive by name once, when the box opens, and decodes each one only
 * when it is asked for. Each PNG entry gets a record in frameRecords; images and frames hold
 * positions in that vector, not entry numbers. getImage, getFrame and the preload thread meet in
 * loadFrame, which fills a record under its own lock, and releaseIdleFrames empties it under the
 * same lock. Entry bytes come through readEntry, which also deciphers them.
 */
#include "framework_ui/Box.h"

#include "framework/resources/ArchiveEntry.h"
#include "framework/resources/PngDecoder.h"
#include "framework/resources/Rc4Cipher.h"
#include "framework/resources/SerialisedTypeface.h"
#include "framework/resources/StuffRepository.h"
#include "framework/util/SafeXml.h"

#include "BoxMainArchive.h"

#include <cstring>
#include <limits>
#include <optional>

namespace zt::box
{

namespace
{
    juce::String withoutCipherSuffix (const juce::String& path)
    {
        return path.endsWithIgnoreCase (".rc4") ? path.dropLastCharacters (4) : path;
    }

    // "knob@2x.png" is the image "knob"; "0@2x.png" also frame 0. A name
    // that is only a scale suffix ("@2x.png") is the image "" and no frame.
    juce::String imageNameOf (const juce::String& entryName)
    {
        return entryName.upToLastOccurrenceOf (".", false, false).upToLastOccurrenceOf ("@", false, false);
    }

    // Leading zeros are accepted, so "7" and "007" are the same frame number.
    std::optional<int> frameNumberOf (const juce::String& imageName)
    {
        if (imageName.isEmpty() || ! imageName.containsOnly ("0123456789"))
            return std::nullopt;

        const auto number = imageName.getLargeIntValue();

        // The length limit refuses digit strings that could overflow 64 bits before the value is
        // trusted: "2147483648" fails on its value, "00000000001" on its length.
        if (imageName.length() > 10 || number > std::numeric_limits<int>::max())
            return std::nullopt;

        return (int) number;
    }
}

Box::Box (const juce::File& boxFile)
    : file (boxFile)
{
    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
    {
        archive = std::make_unique<juce::ZipFile> (file);
        indexEntries();
    }

    {
        // On another thread this waits for the message thread, which must therefore not be waiting
        // for this constructor.
        const juce::MessageManagerLock messageManagerLock;
        releaseTimer.setFunction ([this] { releaseIdleFrames(); });
    }

    // Has to follow indexEntries, since the lookup goes through images. Without such an entry the
    // mask stays null and isHitAt answers true for every point.
    hitTestMask = getImage ("_hit_test");
}

Box::~Box()
{
    // Sets the exit flag and wakes the thread, so one still waiting in runPreload ends too, while
    // the archive and the records it uses still exist.
    if (preloadThread != nullptr)
        preloadThread->stopThread (1000);
}

void Box::indexEntries()
{
    const auto numEntries = archive->getNumEntries();
    frameRecords.reserve ((size_t) numEntries);
    // Ordered by number, not by text, and gaps close up: images "10", "0" and "2" become frames 2,
    // 0 and 1.
    std::map<int, int> frameNumbers;

    for (int index = 0; index < numEntries; ++index)
    {
        const auto& storedName = archive->getEntry (index)->filename;

        // A name that is no UTF-8 would lead the string functions astray.
        if (! isValidUtf8Text (storedName.toRawUTF8(), std::strlen (storedName.toRawUTF8())))
            continue;

        const auto name = withoutCipherSuffix (storedName);

        if (name.endsWithIgnoreCase (".png"))
        {
            const auto recordIndex = (int) frameRecords.size();
            frameRecords.emplace_back (index);

            const auto imageName = imageNameOf (name);
            images.insert_or_assign (imageName, recordIndex);

            if (const auto number = frameNumberOf (imageName))
                frameNumbers.insert_or_assign (*number, recordIndex);
        }
        else if (name.endsWithIgnoreCase (".typeface"))
        {
            typefaces.try_emplace (name.upToLastOccurrenceOf (".", false, false), TypefaceRecord { index, nullptr, false });
        }
        else if (name.endsWithIgnoreCase (".svg"))
        {
            svgs.try_emplace (name.upToLastOccurrenceOf (".", false, false), SvgRecord { index, nullptr });
        }
    }

    frames.reserve (frameNumbers.size());

    for (const auto& [number, recordIndex] : frameNumbers)
        frames.push_back (recordIndex);
}

juce::MemoryBlock Box::readEntry (int entryIndex) const
{
    juce::MemoryBlock data;

    if (archive == nullptr)
        return data;

    if (std::unique_ptr<juce::InputStream> stream { archive->createStreamForEntry (entryIndex) })
        data = ArchiveEntry::read (*stream);

    if (archive->getEntry (entryIndex)->filename.endsWithIgnoreCase (".rc4"))
    {
        // RC4's key stream moves on with every byte, so each entry needs a cipher that starts
        // afresh. The suffix is tested on the stored name, because the index keeps only the
        // stripped one.
        Rc4Cipher cipher (BoxMainArchive::key, BoxMainArchive::keyLength, 0);
        cipher.process (data.getData(), data.getSize());
    }

    return data;
}

ScaledImage Box::loadFrame (int recordIndex)
{
    auto& record = frameRecords[(size_t) recordIndex];
    // Held through the decoding: a second caller for the same frame waits for the result instead
    // of decoding it again, while other frames stay available.
    const juce::SpinLock::ScopedLockType locked (*record.lock);

    if (! record.decoded)
    {
        const auto data = readEntry (record.entryIndex);
        const auto entryName = archive->getEntry (record.entryIndex)->filename;
        // A name without a valid suffix draws one pixel per unit.
        const auto scale = juce::jmax (1, parseImageScaleSuffix (withoutCipherSuffix (entryName)));

        record.image = ScaledImage (PngDecoder::decode (data.getData(), data.getSize()), scale);
        // Set after a failed decode as well, so a damaged entry is read once and then keeps giving
        // the empty image.
        record.decoded = true;

        if (! record.image.isNull())
            record.image.getImage().getProperties()->set ("file_name", entryName);
    }

    return record.image;
}

ScaledImage Box::getImage (const juce::String& name)
{
    const auto found = images.find (name);
    return found != images.end() ? loadFrame (found->second) : ScaledImage();
}

ScaledImage Box::getFrame (int index)
{
    if (index < 0 || index >= getNumFrames())
        return {};

    auto image = loadFrame (frames[(size_t) index]);

    // Only a valid request made after preloadFrames wakes the thread, and only once its own frame
    // is loaded. A notify that comes before the thread's wait is not lost.
    if (preloadStarted && ! preloadReleased)
    {
        preloadReleased = true;

        if (preloadThread != nullptr)
            preloadThread->notify();
    }

    return image;
}

juce::Typeface::Ptr Box::getTypeface (const juce::String& name)
{
    const auto found = typefaces.find (name);
    return found != typefaces.end() ? loadTypeface (found->second) : nullptr;
}

juce::Typeface::Ptr Box::loadTypeface (TypefaceRecord& record)
{
    // The flag, not the pointer, marks the work as done, so a typeface that failed to load is not
    // tried again. No lock is needed against the preload thread, which loads only frames.
    if (! record.loaded)
    {
        record.typeface = SerialisedTypeface::load (readEntry (record.entryIndex));
        record.loaded = true;
    }

    return record.typeface;
}

void Box::preloadFrames (PreloadFrames mode)
{
    if (preloadStarted)
        return;

    // These are set before the launch because the new thread reads preloadMode.
    preloadMode = mode;
    preloadStarted = true;
    preloadReleased = mode == preloadAllAtOnce;

    if (frames.empty())
        return;

    preloadThread = std::make_unique<LambdaThread> ("box preload");
    preloadThread->launch ([this] { runPreload(); });
}

void Box::runPreload()
{
    auto* thread = juce::Thread::getCurrentThread();

    // Waits without limit until getFrame or the destructor wakes it; after the destructor's call,
    // the loop's first check returns before anything is loaded.
    if (preloadMode != preloadAllAtOnce)
        thread->wait (-1);

    for (const auto recordIndex : frames)
    {
        if (thread->threadShouldExit())
            return;

        loadFrame (recordIndex);
        juce::Thread::yield();
    }
}

int Box::getSvgEntryIndex (const juce::String& name) const
{
    const auto found = svgs.find (name);
    return found != svgs.end() ? found->second.entryIndex : -1;
}

bool Box::isHitAt (int x, int y) const
{
    return hitTestMask.isNull() || hitTestMask.isOpaqueAt (x, y);
}

bool Box::isPreloading() const
{
    return preloadThread != nullptr && preloadThread->isThreadRunning();
}

void Box::releaseIdleFrames()
{
    for (auto& record : frameRecords)
    {
        // Under the record's lock: the preload thread may be storing this very frame.
        const juce::SpinLock::ScopedLockType locked (*record.lock);

        // A count of 1 means the record is the only holder. Clearing decoded makes loadFrame read
        // the entry again.
        if (record.decoded && ! record.image.isNull() && record.image.getImage().getReferenceCount() == 1)
        {
            record.image = {};
            record.decoded = false;
        }
    }

    // The timer would otherwise fire repeatedly; a direct call also cancels a pending release.
    releaseTimer.stopTimer();
}

void Box::startReleaseTimer (int delayMs)
{
    if (! frameRecords.empty())
        releaseTimer.startTimer (delayMs);
}

} // namespace zt::box
