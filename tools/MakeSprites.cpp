// Draws the editor's art and packs the product's twelve sprite archives:
// each a ZIP named after its MD5 in <assets>/<group>/, plus a header with the
// sizes and digests the program checks. Nothing depends on the time, so two
// runs write the same bytes.
//
//   qs_make_sprites --fonts <Open Sans folder> --scribble-font <ttf>
//                   --assets <assets_box folder> --header <ProductAssetFiles.h>
//                   [--review <folder for the contact sheet and editor mocks>]

#include "tools/ArtFonts.h"
#include "tools/ContactSheet.h"
#include "tools/ProductSprites.h"
#include "tools/ScribbleTypeface.h"
#include "tools/ToolOutput.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    int fail (const juce::String& message)
    {
        std::cerr << "qs_make_sprites: " << message << std::endl;
        return 1;
    }

    struct PackedArchive
    {
        juce::String group, digest;
        juce::int64 size;
    };

    juce::String makeHeader (const std::vector<PackedArchive>& packed)
    {
        juce::String text;
        text << "// Made by qs_make_sprites with the archives it describes; do not edit.\n"
             << "#pragma once\n"
             << "namespace qs::generated\n"
             << "{\n"
             << "struct ProductAssetFile\n"
             << "{\n"
             << "    const char* group;   // \"big_switch\", \"white_361/dry\", ...\n"
             << "    const char* digest;  // MD5 of the file, 32 lower-case hexadecimal characters\n"
             << "    int size;            // bytes\n"
             << "};\n"
             << "\n"
             << "// In the registry's order of registration.\n"
             << "inline constexpr ProductAssetFile productAssetFiles[" << (int) packed.size() << "] = {\n";

        for (size_t i = 0; i < packed.size(); ++i)
        {
            text << (i % 3 == 0 ? "    " : " ")
                 << "{ \"" << packed[i].group << "\", \"" << packed[i].digest << "\", " << juce::String (packed[i].size) << " },"
                 << (i % 3 == 2 || i + 1 == packed.size() ? "\n" : "");
        }

        text << "};\n"
             << "} // namespace qs::generated\n";
        return text;
    }

    // Archives of an earlier build carry other digests: only the current one may stay.
    void removeStaleArchives (const juce::File& folder, const juce::String& currentName)
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.box"))
            if (file.getFileName() != currentName)
                file.deleteFile();
    }

    bool writePng (const juce::File& file, const juce::Image& image)
    {
        juce::MemoryBlock png;
        {
            juce::MemoryOutputStream stream (png, false);
            juce::PNGImageFormat format;

            if (! format.writeImageToStream (image, stream))
                return false;
        }
        return qs::tools::writeIfChanged (file, png);
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File fontsFolder, scribbleFont, assetsFolder, headerFile, reviewFolder;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (juce::CharPointer_UTF8 (argv[i]));

        if (i + 1 >= argc)
            return fail ("missing value after " + argument);

        const juce::File value (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (juce::CharPointer_UTF8 (argv[++i]))));

        if (argument == "--fonts")
            fontsFolder = value;
        else if (argument == "--scribble-font")
            scribbleFont = value;
        else if (argument == "--assets")
            assetsFolder = value;
        else if (argument == "--header")
            headerFile = value;
        else if (argument == "--review")
            reviewFolder = value;
        else
            return fail ("unexpected argument: " + argument);
    }

    if (fontsFolder == juce::File() || scribbleFont == juce::File() || assetsFolder == juce::File() || headerFile == juce::File())
        return fail ("--fonts, --scribble-font, --assets and --header are required");

    const qs::tools::ArtFonts fonts (fontsFolder);

    if (! fonts.isComplete())
        return fail ("cannot read the Open Sans fonts in " + fontsFolder.getFullPathName());

    auto typeface = qs::tools::ScribbleTypeface::make (scribbleFont);

    if (typeface == nullptr)
        return fail ("cannot read the handwriting font " + scribbleFont.getFullPathName());

    const auto serialisedTypeface = qs::tools::ScribbleTypeface::serialise (*typeface);
    const auto archives = qs::tools::ProductSprites::draw (fonts, serialisedTypeface);
    std::vector<PackedArchive> packed;

    for (const auto& archive : archives)
    {
        const auto bytes = archive.pack();

        if (bytes.isEmpty())
            return fail ("cannot pack " + archive.getGroup());

        const auto digest = juce::MD5 (bytes).toHexString();
        const auto folder = assetsFolder.getChildFile (archive.getGroup());
        const auto name = digest + ".box";

        if (! qs::tools::writeIfChanged (folder.getChildFile (name), bytes))
            return fail ("cannot write " + folder.getChildFile (name).getFullPathName());

        removeStaleArchives (folder, name);
        packed.push_back ({ archive.getGroup(), digest, (juce::int64) bytes.getSize() });
    }

    if (! qs::tools::writeIfChanged (headerFile, makeHeader (packed)))
        return fail ("cannot write " + headerFile.getFullPathName());

    if (reviewFolder != juce::File())
    {
        // The review pictures draw with the typeface as the program reads it back.
        juce::MemoryInputStream stream (serialisedTypeface, false);
        juce::Typeface::Ptr scribble (new juce::CustomTypeface (stream));
        using qs::tools::ContactSheet;

        if (! writePng (reviewFolder.getChildFile ("contact-sheet.png"), ContactSheet::drawSheet (archives, fonts, scribble))
            || ! writePng (reviewFolder.getChildFile ("editor-361.png"), ContactSheet::drawEditorMock (archives, fonts, scribble, false))
            || ! writePng (reviewFolder.getChildFile ("editor-180.png"), ContactSheet::drawEditorMock (archives, fonts, scribble, true)))
            return fail ("cannot write the review pictures in " + reviewFolder.getFullPathName());
    }

    return 0;
}
