// tty_settings_dialog.h - DlgTtySettings, the modal dialog "TTY Settings":
// serial port, baud rate and the pacing of program downloads.
//
// The frame sets the five values, runs the dialog and reads them back after
// OK. Since Linux has no COM1 to COM4, the dialog also shows the device each
// port stands for (chosen from the serial devices present or typed in) and
// stores it on OK (see PortDevices).
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class UpDownEdit;

class DlgTtySettings : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kPortCount = 4;
    static constexpr int kBaudCount = 12;
    static constexpr unsigned kMaxDelay = 1000;

    explicit DlgTtySettings(QWidget* parent = nullptr);

    // Exchanged with the frame: set before exec(), read after OK.
    unsigned charDelay = 1;
    unsigned lineDelay = 10;
    int baudCode = 6;
    int port = 1;
    int waitFlag = 1;

    // Fills the controls from the values (also done by exec()).
    void loadControls();
    // Reads and checks the controls as OK does; false (with a message, focus
    // on the control) when the port or baud list has no selection or a
    // delay is out of range.
    bool storeControls();

    int exec() override;
    void accept() override;

  private:
    void buildControls();
    void showDeviceOfSelectedPort();
    void rememberTypedDevice();
    void storeDevices();

    QCheckBox* showAvailableOnly_ = nullptr;
    QComboBox* portList_ = nullptr;
    QComboBox* baudList_ = nullptr;
    QComboBox* deviceBox_ = nullptr;
    UpDownEdit* charDelayEdit_ = nullptr;
    UpDownEdit* lineDelayEdit_ = nullptr;
    QCheckBox* waitCheck_ = nullptr;
    std::array<QString, kPortCount> devices_;
    int deviceShownFor_ = -1;
};
