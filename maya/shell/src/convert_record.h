// Field access of the converter record by schema name, shared by the
// record filling and the option commands.
#pragma once

#include <mld_options.h>

constexpr int kMldPixelFormatCount = 21;
// The pixel format options in the record's order.
extern const char* const kMldPixelFormatOptions[kMldPixelFormatCount];

// The converter field an option is copied to.
const char* mldFieldOfOption(const char* option);

int32_t mldReadFieldInt(const void* record, const KXRField* field);
float mldReadFieldFloat(const void* record, const KXRField* field);
const char* mldReadFieldText(const void* record, const KXRField* field);
void mldWriteFieldInt(void* record, const KXRField* field, int32_t value);
void mldWriteFieldFloat(void* record, const KXRField* field, float value);
void mldWriteFieldText(void* record, const KXRField* field, const char* text);
