// One record of a converted scene as the complete bytes of a binary runtime
// data file, written through a temporary stream and read back whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct KXWriter;

// An image the preview owns; freed when it is replaced or released.
using ZqrToKxBlock = std::unique_ptr<uint8_t[]>;

// Byte order, info chunk id and chunk alignment of one library's images.
struct ZqrToKxImageFormat {
    uint32_t writerMode;  // binary, big-endian or not
    uint32_t infoChunkId;
    uint32_t chunkAlign;  // 0: the writer's own
};

// `write` puts the record into a fresh binary writer on a temporary file;
// the finished file is returned. A failure is reported through the error
// callback (202 "File Open Error", 201 "Create Handle Error", 201 "Create
// Data Area") and gives null; the temporary file is gone in every case.
ZqrToKxBlock zqrtokxRecordImage(const ZqrToKxImageFormat& format, const std::function<void(KXWriter*)>& write,
                                size_t* size = nullptr);
