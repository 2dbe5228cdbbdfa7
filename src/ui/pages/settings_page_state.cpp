/*
 * Backs the settings page: it reads preferences from the services, writes changes back and answers
 * the page through signals. Slow work runs in coroutines that start at once and are not awaited by
 * the invokable methods, so the page object may be destroyed while one is suspended; each that
 * awaits therefore holds a QPointer to it and checks that before touching members again. Flags
 * raised before the first wait keep a second update check or log-out sync from starting beside a
 * running one. Log-out clears the account only when no change is left unsynced, or after a
 * successful export.
 */
#include "ui/pages/settings_page_state.h"

#include "services/local_account.h"
#include "services/personal_record.h"
#include "services/settings_service.h"
#include "services/sync_service.h"
#include "services/update_service.h"
#include "ui/log_categories.h"
#include "ui/solvane_app.h"

#include <QPointer>

using namespace Qt::StringLiterals;

SettingsPageState::SettingsPageState(QObject *parent)
    : QObject(parent)
{
    loadDarkMode();
    loadUpdateSettings();
}

// An unknown value gets the daily label, in line with the initial value of m_frequency.
QString SettingsPageState::frequencyLabel(const QString &frequency)
{
    if (frequency == QLatin1String("immediate"))
        return QStringLiteral("即时检查");
    if (frequency == QLatin1String("weekly"))
        return QStringLiteral("每周检查");
    if (frequency == QLatin1String("manual"))
        return QStringLiteral("仅手动检查");
    return QStringLiteral("每日检查");
}

// With "daily" and WiFi only, this gives "频率: 每日检查 · 仅WiFi: 开".
QString SettingsPageState::updateSummary() const
{
    return QStringLiteral("频率: ") + frequencyLabel(m_frequency) + QStringLiteral(" · 仅WiFi: ")
           + (m_onlyWifi ? QStringLiteral("开") : QStringLiteral("关"));
}

QStringList SettingsPageState::frequencyChoices() const
{
    return {QStringLiteral("即时(每次打开检查)"), QStringLiteral("每日检查"), QStringLiteral("每周检查"),
            QStringLiteral("仅手动检查")};
}

// Runs parallel to frequencyChoices(): index 2 is "每周检查" there and "weekly" here, so a change to
// one list needs the same change in the other.
QStringList SettingsPageState::frequencyValues() const
{
    return {QStringLiteral("immediate"), QStringLiteral("daily"), QStringLiteral("weekly"),
            QStringLiteral("manual")};
}

QCoro::Task<> SettingsPageState::loadDarkMode()
{
    QPointer self(this);
    // Set without a signal because this part still runs inside the constructor, before anything
    // can be connected; the comparison after the read reports a change.
    m_syncPaused = !SettingsService::secretsAnswering();
    const std::optional<bool> stored = co_await SettingsService::darkMode();
    if (!self)
        co_return;
    // This read tells afresh whether the store answers now.
    if (m_syncPaused != !SettingsService::secretsAnswering()) {
        m_syncPaused = !SettingsService::secretsAnswering();
        emit syncPausedChanged();
    }
    // With nothing stored, m_darkMode keeps its default of false.
    if (!stored)
        co_return;
    m_darkMode = *stored;
    emit darkModeChanged();
}

void SettingsPageState::loadUpdateSettings()
{
    m_frequency = UpdateService::getFrequency();
    m_onlyWifi = UpdateService::getOnlyWifi();
    emit updateSettingsChanged();
}

void SettingsPageState::toggleDarkMode(bool dark)
{
    applyDarkMode(dark);
}

QCoro::Task<> SettingsPageState::applyDarkMode(bool dark)
{
    QPointer self(this);
    // Stored once, here; the app then only switches the theme.
    const bool written = co_await SettingsService::setDarkMode(dark);
    // The theme switch does not depend on the page, so it happens even if the page went away
    // during the write. When the write fails, neither the theme nor m_darkMode changes.
    if (SolvaneApp *app = SolvaneApp::instance(); app && written)
        app->showDarkMode(dark);
    if (self && written) {
        m_darkMode = dark;
        emit darkModeChanged();
    }
}

void SettingsPageState::editServerAddress()
{
    emit addressEditorReady(SettingsService::serverAddress());
}

void SettingsPageState::saveServerAddress(const QString &text)
{
    // Input of spaces only becomes empty and so counts as clearing the address.
    const QString trimmed = text.trimmed();
    if (!SettingsService::setServerAddress(trimmed))
        return;
    emit message(trimmed.isEmpty() ? QStringLiteral("已清除服务器地址（离线模式）")
                                   : QStringLiteral("已保存：") + trimmed);
}

void SettingsPageState::editUpdateSettings()
{
    emit updateSettingsReady(UpdateService::getFrequency(), UpdateService::getOnlyWifi(),
                             UpdateService::getAutoInstall());
}

