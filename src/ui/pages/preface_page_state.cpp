/*
 * Reads the preface JSON and turns it into header texts and a list of styled section cards. The
 * constructor queues load(), which awaits the asset, fills the members and the section model, and
 * then emits loaded() once, for success and failure alike. Sections without body text are left
 * out, and styleFor() picks an icon and a kind for the rest.
 */
#include "ui/pages/preface_page_state.h"

#include "services/asset_paths.h"
#include "services/content_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <optional>

namespace {

// Members of another type than expected count as absent.
QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

} // namespace

PrefacePageState::SectionStyle PrefacePageState::styleFor(const QString &id)
{
    // Built once, on the first call, and shared by later ones. The lookup needs the exact id, so
    // one with an extra space, or a missing id read as an empty string, falls through to the
    // "other" style.
    static const QHash<QString, SectionStyle> styles = {
        {QStringLiteral("核心视角概览"), {QStringLiteral("lightbulb-outline"), QStringLiteral("overview")}},
        {QStringLiteral("手册结构"), {QStringLiteral("format-list-numbers"), QStringLiteral("structure")}},
        {QStringLiteral("沙龙流程"), {QStringLiteral("clock"), QStringLiteral("flow")}},
        {QStringLiteral("特别安排"), {QStringLiteral("star-outline"), QStringLiteral("special")}},
        {QStringLiteral("资源支持"), {QStringLiteral("folder-outline"), QStringLiteral("resources")}},
        {QStringLiteral("注意事项"), {QStringLiteral("alert"), QStringLiteral("cautions")}},
        {QStringLiteral("每里路标"), {QStringLiteral("bookmark"), QStringLiteral("milestones")}},
    };
    return styles.value(id, {QStringLiteral("file-document-box"), QStringLiteral("other")});
}

PrefacePageState::PrefacePageState(QObject *parent)
    : QObject(parent)
    , m_sections(new TextSectionModel(this))
{
    // Started from the event loop, so the page shows at once with its busy indicator.
    QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

QCoro::Task<> PrefacePageState::load()
{
    QPointer self(this);
    const std::optional<QJsonObject> preface = co_await ContentService::readJsonAsset(AssetPaths::preface());
    if (!self)
        co_return;
    m_loading = false;
    m_failed = !preface;
    if (preface) {
        // A missing or non-string title keeps the default set in the header, whereas textOf()
        // would blank it.
        if (const QJsonValue title = preface->value(QLatin1String("title")); title.isString())
            m_title = title.toString();
        m_subtitle = textOf(preface->value(QLatin1String("subtitle")));
        m_content = textOf(preface->value(QLatin1String("content")));
        QList<TextSection> sections;
        for (const QJsonValue &value : preface->value(QLatin1String("sections")).toArray()) {
            const QJsonObject section = value.toObject();
            const QString content = textOf(section.value(QLatin1String("content")));
            // An entry that isn't an object reads as an empty one, so it has no content and is
            // skipped here too.
            if (content.isEmpty())
                continue;
            const SectionStyle style = styleFor(textOf(section.value(QLatin1String("id"))));
            sections.append({textOf(section.value(QLatin1String("title"))), content, style.icon, style.kind});
        }
        m_sections->setCards(std::move(sections));
    }
    emit loaded();
}
