/*
 * Builds the input maps that pages are opened with, from a stage file or the handbook index.
 * inputsFor() lays the stage out, finds the wanted id and hands the section to pageInputs(), which
 * adds the title and the section's own object. nextStageLink() works on the index alone and yields
 * a link to the following stage or to the conclusion. Nothing is stored between calls.
 */
#include "ui/pages/section_links.h"

#include "reader/section_header.h"

using namespace Qt::StringLiterals;

namespace SectionLinks {

namespace {

// The section object as the file holds it; a derived stopover has none, so it is
// made from what was found.
QVariantMap sectionObject(const QJsonArray &fileSections, const reader::StageSection &section)
{
    if (section.filePosition >= 0)
        return fileSections.at(section.filePosition).toObject().toVariantMap();
    return {{u"id"_s, section.id},
            {u"title"_s, section.title},
            {u"subtitle"_s, section.subtitle},
            {u"content"_s, section.content}};
}

} // namespace

QString pageTitle(const reader::StageSection &section, bool stopover)
{
    return stopover ? QStringLiteral("驻足 ") + section.title : reader::sectionHeading(section);
}

// fileSections must be the "sections" array of the file the section was laid out from, because
// section.filePosition is an index into it.
QVariantMap pageInputs(const QString &stageId, const reader::StageSection &section, bool stopover,
                       const QJsonArray &fileSections)
{
    return {{u"stageId"_s, stageId},
            {u"sectionId"_s, section.id},
            {u"title"_s, pageTitle(section, stopover)},
            {u"sectionData"_s, sectionObject(fileSections, section)}};
}

std::optional<QVariantMap> inputsFor(const QJsonObject &stageFile, const QString &stageId, const QString &sectionId)
{
    const reader::StageLayout layout = reader::layoutStage(stageFile);
    const QJsonArray fileSections = stageFile.value(QLatin1String("sections")).toArray();
    // The stopover is tried first, so its id gets the stopover title even if the section list
    // holds it too.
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
        // With three stages, a match at 1 gives 1 + 1 = 2 and links to the stage at 2; a match at
        // 2 gives 3, the size, and links to the conclusion. The test also keeps at(i + 1) within
        // the array.
        if (i + 1 == stages.size()) {
            return {{u"label"_s, QStringLiteral("全书结语")},
                    {u"title"_s, QStringLiteral("在地上，一程一里，慢慢前行")},
                    {u"url"_s, QStringLiteral("ConclusionPage.qml")},
                    {u"inputs"_s, QVariantMap()}};
        }
        const QJsonObject next = stages.at(i + 1).toObject();
        const QString nextId = next.value(QLatin1String("id")).toString();
        return {{u"label"_s, QStringLiteral("下一程")},
                {u"title"_s, QStringLiteral("第 %1 程 ").arg(reader::stageNumber(nextId))
                              + next.value(QLatin1String("title")).toString()},
                {u"url"_s, QStringLiteral("StagePage.qml")},
                {u"inputs"_s, QVariantMap{{u"stageId"_s, nextId}, {u"stage"_s, next.toVariantMap()}}}};
    }
    return {};
}

} // namespace SectionLinks
