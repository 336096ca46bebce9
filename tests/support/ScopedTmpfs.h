#pragma once

#include <juce_core/juce_core.h>

namespace qs::test
{
/** A small tmpfs mounted on an empty folder while the object lives: a disk
    that fills up, or one that turns read-only, for the tests of what the
    program writes. Mounting needs root (CI runs the tests as root) and a
    sandbox that allows it; when it is refused, isMounted() is false and
    whyNot() says why, for the test's skip message.
*/
class ScopedTmpfs
{
public:
    ScopedTmpfs (const juce::File& folder, juce::int64 sizeInBytes);
    ~ScopedTmpfs();

    ScopedTmpfs (const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator= (const ScopedTmpfs&) = delete;

    bool isMounted() const noexcept { return mounted; }
    const juce::String& whyNot() const noexcept { return refusal; }

    /** Gives the file system another size; false when the remount fails. */
    bool resize (juce::int64 sizeInBytes);

    /** Makes the file system read-only or writable again; even root cannot write to it then. */
    bool setReadOnly (bool readOnly);

    /** The bytes still free. */
    juce::int64 getFreeBytes() const;

    /** Fills the disk until only about leaveFree bytes are free (whole pages). */
    bool fillLeaving (juce::int64 leaveFree, const juce::String& fillerName = ".filler");

private:
    bool remount (unsigned long flags);

    juce::File folder;
    juce::int64 size = 0;
    bool mounted = false;
    juce::String refusal;
};
} // namespace qs::test
