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

/** The three together, for a program's top level to name: the framework's
    archive comes after the product's in a link, so a program that keeps such
    a table links the product's definitions, and a renamed factory fails the
    link instead of being left out. */
struct PluginFactories
{
    decltype (&createPluginFilter) filter;
    decltype (&createPluginResources) resources;
    decltype (&createPluginSetup) setup;
};
