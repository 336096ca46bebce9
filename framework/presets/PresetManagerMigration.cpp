// The database's user version, and bringing factory banks up to date.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerStatement.h"
#include "framework/presets/PresetManagerScopes.h"

namespace zt
{

int PresetManager::readUserVersion()
{
    const ChangeScope scope (*this);
    Statement pragma (db, "PRAGMA user_version;");
    int version = -1;

    while (pragma.next())
        version = pragma.getInt (0);

    return pragma.failed() ? -1 : version;
}

bool PresetManager::writeUserVersion (int version)
{
    const ChangeScope scope (*this);
    // A PRAGMA takes no bound values; the text is only ever a decimal number.
    const auto sql = "PRAGMA user_version = " + juce::String (version);
    return execute (sql.toRawUTF8());
}

int PresetManager::getUserVersion()
{
    const ChangeScope scope (*this);

    if (db == nullptr)
        return -1;

    if (userVersion == -1)
        userVersion = readUserVersion();

    return userVersion;
}

int PresetManager::updateFromFactory (PresetManager& factory, int versionCode, bool notify)
{
    const ChangeScope scope (*this);

    if (! isOpenAndWritable() || ! factory.isOpen())
        return -1;

    if (userVersion == -1)
        userVersion = readUserVersion();

    if (userVersion < 0 || versionCode <= 0)
        return -1;

    if (userVersion >= versionCode)
        return 0;

    int copied = 0;

    for (int i = 0; i < factory.getNumBanks(); ++i)
    {
        if (factory.getBankVersionCode (i) <= userVersion)
            continue;

        auto document = parseBankXml (factory.exportBankXml (factory.getBankId (i), false),
                                      factory.getBankName (i), notify);

        // A factory bank that is not a valid document never will be: skip it.
        // A bank that could not be written is tried again next time, so the
        // version must not move past it.
        if (! document.valid)
            continue;

        if (! writeBank (-1, document, notify))
            return -1;

        ++copied;
    }

    if (! writeUserVersion (versionCode))
        return -1;

    userVersion = versionCode;
    return copied;
}

} // namespace zt
