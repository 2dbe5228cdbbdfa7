/*
 * Stores what the reader wrote for each section as compact JSON under a key of its own, and reads
 * it back with checks. Both single lookups and the full list go through decode, so an entry that
 * fails its checks counts as no answer. Saving first compares with the stored entry and writes
 * only a real change.
 */
#include "services/answers.h"

#include "platform/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace Answers {

// Stage "stage_03" and section "3.1" give the prefix followed by "stage_03.3.1".
QString keyOf(const QString &stageId, const QString &sectionId)
{
    return kPrefix + stageId + u'.' + sectionId;
}

QString encode(const Answer &answer)
{
    const QJsonObject object{{u"stage"_s, answer.stageId},
                             {u"section"_s, answer.sectionId},
                             {u"title"_s, answer.title},
                             {u"text"_s, answer.text},
                             {u"saved"_s, answer.savedAt}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<Answer> decode(const QString &key, const QVariant &stored)
{
    // Checked by type because toString would also turn a number into text.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    // Text that is not JSON yields an empty object, which then fails the isString checks below.
    const QJsonObject object = QJsonDocument::fromJson(stored.toString().toUtf8()).object();
    const QJsonValue stage = object.value(u"stage"_s);
    const QJsonValue section = object.value(u"section"_s);
    const QJsonValue text = object.value(u"text"_s);
    // The key is rebuilt from the content, so an entry filed under another section's key is
    // rejected.
    if (!stage.isString() || !section.isString() || !text.isString() || stage.toString().isEmpty()
        || keyOf(stage.toString(), section.toString()) != key || !WrittenText::fits(text.toString(), kMaxTextLength))
        return std::nullopt;
    // A missing title becomes empty and a missing time 0, which places the answer last in the
    // list.
    return Answer{stage.toString(), section.toString(), object.value(u"title"_s).toString(), text.toString(),
                  object.value(u"saved"_s).toInteger()};
}

std::optional<Answer> forSection(const PreferencesStore &store, const QString &stageId, const QString &sectionId)
{
    const QString key = keyOf(stageId, sectionId);
    return decode(key, store.value(key));
}

QList<Answer> list(const PreferencesStore &store)
{
    QList<Answer> answers;
    for (const QString &key : store.keys()) {
        if (!key.startsWith(kPrefix))
            continue;
        // Emptied answers keep their key in the store but are not listed, nor are those of white
        // space only.
        if (const auto answer = decode(key, store.value(key)); answer && !answer->text.trimmed().isEmpty())
            answers.append(*answer);
    }
    // Answers with equal times keep the order in which the store gives its keys.
    std::stable_sort(answers.begin(), answers.end(),
                     [](const Answer &a, const Answer &b) { return a.savedAt > b.savedAt; });
    return answers;
}

bool save(PreferencesStore &store, const Answer &answer)
{
    if (!WrittenText::fits(answer.text, kMaxTextLength) || answer.stageId.isEmpty())
        return false;
    const auto stored = forSection(store, answer.stageId, answer.sectionId);
    // Only the text is compared, so a changed title alone is not written.
    if (stored && stored->text == answer.text)
        return true; // nothing new: the answer keeps its change time
    // Nothing was ever written for the section: an empty field stores nothing.
    if (!stored && answer.text.isEmpty())
        return true;
    // Reached with an empty text only when a readable answer exists, and then the emptied form
    // replaces it.
    return store.setString(keyOf(answer.stageId, answer.sectionId), encode(answer));
}

} // namespace Answers
