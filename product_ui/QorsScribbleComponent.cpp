/*
 * Shows one note of the current setup as text on a strip of tape, and lets the user move, resize,
 * edit, duplicate and delete it. The setup's record is the source of truth: gestures and menu
 * choices go to the core, and its listener calls bring the component back in line with the record.
 * updateFromModel must run once before anything shows, since the constructor measures no text.
 * Calls into the core and modal loops can delete the component, so code that continues after them
 * holds weak references.
 */
#include "product_ui/QorsScribbleComponent.h"

#include "engine/product/QorsCore.h"
#include "engine/product/QorsSetup.h"
#include "framework/util/MouseClicks.h"
#include "framework/util/NameText.h"
#include "framework_ui/Box.h"
#include "product_ui/QorsAlertWindowLookAndFeel.h"
#include "product_ui/QorsEditor.h"
#include "product_ui/QorsModalResponder.h"
#include "product_ui/QorsPopupMenuLookAndFeel.h"

#include <cmath>

namespace
{
    // Share of the tape's height that the font takes: on tape 40 pixels high the font is 30 high.
    constexpr float fontHeightRatio = 0.75f;
    constexpr float textAlpha = 0.8f;
    constexpr float sizeStep = 6.25f;

    // Looks the record up afresh on each call and gives null without a core, a setup or a note of
    // this id. Callers use the pointer at once and do not store it, since a state load can replace
    // the setup.
    const QorsSetup::Scribble* findRecord (QorsEditor& owner, int id)
    {
        auto* core = owner.getQorsCore();
        auto* setup = core != nullptr ? core->getCurrentQorsSetup() : nullptr;
        return setup != nullptr ? setup->findScribble (id) : nullptr;
    }
} // namespace

// Turns a size item into a height by its distance from the first one: firstSizeItem gives
// minimumHeight, and firstSizeItem + 2 gives 12.5 more.
float QorsScribbleComponent::getSizeItemHeight (int itemId)
{
    return minimumHeight + (float) (itemId - firstSizeItem) * sizeStep;
}

QorsScribbleComponent::QorsScribbleComponent (QorsEditor& editor, int scribbleId)
    : juce::Component ("scribble" + juce::String (scribbleId)),
      id (scribbleId),
      owner (editor)
{
    // Without an archive the images and the typeface stay null, and canDraw keeps the note from
    // being laid out or painted.
    if (auto* box = owner.getScribbleBox())
    {
        tapeStart = box->getImage ("tape_start");
        tapeMid = box->getImage ("tape_mid");
        tapeEnd = box->getImage ("tape_end");
        typeface = box->getTypeface ("Marker Felt Thin");
    }

    // A font on a null typeface would crash; without one the note draws nothing.
    if (typeface != nullptr)
        font = juce::Font (typeface).withHeight (fontHeightRatio * tapeStart.getFloatHeight());

    // naturalBounds is the note's size in unscaled tape pixels. Its width follows in
    // updateFromModel, once there is a text to measure.
    naturalBounds.setHeight (tapeStart.getHeight());
    setOpaque (false);

    resizer = std::make_unique<juce::Component> ("resizer");
    resizer->setBounds (0, 0, resizerSize, resizerSize);
    resizer->setInterceptsMouseClicks (true, false);
    resizer->setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    // The corner has no mouse handling of its own. Its events arrive in this component's
    // callbacks, which tell the two apart by eventComponent.
    resizer->addMouseListener (this, false);
    addAndMakeVisible (*resizer);

    if (auto* core = owner.getQorsCore())
        core->addQorsListener (this);
}

// Leaves the core's listeners first, so that no change reaches a half-destroyed note. The editor
// is held by reference and must still be alive here.
QorsScribbleComponent::~QorsScribbleComponent()
{
    if (auto* core = owner.getQorsCore())
        core->removeQorsListener (this);

    resizer->removeMouseListener (this);
    textDialog.reset();
    resizer.reset();
}

