#include "framework_ui/LambdaTimer.h"

namespace zt
{

LambdaTimer::~LambdaTimer()
{
    // Stopped before the function goes, so no tick can run without it.
    stopTimer();
}

void LambdaTimer::setFunction (std::function<void()> newFunction)
{
    function = std::move (newFunction);
}

void LambdaTimer::timerCallback()
{
    if (function)
        function();
}

} // namespace zt
