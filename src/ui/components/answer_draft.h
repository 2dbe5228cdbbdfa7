#pragma once

#include "ui/components/text_draft.h"

#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// The section page's "我的回答" field under the questions (🌊): the section's answer,
// read once the page has named the section and saved while the reader types and when
// the page closes.
class AnswerDraft : public TextDraft, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString stageId MEMBER m_stageId)
    Q_PROPERTY(QString sectionId MEMBER m_sectionId)
    // The section's title, kept with the answer for the 我的 tab and the export.
    Q_PROPERTY(QString title MEMBER m_title)

public:
    explicit AnswerDraft(QObject *parent = nullptr);
    ~AnswerDraft() override;

    void classBegin() override {}
    void componentComplete() override;

protected:
    bool write(const QString &text) override;

private:
    QString m_stageId;
    QString m_sectionId;
    QString m_title;
};
