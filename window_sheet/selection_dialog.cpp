#include "window_sheet/selection_dialog.h"

#include "model/numbers.h"
#include "runtime/runtime.h"
#include "window_sheet/candidate_table.h"
#include "window_sheet/selection_session.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The spring data 确定 writes into the window, each into its edit box.
constexpr std::array<QuantityId, 6> writtenData { QuantityId::A, QuantityId::Wo, QuantityId::Ws,
    QuantityId::deltaMax, QuantityId::K, QuantityId::H };

// What the catalogue lacks, in a line for the dialog; empty when it has every column.
QString missingColumnsNote(const SpringCatalogue& catalogue)
{
    QStringList missing;
    for (const QuantityId datum : catalogueSpringData)
        if (!catalogue.columns.contains(datum))
            missing << quantity(datum).sheetSymbol.toString();
    if (missing.isEmpty())
        return {};
    return u"型录没有 %1 列：依赖它的校核对每种型号都无法校核，选型时不计。"_s.arg(
        missing.join(u"、"_s));
}

} // namespace

SelectionDialog::SelectionDialog(
    const SheetInputs& inputs, SelectionSession& session, QWidget* window)
    : QDialog(window)
    , inputs_(inputs)
    , session_(session)
    , window_(window)
{
    build();
}

SelectionDialog::SelectionDialog(
    SelectionRequest request, SelectionSession& session, QWidget* parent)
    : QDialog(parent)
    , inputs_(request.inputs)
    , session_(session)
    , window_(parent)
    , request_(std::move(request))
{
    build();
}

