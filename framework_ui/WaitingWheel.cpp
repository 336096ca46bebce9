/*
 * Draws a ring of spokes that fade away behind a leading one, and turns it by advancing an integer
 * phase on a timer. start() sets a flag that nothing here clears; updateTimer() decides from that
 * flag and isShowing() whether the timer runs, and is called again after changes of visibility or
 * parent and after each tick.
 */
#include "framework_ui/WaitingWheel.h"

namespace zt
{

WaitingWheel::WaitingWheel (const juce::String& name)
    : juce::Component (name)
{
    setInterceptsMouseClicks (false, false);
    updateTimer();
}

WaitingWheel::~WaitingWheel()
{
    stopTimer();
}

void WaitingWheel::start()
{
    started = true;
    updateTimer();
}

void WaitingWheel::setNumberOfSpokes (int newCount)
{
    numberOfSpokes = juce::jmax (1, newCount);
    // A smaller count could leave the phase out of range: phase 11 of 12 spokes becomes 3 when the
    // count drops to 8.
    phase %= numberOfSpokes;
    repaint();
}

void WaitingWheel::setSpokeColour (juce::Colour newColour)
{
    spokeColour = newColour;
    repaint();
}

void WaitingWheel::setBackgroundColour (juce::Colour newColour)
{
    backgroundColour = newColour;
    repaint();
}

void WaitingWheel::setRadius (float newRadius)
{
    radius = newRadius;
    repaint();
}

void WaitingWheel::visibilityChanged()
{
    updateTimer();
}

void WaitingWheel::parentHierarchyChanged()
{
    updateTimer();
}

void WaitingWheel::updateTimer()
{
    if (started && isShowing())
    {
        if (! isTimerRunning())
            startTimer (tickMs);
    }
    else
    {
        stopTimer();
    }
}

void WaitingWheel::timerCallback()
{
    phase = (phase + 1) % numberOfSpokes;
    repaint();
    updateTimer();
}

void WaitingWheel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    const auto bounds = getLocalBounds().toFloat();
    auto r = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f;

    if (radius > 0.0f && radius < r)
        r = radius;

    // One spoke in unit coordinates, pointing up from the centre.
    juce::Path spoke;
    spoke.addRoundedRectangle (-0.09f, -1.0f, 0.18f, 0.6f, 0.09f);

    const auto count = static_cast<float> (numberOfSpokes);

    for (int i = 0; i < numberOfSpokes; ++i)
    {
        // Spoke i trails the phase by i steps: with 12 spokes and phase 3, spoke 0 lies at 90
        // degrees with its full alpha and spoke 3 points up with 9/12 of it.
        const auto angle = static_cast<float> (phase - i) * juce::MathConstants<float>::twoPi / count;
        const auto transform = juce::AffineTransform::rotation (angle)
                                   .scaled (r)
                                   .translated (bounds.getCentreX(), bounds.getCentreY());

        g.setColour (spokeColour.withMultipliedAlpha (static_cast<float> (numberOfSpokes - i) / count));
        g.fillPath (spoke, transform);
    }
}

} // namespace zt
