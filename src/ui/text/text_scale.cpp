#include "ui/text/text_scale.h"

#include "platform/platform.h"

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcTextScale, "solvane.textscale")

const QList<int> TextScale::kPercentSteps{85, 90, 100, 110, 120, 135, 150, 160};

TextScale::TextScale(QObject *parent)
    : QObject(parent)
{
    reload();
}

int TextScale::stepFor(double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return kStandardStep;
    int best = kStandardStep;
    for (int i = 0; i < kPercentSteps.size(); ++i) {
        if (std::abs(kPercentSteps[i] - factor * 100) < std::abs(kPercentSteps[best] - factor * 100))
            best = i;
    }
    return best;
}

void TextScale::reload()
{
    const QVariant stored = Platform::current().preferences().value(QLatin1String(kKey));
    // A value synced from another device may come as any number type.
    bool ok = false;
    const double factor = stored.toDouble(&ok);
    const int step = ok ? stepFor(factor) : kStandardStep;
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
    m_step = step;
    if (!Platform::current().preferences().setReal(QLatin1String(kKey), factor()))
        qCWarning(lcTextScale) << "The text size could not be stored; it holds for this run only";
    emit factorChanged();
}
