#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The devotional page's "我的心得" field: today's reflection, read when the page
// opens and saved while the reader types (a moment after the last key) and when
// the page closes.
class ReflectionDraft : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString reference MEMBER m_reference)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    // Short enough that a crash right after typing loses nothing worth a thought.
    static constexpr int kSaveDelayMs = 400;

    explicit ReflectionDraft(QObject *parent = nullptr);
    ~ReflectionDraft() override;

    QString text() const { return m_text; }
    void setText(const QString &text);

    // Saves what is pending at once.
    Q_INVOKABLE void save();

signals:
    void textChanged();

private:
    QDate m_day; // the reader's day when the page opened: a page kept open past midnight stays on it
    QString m_reference;
    QString m_text;
    bool m_pending = false;
    QTimer m_saveTimer;
};
