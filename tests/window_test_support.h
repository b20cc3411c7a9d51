#pragma once

// For the window tests: opening and closing the main window the way the program does, and
// asking its controls what a user would see.

#include "app/layout.h"
#include "runtime/runtime.h"

#include <QHelpEvent>
#include <QPointer>
#include <QTest>
#include <QToolTip>

// Loads and shows the main window and waits until it is on screen.
inline QWidget* openStartWindow()
{
    loadStartWindow(mainWindow);
    QWidget* window = startWindow();
    if (window && !QTest::qWaitForWindowExposed(window))
        qWarning("the start window was never exposed");
    return window;
}

// Destroys the start window, if one is left, and waits for its deferred deletion.
inline bool closeStartWindow()
{
    QPointer<QWidget> window = startWindow();
    destroyWindow(window);
    return QTest::qWaitFor([&] { return window.isNull(); });
}

template <typename Control = QWidget> Control* controlNamed(const QWidget* window, QStringView name)
{
    return window->findChild<Control*>(name.toString(), Qt::FindDirectChildrenOnly);
}

// Hovers over the middle of control and tells whether a tooltip with exactly text appears.
inline bool showsTooltip(QWidget* control, const QString& text)
{
    const QPoint centre = control->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, control->mapToGlobal(centre));
    QCoreApplication::sendEvent(control, &event);
    return QToolTip::isVisible() && QToolTip::text() == text;
}
