#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Keyboard scrolling for a Flickable, ListView or GridView: `ScrollKeys.enabled: true`
// on the view. Up/Down move a line, PageUp/PageDown and Space/Shift+Space a screen,
// Home/End to either end. The keys work while the view or anything inside it has
// the focus and did not use the key itself (a focused button keeps its Space).
class ScrollKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ScrollKeys is set on a view: ScrollKeys.enabled: true")
    QML_ATTACHED(ScrollKeys)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    // The vertical geometry of a view, as a Flickable reports it.
    struct Extent
    {
        qreal contentY = 0;
        qreal originY = 0;
        qreal contentHeight = 0;
        qreal viewHeight = 0;
        qreal topMargin = 0;
        qreal bottomMargin = 0;
    };

    static constexpr qreal lineStep = 48;
    // A screen step keeps a tenth of the previous screen in view.
    static constexpr qreal pageShare = 0.9;

    explicit ScrollKeys(QObject *view);

    // The contentY a key moves the view to, kept within the content; nullopt for a
    // key that does not scroll.
    static std::optional<qreal> targetY(int key, Qt::KeyboardModifiers modifiers, const Extent &extent);

    static ScrollKeys *qmlAttachedProperties(QObject *object);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Extent extent() const;

    QPointer<QObject> m_view;
    bool m_enabled = false;
};
