#pragma once

// Opening and closing the main window the way the program does, for the window tests.

#include "app/layout.h"
#include "runtime/runtime.h"

#include <QPointer>
#include <QTest>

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
