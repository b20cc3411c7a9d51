/*
 * Lets the user pick a spring model from the catalogue in use and hands it to the window's edit
 * boxes or, when the dialog was built from a request, to the request's own function. Work centres
 * on refill(): it gathers the set from the fields and the session and asks the session for a
 * choice, which comes back later through showChoice() to fill the table and the notes. Opening a
 * catalogue is answered later too, by the session's signals, and a new catalogue leads to refill()
 * again. accept() puts itself off while a choice is under way, so the model taken belongs to the
 * latest one asked for.
 */
#include "window_sheet/selection_dialog.h"

#include "model/numbers.h"
#include "runtime/runtime.h"
#include "selection/spring_sheet.h"
#include "sheet/verdict_colours.h"
#include "tables/capped_list.h"
#include "window_sheet/candidate_table.h"
#include "window_sheet/selection_session.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The spring data 确定 writes into the window, each into its edit box.
constexpr std::array<QuantityId, 6> writtenData { QuantityId::A, QuantityId::Wo, QuantityId::Ws,
    QuantityId::deltaMax, QuantityId::K, QuantityId::H };

// What the catalogue lacks of what the set's sheet rests on, in a line for the dialog; empty when
// it has every such column.
QString missingColumnsNote(const SpringCatalogue& catalogue, const SheetInputs& set)
{
    QStringList missing;
    const QuantitySet lacking = catalogue.missingColumnsFor(set);
    // Walking catalogueSpringData, not the set, fixes the order of the symbols in the note.
    for (const QuantityId datum : catalogueSpringData)
        if (lacking.contains(datum))
            missing << quantity(datum).sheetSymbol.toString();
    if (missing.isEmpty())
        return {};
    return u"型录没有 %1 列：依赖它的校核对每种型号都无法校核，选型时不计。"_s.arg(
        missing.join(u"、"_s));
}

// A field's caption: "设计要求隔振效率 T_req（%）：".
QString fieldCaption(QuantityId id)
{
    const Quantity& field = quantity(id);
    return sheetNameAndSymbol(field) + u"（"_s + field.unit.toString() + u"）："_s;
}

// What a blank target stands for, and what the preview shares: "空白为 90 %；T_req、nmin 与计算书
// 预览共用".
QString requirementNote()
{
    const Quantity& required = quantity(QuantityId::Treq);
    // One arg() call replaces all four markers in a single pass, so a unit such as % put in for %2
    // cannot form a new marker with the characters after it.
    return u"空白为 %1 %2；%3、%4 与计算书预览共用"_s.arg(numberToText(usualRequiredEfficiency),
        required.unit, required.sheetSymbol, quantity(QuantityId::nMin).sheetSymbol);
}

} // namespace

// The set is copied, so edits made in the window's own boxes while the dialog is open do not reach
// the choice. request_ stays empty, which is what the other methods test to tell the two uses
// apart.
SelectionDialog::SelectionDialog(
    const SheetInputs& inputs, SelectionSession& session, QWidget* window)
    : QDialog(window)
    , inputs_(inputs)
    , session_(session)
    , window_(window)
{
    build();
}

// inputs_ is copied out of the request before the request is moved into request_. That holds
// because members are initialised in the order the class declares them, so request_ must stay
// declared after inputs_.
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
    // Closing deletes the dialog, so it has to be created with new and not be touched by its maker
    // after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);

    buildCatalogueControls();
    buildFields();
    buildMessages();
    buildCandidates();
    // The buttons are created after the table, which puts them last in the focus order, as Qt
    // follows the order of creation. layOut() must come after buildFields(), since its note quotes
    // the placeholder of target_.
    layOut(buildButtons());
    followSession();

    // The first call of catalogue() may itself start reading the remembered file. A reading begun
    // before this dialog existed sends it no readingStarted, so the busy state is shown here by
    // hand.
    if (session_.catalogue())
        showCatalogue();
    else
        showReading(session_.reading());
    refill();
    view_->setFocus();
}

