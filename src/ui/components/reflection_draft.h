#pragma once

#include "ui/components/text_draft.h"

#include <QDate>
#include <QtQml/qqmlregistration.h>

// The devotional page's "我的心得" field: today's reflection, read when the page
// opens and saved while the reader types and when the page closes.
class ReflectionDraft : public TextDraft
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString reference MEMBER m_reference)

public:
    explicit ReflectionDraft(QObject *parent = nullptr);
    ~ReflectionDraft() override;

protected:
    bool write(const QString &text) override;

private:
    QDate m_day; // the reader's day when the page opened: a page kept open past midnight stays on it
    QString m_reference;
};