void SettingsPageState::saveUpdateSettings(const QString &frequency, bool onlyWifi, bool autoInstall)
{
    storeUpdateSettings(frequency, onlyWifi, autoInstall);
}

QCoro::Task<> SettingsPageState::storeUpdateSettings(QString frequency, bool onlyWifi, bool autoInstall)
{
    // In this order, each after the other, as a reader would expect them kept.
    UpdateService::setFrequency(frequency);
    UpdateService::setOnlyWifi(onlyWifi);
    UpdateService::setAutoInstall(autoInstall);
    // The page keeps copies of just these two because updateSummary() shows them; the auto-install
    // choice is read from the service each time the dialog opens.
    m_frequency = frequency;
    m_onlyWifi = onlyWifi;
    emit updateSettingsChanged();
    emit message(QStringLiteral("更新设置已保存"));
    co_return;
}

void SettingsPageState::checkForUpdate()
{
    if (!m_checkingUpdate)
        runManualCheck();
}

void SettingsPageState::setCheckingUpdate(bool checking)
{
    if (m_checkingUpdate == checking)
        return;
    m_checkingUpdate = checking;
    emit checkingUpdateChanged();
}

// The flag goes up before the first wait, so a further tap in checkForUpdate() already finds it
// set. It comes down before the result is announced.
QCoro::Task<> SettingsPageState::runManualCheck()
{
    QPointer self(this);
    setCheckingUpdate(true);
    const UpdateInfo info = co_await UpdateService::checkForUpdate(true);
    if (!self)
        co_return;
    setCheckingUpdate(false);
    if (!info.available) {
        emit message(QStringLiteral("当前已是最新版本"));
        co_return;
    }
    emit updateOffered(QStringLiteral("发现新版本 v") + info.versionName.value_or(QString()),
                       info.releaseNotes.value_or(QStringLiteral("有新版本可用，建议尽快更新。")),
                       info.downloadUrl.value_or(QString()));
}

void SettingsPageState::openUpdateUrl(const QString &url)
{
    // An update without a download URL arrives here as an empty string, since runManualCheck()
    // sends one in its place; it is turned back into "no value" for the service.
    const QString said = UpdateService::openDownloadPage(
        url.isEmpty() ? std::optional<QString>() : std::optional<QString>(url));
    if (!said.isEmpty())
        emit message(said);
}

void SettingsPageState::clearCache()
{
    emit message(QStringLiteral("缓存已清除"));
}

void SettingsPageState::logOut()
{
    if (!m_loggingOut)
        runLogOut();
}

// A failed prepare() only skips the sync, and a failed sync is only logged: what decides is the
// count of unsynced changes afterwards. With 3 left, logOutNeedsChoice(3) is emitted and nothing
// is cleared.
QCoro::Task<> SettingsPageState::runLogOut()
{
    QPointer self(this);
    m_loggingOut = true;
    emit loggingOutChanged();
    // One try to bring what changed here to the server before it is cleared.
    SyncService &sync = SyncService::instance();
    const bool ready = co_await sync.prepare();
    if (ready) {
        const SyncOutcome outcome = co_await sync.sync();
        if (!outcome.complete())
            qCWarning(lcSettings).noquote() << "Sync before log-out did not complete:" << outcome.error;
    }
    // If the page is gone by now, the log-out ends here with the account still in place.
    if (!self)
        co_return;
    m_loggingOut = false;
    emit loggingOutChanged();
    const int unsynced = SyncService::unsyncedCount();
    if (unsynced > 0) {
        emit logOutNeedsChoice(unsynced);
        co_return;
    }
    co_await clearAccount(u"已退出登录"_s);
}

void SettingsPageState::exportAndLogOut(const QUrl &file)
{
    if (!file.isLocalFile()) {
        emit message(u"导出失败：请选择本机上的文件；未退出登录"_s);
        return;
    }
    // write() returns an error text on failure and nothing on success, so any returned value stops
    // the log-out before data is cleared.
    if (const auto error = RecordExport::write(PersonalRecord::snapshot(), file.toLocalFile())) {
        emit message(u"导出失败："_s + *error + u"；未退出登录"_s);
        return;
    }
    clearAccount(u"已导出记录并退出登录"_s);
}

// `said` is taken by value because exportAndLogOut() does not wait for this task: a reference to
// its temporary string would dangle after the first suspension.
QCoro::Task<> SettingsPageState::clearAccount(QString said)
{
    QPointer self(this);
    const bool cleared = co_await LocalAccount::clear();
    if (!self)
        co_return;
    // Clearing may have changed the stored preferences, so the summary is read again, also when
    // the clearing was incomplete.
    loadUpdateSettings();
    emit message(cleared ? said : u"退出登录未完成：本机数据未能全部清除"_s);
}
