#pragma once

#include "engine/product/QorsCoreListener.h"
#include "engine/product/QorsSetup.h"
#include "framework/resources/ScaledImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QorsEditor;

/** One scribble note of the current state on the family editor: a strip of
    tape from three images with a short handwritten text on it. Dragging moves
    it, dragging the corner handle resizes it, a context menu edits, resizes in
    steps, duplicates or deletes it, and a double click edits its text.

    A view only: every change goes through the family core, whose notifications
    bring it back. Duplicate and Delete delete this component inside the core
    call, so nothing of it is touched after those calls. Message thread only.
*/
class QorsScribbleComponent : public juce::Component,
                              public QorsCoreListener
{
public:
    static constexpr float minimumHeight = 17.0f;
    static constexpr float maximumHeight = 42.0f;
    static constexpr int duplicateOffset = 5;
    static constexpr int maximumTextLength = QorsSetup::maxScribbleTextLength;
    static constexpr int resizerSize = 16;

    /** Context menu ids: Set Text, Duplicate, Delete, then the five sizes. */
    enum MenuItem
    {
        setTextItem = 1,
        duplicateItem = 2,
        deleteItem = 3,
        firstSizeItem = 4,
        lastSizeItem = 8
    };

    /** The height a size item sets: 17, 23.25, 29.5, 35.75, 42. */
    static float getSizeItemHeight (int itemId);

    QorsScribbleComponent (QorsEditor& owner, int id);
    ~QorsScribbleComponent() override;

    int getScribbleId() const noexcept { return id; }

    /** Re-reads the note and lays the component out. */
    void updateFromModel();

    /** Opens the "Scribble Text" dialog; an open one is replaced. */
    void showTextDialog();
    juce::AlertWindow* getTextDialog() const noexcept { return textDialog.get(); }

    /** The dialog's modal callback, with the component and the dialog or null
        once they are gone: nothing unless the dialog is the component's open one. */
    static void textDialogFinished (int result, QorsScribbleComponent* component, const juce::AlertWindow* dialog);

    /** The context menu, and running one of its results. */
    juce::PopupMenu createContextMenu() const;
    void performMenuItem (int result);

    /** The tape's size in its own unscaled units, and the text laid out on it. */
    juce::Rectangle<int> getNaturalBounds() const noexcept { return naturalBounds; }
    const juce::String& getText() const noexcept { return text; }
    const juce::AffineTransform& getPaintTransform() const noexcept { return transform; }
    juce::Component* getResizer() const noexcept { return resizer.get(); }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void scribbleTextChanged (QorsCore* core, int id) override;
    void scribbleHeightChanged (QorsCore* core, int id) override;
    void scribbleMoved (QorsCore* core, int id) override;

private:
    bool isOwnEvent (const juce::MouseEvent& e) const;
    bool canDraw() const;
    void showContextMenu();

    const int id;
    QorsEditor& owner;
    zt::ScaledImage tapeStart, tapeMid, tapeEnd;
    juce::Typeface::Ptr typeface;
    juce::Font font;
    juce::String text;
    juce::Rectangle<int> naturalBounds;
    juce::AffineTransform transform;
    std::unique_ptr<juce::Component> resizer;
    std::unique_ptr<juce::AlertWindow> textDialog;
    juce::Rectangle<int> dragArea;
    juce::Rectangle<int> dragStartBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorsScribbleComponent)
};
