#pragma once

#include <cstddef>

namespace vorn
{

/** Largest audio file that the wavetable import reads (16 frames of 2048 samples need far less). */
inline constexpr size_t maxImportFileBytes = 32u * 1024u * 1024u;

/** Most channels an imported file may have. */
inline constexpr int maxImportChannels = 8;

/** The container of an audio file whose bytes passed checkAudioContainer. */
enum class AudioContainer
{
    refused,
    wav,
    aiff
};

/** Checks the chunk structure of a whole WAV or AIFF/AIFC file before any of JUCE's readers sees it
    (they trust their headers: a metadata chunk claiming gigabytes is allocated as claimed, a sample
    frame wider than their read buffer loops for ever, an AIFF of 0-bit samples divides by zero).

    Accepted: "RIFF"/"WAVE" or "FORM"/"AIFF" or "AIFC" with a container size inside the data; every
    chunk, header and body, inside the data; exactly one format chunk ("fmt " or "COMM") before
    exactly one sample chunk ("data" or "SSND"); 1 to maxImportChannels channels of 8, 16, 24 or
    32-bit integer PCM or 32-bit float; an "SSND" offset inside its chunk; the sub-chunks of a WAV
    "LIST"/"adtl" inside it and long enough for their fields; "axml" and "iXML" text that passes
    the untrusted-XML check. An AIFF "cate" chunk (a tag list JUCE reads past its end) is refused.
    Reads only the bytes given; never throws. */
AudioContainer checkAudioContainer (const void* data, size_t size) noexcept;

} // namespace vorn
