/*
 * Covers the editor component a plug-in host talks to and the content component inside it, whose
 * sizes drive each other in both directions. The fixture builds a core on temporary folders and an
 * editor on that core, and takes them down in reverse. Cases change the bounds or zoom of one side
 * and read the other: the content's far corner times the zoom gives the editor's size, and a
 * host's size is divided by the zoom on its way in. The cases without the fixture need a state
 * that must exist before the editor does, such as an open dialog or a core that was not started.
 */
#include "framework_ui/PluginEditorComponent.h"
#include "tests/framework_ui/PluginEditorComponentTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace qs::test;

// Counts size changes and ignores pure moves, so a resize sent back to the content shows up as an
// extra count.
struct ResizeCounter : public juce::ComponentListener
{
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            ++resizes;
    }

    int resizes = 0;
};

class PluginEditorComponentTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the case body from running, which is why the cases use the setup
    // and the content without checking for null.
    void SetUp() override
    {
        core = createStartedCore();
        ASSERT_NE (core->getCurrentSetup(), nullptr);
        editor = std::make_unique<zt::PluginEditorComponent> (core.get());
        ASSERT_NE (editor->getContent(), nullptr);
    }

    // The editor was built on a plain pointer to the core, so it has to go first.
    void TearDown() override
    {
        editor.reset();
        core.reset();
    }

    juce::Component& content() { return *editor->getContent(); }

    // Declared before the core and the editor, so the folders are destroyed after both.
    EditorTestFolders folders;
    std::unique_ptr<zt::PluginCore> core;
    std::unique_ptr<zt::PluginEditorComponent> editor;
};

TEST_F (PluginEditorComponentTest, HostsTheCoresContentAtItsSize)
{
    EXPECT_EQ (editor->getAudioProcessor(), static_cast<juce::AudioProcessor*> (core.get()));
    EXPECT_EQ (content().getName(), "editorContent");
    EXPECT_EQ (content().getParentComponent(), editor.get());
    EXPECT_TRUE (content().isVisible());
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (0, 0, 300, 150));
}

TEST_F (PluginEditorComponentTest, FollowsTheContentsBoundsAndZoom)
{
    // The editor reaches from its own origin to the content's far corner: 10 + 300 = 310 and 20 +
    // 200 = 220.
    content().setBounds (10, 20, 300, 200);
    EXPECT_EQ (editor->getWidth(), 310);
    EXPECT_EQ (editor->getHeight(), 220);

    // The editor's background shows beside the moved content.
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (3, 3), juce::Colour (0xff000000));

    content().setBounds (0, 0, 300, 150);
    // Changing the transform alone must resize the editor, with the content's own bounds still 300
    // x 150.
    content().setTransform (juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (editor->getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 300);
}

TEST_F (PluginEditorComponentTest, HostResizeReachesTheContentButItsOwnResizeDoesNotBounceBack)
{
    content().setTransform (juce::AffineTransform::scale (2.0f));
    ASSERT_EQ (editor->getWidth(), 600);

    editor->setSize (500, 400);
    EXPECT_EQ (content().getBounds(), juce::Rectangle<int> (0, 0, 250, 200)) << "the editor's bounds in the content's coordinates";
    EXPECT_EQ (editor->getWidth(), 500);
    EXPECT_EQ (editor->getHeight(), 400);

    ResizeCounter counter;
    // Added after the host's resize, so only what follows is counted. It must be removed again
    // because the counter is a local and the content outlives it.
    content().addComponentListener (&counter);
    content().setSize (320, 160);
    content().removeComponentListener (&counter);

    // The one count is the setSize call itself; a second would mean the editor's change to 640 x
    // 320 had been passed back as if a host had made it.
    EXPECT_EQ (counter.resizes, 1) << "following the content never resizes it again";
    EXPECT_EQ (content().getBounds(), juce::Rectangle<int> (0, 0, 320, 160));
    EXPECT_EQ (editor->getWidth(), 640);
    EXPECT_EQ (editor->getHeight(), 320);
}

