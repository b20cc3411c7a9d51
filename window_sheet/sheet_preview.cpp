#include "window_sheet/sheet_preview.h"

#include "model/numbers.h"
#include "outputs/output_target.h"
#include "selection/spring_sheet.h"
#include "sheet_pages/schedule_book.h"
#include "sheet_pages/sheet_document.h"
#include "sheet_pages/sheet_font.h"
#include "sheet_pages/sheet_page.h"
#include "window_sheet/page_view.h"
#include "window_sheet/selection_session.h"
#include "window_sheet/sheet_renderer.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// A caption and its edit box in the form, two cells of the grid: the field's name, and its unit in
// brackets where it has one.
// The edit box spans `columns` of the form's columns of boxes.
QLineEdit* addField(QGridLayout* grid, int row, int column, QuantityId field, int columns = 1)
{
    const Quantity& shown = quantity(field);
    const QString caption = shown.unit.isEmpty()
        ? shown.sheetName.toString()
        : shown.sheetName.toString() + u'（' + shown.unit.toString() + u'）';
    auto* edit = new QLineEdit(grid->parentWidget());
    edit->setObjectName(shown.sheetName.toString());
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, column * 2);
    grid->addWidget(edit, row, column * 2 + 1, 1, columns * 2 - 1);
    return edit;
}

} // namespace

SheetPreview::SheetPreview(const SheetInputs& inputs, SelectionSession* session, QWidget* parent)
    : QDialog(parent)
    , inputs_(inputs)
    , session_(session)
    , font_(std::make_unique<SheetFont>())
    , printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    build();
}

SheetPreview::SheetPreview(
    const SheetInputs& inputs, SelectionSession* session, PreviewOfRow row, QWidget* parent)
    : QDialog(parent)
    , inputs_(inputs)
    , session_(session)
    , font_(std::make_unique<SheetFont>())
    , printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , row_(std::move(row))
{
    build();
}

void SheetPreview::build()
{
    setObjectName(u"sheetPreview"_s);
    setWindowTitle(u"计算书"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    QGroupBox* form = buildIdentificationForm();
    QLayout* layoutAndModes = buildLayoutAndModesForms();
    fillFields();
    buildPages();
    QDialogButtonBox* buttons = buildButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form);
    layout->addLayout(layoutAndModes);
    layout->addWidget(pages_, 1);
    layout->addWidget(buttons);
    resize(1040, 900);
    rebuild();
}

// What the window does not hold: the identification printed at the head of the sheet and the data
// that only the sheet uses. Blank fields are left out; the requirement defaults to 90 %.
QGroupBox* SheetPreview::buildIdentificationForm()
{
    auto* form
        = new QGroupBox(u"标识与补充数据（可不填；标识关闭后不保留，其余与弹簧选型共用）"_s, this);
    auto* grid = new QGridLayout(form);
    using enum QuantityId;
    const std::array<std::array<QuantityId, 3>, 4> rows { {
        { projectName, tag, equipmentName },
        { calculatedBy, checkedBy, approvedBy },
        { date, revision, basis },
        { nMin, Treq, Hs },
    } };
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int column = 0; column < 3; ++column) {
            const QuantityId field = rows[std::size_t(row)][std::size_t(column)];
            if (field == date && !row_) {
                date_ = new QDateEdit(QDate::currentDate(), form);
                date_->setObjectName(u"date"_s);
                date_->setDisplayFormat(u"yyyy-MM-dd"_s);
                date_->setCalendarPopup(true);
                grid->addWidget(
                    new QLabel(quantity(date).sheetName.toString(), form), row, column * 2);
                grid->addWidget(date_, row, column * 2 + 1);
                continue;
            }
            fields_.emplace_back(field, addField(grid, row, column, field));
        }
    }
    return form;
}

QLayout* SheetPreview::buildLayoutAndModesForms()
{
    using enum QuantityId;
    // The layout of the supports, for the loads support by support; blank, the load is shared
    // equally, as in the window.
    auto* layoutForm = new QGroupBox(u"支座布置（可不填；不填时各弹簧均分荷载）"_s, this);
    auto* layoutGrid = new QGridLayout(layoutForm);
    const std::array<QuantityId, 6> layoutFields { Lx, Ly, x1, y1, x2, y2 };
    for (std::size_t i = 0; i < layoutFields.size(); ++i)
        fields_.emplace_back(
            layoutFields[i], addField(layoutGrid, int(i / 2), int(i % 2), layoutFields[i]));
    // The supports one by one, in place of the rectangle, across the form.
    fields_.emplace_back(supportPoints, addField(layoutGrid, 3, 0, supportPoints, 2));
    fieldFor(x2)->setPlaceholderText(u"空白时取支座中心"_s);
    fieldFor(y2)->setPlaceholderText(u"空白时取支座中心"_s);
    fieldFor(supportPoints)->setPlaceholderText(u"x,y;x,y;…（代替 Lx、Ly）"_s);
    // Beside it, the rigid body's data for its six modes on those supports; blank, the sheet has
    // no modes. Kh/K is the catalogue's where the model in A is in it and the field is blank.
    auto* modesForm
        = new QGroupBox(u"刚体振动（可不填；需支座布置，重心高度自弹簧顶面起）"_s, this);
    auto* modesGrid = new QGridLayout(modesForm);
    const std::array<QuantityId, 9> modesFields { z1, z2, KhOverK, Bx, By, Bt, ax, ay, az };
    for (std::size_t i = 0; i < modesFields.size(); ++i)
        fields_.emplace_back(
            modesFields[i], addField(modesGrid, int(i / 3), int(i % 3), modesFields[i]));
    fieldFor(KhOverK)->setPlaceholderText(u"样本给出时填写"_s);
    auto* layoutAndModes = new QHBoxLayout;
    layoutAndModes->addWidget(layoutForm, 2);
    layoutAndModes->addWidget(modesForm, 3);
    return layoutAndModes;
}

