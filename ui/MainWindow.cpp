#include "ui/MainWindow.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <functional>

#include "ui/DecoderWindows.h"

namespace aerotrace {
namespace {

// A read-only list of lines that reports a click (a press and release without dragging a
// selection is enough: the list has nothing else to do with clicks).
class ClickList : public QPlainTextEdit {
  public:
    ClickList(std::function<void()> onClick, QWidget* parent)
        : QPlainTextEdit(parent), onClick_(std::move(onClick)) {
        setReadOnly(true);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setUndoRedoEnabled(false);
        setFont(QFont(QStringLiteral("Monospace"), 9));
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QPlainTextEdit::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && onClick_) onClick_();
    }

  private:
    std::function<void()> onClick_;
};

QWidget* titled(const QString& title, QWidget* content, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(title, box));
    layout->addWidget(content);
    return box;
}

}  // namespace

MainWindow::MainWindow(Station& station, const QString& variantSuffix) : station_(station) {
    setWindowTitle(QString::fromLatin1(kProgramTitle) + variantSuffix);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    memo1_ = new ClickList([this] { Memo1Click(); }, splitter);
    memo2_ = new ClickList([this] { Memo2Click(); }, splitter);
    splitter->addWidget(titled(QStringLiteral("RAW-data and Info"), memo1_, splitter));
    splitter->addWidget(titled(QStringLiteral("decoded data"), memo2_, splitter));
    setCentralWidget(splitter);
    resize(1024, 768);

    bindList(station_.memo1, memo1_);
    bindList(station_.memo2, memo2_);

    // The decoder menu and the two decoder status windows, until this window lays them out.
    decoderWindows_ = new DecoderWindows(*this, station_);
}

MainWindow::~MainWindow() {
    for (MessageList* list : {&station_.memo1, &station_.memo2}) {
        list->setListener(nullptr);
        list->setClearListener(nullptr);
    }
}

void MainWindow::bindList(MessageList& list, QPlainTextEdit* view) {
    // The control holds the lines; the station's list only counts them for its clearing.
    for (const std::string& line : list.lines())
        view->appendPlainText(QString::fromLatin1(line.data(), qsizetype(line.size())));
    list.setKeepLines(false);
    list.setListener([view](std::string_view line) {
        view->appendPlainText(QString::fromLatin1(line.data(), qsizetype(line.size())));
    });
    list.setClearListener([view] { view->clear(); });
}

void MainWindow::Memo1Click() {
    station_.cycle.Memo1Click();
}

void MainWindow::Memo2Click() {
    station_.decoder.Memo2Click();
}

}  // namespace aerotrace
