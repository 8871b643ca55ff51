// port_devices.h - the serial devices present on this machine, for the
// device each port name stands for.
#pragma once

#include <QStringList>

namespace port_devices {

// Stable /dev/serial/by-id names first, then /dev/ttyUSB*, /dev/ttyACM* and
// /dev/ttyS*, each group in natural order. devRoot replaces "/dev" (tests).
QStringList list(const QString& devRoot = QStringLiteral("/dev"));

}  // namespace port_devices
