/*
 * Holds five small windows: log setup, I2C code, the waiting notice for OpenStreetMap, the search
 * for towns and airports, and the about box. Each constructor builds the widgets, fills them, and
 * connects them last. The windows for logging, I2C and the search work on the station, directly or
 * through a helper object, so it must outlive them. Log setup, search and about box are deleted
 * when closed; the I2C and waiting dialogs can be shown again and renew their contents in
 * showEvent.
 */
#include "ui/SmallForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "feeds/I2cCodeText.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

// The check mark is set before the caller connects anything, so creating a box changes no option.
QCheckBox* box(const char* name, const char* caption, const char* hint, bool checked,
               QWidget* parent) {
    auto* b = new QCheckBox(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(hint));
    b->setChecked(checked);
    return b;
}

// A disabled radio group whose choice is only remembered for the run.
QGroupBox* rememberedChoice(const char* name, const char* caption,
                            std::initializer_list<const char*> items, int& index, QWidget* parent) {
    auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
    group->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(group);
    int i = 0;
    for (const char* item : items) {
        auto* b = new QRadioButton(QString::fromLatin1(item), group);
        // Checks the button whose position equals index: with index 2 the third one. An index
        // outside the list checks none.
        b->setChecked(i++ == index);
        layout->addWidget(b);
    }
    // Disabling the group disables its buttons too, so the choice can be seen but not changed.
    group->setEnabled(false);
    return group;
}

// The two choices of the log window that nothing reads; kept for the run.
int logTypeIndex = 0;
int logLengthIndex = 0;

