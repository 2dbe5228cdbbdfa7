/*
 * Checks a content directory that has been loaded into a ContentDir and returns its problems as
 * lines of text, with an empty list when it finds none. checkContent() makes a ContentCheck for
 * the call, and run() carries out the checks in a fixed order. Each check adds to one shared list,
 * and a failed one does not stop those after it. While the stage files are checked, their section
 * ids are collected, and the later comparison with ids shipped earlier depends on them.
 */
#include "content_check.h"

#include "content_indexes.h"

#include "reader/ecma.h"
#include "reader/section_check.h"
#include "reader/section_header.h"
#include "reader/stage_layout.h"
#include "services/asset_paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace {

// Keys of a stage's entry in the index that must hold text whenever they are present.
const QStringList kEntryTexts = {
    QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("stage_persp"),
    QStringLiteral("intro"), QStringLiteral("theme"), QStringLiteral("guide"),
    QStringLiteral("privacy_notes"),
};
// The same for a section, whether it belongs to a stage, the preface or the conclusion.
const QStringList kSectionTexts = {
    QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("subtitle"),
    QStringLiteral("location"), QStringLiteral("content"),
};

// QJsonObject::value() returns an undefined value for a key that is not there, so this covers both
// a left-out key and an explicit null.
bool isNullOrAbsent(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

// section_count as the program reads it: an integer, or text holding one.
std::optional<qint64> sectionCount(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Converting to an integer and back shows whether there is a fraction: 9.0 stays 9, while
        // 9.5 becomes 9 and no longer matches.
        if (d == double(qint64(d)))
            return qint64(d);
        return std::nullopt;
    }
    if (value.isString()) {
        // Anchored with \A and \z so that the whole text must be digits. "9 " and "9.0" fail, and
        // so does "9" with a line break after it, which `$` would let through.
        static const QRegularExpression decimal(QStringLiteral("\\A-?[0-9]+\\z"));
        if (decimal.match(value.toString()).hasMatch())
            return value.toString().toLongLong();
    }
    return std::nullopt;
}

class ContentCheck
{
public:
    explicit ContentCheck(const ContentDir &content) : m_content(content) {}

    // checkSectionIds() must come after the loop over the stages, which fills m_sectionIds. Run
    // earlier, it would report the shipped ids as gone.
    QStringList run()
    {
        checkIndex();
        for (const StageSource &stage : m_content.stages)
            checkStage(stage);
        checkUnlistedStageFiles();
        checkSectionIds();
        checkPreface();
        checkConclusion();
        // Without an index there is nothing to generate from, and checkIndex() has already
        // reported why.
        if (m_content.index) {
            checkGenerated(QStringLiteral("data/lamps_index.json"), lampsIndexJson(m_content), u"lamps");
            checkGenerated(QStringLiteral("data/stages_index.json"), stagesIndexJson(m_content), u"stages-index");
        }
        checkImage(QStringLiteral("images/footprint_icon.png"));
        checkImage(QStringLiteral("images/logo_walker.png"));
        return m_problems;
    }

private:
    void problem(const QString &file, const QString &what) { m_problems.append(file + u": " + what); }

    // `where` goes in front of the key to name the place, as in `sections[2]: "title" must be
    // text`. Keys that are absent or null pass, so this checks types and not completeness.
    void expectTexts(const QString &file, const QString &where, const QJsonObject &object, const QStringList &keys)
    {
        for (const QString &key : keys) {
            const QJsonValue value = object.value(key);
            if (!isNullOrAbsent(value) && !value.isString())
                problem(file, where + u'"' + key + u"\" must be text");
        }
    }

