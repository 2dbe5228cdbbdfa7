/*
 * Turns a day's reflection into compact JSON text under a key built from the date, and back again.
 * Saving first decodes what the day already holds, so an unchanged reflection is never rewritten;
 * listing walks all the store's keys and keeps those that both name a day and decode to visible
 * text.
 */
#include "services/reflections.h"

#include "platform/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace Reflections {

QString keyOf(QDate day)
{
    return kPrefix + day.toString(Qt::ISODate);
}

QString encode(const Reflection &reflection)
{
    const QJsonObject object{{u"reference"_s, reflection.reference},
                             {u"text"_s, reflection.text},
                             {u"saved"_s, reflection.savedAt}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<Reflection> decode(QDate day, const QVariant &stored)
{
    // A removal marker such as {"removed": 5} is a string too, but has no "text" and so yields
    // nullopt below.
    if (!day.isValid() || stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(stored.toString().toUtf8()).object();
    const QJsonValue text = object.value(u"text"_s);
    if (!text.isString())
        return std::nullopt;
    // Longer stored text is cut here, whereas save() refuses it. A missing "reference" reads as
    // empty and a missing "saved" as 0.
    return Reflection{day, object.value(u"reference"_s).toString(), text.toString().left(kMaxTextLength),
                      object.value(u"saved"_s).toInteger()};
}

std::optional<Reflection> forDay(const PreferencesStore &store, QDate day)
{
    return decode(day, store.value(keyOf(day)));
}

QList<Reflection> list(const PreferencesStore &store)
{
    QList<Reflection> reflections;
    for (const QString &key : store.keys()) {
        if (!key.startsWith(kPrefix))
            continue;
        const QDate day = QDate::fromString(key.mid(kPrefix.size()), Qt::ISODate);
        // Only the canonical spelling of a day, so no day shows twice.
        if (!day.isValid() || keyOf(day) != key)
            continue;
        // A text of spaces alone is hidden here, though forDay() still returns it.
        if (const auto reflection = decode(day, store.value(key)); reflection && !reflection->text.trimmed().isEmpty())
            reflections.append(*reflection);
    }
    std::sort(reflections.begin(), reflections.end(),
              [](const Reflection &a, const Reflection &b) { return a.day > b.day; });
    return reflections;
}

bool save(PreferencesStore &store, const Reflection &reflection)
{
    if (!WrittenText::fits(reflection.text, kMaxTextLength))
        return false;
    const QString key = keyOf(reflection.day);
    const auto stored = forDay(store, reflection.day);
    // savedAt is left out of the comparison: a new time alone does not count as a change.
    if (stored && stored->text == reflection.text && stored->reference == reflection.reference)
        return true; // nothing new: the day keeps its change time
    // Nothing was ever written that day: an empty field stores nothing.
    if (!stored && reflection.text.isEmpty())
        return true;
    return store.setString(key, encode(reflection));
}

} // namespace Reflections
