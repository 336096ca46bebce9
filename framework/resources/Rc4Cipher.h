#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zt
{

/** The RC4 stream cipher, optionally re-keyed every N bytes.

    Enciphering and deciphering are the same operation. With a re-key period
    of N the state is reset and keyed again after every N bytes, so byte N + 1
    is the first keystream byte of a freshly keyed cipher.
*/
class Rc4Cipher
{
public:
    Rc4Cipher (const void* key, std::size_t keyLength, int rekeyPeriod);
    ~Rc4Cipher();

    /** XORs the buffer in place with the keystream. */
    void process (void* buffer, std::size_t length);

private:
    void schedule();

    std::uint8_t state[256];
    int i = 0, j = 0;
    int byteCount = 0;
    int rekeyPeriod = 0;
    std::vector<std::uint8_t> key;

    Rc4Cipher (const Rc4Cipher&) = delete;
    Rc4Cipher& operator= (const Rc4Cipher&) = delete;
};

} // namespace zt
