/*
 * Shows the station's messages as modal Qt dialogs, each call returning once the user has closed
 * the box. After stopShowing the calls return at once.
 */
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace aerotrace {
namespace {

// The core's texts are 8-bit.
QString text8(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Null when no window of the program is active; the box then opens without a parent.
QWidget* topWindow() {
    return QApplication::activeWindow();
}

}  // namespace

void WidgetMessageBoxes::warning(std::string_view text) {
    if (stopped_) return;
    QMessageBox::warning(topWindow(), QStringLiteral("Aerotrace"), text8(text));
}

void WidgetMessageBoxes::exclamation(std::string_view title, std::string_view text) {
    if (stopped_) return;
    QMessageBox::warning(topWindow(), text8(title), text8(text));
}

bool WidgetMessageBoxes::confirm(std::string_view title, std::string_view text) {
    if (stopped_) return false;
    // Only the OK button yields true; closing the box with Escape counts as Cancel.
    return QMessageBox::question(topWindow(), text8(title), text8(text),
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace aerotrace
