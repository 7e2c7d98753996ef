/*
 * Builds the network setup window and ties its fields to a NetworkSetup of its own. Control runs
 * in a circle: a user's edit calls the matching NetworkSetup method, and showFields then copies
 * the resulting fields back into the widgets. The host field stands apart, as its text is checked
 * here first and is not rewritten while it is being typed. The handlers listen to signals that
 * only user actions raise, so filling the fields from code does not start the circle again.
 */
#include "ui/NetworkSetupForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

namespace aerotrace {
namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// The buttons of the group "presets", one per entry of kClientPresets, in its order.
struct PresetButton {
    const char* button;
    const char* caption;
    const char* hint;  // empty: none
};
// The position is the index handed to presetClick, so the order must stay that of kClientPresets.
constexpr std::array<PresetButton, kClientPresets.size()> kPresetButtons{{
    {"aerotraceButton", "Aerotrace", "data-format and port number for Aerotrace-server"},
    {"beastButton", "BEAST", ""},
    {"rtlButton", "RTL1090", ""},
    {"sharpButton", "ADSB#", ""},
}};

QLineEdit* portEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Five characters hold the highest port, 65535. This limits the length only: letters or 99999
    // still reach the change handler.
    edit->setMaxLength(5);
    return edit;
}

}  // namespace

// Checks length and characters, not structure, so "a..b" passes. 253 is the longest a DNS name can
// be in text form. Comparing plain code ranges rather than asking Qt for letters keeps out
// accented letters and non-Latin digits.
bool TForm4::validHost(const QString& host) {
    if (host.isEmpty() || host.size() > 253) return false;
    for (const QChar c : host) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == '-' || u == '.' || u == ':';
        if (!ok) return false;
    }
    return true;
}

