// board_listing.cpp - LIST on the board's line, collected up to the prompt.
#include "board_listing.h"

#include "board_program.h"
#include "line_hold.h"
#include "tty_edit.h"

#include <sarn.h>

#include <chrono>

namespace board_listing {

Result run(CTtyEdit& terminal, std::string& answer) {
    using Clock = std::chrono::steady_clock;
    answer.clear();
    LineHold hold(terminal);
    for (const char c : {'L', 'I', 'S', 'T', '\r'})
        SarnSendChar(c);
    const auto giveUpAt = Clock::now() + std::chrono::milliseconds(kLimitMs);
    for (;;) {
        // Each '>' may be the prompt; one inside a listed line is not.
        hold.waitFor(kPrompt, kQuietTimeoutMs);
        const QByteArray bytes = hold.takeBytes();
        answer.append(bytes.constData(), std::size_t(bytes.size()));
        terminal.appendBytes(bytes);
        terminal.refreshDisplay();
        if (board_program::listingEnded(answer, kPrompt))
            return Result::Listed;
        if (bytes.isEmpty())
            return answer.empty() ? Result::NoAnswer : Result::Unfinished;
        if (Clock::now() >= giveUpAt)
            return Result::Unfinished;
    }
}

}  // namespace board_listing
