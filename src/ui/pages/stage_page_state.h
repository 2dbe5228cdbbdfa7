#pragma once

#include "ui/models/section_grid_model.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The stage page: loads the stage file once, when the page is made with its
// inputs (the stage id and the stage's entry of the content index), and lays it
// out as the core perspective, the introduction, the section grid and the stopover.
// The grid's read marks are read again whenever the page asks (it shows again).
class StagePageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString stageId READ stageId WRITE setStageId NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap stage READ stage WRITE setStage NOTIFY inputsChanged)

    // From the entry: shown before and after the stage file has loaded.
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY inputsChanged)
    Q_PROPERTY(bool hasTheme READ hasTheme NOTIFY inputsChanged)
    Q_PROPERTY(QString theme READ theme NOTIFY inputsChanged)
    Q_PROPERTY(QString guide READ guide NOTIFY inputsChanged)
    Q_PROPERTY(QString privacyNotes READ privacyNotes NOTIFY inputsChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY contentChanged)
    Q_PROPERTY(bool hasCorePerspective READ hasCorePerspective NOTIFY contentChanged)
    Q_PROPERTY(QString corePerspective READ corePerspective NOTIFY contentChanged)
    Q_PROPERTY(QString intro READ intro NOTIFY contentChanged)
    Q_PROPERTY(int sectionCount READ sectionCount NOTIFY contentChanged)
    Q_PROPERTY(SectionGridModel *sections READ sections CONSTANT)
    Q_PROPERTY(bool hasStopover READ hasStopover NOTIFY contentChanged)
    Q_PROPERTY(QString stopoverTitle READ stopoverTitle NOTIFY contentChanged)
    Q_PROPERTY(QString stopoverSubtitle READ stopoverSubtitle NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap stopoverInputs READ stopoverInputs NOTIFY contentChanged)
    // The sections in grid order as a meeting or a handout takes them:
    // [{heading, subtitle, content, leaderNotes}].
    Q_PROPERTY(QVariantList presented READ presented NOTIFY contentChanged)

public:
    explicit StagePageState(QObject *parent = nullptr);

    QString stageId() const { return m_stageId; }
    void setStageId(const QString &stageId);
    QVariantMap stage() const { return m_entry.toVariantMap(); }
    void setStage(const QVariantMap &stage);

    QString title() const;
    QString subtitle() const;
    bool hasTheme() const;
    QString theme() const;
    QString guide() const;
    QString privacyNotes() const;

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    bool hasCorePerspective() const { return m_corePerspective.has_value(); }
    QString corePerspective() const { return m_corePerspective.value_or(QString()); }
    QString intro() const { return m_intro; }
    int sectionCount() const { return m_sections->rowCount(); }
    SectionGridModel *sections() const { return m_sections; }
    bool hasStopover() const { return !m_stopoverInputs.isEmpty(); }
    QString stopoverTitle() const { return m_stopoverTitle; }
    QString stopoverSubtitle() const { return m_stopoverSubtitle; }
    QVariantMap stopoverInputs() const { return m_stopoverInputs; }
    QVariantList presented() const { return m_presented; }

    // Reads the reading record again and marks the grid's read sections.
    Q_INVOKABLE void refreshReadMarks();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputsChanged();
    void contentChanged();

private:
    QCoro::Task<> load();
    QCoro::Task<> loadReadMarks();
    void show(const QJsonObject &stageFile);

    QString m_stageId;
    QJsonObject m_entry;
    bool m_started = false;

    bool m_loading = true;
    bool m_failed = false;
    std::optional<QString> m_corePerspective;
    QString m_intro;
    SectionGridModel *m_sections;
    QString m_stopoverTitle;
    QString m_stopoverSubtitle;
    QVariantMap m_stopoverInputs;
    QVariantList m_presented;
};
