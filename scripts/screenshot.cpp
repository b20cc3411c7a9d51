// Renders the real main window, after a click on "计算" with its initial inputs, to a PNG file:
// the picture in the README. Runs without a display on the offscreen platform.
#include "app/layout.h"
#include "runtime/runtime.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString path
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshot.png");

    loadStartWindow(mainWindow);
    QWidget* window = startWindow();
    window->findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
    const bool saved = window->grab().save(path, "PNG");
    if (!saved)
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    const int status = endProgram();
    return saved ? status : 1;
}
