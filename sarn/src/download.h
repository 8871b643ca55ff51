/*
 * download.h - sending Intel HEX files to the board's monitor.
 *
 * Two protocols share the record encoder: the block-wise download
 * (SarnDownload: 'D' CR, then blocks of records of at least 512 file
 * characters, one '.' per record after each block) and the record-wise one
 * (DownloadHexRecords: one '.' after each record). The bootstrap runs the
 * block-wise download of an image it has already loaded and checked.
 */
#pragma once

#include "file_image.h"

namespace sarn {

constexpr int kAckTimeoutMs = 1000;  // time allowed for every answer of the board
constexpr unsigned int kSettleMs = 50;

// Loads the file and checks it as Intel HEX; a failure is reported (with the
// beep) and gives no image.
LoadResult loadHexFile(const char* path);

// The block-wise download of a checked image; 1 on success.
int downloadImageInBlocks(const FileImage& image);

// Records carry ':' instead of '=' while a scope of this kind lives; the
// previous mode comes back at its end.
class HexRecordModeScope {
  public:
    HexRecordModeScope();
    ~HexRecordModeScope();
    HexRecordModeScope(const HexRecordModeScope&) = delete;
    HexRecordModeScope& operator=(const HexRecordModeScope&) = delete;

  private:
    bool saved_;
};

}  // namespace sarn
