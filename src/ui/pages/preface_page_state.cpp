#include "ui/pages/preface_page_state.h"

#include "platform/platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

// Members of another type than expected count as absent.
QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

std::optional<QJsonObject> readPreface()
{
    const AssetSource::Text asset = Platform::current().assets().load(PrefacePageState::kPath);
    if (!asset.ok)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(asset.text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

PrefacePageState::SectionStyle PrefacePageState::styleFor(const QString &id)
{
    static const QHash<QString, SectionStyle> styles = {
        {QStringLiteral("核心视角概览"), {QStringLiteral("lightbulb-outline"), QColor(0xD4A574), QColor(0xFFF8E1)}},
        {QStringLiteral("手册结构"), {QStringLiteral("format-list-numbers"), QColor(0x8B7355), Qt::white}},
        {QStringLiteral("沙龙流程"), {QStringLiteral("clock"), QColor(0x6B8E6B), Qt::white}},
        {QStringLiteral("特别安排"), {QStringLiteral("star-outline"), QColor(0x8FA8C8), Qt::white}},
        {QStringLiteral("资源支持"), {QStringLiteral("folder-outline"), QColor(0xA898C8), Qt::white}},
        {QStringLiteral("注意事项"), {QStringLiteral("alert"), QColor(0xE65100), QColor(0xFFF3E0)}},
        {QStringLiteral("每里路标"), {QStringLiteral("bookmark"), QColor(0x6B8E6B), Qt::white}},
    };
    return styles.value(id, {QStringLiteral("file-document-box"), QColor(0x8B7355), Qt::white});
}

PrefacePageState::PrefacePageState(QObject *parent)
    : QObject(parent)
{
    // Started from the event loop, so the page shows at once with its busy indicator.
    QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

void PrefacePageState::load()
{
    const std::optional<QJsonObject> preface = readPreface();
    m_loading = false;
    m_failed = !preface;
    if (preface) {
        if (const QJsonValue title = preface->value(QLatin1String("title")); title.isString())
            m_title = title.toString();
        m_subtitle = textOf(preface->value(QLatin1String("subtitle")));
        m_content = textOf(preface->value(QLatin1String("content")));
        for (const QJsonValue &value : preface->value(QLatin1String("sections")).toArray()) {
            const QJsonObject section = value.toObject();
            const QString content = textOf(section.value(QLatin1String("content")));
            if (content.isEmpty())
                continue;
            const SectionStyle style = styleFor(textOf(section.value(QLatin1String("id"))));
            m_sections.append(QVariantMap{
                {QStringLiteral("title"), textOf(section.value(QLatin1String("title")))},
                {QStringLiteral("content"), content},
                {QStringLiteral("icon"), style.icon},
                {QStringLiteral("accent"), style.accent},
                {QStringLiteral("background"), style.background},
            });
        }
    }
    emit loaded();
}
