/*
 * Supplies the fixture with its surroundings, its reference material and its measurements. For
 * sound, a generated signal goes both through the running program and through the engine directly;
 * the delay between the two results is found first, and the error is then taken at that delay. For
 * pictures, a screenshot is reduced to colour statistics or matched against the meter's frames.
 * The functions share no state, but the audio ones assume two channels at the fixture's sample
 * rate.
 */
#include "tests/e2e/StandaloneEndToEnd.h"

#include <poll.h>

namespace qs::e2e
{
// Xvfb picks a free display and writes its number and a newline to the pipe, so "99\n" becomes the
// name ":99". Once that line has arrived the server can be used, and no fixed number can clash
// with another run.
bool VirtualDisplay::start (const juce::File& logFolder, const juce::String& screenSize)
{
    int fds[2];

    if (pipe (fds) != 0)
        return false;

    // The pipe's write end becomes descriptor 3 in the child, which is the number given to
    // -displayfd.
    server = std::make_unique<ScopedProcess> (
        juce::StringArray { "/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", screenSize + "x24", "-nolisten", "tcp", "-noreset" },
        juce::StringArray {}, logFolder.getChildFile ("xvfb.log"), fds[1]);
    // The parent must drop its copy of the write end: otherwise a server that dies early would not
    // end the stream, and the loop below would wait out its whole timeout.
    close (fds[1]);

    juce::String number;
    pollfd descriptor { fds[0], POLLIN, 0 };

    // The timeout applies to each byte, not to the whole line.
    while (! number.endsWithChar ('\n') && poll (&descriptor, 1, stepTimeoutMs) > 0)
    {
        char c = 0;

        if (read (fds[0], &c, 1) != 1)
            break;

        number += juce::String::charToString (c);
    }

    close (fds[0]);
    name = ":" + number.trim();
    // Anything but a plain number, such as nothing at all after a timeout, means that the server
    // did not start.
    return number.trim().containsOnly ("0123456789") && number.trim().isNotEmpty();
}

juce::File makeScratchFolder()
{
    // The process id keeps test processes running side by side apart, and JUCE adds a number if
    // the name is already taken.
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("qs-e2e-" + juce::String (getpid()) + "-", "", false);
    folder.createDirectory();
    return folder;
}

juce::AudioBuffer<float> renderWithEngine (const juce::AudioBuffer<float>& input, int model)
{
    // A new engine for each call, so no envelope or filter state carries over from one model's
    // rendering to the next.
    TPublicEffect engine (createQorSorvalen());
    engine.prepare (2, 2, static_cast<float> (sampleRate));
    engine.reset();

    // The catalog's defaults, pushed in catalog order.
    engine.setParameter (QorSorvalen::modelIndex, false, static_cast<float> (model));
    engine.setParameter (QorSorvalen::dryIndex, false, 100.0f);
    engine.setParameter (QorSorvalen::wetIndex, false, 50.0f);
    engine.setParameter (QorSorvalen::vocalModIndex, false, 0.0f);
    engine.setParameter (QorSorvalen::compressionIndex, false, 40.0f);
    engine.setParameter (QorSorvalen::levelIndex, false, 0.0f);
    engine.setActive (1);

    // Blocks have the size of the JACK server's, so the engine is fed as the program is. Ten
    // seconds come to 861 of them (441000 / 512, rounded down).
    juce::AudioBuffer<float> silence (2, jackBlockSize), scratch (2, jackBlockSize);
    silence.clear();

    // The application has run on silence since it started; let the
    // envelopes settle the same way.
    for (int block = 0; block < static_cast<int> (10.0 * sampleRate) / jackBlockSize; ++block)
    {
        float* outs[] = { scratch.getWritePointer (0), scratch.getWritePointer (1) };
        float* ins[] = { silence.getWritePointer (0), silence.getWritePointer (1) };
        engine.process (outs, ins, jackBlockSize);
    }

    // The engine takes pointers to non-const input, so it gets a copy and the caller's signal
    // stays untouched.
    juce::AudioBuffer<float> source (input), output (2, input.getNumSamples());
    output.clear();

    for (int start = 0; start < input.getNumSamples(); start += jackBlockSize)
    {
        // The last block may be shorter: the test signal's 143325 samples leave 477 after 279 full
        // blocks.
        const auto count = juce::jmin (jackBlockSize, input.getNumSamples() - start);
        float* outs[] = { output.getWritePointer (0, start), output.getWritePointer (1, start) };
        float* ins[] = { source.getWritePointer (0, start), source.getWritePointer (1, start) };
        engine.process (outs, ins, count);
    }

    return output;
}

juce::AudioBuffer<float> makeTestSignal()
{
    const auto lead = static_cast<int> (0.25 * sampleRate);
    const auto body = static_cast<int> (2.5 * sampleRate);
    const auto tail = static_cast<int> (0.5 * sampleRate);
    juce::AudioBuffer<float> signal (2, lead + body + tail);
    signal.clear();
    // The fixed seed makes every call return the same samples, so a failure can be repeated.
    juce::Random random (361180);

    for (int i = 0; i < body; ++i)
    {
        const auto t = static_cast<double> (i) / sampleRate;
        // Quiet, loud, then medium, so that a compressor has to both clamp down and recover.
        const auto envelope = t < 0.8 ? 0.2 : (t < 1.6 ? 0.8 : 0.4);
        // Noise for 0.1 s (4410 samples) out of every 0.3 s.
        const auto burst = (i / 4410) % 3 == 0 ? 0.3 : 0.0;
        const auto left = envelope * (0.6 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)
                                      + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 5100.0 * t))
                          + burst * (random.nextDouble() * 2.0 - 1.0);
        const auto right = envelope * (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * t)
                                       + 0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 12000.0 * t))
                           + 0.5 * burst * (random.nextDouble() * 2.0 - 1.0);
        // The loudest possible left sample is 0.9 * (0.8 * 0.9 + 0.3) = 0.918, so the input stays
        // below full scale.
        signal.setSample (0, lead + i, static_cast<float> (0.9 * left));
        signal.setSample (1, lead + i, static_cast<float> (0.9 * right));
    }

    return signal;
}

