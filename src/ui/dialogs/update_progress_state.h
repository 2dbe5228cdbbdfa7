#pragma once

#include "services/update_info.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <stop_token>

class UpdateOffer;

// The progress dialog of one install attempt: download, verification, hand-over
// to the updater. While it runs the reader can cancel it; afterwards its single
// button only closes the dialog, whatever its label.
class UpdateProgressState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)
    Q_PROPERTY(bool ok READ ok NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)

public:
    explicit UpdateProgressState(QObject *parent = nullptr);
    // A dialog closed mid-download takes its download with it.
    ~UpdateProgressState() override;

    double progress() const { return m_progress; }
    QString status() const { return m_status; }
    bool done() const { return m_done; }
    bool ok() const { return m_ok; }
    QString buttonText() const;

    // Starts the attempt for the offer; a second call does nothing.
    Q_INVOKABLE void run(UpdateOffer *offer);
    // Stops the attempt before the hand-over: the download ends at once and
    // nothing is left on disk. Does nothing once the updater runs.
    Q_INVOKABLE void cancel();

    // "下载中 37%": the share rounded to a whole percent.
    static QString downloadingStatus(double share);

signals:
    void changed();
    // The updater runs and will replace the program's files in two seconds: the
    // program has to quit before then.
    void handedOver();

private:
    QCoro::Task<> attempt(UpdateInfo info);

    double m_progress = 0;
    QString m_status;
    bool m_started = false;
    bool m_done = false;
    bool m_ok = false;
    std::stop_source m_stop;
};