void SelectionDialog::buildCatalogueControls()
{
    catalogue_ = new QLabel(this);
    catalogue_->setObjectName(u"catalogueName"_s);
    // Plain text keeps a file name that contains tags from being laid out as rich text.
    catalogue_->setTextFormat(Qt::PlainText);
    // A long path or name is cut by the label, not allowed to widen the dialog.
    catalogue_->setMinimumWidth(0);
    // Ignored drops the text's own width from the layout's reckoning; the tool tip holds the whole
    // text.
    catalogue_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    open_ = new QPushButton(u"打开型录…"_s, this);
    open_->setObjectName(u"openCatalogue"_s);
    // A push button in a dialog takes Enter for itself when it has the focus unless this is off;
    // Enter is to stay with 确定.
    open_->setAutoDefault(false);
    connect(open_, &QPushButton::clicked, this, &SelectionDialog::askForCatalogue);
    reading_ = new QProgressBar(this);
    reading_->setObjectName(u"reading"_s);
    reading_->setRange(0, 0); // busy, for as long as it takes
    reading_->setMaximumWidth(120);
    reading_->setTextVisible(false);
    reading_->hide();
}

void SelectionDialog::buildFields()
{
    // The target and the lowest speed are the preview's as well; the number of springs is the
    // window's, written back with the model. A row of a schedule has its own, shared with nothing.
    auto shared = [this](QuantityId datum, const QString& name) {
        auto* edit = new QLineEdit(
            request_ ? (inputs_.*quantity(datum).field).text : session_.sharedText(datum), this);
        edit->setObjectName(name);
        edit->setMaximumWidth(80);
        connect(edit, &QLineEdit::textChanged, this, [this, datum](const QString& text) {
            // The text goes to the session before refill(), because for the window's set refill()
            // reads the target and the lowest speed from there and not from the fields. The
            // session's signal then comes straight back to followSession(), which finds the field
            // already equal and does nothing, so one keystroke asks for one choice.
            if (!request_)
                session_.setSharedText(datum, text);
            refill();
        });
        return edit;
    };
    target_ = shared(QuantityId::Treq, u"target"_s);
    if (request_)
        target_->setText(request_->target);
    // The placeholder shows what a blank field is read as: refill() puts blankTarget in for a
    // request's blank field, and the usual figure is shown where there is no such text.
    target_->setPlaceholderText(request_ && !request_->blankTarget.isEmpty()
            ? request_->blankTarget
            : numberToText(usualRequiredEfficiency));
    lowestSpeed_ = shared(QuantityId::nMin, u"lowestSpeed"_s);
    lowestSpeed_->setPlaceholderText(u"变频泵填写"_s);
    springCount_ = new QLineEdit(inputs_.N.text, this);
    springCount_->setObjectName(u"springCount"_s);
    springCount_->setMaximumWidth(60);
    // The number of springs is not kept in the session: it counts for this dialog's choices and
    // reaches the window only in accept().
    connect(springCount_, &QLineEdit::textChanged, this, &SelectionDialog::refill);
}

void SelectionDialog::buildMessages()
{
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
    // The catalogue's warnings, at most twenty of a kind and their counts, in a list that
    // scrolls rather than a label that grows.
    warnings_ = new QPlainTextEdit(this);
    warnings_->setObjectName(u"catalogueWarnings"_s);
    warnings_->setReadOnly(true);
    warnings_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for about four lines and the frame: with a line spacing of 16 pixels, 16 * 4 + 12 = 76.
    warnings_->setMaximumHeight(fontMetrics().lineSpacing() * 4 + 12);
    warnings_->hide();
}

void SelectionDialog::buildCandidates()
{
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
    // One fixed height for all rows, 21 pixels for a font 15 high, so that no row has to be
    // measured however many the catalogue fills.
    view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->horizontalHeader()->setHighlightSections(false);
    // A model's name of thousands of characters widens its column no further than this, and the
    // widths are fitted to the rows in view, not to a thousand of a large catalogue's.
    view_->horizontalHeader()->setMaximumSectionSize(320);
    view_->horizontalHeader()->setResizeContentsPrecision(0);
    connect(view_, &QTableView::doubleClicked, this, &SelectionDialog::accept);
}

