#pragma once

// Byte-level builders of WAV and AIFF files, so that tests can write any header, honest or not.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tindrel::test
{

using Bytes = std::vector<unsigned char>;

inline void putLe (Bytes& b, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back ((unsigned char) (v >> (8 * i)));
}

inline void putBe (Bytes& b, std::uint64_t v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        b.push_back ((unsigned char) (v >> (8 * i)));
}

inline void putId (Bytes& b, const char* id) { b.insert (b.end(), id, id + 4); }

/** A chunk: id, the claimed length (little- or big-endian) and the body, padded to even length. */
inline Bytes chunk (const char* id, const Bytes& body, bool bigEndian = false, std::int64_t claimedLength = -1)
{
    Bytes b;
    putId (b, id);
    const auto length = claimedLength >= 0 ? (std::uint64_t) claimedLength : (std::uint64_t) body.size();
    bigEndian ? putBe (b, length, 4) : putLe (b, length, 4);
    b.insert (b.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
        b.push_back (0);
    return b;
}

struct WavFormat
{
    int formatTag = 1;    // 1 PCM, 3 float, 0xfffe extensible
    int channels = 1;
    int sampleRate = 48000;
    int bits = 16;
    int subFormat = 1;    // extensible only: 1 PCM, 3 float
    int length = 16;      // of the "fmt " chunk (40 for extensible)
};

inline Bytes wavFormatChunk (const WavFormat& f)
{
    Bytes body;
    const int blockAlign = f.channels * f.bits / 8;
    putLe (body, (std::uint64_t) f.formatTag, 2);
    putLe (body, (std::uint64_t) f.channels, 2);
    putLe (body, (std::uint64_t) f.sampleRate, 4);
    putLe (body, (std::uint64_t) (f.sampleRate * blockAlign), 4);
    putLe (body, (std::uint64_t) blockAlign, 2);
    putLe (body, (std::uint64_t) f.bits, 2);
    if (f.formatTag == 0xfffe)
    {
        putLe (body, 22, 2);
        putLe (body, (std::uint64_t) f.bits, 2);
        putLe (body, 0, 4);
        putLe (body, (std::uint64_t) f.subFormat, 4);
        const unsigned char tail[12] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        body.insert (body.end(), tail, tail + 12);
    }
    body.resize ((size_t) f.length, 0);
    return chunk ("fmt ", body);
}

/** Little-endian samples of the given width (8-bit unsigned, 16/24/32-bit signed, or 32-bit float). */
inline Bytes wavSamples (const std::vector<float>& samples, int bits, bool isFloat)
{
    Bytes b;
    for (float s : samples)
    {
        if (isFloat)
        {
            std::uint32_t raw;
            static_assert (sizeof (raw) == sizeof (s));
            std::memcpy (&raw, &s, 4);
            putLe (b, raw, 4);
        }
        else if (bits == 8)
            b.push_back ((unsigned char) (128 + (int) (s * 127.0f)));
        else if (bits > 8) // a crafted 0-bit format has no sample bytes
        {
            const double scale = (double) ((1ll << (bits - 1)) - 1);
            putLe (b, (std::uint64_t) (std::int64_t) (s * scale), bits / 8);
        }
    }
    return b;
}

/** "RIFF" size "WAVE" and the chunks; riffSize < 0 means the honest size. */
inline Bytes riff (const std::vector<Bytes>& chunks, std::int64_t riffSize = -1, const char* form = "WAVE",
                   const char* magic = "RIFF")
{
    Bytes body;
    putId (body, form);
    for (const auto& c : chunks)
        body.insert (body.end(), c.begin(), c.end());
    Bytes b;
    putId (b, magic);
    putLe (b, riffSize >= 0 ? (std::uint64_t) riffSize : (std::uint64_t) body.size(), 4);
    b.insert (b.end(), body.begin(), body.end());
    return b;
}

/** "COMM": channels, frames, bits, 48 kHz as an 80-bit float and, for AIFC, a compression type. */
inline Bytes aiffCommon (int channels, std::uint32_t frames, int bits, const char* compression = nullptr)
{
    Bytes body;
    putBe (body, (std::uint64_t) channels, 2);
    putBe (body, frames, 4);
    putBe (body, (std::uint64_t) bits, 2);
    // 48000 = 0xBB80 x 2^0: exponent 16383 + 15, mantissa 0xBB80 << 48
    putBe (body, 16383 + 15, 2);
    putBe (body, 0xBB80ull << 48, 8);
    if (compression != nullptr)
    {
        putId (body, compression);
        body.push_back (0); // empty Pascal name, padded
        body.push_back (0);
    }
    return chunk ("COMM", body, true);
}

inline Bytes aiffSound (const Bytes& sampleBytes, std::uint32_t offset = 0)
{
    Bytes body;
    putBe (body, offset, 4);
    putBe (body, 0, 4);
    body.insert (body.end(), sampleBytes.begin(), sampleBytes.end());
    return chunk ("SSND", body, true);
}

/** Big-endian 16-bit samples. */
inline Bytes aiffSamples16 (const std::vector<float>& samples)
{
    Bytes b;
    for (float s : samples)
        putBe (b, (std::uint64_t) (std::int64_t) (s * 32767.0f), 2);
    return b;
}

inline Bytes form (const std::vector<Bytes>& chunks, const char* type = "AIFF", std::int64_t formSize = -1)
{
    Bytes body;
    putId (body, type);
    for (const auto& c : chunks)
        body.insert (body.end(), c.begin(), c.end());
    Bytes b;
    putId (b, "FORM");
    putBe (b, formSize >= 0 ? (std::uint64_t) formSize : (std::uint64_t) body.size(), 4);
    b.insert (b.end(), body.begin(), body.end());
    return b;
}

} // namespace tindrel::test
