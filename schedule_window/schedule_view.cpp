#include "schedule_window/schedule_view.h"

#include <QHeaderView>
#include <QScrollBar>

ScheduleView::ScheduleView(QWidget* parent)
    : QTableView(parent)
    , frozen_(new QTableView(this))
{
    frozen_->setObjectName(QStringLiteral("scheduleFrozenColumn"));
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollMode(ScrollPerPixel);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    frozen_->setWordWrap(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    viewport()->stackUnder(frozen_);

    // Rows of one height: a schedule of many thousand rows is laid out without measuring them.
    for (QHeaderView* rows : { verticalHeader(), frozen_->verticalHeader() }) {
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setDefaultSectionSize(fontMetrics().height() + 8);
    }
    connect(
        horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
            if (column == 0) {
                frozen_->setColumnWidth(0, size);
                fitFrozenColumn();
            }
        });
    connect(
        horizontalHeader(), &QHeaderView::geometriesChanged, this, &ScheduleView::fitFrozenColumn);
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
        &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
        &QAbstractSlider::setValue);
    connect(
        horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &ScheduleView::alignAcross);
    // A drag moves pixel by pixel, as the hand does; where it is let go, a column is aligned.
    connect(horizontalScrollBar(), &QAbstractSlider::sliderReleased, this,
        [this] { alignAcross(horizontalScrollBar()->value()); });
}

void ScheduleView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    frozen_->setModel(model);
    frozen_->setSelectionModel(selectionModel());
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->setEditTriggers(editTriggers());
    if (model) {
        connect(
            model, &QAbstractItemModel::modelReset, this, &ScheduleView::showOnlyTheFirstColumn);
        connect(model, &QAbstractItemModel::columnsInserted, this,
            &ScheduleView::showOnlyTheFirstColumn);
        connect(
            model, &QAbstractItemModel::layoutChanged, this, &ScheduleView::showOnlyTheFirstColumn);
    }
    showOnlyTheFirstColumn();
}

void ScheduleView::showOnlyTheFirstColumn()
{
    if (!model())
        return;
    for (int column = 0; column < model()->columnCount(); ++column)
        frozen_->setColumnHidden(column, column != 0);
    frozen_->setColumnWidth(0, columnWidth(0));
    frozen_->setSelectionModel(selectionModel());
    fitFrozenColumn();
    frozen_->show();
}

void ScheduleView::fitFrozenColumn()
{
    // Its header as tall as the table's, so that its rows lie beside the table's own.
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
        viewport()->height() + horizontalHeader()->height());
}

int ScheduleView::alignedAcross(int across, bool forward) const
{
    const QHeaderView* header = horizontalHeader();
    const int edge = header->sectionSize(0);
    const int under = across + edge; // the frozen column's edge, where the table's columns lie
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        const int begins = header->sectionPosition(column);
        const int ends = begins + header->sectionSize(column);
        if (under == begins)
            return across;
        if (under > begins && under < ends)
            return (forward ? ends : begins) - edge;
    }
    return across;
}

void ScheduleView::alignAcross(int across)
{
    const bool forward = across > lastAcross_;
    lastAcross_ = across;
    if (!model() || horizontalScrollBar()->isSliderDown())
        return;
    const int aligned = alignedAcross(across, forward);
    if (aligned != across)
        horizontalScrollBar()->setValue(aligned); // comes back here, aligned
}

void ScheduleView::updateGeometries()
{
    QTableView::updateGeometries();
    // Far enough that the last column can begin at the frozen column's edge, so that scrolled to
    // its end the table shows its last columns whole (with room after them, as a spreadsheet does).
    QScrollBar* across = horizontalScrollBar();
    if (model() && across->maximum() > 0)
        across->setMaximum(alignedAcross(across->maximum(), true));
}

void ScheduleView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitFrozenColumn();
}

QModelIndex ScheduleView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Moving left onto a column under the frozen one scrolls it out from under it.
    if (action == MoveLeft && current.column() > 0
        && visualRect(current).topLeft().x() < frozen_->columnWidth(0)) {
        const int shift = visualRect(current).topLeft().x() - frozen_->columnWidth(0);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift);
    }
    return current;
}

void ScheduleView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The first column is always in view: only the row is brought into it.
    const int across = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() == 0)
        horizontalScrollBar()->setValue(across);
}
