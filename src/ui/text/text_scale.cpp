/*
 * Holds the text size as an index into a table of percentages; loading maps the stored factor to
 * its nearest step, and choosing a step stores its factor.
 */
#include "ui/text/text_scale.h"

#include "services/settings_service.h"
#include "ui/log_categories.h"
#include "ui/synced_settings.h"

#include <cmath>

const QList<int> TextScale::kPercentSteps{85, 90, 100, 110, 120, 135, 150, 160};

TextScale::TextScale(QObject *parent)
    : QObject(parent)
{
    reload();
    connect(&SyncedSettings::instance(), &SyncedSettings::applied, this, &TextScale::reload);
}

int TextScale::stepFor(double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return kStandardStep;
    int best = kStandardStep;
    for (int i = 0; i < kPercentSteps.size(); ++i) {
        // Only a strictly nearer step wins, so a tie leaves the standard step in place: 1.05 is 5
        // away from both 100 and 110 and stays at 100.
        if (std::abs(kPercentSteps[i] - factor * 100) < std::abs(kPercentSteps[best] - factor * 100))
            best = i;
    }
    return best;
}

void TextScale::reload()
{
    const std::optional<double> stored = SettingsService::textScale();
    const int step = stored ? stepFor(*stored) : kStandardStep;
    if (step == m_step)
        return;
    m_step = step;
    emit factorChanged();
}

void TextScale::setStep(int step)
{
    step = std::clamp(step, 0, int(kPercentSteps.size()) - 1);
    if (step == m_step)
        return;
    // Set before factor() is called below, which computes the value to store from it.
    m_step = step;
    if (!SettingsService::setTextScale(factor()))
        qCWarning(lcTextScale) << "The text size could not be stored; it holds for this run only";
    emit factorChanged();
}
