/*
 * Drives the tape note component through hand-built mouse events, scripted menu answers and its
 * text dialog, then checks the stored record and the component side by side. The tests load
 * records with loadNotes, fetch a component by its id with note (id), act on it and read the
 * result back with record (id). The record belongs to the core and the component follows it, so a
 * load or rebuild can replace the component while the id stays; component pointers are fetched
 * again after a load. The main suite starts the editor in SetUp, whereas the broken-archive suite
 * sets its flags first and starts the editor in the test body.
 */
#include "tests/product_ui/QorsEditorTestSupport.h"
#include "tests/support/ClipboardTurn.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace qs::test;

const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
// The note treats a left press with ctrl held as a right click, so this must open the menu too.
const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

/** A mouse event on the component, pressed at `down` and now at `at`, in its coordinates. */
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<int> down, juce::Point<int> at,
                             juce::ModifierKeys mods, int clicks = 1)
{
    // One time serves as event time and press time, so the event carries no hold duration. The
    // last argument reports a drag whenever the position differs from the press point; equal
    // points make a plain click.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, down.toFloat(), now, clicks, down != at);
}

/** Presses the mouse on the component (the note or its corner handle) and drags it by the offset. */
void drag (QorsScribbleComponent& note, juce::Component& handle, juce::Point<int> offset, juce::ModifierKeys mods = leftButton)
{
    // Both events share this press point, so the offset is exactly the distance from the mouse
    // down. The note gets the events of its handle as well, and the event's component tells a move
    // from a resize. No mouse up is sent: the checks read what mouseDrag itself wrote.
    const juce::Point<int> start (2, 2);
    note.mouseDown (mouseEvent (handle, start, start, mods));
    note.mouseDrag (mouseEvent (handle, start, start + offset, mods));
}

void rightClick (QorsScribbleComponent& note, juce::Component& handle, juce::ModifierKeys mods = rightButton)
{
    // Both halves of the click are sent, at (0, 0), so the helper does not depend on which of them
    // opens the menu.
    note.mouseDown (mouseEvent (handle, {}, {}, mods));
    note.mouseUp (mouseEvent (handle, {}, {}, mods));
}

class QorsScribbleComponentTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        startEditor();
    }

    /** The responder answers the next menu with the item. */
    ScriptedResponder responder;
    // Declared after responder because members are destroyed in reverse order: the override ends
    // before the responder it refers to goes.
    QorsModalResponder::ScopedOverride scopedResponder { responder };
};

TEST_F (QorsScribbleComponentTest, IsNamedAfterItsId)
{
    loadNotes ({ { 12, "hello", 400, 300, 20.0f } });
    EXPECT_EQ (note (12)->getName(), "scribble12");
    EXPECT_EQ (note (12)->getResizer()->getName(), "resizer");
}

