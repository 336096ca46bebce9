// The archive the build made with qs_make_box, and the tool itself.
#include "framework/resources/Rc4Cipher.h"
#include "framework/resources/StuffRepository.h"
#include "tests/support/TemporaryFolder.h"

#include "BoxMainArchive.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

namespace
{
    const juce::File systemFolder (QS_STAGED_SYSTEM_DIR);
    const juce::File tool (juce::String (QS_BINARY_DIR) + "/tools/qs_make_box");
    const juce::String toolKey = "00112233445566778899aabbccddeeff";

    struct ToolRun
    {
        // Keeps -1 when the process does not start, so a failed launch cannot pass for exit code
        // 0.
        int exitCode = -1;
        juce::String output;
    };

    ToolRun runTool (const juce::StringArray& arguments)
    {
        juce::StringArray command { tool.getFullPathName() };
        command.addArray (arguments);

        juce::ChildProcess process;

        if (! process.start (command))
            return {};

        // Reading comes first: it drains the pipe until the tool closes it, whereas waiting first
        // could hang a tool that fills the pipe. The exit code is only meaningful once the tool
        // has finished.
        auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        return { (int) process.getExitCode(), output };
    }

    // RC4 is its own inverse: running the same key stream over the ciphertext gives back the plain
    // ZIP. The block is changed in place and keeps its length.
    juce::MemoryBlock decipher (const juce::File& file, const juce::String& hexKey)
    {
        juce::MemoryBlock key, data;
        key.loadFromHexString (hexKey);
        file.loadFileAsData (data);
        zt::Rc4Cipher cipher (key.getData(), key.getSize(), 0);
        cipher.process (data.getData(), data.getSize());
        return data;
    }
}

TEST (BoxMainArchive, StagedArchiveLoadsWithTheGeneratedDigestAndKey)
{
    const auto archive = systemFolder.getChildFile (zt::BoxMainArchive::fileName);
    ASSERT_TRUE (archive.existsAsFile()) << archive.getFullPathName();
    EXPECT_EQ (juce::MD5 (archive).toHexString(), zt::BoxMainArchive::expectedDigest);
    EXPECT_EQ (zt::BoxMainArchive::keyLength, 16u);
    EXPECT_TRUE (systemFolder.getChildFile ("LICENSE-OpenSans.txt").existsAsFile());

    zt::StuffRepository repository;
    ASSERT_TRUE (repository.loadArchive (archive, zt::BoxMainArchive::expectedDigest));

    // Filled in the order Regular, Semibold, Bold, which the comparisons after the loop rely on. A
    // missing typeface ends the test at its ASSERT, so all three entries exist by then.
    juce::Array<float> widths;

    for (const auto* name : { "Myriad Pro Regular", "Myriad Pro Semibold", "Myriad Pro Bold" })
    {
        const auto typeface = repository.getTypeface (name);
        ASSERT_NE (typeface, nullptr) << name;
        const auto font = repository.getFont (name, 20.0f);
        // getFont has to hand out the very typeface the repository holds; a substitute font would
        // still have a width but fail here.
        EXPECT_EQ (font.getTypefacePtr(), typeface) << name;
        widths.add (font.getStringWidthFloat ("Qor Sorvalen"));
    }

    // Three weights, not one font three times: heavier is wider.
    EXPECT_LT (widths[0], widths[1]);
    EXPECT_LT (widths[1], widths[2]);

    for (const auto* key : { "/vector/icons/buttons/close-off", "/vector/icons/buttons/close-on",
                             "/vector/icons/buttons/combo", "/vector/icons/buttons/tick-off",
                             "/vector/icons/buttons/tick-on", "/vector/trash" })
    {
        auto* drawable = repository.getDrawable (key);
        ASSERT_NE (drawable, nullptr) << key;
        // An empty drawing could lie inside the 16 by 16 square without showing anything, hence
        // the separate check that its bounds have an area.
        const auto bounds = drawable->getDrawableBounds();
        EXPECT_FALSE (bounds.isEmpty()) << key;
        EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 16.0f, 16.0f).contains (bounds)) << key;
    }
}

TEST (BoxMainArchive, StagedArchiveIsRefusedWithAnotherKey)
{
    const auto archive = systemFolder.getChildFile (zt::BoxMainArchive::fileName);
    ASSERT_TRUE (archive.existsAsFile());

    unsigned char otherKey[16];
    std::copy (std::begin (zt::BoxMainArchive::key), std::end (zt::BoxMainArchive::key), otherKey);
    // Flipping one bit is enough for a wrong key. The digest passed is still the right one, so the
    // key is the only thing that can cause the refusal.
    otherKey[15] ^= 1;

    zt::StuffRepository repository;
    EXPECT_FALSE (repository.loadArchive (archive, zt::BoxMainArchive::expectedDigest, otherKey, sizeof (otherKey)));
    EXPECT_EQ (repository.getTypeface ("Myriad Pro Regular"), nullptr);
}

