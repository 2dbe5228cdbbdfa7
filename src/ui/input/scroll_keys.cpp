/*
 * Turns key presses on a view into new contentY values, and scrolls a control into sight when the
 * keyboard focuses it. Both paths read the view's geometry through extent(), compute a position in
 * a static function (targetY or revealY) and write it back as a property. setEnabled starts and
 * stops both: the event filter on the view and the focus watch on its window.
 */
#include "scroll_keys.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>

namespace {

enum class Step { LineUp, LineDown, PageUp, PageDown, Top, Bottom };

std::optional<Step> stepFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys from the numeric pad carry KeypadModifier, which must not count as a modifier here.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Up: return Step::LineUp;
        case Qt::Key_Down: return Step::LineDown;
        case Qt::Key_PageUp: return Step::PageUp;
        case Qt::Key_PageDown:
        case Qt::Key_Space: return Step::PageDown;
        case Qt::Key_Home: return Step::Top;
        case Qt::Key_End: return Step::Bottom;
        default: return std::nullopt;
        }
    }
    if (mods == Qt::ShiftModifier && key == Qt::Key_Space)
        return Step::PageUp;
    if (mods == Qt::ControlModifier && key == Qt::Key_Home)
        return Step::Top;
    if (mods == Qt::ControlModifier && key == Qt::Key_End)
        return Step::Bottom;
    return std::nullopt;
}

qreal lowest(const ScrollKeys::Extent &extent)
{
    return extent.originY - extent.topMargin;
}

// With 2000 of content in a view of 600 and no margins this is 1400. Content shorter than the view
// would give a value below lowest(), so that is the floor; std::clamp in the callers needs its
// bounds in order.
qreal highest(const ScrollKeys::Extent &extent)
{
    return std::max(lowest(extent),
                    extent.originY + extent.contentHeight + extent.bottomMargin - extent.viewHeight);
}

// Controls know whether the keyboard focused them; other items take the focus only from Tab.
bool focusedByKeyboard(const QQuickItem *item)
{
    const QVariant visualFocus = item->property("visualFocus");
    return visualFocus.isValid() ? visualFocus.toBool() : item->activeFocusOnTab();
}

} // namespace

ScrollKeys::ScrollKeys(QObject *view)
    : QObject(view)
    , m_view(qobject_cast<QQuickItem *>(view))
{
}

// In a view 600 high, PageDown moves by 540, so from 1000 it asks for 1540 and is held at a bottom
// of 1400. A scrolling key pressed at the end still yields a position, so it counts as handled.
std::optional<qreal> ScrollKeys::targetY(int key, Qt::KeyboardModifiers modifiers, const Extent &extent)
{
    const std::optional<Step> step = stepFor(key, modifiers);
    if (!step)
        return std::nullopt;
    const qreal top = lowest(extent);
    const qreal bottom = highest(extent);
    // In a very low view a page would be less than a line; it is then a line.
    const qreal page = std::max(lineStep, extent.viewHeight * pageShare);
    qreal y = extent.contentY;
    switch (*step) {
    case Step::LineUp: y -= lineStep; break;
    case Step::LineDown: y += lineStep; break;
    case Step::PageUp: y -= page; break;
    case Step::PageDown: y += page; break;
    case Step::Top: y = top; break;
    case Step::Bottom: y = bottom; break;
    }
    return std::clamp(y, top, bottom);
}

// Moves only as far as needed. In a view 600 high at contentY 0 without inset, an item from 700 to
// 740 gives a wantedBottom of 156 (740 + 16 - 600), and the view goes there. An item from 700 to
// 1500 gives 916, but wantedTop is 684 and the smaller value wins, so its top stays visible.
qreal ScrollKeys::revealY(const Extent &extent, qreal itemTop, qreal itemBottom, qreal topInset)
{
    const qreal wantedTop = itemTop - topInset - revealMargin;
    const qreal wantedBottom = itemBottom + revealMargin - extent.viewHeight;
    qreal y = extent.contentY;
    if (y > wantedTop)
        y = wantedTop;
    else if (y < wantedBottom)
        y = std::min(wantedBottom, wantedTop);
    return std::clamp(y, lowest(extent), highest(extent));
}

ScrollKeys *ScrollKeys::qmlAttachedProperties(QObject *object)
{
    return new ScrollKeys(object);
}

// Has no effect when the object attached to is not a QQuickItem, since m_view is then null.
void ScrollKeys::setEnabled(bool enabled)
{
    if (m_enabled == enabled || !m_view)
        return;
    m_enabled = enabled;
    if (enabled) {
        m_view->installEventFilter(this);
        connect(m_view, &QQuickItem::windowChanged, this, &ScrollKeys::watchWindow);
    } else {
        m_view->removeEventFilter(this);
        disconnect(m_view, &QQuickItem::windowChanged, this, &ScrollKeys::watchWindow);
    }
    // Called after m_enabled has changed, which it reads to decide whether to connect or just to
    // drop the old connection.
    watchWindow();
    emit enabledChanged();
}

void ScrollKeys::setTopInset(qreal inset)
{
    if (m_topInset == inset)
        return;
    m_topInset = inset;
    emit topInsetChanged();
}

void ScrollKeys::watchWindow()
{
    // The former window's connection goes first, so a view moved to another window does not react
    // to focus changes in both.
    disconnect(m_focusWatch);
    QQuickWindow *window = m_view ? m_view->window() : nullptr;
    if (!m_enabled || !window)
        return;
    m_focusWatch = connect(window, &QQuickWindow::activeFocusItemChanged, this,
                           [this, window] { reveal(window->activeFocusItem()); });
}

void ScrollKeys::reveal(QQuickItem *focused)
{
    // Read by property name; a view without a contentItem gives null and is left alone.
    auto *content = m_view ? m_view->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!focused || !content || !content->isAncestorOf(focused) || !focusedByKeyboard(focused))
        return;
    // Mapped into the content item, whose coordinates contentY counts in, however deeply the
    // control is nested.
    const QRectF area = focused->mapRectToItem(content, focused->boundingRect());
    m_view->setProperty("contentY", revealY(extent(), area.top(), area.bottom(), m_topInset));
}

// A property the view lacks reads as 0.
ScrollKeys::Extent ScrollKeys::extent() const
{
    const auto real = [this](const char *name) { return m_view->property(name).toReal(); };
    return {real("contentY"), real("originY"), real("contentHeight"), real("height"),
            real("topMargin"), real("bottomMargin")};
}

// Key presses reach the view after the focused item inside it has declined them.
bool ScrollKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const std::optional<qreal> y = targetY(key->key(), key->modifiers(), extent());
    // Returning false lets a key that does not scroll go on to the view itself.
    if (!y)
        return false;
    m_view->setProperty("contentY", *y);
    key->accept();
    return true;
}
