/*
 * line_settings.h - configures an open terminal device as raw 8N1 at any
 * rate, and reads its rate back. SerialPort uses it for the board's port;
 * the simulated board reads the rate its host set on the pseudo-terminal.
 */
#pragma once

namespace tvk {

// Raw 8N1, no flow control, at bitsPerSecond; false if the driver refuses.
bool applyLineSettings(int fd, int bitsPerSecond);
// The output rate in bits per second the driver reports; 0 if unknown.
int readLineRate(int fd);

}  // namespace tvk