TEST_F (QorsScribbleComponentTest, HeightIsDrawnWithinItsRangeAndStoredAsGiven)
{
    struct Case { float stored; float drawn; };
    // The drawn height is limited to 17 to 42. A stored 50 is drawn as 42 and a stored 5 as 17,
    // while 29.5 and 20 pass unchanged.
    const Case cases[] = { { 50.0f, 42.0f }, { 5.0f, 17.0f }, { 29.5f, 29.5f }, { 20.0f, 20.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        loadNotes ({ { 1, "hello", 401, 300, c.stored } });
        auto* n = note (1);
        const auto natural = n->getNaturalBounds();
        // One factor scales the whole tape, so the width, the height and the paint transform all
        // follow from it.
        const auto scale = c.drawn / (float) tapeHeight;

        EXPECT_EQ (natural.getHeight(), tapeHeight);
        EXPECT_GT (natural.getWidth(), tapeStartWidth + tapeEndWidth) << "the text widens the tape";
        // Rounding up keeps the last partial pixel of the scaled tape inside the component.
        EXPECT_EQ (n->getWidth(), (int) std::ceil ((float) natural.getWidth() * scale));
        EXPECT_EQ (n->getHeight(), (int) std::ceil ((float) tapeHeight * scale));
        // The record holds the centre, not the corner. With the odd x of 401, a width of 61 would
        // give 401 - 30 = 371.
        EXPECT_EQ (n->getX(), 401 - n->getWidth() / 2) << "centred on the record, halves truncated";
        EXPECT_EQ (n->getY(), 300 - n->getHeight() / 2);
        EXPECT_TRUE (n->getPaintTransform() == juce::AffineTransform::scale (scale));
        EXPECT_EQ (record (1)->height, c.stored) << "the record keeps its value";
        EXPECT_EQ (n->getResizer()->getBounds(), juce::Rectangle<int> (n->getWidth() - 16, n->getHeight() - 16, 16, 16));
    }
}

TEST_F (QorsScribbleComponentTest, PaintsTheTapeFromItsThreeImagesWithTheText)
{
    loadNotes ({ { 1, "WWW", 400, 300, 20.0f } });
    auto* n = note (1);
    const auto image = n->createComponentSnapshot (n->getLocalBounds(), true, 1.0f);
    const auto w = image.getWidth();
    const auto middle = tapeHeight / 2;

    // Row 1 lies above the text, so these three probes read the bare colours of the tape images.
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::red) << "start";
    EXPECT_EQ (image.getPixelAt (w - 2, 1), juce::Colours::blue) << "end";
    EXPECT_EQ (image.getPixelAt (tapeStartWidth + 1, 1), juce::Colour (juce::Colours::green)) << "middle, above the text";

    int darkPixels = 0;

    // Brightness is the largest colour channel, so the green of the middle piece still has about
    // 0.5. A pixel below 0.3 can therefore come only from the text. The end pieces are left out of
    // the scan.
    for (int x = tapeStartWidth; x < w - tapeEndWidth; ++x)
        if (image.getPixelAt (x, middle).getBrightness() < 0.3f)
            ++darkPixels;

    EXPECT_GT (darkPixels, 0) << "the text is drawn over the middle";
}

TEST_F (QorsScribbleComponentTest, BodyDragMovesThroughTheCoreWithinTheContentArea)
{
    loadNotes ({ { 1, "hello", 400, 300, 20.0f } });
    auto* n = note (1);
    // Cleared first, so that the dirty flag checked below can come only from the drag.
    core->setDirty (false, true);

    drag (*n, *n, { 30, -20 });
    EXPECT_EQ (record (1)->x, 430);
    EXPECT_EQ (record (1)->y, 280);
    EXPECT_EQ (n->getBounds().getCentre(), juce::Point<int> (430, 280)) << "the component follows the record";
    EXPECT_TRUE (core->isDirty()) << "the state saw the move";

    drag (*n, *n, { 5000, 5000 });
    EXPECT_EQ (n->getRight(), editor->getWidth()) << "stopped at the area's right edge";
    EXPECT_EQ (n->getBottom(), editor->getHeight());

    drag (*n, *n, { 10, 10 }, ctrlLeft);
    EXPECT_EQ (n->getRight(), editor->getWidth()) << "a ctrl-drag does not move the note";
}

TEST_F (QorsScribbleComponentTest, ANoteLargerThanTheAreaIsPinnedToItsLeftAndTop)
{
    loadNotes ({ { 1, "a rather long note", 400, 300, 40.0f } });
    // At 50 by 10 the area is smaller than the note in both directions, as the asserts confirm, so
    // no position keeps all its edges inside.
    editor->contentArea = { 100, 120, 50, 10 };
    auto* n = note (1);
    ASSERT_GT (n->getWidth(), 50);
    ASSERT_GT (n->getHeight(), 10);

    drag (*n, *n, { -300, 200 });
    EXPECT_EQ (record (1)->x, 100 + 50 / 2);
    EXPECT_EQ (record (1)->y, 120 + 10 / 2);
}

