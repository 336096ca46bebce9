// qs_make_sprites itself: the same bytes on every run, and archives of an
// earlier run do not stay behind.
#include "tests/support/TemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
    const juce::File tool (juce::String (QS_BINARY_DIR) + "/tools/qs_make_sprites");

    struct ToolRun
    {
        // Stays -1 when the process cannot be started, so a check for exit code 0 fails then too.
        int exitCode = -1;
        juce::String output;
    };

    ToolRun runTool (const juce::File& assets, const juce::File& header)
    {
        juce::ChildProcess process;

        if (! process.start (juce::StringArray { tool.getFullPathName(), "--fonts", QS_OPEN_SANS_DIR, "--scribble-font", QS_SCRIBBLE_FONT,
                                                 "--assets", assets.getFullPathName(), "--header", header.getFullPathName() }))
            return {};

        // Reads until the tool closes its output, before waiting for its exit: a tool blocked on a
        // full pipe would never finish.
        auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (120000);
        return { (int) process.getExitCode(), output };
    }

    // Every file below the folder, by relative path, with its bytes.
    std::map<juce::String, juce::MemoryBlock> readTree (const juce::File& folder)
    {
        std::map<juce::String, juce::MemoryBlock> tree;

        // Paths are taken relative to the folder, so trees written under different roots can be
        // compared key by key.
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
            file.loadFileAsData (tree[file.getRelativePathFrom (folder)]);

        return tree;
    }
}

TEST (MakeSprites, TwoRunsWriteTheSameBytes)
{
    ASSERT_TRUE (tool.existsAsFile()) << tool.getFullPathName();
    const qs::test::TemporaryFolder temporary { "qs_sprites" };
    std::map<juce::String, juce::MemoryBlock> trees[2];

    for (int run = 0; run < 2; ++run)
    {
        // Each run writes to a folder of its own, so the second cannot pass by finding the first
        // one's files. Both the archives and the header lie below it, and readTree() picks up
        // both.
        const auto out = temporary.getChildFile ("run" + juce::String (run));
        const auto result = runTool (out.getChildFile ("assets_box"), out.getChildFile ("ProductAssetFiles.h"));
        ASSERT_EQ (result.exitCode, 0) << result.output;
        trees[run] = readTree (out);
    }

    // Twelve archives and the header.
    EXPECT_EQ (trees[0].size(), 13u);
    // Equal sizes make the one-way loop below enough: if every path of the first tree is in the
    // second, the second has no extra ones. Stopping here also keeps a mismatch from being
    // reported file by file.
    ASSERT_EQ (trees[0].size(), trees[1].size());

    for (const auto& [path, bytes] : trees[0])
    {
        ASSERT_EQ (trees[1].count (path), 1u) << path;
        EXPECT_TRUE (trees[1].at (path) == bytes) << path;
    }
}

TEST (MakeSprites, ArchivesOfAnEarlierRunAreRemoved)
{
    ASSERT_TRUE (tool.existsAsFile());
    const qs::test::TemporaryFolder temporary { "qs_sprites" };
    const auto assets = temporary.getChildFile ("assets_box");
    // Has the form of a real archive name, 32 hexadecimal digits and .box, in a folder the tool
    // writes to; the text file beside it must survive.
    const auto stale = assets.getChildFile ("white_361/wet/0123456789abcdef0123456789abcdef.box");
    const auto unrelated = assets.getChildFile ("white_361/wet/notes.txt");
    ASSERT_TRUE (stale.create().wasOk());
    ASSERT_TRUE (unrelated.create().wasOk());

    const auto result = runTool (assets, temporary.getChildFile ("ProductAssetFiles.h"));
    ASSERT_EQ (result.exitCode, 0) << result.output;

    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (unrelated.exists());
    // Exactly one archive is left: the stale one is gone and the new one has been written, so the
    // tool did not just empty the folder.
    EXPECT_EQ (assets.getChildFile ("white_361/wet").findChildFiles (juce::File::findFiles, false, "*.box").size(), 1);
}

TEST (MakeSprites, RefusesMissingFonts)
{
    ASSERT_TRUE (tool.existsAsFile());
    const qs::test::TemporaryFolder temporary { "qs_sprites" };
    juce::ChildProcess process;
    // Started directly because runTool() always passes the real font folder; here --fonts names an
    // existing but empty one, while the scribble font is still valid.
    ASSERT_TRUE (process.start (juce::StringArray { tool.getFullPathName(), "--fonts", temporary.getFolder().getFullPathName(),
                                                    "--scribble-font", QS_SCRIBBLE_FONT,
                                                    "--assets", temporary.getChildFile ("assets_box").getFullPathName(),
                                                    "--header", temporary.getChildFile ("h.h").getFullPathName() }));
    process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    EXPECT_NE (process.getExitCode(), 0u);
    // The failure must come before any output: not even the assets folder may have been created.
    EXPECT_FALSE (temporary.getChildFile ("assets_box").exists());
}
