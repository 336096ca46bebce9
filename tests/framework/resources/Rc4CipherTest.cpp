/*
 * Checks an RC4 cipher against known keystreams, then its behaviour across calls and with periodic
 * re-keying. The helper keystream runs a new cipher over zeros and is the yardstick for most
 * tests. A cipher object carries its position and re-key count from one process call to the next,
 * and process changes the buffer in place.
 */
#include "framework/resources/Rc4Cipher.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    // RC4 XORs its stream into the data, so enciphering zeros leaves the stream itself. A period
    // of 0 means no re-keying.
    Bytes keystream (const Bytes& key, std::size_t length, int rekeyPeriod = 0)
    {
        Bytes buffer (length, 0);
        zt::Rc4Cipher cipher (key.data(), key.size(), rekeyPeriod);
        cipher.process (buffer.data(), buffer.size());
        return buffer;
    }

    struct PublishedVector
    {
        Bytes key;
        std::size_t offset;
        Bytes expected;
    };
}

// RFC 6229, keys 0x0102030405 and 0x0102...10, at several keystream offsets.
TEST (Rc4Cipher, GivesThePublishedKeystream)
{
    const Bytes key40 { 0x01, 0x02, 0x03, 0x04, 0x05 };
    const Bytes key128 { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                         0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10 };

    // The window at 240 runs to byte 255, where the cipher's 8-bit counter wraps to 0, and the one
    // at 256 starts beyond it.
    const std::vector<PublishedVector> vectors {
        { key40, 0, { 0xb2, 0x39, 0x63, 0x05, 0xf0, 0x3d, 0xc0, 0x27, 0xcc, 0xc3, 0x52, 0x4a, 0x0a, 0x11, 0x18, 0xa8 } },
        { key40, 16, { 0x69, 0x82, 0x94, 0x4f, 0x18, 0xfc, 0x82, 0xd5, 0x89, 0xc4, 0x03, 0xa4, 0x7a, 0x0d, 0x09, 0x19 } },
        { key40, 240, { 0x28, 0xcb, 0x11, 0x32, 0xc9, 0x6c, 0xe2, 0x86, 0x42, 0x1d, 0xca, 0xad, 0xb8, 0xb6, 0x9e, 0xae } },
        { key40, 256, { 0x1c, 0xfc, 0xf6, 0x2b, 0x03, 0xed, 0xdb, 0x64, 0x1d, 0x77, 0xdf, 0xcf, 0x7f, 0x8d, 0x8c, 0x93 } },
        { key128, 0, { 0x9a, 0xc7, 0xcc, 0x9a, 0x60, 0x9d, 0x1e, 0xf7, 0xb2, 0x93, 0x28, 0x99, 0xcd, 0xe4, 0x1b, 0x97 } },
        { key128, 16, { 0x52, 0x48, 0xc4, 0x95, 0x90, 0x14, 0x12, 0x6a, 0x6e, 0x8a, 0x84, 0xf1, 0x1d, 0x1a, 0x9e, 0x1c } },
    };

    for (const auto& vector : vectors)
    {
        // The stream is made from its start each time: for offset 240 that is 240 + 16 = 256
        // bytes, of which the last 16 are compared.
        const auto stream = keystream (vector.key, vector.offset + vector.expected.size());
        const Bytes window (stream.begin() + (std::ptrdiff_t) vector.offset, stream.end());
        EXPECT_EQ (window, vector.expected) << "key length " << vector.key.size() << ", offset " << vector.offset;
    }
}

TEST (Rc4Cipher, KeystreamDoesNotDependOnHowTheBufferIsSplit)
{
    const Bytes key { 'K', 'e', 'y' };
    const auto whole = keystream (key, 300);

    Bytes pieces (300, 0);
    zt::Rc4Cipher cipher (key.data(), key.size(), 0);
    cipher.process (pieces.data(), 1);
    // An empty call must not advance the state; the other three add up to 1 + 150 + 149 = 300.
    cipher.process (pieces.data() + 1, 0);
    cipher.process (pieces.data() + 1, 150);
    cipher.process (pieces.data() + 151, 149);

    EXPECT_EQ (pieces, whole);
}

TEST (Rc4Cipher, DeciphersWhatItEnciphered)
{
    const Bytes key { 'S', 'e', 'c', 'r', 'e', 't' };
    const std::string plain = "Attack at dawn";
    Bytes text (plain.begin(), plain.end());

    zt::Rc4Cipher encipher (key.data(), key.size(), 0);
    encipher.process (text.data(), text.size());
    EXPECT_EQ (text, (Bytes { 0x45, 0xa0, 0x1f, 0x64, 0x5f, 0xc3, 0x5b, 0x38, 0x35, 0x52, 0x54, 0x4b, 0x9b, 0xf5 }));

    // Deciphering is the same operation but needs a new object: the first one's state has already
    // moved on by 14 bytes.
    zt::Rc4Cipher decipher (key.data(), key.size(), 0);
    decipher.process (text.data(), text.size());
    EXPECT_EQ (std::string (text.begin(), text.end()), plain);
}

// With period N, byte N still uses the old state and byte N + 1 is the first
// keystream byte of a freshly keyed cipher.
TEST (Rc4Cipher, RekeysAfterEveryPeriod)
{
    const Bytes key { 0x01, 0x02, 0x03, 0x04, 0x05 };

    for (int period : { 1, 7, 256 })
    {
        const auto fresh = keystream (key, (std::size_t) period);
        const auto rekeyed = keystream (key, (std::size_t) period * 3, period);

        // With period 7, bytes 0, 7 and 14 all equal fresh[0]. Period 1 re-keys for each byte, so
        // one value fills the stream.
        for (std::size_t n = 0; n < rekeyed.size(); ++n)
            ASSERT_EQ (rekeyed[n], fresh[n % (std::size_t) period]) << "period " << period << ", byte " << n;
    }

    // Without re-keying the stream goes on instead of repeating.
    const auto plain = keystream (key, 14);
    EXPECT_NE (Bytes (plain.begin(), plain.begin() + 7), Bytes (plain.begin() + 7, plain.end()));
}

TEST (Rc4Cipher, RekeyingIsCountedAcrossCalls)
{
    const Bytes key { 0x0a, 0x0b };
    const auto whole = keystream (key, 40, 16);

    Bytes pieces (40, 0);
    zt::Rc4Cipher cipher (key.data(), key.size(), 16);
    cipher.process (pieces.data(), 15);
    // Crosses the boundary inside a call: byte 15 ends the first period and byte 16 opens the
    // second. A count that restarted with each call would re-key elsewhere. The last call crosses
    // the next boundary, at 32.
    cipher.process (pieces.data() + 15, 2);
    cipher.process (pieces.data() + 17, 23);

    EXPECT_EQ (pieces, whole);
}
