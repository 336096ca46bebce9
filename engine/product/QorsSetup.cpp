/*
 * Keeps the scribble notes of a plug-in state, turns them into XML and back, and passes the
 * engine's audio calls on to the DSP object. Loading takes two passes: checkScribblesXml judges
 * the numbers first, and only then does loadFromXml empty the store and refill it through
 * Scribble::fromXml and ScribbleMap::set. Loading and addScribble share nextScribbleId, which only
 * grows. The engine calls use the DSP pointer without a null check, so a setup must be given one.
 */
#include "engine/product/QorsSetup.h"

#include "framework/util/NameText.h"
#include "framework/util/SafeXml.h"

//==============================================================================
std::unique_ptr<juce::XmlElement> QorsSetup::Scribble::createXml() const
{
    auto xml = std::make_unique<juce::XmlElement> ("scribble");
    xml->setAttribute ("id", id);
    xml->setAttribute ("text", text);
    xml->setAttribute ("x", x);
    xml->setAttribute ("y", y);
    xml->setAttribute ("height", (double) height);
    return xml;
}

std::unique_ptr<QorsSetup::Scribble> QorsSetup::Scribble::fromXml (const juce::XmlElement& xml)
{
    // Without the attribute test a missing id would read as 0, the value addScribble returns for
    // "nothing added".
    if (! xml.hasTagName ("scribble") || ! xml.hasAttribute ("id"))
        return nullptr;

    auto record = std::make_unique<Scribble>();
    record->id = xml.getIntAttribute ("id");
    record->text = makeScribbleText (xml.getStringAttribute ("text"));
    record->height = (float) xml.getDoubleAttribute ("height");
    record->x = xml.getIntAttribute ("x");
    record->y = xml.getIntAttribute ("y");
    return record;
}

//==============================================================================
void QorsSetup::ScribbleMap::set (int id, std::unique_ptr<Scribble> record)
{
    // A duplicate id replaces the earlier record (which is freed) and keeps its
    // single place in the order, so the editor shows the note once.
    if (! notes.contains (id))
        order.add (id);

    notes[id] = std::move (record);
}

bool QorsSetup::ScribbleMap::remove (int id)
{
    // An unknown id erases nothing and returns before the order is touched.
    if (notes.erase (id) == 0)
        return false;

    // The map and the order must hold the same ids, so both drop this one.
    order.removeAllInstancesOf (id);
    return true;
}

void QorsSetup::ScribbleMap::clear()
{
    notes.clear();
    // clearQuick keeps the array's storage, which a reload fills again.
    order.clearQuick();
}

// The map still owns the returned note: the pointer dangles once the note is removed, cleared or
// replaced by set.
QorsSetup::Scribble* QorsSetup::ScribbleMap::find (int id) const
{
    const auto found = notes.find (id);
    return found != notes.end() ? found->second.get() : nullptr;
}

//==============================================================================
juce::String QorsSetup::makeScribbleText (const juce::String& text)
{
    // Trimming comes before the cut so that outer spaces use up none of the 32 characters: three
    // spaces and 40 letters give the first 32 letters.
    return zt::cleanNameText (text).trim().substring (0, maxScribbleTextLength);
}

QorsSetup::QorsSetup (std::unique_ptr<TPublicEffect> dspToUse, std::unique_ptr<zt::Effect> effectToUse)
    : effect (std::move (effectToUse)), dsp (std::move (dspToUse))
{
}

QorsSetup::~QorsSetup()
{
    scribbles.clear();
    dsp.reset();
    effect.reset();
}

std::unique_ptr<juce::XmlElement> QorsSetup::createXml()
{
    auto xml = std::make_unique<juce::XmlElement> ("setup");
    auto* notesXml = xml->createNewChildElement ("scribbles");

    // The map walks by ascending id, not by order of adding: notes loaded as 5, 2 are written back
    // as 2, 5. The parent element takes over each released child.
    for (const auto& [id, record] : scribbles)
        notesXml->addChildElement (record->createXml().release());

    return xml;
}

