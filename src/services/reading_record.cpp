#include "services/reading_record.h"

#include "platform/preferences_store.h"
#include "services/storage_keys.h"

namespace ReadingRecords {

ReadingRecord decode(const QVariant &stored)
{
    // A value of another type (a sync can store one) must not block every later
    // mark: it reads as empty, so the next mark starts a fresh record.
    if (stored.isValid() && stored.typeId() != QMetaType::QString)
        return {};
    return ReadMaps::kept(stored.isValid() ? stored.toString() : QStringLiteral("{}")).value_or(ReadingRecord());
}

QString encode(const ReadingRecord &record)
{
    return ReadMaps::encode(record);
}

void installMergeRule(PreferencesStore &store)
{
    store.setMergeRule(PreferenceKeys::readMap.name, [](const QVariant &inFile, const QVariant &ours) -> QVariant {
        return encode(ReadMaps::merged(decode(ours), decode(inFile)));
    });
}

} // namespace ReadingRecords