QDialogButtonBox* SelectionDialog::buildButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    ok_->setObjectName(u"ok"_s);
    // Enter reaches this button from the table as well, since the view edits nothing and passes
    // the key on to the dialog.
    ok_->setDefault(true);
    QPushButton* cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"cancel"_s);
    cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

void SelectionDialog::layOut(QDialogButtonBox* buttons)
{
    auto* catalogueRow = new QHBoxLayout;
    catalogueRow->addWidget(new QLabel(u"型录："_s, this));
    // The stretch gives the label all the width the busy bar and the button leave, which it needs
    // because it asks for none itself.
    catalogueRow->addWidget(catalogue_, 1);
    catalogueRow->addWidget(reading_);
    catalogueRow->addWidget(open_);
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(new QLabel(fieldCaption(QuantityId::Treq), this));
    targetRow->addWidget(target_);
    targetRow->addWidget(new QLabel(request_ ? u"空白为 %1 %2"_s.arg(target_->placeholderText(),
                                        quantity(QuantityId::Treq).unit.toString())
                                             : requirementNote(),
                             this),
        1);
    auto* conditionsRow = new QHBoxLayout;
    conditionsRow->addWidget(new QLabel(fieldCaption(QuantityId::nMin), this));
    conditionsRow->addWidget(lowestSpeed_);
    conditionsRow->addSpacing(12);
    conditionsRow->addWidget(new QLabel(fieldCaption(QuantityId::N), this));
    conditionsRow->addWidget(springCount_);
    conditionsRow->addWidget(new QLabel(u"（确定时一并写入窗口）"_s, this), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(catalogueRow);
    layout->addLayout(targetRow);
    layout->addLayout(conditionsRow);
    layout->addWidget(error_);
    layout->addWidget(notes_);
    layout->addWidget(warnings_);
    // The only stretched item of the column, so the table takes the height gained when the dialog
    // grows or a message above it is hidden.
    layout->addWidget(view_, 1);
    layout->addWidget(buttons);
    resize(1040, 600);
}

void SelectionDialog::followSession()
{
    // With this as the receiver or context, the connections end with the dialog, while the session
    // lives on with the window.
    connect(&session_, &SelectionSession::readingStarted, this, &SelectionDialog::showReading);
    connect(&session_, &SelectionSession::catalogueRefused, this, [this](const QString& error) {
        // showCatalogue() comes first: it puts the name of the catalogue still in use back in
        // place of the reading text, and may show the session's problem, which the refusal then
        // replaces.
        showCatalogue();
        showError(u"无法使用此型录，仍用原来的型录：%1"_s.arg(error));
    });
    // What the preview's form shares may change while the dialog is open.
    connect(&session_, &SelectionSession::sharedTextChanged, this,
        [this](QuantityId datum, const QString& text) {
            QLineEdit* edit = datum == QuantityId::Treq ? target_
                : datum == QuantityId::nMin             ? lowestSpeed_
                                                        : nullptr;
            if (edit && edit->text() != text)
                edit->setText(text); // which refills
            else if (!edit)
                refill();
        });
    connect(&session_, &SelectionSession::catalogueChanged, this, [this] {
        // The old message is cleared before showCatalogue(), which may put up the new catalogue's
        // own problem; the other way round that would be wiped at once.
        error_->hide();
        error_->clear();
        showCatalogue();
        // Set before refill(), so that the first table of the new catalogue is the one the columns
        // are fitted to.
        fitColumns_ = true;
        refill();
    });
}

int SelectionDialog::selectedRow() const
{
    // The view selects whole rows and one at a time, so the list holds one index at most.
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString SelectionDialog::errorText() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false for a
    // message set before the dialog is on the screen.
    return error_->isHidden() ? QString() : error_->text();
}

bool SelectionDialog::isReading() const
{
    return session_.isReading();
}

bool SelectionDialog::isChoosing() const
{
    return session_.isChoosing();
}

void SelectionDialog::showError(const QString& text)
{
    error_->setText(text);
    error_->show();
}

void SelectionDialog::showReading(const QString& path)
{
    catalogue_->setText(u"正在读取 %1 …"_s.arg(path));
    // The label may cut the path short, so the tool tip carries it in full.
    catalogue_->setToolTip(path);
    catalogue_->setStyleSheet(QString());
    reading_->show();
    open_->setEnabled(false);
}

void SelectionDialog::showCatalogue()
{
    // The state comes from the session and is not simply reset: a dialog opened while another file
    // is being read shows the old catalogue and the busy bar together.
    reading_->setVisible(session_.isReading());
    open_->setEnabled(!session_.isReading());
    const std::shared_ptr<const SpringCatalogue> catalogue = session_.catalogue();
    if (!catalogue)
        return;
    if (catalogue->example) {
        catalogue_->setText(catalogue->name + u"（程序自带的示例数据，不是任何厂家的产品）"_s);
        // In the colour of a verdict that cannot be given: the example is no maker's data.
        catalogue_->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(
            QColor(QRgb(verdictRgb(Verdict::CannotCheck))).name()));
    } else {
        catalogue_->setText(QDir::toNativeSeparators(catalogue->fileName));
        catalogue_->setStyleSheet(QString());
    }
    catalogue_->setToolTip(catalogue_->text());
    warnings_->setPlainText(catalogue->warnings.join(u'\n'));
    warnings_->setVisible(!catalogue->warnings.isEmpty());
    if (!session_.problem().isEmpty())
        showError(session_.problem());
}

