/*
 * Translates between option numbers, which the callers use, and option names, which the
 * preferences hold. One table gives each aspect its key, names and default, and every method looks
 * there.
 */
#include "services/reading_preferences.h"

#include "platform/platform.h"
#include "services/storage_keys.h"

using namespace Qt::StringLiterals;

namespace {

struct AspectStore
{
    QLatin1StringView key;
    QList<QLatin1StringView> names;
    int defaultOption;
};

AspectStore storeOf(ReadingPreferences::Aspect aspect)
{
    using Aspect = ReadingPreferences::Aspect;
    // The names must stand in enumerator order, since typeface() and cards() cast the index: "kai"
    // is at 2, which is Typeface::Kai. Renaming one makes values already stored read as the
    // default.
    switch (aspect) {
    case Aspect::Typeface: return {PreferenceKeys::readingTypeface.name, {"hei"_L1, "song"_L1, "kai"_L1}, 0};
    case Aspect::Weight: return {PreferenceKeys::readingWeight.name, {"bold"_L1, "regular"_L1}, 0};
    case Aspect::Spacing: return {PreferenceKeys::readingSpacing.name, {"tight"_L1, "standard"_L1, "wide"_L1}, 1};
    case Aspect::Column: return {PreferenceKeys::readingColumn.name, {"standard"_L1, "narrow"_L1}, 0};
    case Aspect::Cards: return {PreferenceKeys::readingCards.name, {"collapsed"_L1, "expanded"_L1, "remembered"_L1}, 0};
    case Aspect::Scripture: return {PreferenceKeys::readingScripture.name, {"italic"_L1, "upright"_L1}, 0};
    }
    // Reached only by a value outside the enum; with no names, setChoice then refuses every
    // option.
    return {};
}

} // namespace

// An aspect added to the enum needs an entry here and a case in storeOf.
const QList<ReadingPreferences::Aspect> ReadingPreferences::kAspects{
    Aspect::Typeface, Aspect::Weight, Aspect::Spacing, Aspect::Column, Aspect::Cards, Aspect::Scripture};

int ReadingPreferences::choice(Aspect aspect)
{
    const AspectStore store = storeOf(aspect);
    if (!Platform::isInstalled())
        return store.defaultOption;
    // Another device (or a later version) may have stored anything here.
    const std::optional<QString> stored = Platform::current().preferences().string(store.key);
    // The match is exact, so a name in other letter case also falls back to the default.
    const qsizetype index = stored ? store.names.indexOf(*stored) : -1;
    return index < 0 ? store.defaultOption : int(index);
}

bool ReadingPreferences::setChoice(Aspect aspect, int option)
{
    const AspectStore store = storeOf(aspect);
    if (option < 0 || option >= store.names.size() || !Platform::isInstalled())
        return false;
    // Storing the name keeps a saved choice valid when the options are reordered.
    return Platform::current().preferences().setString(store.key, QString(store.names.at(option)));
}

int ReadingPreferences::optionCount(Aspect aspect)
{
    return int(storeOf(aspect).names.size());
}

int ReadingPreferences::defaultChoice(Aspect aspect)
{
    return storeOf(aspect).defaultOption;
}

QList<QLatin1StringView> ReadingPreferences::optionNames(Aspect aspect)
{
    return storeOf(aspect).names;
}

QLatin1StringView ReadingPreferences::storedKey(Aspect aspect)
{
    return storeOf(aspect).key;
}
