#pragma once

// The calculation sheet of the window's current inputs in a preview, with small forms for the
// identification and the lowest speed of a variable-speed pump, the layout of the supports and the
// rigid body's data for its six modes, printing, and export to PDF. A key in a form rebuilds the
// sheet at once and has its pages drawn on another thread, the latest only, so that typing never
// waits for the pages.
// The identification and the modes' data typed here are not kept once the preview closes; the
// lowest speed, the design requirement T_req, the solid height and the layout are the selection
// dialog's too, and kept while the program runs. Where the model in A is in the
// catalogue in use, the sheet takes what the window lacks from it (H_s, and any blank of K, Wo,
// Ws, δmax and H; Kh/K where the rigid body's data are given), says so, and shows the section
// 弹簧选型.

#include "sheet/calculation_sheet.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PageView;
class QDateEdit;
class QDialogButtonBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPrinter;
class SelectionSession;
class SheetFont;
class SheetRenderer;

// A preview of a sheet that is not the window's: a row of a schedule, whose sheet is built as its
// schedule builds it, and whose form starts from the row's own fields and gives back what was
// changed in it.
struct PreviewOfRow {
    std::function<CalculationSheet(const SheetInputs&)> sheetOf;
    // 应用 and 确定: the form's fields whose text was changed, with their new texts.
    std::function<void(const QList<std::pair<QuantityId, QString>>&)> apply;
    QString blankTarget; // what a blank T_req stands for, as typed; empty for the usual 90 %
};

class SheetPreview : public QDialog {
    Q_OBJECT

public:
    // The preview of the sheet for inputs, with the selection's session of the window, if any; it
    // deletes itself when closed.
    SheetPreview(const SheetInputs& inputs, SelectionSession* session, QWidget* parent);
    // The preview of a row's sheet, which leaves the session's T_req alone.
    SheetPreview(
        const SheetInputs& inputs, SelectionSession* session, PreviewOfRow row, QWidget* parent);
    ~SheetPreview() override;

    // The sheet as the preview shows it now, after what the form holds.
    const CalculationSheet& sheet() const { return sheet_; }

    // The file name the export proposes: the tag (设备编号) or 计算书, with ".pdf".
    QString proposedFileName() const;

    // Writes the sheet as a PDF to path, atomically; why not, in the batch tool's words, when that
    // fails.
    std::optional<QString> exportTo(const QString& path) const;

    // The pages the preview shows now, and whether newer ones are being drawn.
    int pagesShown() const;
    bool drawingPages() const;

    void askAndExport(); // 导出 PDF…: a file dialog, then exportTo
    void askAndPrint(); // 打印…: the printer dialog, then the pages

    // 应用: writes the fields changed since the preview opened, or since the last 应用, back.
    void applyToRow();

private:
    void build();
    QGroupBox* buildIdentificationForm();
    QLayout* buildLayoutAndModesForms();
    void fillFields();
    void buildPages();
    QDialogButtonBox* buildButtons();
    void rebuild();
    SheetInputs formInputs() const;
    void paint(QPrinter* printer);
    void drawPages();

    SheetInputs inputs_;
    SelectionSession* session_;
    CalculationSheet sheet_;
    std::unique_ptr<SheetFont> font_;
    std::unique_ptr<QPrinter> printer_;
    PageView* pages_ = nullptr;
    // Draws the pages off the window's thread, in font_, which it goes before.
    std::unique_ptr<SheetRenderer> renderer_;
    // The form's field for a quantity of the sheet's inputs.
    QLineEdit* fieldFor(QuantityId quantity) const;

    std::vector<std::pair<QuantityId, QLineEdit*>> fields_;
    QDateEdit* date_ = nullptr; // the window's; a row's date is a field like the others
    std::optional<PreviewOfRow> row_;
    std::vector<std::pair<QuantityId, QString>> applied_; // each field's text as last applied
};