juce::String QorsSetup::checkScribblesXml (const juce::XmlElement& xml)
{
    const auto* notesXml = xml.getChildByName ("scribbles");

    // A document without notes is valid; loadFromXml then ends with an empty store.
    if (notesXml == nullptr)
        return {};

    constexpr auto extent = (double) maxScribbleExtent;

    // Notes without an id are checked too, although loadFromXml would skip them, so a bad number
    // in one still refuses the document.
    for (auto* noteXml : notesXml->getChildWithTagNameIterator ("scribble"))
    {
        // The centre may lie between -16777216 and 16777216, the height between 0 and 16777216. Up
        // to that size a float holds every whole number.
        for (const auto& [name, minimum] : { std::pair { "x", -extent }, { "y", -extent }, { "height", 0.0 } })
        {
            const auto error = zt::checkNumberAttribute (*noteXml, name, minimum, extent);

            if (error.isNotEmpty())
                return "Scribble " + zt::excerptForMessage (noteXml->getStringAttribute ("id")) + ": " + error;
        }
    }

    return {};
}

juce::String QorsSetup::loadFromXml (const juce::XmlElement& xml, int)
{
    // Notes come from outside documents: a centre that would wrap or a height
    // that is no number refuses the whole document.
    if (const auto error = checkScribblesXml (xml); error.isNotEmpty())
        return error;

    // Nothing after this point refuses the document. nextScribbleId is not reset, so addScribble
    // does not hand out ids from before the load again.
    scribbles.clear();

    if (auto* notesXml = xml.getChildByName ("scribbles"))
    {
        for (auto* noteXml : notesXml->getChildWithTagNameIterator ("scribble"))
        {
            auto record = Scribble::fromXml (*noteXml);

            // Ids come from outside documents: one past which no next id exists is refused.
            if (record == nullptr || record->id > maxScribbleId)
                continue;

            // The id is copied first because the move leaves record null.
            const int id = record->id;
            scribbles.set (id, std::move (record));

            // With 4 as the next id, a loaded 9 raises it to 10 and a loaded 2 leaves it alone.
            // The largest accepted id gives INT_MAX, which still fits.
            if (id >= nextScribbleId)
                nextScribbleId = id + 1;
        }
    }

    return {};
}

zt::PluginSetup::Engine* QorsSetup::getEngine()
{
    return this;
}

void QorsSetup::process (float* const* outputs, float* const* inputs, int numSamples)
{
    // The DSP takes mutable pointer arrays but changes neither array.
    dsp->process (const_cast<float**> (outputs), const_cast<float**> (inputs), numSamples);
}

void QorsSetup::prepare (int numInputs, int numOutputs, float engineSampleRate)
{
    dsp->prepare (numInputs, numOutputs, engineSampleRate);
}

void QorsSetup::setSideChainChannels (int numChannels)
{
    dsp->setNumSideInputs (juce::jmin (numChannels, maxSideChainChannels));
}

// The index alone picks the target; the address is not used. For the power switch 0.4 returns 0
// and 0.5 returns 1, the value actually applied.
float QorsSetup::setParameter (const zt::ParameterAddress&, int engineIndex, float value)
{
    if (engineIndex == powerEngineIndex)
    {
        const bool on = value >= 0.5f;
        dsp->setActive (on ? 1 : 0);
        return on ? 1.0f : 0.0f;
    }

    return dsp->setParameter (engineIndex, false, value);
}

void QorsSetup::setBpm (float tempo)
{
    dsp->setTempo (tempo);
}

int QorsSetup::getLatency (int hostBlockSize)
{
    return dsp->getLatency (hostBlockSize);
}

// Ids start at 1, which keeps 0 free as the failure result. The text is stored as given, so
// passing it through makeScribbleText is left to the caller.
int QorsSetup::addScribble (const juce::String& text, int centreX, int centreY, float height)
{
    if (nextScribbleId > maxScribbleId)
        return 0;

    auto record = std::make_unique<Scribble>();
    record->id = nextScribbleId++;
    record->text = text;
    record->x = centreX;
    record->y = centreY;
    record->height = height;

    const int id = record->id;
    scribbles.set (id, std::move (record));
    return id;
}

bool QorsSetup::removeScribble (int id)
{
    return scribbles.remove (id);
}
