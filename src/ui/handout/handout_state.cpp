/*
 * Prepares the handout's name and title and sends its pages to a PDF file or a printer. exportTo()
 * and print() both refuse to start while m_busy is set, then run a coroutine that waits for
 * header(), builds the document from the current properties and reports through finished().
 * Closing the print dialog without accepting it ends the run with no message. After each wait the
 * coroutines check that the object still exists before they touch it.
 */
#include "ui/handout/handout_state.h"

#include "services/asset_paths.h"
#include "services/content_service.h"
#include "ui/components/save_location.h"
#include "ui/handout/handout_document.h"
#include "ui/handout/handout_writer.h"

#include <QApplication>
#include <QJsonArray>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Greek and Hebrew are set in this face on the page too.
const QString kBiblicalFamily = u"Times New Roman"_s;

// Finds the stage by id and words its title. An unknown id gives an empty string, which header()
// replaces with the id itself.
QString stageTitleIn(const QJsonObject &index, const QString &stageId)
{
    for (const QJsonValue &value : index.value("stages"_L1).toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.value("id"_L1).toString() != stageId)
            continue;
        const QJsonValue number = entry.value("number"_L1);
        // The index may hold the number as text or as a number: "3" and 3 both give 第3程. Other
        // types leave the place empty.
        const QString shownNumber = number.isString() || number.isDouble() ? number.toVariant().toString() : QString();
        return u"第"_s + shownNumber + u"程 "_s + entry.value("title"_L1).toString();
    }
    return {};
}

} // namespace

HandoutState::HandoutState(QObject *parent)
    : QObject(parent)
{
}

void HandoutState::setStageId(const QString &stageId)
{
    m_stageId = stageId;
    emit inputsChanged();
}

void HandoutState::setStageTitle(const QString &title)
{
    m_stageTitle = title;
    emit inputsChanged();
}

void HandoutState::setSections(const QVariantList &sections)
{
    m_sections = sections;
    emit inputsChanged();
}

void HandoutState::setFamily(const QString &family)
{
    m_family = family;
    emit inputsChanged();
}

QList<reader::PresentedSection> HandoutState::presented(const QVariantList &sections)
{
    QList<reader::PresentedSection> shown;
    // A key missing from a map becomes an empty string, so each map still yields one section, in
    // the same order.
    for (const QVariant &value : sections) {
        const QVariantMap map = value.toMap();
        shown.append({map.value(u"heading"_s).toString(), map.value(u"subtitle"_s).toString(),
                      map.value(u"content"_s).toString()});
    }
    return shown;
}

QUrl HandoutState::suggestedFile() const
{
    // A single section lends its own heading; several, or none, use the stage title. The heading
    // "恩典" gives "恩典 讲义.pdf", and with no subject the name is "讲义.pdf".
    const QString subject = m_sections.size() == 1 ? m_sections.constFirst().toMap().value(u"heading"_s).toString()
                                                   : m_stageTitle;
    return SaveLocation::suggestedFile((subject.isEmpty() ? u"讲义"_s : subject + u" 讲义"_s) + u".pdf"_s);
}

QUrl HandoutState::suggestedFolder() const
{
    return SaveLocation::documentsFolder();
}

bool HandoutState::canPrint() const
{
    // The print dialog is a widget: only a program run as a widgets application has it.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void HandoutState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void HandoutState::exportTo(const QUrl &file)
{
    if (m_busy)
        return;
    // The coroutine runs at once up to its first wait, so busy is already set when this returns
    // and a second press is refused.
    write(file);
}

void HandoutState::print()
{
    if (m_busy)
        return;
    if (!canPrint()) {
        emit finished(u"此环境无法打开打印对话框，请导出 PDF 后打印"_s);
        return;
    }
    // The dialog runs its own event loop: opened from the event loop, not from inside
    // the press (a screen reader's press would wait for the dialog to close).
    QTimer::singleShot(0, this, [this] { printPages(); });
}

QCoro::Task<QString> HandoutState::header()
{
    if (!m_stageTitle.isEmpty())
        co_return m_stageTitle;
    // Copied before the wait, because this object may be gone when the index has loaded. Only
    // locals are used from there on.
    const QString stageId = m_stageId;
    const QJsonObject index = co_await ContentService::loadJsonAsset(AssetPaths::index());
    const QString title = stageTitleIn(index, stageId);
    co_return title.isEmpty() ? stageId : title;
}

QCoro::Task<> HandoutState::write(QUrl file)
{
    // Checked before busy is set, so this early return has nothing to reset.
    if (!file.isLocalFile()) {
        emit finished(u"导出失败：请选择本机上的文件"_s);
        co_return;
    }
    QPointer self(this);
    setBusy(true);
    const QString title = co_await header();
    if (!self)
        co_return;
    // The sections are read after the wait, so the pages show the properties as they stand now.
    const auto document = HandoutDocument::build(presented(m_sections), m_stageId, {m_family, kBiblicalFamily});
    const auto error = HandoutWriter::writePdf(*document, title, file.toLocalFile());
    // Cleared before finished() is emitted, so a handler may start the next export straight away.
    setBusy(false);
    emit finished(error ? u"导出失败："_s + *error : u"已导出：%1"_s.arg(file.fileName()));
}

QCoro::Task<> HandoutState::printPages()
{
    QPointer self(this);
    setBusy(true);
    const QString title = co_await header();
    if (!self)
        co_return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(u"打印讲义"_s);
    // exec() runs a nested event loop in which the page may be closed, hence another check of self
    // below.
    const bool chosen = dialog.exec() == QDialog::Accepted;
    if (!self)
        co_return;
    // Cleared whether the reader accepted or cancelled; otherwise a cancelled dialog would block
    // later exports and prints.
    setBusy(false);
    if (!chosen)
        co_return;
    // Built only once a printer is chosen, so a cancelled dialog costs no layout work.
    const auto document = HandoutDocument::build(presented(m_sections), m_stageId, {m_family, kBiblicalFamily});
    emit finished(HandoutWriter::paint(*document, title, printer) ? u"已发送到打印机"_s : u"打印失败：无法使用这台打印机"_s);
}
