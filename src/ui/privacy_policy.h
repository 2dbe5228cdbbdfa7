#pragma once

#include "ui/models/text_section_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The privacy policy's fixed text and the contact details the static pages show.
class PrivacyPolicy : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(TextSectionModel *sections READ sections CONSTANT)
    Q_PROPERTY(QString dateLine READ dateLine CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)

public:
    explicit PrivacyPolicy(QObject *parent = nullptr);

    // The numbered sections, heading and body; bodies are trimmed for display.
    static QList<TextSection> sectionTexts();
    TextSectionModel *sections() const { return m_sections; }
    static QString dateLine() { return QStringLiteral("最后更新：2026年9月16日 · 生效版本 V2"); }
    static QString supportEmail() { return QStringLiteral("support@solvane.example"); }

private:
    TextSectionModel *m_sections;
};
