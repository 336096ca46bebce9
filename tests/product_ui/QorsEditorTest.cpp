/*
 * Drives QorsEditor on a real product core and checks its zoom, its scribble notes, its
 * preferences window and its options. Notes exist only once the editor's content has started, so
 * most tests go through startEditor, which runs the message loop until then. After that, loaded
 * states, added or removed notes and changed preferences are expected to show as soon as the call
 * returns, and the checks follow without another run of the loop.
 */
#include "tests/product_ui/QorsEditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace qs::test;

using QorsEditorTest = EditorFixture;

TEST_F (QorsEditorTest, ZoomAppliesTheClampedScaleAndKeepsTheStoredValue)
{
    auto& content = startEditor();

    struct Case { int percent; float scale; };
    // The range is 50 to 200 percent: 30 shows at 0.5 and 250 at 2.0. Neighbouring cases differ,
    // so each one is a real change of the preference.
    const Case cases[] = { { 30, 0.5f }, { 125, 1.25f }, { 250, 2.0f }, { 50, 0.5f }, { 200, 2.0f }, { 100, 1.0f } };

    for (const auto& c : cases)
    {
        setPreference (QorsResources::userScalePercentId, c.percent);
        // An exact comparison works because 0.5, 1.25, 2 and 1 have exact float values.
        EXPECT_TRUE (content.getTransform() == juce::AffineTransform::scale (c.scale)) << c.percent << " %";
        EXPECT_EQ ((int) preferences().get (QorsResources::userScalePercentId), c.percent) << "the stored value stays";
    }
}

// On a screen too small for the wanted zoom the editor shows at the largest
// step that fits with its frame, so the toolbar stays in reach.
TEST (QorsEditorZoom, TheLargestZoomThatFitsTheScreenApplies)
{
    struct Case { int wanted; juce::Rectangle<int> area; juce::BorderSize<int> frame; int shown; };
    // The unscaled size. Scaled sizes count rounded up: at 125 % it is 1162.5 x 726.25, so 1163 x
    // 727 must fit.
    const juce::Point<int> editorSize { 930, 581 };
    const juce::Rectangle<int> laptop { 0, 0, 1280, 800 }, desktop { 0, 0, 1920, 1200 }, withPanel { 0, 30, 1280, 770 };
    // Adds 21 to the height and 2 to the width.
    const juce::BorderSize<int> titleBar { 20, 1, 1, 1 };

    // A wanted value that fits is kept even between the steps. 130 % is 756 high, 777 with the
    // title bar: that fits the 800 of the laptop but not the 770 below the panel, where 125 % with
    // 748 does. In the 740 high area even 748 is too much, so 100 % with 602 applies.
    const Case cases[] = {
        { 200, laptop, {}, 125 },        // 1860 x 1162 and 1395 x 872 do not fit, 1163 x 727 does
        { 150, laptop, titleBar, 125 },
        { 125, withPanel, titleBar, 125 }, // 727 + 21 high in 770
        { 125, { 0, 0, 1280, 740 }, titleBar, 100 }, // the frame counts
        { 130, withPanel, titleBar, 125 }, // a hand-edited value that does not fit falls to a step
        { 130, laptop, titleBar, 130 },  // and one that fits stays
        { 200, desktop, titleBar, 200 },
        { 100, { 0, 0, 800, 600 }, {}, 75 },
        { 100, { 0, 0, 200, 100 }, {}, 50 }, // nothing fits: the smallest
        { 250, desktop, {}, 200 },
        { 30, laptop, {}, 50 },
        { 200, {}, {}, 200 },            // no display: as wanted
    };

    for (const auto& c : cases)
        EXPECT_EQ (QorsEditor::getFittingZoomPercent (c.wanted, editorSize, c.area, c.frame), c.shown)
            << c.wanted << " % on " << c.area.toString() << " with frame " << c.frame.getTopAndBottom();
}

TEST_F (QorsEditorTest, TheStoredZoomAppliesFromTheStart)
{
    setPreference (QorsResources::userScalePercentId, 150);
    // Built directly and checked without running the message loop, so the zoom has to be in place
    // when the constructor returns.
    TestEditor content (core.get(), box.get());
    EXPECT_TRUE (content.getTransform() == juce::AffineTransform::scale (1.5f));
}

TEST_F (QorsEditorTest, NotesAppearOnceTheContentHasStarted)
{
    // The notes are in the core before the editor exists, so the editor has to fetch them itself;
    // no later load would tell it about them.
    loadNotes ({ { 3, "one", 100, 100, 20.0f }, { 8, "two", 200, 100, 20.0f } });
    editor = std::make_unique<TestEditor> (core.get(), box.get());
    EXPECT_EQ (editor->getNumScribbleComponents(), 0) << "nothing before the first asynchronous update";

    ASSERT_TRUE (runMessageLoopUntil ([this] { return editor->started; }));
    EXPECT_EQ (editor->getNumScribbleComponents(), 2);
    EXPECT_EQ (note (3)->getParentComponent(), editor.get());
}

