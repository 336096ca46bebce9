#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <jack/jack.h>

#include <atomic>
#include <memory>

/** A JACK client of the test: two output ports that feed a signal into the
    application and two input ports that record what it sends back, both in
    the same process cycle, so what is recorded lines up with what was played
    to the sample.
*/
class JackLoopClient
{
public:
    static constexpr int numChannels = 2;

    /** Connects to the named server, retrying until timeoutMs has passed
        (the server may still be starting); null when it never answers.
    */
    static std::unique_ptr<JackLoopClient> open (const juce::String& serverName, const juce::String& clientName,
                                                 int timeoutMs);
    ~JackLoopClient();

    JackLoopClient (const JackLoopClient&) = delete;
    JackLoopClient& operator= (const JackLoopClient&) = delete;

    double getSampleRate() const;
    int getBufferSize() const;

    bool waitForPort (const juce::String& portName, int timeoutMs) const;
    bool connect (const juce::String& source, const juce::String& destination) const;
    bool disconnect (const juce::String& source, const juce::String& destination) const;
    juce::StringArray getConnections (const juce::String& portName) const;

    /** Full names of this client's ports feeding the application and recording it. */
    juce::String getSendPortName (int channel) const;
    juce::String getReturnPortName (int channel) const;

    /** Plays signal from the start of a cycle and records the same number of
        samples; false when it does not finish within timeoutMs.
    */
    bool playAndRecord (const juce::AudioBuffer<float>& signal, juce::AudioBuffer<float>& recorded, int timeoutMs);

    /** How many xruns the server has reported so far: a pass with an xrun
        has lost or late blocks and cannot be compared sample by sample.
    */
    int getXrunCount() const noexcept { return xruns.load(); }

    /** Frames this client has been through since it opened: the server's
        audio time, which runs late on a busy machine. */
    juce::int64 getFramesProcessed() const noexcept { return framesProcessed.load(); }

private:
    explicit JackLoopClient (jack_client_t* client);
    static int processCallback (jack_nframes_t numFrames, void* self);
    static int xrunCallback (void* self);
    int process (jack_nframes_t numFrames);

    jack_client_t* client = nullptr;
    jack_port_t* sendPorts[numChannels] {};
    jack_port_t* returnPorts[numChannels] {};

    // Set by the test thread before running is raised, read by the process
    // thread only while it is raised.
    const juce::AudioBuffer<float>* playing = nullptr;
    juce::AudioBuffer<float>* recording = nullptr;
    int position = 0;
    std::atomic<bool> running { false };
    std::atomic<int> xruns { 0 };
    std::atomic<juce::int64> framesProcessed { 0 };
};
