// The user manual the build made from docs/manual, read back with poppler's
// pdfinfo and pdftotext: a title page, a contents page whose page numbers
// are right, and every chapter of the sources on a page of its own.
#include "ProductIdentity.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    const juce::File manual (juce::File (QS_STAGED_SYSTEM_DIR).getChildFile (zt::identity::manualFileName));
    const juce::File chapterSources (juce::String (QS_SOURCE_DIR) + "/docs/manual/chapters.ms");

    juce::String run (const juce::StringArray& command)
    {
        juce::ChildProcess process;

        if (! process.start (command, juce::ChildProcess::wantStdOut))
            return {};

        auto output = process.readAllProcessOutput();
        return process.waitForProcessToFinish (10000) && process.getExitCode() == 0 ? output : juce::String();
    }

    juce::String pageText (int page)
    {
        return run ({ "pdftotext", "-layout", "-f", juce::String (page), "-l", juce::String (page),
                      manual.getFullPathName(), "-" });
    }

    juce::String infoField (const juce::String& info, const juce::String& field)
    {
        for (const auto& line : juce::StringArray::fromLines (info))
            if (line.startsWith (field + ":"))
                return line.fromFirstOccurrenceOf (":", false, false).trim();

        return {};
    }

    /** The chapter titles of the sources, in order (".Ch "Title""). */
    juce::StringArray chapterTitles()
    {
        juce::StringArray titles;

        for (const auto& line : juce::StringArray::fromLines (chapterSources.loadFileAsString()))
            if (line.startsWith (".Ch \""))
                titles.add (line.fromFirstOccurrenceOf ("\"", false, false).upToLastOccurrenceOf ("\"", false, false));

        return titles;
    }

    /** Whether the page shows the numbered heading "n. title" on a line of its own. */
    bool showsHeading (const juce::String& text, int number, const juce::String& title)
    {
        const auto heading = juce::String (number) + ". " + title;

        for (const auto& line : juce::StringArray::fromLines (text))
            if (line.trim() == heading)
                return true;

        return false;
    }

    /** The page number the contents give for the chapter, -1 when it is not listed. */
    int contentsPage (const juce::String& contents, int number, const juce::String& title)
    {
        for (const auto& line : juce::StringArray::fromLines (contents))
        {
            const auto trimmed = line.trim();

            if (trimmed.startsWith (juce::String (number) + " ") && trimmed.contains (title) && trimmed.contains ("..."))
                return trimmed.fromLastOccurrenceOf (".", false, false).getIntValue();
        }

        return -1;
    }
} // namespace

TEST (UserManual, IsAPdfWithATitlePageAndContents)
{
    ASSERT_TRUE (manual.existsAsFile()) << manual.getFullPathName();

    const auto info = run ({ "pdfinfo", manual.getFullPathName() });
    ASSERT_TRUE (info.isNotEmpty()) << "pdfinfo cannot open the manual";
    EXPECT_EQ (infoField (info, "Title"), "Zanterel Qors - User Manual");
    EXPECT_GE (infoField (info, "Pages").getIntValue(), 2 + chapterTitles().size());

    const auto titlePage = pageText (1);
    EXPECT_TRUE (titlePage.contains ("Qor Sorvalen"));
    EXPECT_TRUE (titlePage.contains ("User Manual"));
    EXPECT_TRUE (titlePage.contains ("1.1.9"));

    EXPECT_TRUE (pageText (2).contains ("Contents"));
}

TEST (UserManual, EveryChapterStartsThePageTheContentsGive)
{
    const auto titles = chapterTitles();
    ASSERT_GE (titles.size(), 10) << "the sources' chapters were not found";

    const auto pages = run ({ "pdfinfo", manual.getFullPathName() });
    const auto pageCount = infoField (pages, "Pages").getIntValue();
    const auto contents = pageText (2);
    int previousPage = 2;

    for (int i = 0; i < titles.size(); ++i)
    {
        const auto number = i + 1;
        const auto page = contentsPage (contents, number, titles[i]);
        ASSERT_GT (page, previousPage) << titles[i] << " is listed in the contents after the chapter before it";
        ASSERT_LE (page, pageCount);

        const auto text = pageText (page);
        EXPECT_TRUE (showsHeading (text, number, titles[i])) << titles[i] << " is not on page " << page;

        // A page of its own: the chapter before it ended on an earlier page.
        if (i > 0)
        {
            EXPECT_FALSE (showsHeading (text, number - 1, titles[i - 1])) << titles[i] << " shares a page";
        }

        previousPage = page;
    }
}

// The window is in the manual: the toolbar and both panels, drawn by the
// build from the real editor at print resolution; and every line of the
// contents leads to its chapter or section.
TEST (UserManual, HoldsThePicturesOfTheWindowAndLinksItsContents)
{
    const auto images = run ({ "pdfimages", "-list", manual.getFullPathName() });
    int panels = 0, toolbars = 0;

    for (const auto& line : juce::StringArray::fromLines (images))
    {
        auto fields = juce::StringArray::fromTokens (line, " ", {});
        fields.removeEmptyStrings();

        if (fields.size() > 4 && fields[2] == "image" && fields[3] == "1860")
            (fields[4] == "320" ? toolbars : panels) += 1;
    }

    EXPECT_EQ (panels, 2) << images;
    EXPECT_EQ (toolbars, 1) << images;

    int headings = 0;

    for (const auto& line : juce::StringArray::fromLines (chapterSources.loadFileAsString()))
        if (line.startsWith (".Ch \"") || line.startsWith (".Se \""))
            ++headings;

    const auto destinations = run ({ "pdfinfo", "-dests", manual.getFullPathName() });
    juce::MemoryBlock bytes;
    ASSERT_TRUE (manual.loadFileAsData (bytes));
    int linkCount = 0;

    for (const char* at = static_cast<const char*> (bytes.getData()), * end = at + bytes.getSize();
         (at = std::search (at, end, "/Subtype /Link", "/Subtype /Link" + 14)) != end; ++at)
        ++linkCount;

    EXPECT_EQ (juce::StringArray::fromLines (destinations.trim()).size() - 1, headings) << "a destination for every chapter and section";
    EXPECT_EQ (linkCount, headings) << "a link for every line of the contents";
}
