#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// "保存图片" of the devotional detail page: the day's verse drawn as a picture to
// share, saved as PNG to the file the reader chose.
class VerseImageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString verse MEMBER m_verse NOTIFY inputsChanged)
    Q_PROPERTY(QString reference MEMBER m_reference NOTIFY inputsChanged)
    // The reader's scripture face, and whether scripture is set in italics.
    Q_PROPERTY(QString family MEMBER m_family NOTIFY inputsChanged)
    Q_PROPERTY(bool italic MEMBER m_italic NOTIFY inputsChanged)
    Q_PROPERTY(QUrl suggestedFile READ suggestedFile NOTIFY inputsChanged)
    Q_PROPERTY(QUrl suggestedFolder READ suggestedFolder CONSTANT)

public:
    explicit VerseImageState(QObject *parent = nullptr);

    QUrl suggestedFile() const;
    QUrl suggestedFolder() const;

    // Draws the picture in the theme's colours and saves it; the message to show.
    Q_INVOKABLE QString saveTo(const QUrl &file, const QColor &background, const QColor &ink, const QColor &accent,
                               const QColor &muted) const;

    // "2026年12月18日 星期五"
    static QString spokenDate(const QDate &date);

signals:
    void inputsChanged();

private:
    QString m_verse;
    QString m_reference;
    QString m_family;
    bool m_italic = false;
};
