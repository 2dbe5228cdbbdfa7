#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Fills the document of a TextEdit with a text whose Greek and Hebrew runs are set
// in their own font family, one paragraph per line at the given line height. The
// text stays plain, so selecting and copying across runs gives it back unchanged.
class LanguageRunDocument : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // A multiple of the font's line height.
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)
    Q_PROPERTY(QString runFamily READ runFamily WRITE setRunFamily NOTIFY runFamilyChanged)

public:
    explicit LanguageRunDocument(QObject *parent = nullptr);

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QString text() const { return m_text; }
    void setText(const QString &text);
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double lineHeight);
    QString runFamily() const { return m_runFamily; }
    void setRunFamily(const QString &family);

signals:
    void documentChanged();
    void textChanged();
    void lineHeightChanged();
    void runFamilyChanged();

private:
    void rebuild();

    QPointer<QQuickTextDocument> m_document;
    QString m_text;
    double m_lineHeight = 1.0;
    QString m_runFamily = QStringLiteral("Times New Roman");
};
