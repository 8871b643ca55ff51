/*
 * file_image.h - reading a file to be sent to the board whole into memory.
 *
 * Loading reports its failures itself ("Cannot open file %s", "Cannot
 * allocate memory for file download", "Cannot read file!", all with the
 * beep) and hands the text back, so a caller can repeat it.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sarn {

using FileImage = std::vector<unsigned char>;

struct LoadResult {
    std::optional<FileImage> image;  // empty on failure
    std::string failure;             // the report of the failure
};

// Reads the whole file at path. Only regular files can be opened.
LoadResult loadFileImage(const char* path);

}  // namespace sarn
