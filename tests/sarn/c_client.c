/* c_client.c - a client written in C against sarn.h: the header compiles as
 * C, links, and the calls a program makes before it has a board behave. */
#include <stdio.h>
#include <string.h>

#include "sarn.h"

static int failures = 0;

static void expect(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

int main(void) {
    char report[256];
    char missing[] = "/nonexistent/kgen.hex";
    char message[64];

    SarnSetPort(3);
    expect(SarnGetPort() == 3, "port 3 is kept");
    SarnSetBaudRate(12);
    expect(SarnGetBaudRate() == 12, "code 12 stands for 9600");
    expect(SarnConnectStatus() == 0, "not connected before SarnConnect");
    SarnSendStr("nobody listens");
    expect(SarnGetHexMsgCount() == 0, "no hex messages");
    expect(SarnGetNextHexMsg(message, sizeof message, 0) == 0, "no message to get");
    expect(SarnWaitFor('>', 0, 10) == 1, "a wait times out");
    expect(SarnDownload(missing) == 0, "a missing file fails the download");
    SarnGetLastReport(report);
    expect(strcmp(report, "") == 0, "no report without a report window");
    SarnDisconnect();
    return failures == 0 ? 0 : 1;
}
