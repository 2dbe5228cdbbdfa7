#include "ui/pages/section_links.h"

#include "reader/section_header.h"

namespace SectionLinks {

namespace {

// The section object as the file holds it; a derived stopover has none, so it is
// made from what was found.
QVariantMap sectionObject(const QJsonArray &fileSections, const reader::StageSection &section)
{
    if (section.filePosition >= 0)
        return fileSections.at(section.filePosition).toObject().toVariantMap();
    return {{"id", section.id}, {"title", section.title}, {"subtitle", section.subtitle}, {"content", section.content}};
}

} // namespace

QString pageTitle(const reader::StageSection &section, bool stopover)
{
    return stopover ? QStringLiteral("驻足 ") + section.title : section.id + QStringLiteral("里 ") + section.title;
}

QVariantMap pageInputs(const QString &stageId, const reader::StageSection &section, bool stopover,
                       const QJsonArray &fileSections)
{
    return {{"stageId", stageId},
            {"sectionId", section.id},
            {"title", pageTitle(section, stopover)},
            {"sectionData", sectionObject(fileSections, section)}};
}

std::optional<QVariantMap> inputsFor(const QJsonObject &stageFile, const QString &stageId, const QString &sectionId)
{
    const reader::StageLayout layout = reader::layoutStage(stageFile);
    const QJsonArray fileSections = stageFile.value(QLatin1String("sections")).toArray();
    if (layout.stopover && layout.stopover->id == sectionId)
        return pageInputs(stageId, *layout.stopover, true, fileSections);
    for (const reader::StageSection &section : layout.sections) {
        if (section.id == sectionId)
            return pageInputs(stageId, section, false, fileSections);
    }
    return std::nullopt;
}

QVariantMap nextStageLink(const QJsonObject &handbookIndex, const QString &stageId)
{
    const QJsonArray stages = handbookIndex.value(QLatin1String("stages")).toArray();
    for (qsizetype i = 0; i < stages.size(); ++i) {
        if (stages.at(i).toObject().value(QLatin1String("id")).toString() != stageId)
            continue;
        if (i + 1 == stages.size()) {
            return {{"label", QStringLiteral("全书结语")},
                    {"title", QStringLiteral("在地上，一程一里，慢慢前行")},
                    {"url", QStringLiteral("ConclusionPage.qml")},
                    {"inputs", QVariantMap()}};
        }
        const QJsonObject next = stages.at(i + 1).toObject();
        const QString nextId = next.value(QLatin1String("id")).toString();
        return {{"label", QStringLiteral("下一程")},
                {"title", QStringLiteral("第 %1 程 ").arg(reader::stageNumber(nextId))
                              + next.value(QLatin1String("title")).toString()},
                {"url", QStringLiteral("StagePage.qml")},
                {"inputs", QVariantMap{{"stageId", nextId}, {"stage", next.toVariantMap()}}}};
    }
    return {};
}

} // namespace SectionLinks
