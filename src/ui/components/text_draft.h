#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A field's text that the reader writes and the program keeps: saved a moment after
// the last key, and when the field goes (a subclass's destructor calls save()). A text
// over its limit is not saved at all, the last text within it is, and `problem` says
// why; a save that fails stays pending and is tried again at the next change.
class TextDraft : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // What keeps the text from being saved, in the reader's words; empty when nothing does.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    // Short enough that a crash right after typing loses nothing worth a thought.
    static constexpr int kSaveDelayMs = 400;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString problem() const { return m_problem; }

    // Saves what is pending at once.
    Q_INVOKABLE void save();

signals:
    void textChanged();
    void problemChanged();

protected:
    // `what` names the text in messages ("回答"); `limit` is its longest length.
    TextDraft(QString what, qsizetype limit, QObject *parent);
    // The text as stored when the field opens; not a change.
    void setStoredText(const QString &text);
    // Stores the text; false when it could not be stored.
    virtual bool write(const QString &text) = 0;

private:
    void setProblem(const QString &problem);

    QString m_what;
    qsizetype m_limit;
    QString m_text;
    std::optional<QString> m_unsaved; // the latest text within the limit, not stored yet
    QString m_problem;
    QTimer m_saveTimer;
};
