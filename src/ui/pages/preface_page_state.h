#pragma once

#include "ui/models/text_section_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QObject>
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
    // The shown sections: title, body, icon and kind (the view colours each kind).
    Q_PROPERTY(TextSectionModel *sections READ sections CONSTANT)

public:
    // How a kind of section looks, chosen by its exact id.
    struct SectionStyle
    {
        QString icon;
        QString kind; // overview, structure, flow, special, resources, cautions, milestones, other
    };
    static SectionStyle styleFor(const QString &id);

    explicit PrefacePageState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString content() const { return m_content; }
    TextSectionModel *sections() const { return m_sections; }

signals:
    void loaded();

private:
    QCoro::Task<> load();

    bool m_loading = true;
    bool m_failed = false;
    QString m_title = QStringLiteral("前言");
    QString m_subtitle;
    QString m_content;
    TextSectionModel *m_sections;
};
