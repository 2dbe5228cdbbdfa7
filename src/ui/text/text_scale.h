#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The size of every reading text, as a factor of its standard size, in steps from
// 85 % to 160 %. Kept in the preferences under a "settings" key, so that it
// travels with the reader's other synced settings.
class TextScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double factor READ factor NOTIFY factorChanged)
    Q_PROPERTY(int percent READ percent NOTIFY factorChanged)
    Q_PROPERTY(int step READ step WRITE setStep NOTIFY factorChanged)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    Q_PROPERTY(bool canGrow READ canGrow NOTIFY factorChanged)
    Q_PROPERTY(bool canShrink READ canShrink NOTIFY factorChanged)

public:
    static constexpr auto kKey = "settings_text_scale";
    static const QList<int> kPercentSteps;
    static constexpr int kStandardStep = 2; // 100 %

    // Reads the stored size; the standard size when none is stored.
    explicit TextScale(QObject *parent = nullptr);

    // The step nearest to a stored factor; the standard step for anything unusable.
    static int stepFor(double factor);

    double factor() const { return kPercentSteps.at(m_step) / 100.0; }
    int percent() const { return kPercentSteps.at(m_step); }
    int step() const { return m_step; }
    // Stores the new size; a step out of range is brought within it.
    void setStep(int step);
    int stepCount() const { return int(kPercentSteps.size()); }
    bool canGrow() const { return m_step + 1 < kPercentSteps.size(); }
    bool canShrink() const { return m_step > 0; }

    Q_INVOKABLE void grow() { setStep(m_step + 1); }
    Q_INVOKABLE void shrink() { setStep(m_step - 1); }
    Q_INVOKABLE void reset() { setStep(kStandardStep); }
    // Takes up the stored size again (after a sync brought another device's).
    Q_INVOKABLE void reload();

signals:
    void factorChanged();

private:
    int m_step = kStandardStep;
};