TEST_F (QorsEditorTest, EveryLoadAndEveryAddedOrRemovedNoteRebuildsAllNotes)
{
    startEditor();
    loadNotes ({ { 4, "old", 100, 100, 20.0f }, { 9, "older", 200, 100, 20.0f } });
    // A SafePointer turns null when its component is deleted, which makes the replacement visible;
    // a plain pointer would dangle.
    const juce::Component::SafePointer<QorsScribbleComponent> before (note (4));
    ASSERT_NE (before, nullptr);

    const auto added = core->addScribble ("new", 300, 300, true, 20.0f);
    EXPECT_EQ (before, nullptr) << "the old components are replaced";
    ASSERT_NE (note (added), nullptr);
    EXPECT_EQ (editor->getIndexOfChildComponent (note (added)), editor->getNumChildComponents() - 1) << "the new note lies on top";
    // A lower child index lies further back, so note 4, first in the state, is under note 9.
    EXPECT_LT (editor->getIndexOfChildComponent (note (4)), editor->getIndexOfChildComponent (note (9))) << "store order";

    core->removeScribble (4, true);
    EXPECT_EQ (note (4), nullptr);
    EXPECT_EQ (editor->getNumScribbleComponents(), 2);

    loadNotes ({});
    EXPECT_EQ (editor->getNumScribbleComponents(), 0);
    EXPECT_EQ (editor->getNumChildComponents(), 0) << "no component is left behind";
}

TEST_F (QorsEditorTest, AnIdTwiceInTheStateGetsOneComponent)
{
    startEditor();
    // Three records with two ids. The child count is checked as well as the note count, since a
    // component made for "first" and then dropped from the lookup would still be a child.
    loadNotes ({ { 5, "first", 100, 100, 20.0f }, { 5, "second", 300, 100, 20.0f }, { 6, "other", 200, 200, 20.0f } });

    EXPECT_EQ (editor->getNumScribbleComponents(), 2);
    EXPECT_EQ (editor->getNumChildComponents(), 2);
    EXPECT_EQ (note (5)->getText(), "second") << "the later record stands";
}

TEST_F (QorsEditorTest, ShowScribblesHidesEveryNoteAlsoThoseLoadedWhileOff)
{
    startEditor();
    loadNotes ({ { 1, "a", 100, 100, 20.0f }, { 2, "b", 200, 100, 20.0f } });

    setPreference (QorsResources::showScribblesId, false);
    EXPECT_FALSE (editor->areScribblesShown());
    EXPECT_FALSE (note (1)->isVisible());
    EXPECT_FALSE (note (2)->isVisible());

    loadNotes ({ { 7, "c", 100, 100, 20.0f } });
    EXPECT_FALSE (note (7)->isVisible()) << "a state loaded while off brings its notes in hidden";

    // Any preference change reaches the editor; one of another id must not bring the hidden notes
    // back.
    setPreference (QorsResources::userScalePercentId, 120);
    EXPECT_FALSE (note (7)->isVisible()) << "another preference leaves the notes alone";

    setPreference (QorsResources::showScribblesId, true);
    EXPECT_TRUE (note (7)->isVisible());

    // A new editor follows the stored preference from its first notes on.
    setPreference (QorsResources::showScribblesId, false);
    // Assigning a new editor would build it before the old one is deleted, so two would follow the
    // core for a moment. Note 7 is still in the core and needs no new load.
    editor.reset();
    startEditor();
    EXPECT_FALSE (note (7)->isVisible());
}

TEST_F (QorsEditorTest, RebuiltNotesStayBelowThePreferencesWindow)
{
    auto& content = startEditor();
    QorsEditor::PreferencesWindow window;
    content.addChildComponent (window);
    // The editor learns of the window through getPreferencesWindow, which returns this pointer;
    // being its child is not enough. It has to be set before the notes are rebuilt.
    content.preferencesWindow = &window;

    loadNotes ({ { 1, "a", 100, 100, 20.0f } });
    core->addScribble ("b", 200, 200, true, 20.0f);

    // Both ways of rebuilding, a load and an added note, have happened by now, and each puts new
    // children into the editor.
    EXPECT_EQ (content.getIndexOfChildComponent (&window), content.getNumChildComponents() - 1);
    EXPECT_LT (content.getIndexOfChildComponent (note (1)), content.getIndexOfChildComponent (note (2))) << "later notes still on earlier ones";
    content.removeChildComponent (&window);
}

TEST_F (QorsEditorTest, PreferencesWindowHidesOnCloseAndHasOnlyAClose)
{
    QorsEditor::PreferencesWindow window;
    window.setVisible (true);

    EXPECT_EQ (window.getName(), "Preferences");
    EXPECT_EQ (window.getBorderThickness(), juce::BorderSize<int> (2));
    EXPECT_NE (window.getCloseButton(), nullptr);
    EXPECT_EQ (window.getMinimiseButton(), nullptr);
    EXPECT_EQ (window.getMaximiseButton(), nullptr);
    EXPECT_FALSE (window.isOnDesktop());

    // Called directly in place of a click. The window is a local variable, so a handler that
    // deleted it would break the test, and showing it again proves it is still usable.
    window.closeButtonPressed();
    EXPECT_FALSE (window.isVisible()) << "hidden, not deleted";
    window.setVisible (true);
    EXPECT_TRUE (window.isVisible());
}

TEST (QorsEditorOptions, CopiesChangeOneField)
{
    const QorsEditor::Options defaults;
    EXPECT_EQ (defaults.presetMenuButtonWidth, 320);
    EXPECT_FALSE (defaults.banksMode || defaults.importExport || defaults.undoRedoAtRight);

    const auto manual = juce::File ("/tmp/manual.pdf");
    // Each call returns a changed copy, so the chain must carry the earlier changes along: the
    // width set first is still 260 after the two calls that follow.
    const auto product = defaults.withPresetMenuButtonWidth (260).withManualFile (manual).withImportExport (true);
    EXPECT_EQ (product.presetMenuButtonWidth, 260);
    EXPECT_EQ (product.manualFile, manual);
    EXPECT_TRUE (product.importExport);
    EXPECT_EQ (defaults.presetMenuButtonWidth, 320) << "the original is unchanged";
}
} // namespace
