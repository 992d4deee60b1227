// Per-block row buffers of an item writer.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "export.h"

class ZQR_RowBlock {
 public:
    ZQR_RowBlock(ZQR_AsciiExport& writer, int32_t itemType);
    void Reset();
    // Writes the row with that tag for element e into its buffer.
    int Row(int32_t e, int32_t tag, const ZQR_EnumRow* names = nullptr, bool clear = false);
    int Rows(int32_t e, std::initializer_list<int32_t> tags);
    // Writes a count that does not come from the row's member.
    int Count(int32_t tag, int32_t value);
    int32_t* Buf(int32_t tag);
    int32_t Val(int32_t tag, int32_t i = 0) { return Buf(tag)[i]; }
    const ZQR_KeywordRow* At(int32_t tag) const { return &rows_[tag]; }

 private:
    static constexpr int32_t kMaxRows = 32;
    ZQR_AsciiExport& w_;
    const ZQR_KeywordRow* rows_ = nullptr;
    int32_t n_ = 0;
    int32_t share_[kMaxRows];
    int32_t buf_[kMaxRows][4];
};
