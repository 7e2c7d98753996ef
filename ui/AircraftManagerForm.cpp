/*
 * Connects the window's buttons to an AircraftManager it owns and shows what that manager holds.
 * Most clicks run an operation and then showLists, which refills both memos only when the
 * manager's load counter has moved. Log lines go the other way: the manager pushes each one
 * through a listener into the log memo. Page reading continues on a one-second timer from the
 * first "read HTML-File" click until the window is hidden. Showing and hiding both go through
 * manageunknownaircraft1Click, which keeps the menu check in step.
 */
#include "ui/AircraftManagerForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "station/Station.h"
#include "ui/WindowPlacement.h"

namespace aerotrace {
namespace {

// Takes the length from the view, so the text needs no terminating null, and turns each byte into
// one character, so bytes above 127 cannot fail as broken UTF-8 would.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QPlainTextEdit* memo(const char* name, QWidget* parent) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// Builds the whole text first and sets it once, so the memo lays out its document a single time.
// Each line adds its own newline and the last one is cut off again: "a", "b" becomes "a\nb",
// without an empty line at the end. An empty list clears the memo.
void fill(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) {
        text += latin1(line);
        text += QLatin1Char('\n');
    }
    if (!text.isEmpty()) text.chop(1);
    memo.setPlainText(text);
}

}  // namespace

TAAmanager::TAAmanager(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window),
      station_(station),
      manager_({station.airframes, station.downloads, station.web, station.outlets,
                station.programFolder, station.initFile.kept.htmlPath}) {
    setWindowTitle(QStringLiteral("Aircraftmanager"));
    resize(kDesignWidth, kDesignHeight);

    ufoGroupBox_ = new QGroupBox(this);
    ufoGroupBox_->setObjectName(QStringLiteral("UfoGroupBox"));
    ufoMemo_ = memo("UfoMemo", ufoGroupBox_);
    QFont fixedPitch(QStringLiteral("Courier New"));  // as the main window's lists
    fixedPitch.setStyleHint(QFont::TypeWriter);
    ufoMemo_->setFont(fixedPitch);
    QPushButton* eraseUfos =
        button("Erase all UFOs", "erase all aircraft of unknown (not existing) origin");
    QPushButton* eraseUnknown =
        button("Erase ALL unknown aircraft", "erase the whole list of unknown aircraft");
    auto* ufoLayout = new QVBoxLayout(ufoGroupBox_);
    ufoLayout->addWidget(ufoMemo_);
    ufoLayout->addWidget(eraseUfos);
    ufoLayout->addWidget(eraseUnknown);

    extraGroupBox_ = new QGroupBox(this);
    extraGroupBox_->setObjectName(QStringLiteral("ExtraGroupBox"));
    extraMemo_ = memo("ExtraMemo", extraGroupBox_);
    QPushButton* check =
        button("check list of known aircraft", "check the list of known aircraft for errors");
    auto* extraLayout = new QVBoxLayout(extraGroupBox_);
    extraLayout->addWidget(extraMemo_);
    extraLayout->addWidget(check);

    infoMemo_ = memo("InfoMemo", this);
    infoMemo_->setPlainText(QStringLiteral("Log:"));
    QPushButton* read = button("read HTML-File", "read the downloaded webpages");
    QPushButton* select =
        button("select HTML-directory", "select the directory with the saved HTML-files");
    QPushButton* web = button("aircraft registry", "open the webpage in the browser");
    QPushButton* download =
        button("download new aircraft-database", "download latest icao24plus.txt file ");
    QPushButton* close = button("Close", "close window");

    auto* side = new QVBoxLayout;
    side->addWidget(infoMemo_, 1);
    side->addWidget(read);
    side->addWidget(select);
    side->addWidget(web);
    side->addWidget(download);
    side->addSpacing(12);
    side->addWidget(close);

    auto* layout = new QHBoxLayout(this);
    // The stretch factors share the width 3:4:2, so of 900 pixels the unknown list gets about 300,
    // the known list 400 and the log column 200, as far as minimum sizes allow.
    layout->addWidget(ufoGroupBox_, 3);
    layout->addWidget(extraGroupBox_, 4);
    layout->addLayout(side, 2);

    aaTimer_ = new QTimer(this);
    aaTimer_->setObjectName(QStringLiteral("AATimer"));
    aaTimer_->setInterval(1000);
    // A tick never stops the timer itself; only hiding the window does. The argument is true here
    // and false for the page read directly by the click.
    connect(aaTimer_, &QTimer::timeout, this, [this] {
        manager_.HtmlToExtra(true);
        showLists();
    });

    manager_.infoMemo.setKeepLines(false);
    manager_.infoMemo.setListener(
        [this](std::string_view line) { infoMemo_->appendPlainText(latin1(line)); });
    // Both the button's operation and this are captured by value, because run's own arguments are
    // gone by the time a click arrives. Refreshing after the operation is what makes its result
    // visible.
    const auto run = [this](QPushButton* b, auto operation) {
        connect(b, &QPushButton::clicked, this, [this, operation] {
            operation();
            showLists();
        });
    };
    run(eraseUfos, [this] { manager_.eraseAllUfos(); });
    run(eraseUnknown, [this] { manager_.eraseAllUnknown(); });
    run(check, [this] { manager_.CleanExtrafile(); });
    connect(read, &QPushButton::clicked, this, [this] { readHtmlClick(); });
    connect(select, &QPushButton::clicked, this, [this] { selectHtmlDirectoryClick(); });
    // The same page as the main window's "aircraft registry".
    connect(web, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(station_.web.registry)));
    });
    connect(download, &QPushButton::clicked, this, [this] {
        // Qt stacks override cursors, so each set needs exactly one restore, or the wait cursor
        // stays on for the whole application.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        manager_.Downloadicao24plus();
        QApplication::restoreOverrideCursor();
    });
    connect(close, &QPushButton::clicked, this, [this] { manageunknownaircraft1Click(); });

    // Runs after the listener is attached, so that any line it logs reaches the memo, and before
    // showLists, which displays the lists it leaves.
    manager_.FormCreate();
    showLists();
}

