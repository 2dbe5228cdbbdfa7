#pragma once

#include "services/update_info.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A build the server offers, as the update dialogs present it. The main screen's
// dialog uses the title and notes; the settings page's manual check uses the
// manual* texts, which never mark a forced update.
class UpdateOffer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by an update check")
    Q_PROPERTY(bool forced READ forced CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString titleMark READ titleMark CONSTANT)
    Q_PROPERTY(QString titleText READ titleText CONSTANT)
    Q_PROPERTY(bool hasReleaseNotes READ hasReleaseNotes CONSTANT)
    Q_PROPERTY(QString notesText READ notesText CONSTANT)
    Q_PROPERTY(QString manualTitle READ manualTitle CONSTANT)
    Q_PROPERTY(QString manualText READ manualText CONSTANT)
    Q_PROPERTY(QString downloadUrl READ downloadUrl CONSTANT)

public:
    explicit UpdateOffer(UpdateInfo info, QObject *parent = nullptr);

    const UpdateInfo &info() const { return m_info; }

    bool forced() const { return m_info.force; }
    // "⚠️ 必须更新到 v1.9.0" or "发现新版本 v1.9.0"; the mark ("⚠️" or empty) and the
    // words apart, since the mark needs the colour emoji font.
    QString title() const;
    QString titleMark() const;
    QString titleText() const;
    // Release notes that are there and not empty; else a general line.
    bool hasReleaseNotes() const;
    QString notesText() const;
    // The settings page's dialog: release notes whenever present, even empty.
    QString manualTitle() const;
    QString manualText() const;
    QString downloadUrl() const { return m_info.downloadUrl.value_or(QString()); }

private:
    UpdateInfo m_info;
};
