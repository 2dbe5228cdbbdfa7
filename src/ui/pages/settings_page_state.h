#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The settings page: dark mode, server address, update preferences, the manual
// update check, clearing the cache and log-out. Everything shown lives in the
// stores; the page keeps only what it displays.
class SettingsPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY darkModeChanged)
    Q_PROPERTY(QString updateSummary READ updateSummary NOTIFY updateSettingsChanged)
    Q_PROPERTY(QStringList frequencyChoices READ frequencyChoices CONSTANT)
    Q_PROPERTY(QStringList frequencyValues READ frequencyValues CONSTANT)
    // True while a manual update check waits for the server (up to 10 s).
    Q_PROPERTY(bool checkingUpdate READ checkingUpdate NOTIFY checkingUpdateChanged)
    // The secret store did not answer its last read (a locked keyring): no login,
    // so no sync, until it answers; the next start tries again.
    Q_PROPERTY(bool syncPaused READ syncPaused NOTIFY syncPausedChanged)
    // True while log-out tries its one sync before anything is cleared.
    Q_PROPERTY(bool loggingOut READ loggingOut NOTIFY loggingOutChanged)

public:
    explicit SettingsPageState(QObject *parent = nullptr);

    bool darkMode() const { return m_darkMode; }
    bool checkingUpdate() const { return m_checkingUpdate; }
    bool syncPaused() const { return m_syncPaused; }
    bool loggingOut() const { return m_loggingOut; }
    QString updateSummary() const;
    QStringList frequencyChoices() const;
    QStringList frequencyValues() const;

    static QString frequencyLabel(const QString &frequency);

    Q_INVOKABLE void toggleDarkMode(bool dark);
    // Asks for the address editor; answered by addressEditorReady with the starting text.
    Q_INVOKABLE void editServerAddress();
    Q_INVOKABLE void saveServerAddress(const QString &text);
    // Asks for the update settings dialog; answered by updateSettingsReady.
    Q_INVOKABLE void editUpdateSettings();
    Q_INVOKABLE void saveUpdateSettings(const QString &frequency, bool onlyWifi, bool autoInstall);
    // A tap while a check is under way is not a second check.
    Q_INVOKABLE void checkForUpdate();
    Q_INVOKABLE void openUpdateUrl(const QString &url);
    Q_INVOKABLE void clearCache();
    // Syncs once, then clears the account; when changes are still not on the server,
    // asks first (logOutNeedsChoice) and clears nothing.
    Q_INVOKABLE void logOut();
    // The choice offered for unsynced changes: the record exported to `file` (the JSON
    // beside it), and only when that worked, the log-out.
    Q_INVOKABLE void exportAndLogOut(const QUrl &file);

signals:
    void darkModeChanged();
    void updateSettingsChanged();
    void checkingUpdateChanged();
    void syncPausedChanged();
    void loggingOutChanged();
    // `count` synced changes did not reach the server: export first, or cancel.
    void logOutNeedsChoice(int count);
    void message(const QString &text);
    void addressEditorReady(const QString &initialText);
    void updateSettingsReady(const QString &frequency, bool onlyWifi, bool autoInstall);
    // A newer version was offered by the manual check (forced or not: the same dialog).
    void updateOffered(const QString &title, const QString &notes, const QString &downloadUrl);

private:
    QCoro::Task<> loadDarkMode();
    void loadUpdateSettings();
    QCoro::Task<> applyDarkMode(bool dark);
    QCoro::Task<> storeUpdateSettings(QString frequency, bool onlyWifi, bool autoInstall);
    QCoro::Task<> runManualCheck();
    QCoro::Task<> runLogOut();
    QCoro::Task<> clearAccount(QString said);
    void setCheckingUpdate(bool checking);

    bool m_darkMode = false;
    bool m_checkingUpdate = false;
    bool m_syncPaused = false;
    bool m_loggingOut = false;
    QString m_frequency = QStringLiteral("daily");
    bool m_onlyWifi = true;
};
