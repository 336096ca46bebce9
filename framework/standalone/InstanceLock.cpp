#include "framework/standalone/InstanceLock.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zt
{

namespace
{
    /** The socket address of the file; false when its path is too long for one. */
    bool makeAddress (const juce::File& file, sockaddr_un& address)
    {
        const auto path = file.getFullPathName();
        std::memset (&address, 0, sizeof (address));
        address.sun_family = AF_UNIX;

        if (path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
            return false;

        std::memcpy (address.sun_path, path.toRawUTF8(), path.getNumBytesAsUTF8());
        return true;
    }
} // namespace

InstanceLock::InstanceLock (const juce::File& folder, const juce::String& name)
    : lockFile (folder.getChildFile (name + ".lock")), socketFile (folder.getChildFile (name + ".socket"))
{
    folder.createDirectory();

    // Close-on-exec: a program started from here (a file manager) must not inherit the lock.
    lockDescriptor = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    if (lockDescriptor < 0)
        return;

    if (::flock (lockDescriptor, LOCK_EX | LOCK_NB) != 0)
    {
        held = false;
        ::close (lockDescriptor);
        lockDescriptor = -1;
        return;
    }

    listen();
}

InstanceLock::~InstanceLock()
{
    if (listenDescriptor >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback (listenDescriptor);
        ::close (listenDescriptor);
        socketFile.deleteFile();
    }

    // Closing the descriptor releases the lock; the file stays for the next copy.
    if (lockDescriptor >= 0)
        ::close (lockDescriptor);
}

void InstanceLock::listen()
{
    sockaddr_un address;

    if (! makeAddress (socketFile, address))
        return;

    listenDescriptor = ::socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);

    if (listenDescriptor < 0)
        return;

    // Holding the lock, this copy owns the name: a socket left there is a killed copy's.
    ::unlink (address.sun_path);

    if (::bind (listenDescriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0
         || ::listen (listenDescriptor, 4) != 0)
    {
        ::close (listenDescriptor);
        listenDescriptor = -1;
        return;
    }

    juce::LinuxEventLoop::registerFdCallback (listenDescriptor, [this] (int descriptor)
    {
        // A connection is the whole request: nothing is read from it.
        for (;;)
        {
            const auto connection = ::accept4 (descriptor, nullptr, nullptr, SOCK_CLOEXEC);

            if (connection < 0)
                break;

            ::close (connection);

            if (onAnotherStart != nullptr)
                onAnotherStart();
        }
    });
}

bool InstanceLock::askHolderToComeForward() const
{
    sockaddr_un address;

    if (held || ! makeAddress (socketFile, address))
        return false;

    const auto descriptor = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (descriptor < 0)
        return false;

    const auto connected = ::connect (descriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    ::close (descriptor);
    return connected;
}

juce::File InstanceLock::getRuntimeFolder (const juce::File& fallback)
{
    if (const auto* runtime = std::getenv ("XDG_RUNTIME_DIR"))
    {
        const juce::String path { juce::CharPointer_UTF8 (runtime) };

        if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
            return juce::File (path);
    }

    return fallback;
}

} // namespace zt
