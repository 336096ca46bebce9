#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zt
{

/** The current user's home folder: HOME when it is set to an absolute path,
    as every Linux program takes it, else the account database's. */
juce::File getUserHomeFolder();

/** The home folder of the current user's entry in the account database,
    whatever HOME says; JUCE's home folder when the account has no entry. */
juce::File getAccountHomeFolder();

/** The user's documents folder (XDG user dirs), or the home folder when it does not exist. */
juce::File getUserDocumentsFolder();

/** The user's desktop folder (XDG user dirs), or the home folder when it does not exist. */
juce::File getUserDesktopFolder();

/** Asked before a file that stands where a folder must be is deleted: gets
    the box title and message, answers true to delete the file. */
using ReplaceFileQuestion = std::function<bool (const juce::String& title, const juce::String& message)>;

/** Makes sure the folder exists as a writable directory, creating it with its
    parents. A file in its place is deleted only when the user agrees in a modal
    OK/Cancel box. Message thread only (the box is modal). */
bool ensureWritableFolder (const juce::File& folder, const juce::String& productName);

/** The same with the question answered by the caller instead of a modal box. */
bool ensureWritableFolder (const juce::File& folder, const juce::String& productName,
                           const ReplaceFileQuestion& askToReplaceFile);

} // namespace zt
