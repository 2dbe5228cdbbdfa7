#include "services/moved_sections.h"

#include "platform/platform.h"
#include "services/asset_paths.h"
#include "services/answers.h"
#include "services/bookmarks.h"
#include "services/log_categories.h"
#include "services/reading_places.h"
#include "services/reading_record.h"
#include "services/storage_keys.h"

#include <QFileInfo>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

PreferencesStore &preferences()
{
    return Platform::current().preferences();
}

} // namespace

MovedSections MovedSections::fromJson(const QJsonObject &file)
{
    MovedSections moved;
    const QJsonObject stages = file.value(u"moved").toObject();
    for (auto stage = stages.begin(); stage != stages.end(); ++stage) {
        const QJsonObject ids = stage.value().toObject();
        for (auto id = ids.begin(); id != ids.end(); ++id) {
            if (id.value().isString() && !id.value().toString().isEmpty() && id.value().toString() != id.key())
                moved.m_moves[stage.key()].insert(id.key(), id.value().toString());
        }
    }
    return moved;
}

MovedSections MovedSections::fromAssets()
{
    AssetSource &assets = Platform::current().assets();
    // The list speaks only for the handbook beside it: a salon's own handbook
    // without one must not take the built-in sample's.
    const QString found = assets.locate(AssetPaths::sectionIds());
    if (found.isEmpty() || QFileInfo(found).path() != QFileInfo(assets.locate(AssetPaths::index())).path())
        return {};
    const AssetSource::Text text = assets.load(AssetPaths::sectionIds());
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.text.toUtf8(), &error);
    if (!text.ok || error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcMoved).noquote() << "The moved section ids could not be read:"
                                     << (text.ok ? error.errorString() : text.error);
        return {};
    }
    return fromJson(document.object());
}

QString MovedSections::currentId(const QString &stageId, const QString &sectionId) const
{
    return m_moves.value(stageId).value(sectionId, sectionId);
}

bool MovedSections::carryOver() const
{
    if (isEmpty() || !Platform::isInstalled())
        return true;
    const bool marks = carryMarks();
    const bool bookmarks = carryBookmarks();
    const bool answers = carryAnswers();
    const bool last = carryLastSection();
    if (!(marks && bookmarks && answers && last))
        qCWarning(lcMoved) << "The reading record could not be carried over to the handbook's new section ids";
    return marks && bookmarks && answers && last;
}

// A mark under an old id joins the new id's, the later time kept.
bool MovedSections::carryMarks() const
{
    const ReadingRecord record = ReadingRecords::decode(preferences().value(PreferenceKeys::readMap.name));
    ReadingRecord carried;
    for (auto mark = record.begin(); mark != record.end(); ++mark) {
        // "stage_03.3.6": stage ids hold no dot, section ids may.
        const qsizetype dot = mark.key().indexOf(u'.');
        const QString stageId = mark.key().left(dot);
        const QString key = dot < 0 ? mark.key() : stageId + u'.' + currentId(stageId, mark.key().mid(dot + 1));
        carried = ReadMaps::merged(carried, {{key, mark.value()}});
    }
    if (carried == record)
        return true;
    return PreferenceKeys::readMap.write(preferences(), ReadingRecords::encode(carried));
}

// The bookmark moves to the new key unless one stands there already; the old key
// keeps a removal marker, so a sync takes it away on the reader's other devices too.
bool MovedSections::carryBookmarks() const
{
    const qint64 now = Platform::current().clock().now().toMSecsSinceEpoch();
    QHash<QString, QVariant> changes;
    for (const Bookmark &bookmark : Bookmarks::list(preferences())) {
        const QString sectionId = currentId(bookmark.stageId, bookmark.sectionId);
        if (sectionId == bookmark.sectionId)
            continue;
        if (!Bookmarks::contains(preferences(), bookmark.stageId, sectionId))
            changes.insert(Bookmarks::keyOf(bookmark.stageId, sectionId),
                           Bookmarks::encode({bookmark.stageId, sectionId, bookmark.title, bookmark.addedAt}));
        changes.insert(Bookmarks::keyOf(bookmark.stageId, bookmark.sectionId), Bookmarks::encodeRemoval(now));
    }
    return changes.isEmpty() || preferences().setValues(changes, now);
}

// The answer moves to the new key unless one with text stands there already; the old
// key is emptied, so a sync empties it on the reader's other devices too.
bool MovedSections::carryAnswers() const
{
    const qint64 now = Platform::current().clock().now().toMSecsSinceEpoch();
    QHash<QString, QVariant> changes;
    for (const Answer &answer : Answers::list(preferences())) {
        const QString sectionId = currentId(answer.stageId, answer.sectionId);
        if (sectionId == answer.sectionId)
            continue;
        const std::optional<Answer> standing = Answers::forSection(preferences(), answer.stageId, sectionId);
        if (!standing || standing->text.trimmed().isEmpty())
            changes.insert(Answers::keyOf(answer.stageId, sectionId),
                           Answers::encode({answer.stageId, sectionId, answer.title, answer.text, answer.savedAt}));
        changes.insert(Answers::keyOf(answer.stageId, answer.sectionId),
                       Answers::encode({answer.stageId, answer.sectionId, answer.title, QString(), now}));
    }
    return changes.isEmpty() || preferences().setValues(changes, now);
}

bool MovedSections::carryLastSection() const
{
    std::optional<ReadingPlaces::LastSection> last = ReadingPlaces::lastSection();
    if (!last)
        return true;
    const QString sectionId = currentId(last->stageId, last->sectionId);
    if (sectionId == last->sectionId)
        return true;
    last->sectionId = sectionId;
    return ReadingPlaces::setLastSection(*last);
}
