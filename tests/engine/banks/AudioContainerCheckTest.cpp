/*
 * Builds WAV and AIFF images in memory and passes them to checkAudioContainer, which sees just a
 * pointer and a length and answers wav, aiff or refused. The first test fixes which layouts must
 * pass, including metadata, padding and trailing bytes. The second uses the same builders to
 * produce wrong sizes, orders, formats and nested metadata, all of which must be refused. Together
 * they pin the limits from both sides, so a change to the checker that is too strict or too lax
 * fails one of them.
 */
#include "engine/banks/AudioContainerCheck.h"

#include "tests/engine/banks/CraftedAudioFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using namespace tindrel::test;
using vorn::AudioContainer;

// One full period at half amplitude, interleaved with the same value in each channel. sine (256,
// 2) returns 512 floats, and frame 64 holds the peak 0.5 twice.
std::vector<float> sine (int count, int channels = 1)
{
    std::vector<float> s;
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back (0.5f * (float) std::sin (6.283185307 * i / count));
    return s;
}

// Surrounds the format and data chunks with optional extra ones, so a test can place metadata on
// either side. The samples are encoded from the same f that the header describes, so a bad field
// in f is written into an otherwise matching file.
Bytes wav (const WavFormat& f, std::vector<Bytes> before = {}, std::vector<Bytes> after = {}, int frames = 256)
{
    // The extensible tag 0xfffe only says that the real format is in subFormat, so both places
    // have to be looked at to choose float or integer samples.
    const bool isFloat = f.formatTag == 3 || (f.formatTag == 0xfffe && f.subFormat == 3);
    std::vector<Bytes> chunks = before;
    chunks.push_back (wavFormatChunk (f));
    chunks.push_back (chunk ("data", wavSamples (sine (frames, f.channels), f.bits, isFloat)));
    chunks.insert (chunks.end(), after.begin(), after.end());
    return riff (chunks);
}

// Leaves out the terminating zero, so the length of a chunk built from it is exactly that of the
// text.
Bytes bytesOf (const char* text)
{
    return Bytes (text, text + std::char_traits<char>::length (text));
}

// Works on a copy, so the caller's good file stays intact. For 0x01020304 it writes 01 02 03 04
// big-endian (AIFF) or 04 03 02 01 little-endian (WAV). The index is not checked: at + 4 must not
// exceed the size.
Bytes withLength (Bytes b, size_t at, std::uint32_t length, bool bigEndian)
{
    for (int i = 0; i < 4; ++i)
        b[at + (size_t) i] = (unsigned char) (bigEndian ? length >> (24 - 8 * i) : length >> (8 * i));
    return b;
}