// Also protects the divisions: a tape height and a natural width above zero keep the scale and the
// resize ratios finite. The middle piece is not required.
bool QorsScribbleComponent::canDraw() const
{
    return typeface != nullptr && ! tapeStart.isNull() && ! tapeEnd.isNull()
        && tapeStart.getFloatHeight() > 0.0f && naturalBounds.getWidth() > 0;
}

void QorsScribbleComponent::updateFromModel()
{
    const auto* record = findRecord (owner, id);

    if (record == nullptr)
        return;

    // The width test covers the first call for an empty text, which equals the initial text and
    // would otherwise never be measured.
    if (record->text != text || naturalBounds.getWidth() == 0)
    {
        text = record->text;
        const auto textWidth = typeface != nullptr ? font.getStringWidth (text) : 0;
        naturalBounds.setWidth (tapeStart.getWidth() + textWidth + tapeEnd.getWidth());
    }

    if (! canDraw())
    {
        // An archive without the tape or the typeface: nothing to lay out or draw.
        transform = {};
        setBounds (record->x, record->y, 0, 0);
        return;
    }

    // The limits apply to the display only; the record keeps its own height.
    const auto height = juce::jlimit (minimumHeight, maximumHeight, record->height);
    // With tape 40 high and a height of 20 the scale is 0.5. A natural width of 101 then becomes
    // 50.5, rounded up to 51 so that the last column is not cut off.
    const auto scale = height / tapeStart.getFloatHeight();
    const auto width = (int) std::ceil ((float) naturalBounds.getWidth() * scale);
    const auto scaledHeight = (int) std::ceil ((float) naturalBounds.getHeight() * scale);

    transform = juce::AffineTransform::scale (scale);
    // The record holds the note's centre. At x = 200 a width of 51 puts the left edge at 175.
    setBounds (record->x - width / 2, record->y - scaledHeight / 2, width, scaledHeight);
}

void QorsScribbleComponent::paint (juce::Graphics& g)
{
    if (! canDraw())
        return;

    // From here on everything is drawn in unscaled tape pixels.
    g.addTransform (transform);

    const auto w = naturalBounds.getWidth();
    const auto h = naturalBounds.getHeight();
    const auto startWidth = tapeStart.getWidth();
    const auto midWidth = tapeMid.getWidth();
    const auto endWidth = tapeEnd.getWidth();

    tapeStart.drawAt (g, 0, 0);

    // Pieces of the middle overlap each other, and the start, by one pixel.
    if (midWidth >= 2)
    {
        auto x = startWidth - 1;

        // With a start and an end of 10, a middle of 21 and a total of 100, remaining is 82: four
        // pieces advance by 20 and a last one by 2. The strip runs from 9 to 91, and the end
        // piece, drawn later, covers its last two columns.
        for (auto remaining = w - startWidth - endWidth + 2; remaining > 0;)
        {
            // Each piece advances by one less than its width. A middle one pixel wide would
            // advance by nothing and loop forever, hence the check for at least 2.
            const auto n = juce::jmin (midWidth - 1, remaining);
            tapeMid.drawRegion (g, { x, 0, n + 1, h }, { 0, 0, n + 1, h });
            x += n;
            remaining -= n;
        }
    }

    tapeEnd.drawAt (g, w - endWidth, 0);

    g.setColour (juce::Colours::black.withAlpha (textAlpha));
    g.setFont (font);
    g.drawText (text, juce::Rectangle<int> (0, 0, w, h), juce::Justification::centred, true);
}

void QorsScribbleComponent::resized()
{
    resizer->setTopLeftPosition (getWidth() - resizerSize, getHeight() - resizerSize);
}

bool QorsScribbleComponent::isOwnEvent (const juce::MouseEvent& e) const
{
    return e.eventComponent == this || e.eventComponent == resizer.get();
}

void QorsScribbleComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! isOwnEvent (e))
        return;

    // Drags measure the whole offset since the press, so they need the bounds from that moment.
    // Adding it to the current bounds would count earlier movement again.
    dragStartBounds = getBounds();
    dragArea = owner.getContentArea();
}

void QorsScribbleComponent::mouseDrag (const juce::MouseEvent& e)
{
    auto* core = owner.getQorsCore();

    if (core == nullptr || ! zt::isPlainLeftClick (e))
        return;

    const auto offset = e.getOffsetFromDragStart();
    const auto& start = dragStartBounds;
    const auto& area = dragArea;

    if (e.eventComponent == this)
    {
        // In an area from 0 to 400 a note 100 wide can have its left edge at 0 to 300. For a note
        // wider than the area both limits meet at the area's edge.
        const auto x = juce::jlimit (area.getX(), area.getX() + juce::jmax (0, area.getWidth() - start.getWidth()), start.getX() + offset.x);
        const auto y = juce::jlimit (area.getY(), area.getY() + juce::jmax (0, area.getHeight() - start.getHeight()), start.getY() + offset.y);
        // Converts the corner back to the centre the record holds. A note wider than the area is
        // centred in it and overhangs both sides equally.
        core->setScribblePosition (id,
                                   x + juce::jmin (start.getWidth(), area.getWidth()) / 2,
                                   y + juce::jmin (start.getHeight(), area.getHeight()) / 2,
                                   true);
    }
    else if (e.eventComponent == resizer.get() && canDraw())
    {
        // The note grows about its centre, so the corner follows the mouse.
        const auto newWidth = juce::jmax (0, start.getWidth() + 2 * offset.x);
        const auto newHeight = juce::jmax (0, start.getHeight() + 2 * offset.y);
        // The larger ratio wins, so pulling along one axis is enough to grow, while shrinking
        // needs both. From 100 by 20 with a natural size of 200 by 40, pulling 30 to the right
        // gives 160 / 200 = 0.8 against 0.5, hence a height of 32 before the limits.
        const auto ratio = juce::jmax ((float) newWidth / (float) naturalBounds.getWidth(),
                                       (float) newHeight / (float) naturalBounds.getHeight());
        core->setScribbleHeight (id, juce::jlimit (minimumHeight, maximumHeight, tapeStart.getFloatHeight() * ratio), true);
    }
}

void QorsScribbleComponent::mouseUp (const juce::MouseEvent& e)
{
    if (isOwnEvent (e) && zt::isPopupMenuClick (e))
        showContextMenu();
}

void QorsScribbleComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isOwnEvent (e) && zt::isPlainLeftClick (e))
        showTextDialog();
}

juce::PopupMenu QorsScribbleComponent::createContextMenu() const
{
    auto& look = QorsPopupMenuLookAndFeel::getInstance();

    juce::PopupMenu sizes;
    sizes.setLookAndFeel (&look);
    // The size ids must stay consecutive: performMenuItem recognises them as a range, and
    // getSizeItemHeight computes the height from the position in it.
    sizes.addItem (firstSizeItem, "Tiny");
    sizes.addItem (firstSizeItem + 1, "Small");
    sizes.addItem (firstSizeItem + 2, "Normal");
    sizes.addItem (firstSizeItem + 3, "Big");
    sizes.addItem (lastSizeItem, "Huge");

    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addItem (setTextItem, "Set Text...");
    menu.addSubMenu ("Size", sizes);
    menu.addItem (duplicateItem, "Duplicate");
    menu.addSeparator();
    menu.addItem (deleteItem, "Delete");
    return menu;
}

void QorsScribbleComponent::showContextMenu()
{
    const juce::Component::SafePointer<QorsScribbleComponent> safe (this);
    const auto result = QorsModalResponder::getCurrent().showMenu (createContextMenu(), juce::PopupMenu::Options().withMousePosition());

    // A state load or a closed editor during the menu's loop deletes this component.
    if (safe != nullptr)
        performMenuItem (result);
}

