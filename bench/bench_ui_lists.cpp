// The side panel's message lists on the offscreen platform: what adding a line costs a full
// list, and what one repaint of a list the size of the decoded-data list costs when every row
// in view is a new line (a flood of decoded lines). The list repaints at most every
// LineList's refresh period, so a flood costs at most that many repaints a second per list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "ui/LineList.h"

using namespace aerotrace;

namespace {

// Decoded lines as the decoded-data list shows them.
std::vector<std::string> decodedLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 64; ++i) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "%06X Extended-squitt. Germany      V=%d HD=%d Var=0  CA:L2-air",
                      0x3C0000 + i, 400 + i, i * 5);
        lines.emplace_back(text);
    }
    return lines;
}

struct Lists {
    Lists() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_ui_lists";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
        list = std::make_unique<LineList>();
        list->resize(540, 118);  // the decoded-data list of the smallest main window
        list->show();
        for (std::size_t i = 0; i < LineList::kDefaultCapacity; ++i)
            list->appendLine(lines[i % lines.size()]);
        QCoreApplication::processEvents();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    }
    std::unique_ptr<QApplication> app;
    std::vector<std::string> lines = decodedLines();
    std::unique_ptr<LineList> list;
};

Lists& lists() {
    static Lists l;
    return l;
}

void BM_AddLineToFullList(benchmark::State& state) {
    Lists& l = lists();
    std::size_t i = 0;
    for (auto _ : state) l.list->appendLine(l.lines[i++ % l.lines.size()]);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_AddLineToFullList);

void BM_RepaintWithNewRows(benchmark::State& state) {
    Lists& l = lists();
    QWidget* view = l.list->viewport();
    QImage image(view->size(), QImage::Format_RGB32);
    const int rows = l.list->rowsInView() + 1;
    std::size_t i = 0;
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r) l.list->appendLine(l.lines[(i += 7) % l.lines.size()]);
        QPainter painter(&image);
        view->render(&painter);
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_RepaintWithNewRows);

}  // namespace