void SelectionDialog::refill()
{
    // The session's shared data replace the fields of the same name in the window's inputs, while
    // a request's set keeps its own.
    SheetInputs set = request_ ? inputs_ : session_.withSharedData(inputs_);
    set.N = sheetFieldFromText(springCount_->text());
    if (request_) {
        // Spaces alone count as blank: with a blankTarget of 85, a field holding two spaces is
        // chosen for as 85.
        set.Treq = sheetFieldFromText(
            target_->text().trimmed().isEmpty() ? request_->blankTarget : target_->text());
        set.nMin = sheetFieldFromText(lowestSpeed_->text());
    }
    const std::shared_ptr<const SpringCatalogue> catalogue = session_.catalogue();
    if (!catalogue) {
        // No catalogue is in use yet, so the table is emptied and no choice is asked for;
        // catalogueChanged calls this method again once there is one.
        table_->show({}, nullptr, set);
        view_->setColumnHidden(CandidateTable::LowestModeRatio, !table_->showsModes());
        notes_->setText(u"型录读取完毕后列出各型号。"_s);
        return;
    }
    // Returns at once and the table keeps its earlier rows until showChoice() runs. Naming this as
    // the receiver is what keeps the callback from running on a closed and deleted dialog.
    session_.choose(
        set, this, [this](SelectionSession::Choice choice) { showChoice(std::move(choice)); });
}

