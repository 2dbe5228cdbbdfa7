#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QtQml/qqmlregistration.h>

// Fills the document of a TextEdit with a text whose Greek and Hebrew runs are set
// in their own font family, one paragraph per line, every line lineHeight times the
// font size high. Emoji get the colour emoji font, which the page font's fallback
// would not pick. The text stays plain, so selecting and copying across runs gives
// it back unchanged.
class LanguageRunDocument : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The font size in pixels and the line height as a multiple of it.
    Q_PROPERTY(double pixelSize READ pixelSize WRITE setPixelSize NOTIFY lineHeightChanged)
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)
    Q_PROPERTY(QString runFamily READ runFamily WRITE setRunFamily NOTIFY runFamilyChanged)
    Q_PROPERTY(QString emojiFamily READ emojiFamily WRITE setEmojiFamily NOTIFY runFamilyChanged)
    // The words of a search, each occurrence marked with highlightColor behind it and
    // set in highlightTextColor.
    Q_PROPERTY(QString highlightQuery READ highlightQuery WRITE setHighlightQuery NOTIFY highlightChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY highlightChanged)
    Q_PROPERTY(QColor highlightTextColor READ highlightTextColor WRITE setHighlightTextColor NOTIFY highlightChanged)
    // The document position of the first marked occurrence, or -1.
    Q_PROPERTY(int firstHighlight READ firstHighlight NOTIFY highlightChanged)

public:
    explicit LanguageRunDocument(QObject *parent = nullptr);

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QString text() const { return m_text; }
    void setText(const QString &text);
    double pixelSize() const { return m_pixelSize; }
    void setPixelSize(double pixelSize);
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double lineHeight);
    QString runFamily() const { return m_runFamily; }
    void setRunFamily(const QString &family);
    QString emojiFamily() const { return m_emojiFamily; }
    void setEmojiFamily(const QString &family);
    QString highlightQuery() const { return m_highlightQuery; }
    void setHighlightQuery(const QString &query);
    QColor highlightColor() const { return m_highlightColor; }
    QColor highlightTextColor() const { return m_highlightTextColor; }
    void setHighlightTextColor(const QColor &color);
    void setHighlightColor(const QColor &color);
    int firstHighlight() const { return m_firstHighlight; }

signals:
    void documentChanged();
    void textChanged();
    void lineHeightChanged();
    void runFamilyChanged();
    void highlightChanged();

private:
    void rebuild();
    void markHighlights(QTextCursor &cursor);
    void insertRun(QTextCursor &cursor, QStringView run, const QTextCharFormat &format,
                   const QTextBlockFormat &paragraph);

    QPointer<QQuickTextDocument> m_document;
    QString m_text;
    double m_pixelSize = 14;
    double m_lineHeight = 1.0;
    QString m_runFamily = QStringLiteral("Times New Roman");
    QString m_emojiFamily = QStringLiteral("Noto Color Emoji");
    QString m_highlightQuery;
    QColor m_highlightColor = QColor(0xF3, 0xD9, 0xA8);
    QColor m_highlightTextColor = QColor(0x1F, 0x1B, 0x16);
    int m_firstHighlight = -1;
};
