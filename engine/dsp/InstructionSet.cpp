#include "engine/dsp/InstructionSet.h"

namespace
{
InstructionSet detect() noexcept
{
    if (! QS_DSP_EIGHT_LANE_KERNELS)
        return InstructionSet::sse2;

    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma") ? InstructionSet::avx2
                                                                             : InstructionSet::sse2;
}

// Found at start-up, so no later call waits on a first-use guard (a model
// built earlier in another file's start-up reads zero, SSE2, which is safe).
const InstructionSet best = detect();
} // namespace

InstructionSet bestInstructionSet() noexcept
{
    return best;
}

InstructionSet supportedInstructionSet (InstructionSet wanted) noexcept
{
    return wanted == InstructionSet::avx2 ? best : InstructionSet::sse2;
}