TForm4::TForm4(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), setup_(station) {
    setObjectName(QStringLiteral("Form4"));
    // Closing deletes the form together with its NetworkSetup, so it must be created with new and
    // no pointer to it may be used after it was closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Network setup"));
    auto* top = new QVBoxLayout(this);

    // One group per server, each with its "Portnumber"; which data the RAW-data server sends
    // belongs to its group.
    auto* decodedServer = new QGroupBox(QStringLiteral("Server (decoded data)"), this);
    auto* decodedForm = new QFormLayout(decodedServer);
    serverPort_ = portEdit("ServerPortEdit", decodedServer);
    decodedForm->addRow(QStringLiteral("Portnumber"), serverPort_);
    top->addWidget(decodedServer);

    auto* rawServer = new QGroupBox(QStringLiteral("RAW-data-server"), this);
    auto* rawForm = new QFormLayout(rawServer);
    rawServerPort_ = portEdit("RawServerPortEdit", rawServer);
    rawForm->addRow(QStringLiteral("Portnumber"), rawServerPort_);
    localOnly_ = new QCheckBox(QStringLiteral("send data from local decoder only"), rawServer);
    localOnly_->setObjectName(QStringLiteral("RAWLocalCheckBox"));
    rawForm->addRow(localOnly_);
    top->addWidget(rawServer);

    auto* client = new QGroupBox(QStringLiteral("RAW-data client"), this);
    auto* clientForm = new QFormLayout(client);
    clientHost_ = new QLineEdit(client);
    clientHost_->setObjectName(QStringLiteral("RawClientUrlEdit"));
    auto* local = new QPushButton(QStringLiteral("local"), client);
    local->setObjectName(QStringLiteral("Button2"));
    auto* hostRow = new QHBoxLayout;
    hostRow->addWidget(clientHost_);
    hostRow->addWidget(local);
    clientForm->addRow(QStringLiteral("host"), hostRow);
    clientPort_ = portEdit("RawClientPortEdit", client);
    clientForm->addRow(QStringLiteral("port"), clientPort_);
    auto* format = new QGroupBox(QStringLiteral("dataformat"), client);
    format->setObjectName(QStringLiteral("clientformatRadioGroup"));
    auto* formatRow = new QHBoxLayout(format);
    // Radio buttons with the same parent exclude each other in Qt, so showFields needs to check
    // just one of the two.
    normal_ = new QRadioButton(QStringLiteral("normal"), format);
    binary_ = new QRadioButton(QStringLiteral("binary"), format);
    formatRow->addWidget(normal_);
    formatRow->addWidget(binary_);
    clientForm->addRow(format);
    auto* presets = new QGroupBox(QStringLiteral("presets"), client);
    auto* presetRow = new QHBoxLayout(presets);
    for (int i = 0; i < int(kClientPresets.size()); ++i) {
        const PresetButton& p = kPresetButtons[std::size_t(i)];
        auto* b = new QPushButton(QString::fromLatin1(p.caption), presets);
        b->setObjectName(QString::fromLatin1(p.button));
        // Tests the first character: an empty hint sets no tool tip.
        if (*p.hint) b->setToolTip(QString::fromLatin1(p.hint));
        presetRow->addWidget(b);
        // The index is captured by value, as the loop variable is gone when the button is clicked.
        // showFields then brings whatever the preset changed into the window.
        connect(b, &QPushButton::clicked, this, [this, i] {
            setup_.presetClick(i);
            showFields();
        });
    }
    clientForm->addRow(presets);
    top->addWidget(client);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Button1"));
    top->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    showFields();  // before the handlers: setting the fields here applies nothing

    // One handler for the three port fields; the pointer to member says which NetworkSetup method
    // receives the text. textEdited is not raised by setText, so the showFields call inside the
    // handler cannot call it again.
    const auto port = [this](QLineEdit* edit, void (NetworkSetup::*change)(std::string_view)) {
        connect(edit, &QLineEdit::textEdited, this, [this, change](const QString& t) {
            // Port 0 would let the system pick one: not a port a peer can be told.
            const std::string typed = t.toStdString();
            (setup_.*change)(t == QLatin1String("0") ? std::string_view("x") : typed);
            // The field now shows what NetworkSetup holds, which may differ from what was typed.
            showFields();
        });
    };
    port(serverPort_, &NetworkSetup::ServerPortEditChange);
    port(rawServerPort_, &NetworkSetup::RawServerPortEditChange);
    port(clientPort_, &NetworkSetup::RawClientPortEditChange);
    // Runs at each keystroke, so every valid intermediate text is applied too: typing "abc" passes
    // on "a", "ab" and "abc". Blanks at the ends are trimmed, but "my host" is refused, as is an
    // empty field. A refused text turns red and is not passed on, so the last accepted host stays
    // in force. There is no showFields here, because it would overwrite the text the user is still
    // typing.
    connect(clientHost_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const bool ok = validHost(t.trimmed());
        if (ok) setup_.RawClientUrlEditChange(t.trimmed().toStdString());
        clientHost_->setStyleSheet(ok ? QString() : QStringLiteral("color: #c00000"));
        clientHost_->setToolTip(ok ? QString() : QStringLiteral("not a host name"));
    });
    connect(local, &QPushButton::clicked, this, [this] {
        setup_.Button2Click();
        showFields();
    });
    // clicked comes from the user alone, unlike toggled, which setChecked in showFields would
    // raise as well.
    connect(localOnly_, &QCheckBox::clicked, this,
            [this](bool on) { setup_.RAWLocalCheckBoxClick(on); });
    connect(normal_, &QRadioButton::clicked, this, [this] {
        setup_.clientformatRadioGroupClick(ClientDataFormat::Normal);
        showFields();
    });
    connect(binary_, &QRadioButton::clicked, this, [this] {
        setup_.clientformatRadioGroupClick(ClientDataFormat::Binary);
        showFields();
    });
}

// Copies the setup's fields into all widgets. A refused host still standing in its field is
// thereby replaced by the stored one, for example when a port is edited next.
void TForm4::showFields() {
    const NetworkSetup::Fields& f = setup_.fields;
    const auto set = [](QLineEdit* edit, const std::string& s) {
        // Setting a text moves the cursor to the end and drops the undo history, so an unchanged
        // field is left alone. Otherwise typing in the middle of a port number would throw the
        // cursor to its end after each digit.
        if (edit->text() != text(s)) edit->setText(text(s));
    };
    set(serverPort_, f.serverPort);
    set(rawServerPort_, f.rawServerPort);
    set(clientPort_, f.clientPort);
    set(clientHost_, f.clientHost);
    // The host shown now comes from the setup, so the red of a refused text must go.
    clientHost_->setStyleSheet(QString());
    localOnly_->setChecked(f.localRawOnly);
    (f.dataFormat == ClientDataFormat::Binary ? binary_ : normal_)->setChecked(true);
}

}  // namespace aerotrace
