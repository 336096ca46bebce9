#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zt
{

/** The one way this program writes a file. The new content goes to a hidden
    temporary file beside the target, is flushed to the disk and is then
    renamed over the target in one step, so whatever happens meanwhile (a full
    disk, a kill, a power cut) the target holds either its old content or the
    new one, never a part of either.

    A target that exists without write access is left as it is: a file the
    user has made read-only is not replaced behind their back. The
    replacement keeps the permissions of the file it replaces.

    Use the static helpers for bytes, text and copies; build an object when
    something else (SQLite, say) must write the temporary file itself.
*/
class FileReplacement
{
public:
    enum class Outcome
    {
        replaced,
        cannotCreate,     // the temporary file cannot be made (the folder is missing or not writable)
        writeFailed,      // writing or flushing failed (a full disk), or the check refused the new content
        cannotReplace     // the target is read-only, a folder, or the rename failed
    };

    /** Names the temporary file beside the target, removing what a write cut
        short left under that name. One replacement of a target at a time.
        The target's folder must exist. */
    explicit FileReplacement (const juce::File& target);

    /** Deletes the temporary file unless it has been renamed into place. */
    ~FileReplacement();

    const juce::File& getTargetFile() const noexcept     { return target; }
    const juce::File& getTemporaryFile() const noexcept  { return temporary; }

    /** Whether a file may be replaced at all: not a folder, and writable
        when it exists (also for root, which a read-only disk stops too). */
    static bool canReplace (const juce::File& file);

    /** Flushes the temporary file to the disk and renames it over the target. */
    Outcome commit();

    /** Replaces the target's content with these bytes. */
    static Outcome writeData (const juce::File& target, const void* data, size_t numBytes);

    /** Replaces the target's content with the text in UTF-8. */
    static Outcome writeText (const juce::File& target, const juce::String& text);

    /** Copies the source over the target. The check sees the finished
        temporary copy; when it answers false, the target stays as it was. */
    static Outcome copy (const juce::File& source, const juce::File& target,
                         const std::function<bool (const juce::File& copy)>& check = {});

    /** A free name beside the file for keeping it aside, with the label and
        the local date and time: "presets.db" and "damaged" give
        "presets-damaged-2026-12-26-173012.db". */
    static juce::File findAsideName (const juce::File& file, const juce::String& label);

    /** Renames the file (or folder) to findAsideName; the new name, or an
        empty path when it could not be moved. */
    static juce::File moveAside (const juce::File& file, const juce::String& label);

private:
    Outcome writeWith (const std::function<bool (int descriptor)>& write);

    const juce::File target;
    const juce::File temporary;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (FileReplacement)
};

} // namespace zt
