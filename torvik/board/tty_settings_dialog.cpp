// tty_settings_dialog.cpp - the "TTY Settings" dialog: port, baud rate,
// download pacing, and the device behind each port.
#include "tty_settings_dialog.h"

#include "port_devices.h"
#include "program_settings.h"
#include "up_down_edit.h"
#include "user_prompts.h"

#include <platform/serial.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These limits apply only to arrow stepping. Typed delays are checked against kMaxDelay (1000), so
// a line delay typed as 500 passes.
constexpr int kCharDelayStepMax = 100;
constexpr int kLineDelayStepMax = 1000;

// Rates of the baud codes 1..12 as the list shows them.
const char* const kBaudItems[DlgTtySettings::kBaudCount] = {"115200", "57600", "38400", "28800",
                                                            "23040",  "19200", "16457", "14400",
                                                            "12800",  "11520", "10472", "9600"};

// The box takes the layout. It gets its parent when added to the dialog's layout.
QGroupBox* group(const QString& title, QLayout* content) {
    auto* box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

// The list position of a 1-based value, -1 (no selection) outside the list.
int positionOf(int value, int count) {
    // For example, positionOf(3, 4) gives 2, and 0 or 5 gives -1.
    return value >= 1 && value <= count ? value - 1 : -1;
}

}  // namespace

DlgTtySettings::DlgTtySettings(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("TTY Settings"));
    buildControls();
}

void DlgTtySettings::buildControls() {
    showAvailableOnly_ = new QCheckBox(QStringLiteral("Show available ports only"));
    portList_ = new QComboBox;
    portList_->setObjectName(QStringLiteral("portList"));
    // Item i-1 stands for port i, and readSelection relies on this when it adds 1.
    for (int i = 1; i <= kPortCount; ++i)
        portList_->addItem(QStringLiteral("COMM %1").arg(i));
    deviceBox_ = new QComboBox;
    deviceBox_->setObjectName(QStringLiteral("deviceBox"));
    // The box is editable so a device can be typed. NoInsert keeps typed text out of the list.
    deviceBox_->setEditable(true);
    deviceBox_->setInsertPolicy(QComboBox::NoInsert);
    deviceBox_->addItems(port_devices::list());
    auto* portRows = new QGridLayout;
    portRows->addWidget(showAvailableOnly_, 0, 0, 1, 2);
    portRows->addWidget(portList_, 1, 0, 1, 2);
    portRows->addWidget(new QLabel(QStringLiteral("Device :")), 2, 0);
    portRows->addWidget(deviceBox_, 2, 1);

    baudList_ = new QComboBox;
    baudList_->setObjectName(QStringLiteral("baudList"));
    for (const char* item : kBaudItems)
        baudList_->addItem(QString::fromLatin1(item));
    auto* baudRows = new QVBoxLayout;
    baudRows->addWidget(baudList_);

    charDelayEdit_ = new UpDownEdit;
    charDelayEdit_->setObjectName(QStringLiteral("charDelay"));
    lineDelayEdit_ = new UpDownEdit;
    lineDelayEdit_->setObjectName(QStringLiteral("lineDelay"));
    waitCheck_ = new QCheckBox(QStringLiteral("Wait for '>' after each line"));
    waitCheck_->setObjectName(QStringLiteral("waitCheck"));
    auto* downloadRows = new QGridLayout;
    downloadRows->addWidget(new QLabel(QStringLiteral("Char delay (ms) :")), 0, 0);
    downloadRows->addWidget(charDelayEdit_, 0, 1);
    downloadRows->addWidget(new QLabel(QStringLiteral("Line delay (ms) :")), 1, 0);
    downloadRows->addWidget(lineDelayEdit_, 1, 1);
    downloadRows->addWidget(waitCheck_, 2, 0, 1, 2);

    auto* fields = new QVBoxLayout;
    fields->addWidget(group(QStringLiteral("Port"), portRows));
    fields->addWidget(group(QStringLiteral("Baud rate"), baudRows));
    fields->addWidget(group(QStringLiteral("Download"), downloadRows));

    auto* buttons = new QDialogButtonBox(Qt::Vertical);
    buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgTtySettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgTtySettings::reject);

    auto* columns = new QHBoxLayout(this);
    columns->addLayout(fields);
    columns->addWidget(buttons, 0, Qt::AlignTop);

    // Devices are read from settings once per dialog. Edits stay in devices_ until OK stores them.
    for (int i = 0; i < kPortCount; ++i)
        devices_[i] = settings::portDevice(i + 1);
    // This is connected last. The index change caused by adding the first port item therefore does
    // not call showDeviceOfSelectedPort during construction.
    connect(portList_, &QComboBox::currentIndexChanged, this,
            &DlgTtySettings::showDeviceOfSelectedPort);
}

