/*
 * Offers a dated file name for the save dialog and writes a snapshot of the record to the chosen
 * place. exportTo() returns a message for the reader whether it succeeds or fails.
 */
#include "ui/components/record_export_state.h"

#include "services/personal_record.h"
#include "ui/components/save_location.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

RecordExportState::RecordExportState(QObject *parent)
    : QObject(parent)
{
}

QUrl RecordExportState::suggestedFolder() const
{
    return SaveLocation::documentsFolder();
}

QUrl RecordExportState::suggestedFile() const
{
    const QDate today = PersonalRecord::today();
    return SaveLocation::suggestedFile(u"我的记录-"_s + today.toString(Qt::ISODate) + u".md"_s);
}

QString RecordExportState::exportTo(const QUrl &file)
{
    if (!file.isLocalFile())
        return u"导出失败：请选择本机上的文件"_s;
    const RecordSnapshot snapshot = PersonalRecord::snapshot();
    const QString chosen = file.toLocalFile();
    // A value here is the error text; an empty optional means the export succeeded.
    if (const auto error = RecordExport::write(snapshot, chosen))
        return u"导出失败："_s + *error;
    // Both names are derived from the chosen path, so they may differ from what was typed.
    return u"已导出：%1 和 %2"_s.arg(QFileInfo(RecordExport::markdownPath(chosen)).fileName(),
                                   QFileInfo(RecordExport::jsonPath(chosen)).fileName());
}
