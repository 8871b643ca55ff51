/*
 * receive_path.h - the receive thread's side of the buffers (appends and the
 * splitter run, each called with the lock its name says held), the port,
 * the thread's start and stop, and the notification ids.
 */
#pragma once

#include <cstddef>

#include "platform/serial.h"

namespace sarn {

// Ring lock held: appends bytes; a byte that finds the ring full is dropped.
void ringAppendLocked(const unsigned char* bytes, std::size_t count);
// Ring lock held: drops everything unread (write index := read index).
void ringDiscardLocked();

// The connection's port (connection.cpp).
tvk::SerialPort& linkPort();

// Text lock held: appends to the staging buffer up to its size.
void stagingAppendLocked(const unsigned char* bytes, std::size_t count);
// Text lock held: empties the staging buffer.
void stagingClearLocked();
// Text lock held: the flush-staging rule without the reader hold check.
void flushStagingLocked();

// Runs the splitter over bytes (text lock held) and posts the text and
// hex-message notifications the run calls for.
void splitLocked(const unsigned char* bytes, std::size_t count);
// Text lock held: empties the text block and forgets a half frame.
void resetSplitterLocked();

// Advances receiveActivity() and wakes awaitReceiveActivity().
void signalReceiveActivity();

// Starts and stops the receive thread (connection.cpp owns the port).
bool startReceiveThread();
void stopReceiveThread();

// Notification message ids (0 means: post nothing on that channel).
unsigned int rawCharMsgId();
unsigned int textMsgId();
unsigned int hexMsgId();

}  // namespace sarn
