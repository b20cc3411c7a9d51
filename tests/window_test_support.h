#pragma once

// For the window tests: opening and closing the main window the way the program does, typing and
// clicking as a user does, and asking its controls what a user would see.

#include "app/layout.h"
#include "runtime/runtime.h"
#include "test_support.h"

#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <algorithm>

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

inline void click(QWidget* window, QStringView button)
{
    QTest::mouseClick(controlNamed<QPushButton>(window, button), Qt::LeftButton);
}

// Types text at the caret: ASCII key by key, anything else as an input method commits it, the way
// a Chinese input method delivers fullwidth characters.
inline void type(QLineEdit* edit, const QString& text)
{
    const bool ascii
        = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
    if (ascii) {
        QTest::keyClicks(edit, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(edit, &commit);
}

// Types text over whatever the box holds, as a user who selects all first.
inline void typeOver(QWidget* window, QStringView box, const QString& text)
{
    auto* edit = controlNamed<QLineEdit>(window, box);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    type(edit, text);
}

// A test of the real window: a fresh main window for every test function, in the C locale so that
// a locale-dependent parse or print shows up, closed again afterwards.
class WindowTestCase : public QObject {
    Q_OBJECT

protected:
    QPointer<QWidget> window_;

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        window_ = openStartWindow();
        QVERIFY(window_);
    }
    void cleanup() { QVERIFY(closeStartWindow()); }
};
