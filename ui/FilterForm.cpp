/*
 * Puts the station's AircraftFilter on screen and passes user input and decoder frames on to it.
 * Frames enter through frameIntake, and the state text is redrawn only when the filter's version
 * number has changed. Log lines arrive by listener, whereas the bar is polled once a second. The
 * filter belongs to the station, so the window hooks itself in when made and must unhook when
 * destroyed. Visibility, the filterEnabled option and the timer change together in filter1Click.
 */
#include "ui/FilterForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "station/Station.h"
#include "ui/LineList.h"
#include "ui/WindowPlacement.h"

namespace aerotrace {
namespace {

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

TFilterForm::TFilterForm(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      station_(station),
      filter_(station.filter) {
    setObjectName(QStringLiteral("FilterForm"));
    setWindowTitle(QStringLiteral("Filter"));
    resize(501, 548);

    memoF_ = new QPlainTextEdit(QStringLiteral("filtered data"), this);
    memoF_->setObjectName(QStringLiteral("MemoF"));
    memoF_->setReadOnly(true);
    memoF_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPixelSize(19);
    memoF_->setFont(fixed);

    logButton_ = new QPushButton(QStringLiteral("start log to file"), this);
    logButton_->setObjectName(QStringLiteral("FilterLogButton"));
    edit1_ = new QLineEdit(QStringLiteral("000000"), this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setMaximumWidth(90);
    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setObjectName(QStringLiteral("FilterCloseButton"));

    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setRange(0, AircraftFilter::kBarMaximum);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);

    memoFL_ = new LineList(this);
    memoFL_->setObjectName(QStringLiteral("MemoFL"));
    memoFL_->appendLine("Logfile-data");

    auto* controls = new QHBoxLayout;
    controls->addWidget(edit1_);
    controls->addWidget(logButton_);
    controls->addStretch();
    controls->addWidget(closeButton_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(memoF_, 3);
    column->addLayout(controls);
    column->addWidget(progressBar1_);
    column->addWidget(memoFL_, 2);

    connect(logButton_, &QPushButton::clicked, this, [this] { FilterLogButtonClick(); });
    connect(closeButton_, &QPushButton::clicked, this, [this] { FilterCloseButtonClick(); });
    // textEdited fires for typing only, not for setText, so the corrections made by showAddress do
    // not come back in as new input.
    connect(edit1_, &QLineEdit::textEdited, this, [this](const QString& t) { Edit1Change(t); });
    connect(edit1_, &QLineEdit::editingFinished, this, [this] { Edit1Exit(); });
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });

    MessageList& log = filter_.memoFL;
    // Lines logged before the window existed are copied first and the listener set afterwards, so
    // each line appears once and in order.
    for (const std::string& line : log.lines()) memoFL_->appendLine(line);
    log.setListener([this](std::string_view line) { memoFL_->appendLine(line); });
    log.setClearListener([this] { memoFL_->clear(); });

    // `FormCreate`
    SetFilterAddress(0);
    filter_.touch();
}

// The listeners capture this window but sit in an object it does not own; left in place, the next
// log line would call into a deleted window.
TFilterForm::~TFilterForm() {
    filter_.memoFL.setListener(nullptr);
    filter_.memoFL.setClearListener(nullptr);
}

uint32_t TFilterForm::filterAddress() const {
    return filter_.filterAddress();
}

// A false answer from the filter leaves both the address field and the state text as they are.
void TFilterForm::SetFilterAddress(uint32_t address) {
    if (!filter_.SetFilterAddress(address)) return;
    showAddress();
    showState();
}

void TFilterForm::frameIntake(int slot, std::string_view text) {
    filter_.FilterFrame(slot, text);
    showState();
    // A log that failed to be written has closed itself.
    logButton_->setText(QString::fromLatin1(filter_.logButtonCaption()));
}

bool TFilterForm::wantsDecodedLine() const {
    return filter_.filterLogging();
}

void TFilterForm::filter1Click() {
    StationOptions& options = station_.options;
    options.filterEnabled = !options.filterEnabled;
    // The option flips without looking at the window, while show or hide depends on visibility
    // alone. The two stay in step only as long as the window is shown and hidden through here.
    if (isVisible())
        hidePlaced(*this, station_.windows.filter);
    else
        showPlaced(*this, station_.windows.filter);
    filter_.touch();
    progressBar1_->setValue(0);
    // Visibility is asked again because the lines above have just changed it; the answer is now
    // the new state.
    if (isVisible())
        timer1_.start();
    else
        timer1_.stop();
}

// filter1Click is a toggle, so this relies on the window being visible, as it is when its button
// is clicked.
void TFilterForm::FilterCloseButtonClick() {
    SetFilterAddress(0);
    filter1Click();
}

void TFilterForm::FilterLogButtonClick() {
    filter_.FilterLogButtonClick();
    logButton_->setText(QString::fromLatin1(filter_.logButtonCaption()));
}

void TFilterForm::Timer1Timer() {
    progressBar1_->setValue(filter_.barPosition());
}

void TFilterForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    // Unlike the "Close" button, this keeps the followed address. The check stops a close request
    // on a hidden window from showing it.
    if (isVisible()) filter1Click();
}

void TFilterForm::Edit1Change(const QString& text) {
    // When the filter turns the edit down, the field goes back to the filter's own address text.
    if (!filter_.Edit1Change(text.toLatin1().toStdString())) showAddress();
}

// Runs on Enter or loss of focus and replaces a half-typed entry with the address text the filter
// holds.
void TFilterForm::Edit1Exit() {
    showAddress();
}

void TFilterForm::showState() {
    // Called for each frame, so the version check spares rebuilding the text. stateShown_ starts
    // at 0, so "filtered data" stays until the version leaves 0.
    if (filter_.stateVersion() == stateShown_) return;
    stateShown_ = filter_.stateVersion();
    QString text;
    for (int i = 0; i < filter_.stateLineCount(); ++i) {
        if (i > 0) text += QLatin1Char('\n');
        text += latin1(filter_.stateLines()[std::size_t(i)]);
    }
    memoF_->setPlainText(text);
}

void TFilterForm::showAddress() {
    const QString text = latin1(filter_.addressText());
    // setText moves the cursor to the end and clears the undo history, so it is skipped when the
    // text already matches.
    if (edit1_->text() != text) edit1_->setText(text);
}

}  // namespace aerotrace
