// The floor of start-up: the least a Qt Widgets program does to show an empty window of a given
// size. It links nothing of the program, so that it loads no more than Qt itself does. The start-up
// benchmark times it beside the real program.
//
//   bare_window WIDTH HEIGHT
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QWidget window;
    window.resize(arguments.value(1).toInt(), arguments.value(2).toInt());
    window.show();
    return QApplication::exec();
}
