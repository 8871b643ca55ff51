/*
 * sarn.h - the public interface of libsarn, the serial link to a BASIC board.
 *
 * The library owns the one serial connection of the process: it opens and
 * configures the port, runs a receive thread, keeps received bytes in its
 * buffers, separates framed hex messages from plain text, sends text and
 * bytes, waits for expected characters, and runs the monitor bootstrap and
 * hex-record download protocols.
 *
 * Conventions shared by every function:
 *  - all state lives in the library; no function takes a handle of its own;
 *  - int results are 1 for success and 0 for failure, except counts, levels,
 *    codes and SarnWaitFor (0 when the byte came, 1 on time-out);
 *  - texts are zero-terminated 8-bit strings; output buffers belong to the
 *    caller; block read-outs copy at most the given size without a
 *    terminating zero, message and report read-outs add one;
 *  - windows are handles of the platform layer's window messages; the
 *    library posts its notifications to them with both parameters 0;
 *  - nothing throws and nothing shows a message box.
 *
 * Calling order: set port and rate; register the notification windows and
 * ids; connect; send, read on notification, wait, download or bootstrap;
 * disconnect before the notified windows are destroyed. Call every function
 * from one thread, the client's user-interface thread.
 */
#ifndef SARN_H
#define SARN_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(SARN_BUILDING_LIBRARY)
#define SARN_API __attribute__((visibility("default")))
#else
#define SARN_API
#endif

/* A window handle of the platform layer (0 means no window). */
typedef unsigned int SarnWindow;

/* Default notification message ids. */
#define SARN_DEFAULT_RAW_CHAR_MSG 0x401u
#define SARN_DEFAULT_CHAR_MSG 0x402u
#define SARN_DEFAULT_HEX_MSG 0x403u
/* Sent (not posted) by SarnWaitFor to its window for each byte it takes:
   the byte, sign-extended, as first parameter, 0 as second. */
#define SARN_WAIT_BYTE_MSG 0x402u

/* Port and connection. */
SARN_API void SarnSetPort(int port);
SARN_API int SarnGetPort(void);
SARN_API void SarnSetBaudRate(int codeOrRate);
SARN_API int SarnGetBaudRate(void);
SARN_API void SarnSetBaudRateAndNotifyMonitor(int codeOrRate);
SARN_API int SarnConnect(void);
SARN_API void SarnDisconnect(void);
SARN_API int SarnConnectStatus(void);
SARN_API void SarnClearCommError(void);
SARN_API void SarnSendChar(char value);
SARN_API void SarnSendStr(char* text);
SARN_API void SarnSendByteStr(unsigned char* bytes, unsigned int count);
SARN_API int SarnReadBlock(unsigned char* buffer, unsigned int size);

/* Receive thread and character delivery. */
SARN_API void SarnSetRawCharNotifyMsg(unsigned int messageId);
SARN_API void SarnSetCharNotifyMsg(unsigned int messageId);
SARN_API void SarnSetHexMsgNotifyMsg(unsigned int messageId);
SARN_API void SarnRegisterRawCharNotifyWindow(unsigned int window);
SARN_API void SarnRegisterCharNotifyWindow(unsigned int window);
SARN_API void SarnRegisterHexMsgNotifyWindow(unsigned int window);
SARN_API int SarnGetRawCharBlock(unsigned char* buffer, unsigned int size);
SARN_API int SarnInCharPending(void);
SARN_API int SarnInBufferLevel(void);
SARN_API int SarnGetCharBlock(char* buffer, unsigned int size);
SARN_API int SarnWaitFor(char value, SarnWindow window, int timeoutMs);

/* Hex message channel. */
SARN_API int SarnGetHexMsgCount(void);
SARN_API int SarnGetHexMsgCountOfType(int type);
SARN_API int SarnFlushHexMsgs(void);
SARN_API int SarnGetNextHexMsg(char* buffer, unsigned int size, unsigned int timeoutMs);
SARN_API int SarnPeekNextHexMsg(char* buffer, unsigned int size, unsigned int timeoutMs);
SARN_API int SarnGetNextHexMsgOfType(int type, char* buffer, unsigned int size,
                                     unsigned int timeoutMs);
SARN_API int SarnPeekNextHexMsgOfType(int type, char* buffer, unsigned int size,
                                      unsigned int timeoutMs);
SARN_API int SarnHexMsgAndResponse(char* command, char* buffer, unsigned int size,
                                   unsigned int timeoutMs);
SARN_API void SarnSendStrNoEcho(char* text);

/* Monitor bootstrap and hex download. */
SARN_API void SarnSetReportWindow(SarnWindow window);
SARN_API void SarnGetLastReport(char* buffer);
SARN_API int SarnDownload(char* path);
SARN_API int DownloadHexRecords(char* path);
SARN_API int SarnBootstrapAndDownloadMonitor(char handshake, char* scriptPath, char* monitorPath,
                                             char* programPath);
SARN_API int SarnXBootstrapAndDownloadMonitor(char handshake, char* scriptPath, char* monitorPath,
                                              char* programPath);

#ifdef __cplusplus
}
#endif

#endif /* SARN_H */