void SelectionDialog::build()
{
    setObjectName(u"selectionDialog"_s);
    setWindowTitle(u"弹簧选型"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    catalogue_ = new QLabel(this);
    catalogue_->setObjectName(u"catalogueName"_s);
    catalogue_->setTextFormat(Qt::PlainText);
    auto* open = new QPushButton(u"打开型录…"_s, this);
    open->setObjectName(u"openCatalogue"_s);
    open->setAutoDefault(false);
    connect(open, &QPushButton::clicked, this, &SelectionDialog::askForCatalogue);

    target_ = new QLineEdit(request_ ? request_->target : session_.target(), this);
    target_->setObjectName(u"target"_s);
    target_->setPlaceholderText(request_ && !request_->blankTarget.isEmpty()
            ? request_->blankTarget
            : numberToText(usualRequiredEfficiency));
    target_->setMaximumWidth(80);
    connect(target_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Only the window's own T_req is shared with its preview.
        if (!request_)
            session_.setTarget(text);
        refill();
    });

    error_ = new QLabel(this);
    error_->setObjectName(u"catalogueError"_s);
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setStyleSheet(u"color: #c00000;"_s);
    error_->hide();
    notes_ = new QLabel(this);
    notes_->setObjectName(u"notes"_s);
    notes_->setTextFormat(Qt::PlainText);
    notes_->setWordWrap(true);

    table_ = new CandidateTable(this);
    view_ = new QTableView(this);
    view_->setObjectName(u"candidates"_s);
    view_->setModel(table_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAlternatingRowColors(true);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->horizontalHeader()->setHighlightSections(false);
    connect(view_, &QTableView::doubleClicked, this, &SelectionDialog::accept);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    ok_->setObjectName(u"ok"_s);
    ok_->setDefault(true);
    QPushButton* cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"cancel"_s);
    cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* catalogueRow = new QHBoxLayout;
    catalogueRow->addWidget(new QLabel(u"型录："_s, this));
    catalogueRow->addWidget(catalogue_, 1);
    catalogueRow->addWidget(open);
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(new QLabel(u"设计要求隔振效率 T_req（%）："_s, this));
    targetRow->addWidget(target_);
    targetRow->addWidget(new QLabel(request_ ? u"空白为 %1 %"_s.arg(target_->placeholderText())
                                             : u"空白为 %1 %；与计算书的 T_req 是同一个值"_s.arg(
                                                 numberToText(usualRequiredEfficiency)),
                             this),
        1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(catalogueRow);
    layout->addLayout(targetRow);
    layout->addWidget(error_);
    layout->addWidget(notes_);
    layout->addWidget(view_, 1);
    layout->addWidget(buttons);
    resize(1040, 600);

    showCatalogue();
    refill();
    // Column widths from the first fill's texts, kept afterwards: a change of target refills the
    // rows, not the layout.
    view_->resizeColumnsToContents();
    view_->setFocus();
}

int SelectionDialog::selectedRow() const
{
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString SelectionDialog::errorText() const
{
    return error_->isVisible() || !error_->isHidden() ? error_->text() : QString();
}

void SelectionDialog::showCatalogue()
{
    const SpringCatalogue& catalogue = session_.catalogue();
    if (catalogue.example) {
        catalogue_->setText(catalogue.name + u"（程序自带的示例数据，不是任何厂家的产品）"_s);
        catalogue_->setStyleSheet(u"color: #a85c00; font-weight: bold;"_s);
    } else {
        catalogue_->setText(QDir::toNativeSeparators(catalogue.fileName));
        catalogue_->setStyleSheet(QString());
    }
    if (!session_.rememberedProblem().isEmpty()) {
        error_->setText(session_.rememberedProblem());
        error_->show();
    }
}

void SelectionDialog::refill()
{
    SheetInputs set = inputs_;
    set.Treq = sheetFieldFromText(
        target_->text().trimmed().isEmpty() && request_ ? request_->blankTarget : target_->text());
    const SpringCatalogue& catalogue = session_.catalogue();
    table_->show(chooseSpring(set, catalogue, session_.workers()), &catalogue, set);

    const SpringSelection& selection = table_->selection();
    QString basis = u"窗口中没有支座布置，按每只弹簧荷载 W = W0 ÷ N 选型。"_s;
    if (request_)
        basis = selection.byHeaviestSupport
            ? u"按此行的支座布置求各支座荷载，按最重支座的荷载 Pmax 选型。"_s
            : u"此行没有支座布置，按每只弹簧荷载 W = W0 ÷ N 选型。"_s;
    QStringList notes { u"试算 %1 种型号，满足全部要求的 %2 种。"_s.arg(
                            QString::number(catalogue.models.size()),
                            QString::number(selection.qualifying))
        + basis };
    if (selection.qualifying == 0 && !selection.candidates.isEmpty()) {
        QStringList closest;
        for (const qsizetype i : closestCandidates(selection, 3)) {
            const SpringCandidate& candidate = selection.candidates[i];
            closest << catalogue.models[candidate.model].name() + u"（"_s
                    + shortfallText(candidate, selection) + u"）"_s;
        }
        notes << u"没有满足全部要求的型号；最接近的：%1。"_s.arg(closest.join(u"；"_s));
    }
    if (const QString missing = missingColumnsNote(catalogue); !missing.isEmpty())
        notes << missing;
    if (!catalogue.warnings.isEmpty())
        notes << u"型录提示：%1"_s.arg(catalogue.warnings.join(u"；"_s));
    notes << u"推荐规则：满足全部要求的型号中取 Wo 最小者，Wo 相同取 T 较大者，再按型录顺序。"_s;
    notes_->setText(notes.join(u'\n'));

    if (selection.recommended())
        view_->selectRow(0);
    else
        view_->clearSelection();
    view_->scrollToTop();
}

std::optional<QString> askForCatalogueFile(QWidget* parent)
{
    QFileDialog dialog(parent, u"打开型录"_s,
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        u"型录 (*.csv *.txt);;所有文件 (*)"_s);
    dialog.setObjectName(u"catalogueDialog"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void SelectionDialog::askForCatalogue()
{
    if (const auto path = askForCatalogueFile(this))
        openCatalogue(*path);
}

void SelectionDialog::openCatalogue(const QString& path)
{
    if (const auto error = session_.openCatalogue(path)) {
        error_->setText(u"无法使用此型录，仍用原来的型录：%1"_s.arg(*error));
        error_->show();
        return;
    }
    error_->hide();
    error_->clear();
    showCatalogue();
    refill();
    view_->resizeColumnsToContents();
}

void SelectionDialog::accept()
{
    const SpringModel* model = table_->modelAt(selectedRow());
    if (!model)
        return;
    if (request_) {
        request_->accept(*model);
        QDialog::accept();
        return;
    }
    for (const QuantityId datum : writtenData)
        setControlText(window_, quantity(datum).box, (*model)[datum].text);
    session_.compute();
    QDialog::accept();
}