// Same inputs, different file times, two runs: the same bytes, fixed entry
// times, entries in the order given, and a header that tells the truth.
TEST (BoxMainArchive, ToolOutputIsReproducible)
{
    ASSERT_TRUE (tool.existsAsFile()) << tool.getFullPathName();
    const qs::test::TemporaryFolder temporary { "qs_box" };

    const auto drawing = juce::File (QS_SOURCE_DIR).getChildFile ("assets/vector/trash.svg");
    const auto font = juce::File ("/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf");

    juce::StringArray outputs, headers;

    for (int run = 0; run < 2; ++run)
    {
        const auto inputs = temporary.getChildFile ("in" + juce::String (run));
        inputs.createDirectory();
        const auto drawingCopy = inputs.getChildFile ("trash.svg");
        const auto fontCopy = inputs.getChildFile ("font.ttf");
        ASSERT_TRUE (drawing.copyFileTo (drawingCopy));
        ASSERT_TRUE (font.copyFileTo (fontCopy));
        // juce::Time counts months from 0, so the drawing is dated 3 January 2001 in the first run
        // and 3 February 2011 in the second. If the tool copied file times, the two archives would
        // differ.
        drawingCopy.setLastModificationTime (juce::Time (2001 + run * 10, run, 3, 4, 5));
        fontCopy.setLastModificationTime (juce::Time (2003 + run * 10, run, 7, 8, 9));

        const auto archive = temporary.getChildFile ("out" + juce::String (run) + "/box_main.bin");
        const auto header = temporary.getChildFile ("out" + juce::String (run) + "/BoxMainArchive.h");

        const auto result = runTool ({ "--key", toolKey, "--archive", archive.getFullPathName(),
                                       "--header", header.getFullPathName(),
                                       "vector/trash.svg=" + drawingCopy.getFullPathName(),
                                       "fonts/Myriad Pro Bold.ttf=" + fontCopy.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;

        juce::MemoryBlock bytes;
        ASSERT_TRUE (archive.loadFileAsData (bytes));
        outputs.add (bytes.toBase64Encoding());
        headers.add (header.loadFileAsString());

        EXPECT_TRUE (headers[run].contains ("expectedDigest = \"" + juce::MD5 (archive).toHexString() + "\""));
        EXPECT_TRUE (headers[run].contains ("0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff"));

        const auto plain = decipher (archive, toolKey);
        // The stream reads from plain without copying it, and the ZipFile reads through the
        // stream, so both must stay alive while entries are examined.
        juce::MemoryInputStream stream (plain, false);
        juce::ZipFile zip (stream);
        ASSERT_EQ (zip.getNumEntries(), 2);
        // Sorting by name would put fonts before vector; this order follows the command line.
        EXPECT_EQ (zip.getEntry (0)->filename, "vector/trash.svg");
        EXPECT_EQ (zip.getEntry (1)->filename, "fonts/Myriad Pro Bold.ttf");
        EXPECT_EQ (zip.getEntry (0)->uncompressedSize, drawing.getSize());

        for (int i = 0; i < 2; ++i)
        {
            const auto time = zip.getEntry (i)->fileTime;
            EXPECT_EQ (time.getYear(), 2020);
            // Month 0 is January, so the fixed time is 1 January 2020, in the hour from noon.
            EXPECT_EQ (time.getMonth(), 0);
            EXPECT_EQ (time.getDayOfMonth(), 1);
            EXPECT_EQ (time.getHours(), 12);
        }
    }

    // A plain boolean check keeps a mismatch from printing two whole archives in base64.
    EXPECT_TRUE (outputs[0] == outputs[1]);
    EXPECT_EQ (headers[0], headers[1]);
}

TEST (BoxMainArchive, ToolRefusesBadArguments)
{
    // A missing tool would give exit code -1 and look like a refusal in each case below, so its
    // presence is checked first.
    ASSERT_TRUE (tool.existsAsFile());
    const qs::test::TemporaryFolder temporary { "qs_box" };
    const auto archive = temporary.getChildFile ("box.bin").getFullPathName();
    const auto header = temporary.getChildFile ("box.h").getFullPathName();
    const auto drawing = "a.svg=" + juce::File (QS_SOURCE_DIR).getChildFile ("assets/vector/trash.svg").getFullPathName();

    // Apart from the named defect the arguments are valid. The replaced key still has 32 digits,
    // so its length cannot be the reason for the refusal.
    const std::vector<juce::StringArray> cases {
        { "--key", "0011", "--archive", archive, "--header", header, drawing },                    // short key
        { "--key", toolKey.replace ("ff", "fg"), "--archive", archive, "--header", header, drawing }, // not hex
        { "--key", toolKey, "--header", header, drawing },                                          // no archive
        { "--key", toolKey, "--archive", archive, "--header", header, "a.svg=/nonexistent/a.svg" },
        { "--key", toolKey, "--archive", archive, "--header", header, drawing, drawing },           // repeated entry
    };

    for (const auto& arguments : cases)
    {
        EXPECT_NE (runTool (arguments).exitCode, 0) << arguments.joinIntoString (" ");
        // All cases share this path and nothing clears it, so an archive left behind by one would
        // also fail those after it.
        EXPECT_FALSE (juce::File (archive).exists()) << arguments.joinIntoString (" ");
    }
}