// Takes the lag with the largest sum of products; on a tie the smallest wins. The sums are not
// normalised, which suits a short search over a signal that ends in silence. The reference must be
// at least as long as the recording, since it is read up to the recording's length.
int findLag (const juce::AudioBuffer<float>& recorded, const juce::AudioBuffer<float>& reference, int maxLag)
{
    auto bestLag = 0;
    auto best = -1.0;

    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double sum = 0.0;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i + lag < recorded.getNumSamples(); ++i)
                sum += static_cast<double> (recorded.getSample (channel, i + lag)) * reference.getSample (channel, i);

        if (sum > best)
        {
            best = sum;
            bestLag = lag;
        }
    }

    return bestLag;
}

// 0 means identical and 0.001 a difference 60 dB below the reference. Only the overlap left after
// the shift is counted, in the error and in the energy alike.
double relativeError (const juce::AudioBuffer<float>& recorded, const juce::AudioBuffer<float>& reference, int lag)
{
    double error = 0.0, energy = 0.0;

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i + lag < recorded.getNumSamples(); ++i)
        {
            const auto difference = static_cast<double> (recorded.getSample (channel, i + lag)) - reference.getSample (channel, i);
            error += difference * difference;
            energy += static_cast<double> (reference.getSample (channel, i)) * reference.getSample (channel, i);
        }
    }

    // A silent reference gives 1.0, a clear mismatch, instead of a division by zero.
    return energy > 0.0 ? std::sqrt (error / energy) : 1.0;
}

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    // A negative delay turns off JUCE's timed saving: the file is written on an explicit save, or
    // when a changed object is destroyed.
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