// The fields' first texts (a row's own, or the data shared with the selection dialog), their
// placeholders, and a rebuild on every change.
void SheetPreview::fillFields()
{
    using enum QuantityId;
    fieldFor(nMin)->setPlaceholderText(u"变频泵填写"_s);
    fieldFor(Treq)->setPlaceholderText(row_ && !row_->blankTarget.isEmpty()
            ? row_->blankTarget
            : numberToText(usualRequiredEfficiency));
    if (row_) {
        // The row's own fields, as its schedule gives them; its date blank for the day's.
        for (const auto& [field, edit] : fields_) {
            const Quantity& shown = quantity(field);
            edit->setText(
                shown.text ? inputs_.identification.*shown.text : (inputs_.*shown.field).text);
            applied_.emplace_back(field, edit->text());
        }
        fieldFor(date)->setPlaceholderText(QDate::currentDate().toString(Qt::ISODate));
    } else if (session_) {
        // One set of these data for the preview and the selection dialog, kept while the program
        // runs.
        for (const QuantityId datum : sharedSheetData) {
            QLineEdit* edit = fieldFor(datum);
            edit->setText(session_->sharedText(datum));
            connect(edit, &QLineEdit::textChanged, session_,
                [this, datum](const QString& text) { session_->setSharedText(datum, text); });
        }
        connect(session_, &SelectionSession::sharedTextChanged, this,
            [this](QuantityId datum, const QString& text) {
                if (QLineEdit* edit = fieldFor(datum); edit && edit->text() != text)
                    edit->setText(text);
            });
        connect(session_, &SelectionSession::catalogueChanged, this, &SheetPreview::rebuild);
    }
    fieldFor(Hs)->setPlaceholderText(u"样本给出时填写"_s);
    fieldFor(basis)->setPlaceholderText(u"所依规范，如 GB 50736"_s);
    for (const auto& [field, edit] : fields_)
        connect(edit, &QLineEdit::textChanged, this, &SheetPreview::rebuild);
    if (date_)
        connect(date_, &QDateEdit::dateChanged, this, &SheetPreview::rebuild);
}

// The printer, and the pages drawn on the renderer's thread and shown as they come.
void SheetPreview::buildPages()
{
    printer_->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    printer_->setFullPage(true);
    printer_->setDocName(u"计算书"_s);
    pages_ = new PageView(this);
    pages_->setObjectName(u"preview"_s);
    renderer_ = std::make_unique<SheetRenderer>(*font_, nullptr);
    connect(renderer_.get(), &SheetRenderer::rendered, pages_, &PageView::setPages);
    connect(pages_, &PageView::pageWidthChanged, this, &SheetPreview::drawPages);
}

// 打印…, 导出 PDF… and their keys, 应用 and 确定 for a row, and 关闭.
QDialogButtonBox* SheetPreview::buildButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(u"打印…"_s, QDialogButtonBox::ActionRole);
    QPushButton* save = buttons->addButton(u"导出 PDF…"_s, QDialogButtonBox::ActionRole);
    if (row_) {
        QPushButton* apply = buttons->addButton(u"应用"_s, QDialogButtonBox::ApplyRole);
        QPushButton* ok = buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
        apply->setObjectName(u"apply"_s);
        ok->setObjectName(u"ok"_s);
        apply->setAutoDefault(false);
        ok->setAutoDefault(false);
        connect(apply, &QPushButton::clicked, this, &SheetPreview::applyToRow);
        connect(ok, &QPushButton::clicked, this, [this] {
            applyToRow();
            accept();
        });
    }
    QPushButton* close = buttons->addButton(u"关闭"_s, QDialogButtonBox::RejectRole);
    print->setObjectName(u"print"_s);
    save->setObjectName(u"exportPdf"_s);
    print->setToolTip(u"打印（Ctrl+P）"_s);
    save->setToolTip(u"导出 PDF（Ctrl+S）"_s);
    connect(print, &QPushButton::clicked, this, &SheetPreview::askAndPrint);
    connect(save, &QPushButton::clicked, this, &SheetPreview::askAndExport);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* printKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    auto* saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(printKey, &QShortcut::activated, this, &SheetPreview::askAndPrint);
    connect(saveKey, &QShortcut::activated, this, &SheetPreview::askAndExport);
    return buttons;
}