TAAmanager::~TAAmanager() {
    // The listener captures this window, while manager_ is destroyed only after this body.
    // Detaching first keeps a late log line from calling into a window already being taken apart.
    manager_.infoMemo.setListener({});
}

// The button starts as a child of the window; adding it to a group box's layout moves it under
// that box, which then owns it.
QPushButton* TAAmanager::button(const char* caption, const char* hint) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setToolTip(QString::fromLatin1(hint));
    return b;
}

void TAAmanager::showLists() {
    // The timer calls this every second, and setting the text again would throw away the scroll
    // position and selection. listsShown_ starts at -1, so a counter of 0 or more gets the first
    // fill.
    if (manager_.listsLoaded() == listsShown_) return;
    listsShown_ = manager_.listsLoaded();
    ufoGroupBox_->setTitle(latin1(manager_.unknownList().caption));
    extraGroupBox_->setTitle(latin1(manager_.knownList().caption));
    fill(*ufoMemo_, manager_.unknownList().lines);
    fill(*extraMemo_, manager_.knownList().lines);
}

void TAAmanager::manageunknownaircraft1Click() {
    checked_ = !checked_;
    if (isVisible()) {
        // Showing the window again does not resume the reading; that takes another click on "read
        // HTML-File".
        aaTimer_->stop();
        hidePlaced(*this, station_.windows.aaManager);
        return;
    }
    showPlaced(*this, station_.windows.aaManager);
}

void TAAmanager::readHtmlClick() {
    manager_.HtmlToExtra(false);
    showLists();
    // Starting a timer that already runs restarts its interval, so a repeated click puts the next
    // tick a full second away.
    aaTimer_->start();
}

void TAAmanager::selectHtmlDirectoryClick() {
    // Made on first use and then kept, so fileSelected is connected once; connecting at every
    // click would handle one pick several times.
    if (!htmlOpenDialog_) {
        htmlOpenDialog_ = new QFileDialog(this);
        htmlOpenDialog_->setObjectName(QStringLiteral("HtmlOpenDialog"));
        htmlOpenDialog_->setNameFilter(QStringLiteral("AIRFRAMES (*.htm *.html)"));
        htmlOpenDialog_->setDefaultSuffix(QStringLiteral("htm"));
        htmlOpenDialog_->setFileMode(QFileDialog::ExistingFile);
        connect(htmlOpenDialog_, &QFileDialog::fileSelected, this,
                [this](const QString& file) { manager_.htmlFilePicked(file.toStdString()); });
    }
    htmlOpenDialog_->setDirectory(QString::fromStdString(station_.initFile.kept.htmlPath));
    // open() returns at once, and the choice arrives later through fileSelected. Cancelling emits
    // no such signal, so nothing changes.
    htmlOpenDialog_->open();
}

void TAAmanager::closeEvent(QCloseEvent* event) {
    // Closing only hides the window, through the same toggle as its menu item.
    event->ignore();
    // The toggle would show a hidden window, so a close request that arrives while hidden must not
    // reach it.
    if (isVisible()) manageunknownaircraft1Click();
}

}  // namespace aerotrace
