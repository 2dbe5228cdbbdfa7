#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The preface page: reads the preface file once per opening. Loading, then
// either failed (no readable object) or shown.
class PrefacePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loaded)
    Q_PROPERTY(bool failed READ failed NOTIFY loaded)
    Q_PROPERTY(QString title READ title NOTIFY loaded)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY loaded)
    Q_PROPERTY(QString content READ content NOTIFY loaded)
    // Each shown section: title, content, icon, accent, background.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY loaded)

public:
    static constexpr auto kPath = "assets/data/preface.json";

    // How a kind of section looks, chosen by its exact id.
    struct SectionStyle
    {
        QString icon;
        QColor accent;
        QColor background;
    };
    static SectionStyle styleFor(const QString &id);

    explicit PrefacePageState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString content() const { return m_content; }
    QVariantList sections() const { return m_sections; }

signals:
    void loaded();

private:
    void load();

    bool m_loading = true;
    bool m_failed = false;
    QString m_title = QStringLiteral("前言");
    QString m_subtitle;
    QString m_content;
    QVariantList m_sections;
};
