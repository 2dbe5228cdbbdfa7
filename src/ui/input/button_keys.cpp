/*
 * Filters a window's key events and, when a button has the focus, replaces a plain Return or Enter
 * with Space. setWindow moves the filter from the old window to the new one.
 */
#include "button_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

ButtonKeys::ButtonKeys(QObject *parent)
    : QObject(parent)
{
}

void ButtonKeys::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    emit windowChanged();
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, which is therefore ignored; with Shift, Ctrl or
    // Alt the key passes through.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QQuickItem *focused = m_window->activeFocusItem();
    if (!focused || !focused->inherits("QQuickAbstractButton"))
        return false;
    // The same press and release as Space, so the button shows itself pressed and
    // checkable ones toggle.
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
    // Sent straight to the item, so it does not come back through this window filter.
    QCoreApplication::sendEvent(focused, &space);
    return true;
}