    // A list member that may be absent or null; anything but an array of objects
    // is reported. Returns the objects with their positions.
    QList<std::pair<qsizetype, QJsonObject>> objectsOf(const QString &file, const QJsonObject &parent,
                                                       const QString &key)
    {
        // Positions are kept because members of the wrong type are left out. For [{}, 5, {}] the
        // result holds positions 0 and 2, so later messages still point to the right place in the
        // file.
        QList<std::pair<qsizetype, QJsonObject>> objects;
        const QJsonValue value = parent.value(key);
        if (isNullOrAbsent(value))
            return objects;
        if (!value.isArray()) {
            problem(file, u'"' + key + u"\" must be an array");
            return objects;
        }
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (array[i].isObject())
                objects.append({i, array[i].toObject()});
            else
                problem(file, QStringLiteral("\"%1\"[%2] must be an object").arg(key).arg(i));
        }
        return objects;
    }

    void checkIndex()
    {
        const QString file = m_content.indexPath;
        if (!m_content.index) {
            problem(file, m_content.indexError);
            return;
        }
        const QJsonObject &index = *m_content.index;
        expectTexts(file, QString(), index, {QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("version")});
        // Read mainly for its reports on the array. The loop below goes over m_content.stages,
        // which is already loaded.
        const auto entries = objectsOf(file, index, QStringLiteral("stages"));
        // Also true when the key is absent, is not an array or holds no objects, so this line can
        // follow a more exact one.
        if (entries.isEmpty())
            problem(file, QStringLiteral("no stages: the home page lists none"));
        // Exactly two digits: "stage_07" matches and "stage_7" does not.
        static const QRegularExpression stageId(QStringLiteral("\\Astage_[0-9]{2}\\z"));
        QSet<QString> ids;
        for (const StageSource &stage : m_content.stages) {
            // Positions count from 0, messages from 1.
            const QString where = QStringLiteral("stage %1: ").arg(stage.position + 1);
            // The type and form of the id are checked on the raw JSON value, the duplicates
            // further down on stage.stageId.
            const QJsonValue id = stage.entry.value(u"id");
            if (!id.isString())
                problem(file, where + u"no text \"id\": the reading record of this stage never counts for the home page");
            else if (!stageId.match(id.toString()).hasMatch())
                problem(file, where + u"id \"" + id.toString() + u"\" is not of the form stage_NN");
            if (ids.contains(stage.stageId))
                problem(file, where + u"id \"" + stage.stageId + u"\" is used twice");
            ids.insert(stage.stageId);
            expectTexts(file, where, stage.entry, kEntryTexts);
            const QJsonValue number = stage.entry.value(u"number");
            if (!isNullOrAbsent(number) && !number.isString() && !number.isDouble())
                problem(file, where + u"\"number\" must be text or a number");
        }
    }

    // Compares the count given in the index with the stage file. A stopover counts as one more, so
    // eight sections and a stopover make 9.
    void checkSectionCount(const StageSource &stage, const reader::StageLayout &layout)
    {
        const QString where = QStringLiteral("stage %1 (%2): ").arg(stage.position + 1).arg(stage.stageId);
        const qint64 expected = layout.sections.size() + (layout.stopover ? 1 : 0);
        const QJsonValue value = stage.entry.value(u"section_count");
        const std::optional<qint64> given = sectionCount(value);
        // An absent count ends here too, so unlike the text keys this one is required.
        if (!given)
            problem(m_content.indexPath, where + u"\"section_count\" must be a whole number (the stage file has "
                                             + QString::number(expected) + u")");
        else if (*given != expected)
            problem(m_content.indexPath, where + QStringLiteral("\"section_count\" is %1 but the stage file has %2 "
                                                               "(sections and stopover)").arg(*given).arg(expected));
    }

    // Stops at a stage whose file could not be loaded. Such a stage adds no ids to m_sectionIds.
    void checkStage(const StageSource &stage)
    {
        if (!stage.file) {
            problem(stage.path, stage.error);
            return;
        }
        const QString &file = stage.path;
        const QJsonObject &object = *stage.file;
        const auto sections = objectsOf(file, object, QStringLiteral("sections"));
        if (sections.isEmpty())
            problem(file, QStringLiteral("no sections"));
        for (const auto &[position, section] : sections)
            expectTexts(file, QStringLiteral("sections[%1]: ").arg(position), section, kSectionTexts);

        // The layout is built from the stage file and its index entry together. The checks below
        // use it rather than the raw array, as it keeps the stopover apart from the sections.
        const reader::StageLayout layout = reader::layoutStage(object, stage.entry);
        // operator[] creates the set on first use. Two entries with the same stage id would share
        // one set.
        QSet<QString> &ids = m_sectionIds[stage.stageId];
        for (const reader::StageSection &section : layout.sections)
            ids.insert(section.id);
        if (layout.stopover)
            ids.insert(layout.stopover->id);
        checkSectionCount(stage, layout);
        checkSections(file, layout);
        checkStopover(file, object, layout);
    }

    // Looks for ids used twice and for sections whose page would lack its cards or text.
    void checkSections(const QString &file, const reader::StageLayout &layout)
    {
        QSet<QString> ids;
        for (const reader::StageSection &section : layout.sections) {
            const QString where = u"section " + section.id + u": ";
            if (ids.contains(section.id))
                problem(file, where + u"the id is used twice, so both share one reading mark");
            ids.insert(section.id);
            // The content of such a section is not looked at, since its page shows no cards.
            if (reader::isStopoverId(section.id)) {
                problem(file, where + u"the id makes the section open as a stopover page, without cards");
                continue;
            }
            if (section.content.isEmpty()) {
                problem(file, where + u"no content: the page shows 暂无内容");
                continue;
            }
            for (const QString &text : reader::sectionTextProblems(section.content))
                problem(file, where + text);
        }
    }

    // Reports stopovers that never appear, a stage without one, and one that stands first or is
    // empty.
    void checkStopover(const QString &file, const QJsonObject &object, const reader::StageLayout &layout)
    {
        const QJsonArray sections = object.value(u"sections").toArray();
        for (qsizetype position : layout.replacedStopovers)
            problem(file, QStringLiteral("sections[%1]: a later stopover replaces it, so it is never shown").arg(position));
        if (!layout.stopover) {
            problem(file, QStringLiteral("no stopover (驻足): the stage page shows no stopover card"));
            return;
        }
        // first() needs a non-empty array, so the order of the two conditions matters. A first
        // member that is not an object turns into an empty object here.
        if (!sections.isEmpty() && reader::isStopoverObject(sections.first().toObject()))
            problem(file, QStringLiteral("the stopover comes first: the stage page then shows no 核心视角 and no 引言"));
        // Trimmed first, so a text of nothing but spaces counts as empty.
        if (reader::ecma::trimmed(layout.stopover->content).isEmpty())
            problem(file, QStringLiteral("the stopover has no content: its page shows 暂无内容"));
    }

    // Finds stage files in the data directory that no index entry leads to.
    void checkUnlistedStageFiles()
    {
        // With no index the list would be empty and each stage file would be reported, hiding the
        // real problem.
        if (!m_content.index)
            return;
        QSet<QString> listed;
        // Cleaned because paths are compared as text: "data/./stage_01.json" would otherwise not
        // match "data/stage_01.json".
        for (const StageSource &stage : m_content.stages)
            listed.insert(QDir::cleanPath(stage.path));
        const QDir data(m_content.pathOf(QStringLiteral("data")));
        // Sorted by name, so the reports come in the same order on each run.
        const QStringList names = data.entryList({QStringLiteral("stage_*.json")}, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            const QString path = m_content.pathOf(u"data/" + name);
            if (!listed.contains(path))
                problem(path, QStringLiteral("no entry of index.json names this stage file, so it is never shown"));
        }
    }

    // Readers' marks and bookmarks are keyed by section id: every id an earlier
    // release shipped must still be there, or name in "moved" the id it has now.
    void checkSectionIds()
    {
        const QString file = m_content.pathOf(AssetPaths::sectionIds().sliced(qsizetype(7)));
        // The file of shipped ids is optional, so its absence is not a problem.
        if (!QFile::exists(file) || !m_content.index)
            return;
        const std::optional<QJsonObject> ids = readObject(file);
        if (!ids)
            return;
        // Each stage maps old ids to new ones. For an entry from "a" to "b", the stage must no
        // longer have "a" and must have "b".
        const QJsonObject moved = ids->value(u"moved").toObject();
        for (auto stage = moved.begin(); stage != moved.end(); ++stage) {
            const QJsonObject moves = stage.value().toObject();
            for (auto move = moves.begin(); move != moves.end(); ++move) {
                const QString where = u"moved " + stage.key() + u' ' + move.key() + u": ";
                if (m_sectionIds.value(stage.key()).contains(move.key()))
                    problem(file, where + u"the stage still has this id, yet the program moves its readers' marks away");
                else if (!m_sectionIds.value(stage.key()).contains(move.value().toString()))
                    problem(file, where + u"the stage has no section \"" + move.value().toString() + u'"');
            }
        }
        const QJsonObject shipped = ids->value(u"shipped").toObject();
        for (auto stage = shipped.begin(); stage != shipped.end(); ++stage) {
            for (const QJsonValue &id : stage.value().toArray()) {
                // The new id if the section has moved, otherwise the id itself. Only one step is
                // followed: with "a" to "b" and "b" to "c", "a" is looked up as "b", so an entry
                // has to name the id in use now.
                const QString now = moved.value(stage.key()).toObject().value(id.toString()).toString(id.toString());
                // Worded as a warning, yet it goes into the same list as the other problems, so a
                // caller sees it only by its text.
                if (!m_sectionIds.value(stage.key()).contains(now))
                    problem(file, u"warning: section " + id.toString() + u" of " + stage.key()
                                      + u", shipped in an earlier release, is gone: readers' marks and bookmarks on it "
                                        u"lead nowhere. Give a section that id again, or name its new id under \"moved\"");
            }
        }
    }

    // Reports the reason itself before returning nothing, so callers just return without adding a
    // second message.
    std::optional<QJsonObject> readObject(const QString &file)
    {
        const JsonFile json = readJsonFile(file);
        if (!json.error.isEmpty()) {
            problem(file, json.error);
            return std::nullopt;
        }
        if (!json.document.isObject()) {
            problem(file, QStringLiteral("not a JSON object"));
            return std::nullopt;
        }
        return json.document.object();
    }

    // Only the types are checked, so a preface without a title or content passes.
    void checkPreface()
    {
        const QString file = m_content.pathOf(QStringLiteral("data/preface.json"));
        const std::optional<QJsonObject> preface = readObject(file);
        if (!preface)
            return;
        expectTexts(file, QString(), *preface, {QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("content")});
        for (const auto &[position, section] : objectsOf(file, *preface, QStringLiteral("sections")))
            expectTexts(file, QStringLiteral("sections[%1]: ").arg(position), section, kSectionTexts);
    }

    // All sections have their types checked, including those that are not shown.
    void checkConclusion()
    {
        const QString file = m_content.pathOf(QStringLiteral("data/conclusion.json"));
        const std::optional<QJsonObject> conclusion = readObject(file);
        if (!conclusion)
            return;
        expectTexts(file, QString(), *conclusion, {QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("content")});
        // Only sections with the id 结语 are shown; the others are kept on purpose.
        for (const auto &[position, section] : objectsOf(file, *conclusion, QStringLiteral("sections")))
            expectTexts(file, QStringLiteral("sections[%1]: ").arg(position), section, kSectionTexts);
    }

    // Compares a generated file on disk with what the content gives now. `command` is the word
    // that makes the tool write this file, used only in the advice.
    void checkGenerated(const QString &relative, const QByteArray &generated, QStringView command)
    {
        const QString file = m_content.pathOf(relative);
        // Added to both messages below, because the same command repairs a file that cannot be
        // read and one that is out of date.
        const QString fix = u"; regenerate it with: solvane-content " + command + u' ' + m_content.root
                            + u" > " + file;
        const JsonFile json = readJsonFile(file);
        if (!json.error.isEmpty()) {
            problem(file, json.error + fix);
            return;
        }
        // Parsed documents are compared, so spacing and the order of keys make no difference,
        // while the order within arrays does.
        if (json.document != QJsonDocument::fromJson(generated))
            problem(file, u"differs from what the content generates" + fix);
    }

    // Looks only at the first eight bytes and does not decode the image.
    void checkImage(const QString &relative)
    {
        const QString file = m_content.pathOf(relative);
        QFile image(file);
        if (!image.exists()) {
            problem(file, QStringLiteral("missing"));
            return;
        }
        // The signature that starts each PNG file. A shorter file gives fewer bytes from read(8)
        // and so fails the comparison too.
        static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
        if (!image.open(QIODevice::ReadOnly) || image.read(8) != pngSignature)
            problem(file, QStringLiteral("not a PNG image"));
    }

    // Held by reference, so the ContentDir must outlive the check.
    const ContentDir &m_content;
    QStringList m_problems;
    // Looked up with value(), which gives an empty set for an unknown stage and does not add one.
    QHash<QString, QSet<QString>> m_sectionIds; // stage id -> its section and stopover ids
};

} // namespace

// A new ContentCheck for each call, so no problems or ids carry over from an earlier one.
QStringList checkContent(const ContentDir &content)
{
    return ContentCheck(content).run();
}
