#pragma once

#include <QObject>
#include <QPointer>
#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include "ui/dialogs/update_offer.h"

// The three-tab main screen. Created once per run, when the gate opens; starts
// the update check and the login refresh side by side, waiting for neither.
class MainPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tabIndex READ tabIndex WRITE selectTab NOTIFY tabIndexChanged)

public:
    explicit MainPageState(QObject *parent = nullptr);

    int tabIndex() const { return m_tabIndex; }
    Q_INVOKABLE void selectTab(int index);

signals:
    void tabIndexChanged();
    // The start-up check found a build to offer; the screen shows its dialog.
    void updateAvailable(UpdateOffer *offer);

private:
    QCoro::Task<> checkForUpdate();
    QCoro::Task<> syncIdentity();

    int m_tabIndex = 0;
};
