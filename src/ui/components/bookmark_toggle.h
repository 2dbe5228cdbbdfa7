#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The section page's bookmark button: whether this section is bookmarked, and the
// change when the reader presses it.
class BookmarkToggle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stageId MEMBER m_stageId NOTIFY sectionChanged)
    Q_PROPERTY(QString sectionId MEMBER m_sectionId NOTIFY sectionChanged)
    Q_PROPERTY(QString title MEMBER m_title)
    Q_PROPERTY(bool bookmarked READ bookmarked NOTIFY bookmarkedChanged)

public:
    explicit BookmarkToggle(QObject *parent = nullptr);

    bool bookmarked() const { return m_bookmarked; }

    // Adds or removes the bookmark; false when the change could not be stored.
    Q_INVOKABLE bool toggle();

signals:
    void sectionChanged();
    void bookmarkedChanged();

private:
    void read();

    QString m_stageId;
    QString m_sectionId;
    QString m_title;
    bool m_bookmarked = false;
};