TEST (AudioContainerCheck, AcceptsHonestWavAndAiffLayouts)
{
    // The fields are format tag, channels, sample rate, bits, then the sub-format and the format
    // chunk's own length, which matter for the extensible cases.
    const auto floatFormat = WavFormat { 3, 1, 48000, 32 };
    const auto extensible24 = WavFormat { 0xfffe, 2, 44100, 24, 1, 40 };
    // Eight channels is the accepted end of the range; nine are refused in the next test.
    const auto extensibleFloat = WavFormat { 0xfffe, 8, 48000, 32, 3, 40 };

    Bytes bext (700, 0);
    // An adtl or INFO list starts with its four-letter type, followed by complete sub-chunks, so
    // each sub-chunk is built first and then appended behind the type.
    Bytes adtl = bytesOf ("adtl");
    // A label is a four-byte cue identifier followed by zero-terminated text: seven bytes here, so
    // the odd length also exercises padding inside a list.
    const auto label = chunk ("labl", Bytes { 1, 0, 0, 0, 'h', 'i', 0 });
    adtl.insert (adtl.end(), label.begin(), label.end());
    Bytes info = bytesOf ("INFO");
    const auto name = chunk ("INAM", bytesOf ("table"));
    info.insert (info.end(), name.begin(), name.end());
    Bytes xml = bytesOf ("<BWFXML><PROJECT>x</PROJECT></BWFXML>");
    xml.resize (xml.size() + 9, 0); // writers pad iXML with zero bytes

    struct Case { const char* name; Bytes bytes; AudioContainer expected; };
    // Sizes agree with their headers: 256 frames of 16 bits and 128 frames of fl32 both need 512
    // bytes, and the offset case has 516 because 4 bytes precede the samples. sowt is
    // little-endian, which is why it can reuse the WAV sample writer. The three bytes after the
    // RIFF lie outside its declared size and must be tolerated.
    const Case cases[] = {
        { "16-bit PCM", wav ({}), AudioContainer::wav },
        { "8-bit PCM", wav ({ 1, 1, 48000, 8 }), AudioContainer::wav },
        { "24-bit stereo", wav ({ 1, 2, 48000, 24 }), AudioContainer::wav },
        { "32-bit PCM", wav ({ 1, 1, 48000, 32 }), AudioContainer::wav },
        { "32-bit float", wav (floatFormat), AudioContainer::wav },
        { "extensible 24-bit", wav (extensible24), AudioContainer::wav },
        { "extensible float, 8 channels", wav (extensibleFloat), AudioContainer::wav },
        { "metadata before and after", wav ({}, { chunk ("bext", bext), chunk ("LIST", adtl), chunk ("iXML", xml) },
                                            { chunk ("LIST", info), chunk ("smpl", Bytes (60, 0)) }), AudioContainer::wav },
        { "odd chunk padded", wav ({}, { chunk ("junk", Bytes (3, 1)) }), AudioContainer::wav },
        { "no samples", riff ({ wavFormatChunk ({}), chunk ("data", {}) }), AudioContainer::wav },
        { "bytes after the RIFF", [] { auto b = wav ({}); b.insert (b.end(), { 'x', 'y', 'z' }); return b; }(), AudioContainer::wav },
        { "AIFF 16-bit", form ({ aiffCommon (1, 256, 16), aiffSound (aiffSamples16 (sine (256))) }), AudioContainer::aiff },
        { "AIFC NONE", form ({ aiffCommon (1, 256, 16, "NONE"), aiffSound (aiffSamples16 (sine (256))) }, "AIFC"), AudioContainer::aiff },
        { "AIFC sowt", form ({ aiffCommon (1, 256, 16, "sowt"), aiffSound (wavSamples (sine (256), 16, false)) }, "AIFC"), AudioContainer::aiff },
        { "AIFC fl32", form ({ aiffCommon (1, 128, 32, "fl32"), aiffSound (Bytes (512, 0)) }, "AIFC"), AudioContainer::aiff },
        { "AIFF with offset", form ({ aiffCommon (1, 256, 16), aiffSound (Bytes (516, 0), 4) }), AudioContainer::aiff },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vorn::checkAudioContainer (c.bytes.data(), c.bytes.size()), c.expected) << c.name;
}

