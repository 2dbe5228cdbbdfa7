/*
 * Exposes the index, the reading progress and the grid geometry to QML, each group with its own
 * change signal. The view writes its width and height; the setters lead to updateGeometry(), and
 * the four geometry getters read the stored result. Index and progress arrive separately and in no
 * fixed order, so a view has to check loading and progressReady independently.
 */
#pragma once

#include "ui/models/stage_card_model.h"
#include "ui/pages/stage_grid_geometry.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The home tab: the content index, the reading progress and the stage grid's
// geometry. Loads the index once per page and the progress again whenever the
// page asks (it shows again after a pushed page closes).
class HomePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY indexChanged)
    Q_PROPERTY(QString title READ title NOTIFY indexChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY indexChanged)
    Q_PROPERTY(QString version READ version NOTIFY indexChanged)
    Q_PROPERTY(int stageCount READ stageCount NOTIFY indexChanged)
    Q_PROPERTY(StageCardModel *stages READ stages CONSTANT)

    Q_PROPERTY(bool progressReady READ progressReady NOTIFY progressChanged)
    Q_PROPERTY(int currentStage READ currentStage NOTIFY progressChanged)
    Q_PROPERTY(int streak READ streak NOTIFY progressChanged)
    Q_PROPERTY(QString verse READ verse NOTIFY progressChanged)

    // The area below the app bar; the grid follows it.
    Q_PROPERTY(qreal viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewSizeChanged)
    Q_PROPERTY(qreal viewHeight READ viewHeight WRITE setViewHeight NOTIFY viewSizeChanged)
    Q_PROPERTY(int columns READ columns NOTIFY geometryChanged)
    Q_PROPERTY(qreal sideMargin READ sideMargin NOTIFY geometryChanged)
    Q_PROPERTY(qreal tileWidth READ tileWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal tileHeight READ tileHeight NOTIFY geometryChanged)

public:
    explicit HomePageState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString version() const { return m_version; }
    // Asked of the model each time, not stored, so it can't drift from the entries the model
    // holds.
    int stageCount() const { return m_stages->rowCount(); }
    StageCardModel *stages() const { return m_stages; }

    bool progressReady() const { return m_progressReady; }
    int currentStage() const { return m_currentStage; }
    int streak() const { return m_streak; }
    QString verse() const { return m_verse; }

    // Reads the reading record again: the banner's stage and streak follow new marks.
    Q_INVOKABLE void refreshProgress() { loadProgress(); }

    qreal viewWidth() const { return m_viewWidth; }
    qreal viewHeight() const { return m_viewHeight; }
    void setViewWidth(qreal width);
    void setViewHeight(qreal height);
    int columns() const { return m_geometry.columns; }
    qreal sideMargin() const { return m_geometry.sideMargin; }
    qreal tileWidth() const { return m_geometry.tileWidth; }
    qreal tileHeight() const { return m_geometry.tileHeight; }

signals:
    void indexChanged();
    void progressChanged();
    void viewSizeChanged();
    // Emitted on each recomputation, even when the numbers come out the same.
    void geometryChanged();

private:
    QCoro::Task<> loadIndex();
    QCoro::Task<> loadProgress();
    void updateGeometry();

    // Owned as a QObject child and created in the initializer list, because the constructor body
    // already reads stageCount() through updateGeometry().
    StageCardModel *m_stages;
    bool m_loading = true;
    QString m_title = QStringLiteral("Solvane");
    QString m_subtitle;
    QString m_version;

    // Stays true after the first read, so a refresh keeps the previous values visible until the
    // new ones replace them.
    bool m_progressReady = false;
    int m_currentStage = 0;
    int m_streak = 0;
    QString m_verse;

    // Zero until the view reports its size, so the first geometry is computed for a 0 by 0 area.
    qreal m_viewWidth = 0;
    qreal m_viewHeight = 0;
    StageGridGeometry m_geometry;
};
