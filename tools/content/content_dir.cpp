/*
 * Loads a content folder: loadContentDir settles the root, decodes the index, then builds one
 * StageSource per object entry, holding either its decoded file or the reason it has none.
 * Failures are stored as text, not thrown, so a bad stage file does not stop the next ones, while
 * a bad index ends the load with no stages.
 */
#include "content_dir.h"

#include "reader/stage_layout.h"
#include "services/asset_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

// An empty error means valid JSON, but not yet an object: callers test that. A file that is there
// but cannot be opened or decoded keeps exists true, unlike a missing one.
JsonFile readJsonFile(const QString &path)
{
    JsonFile result;
    QFile file(path);
    result.exists = file.exists();
    if (!result.exists) {
        result.error = QStringLiteral("missing");
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot be read: ") + file.errorString();
        return result;
    }
    QJsonParseError parseError;
    result.document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (result.document.isNull())
        result.error = QStringLiteral("not valid JSON (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset);
    return result;
}

QString ContentDir::pathOf(const QString &relative) const
{
    // With an empty root, joining would add a leading slash and make the path absolute.
    return root.isEmpty() ? relative : QDir::cleanPath(root + u'/' + relative);
}

ContentDir loadContentDir(const QString &dir)
{
    ContentDir content;
    content.root = QDir::cleanPath(dir);
    // Given x/data, there is no x/data/data but x/data/index.json exists, so the root becomes x.
    if (!QFileInfo(content.root + u"/data").isDir() && QFileInfo::exists(content.root + u"/index.json"))
        content.root = QDir::cleanPath(content.root + u"/..");
    content.indexPath = content.pathOf(QStringLiteral("data/index.json"));

    const JsonFile index = readJsonFile(content.indexPath);
    if (!index.error.isEmpty()) {
        content.indexError = index.error;
        return content;
    }
    if (!index.document.isObject()) {
        content.indexError = QStringLiteral("not a JSON object");
        return content;
    }
    content.index = index.document.object();
    const QJsonArray entries = content.index->value(u"stages").toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].isObject())
            continue;
        StageSource stage;
        stage.position = i;
        stage.entry = entries[i].toObject();
        const QJsonValue id = stage.entry.value(u"id");
        // Positions count skipped entries too: a third entry without a string id is 03 even when
        // the second was no object.
        stage.stageId = id.isString() ? id.toString() : QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0'));
        // The program's path starts with "assets/", which is the root here.
        stage.path = content.pathOf(AssetPaths::stageFile(stage.stageId).sliced(qsizetype(7)));
        const JsonFile file = readJsonFile(stage.path);
        if (!file.error.isEmpty())
            stage.error = file.error;
        else if (!file.document.isObject())
            stage.error = QStringLiteral("not a JSON object");
        else
            stage.file = file.document.object();
        content.stages.append(stage);
    }
    return content;
}