TEST_F (QorsScribbleComponentTest, CornerDragScalesByTheLargerRatio)
{
    loadNotes ({ { 1, "hello", 400, 300, 20.0f } });
    auto* n = note (1);
    const auto natural = n->getNaturalBounds();
    // The cases all start from a reloaded note with the same text and height, so these start sizes
    // hold for each of them.
    const auto startWidth = n->getWidth(), startHeight = n->getHeight();

    struct Case { juce::Point<int> offset; };
    // The larger ratio wins, so (-6, 0) does not shrink the note: the untouched height then gives
    // the larger ratio. The last two cases run into the limits of 42 and 17.
    const Case cases[] = { { { 10, 0 } }, { { 0, 3 } }, { { 4, 4 } }, { { -6, 0 } }, { { 500, 0 } }, { { -500, -500 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.offset.toString());
        loadNotes ({ { 1, "hello", 400, 300, 20.0f } });
        // The load replaced the component, so the pointer from before it must not be used again.
        n = note (1);
        drag (*n, *n->getResizer(), c.offset);

        // The note is resized around its fixed centre, so moving the corner by 10 changes the
        // width by 20. A size dragged below zero counts as 0, which gives ratio 0 and so the
        // lowest height, 17.
        const auto ratio = juce::jmax ((float) juce::jmax (0, startWidth + 2 * c.offset.x) / (float) natural.getWidth(),
                                       (float) juce::jmax (0, startHeight + 2 * c.offset.y) / (float) natural.getHeight());
        EXPECT_FLOAT_EQ (record (1)->height, juce::jlimit (17.0f, 42.0f, (float) tapeHeight * ratio));
    }
}

TEST_F (QorsScribbleComponentTest, ContextMenuHoldsItsItemsAndSizesWithoutTicks)
{
    loadNotes ({ { 1, "hello", 400, 300, 29.5f } });
    const auto menu = note (1)->createContextMenu();

    juce::StringArray top;
    const juce::PopupMenu* sizes = nullptr;

    // The menu is read without being shown. Size carries id 0 because it only opens its submenu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        top.add (item.isSeparator ? "-" : item.text + ":" + juce::String (item.itemID));

        // The pointer stays valid after the loop because `menu` owns the submenu.
        if (item.subMenu != nullptr)
            sizes = item.subMenu.get();
    }

    EXPECT_EQ (top.joinIntoString (" "), "Set Text...:1 Size:0 Duplicate:2 - Delete:3");
    ASSERT_NE (sizes, nullptr);

    struct Size { const char* text; int id; float height; };
    // The five heights divide the range 17 to 42 into equal steps of 6.25: 17 + 6.25 = 23.25, and
    // so on.
    const Size expected[] = { { "Tiny", 4, 17.0f }, { "Small", 5, 23.25f }, { "Normal", 6, 29.5f }, { "Big", 7, 35.75f }, { "Huge", 8, 42.0f } };
    int index = 0;

    for (juce::PopupMenu::MenuItemIterator it (*sizes); it.next(); ++index)
    {
        // Stops before a sixth item would read past the table; the index check after the loop
        // catches a missing one.
        ASSERT_LT (index, 5);
        const auto& item = it.getItem();
        EXPECT_EQ (item.text, expected[index].text);
        EXPECT_EQ (item.itemID, expected[index].id);
        EXPECT_FALSE (item.isTicked) << "no tick, not even on the current size";

        note (1)->performMenuItem (item.itemID);
        EXPECT_FLOAT_EQ (record (1)->height, expected[index].height);
    }

    EXPECT_EQ (index, 5);
}

TEST_F (QorsScribbleComponentTest, RightOrCtrlClickOnBodyOrCornerRunsTheMenu)
{
    // The stored 50 lies above the drawn limit of 42, so a copy made from the drawn height would
    // show.
    loadNotes ({ { 1, "hello", 400, 300, 50.0f } });

    responder.menuAnswer = QorsScribbleComponent::duplicateItem;
    rightClick (*note (1), *note (1)->getResizer());
    ASSERT_EQ (responder.menusShown, 1);
    ASSERT_EQ (editor->getNumScribbleComponents(), 2);

    // The newest note is last in the order, so getLast names the copy, also once note 1 is
    // deleted.
    const auto& order = core->getCurrentQorsSetup()->getScribbles().getOrder();
    const auto* copy = record (order.getLast());
    EXPECT_EQ (copy->text, "hello");
    EXPECT_EQ (copy->x, 405);
    EXPECT_EQ (copy->y, 305);
    EXPECT_EQ (copy->height, 50.0f) << "the stored height, not the drawn one";

    responder.menuAnswer = QorsScribbleComponent::deleteItem;
    rightClick (*note (1), *note (1), ctrlLeft);
    EXPECT_EQ (responder.menusShown, 2);
    EXPECT_EQ (record (1), nullptr);
    EXPECT_EQ (editor->getNumScribbleComponents(), 1);

    // 0 is what a popup menu returns when it is dismissed without a choice.
    responder.menuAnswer = 0;
    rightClick (*note (order.getLast()), *note (order.getLast()));
    EXPECT_EQ (editor->getNumScribbleComponents(), 1) << "a dismissed menu does nothing";

    note (order.getLast())->mouseUp (mouseEvent (*note (order.getLast()), {}, {}, leftButton));
    EXPECT_EQ (responder.menusShown, 3) << "a plain left click opens no menu";
}

