#pragma once

#include <QFont>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Centred lines of text whose glyphs are filled with a linear gradient running
// from the top-left to the bottom-right corner of the text.
class GradientText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY appearanceChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY appearanceChanged)
    // Line box height as a multiple of the font's pixel size.
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY appearanceChanged)
    // Gradient colours and their positions (0 to 1), pairwise.
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList stops READ stops WRITE setStops NOTIFY appearanceChanged)

public:
    explicit GradientText(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double lineHeight);
    QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList &colors);
    QVariantList stops() const { return m_stops; }
    void setStops(const QVariantList &stops);

    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    void relayout();
    double lineBox() const;

    QString m_text;
    QFont m_font;
    double m_lineHeight = 1.0;
    QVariantList m_colors;
    QVariantList m_stops;
};
