#include "runtime/runtime.h"

#include "runtime/window_builder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr QStringView startWindowName = u"startWindow";

QSize clientSizeFor(const WindowLayout& layout, const QMargins& frame)
{
    return { std::max(layout.outerWidth - frame.left() - frame.right(), layout.minimumClientWidth),
        std::max(layout.outerHeight - frame.top() - frame.bottom(), layout.minimumClientHeight) };
}

// Most window systems report the size of their frame only once the window is on screen. This
// watches for the first exposure and then gives the window the client size that makes its outer
// size the layout's, then removes itself.
class FrameFitter : public QObject {
public:
    FrameFitter(QWidget* window, const WindowLayout& layout)
        : QObject(window)
        , window_(window)
        , layout_(layout)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            window_->setFixedSize(clientSizeFor(layout_, window_->windowHandle()->frameMargins()));
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
    WindowLayout layout_;
};

// A click on 计算 looks up fifteen controls; comparing names in place, rather than through
// findChild, saves copying each name into a new string first.
QWidget* findControl(const QWidget* window, QStringView name)
{
    if (!window)
        return nullptr;
    for (QObject* child : window->children())
        if (child->isWidgetType() && child->objectName() == name)
            return static_cast<QWidget*>(child);
    return nullptr;
}

} // namespace

void loadStartWindow(const WindowLayout& layout)
{
    // From here on the toolkit owns the window: it deletes itself on close, and its destruction is
    // what ends the event loop, whichever way it goes.
    QWidget* window = buildWindow(layout).release();
    window->setObjectName(startWindowName.toString());
    window->setAttribute(Qt::WA_DeleteOnClose);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(
        window, &QObject::destroyed, QCoreApplication::instance(), &QCoreApplication::quit);

    // A fixed form: it can be minimised and closed, but there is nothing to gain by resizing it.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSizeFor(layout, {}));
    window->move(layout.left, layout.top); // a top-level widget's position is that of its frame
    window->show();
    window->windowHandle()->installEventFilter(new FrameFitter(window, layout));
}

QWidget* startWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.cbegin(), windows.cend(),
        [](const QWidget* window) { return window->objectName() == startWindowName; });
    return found == windows.cend() ? nullptr : *found;
}

int runMessageLoop(int /*flags*/)
{
    return QApplication::exec();
}

int endProgram()
{
    delete startWindow();
    return EXIT_SUCCESS;
}

std::optional<QString> getControlText(const QWidget* window, QStringView control)
{
    QWidget* widget = findControl(window, control);
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return std::nullopt;
}

void setControlText(QWidget* window, QStringView control, QStringView text)
{
    QWidget* widget = findControl(window, control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text.toString());
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text.toString());
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text.toString());
}

void destroyWindow(QWidget* window)
{
    if (!window)
        return;
    // The window is asked first, as when it is closed through the window system, so that what
    // watches it (a window with unsaved edits) may keep it.
    QCloseEvent asked;
    QCoreApplication::sendEvent(window, &asked);
    if (!asked.isAccepted())
        return;
    window->hide();
    window->deleteLater();
}
