// tty_settings_dialog_test.cpp - the "TTY Settings" dialog: what it shows,
// what OK reads and refuses, and the device stored per port.
#include "tty_settings_dialog.h"
#include "port_devices.h"
#include "profile.h"
#include "program_settings.h"
#include "scripted_prompts.h"
#include "up_down_edit.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace board_test {
namespace {

// Fixture for the dialog tests: before each test the program key is deleted with
// profile::deleteProgramKey(), and the messages the dialog would show are recorded in
// prompts.asked so that tests can check their text.
class TtySettingsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { profile::deleteProgramKey(); }

    // Finds a control by its object name. A missing control is a non-fatal failure that reports
    // the name, and the caller then gets nullptr.
    template <typename T>
    T* control(DlgTtySettings& dialog, const char* name) {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    gui_test::ScriptedPrompts prompts;
};

// With nothing stored, loadControls shows COMM 1, 19200 baud, a character delay of 1, a line delay
// of 10 and a checked wait box.
TEST_F(TtySettingsDialogTest, DefaultValuesAreShown) {
    DlgTtySettings dialog;
    dialog.loadControls();
    EXPECT_EQ(dialog.windowTitle(), "TTY Settings");
    auto* ports = control<QComboBox>(dialog, "portList");
    auto* bauds = control<QComboBox>(dialog, "baudList");
    EXPECT_EQ(ports->currentText(), "COMM 1");
    EXPECT_EQ(bauds->currentText(), "19200");
    EXPECT_EQ(control<UpDownEdit>(dialog, "charDelay")->text(), "1");
    EXPECT_EQ(control<UpDownEdit>(dialog, "lineDelay")->text(), "10");
    EXPECT_TRUE(control<QCheckBox>(dialog, "waitCheck")->isChecked());

    // The rates are listed from fastest to slowest. The default 19200 sits at index 5, which is
    // why OkCase's baudIndex defaults to 5.
    QStringList baudItems;
    for (int i = 0; i < bauds->count(); ++i)
        baudItems << bauds->itemText(i);
    EXPECT_EQ(baudItems, QStringList({"115200", "57600", "38400", "28800", "23040", "19200",
                                      "16457", "14400", "12800", "11520", "10472", "9600"}));
    EXPECT_EQ(ports->count(), 4);
    EXPECT_EQ(ports->itemText(3), "COMM 4");
    // This box is found by its label text, not by its object name, and it must be shown disabled.
    bool availableOnlyDisabled = false;
    for (auto* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == "Show available ports only")
            availableOnlyDisabled = !box->isEnabled();
    EXPECT_TRUE(availableOnlyDisabled);
}

// One OK attempt. The default positions 0 and 5 are the selections loadControls makes from empty
// settings, so only the delays differ unless a case overrides them.
struct OkCase {
    const char* name;
    const char* charDelay;
    const char* lineDelay;
    bool accepted;
    const char* message;  // shown when refused
    int portIndex = 0;    // -1: no port selected, as for a stored port of 5
    int baudIndex = 5;    // -1: no rate selected, as for a stored literal rate
};

TEST_F(TtySettingsDialogTest, OkRefusesMissingSelectionsAndDelaysOutside0To1000) {
    // OK accepts delays from 0 to 1000 inclusive, even above the 100 the arrows reach. Empty text
    // gets the unsigned-integer message. 99999999999 gets the range message, so overflow counts as
    // out of range rather than as bad input.
    const OkCase cases[] = {
        {"char delay above its arrows' range", "500", "10", true, ""},
        {"both at the limits", "0", "1000", true, ""},
        {"line delay 1001", "1", "1001", false, "Please enter an integer between 0 and 1000."},
        {"char delay 1001", "1001", "1", false, "Please enter an integer between 0 and 1000."},
        {"empty field", "", "1", false, "Please enter an unsigned integer."},
        {"huge number", "99999999999", "1", false, "Please enter an integer between 0 and 1000."},
        {"no port selected", "1", "10", false, "Please select a port.", -1, 5},
        {"no baud rate selected", "1", "10", false, "Please select a baud rate.", 0, -1},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's prompts are shared by every case, so they are cleared here so that the
        // single-message check sees only this case.
        prompts.asked.clear();
        DlgTtySettings dialog;
        dialog.loadControls();
        // The result starts as Rejected, so Accepted afterwards can only come from accept()
        // passing its checks.
        dialog.setResult(QDialog::Rejected);
        control<QComboBox>(dialog, "portList")->setCurrentIndex(c.portIndex);
        control<QComboBox>(dialog, "baudList")->setCurrentIndex(c.baudIndex);
        control<UpDownEdit>(dialog, "charDelay")->setText(c.charDelay);
        control<UpDownEdit>(dialog, "lineDelay")->setText(c.lineDelay);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            // An accepted OK leaves both delays in the dialog's fields as numbers, parsed the same
            // way as the typed text.
            EXPECT_EQ(dialog.charDelay, QString(c.charDelay).toUInt());
            EXPECT_EQ(dialog.lineDelay, QString(c.lineDelay).toUInt());
            EXPECT_TRUE(prompts.asked.empty());
        } else {
            ASSERT_EQ(prompts.asked.size(), 1u);
            EXPECT_EQ(prompts.asked[0].text, c.message);
        }
    }
}

