#include "window_sheet/sheet_commands.h"

#include "window_sheet/selection_dialog.h"
#include "window_sheet/selection_session.h"
#include "window_sheet/sheet_preview.h"
#include "window_sheet/window_fields.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace {

const QKeySequence sheetKey(Qt::CTRL | Qt::Key_P);
// Ctrl+L is no standard key of an edit box (QLineEdit binds none to it on Linux or Windows), so
// it reaches the window from any box.
const QKeySequence selectionKey(Qt::CTRL | Qt::Key_L);
const QKeySequence copyKey(Qt::CTRL | Qt::SHIFT | Qt::Key_C);

void showMenu(QWidget* window, const QPoint& position, const QList<WindowCommand>& more)
{
    auto* menu = new QMenu(window);
    menu->setObjectName(u"sheetMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* sheet = menu->addAction(u"计算书…"_s);
    sheet->setShortcut(sheetKey);
    QAction* selection = menu->addAction(u"弹簧选型…"_s);
    selection->setShortcut(selectionKey);
    QAction* copy = menu->addAction(u"复制结果"_s);
    copy->setShortcut(copyKey);
    QObject::connect(sheet, &QAction::triggered, window, [window] { openSheetPreview(window); });
    QObject::connect(
        selection, &QAction::triggered, window, [window] { openSelectionDialog(window); });
    QObject::connect(copy, &QAction::triggered, window, [window] { copyFieldTable(window); });
    if (!more.isEmpty())
        menu->addSeparator();
    for (const WindowCommand& command : more) {
        QAction* action = menu->addAction(command.text);
        action->setShortcut(command.key);
        QObject::connect(action, &QAction::triggered, window, command.run);
    }
    menu->popup(window->mapToGlobal(position));
}

} // namespace

void installSheetCommands(QWidget* window, std::function<void()> compute, QList<WindowCommand> more)
{
    new SelectionSession(window, std::move(compute));
    // A right-click on a label, a button or the form itself reaches the window; an edit box
    // handles its own and shows its editing menu.
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    for (const WindowCommand& command : more) {
        auto* shortcut = new QShortcut(command.key, window);
        QObject::connect(shortcut, &QShortcut::activated, window, command.run);
    }
    QObject::connect(window, &QWidget::customContextMenuRequested, window,
        [window, more = std::move(more)](
            const QPoint& position) { showMenu(window, position, more); });
    auto* sheet = new QShortcut(sheetKey, window);
    auto* selection = new QShortcut(selectionKey, window);
    auto* copy = new QShortcut(copyKey, window);
    QObject::connect(sheet, &QShortcut::activated, window, [window] { openSheetPreview(window); });
    QObject::connect(
        selection, &QShortcut::activated, window, [window] { openSelectionDialog(window); });
    QObject::connect(copy, &QShortcut::activated, window, [window] { copyFieldTable(window); });
}

void openSheetPreview(QWidget* window)
{
    auto* preview = new SheetPreview(sheetInputsOf(window), SelectionSession::of(window), window);
    preview->setWindowModality(Qt::WindowModal);
    preview->show();
}

void openSelectionDialog(QWidget* window)
{
    SelectionSession* session = SelectionSession::of(window);
    if (!session)
        return;
    auto* dialog = new SelectionDialog(sheetInputsOf(window), *session, window);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    // The keyboard goes to the dialog, so that Enter takes the recommendation at once.
    dialog->activateWindow();
}

void copyFieldTable(const QWidget* window)
{
    QGuiApplication::clipboard()->setText(fieldTable(window));
}
