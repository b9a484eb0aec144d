#pragma once

namespace vorn
{

/** The instruction levels the engine's vector code is built for, lowest first: SSE2 alone, AVX2 with
    each multiply and add rounded apart (the same bits as SSE2's), AVX2 with fused multiply-adds, and
    the 512-bit forms of those (the same bits as avx2Fma's). */
enum class InstructionLevel
{
    baseline,
    avx2,
    avx2Fma,
    avx512
};

/** The highest level this processor offers, asked once while the program loads (before main), so the
    audio thread neither asks nor waits. The 512-bit level needs the foundation, double-word and
    quad-word, byte and word and 128/256-bit forms (the check also asks whether the system saves the
    512-bit registers). */
#if defined(__x86_64__) || defined(__i386__)
 #define VORN_PROCESSOR_OFFERS(feature) (__builtin_cpu_init(), __builtin_cpu_supports (feature) != 0)
#else
 #define VORN_PROCESSOR_OFFERS(feature) false
#endif
inline const InstructionLevel processorInstructionLevel = []
{
    if (! VORN_PROCESSOR_OFFERS ("avx2"))
        return InstructionLevel::baseline;
    if (! VORN_PROCESSOR_OFFERS ("fma"))
        return InstructionLevel::avx2;
    const bool avx512 = VORN_PROCESSOR_OFFERS ("avx512f") && VORN_PROCESSOR_OFFERS ("avx512dq")
                        && VORN_PROCESSOR_OFFERS ("avx512bw") && VORN_PROCESSOR_OFFERS ("avx512vl");
    return avx512 ? InstructionLevel::avx512 : InstructionLevel::avx2Fma;
}();
#undef VORN_PROCESSOR_OFFERS

namespace instructionLevelDetail
{
// The level every vector site takes: the processor's, lowered only by InstructionLevelSetting.
inline InstructionLevel taken = processorInstructionLevel;
} // namespace instructionLevelDetail

/** The one place every vector site asks which instructions to take. */
inline InstructionLevel instructionLevel() noexcept { return instructionLevelDetail::taken; }

/** Whether the level taken is at least level. */
inline bool takesAtLeast (InstructionLevel level) noexcept { return instructionLevelDetail::taken >= level; }

/** Whether the level taken fuses its multiply-adds (avx2Fma and avx512: one rounding family). */
inline bool takesFusedMultiplyAdds() noexcept { return takesAtLeast (InstructionLevel::avx2Fma); }

/** Lowers the level taken for the setting's lifetime (never above what the processor offers) and puts
    the one before back after: for tests and benchmarks that render at each level in turn, while
    nothing renders on another thread. */
class InstructionLevelSetting
{
public:
    explicit InstructionLevelSetting (InstructionLevel level) noexcept : before (instructionLevelDetail::taken)
    {
        instructionLevelDetail::taken = level < processorInstructionLevel ? level : processorInstructionLevel;
    }
    ~InstructionLevelSetting() { instructionLevelDetail::taken = before; }
    InstructionLevelSetting (const InstructionLevelSetting&) = delete;
    InstructionLevelSetting& operator= (const InstructionLevelSetting&) = delete;

private:
    const InstructionLevel before;
};

/** The levels this processor offers, lowest first, count of them in count. For the tests, which
    render at each. */
struct OfferedInstructionLevels
{
    InstructionLevel levels[4] {};
    int count = 0;
    const InstructionLevel* begin() const noexcept { return levels; }
    const InstructionLevel* end() const noexcept { return levels + count; }
};

inline OfferedInstructionLevels offeredInstructionLevels() noexcept
{
    OfferedInstructionLevels offered;
    for (int i = 0; i <= (int) processorInstructionLevel; ++i)
        offered.levels[offered.count++] = (InstructionLevel) i;
    return offered;
}

/** The level's name as the code spells it, for test traces and benchmark labels. */
inline const char* instructionLevelName (InstructionLevel level) noexcept
{
    switch (level)
    {
        case InstructionLevel::baseline: return "baseline";
        case InstructionLevel::avx2: return "avx2";
        case InstructionLevel::avx2Fma: return "avx2Fma";
        case InstructionLevel::avx512: return "avx512";
    }
    return "?";
}

} // namespace vorn