// OK stores one-based list positions, not rates. Port index 2 becomes port 3, and baud index 10
// becomes code 11 even though that entry reads "10472". An unchecked box gives waitFlag 0.
TEST_F(TtySettingsDialogTest, OkReadsListPositionsAndTheCheckBox) {
    DlgTtySettings dialog;
    dialog.loadControls();
    control<QComboBox>(dialog, "portList")->setCurrentIndex(2);
    control<QComboBox>(dialog, "baudList")->setCurrentIndex(10);
    control<QCheckBox>(dialog, "waitCheck")->setChecked(false);
    ASSERT_TRUE(dialog.storeControls());
    EXPECT_EQ(dialog.port, 3);
    EXPECT_EQ(dialog.baudCode, 11);
    EXPECT_EQ(dialog.waitFlag, 0);
}

// Port 5 is beyond the four listed ports, and 56000 is a literal rate matching no entry, so both
// lists show no selection. storeControls must then fail and leave port at 5.
TEST_F(TtySettingsDialogTest, StoredValuesOutsideTheListsSelectNothing) {
    DlgTtySettings dialog;
    dialog.port = 5;
    dialog.baudCode = 56000;
    dialog.loadControls();
    EXPECT_EQ(control<QComboBox>(dialog, "portList")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>(dialog, "baudList")->currentIndex(), -1);
    EXPECT_FALSE(dialog.storeControls()) << "no port or rate must not come back as code 0";
    EXPECT_EQ(dialog.port, 5);
}

// The arrows clamp instead of wrapping. The character delay tops out at 100 and the line delay at
// 1000. A typed 500 stepped up falls to 100, and 0 stepped down stays 0.
TEST_F(TtySettingsDialogTest, ArrowsStepWithinTheirRange) {
    DlgTtySettings dialog;
    dialog.charDelay = 100;
    dialog.lineDelay = 1000;
    dialog.loadControls();
    auto* charDelay = control<UpDownEdit>(dialog, "charDelay");
    auto* lineDelay = control<UpDownEdit>(dialog, "lineDelay");
    charDelay->step(+1);
    lineDelay->step(+1);
    EXPECT_EQ(charDelay->text(), "100");
    EXPECT_EQ(lineDelay->text(), "1000");
    charDelay->setText("500");
    charDelay->step(+1);  // back into the arrows' range
    EXPECT_EQ(charDelay->text(), "100");
    charDelay->setText("0");
    charDelay->step(-1);
    EXPECT_EQ(charDelay->text(), "0");
}

// The device text is remembered per port while the port list changes. List index 1 is COMM 2,
// which settings::portDevice reads as port 2.
TEST_F(TtySettingsDialogTest, EachPortKeepsItsDeviceAndOkStoresThem) {
    {
        DlgTtySettings dialog;
        dialog.loadControls();
        auto* ports = control<QComboBox>(dialog, "portList");
        auto* device = control<QComboBox>(dialog, "deviceBox");
        ports->setCurrentIndex(1);
        device->setEditText("/dev/ttyUSB7");
        ports->setCurrentIndex(0);
        EXPECT_EQ(device->currentText(), "");
        device->setEditText("/dev/serial/by-id/usb-board");
        ports->setCurrentIndex(1);
        EXPECT_EQ(device->currentText(), "/dev/ttyUSB7");
        dialog.reject();  // Cancel stores nothing
    }
    EXPECT_EQ(settings::portDevice(2), "");
    {
        DlgTtySettings dialog;
        dialog.loadControls();
        control<QComboBox>(dialog, "portList")->setCurrentIndex(1);
        control<QComboBox>(dialog, "deviceBox")->setEditText("/dev/ttyUSB7");
        // Only port 2's device was edited, so OK writes it, and portDevice(1) stays empty.
        dialog.accept();
    }
    EXPECT_EQ(settings::portDevice(2), "/dev/ttyUSB7");
    EXPECT_EQ(settings::portDevice(1), "");
    // A new dialog opened on port 2 reads the stored device back into deviceBox.
    DlgTtySettings again;
    again.port = 2;
    again.loadControls();
    EXPECT_EQ(control<QComboBox>(again, "deviceBox")->currentText(), "/dev/ttyUSB7");
}

// port_devices::list lists the files under the given root. Names under serial/by-id come first,
// then ttyUSB, ttyACM and ttyS, each in natural order (2 before 10). "null" and "ttyprintk" are
// left out.
TEST(PortDevices, StableNamesFirstThenByKindInNaturalOrder) {
    QTemporaryDir dev;
    QDir(dev.path()).mkpath("serial/by-id");
    for (const char* name : {"serial/by-id/usb-Board_42-if00", "ttyUSB10", "ttyUSB2", "ttyACM0",
                             "ttyS1", "ttyS0", "null", "ttyprintk"}) {
        QFile file(dev.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString root = dev.path();
    const QStringList expected{root + "/serial/by-id/usb-Board_42-if00",
                               root + "/ttyUSB2",
                               root + "/ttyUSB10",
                               root + "/ttyACM0",
                               root + "/ttyS0",
                               root + "/ttyS1"};
    // Both lists are compared as single joined strings, so a failure prints the whole order.
    EXPECT_EQ(port_devices::list(root).join(' ').toStdString(), expected.join(' ').toStdString());
}

}  // namespace
}  // namespace board_test
