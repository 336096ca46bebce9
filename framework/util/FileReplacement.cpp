#include "framework/util/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zt
{

namespace
{
    // One fixed name per target: a copy cut short by a kill is overwritten by
    // the next write instead of piling up.
    juce::File temporaryFor (const juce::File& target)
    {
        return target.getSiblingFile ("." + target.getFileName() + ".tmp");
    }

    bool writeAll (int descriptor, const void* data, size_t numBytes)
    {
        auto* bytes = static_cast<const char*> (data);

        while (numBytes > 0)
        {
            const auto written = ::write (descriptor, bytes, numBytes);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return false;

            bytes += written;
            numBytes -= static_cast<size_t> (written);
        }

        return true;
    }

    bool syncFile (const juce::File& file, int flags)
    {
        const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), flags | O_CLOEXEC);

        if (descriptor < 0)
            return false;

        const auto synced = ::fsync (descriptor) == 0;
        return ::close (descriptor) == 0 && synced;
    }
} // namespace

FileReplacement::FileReplacement (const juce::File& targetFile)
    : target (targetFile), temporary (temporaryFor (targetFile))
{
    if (temporary.exists())
        temporary.deleteRecursively();
}

FileReplacement::~FileReplacement()
{
    if (! committed)
        temporary.deleteFile();
}

bool FileReplacement::canReplace (const juce::File& file)
{
    // Not File::hasWriteAccess, which answers true to root even on a read-only disk.
    return ! file.isDirectory() && (! file.exists() || ::access (file.getFullPathName().toRawUTF8(), W_OK) == 0);
}

FileReplacement::Outcome FileReplacement::commit()
{
    if (committed)
        return Outcome::replaced;

    if (! temporary.existsAsFile())
        return Outcome::cannotCreate;

    if (! syncFile (temporary, O_RDONLY))
        return Outcome::writeFailed;

    if (! canReplace (target)
         || std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return Outcome::cannotReplace;

    committed = true;

    // The rename itself lives in the folder; a folder that cannot be synced
    // still holds the complete file under one of the two names.
    syncFile (target.getParentDirectory(), O_RDONLY | O_DIRECTORY);
    return Outcome::replaced;
}

FileReplacement::Outcome FileReplacement::writeWith (const std::function<bool (int descriptor)>& write)
{
    if (! canReplace (target))
        return Outcome::cannotReplace;

    const auto descriptor = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);

    if (descriptor < 0)
        return Outcome::cannotCreate;

    // The replacement keeps the permissions of the file it replaces.
    struct stat targetStatus {};

    if (::stat (target.getFullPathName().toRawUTF8(), &targetStatus) == 0)
        ::fchmod (descriptor, targetStatus.st_mode & 07777);

    const auto written = write (descriptor);

    // commit() flushes the file to the disk before the rename.
    if (::close (descriptor) != 0 || ! written)
        return Outcome::writeFailed;

    return commit();
}

FileReplacement::Outcome FileReplacement::writeData (const juce::File& target, const void* data, size_t numBytes)
{
    FileReplacement replacement (target);
    return replacement.writeWith ([data, numBytes] (int descriptor) { return writeAll (descriptor, data, numBytes); });
}

FileReplacement::Outcome FileReplacement::writeText (const juce::File& target, const juce::String& text)
{
    return writeData (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

FileReplacement::Outcome FileReplacement::copy (const juce::File& source, const juce::File& target,
                                                const std::function<bool (const juce::File& copy)>& check)
{
    juce::FileInputStream in (source);

    if (! in.openedOk())
        return Outcome::writeFailed;

    FileReplacement replacement (target);

    const auto outcome = replacement.writeWith ([&] (int descriptor)
    {
        char buffer[65536];
        juce::int64 total = 0;

        for (;;)
        {
            const auto read = in.read (buffer, (int) sizeof (buffer));

            if (read <= 0)
                break;

            if (! writeAll (descriptor, buffer, static_cast<size_t> (read)))
                return false;

            total += read;
        }

        // A source that could not be read to its end is no copy.
        if (total != source.getSize() || in.getStatus().failed())
            return false;

        return check == nullptr || check (replacement.getTemporaryFile());
    });

    return outcome;
}

juce::File FileReplacement::findAsideName (const juce::File& file, const juce::String& label)
{
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d-%H%M%S");
    const auto aside = file.getSiblingFile (file.getFileNameWithoutExtension() + "-" + label + "-" + stamp
                                            + file.getFileExtension());
    return aside.exists() ? aside.getNonexistentSibling (false) : aside;
}

juce::File FileReplacement::moveAside (const juce::File& file, const juce::String& label)
{
    const auto aside = findAsideName (file, label);

    // rename() keeps a file and a folder alike, with everything in it.
    if (std::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) != 0)
        return {};

    return aside;
}

} // namespace zt
