#pragma once

// 弹簧选型: the models of the catalogue in use tried for the window's pump set, as the window's
// texts stand (read as 计算 reads them), with the recommendation marked and selected. 确定 (Enter,
// or a double click on a row) writes the chosen model's A, Wo, Ws, δmax, K and H into the
// window's edit boxes with the catalogue's own texts, then runs what 计算 runs; 取消 (Escape)
// changes nothing. The window holds no support layout, so the springs share W0 equally.

#include "model/sheet_inputs.h"

#include <QDialog>

class CandidateTable;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class SelectionSession;

class SelectionDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog for the window's inputs; it deletes itself when closed.
    SelectionDialog(const SheetInputs& inputs, SelectionSession& session, QWidget* window);

    const CandidateTable& table() const { return *table_; }
    // The row selected in the table, -1 for none.
    int selectedRow() const;
    // The message of a catalogue that could not be opened, as shown; empty when there is none.
    QString errorText() const;

    // Opens the catalogue at path, as 打开型录… does after its file dialog.
    void openCatalogue(const QString& path);

    void accept() override;

private:
    void askForCatalogue();
    void refill(); // the table for the catalogue and the target as they stand
    void showCatalogue();

    SheetInputs inputs_;
    SelectionSession& session_;
    QWidget* window_;
    QLabel* catalogue_ = nullptr;
    QLabel* notes_ = nullptr;
    QLabel* error_ = nullptr;
    QLineEdit* target_ = nullptr;
    QTableView* view_ = nullptr;
    CandidateTable* table_ = nullptr;
    QPushButton* ok_ = nullptr;
};