TEST_F (QorsScribbleComponentTest, AMenuWhoseNoteGoesDuringItsLoopDoesNothingAfterwards)
{
    loadNotes ({ { 1, "hello", 400, 300, 20.0f } });
    // A SafePointer turns null when its component is deleted, which a raw pointer could not show.
    const juce::Component::SafePointer<QorsScribbleComponent> shown (note (1));

    responder.menuAnswer = QorsScribbleComponent::deleteItem;
    // The new note has the same id as the one whose menu is open. Looking the note up by id after
    // the menu would therefore delete the wrong one.
    responder.duringMenu = [this] { loadNotes ({ { 1, "reloaded", 400, 300, 20.0f } }); };
    rightClick (*note (1), *note (1));

    EXPECT_EQ (shown, nullptr) << "the load replaced the component";
    ASSERT_NE (record (1), nullptr) << "the answer was not run on the new note";
    EXPECT_EQ (record (1)->text, "reloaded");
}

TEST_F (QorsScribbleComponentTest, TextDialogTrimsCutsAndKeepsEmptyTextsAsBareTape)
{
    QS_REQUIRE_DISPLAY();

    loadNotes ({ { 1, "hello", 400, 300, 20.0f } });
    note (1)->mouseDoubleClick (mouseEvent (*note (1)->getResizer(), {}, {}, leftButton, 2));
    auto* dialog = note (1)->getTextDialog();
    ASSERT_NE (dialog, nullptr) << "a double click on the corner opens the dialog";
    EXPECT_EQ (dialog->getName(), "Scribble Text");
    EXPECT_EQ (dialog->getTextEditorContents ("scribbleText"), "hello");

    auto* field = dialog->getTextEditor ("scribbleText");
    field->setText ({});
    // insertTextAtCaret obeys the field's length limit as typing does. setText goes round it,
    // which the 40-character text further down uses to reach the cut made when the dialog
    // finishes.
    field->insertTextAtCaret (juce::String::repeatedString ("x", 40));
    EXPECT_EQ (field->getText().length(), 32) << "the field takes no more than 32 characters";

    field->setText ("   ");
    // The answer is delivered by calling the finish function directly: 1 accepts the text, 0
    // discards it.
    QorsScribbleComponent::textDialogFinished (1, note (1), dialog);
    EXPECT_EQ (record (1)->text, "");
    EXPECT_EQ (note (1)->getTextDialog(), nullptr);
    EXPECT_EQ (note (1)->getNaturalBounds().getWidth(), tapeStartWidth + tapeEndWidth) << "right after the edit";

    core->addScribble ("other", 100, 100, true, 20.0f);
    EXPECT_EQ (note (1)->getNaturalBounds().getWidth(), tapeStartWidth + tapeEndWidth) << "after a rebuild";

    note (1)->showTextDialog();
    dialog = note (1)->getTextDialog();
    // Trimming comes before cutting. The other order would keep the two spaces and 30 letters, and
    // end with 30 instead of 32.
    dialog->getTextEditor ("scribbleText")->setText ("  " + juce::String::repeatedString ("y", 40) + " ");
    QorsScribbleComponent::textDialogFinished (1, note (1), dialog);
    EXPECT_EQ (record (1)->text, juce::String::repeatedString ("y", 32)) << "a longer text is cut to 32";

    note (1)->showTextDialog();
    dialog = note (1)->getTextDialog();
    dialog->getTextEditor ("scribbleText")->setText ("cancelled");
    QorsScribbleComponent::textDialogFinished (0, note (1), dialog);
    EXPECT_EQ (record (1)->text, juce::String::repeatedString ("y", 32));
    EXPECT_EQ (note (1)->getTextDialog(), nullptr);
}

