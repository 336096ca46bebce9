/*
 * Checks small helpers for JUCE components: hit areas, click classification, sizing to children,
 * modal state, rounded rectangles and label creation. The tests are independent of each other and
 * work on components that are never put on the desktop. Where a look and feel is assigned, it is
 * detached again before the test ends.
 */
#include "framework/util/ComponentSizing.h"
#include "framework/util/LabelOptions.h"
#include "framework/util/ModalComponents.h"
#include "framework/util/MouseClicks.h"
#include "framework/util/RoundedCorners.h"
#include "framework/util/SettableHitArea.h"

#include <gtest/gtest.h>

namespace
{
struct HitAreaWidget : public juce::Component, public zt::SettableHitArea {};
// A look and feel with a hit area of its own, to which a widget can hand over the decision.
struct HitAreaLookAndFeel : public juce::LookAndFeel_V4, public zt::SettableHitArea {};

TEST (SettableHitArea, CircleIncludesItsRimAndNothingBeyond)
{
    zt::SettableHitArea area;
    area.setCircularHitArea ({ 50.0f, 50.0f }, 10.0f);

    // The rim counts: (60, 50) is exactly 10 away from the centre. For (60, 51) the squared
    // distance is 100 + 1 = 101, just over 100.
    EXPECT_TRUE (area.isInsideHitArea (60, 50));
    EXPECT_TRUE (area.isInsideHitArea (50, 40));
    EXPECT_FALSE (area.isInsideHitArea (60, 51));
}

TEST (SettableHitArea, RectangleExcludesItsFarEdges)
{
    zt::SettableHitArea area;
    // Position 10, 20 and size 30 by 40 cover x from 10 to 39 and y from 20 to 59, so neighbouring
    // rectangles never share a point.
    area.setRectangularHitArea ({ 10, 20, 30, 40 });

    EXPECT_TRUE (area.isInsideHitArea (10, 20));
    EXPECT_TRUE (area.isInsideHitArea (39, 59));
    EXPECT_FALSE (area.isInsideHitArea (40, 30));
    EXPECT_FALSE (area.isInsideHitArea (20, 60));
    EXPECT_FALSE (area.isInsideHitArea (9, 30));

    // In this mode the rectangle set above no longer limits anything, and a point far outside is
    // accepted.
    area.setHitAreaMode (7);
    EXPECT_TRUE (area.isInsideHitArea (-100, 1000));
}

TEST (SettableHitArea, LookAndFeelModeAsksTheWidgetsLookAndFeel)
{
    HitAreaWidget widget;
    widget.setHitAreaFromLookAndFeel();
    // The default look and feel has no hit area to ask, so every point counts as inside.
    EXPECT_TRUE (widget.isInsideHitArea (500, 500));

    HitAreaLookAndFeel lookAndFeel;
    lookAndFeel.setRectangularHitArea ({ 0, 0, 10, 10 });
    widget.setLookAndFeel (&lookAndFeel);
    EXPECT_TRUE (widget.isInsideHitArea (5, 5));
    EXPECT_FALSE (widget.isInsideHitArea (500, 500));

    // Now the look and feel defers to a look and feel as well. It has none to ask, so the answer
    // is again "inside" and the question does not go round in circles.
    lookAndFeel.setHitAreaFromLookAndFeel();
    EXPECT_TRUE (widget.isInsideHitArea (500, 500));

    // The look and feel is declared after the widget and destroyed before it, so the widget must
    // let go of it first.
    widget.setLookAndFeel (nullptr);
}

// The two kinds of click exclude each other. Ctrl turns a left click into a popup click, while
// shift leaves it plain; the middle button or no button is neither.
TEST (MouseClicks, CtrlLeftIsAPopupClickNotAPlainOne)
{
    using M = juce::ModifierKeys;
    const struct { int flags; bool plain, popup; } cases[] = {
        { M::leftButtonModifier, true, false },
        { M::leftButtonModifier | M::ctrlModifier, false, true },
        { M::rightButtonModifier, false, true },
        { M::leftButtonModifier | M::shiftModifier, true, false },
        { M::middleButtonModifier, false, false },
        { 0, false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (zt::isPlainLeftClick (M (c.flags)), c.plain) << c.flags;
        EXPECT_EQ (zt::isPopupMenuClick (M (c.flags)), c.popup) << c.flags;
    }
}

TEST (ComponentSizing, SizesToTheChildrenWithOptionalMargins)
{
    juce::Component parent, child, hidden;
    parent.addAndMakeVisible (child);
    parent.addChildComponent (hidden);
    child.setBounds (10, 20, 100, 50);
    hidden.setBounds (0, 0, 300, 300);

    // The parent reaches from its own origin to the far edges of the visible child: 10 + 100 = 110
    // and 20 + 50 = 70. The larger hidden child is left out.
    zt::resizeToFitChildren (parent, false, false, false);
    EXPECT_EQ (parent.getWidth(), 110);
    EXPECT_EQ (parent.getHeight(), 70);

    // The margins repeat the child's offset on the far sides: 110 + 10 = 120 and 70 + 20 = 90.
    zt::resizeToFitChildren (parent, false, true, true);
    EXPECT_EQ (parent.getWidth(), 120);
    EXPECT_EQ (parent.getHeight(), 90);

    // With hidden children included, the larger one encloses the other and sets the result.
    EXPECT_EQ (zt::getChildrenBounds (parent, true), juce::Rectangle<int> (0, 0, 300, 300));
}

TEST (ComponentSizing, NoCountedChildGivesAnEmptyRectangle)
{
    juce::Component parent, empty;
    parent.addAndMakeVisible (empty);
    // Visible but without width, so it does not count, and its position must not leak into the
    // result.
    empty.setBounds (40, 40, 0, 10);

    EXPECT_EQ (zt::getChildrenBounds (parent, true), juce::Rectangle<int>());

    zt::resizeToFitChildren (parent, true, true, true);
    EXPECT_EQ (parent.getBounds(), juce::Rectangle<int>());
}

TEST (ComponentSizing, NegativeOffsetsAddNoMargin)
{
    juce::Component parent, child;
    parent.addAndMakeVisible (child);
    child.setBounds (-10, 5, 50, 20);

    // The right edge lies at -10 + 50 = 40. Adding the negative offset as a margin would shrink
    // the parent to 30 and cut the child off. Downwards the offset is positive, so the height is 5
    // + 20 + 5 = 30.
    zt::resizeToFitChildren (parent, false, true, true);
    EXPECT_EQ (parent.getWidth(), 40);
    EXPECT_EQ (parent.getHeight(), 30);
}

TEST (ModalComponents, ExitAllEndsEveryModalComponent)
{
    juce::Component first, second;
    zt::setModalId (first, 7);
    // The id is kept as a component property, so this name is what other readers of it depend on.
    EXPECT_EQ (static_cast<int> (first.getProperties()["zt_modalId"]), 7);

    zt::exitCurrentModalComponent (0);   // nothing is modal: no effect

    first.enterModalState (false);
    second.enterModalState (false);
    ASSERT_EQ (juce::Component::getCurrentlyModalComponent(), &second);

    // Ends only the topmost modal component, so the one below it becomes current again.
    zt::exitCurrentModalComponent (1);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &first);

    // Makes two components modal once more, so that the next call has more than one to end.
    second.enterModalState (false);
    zt::exitAllModalComponents (2);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST (RoundedCorners, SquareCornersGiveTheRectangle)
{
    juce::Path square, rounded;
    zt::addRoundedRectangleWithCorners (square, false, false, false, false, 10.0f, 20.0f, 100.0f, 50.0f, 8.0f);
    // The first and third flags round the top left and bottom right corners, as the probes below
    // show.
    zt::addRoundedRectangleWithCorners (rounded, true, false, true, false, 10.0f, 20.0f, 100.0f, 50.0f, 8.0f);

    EXPECT_EQ (square.getBounds(), juce::Rectangle<float> (10.0f, 20.0f, 100.0f, 50.0f));
    EXPECT_TRUE (square.contains (10.5f, 20.5f));
    const auto roundedBounds = rounded.getBounds();
    // The rounded path is made of curves, so its bounds are compared with a small tolerance.
    EXPECT_NEAR (roundedBounds.getX(), 10.0f, 1.0e-4f);
    EXPECT_NEAR (roundedBounds.getY(), 20.0f, 1.0e-4f);
    EXPECT_NEAR (roundedBounds.getRight(), 110.0f, 1.0e-4f);
    EXPECT_NEAR (roundedBounds.getBottom(), 70.0f, 1.0e-4f);

    // The rounded corners cut their tips away; the square ones keep them.
    EXPECT_FALSE (rounded.contains (10.5f, 20.5f));
    // Half a unit in from the corner is 7.5 from the centre of the arc in each direction, about
    // 10.6 in all and beyond the radius of 8. The point (14, 24) below is only about 5.7 from its
    // centre and so inside.
    EXPECT_FALSE (rounded.contains (109.5f, 69.5f));
    EXPECT_TRUE (rounded.contains (109.5f, 20.5f));
    EXPECT_TRUE (rounded.contains (10.5f, 69.5f));
    EXPECT_TRUE (rounded.contains (14.0f, 24.0f));
}

TEST (CreateLabel, AppliesEveryOption)
{
    juce::LookAndFeel_V4 lookAndFeel;
    zt::LabelOptions options;
    options.justification = juce::Justification::centredRight;
    options.font = juce::Font (17.0f);
    options.minimumHorizontalScale = 0.75f;
    options.interceptsMouseClicks = false;
    options.border = juce::BorderSize<int> (2, 3, 4, 5);
    options.colours[juce::Label::textColourId] = juce::Colours::red;
    options.lookAndFeel = &lookAndFeel;

    auto label = zt::createLabel ("version", options);

    EXPECT_EQ (label->getName(), "version");
    // The first argument is the component's name and not its text, which the caller has to set.
    EXPECT_TRUE (label->getText().isEmpty());
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centredRight));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 17.0f);
    EXPECT_FLOAT_EQ (label->getMinimumHorizontalScale(), 0.75f);
    EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (2, 3, 4, 5));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::red);
    // The label refers to this very object, so it has to live for as long as the label uses it.
    EXPECT_EQ (&label->getLookAndFeel(), &lookAndFeel);

    // Both start as true, so a false below can only come from the label. The single option
    // switches clicks off for the label and its children alike.
    bool clicks = true, childClicks = true;
    label->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);

    label->setLookAndFeel (nullptr);
}
} // namespace