SheetPreview::~SheetPreview()
{
    // The pages are drawn in the sheet's face: their thread ends before the face goes.
    renderer_.reset();
}

SheetInputs SheetPreview::formInputs() const
{
    SheetInputs inputs = inputs_;
    for (const auto& [field, edit] : fields_) {
        const Quantity& shown = quantity(field);
        if (shown.text)
            inputs.identification.*shown.text = edit->text().trimmed();
        else
            inputs.*shown.field = sheetFieldFromText(edit->text());
    }
    if (date_)
        inputs.identification.date = date_->date().toString(Qt::ISODate);
    return inputs;
}

void SheetPreview::applyToRow()
{
    if (!row_)
        return;
    QList<std::pair<QuantityId, QString>> changed;
    for (auto& [field, text] : applied_) {
        const QString now = fieldFor(field)->text();
        if (now != text) {
            changed.append({ field, now });
            text = now;
        }
    }
    if (!changed.isEmpty())
        row_->apply(changed);
}

void SheetPreview::rebuild()
{
    SheetInputs inputs = formInputs();
    if (row_) {
        sheet_ = row_->sheetOf(inputs);
        drawPages();
        return;
    }
    // A catalogue still being read is not waited for: the sheet follows once it is in use.
    const std::shared_ptr<const SpringCatalogue> catalogue
        = session_ && !isBlank(inputs.A) ? session_->catalogue() : nullptr;
    if (catalogue && catalogue->find(inputs.A.text)) {
        sheet_ = buildCatalogueSheet(
            applyCatalogue(inputs, *catalogue, false, session_->workers()), *catalogue);
    } else {
        sheet_ = buildSheet(inputs);
    }
    drawPages();
}

void SheetPreview::drawPages()
{
    renderer_->render(sheet_, pages_->pageWidth(), devicePixelRatioF());
}

int SheetPreview::pagesShown() const
{
    return pages_->pageCount();
}

bool SheetPreview::drawingPages() const
{
    return renderer_->busy();
}

QLineEdit* SheetPreview::fieldFor(QuantityId quantity) const
{
    for (const auto& [field, edit] : fields_)
        if (field == quantity)
            return edit;
    return nullptr;
}

namespace {

// The printer's pages, one after another, for the sheet's layout.
class PrinterPages : public SheetPages {
public:
    PrinterPages(QPrinter& printer, QPainter& painter, PageTypesetter& typesetter, int pageCount)
        : printer_(printer)
        , painter_(painter)
        , typesetter_(typesetter)
        , pageCount_(pageCount)
    {
    }
    PageCanvas nextPage() override
    {
        if (pagesBegun_++ > 0)
            printer_.newPage();
        return { painter_, typesetter_ };
    }
    PageFooter footer() const override { return { sheetProgramName(), pagesBegun_, pageCount_ }; }

private:
    QPrinter& printer_;
    QPainter& painter_;
    PageTypesetter& typesetter_;
    int pageCount_;
    int pagesBegun_ = 0;
};

} // namespace

void SheetPreview::paint(QPrinter* printer)
{
    // The pages are counted from the layouts that then draw them.
    PageTypesetter typesetter(*printer, *font_);
    const int pageCount = measureSheet(typesetter, sheet_).pages;
    QPainter painter(printer);
    PrinterPages pages(*printer, painter, typesetter, pageCount);
    paintSheet(pages, sheet_);
}

QString SheetPreview::proposedFileName() const
{
    // Characters that a file name cannot hold on one system or another become "_".
    QString tag = sheet_.identification.tag;
    tag.replace(QRegularExpression(u"[\\\\/:*?\"<>|\\x00-\\x1f]"_s), u"_"_s);
    return (tag.isEmpty() ? u"计算书"_s : tag) + u".pdf"_s;
}

// Through the batch tool's own output, so that it is written as safely and says why not in the
// same words.
std::optional<QString> SheetPreview::exportTo(const QString& path) const
{
    OutputTarget output(path);
    if (!output.open())
        return output.errorCause();
    BookRequest request;
    request.title = sheet_.identification.tag.isEmpty() ? u"计算书"_s
                                                        : u"计算书 "_s + sheet_.identification.tag;
    request.sheetCount = 1;
    request.summary = false;
    request.jobs = 1;
    request.sheetOf = [this](qsizetype) { return BookSheet { sheet_ }; };
    const BookOutcome outcome = writeScheduleBook(output.device(), request);
    if (!output.finish(outcome == BookOutcome::Written) || !output.commit())
        return output.errorCause();
    return std::nullopt;
}

void SheetPreview::askAndExport()
{
    QFileDialog dialog(this, u"导出 PDF"_s,
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), u"PDF 文件 (*.pdf)"_s);
    dialog.setObjectName(u"exportDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"pdf"_s);
    dialog.selectFile(proposedFileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    if (const auto error = exportTo(path))
        QMessageBox::warning(
            this, u"导出 PDF"_s, u"无法写入 %1：%2"_s.arg(QDir::toNativeSeparators(path), *error));
}

void SheetPreview::askAndPrint()
{
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        paint(printer_.get());
}
