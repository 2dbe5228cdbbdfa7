/*
 * Turns key presses on a scrollable view into new contentY values. While enabled, the object
 * filters the view's events; a key press is mapped to a step by stepFor(), and targetY() applies
 * that step to the geometry read from the view at that moment. targetY() is static and touches no
 * view, so the arithmetic can be used with any Extent.
 */
#include "scroll_keys.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

enum class Step { LineUp, LineDown, PageUp, PageDown, Top, Bottom };

std::optional<Step> stepFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys on the numeric keypad carry this extra modifier; without removing it they would match
    // none of the cases below.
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

} // namespace

ScrollKeys::ScrollKeys(QObject *view)
    : QObject(view)
    , m_view(view)
{
}

std::optional<qreal> ScrollKeys::targetY(int key, Qt::KeyboardModifiers modifiers, const Extent &extent)
{
    const std::optional<Step> step = stepFor(key, modifiers);
    if (!step)
        return std::nullopt;
    const qreal top = extent.originY - extent.topMargin;
    // Content shorter than the view would put the bottom above the top; std::clamp below requires
    // its lower bound not to exceed the upper.
    const qreal bottom = std::max(top, extent.originY + extent.contentHeight + extent.bottomMargin
                                           - extent.viewHeight);
    // A very low view still moves by at least a line.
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
    // With content 1000, view 400 and no margins, the bottom is 600; PageDown from 300 moves 360
    // to 660 and is held at 600.
    return std::clamp(y, top, bottom);
}

ScrollKeys *ScrollKeys::qmlAttachedProperties(QObject *object)
{
    // Parented to the view, so it is deleted along with it.
    return new ScrollKeys(object);
}

void ScrollKeys::setEnabled(bool enabled)
{
    if (m_enabled == enabled || !m_view)
        return;
    m_enabled = enabled;
    if (enabled)
        m_view->installEventFilter(this);
    else
        m_view->removeEventFilter(this);
    emit enabledChanged();
}

ScrollKeys::Extent ScrollKeys::extent() const
{
    // Properties are read by name, so any item type works; one the view lacks reads as 0.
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
    if (!y)
        return false;
    m_view->setProperty("contentY", *y);
    key->accept();
    // A scroll key is consumed even when the view is already at its end.
    return true;
}