// A host's size reaches the content where it sits, also away from the origin and under a zoom.
TEST_F (PluginEditorComponentTest, AHostResizeResizesTheContentInPlace)
{
    struct Case
    {
        const char* what;
        juce::Rectangle<int> contentBounds;
        float zoom;
        int hostWidth, hostHeight;
        juce::Rectangle<int> expectedContent;
        int expectedWidth, expectedHeight;
    };

    // The host's size is divided by the zoom, then the content's position is taken off: 410 / 2 -
    // 5 = 200 and 310 / 2 - 5 = 150. With an odd size, 501 / 2 is cut to 250 and the editor then
    // follows its content to 500, so it does not keep the host's 501.
    const Case cases[] = {
        { "at the origin",            { 0, 0, 300, 150 },   1.0f, 400, 300, { 0, 0, 400, 300 },   400, 300 },
        { "away from the origin",     { 10, 20, 300, 200 }, 1.0f, 400, 300, { 10, 20, 390, 280 }, 400, 300 },
        { "zoom 2, an odd size",      { 0, 0, 300, 150 },   2.0f, 501, 401, { 0, 0, 250, 200 },   500, 400 },
        { "zoom 2, away from origin", { 5, 5, 100, 100 },   2.0f, 410, 310, { 5, 5, 200, 150 },   410, 310 },
        { "zoom 1.5",                 { 0, 0, 300, 150 },   1.5f, 600, 300, { 0, 0, 400, 200 },   600, 300 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The previous row's zoom is cleared before the new bounds are set, so every row starts
        // from an unscaled content.
        content().setTransform ({});
        content().setBounds (c.contentBounds);
        content().setTransform (juce::AffineTransform::scale (c.zoom));

        editor->setSize (c.hostWidth, c.hostHeight);
        EXPECT_EQ (content().getBounds(), c.expectedContent);
        EXPECT_EQ (editor->getWidth(), c.expectedWidth);
        EXPECT_EQ (editor->getHeight(), c.expectedHeight);
    }
}

TEST (PluginEditorComponentModal, OpeningAnEditorEndsAnOpenDialogWithResultZero)
{
    EditorTestFolders folders;
    auto core = createStartedCore();

    juce::Component dialog;
    int result = -1;
    // The last argument is false because the dialog is a local object and must not be deleted when
    // it is dismissed.
    dialog.enterModalState (false, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }), false);
    ASSERT_TRUE (dialog.isCurrentlyModal());

    auto editor = std::make_unique<zt::PluginEditorComponent> (core.get());

    EXPECT_FALSE (dialog.isCurrentlyModal());
    // The modal state is over as soon as the editor exists, but the callback arrives through the
    // message loop; -1 marks that it has not run yet.
    EXPECT_TRUE (runMessageLoopUntil ([&result] { return result != -1; }));
    EXPECT_EQ (result, 0);
}

TEST (PluginEditorComponentFailed, CoreThatWasNotStartedGetsTheFailedProcessor)
{
    EditorTestFolders folders;
    // Held by a plain pointer, since the core ends up owned by the processor the host receives; a
    // smart pointer here would delete it twice.
    auto* core = new zt::PluginCore (zt::PluginCore::Settings());

    auto editor = std::make_unique<zt::PluginEditorComponent> (core);

    // The failed processor the editor chose now owns the core.
    std::unique_ptr<juce::AudioProcessor> host (core->getProcessorForHost());
    EXPECT_NE (host.get(), static_cast<juce::AudioProcessor*> (core));
    EXPECT_EQ (editor->getAudioProcessor(), host.get());
    ASSERT_NE (editor->getContent(), nullptr);
    EXPECT_EQ (editor->getContent()->getName(), "editorContent");

    // Needed before the end of the scope: host is declared after editor and would otherwise be
    // destroyed first, while the editor still uses that processor.
    editor.reset();
}
} // namespace

TEST_F (PluginEditorComponentTest, EveryCoresOwnEditorIsTheShellAroundItsContent)
{
    // The framework's core makes no editor of its own where the shell is linked.
    std::unique_ptr<juce::AudioProcessorEditor> made (core->createEditor());
    // The fixture's editor is still alive, so this is a second shell on the same core. It is
    // deleted at the end of the case, before teardown resets the core.
    auto* shell = dynamic_cast<zt::PluginEditorComponent*> (made.get());
    ASSERT_NE (shell, nullptr);
    ASSERT_NE (shell->getContent(), nullptr);
    EXPECT_EQ (shell->getContent()->getName(), "editorContent");
    EXPECT_EQ (shell->getLocalBounds(), juce::Rectangle<int> (0, 0, 300, 150));
}
