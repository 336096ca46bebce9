// Builds the factory preset database: our bank of presets, each stored as the
// state document the program itself writes, through the program's own preset
// manager. The same program always writes the same bytes.
//
//   qs_make_factory_presets --output <factory-presets.db>

#include "engine/product/Catalog.h"
#include "engine/product/Setup.h"
#include "framework/params/Parameter.h"
#include "framework/presets/PresetManager.h"

#include "ProductIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <iostream>
#include <vector>

namespace
{
    // The rows in getFactoryBanks fill these fields by position, so their order here must match
    // the columns there.
    struct PresetValues
    {
        const char* name;
        int model;            // 0 "361", 1 "180"
        float dry;            // %
        float wet;            // %
        int vocalMod;         // 0 "A-TYPE", 1 "NOISE STRESSOR" (the upper bands only)
        float compression;    // %, the "361" model only
        float level;          // dB
    };

    // The order of banks and of the presets inside them is data too: writeDatabase turns it into
    // bank indices and slots.
    struct BankValues
    {
        const char* name;
        std::vector<PresetValues> presets;
    };

    /** One bank: the toolbar shows the first bank of the user database, which
        starts as a copy of this file, so a preset in a second bank would never
        reach its menu. */
    const std::vector<BankValues>& getFactoryBanks()
    {
        static const std::vector<BankValues> banks
        {
            { "Presets",
              {
                  { "Gentle Glue",          1, 100.0f,  25.0f, 0, 40.0f,  0.0f },
                  { "Parallel Punch",       1, 100.0f,  60.0f, 0, 40.0f, -2.0f },
                  { "Drum Smash",           1,  60.0f, 100.0f, 0, 40.0f, -4.0f },
                  { "Transparent Lift",     0, 100.0f,  15.0f, 0, 30.0f,  0.0f },
                  { "Bus Thickener",        0, 100.0f,  35.0f, 0, 50.0f, -1.0f },
                  { "Broadband Squeeze",    0,  40.0f, 100.0f, 0, 80.0f, -3.0f },
                  { "Dense Mix",            1,  80.0f,  80.0f, 0, 40.0f, -3.0f },
                  { "Bass Control",         0, 100.0f,  40.0f, 0, 65.0f, -1.5f },
                  { "Vocal Presence",       0, 100.0f,  40.0f, 1, 60.0f,  0.0f },
                  { "Air Lift",             0, 100.0f,  25.0f, 1, 45.0f,  0.0f },
                  { "Breathy Vocal",        0, 100.0f,  60.0f, 1, 75.0f, -1.5f },
                  { "Upfront Vocal",        0, 100.0f,  50.0f, 1, 70.0f, -1.0f },
                  { "Acoustic Sparkle",     0, 100.0f,  30.0f, 1, 50.0f,  0.0f },
                  { "Podcast Voice",        1,  60.0f,  80.0f, 0, 40.0f, -2.0f },
                  { "Smooth Narration",     1, 100.0f,  45.0f, 0, 40.0f, -1.0f },
              } },
        };

        return banks;
    }

    // Returns the exit code 1, so a caller can report and leave in one statement; writeDatabase
    // passes the same code up to main.
    int fail (const juce::String& message)
    {
        std::cerr << "qs_make_factory_presets: " << message << std::endl;
        return 1;
    }

    bool setPlain (Setup& setup, const char* id, float value)
    {
        auto* parameter = setup.getParameter (zt::ParameterAddress (id));

        // An id the setup does not know ends the whole run through makeContent, instead of
        // yielding a preset that silently lacks a value.
        if (parameter == nullptr)
            return false;

        // The value has to be in the parameter before the push, which is given only the address.
        parameter->setPlain (value);
        setup.pushParameterToEngine (zt::ParameterAddress (id));
        return true;
    }

    /** The preset form of the state document, in the binary form presets store. */
    bool makeContent (const zt::PluginCatalog& catalog, const PresetValues& values, juce::MemoryBlock& content)
    {
        // A new setup for each preset, so no value carries over from the one before.
        Setup setup (catalog);

        // Stops at the first id that fails, before content has been touched. The two choices,
        // model and vocal_mod, go in as their index converted to float.
        if (! (setPlain (setup, "model", (float) values.model)
               && setPlain (setup, "dry", values.dry)
               && setPlain (setup, "wet", values.wet)
               && setPlain (setup, "vocal_mod", (float) values.vocalMod)
               && setPlain (setup, "compression", values.compression)
               && setPlain (setup, "level", values.level)))
            return false;

        const auto document = setup.createXml();
        content.reset();
        juce::AudioProcessor::copyXmlToBinary (*document, content);
        return true;
    }

    int writeDatabase (const juce::File& output)
    {
        // Built beside the output and moved over it once complete, so a failed
        // run never leaves a half-written database in place.
        const auto partial = output.getSiblingFile (output.getFileName() + ".partial");
        partial.deleteFile();

        if (! output.getParentDirectory().createDirectory().wasOk())
            return fail ("cannot create " + output.getParentDirectory().getFullPathName());

        if (! zt::PresetManager::createDatabase (partial))
            return fail ("cannot create " + partial.getFullPathName());

        {
            const Catalog catalog;
            zt::PresetManager manager (zt::identity::product, 0, partial);

            if (! manager.open (true, false))
                return fail ("cannot open " + partial.getFullPathName());

            int bankIndex = 0;

            for (const auto& bank : getFactoryBanks())
            {
                if (! manager.insertBank (bankIndex, bank.name, {}, false))
                    return fail (juce::String ("cannot insert bank ") + bank.name);

                int slot = 0;

                for (const auto& preset : bank.presets)
                {
                    juce::MemoryBlock content;

                    if (! makeContent (catalog, preset, content))
                        return fail (juce::String ("cannot make preset ") + preset.name);

                    if (! manager.insertPreset (bankIndex, slot++, preset.name, 0, &content, true, false))
                        return fail (juce::String ("cannot insert preset ") + preset.name);
                }

                ++bankIndex;
            }

            // A user database restored from this file already holds these banks.
            if (! manager.writeUserVersion (zt::PresetManager::currentVersionCode))
                return fail ("cannot write the user version");

            manager.close();
        }

        if (! partial.moveFileTo (output))
            return fail ("cannot move the database to " + output.getFullPathName());

        return 0;
    }
} // namespace

int main (int argc, char** argv)
{
    // Keeps JUCE's message system alive until main returns, so it covers all the work in
    // writeDatabase.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::File output;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);

        // Relative paths start at the working directory, and an absolute path is taken as it is.
        // If the option is repeated the last one wins; without a value after it, it falls through
        // to the error.
        if (argument == "--output" && i + 1 < argc)
            output = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[++i]));
        else
            return fail ("unknown argument " + argument);
    }

    if (output == juce::File())
        return fail ("usage: qs_make_factory_presets --output <factory-presets.db>");

    return writeDatabase (output);
}