void DlgTtySettings::loadControls() {
    charDelayEdit_->setRange(0, kCharDelayStepMax);
    lineDelayEdit_->setRange(0, kLineDelayStepMax);
    // The checkbox is shown but never enabled.
    showAvailableOnly_->setEnabled(false);
    waitCheck_->setChecked(waitFlag != 0);
    // A stored port outside 1..4 leaves no selection, which storeControls then refuses.
    portList_->setCurrentIndex(positionOf(port, kPortCount));
    baudList_->setCurrentIndex(positionOf(baudCode, kBaudCount));
    charDelayEdit_->setValue(charDelay);
    lineDelayEdit_->setValue(lineDelay);
    // The device box is filled for the current port even when the index did not change and no
    // signal fired.
    showDeviceOfSelectedPort();
}

void DlgTtySettings::showDeviceOfSelectedPort() {
    // The text typed for the previous port is saved before deviceShownFor_ moves on. Otherwise it
    // would be lost.
    rememberTypedDevice();
    deviceShownFor_ = portList_->currentIndex();
    deviceBox_->setEnabled(deviceShownFor_ >= 0);
    if (deviceShownFor_ < 0) {
        deviceBox_->setEditText(QString());
        return;
    }
    // The placeholder shows what the serial layer resolves COMn to, visible when no device is
    // entered.
    const std::string standard = tvk::resolvePortName("COM" + std::to_string(deviceShownFor_ + 1));
    deviceBox_->lineEdit()->setPlaceholderText(QString::fromStdString(standard));
    deviceBox_->setEditText(devices_[deviceShownFor_]);
}

void DlgTtySettings::rememberTypedDevice() {
    // A value of -1 means no port has been shown yet, so there is nothing to save.
    if (deviceShownFor_ >= 0)
        devices_[deviceShownFor_] = deviceBox_->currentText().trimmed();
}

namespace {

void warn(QWidget* dialog, const QString& text) {
    UserPrompts::current().ask(
        dialog, {text, QStringLiteral("Torvik"), QMessageBox::Ok, QMessageBox::Warning});
}

// Reads a list's selection as its 1-based position. A stored setting outside
// the list leaves it without a selection: that is refused (with `message`,
// focus on the list) rather than read as 0, which names no port or rate.
bool readSelection(QWidget* dialog, QComboBox* list, const QString& message, int* value) {
    // An index of -1 means no selection. This reports 0-based position + 1.
    if (list->currentIndex() >= 0) {
        *value = list->currentIndex() + 1;
        return true;
    }
    warn(dialog, message);
    list->setFocus();
    return false;
}

// Reads a delay field as an unsigned number within 0..max; on failure shows
// the range message and puts the focus on the field.
bool readDelay(QWidget* dialog, UpDownEdit* field, unsigned max, unsigned* value) {
    bool ok = false;
    // For example, "1500" parses but exceeds 1000, giving the range message. An empty field gives
    // the unsigned message, and any other failure gives the range message.
    const qulonglong number = field->text().toULongLong(&ok);
    if (ok && number <= max) {
        *value = static_cast<unsigned>(number);
        return true;
    }
    const QString text = ok || !field->text().isEmpty()
                             ? QStringLiteral("Please enter an integer between 0 and %1.").arg(max)
                             : QStringLiteral("Please enter an unsigned integer.");
    warn(dialog, text);
    // The focus and selection go to the inner line edit, so the user can retype at once.
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    return false;
}

}  // namespace

bool DlgTtySettings::storeControls() {
    // waitFlag is written before validation, so it is set even when a later check fails.
    waitFlag = waitCheck_->isChecked() ? 1 : 0;
    // The && chain stops at the first failure, so only one message is shown. Values read before it
    // are already written.
    return readSelection(this, portList_, QStringLiteral("Please select a port."), &port) &&
           readSelection(this, baudList_, QStringLiteral("Please select a baud rate."),
                         &baudCode) &&
           readDelay(this, charDelayEdit_, kMaxDelay, &charDelay) &&
           readDelay(this, lineDelayEdit_, kMaxDelay, &lineDelay);
}

void DlgTtySettings::storeDevices() {
    // The text still in the device box is saved first, so the current port's entry is included.
    rememberTypedDevice();
    for (int i = 0; i < kPortCount; ++i)
        settings::setPortDevice(i + 1, devices_[i]);
}

int DlgTtySettings::exec() {
    // Controls are refilled on each run from the values the frame set since construction.
    loadControls();
    return QDialog::exec();
}

void DlgTtySettings::accept() {
    // A failed check keeps the dialog open. Devices are stored only after all checks pass, so
    // Cancel stores none.
    if (!storeControls())
        return;
    storeDevices();
    QDialog::accept();
}
