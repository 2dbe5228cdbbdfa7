#pragma once

#include "reader/meeting_slides.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// "打印 / 导出 PDF" of a section or a stage: the name to offer in the save dialog,
// the PDF written to the file the reader chose, and the system's print dialog
// where the program has one.
class HandoutState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stageId READ stageId WRITE setStageId NOTIFY inputsChanged)
    // The head of every page; when empty, the stage's title from the content index.
    Q_PROPERTY(QString stageTitle READ stageTitle WRITE setStageTitle NOTIFY inputsChanged)
    // [{heading, subtitle, content}], one map per section.
    Q_PROPERTY(QVariantList sections READ sections WRITE setSections NOTIFY inputsChanged)
    // The reader's chosen face.
    Q_PROPERTY(QString family READ family WRITE setFamily NOTIFY inputsChanged)
    Q_PROPERTY(QUrl suggestedFile READ suggestedFile NOTIFY inputsChanged)
    Q_PROPERTY(QUrl suggestedFolder READ suggestedFolder CONSTANT)
    Q_PROPERTY(bool canPrint READ canPrint CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit HandoutState(QObject *parent = nullptr);

    QString stageId() const { return m_stageId; }
    void setStageId(const QString &stageId);
    QString stageTitle() const { return m_stageTitle; }
    void setStageTitle(const QString &title);
    QVariantList sections() const { return m_sections; }
    void setSections(const QVariantList &sections);
    QString family() const { return m_family; }
    void setFamily(const QString &family);
    QUrl suggestedFile() const;
    QUrl suggestedFolder() const;
    bool canPrint() const;
    bool busy() const { return m_busy; }

    // Writes the PDF; `finished` says how it went.
    Q_INVOKABLE void exportTo(const QUrl &file);
    // The system's print dialog, then the pages to the printer chosen.
    Q_INVOKABLE void print();

    // The sections as the reader's text sees them.
    static QList<reader::PresentedSection> presented(const QVariantList &sections);

signals:
    void inputsChanged();
    void busyChanged();
    void finished(const QString &message);

private:
    QCoro::Task<> write(QUrl file);
    QCoro::Task<> printPages();
    QCoro::Task<QString> header();
    void setBusy(bool busy);

    QString m_stageId;
    QString m_stageTitle;
    QVariantList m_sections;
    QString m_family;
    bool m_busy = false;
};
