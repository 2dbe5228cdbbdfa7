/*
 * Looks up icon names in a table read from the font's style sheet, and finds separately drawn
 * icons among the resources. The table and the registered font family are static, filled on first
 * use and shared by all instances.
 */
#include "ui/icon_catalog.h"

#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>

namespace {

QHash<QString, QString> parseStyleSheet()
{
    QHash<QString, QString> glyphs;
    QFile css(QStringLiteral(":/icons/materialdesignicons.css"));
    if (!css.open(QIODevice::ReadOnly))
        return glyphs;
    static const QRegularExpression rule(
        QStringLiteral(R"(\.mdi-([a-z0-9-]+):before\s*\{\s*content:\s*"\\([0-9A-Fa-f]+)\")"));
    const QString text = QString::fromUtf8(css.readAll());
    for (auto it = rule.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        // Code points above U+FFFF take two UTF-16 units, so the number goes through fromUcs4 and
        // not into a single QChar: F02DC becomes a surrogate pair.
        const char32_t codePoint = match.captured(2).toUInt(nullptr, 16);
        glyphs.insert(match.captured(1), QString::fromUcs4(&codePoint, 1));
    }
    return glyphs;
}

QString &registeredFamily()
{
    static QString family;
    return family;
}

} // namespace

IconCatalog::IconCatalog(QObject *parent)
    : QObject(parent)
{
}

QString IconCatalog::loadFont()
{
    if (registeredFamily().isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/icons/materialdesignicons.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // If registration fails the family list is empty and the fallback name is stored; as that
        // is not empty, later calls do not try again.
        registeredFamily() = families.value(0, QStringLiteral("Material Design Icons"));
    }
    return registeredFamily();
}

QString IconCatalog::fontFamily() const
{
    return loadFont();
}

const QHash<QString, QString> &IconCatalog::glyphs()
{
    // Parsed once. If the style sheet cannot be opened, the table stays empty for the rest of the
    // run.
    static const QHash<QString, QString> table = parseStyleSheet();
    return table;
}

QString IconCatalog::glyph(const QString &name) const
{
    return glyphs().value(name);
}

QString IconCatalog::drawnIcon(const QString &name) const
{
    const QString path = QStringLiteral(":/icons/drawn/%1.svg").arg(name);
    // QFile finds the resource under ":/", while a URL needs the scheme:
    // "qrc:/icons/drawn/home.svg".
    return QFile::exists(path) ? QStringLiteral("qrc") + path : QString();
}
