// The floor of start-up for the window's content: the same 61 controls, with the same texts, kinds
// and places, as plain Qt widgets. It uses the application's default font and sets no style, no
// icon and no condensing, so that it shows what showing these texts costs before anything the
// program adds to them. The start-up benchmark times it beside the real program and the bare
// window.
//
//   plain_window
//
// It compiles the layout table in and links nothing else of the program; the buttons do nothing.
#include "app/handlers.h"
#include "app/layout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

void onComputeClicked() { }
void onResetClicked() { }
void onExitClicked() { }

namespace {
QWidget* createPlainControl(const ControlLayout& row, QWidget* window)
{
    const QString text = row.text.toString();
    switch (row.kind) {
    case ControlKind::Label:
        return new QLabel(text, window);
    case ControlKind::EditBox:
        return new QLineEdit(text, window);
    case ControlKind::PushButton:
        return new QPushButton(text, window);
    }
    return nullptr;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(mainWindow.title.toString());
    for (const ControlLayout& row : mainWindow.controls)
        createPlainControl(row, &window)->setGeometry(row.left, row.top, row.width, row.height);
    window.resize(mainWindow.outerWidth,
        mainWindow.outerHeight); // as the real window before its frame is known
    window.show();
    return QApplication::exec();
}
