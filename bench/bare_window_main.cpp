// The floor of start-up: the least a Qt Widgets program does to show a window of the main window's
// size. The start-up benchmark times it beside the real program.
#include "app/layout.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(mainWindow.outerWidth, mainWindow.outerHeight);
    window.show();
    return QApplication::exec();
}
