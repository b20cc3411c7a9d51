#pragma once

// 弹簧选型: the models of the catalogue in use tried for the window's pump set, as the window's
// texts stand (read as 计算 reads them) with the data the preview's form shares (the lowest speed,
// T_req, the solid height and the layout of the supports), with the recommendation marked and
// selected. The target, the lowest speed and the number of springs are fields of the dialog too,
// and a change of any refills the table at once. 确定 (Enter, or a double click on a row) writes
// the chosen model's A, Wo, Ws, δmax, K and H and the number of springs into the window's edit
// boxes with the catalogue's own texts, then runs what 计算 runs; 取消 (Escape) changes nothing.
//
// A catalogue is read off the window's thread: while it is, the dialog says so and its table
// waits for it. What the dialog shows of a catalogue is bounded whatever the file holds: names cut
// short, its warnings (capped by the reader) in a list that scrolls, columns no wider than a part
// of the dialog.

#include "model/sheet_inputs.h"
#include "window_sheet/selection_session.h"

#include <QDialog>
#include <functional>
#include <optional>

class CandidateTable;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

// What the dialog chooses for and where the choice goes, for a set other than the window's: a row
// of a schedule, with its own layout of the supports, lowest speed and T_req.
struct SelectionRequest {
    SheetInputs inputs; // T_req is the dialog's field
    QString target; // the field's text to begin with
    QString blankTarget; // what a blank field stands for, as typed; empty for the usual 90 %
    // Puts the chosen model where it belongs; the dialog then closes.
    std::function<void(const SpringModel&)> accept;
};

class SelectionDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog for the window's inputs; it deletes itself when closed.
    SelectionDialog(const SheetInputs& inputs, SelectionSession& session, QWidget* window);
    // The dialog for another set, whose T_req is its own.
    SelectionDialog(SelectionRequest request, SelectionSession& session, QWidget* parent);

    const CandidateTable& table() const { return *table_; }
    // The row selected in the table, -1 for none.
    int selectedRow() const;
    // The message of a catalogue that could not be opened or remembered, as shown; empty when
    // there is none.
    QString errorText() const;
    // Whether a catalogue is being read, and the table waits for it.
    bool isReading() const;
    // Whether the table waits for a choice being made off the window's thread, after a change of
    // catalogue or target.
    bool isChoosing() const;

    // Starts opening the catalogue at path, as 打开型录… does after its file dialog; the table
    // follows once it has been read.
    void openCatalogue(const QString& path);

    void accept() override;

private:
    // The dialog's widgets, made in the order the focus goes through them, laid out, and following
    // the session; then the catalogue's table asked for.
    void build();
    void buildCatalogueControls(); // the catalogue's name, 打开型录… and the sign of a reading
    void buildFields(); // T_req, the lowest speed and the number of springs
    void buildMessages(); // the catalogue's error, the notes and the catalogue's warnings
    void buildCandidates(); // the table of the models tried
    QDialogButtonBox* buildButtons(); // 确定 and 取消
    void layOut(QDialogButtonBox* buttons);
    void followSession(); // a catalogue read or refused, a shared field changed elsewhere
    void askForCatalogue();
    void refill(); // asks for the table of the catalogue and the target as they stand
    void showChoice(SelectionSession::Choice choice);
    void showCatalogue();
    void showReading(const QString& path);
    void showError(const QString& text);

    SheetInputs inputs_;
    SelectionSession& session_;
    QWidget* window_;
    std::optional<SelectionRequest> request_; // none for the window's own set
    QLabel* catalogue_ = nullptr;
    QPushButton* open_ = nullptr;
    QProgressBar* reading_ = nullptr;
    QLabel* notes_ = nullptr;
    QPlainTextEdit* warnings_ = nullptr;
    QLabel* error_ = nullptr;
    QLineEdit* target_ = nullptr;
    QLineEdit* lowestSpeed_ = nullptr;
    QLineEdit* springCount_ = nullptr;
    QTableView* view_ = nullptr;
    CandidateTable* table_ = nullptr;
    QPushButton* ok_ = nullptr;
    // The column widths follow the first table of each catalogue, and stay while its target
    // changes.
    bool fitColumns_ = true;
    bool acceptWhenChosen_ = false;
};

// 打开型录…'s file dialog: the file chosen, nothing when none was.
std::optional<QString> askForCatalogueFile(QWidget* parent);
