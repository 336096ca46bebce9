// Builds the packed resource archive: a ZIP of the given files, enciphered
// whole with RC4, and a header that tells the program the archive's digest
// and key. Entry order and timestamps are fixed, so the same inputs always
// give the same bytes.
//
//   qs_make_box --key <32 hex digits> --archive <out.bin> --header <out.h> <entry>=<file>...

#include "framework/resources/Rc4Cipher.h"
#include "tools/ToolOutput.h"

#include <juce_core/juce_core.h>
#include <juce_cryptography/juce_cryptography.h>

#include <iostream>
#include <vector>

namespace
{
    struct Options
    {
        juce::MemoryBlock key;
        juce::File archive, header;
        juce::StringPairArray entries;
        juce::StringArray entryOrder;
    };

    int fail (const juce::String& message)
    {
        std::cerr << "qs_make_box: " << message << std::endl;
        return 1;
    }

    bool parseKey (const juce::String& hex, juce::MemoryBlock& key)
    {
        if (hex.length() != 32 || ! hex.containsOnly ("0123456789abcdefABCDEF"))
            return false;

        key.setSize (16);

        for (int i = 0; i < 16; ++i)
            static_cast<juce::uint8*> (key.getData())[i] = (juce::uint8) hex.substring (i * 2, i * 2 + 2).getHexValue32();

        return true;
    }

    juce::String makeHeader (const juce::String& fileName, const juce::String& digest, const juce::MemoryBlock& key)
    {
        juce::StringArray keyBytes;

        for (size_t i = 0; i < key.getSize(); ++i)
            keyBytes.add ("0x" + juce::String::toHexString ((int) static_cast<const juce::uint8*> (key.getData())[i]).paddedLeft ('0', 2));

        juce::String text;
        text << "// Made by qs_make_box with the archive it describes; do not edit.\n"
             << "#pragma once\n\n"
             << "#include <cstddef>\n\n"
             << "namespace zt::BoxMainArchive\n"
             << "{\n"
             << "    // File name of the archive in the system folder.\n"
             << "    inline constexpr const char* fileName = \"" << fileName << "\";\n"
             << "    // MD5 of the stored (enciphered) file, lower-case hex.\n"
             << "    inline constexpr const char* expectedDigest = \"" << digest << "\";\n"
             << "    // RC4 key the archive is enciphered with (the QS_ARCHIVE_KEY build setting).\n"
             << "    inline constexpr unsigned char key[] = { " << keyBytes.joinIntoString (", ") << " };\n"
             << "    inline constexpr std::size_t keyLength = sizeof (key);\n"
             << "}\n";
        return text;
    }
}

int main (int argc, char* argv[])
{
    Options options;
    juce::String keyText;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (juce::CharPointer_UTF8 (argv[i]));
        const bool hasValue = i + 1 < argc;

        if (argument == "--key" && hasValue)
            keyText = juce::CharPointer_UTF8 (argv[++i]);
        else if (argument == "--archive" && hasValue)
            options.archive = juce::File (juce::CharPointer_UTF8 (argv[++i]));
        else if (argument == "--header" && hasValue)
            options.header = juce::File (juce::CharPointer_UTF8 (argv[++i]));
        else if (argument.containsChar ('=') && ! argument.startsWith ("--"))
        {
            const auto name = argument.upToFirstOccurrenceOf ("=", false, false);

            if (name.isEmpty() || options.entryOrder.contains (name))
                return fail ("empty or repeated entry name: " + argument);

            options.entryOrder.add (name);
            options.entries.set (name, argument.fromFirstOccurrenceOf ("=", false, false));
        }
        else
            return fail ("unexpected argument: " + argument);
    }

    if (! parseKey (keyText, options.key))
        return fail ("--key needs 32 hexadecimal digits");

    if (options.archive == juce::File() || options.header == juce::File())
        return fail ("--archive and --header are required");

    std::vector<qs::tools::ZipEntry> entries;

    for (const auto& name : options.entryOrder)
    {
        const juce::File source (options.entries[name]);
        qs::tools::ZipEntry entry { name, {}, 9 };

        if (! source.existsAsFile() || ! source.loadFileAsData (entry.content))
            return fail ("cannot read " + source.getFullPathName());

        entries.push_back (std::move (entry));
    }

    auto archive = qs::tools::makeReproducibleZip (entries);

    if (archive.isEmpty())
        return fail ("cannot build the archive");

    zt::Rc4Cipher cipher (options.key.getData(), options.key.getSize(), 0);
    cipher.process (archive.getData(), archive.getSize());

    const auto digest = juce::MD5 (archive).toHexString();
    const auto header = makeHeader (options.archive.getFileName(), digest, options.key);

    if (! qs::tools::writeIfChanged (options.archive, archive))
        return fail ("cannot write " + options.archive.getFullPathName());

    if (! qs::tools::writeIfChanged (options.header, header))
        return fail ("cannot write " + options.header.getFullPathName());

    return 0;
}
