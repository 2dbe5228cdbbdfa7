/*
 * Finds assets by trying the roots in order, where the first one holding a regular file of that
 * name wins. Both the URL and the text lookups go through the same path check and search. Texts
 * are kept under their relative path, so a file changed on disk after its first load is not read
 * again.
 */
#include "platform/asset_source.h"

#include "platform/log_categories.h"

#include <QFile>
#include <QFileInfo>

// Quiet unless asked for ("solvane.assets.debug=true"): shows which copy of the handbook is read.
namespace {

// Asset paths come partly from content (stage ids): never let one climb out of its root.
bool isSafeRelativePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.startsWith(u'\\') || path.contains(u':'))
        return false;
    // Whole segments are compared, with backslashes counted as separators: "data/../x" is refused,
    // while "a..b" passes.
    const QStringList parts = QString(path).replace(u'\\', u'/').split(u'/');
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

AssetSource::AssetSource(QStringList roots)
    : m_roots(std::move(roots))
{
}

QString AssetSource::locate(const QString &relativePath) const
{
    if (!isSafeRelativePath(relativePath))
        return {};
    for (const QString &root : m_roots) {
        const QString candidate = root + u'/' + relativePath;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

QUrl AssetSource::url(const QString &relativePath) const
{
    const QString path = locate(relativePath);
    if (path.isEmpty())
        return {};
    // A resource path such as ":/a.png" already has its colon, so the prefix makes it
    // "qrc:/a.png".
    if (path.startsWith(QStringLiteral(":/")))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

AssetSource::Text AssetSource::load(const QString &relativePath)
{
    // Only successful reads are kept, so an asset that was missing or unreadable is looked for
    // again on the next call.
    if (const auto kept = m_texts.constFind(relativePath); kept != m_texts.constEnd())
        return {true, *kept, {}};

    const QString path = locate(relativePath);
    if (path.isEmpty())
        return {false, {}, QStringLiteral("asset not found: %1").arg(relativePath)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, {}, QStringLiteral("cannot read %1: %2").arg(relativePath, file.errorString())};
    const QString text = QString::fromUtf8(file.readAll());
    qCDebug(lcAssets) << "Read" << relativePath << "from" << path;
    m_texts.insert(relativePath, text);
    return {true, text, {}};
}
