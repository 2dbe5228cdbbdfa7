/*
 * Measures text with a throwaway QTextLayout and finds the pixel size by bisection, at the cost of
 * one whole layout for each size tried.
 */
#include "ui/text/text_fit.h"

#include <QTextLayout>
#include <QTextOption>

namespace TextFit {

qreal laidOutHeight(const QString &text, const QFont &font, qreal width, qreal lineHeight)
{
    QString shown = text;
    // QTextLayout starts a new line at U+2028 and not at "\n", so the newlines are swapped in a
    // copy.
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height() * lineHeight;
    }
    layout.endLayout();
    return height;
}

int pixelSize(const QString &text, QFont font, QSizeF box, int minimum, int maximum, qreal lineHeight)
{
    const auto fits = [&](int size) {
        font.setPixelSize(size);
        return laidOutHeight(text, font, box.width(), lineHeight) <= box.height();
    };
    minimum = std::max(1, minimum);
    if (maximum <= minimum || !fits(minimum))
        return minimum;
    // Larger type takes more height, so the largest size that fits is found by halving.
    int low = minimum; // fits
    // Starting one past the maximum lets the maximum itself be tried: from 10 to 20, high starts
    // at 21 and the middles run 15, 18, 19, 20 when all fit.
    int high = maximum + 1; // taken not to fit
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

} // namespace TextFit
