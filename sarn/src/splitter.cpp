/*
 * splitter.cpp - separates received text from hex message frames.
 *
 * A frame is '<', upper-case hex digits, '>'; the four digits after '<' give
 * N and the whole frame must be 2N + 10 characters long. Accepted frames go
 * to the hex message queue, everything outside frames (and the text of an
 * abandoned frame) to the text block. The frame state survives between runs,
 * so a frame may arrive across several chunks.
 *
 * The byte that abandons a frame is examined again as if outside a frame: a
 * '<' there starts the next frame at once, anything else becomes text after
 * the abandoned characters, so a board's text is never silently eaten.
 */
#include <cstring>

#include "link.h"
#include "platform/winmsg.h"
#include "receive_path.h"
#include "sarn.h"

namespace sarn {
namespace {

char textBlock[kTextBlockSize];
std::size_t textCount = 0;  // invariant: textCount <= kTextBlockSize

char frame[kFrameSize + 1];   // zero-terminated
std::size_t frameLength = 0;  // invariant: frameLength <= kFrameSize
bool inFrame = false;

struct RunMarks {
    bool textAdded = false;
    bool frameAdded = false;
};

bool isFrameDigit(unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F');
}

void appendText(char c) {
    if (textCount < kTextBlockSize)
        textBlock[textCount++] = c;
}

void appendToFrame(char c) {
    if (frameLength < kFrameSize) {
        frame[frameLength++] = c;
        frame[frameLength] = '\0';
    }
}

void leaveFrame() {
    frameLength = 0;
    frame[0] = '\0';
    inFrame = false;
}

// N from the four characters after '<', or -1 when they are not all digits.
long frameDeclaredLength() {
    if (frameLength < 5)
        return -1;
    long n = 0;
    for (std::size_t i = 1; i <= 4; ++i) {
        char c = frame[i];
        if (!isFrameDigit(static_cast<unsigned char>(c)))
            return -1;
        n = n * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return n;
}

void closeFrame(RunMarks& marks) {
    appendToFrame('>');
    long n = frameDeclaredLength();
    if (n >= 0 && frameLength == static_cast<std::size_t>(2 * n + 10)) {
        if (hexMsgWindow() != 0)
            hexQueueAppend(frame);
        marks.frameAdded = true;
    }
    leaveFrame();
}

void abandonFrame(RunMarks& marks) {
    if (textWindow() != 0) {
        for (std::size_t i = 0; i < frameLength; ++i)
            appendText(frame[i]);
    }
    marks.textAdded = true;
    leaveFrame();
}

void splitOutside(char c, RunMarks& marks) {
    if (c == '<') {
        leaveFrame();
        appendToFrame('<');
        inFrame = true;
    } else if (textWindow() != 0 && textCount < kTextBlockSize) {
        appendText(c);
        marks.textAdded = true;
    }
}

void splitInside(char c, RunMarks& marks) {
    if (c == '>') {
        closeFrame(marks);
    } else if (isFrameDigit(static_cast<unsigned char>(c))) {
        appendToFrame(c);
    } else {
        abandonFrame(marks);
        splitOutside(c, marks);
    }
}

void postRunNotifications(const RunMarks& marks) {
    if (!postingSwitch())
        return;
    if (marks.textAdded && textWindow() != 0 && textMsgId() != 0)
        tvk::postMessage(textWindow(), textMsgId(), 0, 0);
    if (marks.frameAdded && hexMsgWindow() != 0 && hexNotifySwitch() && hexMsgId() != 0)
        tvk::postMessage(hexMsgWindow(), hexMsgId(), 0, 0);
}

}  // namespace

void splitLocked(const unsigned char* bytes, std::size_t count) {
    RunMarks marks;
    for (std::size_t i = 0; i < count; ++i) {
        char c = static_cast<char>(bytes[i]);
        if (inFrame)
            splitInside(c, marks);
        else
            splitOutside(c, marks);
    }
    postRunNotifications(marks);
}

void resetSplitterLocked() {
    textCount = 0;
    leaveFrame();
}

}  // namespace sarn

extern "C" SARN_API int SarnGetCharBlock(char* buffer, unsigned int size) {
    if (!buffer)
        return 0;
    sarn::BoundedLock lock(sarn::textLock());
    if (!lock.owns())
        return 0;
    std::size_t n = sarn::textCount;
    if (size < n) {
        std::memcpy(buffer, sarn::textBlock, size);
        std::memmove(sarn::textBlock, sarn::textBlock + size, n - size);
        sarn::textCount = n - size;
        return static_cast<int>(size);
    }
    std::memcpy(buffer, sarn::textBlock, n);
    sarn::textCount = 0;
    return static_cast<int>(n);
}
