#pragma once

#include <functional>

namespace zt
{

/** Turns SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal) into
    the same orderly quit that SIGINT gets: the signal handler only writes a
    byte to a pipe, and the message loop, which watches the pipe, calls the
    quit function on the message thread, so the whole shutdown runs and the
    settings are saved.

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
