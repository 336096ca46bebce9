/*
 * Puts a tmpfs of limited size over a folder and alters it in place. Only a successful mount in
 * the constructor lets remount() act and makes the destructor unmount. resize() and setReadOnly()
 * both go through remount(), which states the stored size again each time.
 */
#include "tests/support/ScopedTmpfs.h"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace qs::test
{
ScopedTmpfs::ScopedTmpfs (const juce::File& folderToUse, juce::int64 sizeInBytes)
    : folder (folderToUse), size (sizeInBytes)
{
    folder.createDirectory();
    const auto options = "size=" + juce::String (size) + ",mode=0755";

    if (::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", MS_NOSUID | MS_NODEV, options.toRawUTF8()) == 0)
        mounted = true;
    else
        refusal = "mounting a tmpfs on " + folder.getFullPathName() + " was refused (" + juce::String (std::strerror (errno))
                + "): needs root and a sandbox that allows mounts";
}

ScopedTmpfs::~ScopedTmpfs()
{
    // The lazy detach takes the mount off the folder even while a file on it is still open, where
    // a plain unmount would fail as busy.
    if (mounted)
        ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
}

bool ScopedTmpfs::remount (unsigned long flags)
{
    const auto options = "size=" + juce::String (size);
    // A remount replaces the flags, so the two fixed ones are repeated, and passing 0 makes a
    // read-only mount writable again.
    return mounted && ::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs",
                               MS_REMOUNT | MS_NOSUID | MS_NODEV | flags, options.toRawUTF8()) == 0;
}

bool ScopedTmpfs::resize (juce::int64 sizeInBytes)
{
    // Stored first because remount() reads it; it stays stored even when the remount fails.
    size = sizeInBytes;
    return remount (0);
}

bool ScopedTmpfs::setReadOnly (bool readOnly)
{
    return remount (readOnly ? MS_RDONLY : 0);
}

juce::int64 ScopedTmpfs::getFreeBytes() const
{
    struct statvfs status {};

    if (::statvfs (folder.getFullPathName().toRawUTF8(), &status) != 0)
        return -1;

    return static_cast<juce::int64> (status.f_bavail) * static_cast<juce::int64> (status.f_frsize);
}

bool ScopedTmpfs::fillLeaving (juce::int64 leaveFree, const juce::String& fillerName)
{
    const auto toFill = getFreeBytes() - leaveFree;

    // A failed query gives -1 and so ends here as false; a disk already at the target is true
    // without a filler file. With 65536 bytes free and 4096 to leave, 61440 zero bytes are
    // written.
    if (toFill <= 0)
        return toFill == 0;

    juce::MemoryBlock filler (static_cast<size_t> (toFill), true);
    return folder.getChildFile (fillerName).replaceWithData (filler.getData(), filler.getSize());
}
} // namespace qs::test
