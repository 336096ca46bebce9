/*
 * Hands JUCE a factory for the standalone application, set before JUCE's main creates it.
 */
#include "framework/standalone/PluginStandaloneApplication.h"

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return new zt::PluginStandaloneApplication(); };
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
