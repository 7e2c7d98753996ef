/*
 * Shows an AircraftTableModel as a fixed-pitch, read-only table and turns input into changes of
 * the station's shared selection. A left press on the header passes through eventFilter() to
 * headerClick(), which sets the sort column and direction and then runs the refill callback. A
 * pressed row or a new current row goes to selectRow(), which asks the model for the slot behind
 * the row.
 */
#include "ui/AircraftGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "station/Station.h"

namespace aerotrace {

AircraftGrid::AircraftGrid(Station& station, AircraftTableModel& model,
                           std::function<void()> refill, QWidget* parent)
    : QTableView(parent), station_(station), model_(model), refill_(std::move(refill)) {
    // setModel() also creates the selection model, so it must come before the connect on
    // selectionModel() below.
    setModel(&model_);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    setFont(font);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);  // a long text is cut at the cell edge, as the grid always did
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    QHeaderView* header = horizontalHeader();
    header->setFont(font);
    header->setSectionsClickable(false);  // the header's own sorting stays off: see headerClick
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft |
                                Qt::AlignVCenter);  // a long header is cut at its end
    header->setMinimumSectionSize(8);
    header->setDefaultSectionSize(kDefaultColumnWidth);
    const auto columns = gridColumns(model_.grid());
    for (int c = 0; c < int(columns.size()); ++c) setColumnWidth(c, columns[std::size_t(c)].width);
    header->viewport()->installEventFilter(this);
    setToolTip(model_.grid() == GridKind::List ? QStringLiteral("list of tracked planes")
                                               : QString());

    // Pressing the row that is already current raises no currentRowChanged, so this signal is
    // needed beside the one below, which also covers the keyboard.
    connect(this, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { selectRow(index.row()); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) selectRow(current.row());
            });
}

bool AircraftGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The mouse position counts from the visible edge; the scroll offset makes it count
            // from the grid's left edge.
            headerClick(int(mouse->position().x()) + horizontalHeader()->offset());
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void AircraftGrid::headerClick(int x) {
    // The first column whose right edge lies beyond x; right of the last one counts as 0.
    int column = 0;
    // Widths 40, 50 and 68 put the right edges at 40, 90 and 158, so x = 95 gives column 2 and x =
    // 40 already gives column 1.
    int right = 0;
    for (int c = 0; c < model_.columnCount(); ++c) {
        right += columnWidth(c);
        if (right > x) {
            column = c;
            break;
        }
    }
    SelectionState& sel = station_.selection;
    sel.selectionHold = 0;
    if (column == sel.sortColumn) {
        sel.sortAscending = !sel.sortAscending;
    } else {
        sel.sortColumn = column;
        sel.sortAscending = false;
    }
    if (refill_) refill_();
}

void AircraftGrid::selectRow(int row) {
    const int slot = model_.slotAt(row);
    if (slot < 0) return;
    const PlaneRecord& plane = station_.planes[slot];
    SelectionState& sel = station_.selection;
    // With a negative trackLast the earlier pick and hold stay as they were, but the filter
    // address and the repaint still follow.
    if (plane.trackLast >= 0) {
        sel.selectionHold = 30;
        sel.pickedSlot = slot;
        sel.mapSelected = slot;
    }
    station_.outlets.filter->SetFilterAddress(plane.address);
    station_.view.repaintPPI(false, false);
}

}  // namespace aerotrace
