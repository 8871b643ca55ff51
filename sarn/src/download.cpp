/*
 * download.cpp - the block-wise and record-wise downloads of Intel HEX files.
 *
 * Both hold the reader (link.h) from the first record to the last
 * acknowledgement: the board may answer a record before the host has begun
 * to wait for it, and without the hold the receive thread would hand that
 * '.' to the other channels (or discard it when no raw window is
 * registered) and the download would fail on an answer that did come.
 */
#include "download.h"

#include <span>

#include "hex_records.h"
#include "link.h"
#include "platform/clock.h"
#include "report_sink.h"
#include "sarn.h"

namespace sarn {
namespace {

bool hexRecordMode = false;

unsigned char recordMarker() {
    return hexRecordMode ? kHexRecordMarker : kPlainRecordMarker;
}

void sendByte(unsigned char byte) {
    writeBytes(&byte, 1);
}

// Sends the record at pos and moves pos to the next one; false if the
// image held no more record bytes.
bool sendRecord(const FileImage& image, std::size_t& pos) {
    Record record = encodeRecord(image, pos, recordMarker());
    if (record.count == 0)
        return false;
    writeBytes(record.bytes.data(), record.count);
    return true;
}

// Sends records until a block's worth of text is consumed; returns how many.
int sendBlock(const FileImage& image, std::size_t& pos) {
    std::size_t start = pos;
    int records = 0;
    while (pos < image.size() && pos - start < kBlockMinChars)
        records += sendRecord(image, pos);
    return records;
}

bool beforeLastByte(const FileImage& image, std::size_t pos) {
    return pos + 1 < image.size();
}

void reportProgress(const FileImage& image, std::size_t pos) {
    int percent = static_cast<int>(pos * 100 / image.size());
    reportFormatted(Beep::None, "Downloading :  (%2d %% completed)", percent);
}

// One '.' per record; false at the first one missing.
bool awaitAcknowledgements(int records) {
    for (int i = 0; i < records; ++i) {
        if (waitForByte('.', 0, kAckTimeoutMs) != 0)
            return false;
    }
    return true;
}

int abortDownload() {
    report("Timeout: Acknowledge not received! RESET and try again", Beep::Exclamation);
    writeBytes(kAbortRecord.data(), kAbortRecord.size());
    return 0;
}

int succeed() {
    report("File downloaded successfully", Beep::Exclamation);
    return 1;
}

// The exchange of the block-wise download, once the image is loaded.
int sendBlocks(const FileImage& image) {
    tvk::sleepMs(kSettleMs);
    sendByte('D');
    sendByte('\r');
    tvk::sleepMs(kSettleMs);
    std::size_t pos = 0;
    while (beforeLastByte(image, pos)) {
        int records = sendBlock(image, pos);
        reportProgress(image, pos);
        // A missing '.' for the last block does not fail the download.
        if (!awaitAcknowledgements(records) && beforeLastByte(image, pos))
            return abortDownload();
    }
    sendByte('\r');
    tvk::sleepMs(kSettleMs);
    return succeed();
}

int sendRecordsOneByOne(const FileImage& image) {
    tvk::sleepMs(kSettleMs);
    std::size_t pos = 0;
    while (beforeLastByte(image, pos)) {
        bool sent = sendRecord(image, pos);
        reportProgress(image, pos);
        bool acknowledged = !sent || waitForByte('.', 0, kAckTimeoutMs) == 0;
        if (!acknowledged && beforeLastByte(image, pos))
            return abortDownload();
    }
    return succeed();
}

// Loads a file for a download; a failure is reported once more, as the
// download's own result.
std::optional<FileImage> loadForDownload(const char* path) {
    LoadResult loaded = loadHexFile(path);
    if (!loaded.image)
        report(loaded.failure, Beep::Exclamation);
    return std::move(loaded.image);
}

}  // namespace

HexRecordModeScope::HexRecordModeScope() : saved_(hexRecordMode) {
    hexRecordMode = true;
}

HexRecordModeScope::~HexRecordModeScope() {
    hexRecordMode = saved_;
}

LoadResult loadHexFile(const char* path) {
    LoadResult loaded = loadFileImage(path);
    if (!loaded.image)
        return loaded;
    HexCheck check = checkHexImage(*loaded.image);
    if (check.fault == HexFault::None)
        return loaded;
    loaded.failure = hexFaultReport(check, path);
    loaded.image.reset();
    report(loaded.failure, Beep::Exclamation);
    return loaded;
}

int downloadImageInBlocks(const FileImage& image) {
    bool savedPosting = postingSwitch();
    setPostingSwitch(false);
    bool heldBefore = readerHold();
    int result;
    {
        ReaderHoldScope hold;
        result = sendBlocks(image);
    }
    // What the board said besides its answers would otherwise surface later
    // as stale terminal text.
    if (!heldBefore)
        ringClear();
    if (savedPosting)
        setPostingSwitch(true);
    return result;
}

}  // namespace sarn

// The file is loaded and checked before 'D' goes out, so a missing or
// broken file leaves the board untouched.
extern "C" SARN_API int SarnDownload(char* path) {
    std::optional<sarn::FileImage> image = sarn::loadForDownload(path);
    return image ? sarn::downloadImageInBlocks(*image) : 0;
}

extern "C" SARN_API int DownloadHexRecords(char* path) {
    sarn::HexRecordModeScope hexRecords;
    std::optional<sarn::FileImage> image = sarn::loadForDownload(path);
    if (!image)
        return 0;
    sarn::ReaderHoldScope hold;
    return sarn::sendRecordsOneByOne(*image);
}
