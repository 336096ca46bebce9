#pragma once

#include <functional>

namespace zt
{

/** Turns SIGINT, SIGTERM and SIGHUP (Ctrl+C, a logout, a shutdown, a closed
    terminal) into the program's own orderly quit: the signal handler only
    writes a byte to a pipe, and the message loop, which watches the pipe,
    calls the quit function on the message thread, so the whole shutdown runs,
    the settings are saved, and a message can still be shown first. (JUCE's
    own SIGINT handler would stop the message loop at once.)

    One object at a time; it restores the previous handlers when it goes.
    Message thread only.
*/
class QuitSignals
{
public:
    /** Calls quit on the message thread for each signal that arrives. */
    explicit QuitSignals (std::function<void()> quit);
    ~QuitSignals();

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

    /** False when the pipe or the handlers could not be set up. */
    bool isActive() const noexcept { return active; }

private:
    std::function<void()> quit;
    bool active = false;
};

} // namespace zt
