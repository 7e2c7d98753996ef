/*
 * Shows the station's watch list in a read-only grid and passes edits of the selected entry back
 * to it. The list itself decides what a click selects, whether an address is accepted and what
 * text a field shows afterwards; this window only carries text and focus between the two. The
 * address goes over on each change, the flight only when its field gains or loses focus or Return
 * is pressed. Grid updates are skipped while the window is hidden, so showing it has to refill the
 * grid.
 */
#include "ui/WatchListForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "station/Station.h"
#include "ui/WindowPlacement.h"

namespace aerotrace {
namespace {

constexpr int kRowHeight = 24;
// The widths add up to 472 pixels. They also set the grid's fixed width, and since horizontal
// scrolling is off, a wider column needs nothing else changed.
constexpr int kColumnWidths[WatchList::kGridColumns] = {32, 80, 64, 80, 52, 60, 64, 40};

QString text(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Characters outside Latin-1 do not survive this conversion, so typed text may reach the watch
// list altered.
std::string latin1(const QString& s) {
    return s.toLatin1().toStdString();
}

}  // namespace

TWatchListForm::TWatchListForm(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window), station_(station) {
    setWindowTitle(QStringLiteral("Watchlist"));
    setObjectName(QStringLiteral("WatchListForm"));

    // The header row and the number column are the grid's fixed cells: drawn like headers,
    // never selected.
    grid_ = new QTableWidget(WatchList::kGridRows, WatchList::kGridColumns, this);
    grid_->setObjectName(QStringLiteral("WatchlistStringGrid"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // A style's own minimum may be larger than kRowHeight and would make the rows taller than the
    // fixed grid height computed below allows.
    grid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::ClickFocus);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QBrush fixed = palette().button();
    int width = 2 * grid_->frameWidth();
    for (int c = 0; c < WatchList::kGridColumns; ++c) {
        grid_->setColumnWidth(c, kColumnWidths[c]);
        width += kColumnWidths[c];
    }
    for (int r = 0; r < WatchList::kGridRows; ++r) {
        for (int c = 0; c < WatchList::kGridColumns; ++c) {
            auto* item = new QTableWidgetItem;
            // Enabled but neither selectable nor editable: the cell still reports presses, which
            // is all the grid needs.
            item->setFlags(Qt::ItemIsEnabled);
            if (r == 0 || c == 0) item->setBackground(fixed);
            grid_->setItem(r, c, item);
        }
    }
    grid_->setFixedSize(width, WatchList::kGridRows * kRowHeight + 2 * grid_->frameWidth());
    connect(grid_, &QTableWidget::cellPressed, this,
            [this](int row, int column) { WatchlistStringGridMouseDown(row, column); });

    auto* editor = new QGroupBox(QStringLiteral("Editor"), this);
    auto* fields = new QGridLayout(editor);
    editID_ = new QLineEdit(editor);
    editID_->setObjectName(QStringLiteral("EditID"));
    editAA_ = new QLineEdit(editor);
    editAA_->setObjectName(QStringLiteral("EditAA"));
    // Set before textChanged is connected, so this placeholder does not reach the watch list as an
    // edit.
    editAA_->setText(QStringLiteral("--"));
    fields->addWidget(new QLabel(QStringLiteral("Flight"), editor), 0, 0);
    fields->addWidget(editID_, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("ICAO24"), editor), 0, 1);
    fields->addWidget(editAA_, 1, 1);
    editID_->installEventFilter(this);
    editAA_->installEventFilter(this);
    connect(editAA_, &QLineEdit::textChanged, this, [this] { EditAAChange(); });
    // Return takes the text as leaving the field does.
    connect(editID_, &QLineEdit::returnPressed, this, [this] { EditIDExit(); });
    connect(editAA_, &QLineEdit::returnPressed, this, [this] { EditAAExit(); });

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, [this] { Watchlist1Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(editor);
    bottom->addStretch();
    bottom->addWidget(close, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    // Ties the window's size to its contents, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fillGrid();
}

// The check is flipped, but showing or hiding follows the actual visibility. The two agree only as
// long as the window is shown and hidden through here.
void TWatchListForm::Watchlist1Click() {
    checked_ = !checked_;
    // Receivers run before the window changes, so they still find it in its old visibility.
    emit checkChanged(checked_);
    if (isVisible()) {
        hidePlaced(*this, station_.windows.watchList);
        return;
    }
    showPlaced(*this, station_.windows.watchList);
    fillGrid();
}

void TWatchListForm::updateWatchlistStringGrid() {
    if (isVisible()) fillGrid();  // showing the window fills it anew
}

void TWatchListForm::fillGrid() {
    const WatchList& list = station_.watchList;
    for (int r = 0; r < WatchList::kGridRows; ++r) {
        for (int c = 0; c < WatchList::kGridColumns; ++c) {
            const QString cell = text(list.gridCell(r, c));
            QTableWidgetItem* item = grid_->item(r, c);
            // Writes only cells whose text differs, which spares the grid needless change signals
            // and redrawing.
            if (item->text() != cell) item->setText(cell);
        }
    }
}

void TWatchListForm::beep() {
    QApplication::beep();
}

void TWatchListForm::WatchlistStringGridMouseDown(int row, int column) {
    const WatchList::Click click = station_.watchList.WatchlistStringGridMouseDown(row, column);
    QLineEdit* field = click.focus == WatchList::Focus::Ident     ? editID_
                       : click.focus == WatchList::Focus::Address ? editAA_
                                                                  : nullptr;
    if (!field) return;
    // The flight field takes the text even when it is empty, clearing what was there; the address
    // field keeps its text in that case. Setting a different address runs EditAAChange at once,
    // before the focus moves.
    if (field == editID_ || !click.editText.empty()) field->setText(text(click.editText));
    // In the active window this brings focus events, so eventFilter runs the exit handler of the
    // field being left and then that of the field being entered.
    field->setFocus(Qt::OtherFocusReason);
}

void TWatchListForm::EditAAChange() {
    // While watchSelected is 0, typing in the address field is neither passed on nor recoloured.
    if (station_.watchList.watchSelected == 0) return;
    const bool taken = station_.watchList.EditAAChange(latin1(editAA_->text()));
    QPalette colours = editAA_->palette();
    // Text the list does not take stays in the field in red; the next accepted change brings back
    // the window's normal text colour.
    colours.setColor(QPalette::Text, taken ? palette().color(QPalette::Text) : QColor(Qt::red));
    editAA_->setPalette(colours);
}

void TWatchListForm::EditAAExit() {
    // No value means the field keeps its text. A differing value sets it and so runs EditAAChange
    // again.
    if (const auto shown = station_.watchList.EditAAExit()) editAA_->setText(text(*shown));
}

void TWatchListForm::EditIDExit() {
    if (const auto shown = station_.watchList.EditIDExit(latin1(editID_->text())))
        editID_->setText(text(*shown));
}

bool TWatchListForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Entering a field is treated like leaving it. The event is not consumed, so the field still
    // handles its own focus change.
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        if (watched == editID_) EditIDExit();
        if (watched == editAA_) EditAAExit();
    }
    return QWidget::eventFilter(watched, event);
}

void TWatchListForm::closeEvent(QCloseEvent* event) {
    // Closing only hides the window, as "Close" does, so its menu check follows.
    event->ignore();
    // Without this test, closing an already hidden window would flip the check and show it.
    if (isVisible()) Watchlist1Click();
}

}  // namespace aerotrace