// Null when the text does not decode, holds no bytes, or is not the binary form in which JUCE
// processors wrap XML.
std::unique_ptr<juce::XmlElement> decodeState (const juce::String& base64)
{
    juce::MemoryBlock block;

    if (! block.fromBase64Encoding (base64) || block.getSize() == 0)
        return {};

    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

std::map<juce::String, double> readParameters (juce::XmlElement& state)
{
    std::map<juce::String, double> values;

    // A parameter missing from the state gets no entry, so callers that index the map with its id
    // read 0.
    for (const auto& id : parameterIds)
        if (auto* parameter = findParameter (state, id))
            values[id] = parameter->getDoubleAttribute ("user_value");

    return values;
}

std::pair<int, double> describeImage (const juce::File& png)
{
    const auto image = juce::ImageFileFormat::loadFrom (png);

    // An unreadable file reports no colours and a full share, which fails both of takeScreenshot's
    // limits.
    if (! image.isValid())
        return { 0, 1.0 };

    std::map<juce::uint32, int> counts;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ++counts[pixels.getPixelColour (x, y).getARGB()];

    auto commonest = 0;

    for (const auto& [colour, count] : counts)
        commonest = juce::jmax (commonest, count);

    return { static_cast<int> (counts.size()), static_cast<double> (commonest) / (image.getWidth() * image.getHeight()) };
}

juce::File referenceScreenshot (const juce::String& name)
{
    return juce::File (QS_SOURCE_DIR).getChildFile ("docs/screenshots").getChildFile (name + ".png");
}

std::vector<juce::Image> loadMeterFrames()
{
    std::vector<juce::Image> frames;
    const auto folder = juce::File (QS_STAGED_SYSTEM_DIR).getChildFile ("assets_box/black_180/meter");
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.box");

    // No archive, or more than one, gives an empty list, which a test notices by the frame count.
    if (files.size() != 1)
        return frames;

    juce::ZipFile archive (files.getFirst());
    // Keyed by number, so frame 10 follows frame 9 whatever order the archive lists them in.
    std::map<int, juce::Image> byNumber;

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto name = archive.getEntry (i)->filename;

        if (! name.endsWith ("@2x.png") || ! name.upToFirstOccurrenceOf ("@", false, false).containsOnly ("0123456789"))
            continue;

        std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (i));
        const auto image = stream != nullptr ? juce::ImageFileFormat::loadFrom (*stream) : juce::Image();

        // Halved to window size, so that one frame pixel matches one screenshot pixel in
        // closestFrame.
        if (image.isValid())
            byNumber[name.getIntValue()] = image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);
    }

    for (auto& [number, image] : byNumber)
        frames.push_back (image);

    return frames;
}

// Returns an index into frames, or -1 when there are none. On a tie the earlier frame wins.
int closestFrame (const juce::Image& screenshot, juce::Rectangle<int> area, const std::vector<juce::Image>& frames)
{
    auto best = -1;
    auto bestDistance = std::numeric_limits<double>::max();

    for (size_t index = 0; index < frames.size(); ++index)
    {
        double distance = 0.0;

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto shown = screenshot.getPixelAt (area.getX() + x, area.getY() + y);
                const auto frame = frames[index].getPixelAt (x, y);
                // The frame over the panel: only its opaque parts tell frames apart.
                distance += frame.getFloatAlpha() * (std::abs (shown.getFloatRed() - frame.getFloatRed())
                                                     + std::abs (shown.getFloatGreen() - frame.getFloatGreen())
                                                     + std::abs (shown.getFloatBlue() - frame.getFloatBlue()));
            }
        }

        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int> (index);
        }
    }

    return best;
}

// A 1 kHz sine, the same on both channels.
juce::AudioBuffer<float> makeTone (double seconds, float amplitude)
{
    juce::AudioBuffer<float> tone (2, static_cast<int> (seconds * sampleRate));

    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            tone.setSample (channel, i, amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / sampleRate)));

    return tone;
}

} // namespace qs::e2e
