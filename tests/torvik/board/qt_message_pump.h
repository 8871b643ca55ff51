// qt_message_pump.h - joins the platform layer's window messages to the Qt
// event loop for the board tests: a post from the receive thread schedules
// their dispatch on the GUI thread, and the serial library's waits pump Qt
// events so that the widgets keep working while they wait.
#pragma once

namespace board_test {

void installQtMessagePump();
void removeQtMessagePump();

}  // namespace board_test
