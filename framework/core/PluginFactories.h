#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace zt
{
class PluginResources;
class PluginSetup;
} // namespace zt

// The product implements these; the framework reaches product code only
// through them and through the virtual operations of its bases.

// createPluginFilter() (the processor for the host, which the caller owns)
// is declared by juce_audio_processors.h.

/** New resources that are initialised, or none; the first core owns them. */
std::unique_ptr<zt::PluginResources> createPluginResources();

/** A new setup at its defaults, owned by the caller. */
std::unique_ptr<zt::PluginSetup> createPluginSetup();
