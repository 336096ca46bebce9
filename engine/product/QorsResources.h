#pragma once

#include "framework/resources/PluginResources.h"
#include "framework/util/LambdaThreadLauncher.h"

/** The family's resources: its three preferences and a thread launcher whose
    threads are stopped before the base releases the repository, preferences
    and databases.
*/
class QorsResources : public zt::PluginResources
{
public:
    static constexpr int showScribblesId = 0x2000000;
    static constexpr int userScalePercentId = 0x2000001;
    static constexpr int importExportDirectoryId = 0x2000002;

    explicit QorsResources (const Settings& settings);
    ~QorsResources() override;

    zt::LambdaThreadLauncher& getThreadLauncher() noexcept { return threadLauncher; }

protected:
    void addPreferences (zt::PreferencesSet& preferences) override;

private:
    zt::LambdaThreadLauncher threadLauncher;
};
