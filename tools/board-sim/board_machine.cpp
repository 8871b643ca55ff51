// board_machine.cpp - routes each received byte to the interpreter or to the
// loader and monitor, and switches between them.
#include "board_machine.h"

namespace boardsim {

std::string BoardMachine::feed(std::uint8_t byte, const Faults& faults, int line_rate) {
    bool reset = byte == 0x00 && (interpreting_ || !monitor_.taking_data());
    if (reset) {
        interpreting_ = false;
        interpreter_.stop_program();
        return monitor_.reset(faults);
    }
    unsigned agreed = monitor_.agreed_rate();
    if (agreed != 0 && line_rate > 0 && static_cast<unsigned>(line_rate) != agreed) {
        ++rate_mismatches_;
        return {};
    }
    if (interpreting_)
        return interpreter_.feed(byte, faults.no_echo);
    std::string answer = monitor_.feed(byte, faults);
    if (monitor_.take_start_request()) {
        interpreting_ = true;
        answer += interpreter_.greeting();
    }
    return answer;
}

}  // namespace boardsim