TEST (AudioContainerCheck, RefusesEveryDishonestHeader)
{
    // This file and goodAiff have layouts the first test accepts, so once a single length in them
    // is altered, that length must be the reason for the refusal.
    const auto good = wav ({});
    const auto goodAiff = form ({ aiffCommon (1, 256, 16), aiffSound (aiffSamples16 (sine (256))) });
    // Only 16 below 2^32, so adding it to a position wraps in 32-bit arithmetic. A first chunk's
    // content starts at byte 20, and 20 + 0xfffffff0 would become 4, which looks well inside the
    // file. The bounds check must not add in 32 bits.
    const std::uint32_t fourGiB = 0xfffffff0u;

    // An empty label has no room even for its four-byte cue identifier.
    Bytes badAdtlEmpty = bytesOf ("adtl");
    const auto emptyLabel = chunk ("labl", {});
    badAdtlEmpty.insert (badAdtlEmpty.end(), emptyLabel.begin(), emptyLabel.end());
    Bytes badAdtlShortText = bytesOf ("adtl");
    // The fixed fields of ltxt take 20 bytes, so 8 would make a reader run past the sub-chunk.
    const auto shortText = chunk ("ltxt", Bytes (8, 0));
    badAdtlShortText.insert (badAdtlShortText.end(), shortText.begin(), shortText.end());
    Bytes badAdtlOverrun = bytesOf ("adtl");
    // The last argument is the claimed length: 4000 bytes are declared while 8 are present, so the
    // sub-chunk overruns the LIST around it.
    const auto overrun = chunk ("note", Bytes (8, 0), false, 4000);
    badAdtlOverrun.insert (badAdtlOverrun.end(), overrun.begin(), overrun.end());

    // 2000 opening tags with no closing ones. A parser that recurses per element would go 2000
    // calls deep on just 6000 bytes.
    std::string deep;
    for (int i = 0; i < 2000; ++i)
        deep += "<a>";

    struct Case { std::string name; Bytes bytes; };
    // A RIFF size counts from byte 8, so writing the whole file size claims 8 bytes too many. Zero
    // channels or zero bits would give a frame size of 0, a dangerous divisor. The 2000-channel
    // files carry sample data of matching size, for AIFF 2 frames x 2000 x 3 bytes = 12000, so the
    // channel count itself has to be refused.
    std::vector<Case> cases = {
        { "empty", {} },
        { "text", bytesOf ("this is not audio at all, whatever the name says") },
        { "RIFF size beyond the file", withLength (good, 4, (std::uint32_t) good.size(), false) },
        { "RIFF size below the form type", withLength (good, 4, 2, false) },
        { "RIFF but not WAVE", riff ({ wavFormatChunk ({}), chunk ("data", Bytes (16, 0)) }, -1, "AVI ") },
        { "RF64", riff ({ wavFormatChunk ({}), chunk ("data", Bytes (16, 0)) }, -1, "WAVE", "RF64") },
        { "no format chunk", riff ({ chunk ("data", Bytes (16, 0)) }) },
        { "no data chunk", riff ({ wavFormatChunk ({}) }) },
        { "data before format", riff ({ chunk ("data", Bytes (16, 0)), wavFormatChunk ({}) }) },
        { "two format chunks", riff ({ wavFormatChunk ({}), wavFormatChunk ({ 1, 2, 48000, 16 }), chunk ("data", Bytes (16, 0)) }) },
        { "two data chunks", riff ({ wavFormatChunk ({}), chunk ("data", Bytes (16, 0)), chunk ("data", Bytes (16, 0)) }) },
        { "data claims more than the file", riff ({ wavFormatChunk ({}), chunk ("data", Bytes (16, 0), false, 1 << 20) }) },
        { "truncated chunk header", [&] { auto b = riff ({ wavFormatChunk ({}), chunk ("data", Bytes (16, 0)), Bytes { 'b', 'e', 'x', 't' } }); return b; }() },
        { "format chunk of 14 bytes", riff ({ wavFormatChunk ({ 1, 1, 48000, 16, 1, 14 }), chunk ("data", Bytes (16, 0)) }) },
        { "0 channels", wav ({ 1, 0, 48000, 16 }) },
        { "9 channels", wav ({ 1, 9, 48000, 16 }) },
        { "2000 channels of 32-bit float", wav ({ 3, 2000, 48000, 32 }, {}, {}, 2) },
        { "0-bit samples", wav ({ 1, 1, 48000, 0 }) },
        { "12-bit samples", wav ({ 1, 1, 48000, 12 }) },
        { "40-bit samples", wav ({ 1, 1, 48000, 40 }) },
        { "64-bit float", wav ({ 3, 1, 48000, 64 }) },
        { "16-bit float", wav ({ 3, 1, 48000, 16 }) },
        { "ADPCM", wav ({ 2, 1, 48000, 16 }) },
        { "a-law", wav ({ 6, 1, 48000, 8 }) },
        { "sample rate 0", wav ({ 1, 1, 0, 16 }) },
        { "extensible too short", wav ({ 0xfffe, 1, 48000, 16, 1, 24 }) },
        { "extensible unknown format", wav ({ 0xfffe, 1, 48000, 16, 2, 40 }) },
        { "extensible float of 24 bits", wav ({ 0xfffe, 1, 48000, 24, 3, 40 }) },
        { "LIST shorter than its type", wav ({}, { chunk ("LIST", Bytes (2, 0)) }) },
        { "adtl label without identifier", wav ({}, { chunk ("LIST", badAdtlEmpty) }) },
        { "adtl text shorter than its fields", wav ({}, { chunk ("LIST", badAdtlShortText) }) },
        { "adtl note beyond its list", wav ({}, { chunk ("LIST", badAdtlOverrun) }) },
        { "iXML nested 2000 deep", wav ({}, { chunk ("iXML", Bytes (deep.begin(), deep.end())) }) },
        { "axml with a DOCTYPE", wav ({}, { chunk ("axml", bytesOf ("<!DOCTYPE a [<!ENTITY b \"c\">]><a>&b;</a>")) }) },
        { "FORM size beyond the file", withLength (goodAiff, 4, (std::uint32_t) goodAiff.size(), true) },
        { "FORM but not AIFF", form ({ aiffCommon (1, 256, 16), aiffSound (Bytes (512, 0)) }, "8SVX") },
        { "AIFF 0-bit samples", form ({ aiffCommon (1, 256, 0), aiffSound (Bytes (512, 0)) }) },
        { "AIFF 0-bit samples, sound first", form ({ aiffSound (Bytes (512, 0)), aiffCommon (1, 256, 0) }) },
        { "AIFF sound before common", form ({ aiffSound (Bytes (512, 0)), aiffCommon (1, 256, 16) }) },
        { "AIFF 2000 channels", form ({ aiffCommon (2000, 2, 24), aiffSound (Bytes (12000, 0)) }) },
        { "AIFF 0 channels", form ({ aiffCommon (0, 256, 16), aiffSound (Bytes (512, 0)) }) },
        { "AIFF 12-bit samples", form ({ aiffCommon (1, 256, 12), aiffSound (Bytes (512, 0)) }) },
        { "AIFF common chunk of 16 bytes", form ({ chunk ("COMM", Bytes (16, 0), true), aiffSound (Bytes (512, 0)) }) },
        { "AIFF common chunk of 20 bytes", form ({ chunk ("COMM", [] { auto b = aiffCommon (1, 256, 16); Bytes body (b.begin() + 8, b.end());
                                                                          // aiffCommon returns a whole chunk, so its 8-byte ID
                                                                          // and length are cut off before the body is resized
                                                                          // and wrapped again. A plain AIFF common body has 18
                                                                          // bytes, and the 16 and 20 byte cases test both
                                                                          // sides of that.
                                                                          body.resize (20, 0); return body; }(), true),
                                                   aiffSound (Bytes (512, 0)) }) },
        { "AIFC compressed", form ({ aiffCommon (1, 256, 16, "ima4"), aiffSound (Bytes (512, 0)) }, "AIFC") },
        { "AIFC fl32 of 16 bits", form ({ aiffCommon (1, 256, 16, "fl32"), aiffSound (Bytes (512, 0)) }, "AIFC") },
        { "AIFF no sound", form ({ aiffCommon (1, 256, 16) }) },
        { "AIFF two common chunks", form ({ aiffCommon (1, 256, 16), aiffCommon (2, 256, 16), aiffSound (Bytes (512, 0)) }) },
        { "AIFF sound offset beyond its chunk", form ({ aiffCommon (1, 256, 16), aiffSound (Bytes (512, 0), 600) }) },
        { "AIFF sound shorter than its header", form ({ aiffCommon (1, 256, 16), chunk ("SSND", Bytes (4, 0), true) }) },
        { "AIFF sound claims more than the file", form ({ aiffCommon (1, 256, 16), chunk ("SSND", Bytes (520, 0), true, 1 << 20) }) },
        { "AIFF cate chunk", form ({ aiffCommon (1, 256, 16), chunk ("cate", Bytes (3, 'A'), true), aiffSound (Bytes (512, 0)) }) },
    };

    // Each chunk really holds 64 bytes. "junk" is in the list because the length check has to
    // cover chunks whose content nobody reads; an honest junk chunk passes in the first test.
    for (const char* id : { "bext", "smpl", "inst", "cue ", "LIST", "axml", "iXML", "acid", "Trkn", "junk" })
        cases.push_back ({ std::string ("\"") + id + "\" claiming about 4 GiB", wav ({}, { chunk (id, Bytes (64, 0), false, fourGiB) }) });
    // The chunk sits between common and sound, with its content at byte 46. In 32 bits 46 +
    // 0xfffffff0 wraps to 30, behind the chunk itself, so a walk using that sum would step
    // backwards.
    for (const char* id : { "INST", "MARK", "COMT", "basc", "ANNO" })
        cases.push_back ({ std::string ("AIFF \"") + id + "\" claiming about 4 GiB",
                           form ({ aiffCommon (1, 256, 16), chunk (id, Bytes (64, 0), true, fourGiB), aiffSound (Bytes (512, 0)) }) });

    // The name is printed on failure because the loop gives every case the same source line.
    for (const auto& c : cases)
        EXPECT_EQ (vorn::checkAudioContainer (c.bytes.data(), c.bytes.size()), AudioContainer::refused) << c.name;

    // A size cap: the same honest file is refused beyond it.
    Bytes huge = wav ({}, {}, { chunk ("junk", Bytes (vorn::maxImportFileBytes, 0)) });
    // The junk content alone equals the cap, so the headers and samples around it push the total
    // over. Nothing else about the file is wrong.
    EXPECT_EQ (vorn::checkAudioContainer (huge.data(), huge.size()), AudioContainer::refused);
    // With a null pointer the length has to be tested before the first byte is read.
    EXPECT_EQ (vorn::checkAudioContainer (nullptr, 0), AudioContainer::refused);
}

} // namespace
