#include "framework/resources/Rc4Cipher.h"

#include <utility>

namespace zt
{

Rc4Cipher::Rc4Cipher (const void* keyData, std::size_t keyLength, int period)
    : rekeyPeriod (period)
{
    const auto* bytes = static_cast<const std::uint8_t*> (keyData);

    if (bytes != nullptr)
        key.assign (bytes, bytes + keyLength);

    // The key schedule takes the key modulo its length: an empty key would
    // divide by zero, so it behaves as a single zero byte instead.
    if (key.empty())
        key.push_back (0);

    schedule();
}

Rc4Cipher::~Rc4Cipher() = default;

void Rc4Cipher::schedule()
{
    for (int k = 0; k < 256; ++k)
        state[k] = static_cast<std::uint8_t> (k);

    int jj = 0;

    for (std::size_t k = 0; k < 256; ++k)
    {
        jj = (jj + state[k] + key[k % key.size()]) & 0xff;
        std::swap (state[k], state[jj]);
    }

    i = 0;
    j = 0;
    byteCount = 0;
}

void Rc4Cipher::process (void* buffer, std::size_t length)
{
    auto* bytes = static_cast<std::uint8_t*> (buffer);

    for (std::size_t n = 0; n < length; ++n)
    {
        i = (i + 1) & 0xff;
        j = (j + state[i]) & 0xff;
        std::swap (state[i], state[j]);
        const auto keystream = state[(state[i] + state[j]) & 0xff];

        // Counted only with a period, so a long stream without re-keying
        // cannot overflow the counter.
        if (rekeyPeriod != 0 && ++byteCount % rekeyPeriod == 0)
            schedule();

        bytes[n] ^= keystream;
    }
}

} // namespace zt
