#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Keyboard scrolling for a Flickable, ListView or GridView: `ScrollKeys.enabled: true`
// on the view. Up/Down move a line, PageUp/PageDown and Space/Shift+Space a screen,
// Home/End to either end. The keys work while the view or anything inside it has
// the focus and did not use the key itself (a focused button keeps its Space).
// A control inside the view that Tab or Shift+Tab focuses is scrolled into sight;
// `topInset` keeps it clear of a header drawn over the top of the view.
class ScrollKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ScrollKeys is set on a view: ScrollKeys.enabled: true")
    QML_ATTACHED(ScrollKeys)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(qreal topInset READ topInset WRITE setTopInset NOTIFY topInsetChanged)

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
    // Room left around a control scrolled into sight, so its focus ring shows.
    static constexpr qreal revealMargin = 16;

    explicit ScrollKeys(QObject *view);

    // The contentY a key moves the view to, kept within the content; nullopt for a
    // key that does not scroll.
    static std::optional<qreal> targetY(int key, Qt::KeyboardModifiers modifiers, const Extent &extent);
    // The contentY closest to the current one that shows the content from itemTop to
    // itemBottom below `topInset` (its top, when it is taller than the room).
    static qreal revealY(const Extent &extent, qreal itemTop, qreal itemBottom, qreal topInset);

    static ScrollKeys *qmlAttachedProperties(QObject *object);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    qreal topInset() const { return m_topInset; }
    void setTopInset(qreal inset);

signals:
    void enabledChanged();
    void topInsetChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Extent extent() const;
    void watchWindow();
    void reveal(QQuickItem *focused);

    QPointer<QQuickItem> m_view;
    QMetaObject::Connection m_focusWatch;
    bool m_enabled = false;
    qreal m_topInset = 0;
};
