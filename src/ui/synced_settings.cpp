/*
 * Creates the shared instance on the first call and keeps it.
 */
#include "ui/synced_settings.h"

SyncedSettings &SyncedSettings::instance()
{
    static SyncedSettings settings;
    return settings;
}
