/*
 * Turns Enter into Tab for a whole screen. One filter, owned by the screen, is installed on the
 * screen and recursively on every widget child, and ChildAdded events extend it to widgets added
 * later. A caught Enter is replaced by a Tab press sent to the focused widget.
 */
#include "common/EnterTab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace quorvel {

Enter_Tab::Enter_Tab(QWidget* screen) : QObject(screen) {
    watch(screen);
}

Enter_Tab* Enter_Tab::install(QWidget* screen) {
    return new Enter_Tab(screen);
}

void Enter_Tab::watch(QObject* o) {
    if (!o->isWidgetType())
        return;
    o->installEventFilter(this);
    for (QObject* child : o->children())
        watch(child);
}

bool Enter_Tab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (qobject_cast<QAbstractButton*>(watched) || qobject_cast<QTextEdit*>(watched) ||
        qobject_cast<QPlainTextEdit*>(watched)) {
        return false;
    }
    // Ancestors see the key only when the focus widget ignores it; act on
    // the widget that has the focus, once.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (QApplication::focusWidget() && w != QApplication::focusWidget()))
        return false;
    // The Tab passes back through this filter, which lets non-Enter keys through, and then reaches
    // the widget's normal key handling. Returning true keeps the Enter itself from the widget.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(w, &tab);
    return true;
}

}  // namespace quorvel