TEST_F (QorsScribbleComponentTest, TheTextDialogTakesTheKeyboardAtOnceAndTypingReplacesTheText)
{
    QS_REQUIRE_DISPLAY();

    const FocusTurn turn;
    loadNotes ({ { 1, "hello", 400, 300, 20.0f } });
    note (1)->showTextDialog();
    auto* field = note (1)->getTextDialog()->getTextEditor ("scribbleText");

    // The window system hands over the focus some time after the dialog opens, so the message loop
    // has to run until then.
    ASSERT_TRUE (runMessageLoopUntil ([field] { return field->hasKeyboardFocus (false); }, 5000)) << "no click needed";
    EXPECT_EQ (field->getHighlightedText(), "hello") << "the text is selected";

    // Finishing the input deletes the dialog with its field, so `field` is not read after this.
    ASSERT_TRUE (typeOnceFocused (*field, "kick")) << "typing replaced the text";
    EXPECT_TRUE (runMessageLoopUntil ([this] { return record (1)->text == "kick"; }));
    EXPECT_EQ (note (1)->getTextDialog(), nullptr) << "Return closed the dialog";
}

TEST_F (QorsScribbleComponentTest, LateDialogAnswersDoNothing)
{
    QS_REQUIRE_DISPLAY();

    loadNotes ({ { 1, "hello", 400, 300, 20.0f } });

    // A replaced dialog's answer arrives after its successor opened.
    note (1)->showTextDialog();
    note (1)->showTextDialog();
    const auto* second = note (1)->getTextDialog();
    // Lets the first dialog's pending answer arrive; it must leave the second dialog open.
    runMessageLoopFor (50);
    EXPECT_EQ (note (1)->getTextDialog(), second);
    EXPECT_TRUE (second->isCurrentlyModal());

    // Closing the editor deletes the open dialog with the note.
    editor.reset();
    runMessageLoopFor (50);
    // `second` points to a deleted dialog here, so the null note must end the call before the
    // dialog is touched. The record can still be read because it lives in the core, not in the
    // editor.
    QorsScribbleComponent::textDialogFinished (1, nullptr, second);
    EXPECT_EQ (record (1)->text, "hello");
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

struct BrokenArchiveCase
{
    bool tape, typeface;
};

class QorsScribbleBrokenArchiveTest : public EditorFixture, public ::testing::WithParamInterface<BrokenArchiveCase>
{
protected:
    // The constructor runs before SetUp, so the flags stand before any part of the set-up can read
    // them.
    QorsScribbleBrokenArchiveTest()
    {
        withTape = GetParam().tape;
        withTypeface = GetParam().typeface;
    }
};

TEST_P (QorsScribbleBrokenArchiveTest, DrawsNothingWithoutTapeOrTypeface)
{
    startEditor();
    loadNotes ({ { 1, "hello", 400, 300, 20.0f } });
    auto* n = note (1);
    ASSERT_NE (n, nullptr);
    EXPECT_TRUE (n->getBounds().isEmpty());

    // The note is painted straight into a cleared image, because an empty component has no area to
    // take a snapshot of. A transparent pixel means nothing was drawn.
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    n->paint (g);
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour()) << "nothing drawn";

    // An empty note offers no size to form a ratio from, so the corner drag must leave the height
    // alone.
    drag (*n, *n->getResizer(), { 10, 10 });
    EXPECT_EQ (record (1)->height, 20.0f);
}

// The three combinations in which at least one of the two parts is missing.
INSTANTIATE_TEST_SUITE_P (Archives, QorsScribbleBrokenArchiveTest,
                          ::testing::Values (BrokenArchiveCase { false, true }, BrokenArchiveCase { true, false }, BrokenArchiveCase { false, false }));
} // namespace
