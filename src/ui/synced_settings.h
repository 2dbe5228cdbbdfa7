#pragma once

#include <QObject>

// Says when a sync has stored what the server sent, so that the objects holding a
// synced setting (text size, reading preferences) take it up on the open pages.
class SyncedSettings : public QObject
{
    Q_OBJECT

public:
    static SyncedSettings &instance();
    void announceApplied() { emit applied(); }

signals:
    void applied();

private:
    SyncedSettings() = default;
};