// The map files' texts are single bytes; the lists show them and give them back as such.
QString latin1(const std::string& text) {
    // Each byte becomes the character with the same code, so a text from the files passes to the
    // list and back unchanged. The two functions of this name are told apart by their argument
    // type.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
// The way back. A typed character that Latin-1 lacks cannot be kept and is replaced.
std::string latin1(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace

TForm6::TForm6(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form6"));
    // The form deletes itself on closing, so it must be created with new and not be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Log-Setup"));
    // A reference, not a copy: the handlers below write straight into the station's options.
    StationOptions& o = station.options;
    auto* grid = new QGridLayout(this);
    auto* debug = new QGroupBox(QStringLiteral("Debug only"), this);
    debug->setObjectName(QStringLiteral("GroupBox1"));
    auto* debugLayout = new QVBoxLayout(debug);
    debMain_ = box("debMainCheckBox", "Main Debug-Log", "log all received and decoded data",
                   o.mainLogEnabled, debug);
    debError_ = box("debErrorCheckBox", "Error-Debug-Log", "log errors", o.errorLogEnabled, debug);
    debUsb_ = box("debUsbCheckBox", "USB-Debug-Log", "log all USB-data", o.serialLogEnabled, debug);
    for (QCheckBox* b : {debMain_, debError_, debUsb_}) debugLayout->addWidget(b);
    // The three boxes show the stored options but cannot be clicked, which is why no handlers are
    // connected for them.
    debug->setEnabled(false);
    grid->addWidget(debug, 0, 0);
    grid->addWidget(
        rememberedChoice("LogTypRadioGroup", "Type of Log",
                         {"none", "DF17-Log", "Track-Log", "Monitor-Log"}, logTypeIndex, this),
        0, 1);
    grid->addWidget(rememberedChoice("LogLongRadioGroup", "Length of each Log",
                                     {"unlimited", "1 Day", "6 Houres", "1 Houre", "15 Minutes"},
                                     logLengthIndex, this),
                    0, 2);
    auto* other = new QGroupBox(QStringLiteral("other"), this);
    other->setObjectName(QStringLiteral("GroupBox2"));
    auto* otherLayout = new QVBoxLayout(other);
    logSel_ = box("logSelCheckBox", "selected aircraft", "log aircraft if selected by user",
                  o.logSelected, other);
    logDet_ = box("logDetCheckBox", "detected aircraft",
                  "log aircraft at detection and if discarted", o.logDetected, other);
    otherLayout->addWidget(logSel_);
    otherLayout->addWidget(logDet_);
    grid->addWidget(other, 1, 0);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setToolTip(QStringLiteral("close window"));
    grid->addWidget(ok, 1, 2, Qt::AlignRight | Qt::AlignBottom);
    // The capture refers to the station's options themselves and not to the constructor's local
    // name, so it stays valid after the constructor as long as the station lives. A click takes
    // effect at once; OK merely closes the window.
    connect(logSel_, &QCheckBox::clicked, this, [&o](bool on) { o.logSelected = on; });
    connect(logDet_, &QCheckBox::clicked, this, [&o](bool on) { o.logDetected = on; });
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
}

// This dialog is not deleted on closing, unlike the log setup. The text the user edits reaches the
// station only through i2cButtonClick.
TForm7::TForm7(Station& station, QWidget* parent) : QDialog(parent), station_(station) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("I2C-code setup"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("i2cLabel"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("i2cEdit"));
    edit_->setMaxLength(80);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    auto* buttons = new QHBoxLayout;
    auto* change = new QPushButton(QStringLiteral("change"), this);
    change->setObjectName(QStringLiteral("i2cButton"));
    auto* send = new QPushButton(QStringLiteral("change and send via I2C"), this);
    send->setObjectName(QStringLiteral("Button1"));
    auto* close = new QPushButton(QStringLiteral("close"), this);
    for (QPushButton* b : {change, send, close}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(change, &QPushButton::clicked, this, [this] { i2cButtonClick(); });
    connect(send, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Hiding discards nothing by itself, but an edit that was not taken over is overwritten by the
    // stored code at the next showing.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    updatei2ceditor();
}

void TForm7::showEvent(QShowEvent* event) {
    // The code may have changed since the last showing, so it is read again before the dialog
    // appears.
    updatei2ceditor();
    QDialog::showEvent(event);
}

// Writes the stored code into both the label and the edit line, and removes the red of an earlier
// refusal.
void TForm7::updatei2ceditor() {
    const QString code = QString::fromStdString(i2cCodeText(station_.decoderLink.settings.i2cCode));
    edit_->setText(code);
    edit_->setStyleSheet(QString());
    label_->setText(QStringLiteral("I2C-Commands: ") + code);
}

// Stores the typed code and returns whether it was taken. On success the text is shown again as
// i2cCodeText writes it. On refusal the typed text stays in the line, in red, for the user to
// correct.
bool TForm7::i2cButtonClick() {
    if (!station_.decoderLink.kestrel.i2cButtonClick(edit_->text().toStdString())) {
        // A number above 255 is no code byte: the stored code stays.
        edit_->setStyleSheet(QStringLiteral("color: #c00000"));
        label_->setText(QStringLiteral("I2C-Commands: every code byte is 00 .. FF"));
        return false;
    }
    updatei2ceditor();
    return true;
}

void TForm7::Button1Click() {
    // Sending depends on the change being taken, so a refused text never causes the old code to be
    // sent in its place.
    if (i2cButtonClick()) station_.decoderLink.kestrel.other1Click();
}

// Asks the user to wait before going on. Only the Continue button accepts the dialog; leaving it
// early, for instance with Escape, counts as rejected, so the caller can tell the two apart.
Twait4osm::Twait4osm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wait4osm"));
    setWindowTitle(QStringLiteral("Information"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral(
        "You should not use the option\n  Config -> Background Picture -> OpenStreetMap\n"
        "on regular base.\n\nPlease prefere \n  Config -> Background Picture -> MapQuest/OSM\n"
        "  Config -> Background Picture -> MapQuest/Aerial\n"
        "  Config -> Background Picture -> SRTM\n\n"
        "to reduce the load at OpenStreatMap Servers."));
    layout->addWidget(text);
    countdown_ = new QLabel(this);
    QFont big = countdown_->font();
    // Twice the normal size: 9 points become 18.
    big.setPointSize(big.pointSize() * 2);
    countdown_->setFont(big);
    layout->addWidget(countdown_);
    continue_ = new QPushButton(QStringLiteral("Continue"), this);
    layout->addWidget(continue_);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(continue_, &QPushButton::clicked, this, &QDialog::accept);
    connect(timer_, &QTimer::timeout, this, [this] { tick(); });
    // finished is raised for accepting and rejecting alike, so the timer does not go on ticking
    // behind a hidden dialog.
    connect(this, &QDialog::finished, this, [this] {
        countdown_->clear();
        timer_->stop();
    });
}

void Twait4osm::showEvent(QShowEvent* event) {
    // Each showing counts down afresh.
    count_ = 10;
    countdown_->setText(QStringLiteral("wait 10 seconds"));
    // A previous countdown may have left the button enabled, so it is locked again here; tick
    // releases it.
    continue_->setEnabled(false);
    timer_->start();
    QDialog::showEvent(event);
}

void Twait4osm::tick() {
    // The count is lowered before the test. From 10, the first tick shows 9 and the ninth shows 1;
    // the tenth reaches 0 and enables Continue, ten seconds after the showing.
    if (--count_ >= 1) {
        countdown_->setText(QStringLiteral("wait %1 seconds").arg(count_));
        return;
    }
    countdown_->clear();
    continue_->setEnabled(true);
    timer_->stop();
}

// Typing a name or picking one, in the box or in the list below it, ends in the same text signal
// of the combo box, and that text is what goto_ receives.
TForm5::TForm5(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), goto_(station) {
    setObjectName(QStringLiteral("Form5"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("goto Town or Airport"));
    resize(438, 367);
    auto* grid = new QGridLayout(this);
    const auto title = [this](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    grid->addWidget(title("Towns"), 0, 0);
    grid->addWidget(title("Airports"), 0, 1);
    const auto combo = [this](const char* name, const std::vector<std::string>& entries) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        // Pressing Enter on a typed text must not add it to the list of names.
        c->setInsertPolicy(QComboBox::NoInsert);
        QStringList names;
        for (const std::string& e : entries) names << latin1(e);
        // After sorting, a row number no longer matches the position in goto_'s own list. That is
        // why names and not indexes are passed on.
        names.sort(Qt::CaseInsensitive);
        c->addItems(names);
        // The box would otherwise select its first entry. It is cleared here, before the text
        // signals are connected, so opening the window goes nowhere.
        c->setCurrentIndex(-1);
        return c;
    };
    // An edit line above a list that stays open: the list shows the combo box's own entries
    // and picking one there picks it in the box.
    const auto openList = [this](QComboBox* box) {
        auto* list = new QListView(this);
        // The model belongs to the combo box and is shared, so both have the same row numbers. It
        // must be set before selectionModel() is used below, because setting a model gives the
        // view a new selection model.
        list->setModel(box->model());
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // List and box drive each other without looping, because both signals are raised only by a
        // real change. Picking row 3 sets the box to 3, the box sets the list to row 3, and as it
        // is there already, nothing more follows.
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, box,
                [box](const QModelIndex& current) {
                    // An invalid index means the list has lost its current row; the box then keeps
                    // its text.
                    if (current.isValid()) box->setCurrentIndex(current.row());
                });
        // With index -1 the model returns an invalid index, which leaves the list without a
        // current row.
        connect(box, &QComboBox::currentIndexChanged, list,
                [list, box](int index) { list->setCurrentIndex(box->model()->index(index, 0)); });
        return list;
    };
    towns_ = combo("TownComboBox", goto_.townNames());
    ports_ = combo("PortComboBox", goto_.airportLabels());
    townList_ = openList(towns_);
    portList_ = openList(ports_);
    grid->addWidget(towns_, 1, 0);
    grid->addWidget(ports_, 1, 1);
    grid->addWidget(townList_, 2, 0);
    grid->addWidget(portList_, 2, 1);
    auto* back = new QPushButton(QStringLiteral("go back"), this);
    back->setObjectName(QStringLiteral("Button2"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Button1"));
    grid->addWidget(back, 3, 0);
    grid->addWidget(close, 3, 1);
    // Raised for each typed character as well as for a picked entry, so goto_ also receives
    // unfinished names.
    connect(towns_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { goto_.townTextChanged(latin1(t)); });
    connect(ports_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { goto_.portTextChanged(latin1(t)); });
    connect(back, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// The home page appears in the text in place of %1 and is opened by the button.
TForm2::TForm2(const QString& homePage, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Aerotrace"));
    resize(567, 565);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setPlainText(
        QStringLiteral("Tool to list and visualize ADS-B-data.\n"
                       "%1\n"
                       "Thanks to everyone who fed frames and bug reports.\n"
                       "Outlines and state names: Natural Earth (public domain)\n"
                       "Towns: GeoNames (https://www.geonames.org/), CC BY 4.0\n"
                       "Airports and runways: OurAirports; runways under the ODbL 1.0\n"
                       "Aircraft: US civil aircraft registry (FAA, public domain)\n"
                       "Map tiles: (c) OpenStreetMap contributors, ODbL 1.0\n"
                       "Built with Qt 6 (LGPL 3) and QtSerialPort.")
            .arg(homePage));
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* home = new QPushButton(QStringLiteral("home page"), this);
    home->setObjectName(QStringLiteral("Button1"));
    auto* close = new QPushButton(QStringLiteral("close"), this);
    close->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(home);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(home, &QPushButton::clicked, this,
            [homePage] { QDesktopServices::openUrl(QUrl(homePage)); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

}  // namespace aerotrace