void SelectionDialog::showChoice(SelectionSession::Choice choice)
{
    // The rows refer to models by their place in the catalogue the choice was made from, so that
    // one is used throughout and not session_.catalogue(), which may be another by now.
    const std::shared_ptr<const SpringCatalogue> catalogue = choice.catalogue;
    // The selection is moved into the table and read back from there below; choice.set stays whole
    // for the notes.
    table_->show(std::move(choice.selection), catalogue, choice.set);
    // The shares and the travel left where the catalogue gives the data they rest on.
    const QuantitySet columns = catalogue->columns;
    view_->setColumnHidden(CandidateTable::DeltaShare, !columns.contains(QuantityId::deltaMax));
    // The travel left rests on both heights, so a catalogue with H but without Hs hides the
    // column.
    view_->setColumnHidden(CandidateTable::TravelLeft,
        !columns.contains(QuantityId::H) || !columns.contains(QuantityId::Hs));
    view_->setColumnHidden(CandidateTable::LowestModeRatio, !table_->showsModes());
    // Column widths from the first fill's texts of the visible rows, kept afterwards: a change of
    // target refills the rows, not the layout.
    if (fitColumns_) {
        view_->resizeColumnsToContents();
        fitColumns_ = false;
    }

    const SpringSelection& selection = table_->selection();
    // The layout is the preview's, or a schedule's row's: with one the spring is chosen for the
    // heaviest support.
    QString basis = selection.byHeaviestSupport
        ? u"按计算书预览中的支座布置求各支座荷载，按最重支座 %1 与最大支座变形 %2 选型。"_s.arg(
            quantity(QuantityId::heaviestSupport).sheetSymbol,
            quantity(QuantityId::deepestSupport).sheetSymbol)
        : u"没有支座布置（可在计算书预览中填写），按%1 = W0 ÷ N 选型。"_s.arg(
            sheetNameAndSymbol(quantity(QuantityId::W)));
    // A request's layout of supports does not come from the preview, so the texts pointing there
    // are replaced.
    if (request_)
        basis = selection.byHeaviestSupport ? u"按此行的支座布置求各支座荷载，按%1选型。"_s.arg(
                    sheetNameAndSymbol(quantity(QuantityId::heaviestSupport)))
                                            : u"此行没有支座布置，按%1 = W0 ÷ N 选型。"_s.arg(
                                                sheetNameAndSymbol(quantity(QuantityId::W)));
    QStringList notes { u"试算 %1 种型号，满足全部要求的 %2 种。"_s.arg(
                            QString::number(catalogue->models.size()),
                            QString::number(selection.qualifying))
        + basis };
    // Only when nothing qualifies are up to three near misses named, each with what it fails on;
    // an empty catalogue has none to name.
    if (selection.qualifying == 0 && !selection.candidates.isEmpty()) {
        QStringList closest;
        for (const qsizetype i : closestCandidates(selection, 3)) {
            // Two steps of indexing: i is a place among the candidates, and candidate.model a
            // place among the catalogue's models.
            const SpringCandidate& candidate = selection.candidates[i];
            closest << shortenedForList(catalogue->models[candidate.model].name()) + u"（"_s
                    + candidateFault(candidate, choice.set, *catalogue, selection) + u"）"_s;
        }
        notes << u"没有满足全部要求的型号；最接近的：%1。"_s.arg(closest.join(u"；"_s));
    }
    if (const QString missing = missingColumnsNote(*catalogue, choice.set); !missing.isEmpty())
        notes << missing;
    if (!catalogue->warnings.isEmpty())
        notes << u"型录提示 %1 条，见下方列表。"_s.arg(catalogue->warnings.size());
    notes << u"推荐规则：满足全部要求的型号中取 Wo 最小者；Wo 相同取未满足建议较少者，再取距最近"
             u"限值余量较大者，再取 T 较大者，再按型录顺序。其余按偏离要求的程度排列。"_s;
    notes_->setText(notes.join(u'\n'));

    // The recommended model is taken to stand in the first row. With none, nothing is selected, so
    // Enter cannot take a model that fails a requirement unless the user picks it.
    if (selection.recommended())
        view_->selectRow(0);
    else
        view_->clearSelection();
    view_->scrollToTop();
    // Finishes an accept() that had to wait. It comes last, when the new row is selected, and the
    // session no longer counts as choosing, so accept() goes through this time. The flag is
    // cleared first, so one press of Enter accepts once.
    if (std::exchange(acceptWhenChosen_, false))
        accept();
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
    // An earlier message goes only if a reading really starts; while another file is being read
    // the call is refused and the message stays.
    if (session_.openCatalogue(path)) {
        error_->hide();
        error_->clear();
    }
}

void SelectionDialog::accept()
{
    // Enter pressed right after a change of target takes the choice for that target.
    if (session_.isChoosing()) {
        acceptWhenChosen_ = true;
        return;
    }
    // With no row to take the dialog stays open and nothing is written.
    const SpringModel* model = table_->modelAt(selectedRow());
    if (!model)
        return;
    if (request_) {
        // The model belongs to the catalogue the table shows, so it is handed over before the
        // dialog closes.
        request_->accept(*model);
        QDialog::accept();
        return;
    }
    // Only now is the window touched, which is why cancelling needs nothing undone.
    for (const QuantityId datum : writtenData)
        setControlText(window_, quantity(datum).box, (*model)[datum].text);
    // The springs were chosen for this many.
    setControlText(window_, quantity(QuantityId::N).box, springCount_->text());
    // The calculation comes after all the boxes are written, so that it reads the new spring
    // together with its number.
    session_.compute();
    QDialog::accept();
}
