#include "ui/components/record_export_state.h"

#include "platform/platform.h"
#include "services/record_export.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

RecordExportState::RecordExportState(QObject *parent)
    : QObject(parent)
{
}

QUrl RecordExportState::suggestedFolder() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(!documents.isEmpty() && QDir(documents).exists()
                                   ? documents
                                   : QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
}

QUrl RecordExportState::suggestedFile() const
{
    const QDate today = Platform::current().clock().now().toLocalTime().date();
    return QUrl::fromLocalFile(suggestedFolder().toLocalFile() + u"/我的记录-"_s + today.toString(Qt::ISODate)
                               + u".md"_s);
}

QString RecordExportState::exportTo(const QUrl &file)
{
    if (!file.isLocalFile())
        return u"导出失败：请选择本机上的文件"_s;
    Platform &platform = Platform::current();
    const RecordSnapshot snapshot = RecordExport::collect(platform.preferences(), platform.clock().now());
    const QString chosen = file.toLocalFile();
    if (const auto error = RecordExport::write(snapshot, chosen))
        return u"导出失败："_s + *error;
    return u"已导出：%1 和 %2"_s.arg(QFileInfo(RecordExport::markdownPath(chosen)).fileName(),
                                   QFileInfo(RecordExport::jsonPath(chosen)).fileName());
}