void QorsScribbleComponent::performMenuItem (int result)
{
    auto* core = owner.getQorsCore();
    // Looked up after the menu has closed, because the note may have gone from the setup while it
    // was open.
    const auto* record = findRecord (owner, id);

    if (core == nullptr || record == nullptr)
        return;

    if (result == setTextItem)
    {
        showTextDialog();
    }
    else if (result >= firstSizeItem && result <= lastSizeItem)
    {
        core->setScribbleHeight (id, getSizeItemHeight (result), true);
    }
    else if (result == duplicateItem)
    {
        // Deletes this component: nothing of it may be used after the call.
        const auto centre = getBounds().getCentre();
        // The offset keeps the duplicate from lying exactly over the original, and the record's
        // height gives it the same size.
        core->addScribble (text, centre.x + duplicateOffset, centre.y + duplicateOffset, true, record->height);
    }
    else if (result == deleteItem)
    {
        // Deletes this component, too.
        core->removeScribble (id, true);
    }
}

void QorsScribbleComponent::showTextDialog()
{
    // A dialog still open is dropped, so a note has at most one.
    textDialog.reset();
    textDialog = std::make_unique<juce::AlertWindow> ("Scribble Text", juce::String(), juce::MessageBoxIconType::NoIcon, nullptr);
    textDialog->setLookAndFeel (&QorsAlertWindowLookAndFeel::getInstance());
    textDialog->addTextEditor ("scribbleText", text, juce::String(), 0);

    textDialog->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    textDialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    auto* editor = textDialog->getTextEditor ("scribbleText");
    zt::prepareNameField (*editor, maximumTextLength);

    // Weak references: a deleted dialog's late answer finds both gone or tells
    // its successor apart, even when the successor reuses its address.
    const juce::Component::SafePointer<QorsScribbleComponent> safe (this);
    const juce::Component::SafePointer<juce::AlertWindow> dialog (textDialog.get());
    // The last argument leaves the deletion to textDialog; if JUCE deleted the window as well, it
    // would be freed twice.
    textDialog->enterModalState (true, juce::ModalCallbackFunction::create ([safe, dialog] (int result)
    {
        textDialogFinished (result, safe.getComponent(), dialog.getComponent());
    }), false);

    // Comes last because entering the modal state gives the focus to the window.
    editor->grabKeyboardFocus();
}

// Needs no instance, since the note may be gone when the answer arrives. Only the result 1, the OK
// button, changes the text; any answer from the current dialog closes it.
void QorsScribbleComponent::textDialogFinished (int result, QorsScribbleComponent* component, const juce::AlertWindow* dialog)
{
    // A replaced or deleted dialog's late answer must not close its successor.
    if (component == nullptr || dialog == nullptr || dialog != component->textDialog.get())
        return;

    // Read before the core is called: a listener could delete the note, and its dialog with it.
    const auto newText = QorsSetup::makeScribbleText (component->textDialog->getTextEditorContents ("scribbleText"));
    const juce::Component::SafePointer<QorsScribbleComponent> safe (component);

    if (result == 1)
    {
        if (auto* core = component->owner.getQorsCore())
            core->setScribbleText (component->id, newText, true);
    }

    if (safe != nullptr)
        safe->textDialog.reset();
}

// The core reports changes of all notes to each component, so every callback filters by id. A new
// text changes the natural width and needs a full layout.
void QorsScribbleComponent::scribbleTextChanged (QorsCore*, int changedId)
{
    if (changedId == id)
        updateFromModel();
}

void QorsScribbleComponent::scribbleHeightChanged (QorsCore*, int changedId)
{
    if (changedId == id)
        updateFromModel();
}

void QorsScribbleComponent::scribbleMoved (QorsCore*, int movedId)
{
    if (movedId != id)
        return;

    // A move leaves the size alone, so placing the centre is enough; it rounds the half width just
    // as updateFromModel does.
    if (const auto* record = findRecord (owner, id))
        setCentrePosition (record->x, record->y);
}
