/*
 * Plays a signal into another JACK client and records what comes back, sample for sample. The test
 * thread hands two buffers to JACK's process thread by raising an atomic flag, then sleeps until
 * the process thread lowers it or time runs out. Between passes the client stays active, sends
 * silence and keeps counting frames, so a test can measure audio time by it. The remaining code
 * finds, joins and parts ports by their full names.
 */
#include "tests/e2e/JackLoopClient.h"

#include <juce_core/juce_core.h>

#include <cstring>

std::unique_ptr<JackLoopClient> JackLoopClient::open (const juce::String& serverName, const juce::String& clientName,
                                                      int timeoutMs)
{
    // The deadline is checked only after a failed attempt, so a timeout of 0 still makes one
    // attempt; startJackServer relies on that to probe a server name.
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    for (;;)
    {
        jack_status_t status {};
        // Without JackNoStartServer a mere probe could launch a server. JackUseExactName makes a
        // name clash fail rather than yield a renamed client.
        const auto options = static_cast<jack_options_t> (JackNoStartServer | JackServerName | JackUseExactName);

        if (auto* client = jack_client_open (clientName.toRawUTF8(), options, &status, serverName.toRawUTF8()))
        {
            // Owned from here on, so the failure path below also closes the client.
            std::unique_ptr<JackLoopClient> result (new JackLoopClient (client));

            if (result->sendPorts[numChannels - 1] != nullptr && result->returnPorts[numChannels - 1] != nullptr
                && jack_activate (client) == 0)
                return result;

            return {};
        }

        if (juce::Time::getMillisecondCounter() >= deadline)
            return {};

        juce::Thread::sleep (100);
    }
}

JackLoopClient::JackLoopClient (jack_client_t* c)
    : client (c)
{
    // JACK takes callbacks only while the client is inactive, so they are set here, before open()
    // activates it.
    jack_set_process_callback (client, processCallback, this);
    jack_set_xrun_callback (client, xrunCallback, this);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        // Port names count from 1 and the arrays from 0: channel 0 becomes send_1 and return_1.
        const auto index = juce::String (channel + 1);
        sendPorts[channel] = jack_port_register (client, ("send_" + index).toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        returnPorts[channel] = jack_port_register (client, ("return_" + index).toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }
}

JackLoopClient::~JackLoopClient()
{
    // Stops the callbacks first, as they hold a raw pointer to this object.
    jack_deactivate (client);
    jack_client_close (client);
}

double JackLoopClient::getSampleRate() const
{
    return static_cast<double> (jack_get_sample_rate (client));
}

int JackLoopClient::getBufferSize() const
{
    return static_cast<int> (jack_get_buffer_size (client));
}

bool JackLoopClient::waitForPort (const juce::String& portName, int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (jack_port_by_name (client, portName.toRawUTF8()) == nullptr)
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::Thread::sleep (50);
    }

    return true;
}

bool JackLoopClient::connect (const juce::String& source, const juce::String& destination) const
{
    const auto result = jack_connect (client, source.toRawUTF8(), destination.toRawUTF8());
    // A connection that already exists counts as success, so connectApplication can repeat the
    // call until all its conditions hold.
    return result == 0 || result == EEXIST;
}

bool JackLoopClient::disconnect (const juce::String& source, const juce::String& destination) const
{
    return jack_disconnect (client, source.toRawUTF8(), destination.toRawUTF8()) == 0;
}

// An unknown port and an unconnected one both give an empty list.
juce::StringArray JackLoopClient::getConnections (const juce::String& portName) const
{
    juce::StringArray names;

    if (auto* port = jack_port_by_name (client, portName.toRawUTF8()))
    {
        if (auto** connections = jack_port_get_all_connections (client, port))
        {
            for (auto** name = connections; *name != nullptr; ++name)
                names.add (*name);

            // JACK allocated the array, so it must be released with jack_free once the names are
            // copied.
            jack_free (connections);
        }
    }

    return names;
}

juce::String JackLoopClient::getSendPortName (int channel) const
{
    return jack_port_name (sendPorts[channel]);
}

juce::String JackLoopClient::getReturnPortName (int channel) const
{
    return jack_port_name (returnPorts[channel]);
}

bool JackLoopClient::playAndRecord (const juce::AudioBuffer<float>& signal, juce::AudioBuffer<float>& recorded,
                                    int timeoutMs)
{
    jassert (! running.load());
    recorded.setSize (numChannels, signal.getNumSamples());
    recorded.clear();
    // Only the addresses are kept: both buffers must outlive the pass and keep their size, since
    // the process thread writes straight into them.
    playing = &signal;
    recording = &recorded;
    position = 0;
    running.store (true, std::memory_order_release);

    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (running.load (std::memory_order_acquire))
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
        {
            running.store (false);
            // One more cycle may still be inside process: let it leave.
            juce::Thread::sleep (200);
            return false;
        }

        juce::Thread::sleep (20);
    }

    return true;
}

int JackLoopClient::processCallback (jack_nframes_t numFrames, void* self)
{
    return static_cast<JackLoopClient*> (self)->process (numFrames);
}

int JackLoopClient::xrunCallback (void* self)
{
    ++static_cast<JackLoopClient*> (self)->xruns;
    return 0;
}

int JackLoopClient::process (jack_nframes_t numFrames)
{
    const auto frames = static_cast<int> (numFrames);
    // Read once per cycle, so that both channels and the position step below agree even if the
    // test thread gives up in between.
    const auto isRunning = running.load (std::memory_order_acquire);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (sendPorts[channel], numFrames));
        const auto* in = static_cast<const float*> (jack_port_get_buffer (returnPorts[channel], numFrames));
        // JACK does not clear output buffers. This gives silence between passes and after the
        // signal's end in the last block.
        std::memset (out, 0, sizeof (float) * static_cast<size_t> (frames));

        if (! isRunning)
            continue;

        // With 143325 samples and blocks of 512, the 280th cycle starts at 142848 and copies only
        // 477.
        const auto count = juce::jmin (frames, playing->getNumSamples() - position);

        if (count <= 0)
            continue;

        std::memcpy (out, playing->getReadPointer (channel, position), sizeof (float) * static_cast<size_t> (count));
        std::memcpy (recording->getWritePointer (channel, position), in, sizeof (float) * static_cast<size_t> (count));
    }

    // Counted whether or not a pass is running, as letAudioRun waits on it during silence.
    framesProcessed += frames;

    if (isRunning)
    {
        // Moves only after both channels have used the same position. An empty signal therefore
        // ends after one cycle.
        position += frames;

        if (position >= playing->getNumSamples())
            running.store (false, std::memory_order_release);
    }

    return 0;
}
