// The option registry: typed storage of every option id in one static
// block, with the accessors that check each id against its type.
#include <mld_options.h>
#include <mth_option_block.h>
#include <mth_shell.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Options without a name, and ids the accessors accept that nothing uses.
constexpr MldOptionRow kUnnamed[] = {
    {nullptr, kMldInt, 0x0000},    {nullptr, kMldString, 0x0200}, {nullptr, kMldString, 0x0207},
    {nullptr, kMldInt, 0x0300},    {nullptr, kMldInt, 0x0301},    {nullptr, kMldInt, 0x0302},
    {nullptr, kMldInt, 0x0303},    {nullptr, kMldBool, 0x0304},   {nullptr, kMldFloat, 0x0305},
    {nullptr, kMldFloat, 0x0306},  {nullptr, kMldFloat, 0x0307},  {nullptr, kMldBool, 0x1600},
    {nullptr, kMldInt, 0x1705},    {nullptr, kMldBool, 0x2200},   {nullptr, kMldBool, 0x2400},
    {nullptr, kMldBool, 0x2800},   {nullptr, kMldInt, 0x2801},    {nullptr, kMldBool, 0x3213},
    {nullptr, kMldUint, 0x3801},   {nullptr, kMldBool, 0x400C},   {nullptr, kMldBool, 0x400F},
    {nullptr, kMldBool, 0x4012},   {nullptr, kMldBool, 0x5205},   {nullptr, kMldBool, 0x5208},
    {nullptr, kMldBool, 0x520C},   {nullptr, kMldBool, 0x520F},   {nullptr, kMldInt, 0x5212},
    {nullptr, kMldBool, 0x5404},   {nullptr, kMldBool, 0x5407},   {nullptr, kMldBool, 0x0205},
    {nullptr, kMldBool, 0x2802},   {nullptr, kMldInt, 0x3001},    {nullptr, kMldInt, 0x3412},
    {nullptr, kMldBool, 0x4800},
};
constexpr size_t kUnnamedCount = sizeof kUnnamed / sizeof kUnnamed[0];
constexpr size_t kSlotCount = 207 + kUnnamedCount;

// Set only as a side effect of 0x0301.
constexpr uint32_t kReadOnly[] = {0x0302, 0x0303};

using Slot = MthOptionSlot;

// Named rows first, then the unnamed ones.
struct Block : MthOptionBlock<kSlotCount> {
  Block() {
    for (int i = 0; i < mldOptionTableSize; ++i) Add(mldOptionTable[i].id, mldOptionTable[i].type);
    for (const MldOptionRow& row : kUnnamed) Add(row.id, row.type);
    Sort();
  }
};

Block& TheBlock() {
  static Block block;
  return block;
}

Slot* Settable(uint32_t id, int type) {
  for (uint32_t readOnly : kReadOnly)
    if (id == readOnly) return nullptr;
  return TheBlock().Find(id, type);
}

void Invalid(const char* function, uint32_t id) { mthPrintf("%s: Invalid Option Id = 0x%08X", function, id); }

}  // namespace

extern "C" {

void mldInitOptions(void) {
  Block& block = TheBlock();
  block.Clear();
  auto setFloat = [&](uint32_t id, float v) { block.Find(id, kMldFloat)->value.real = v; };
  auto setInt = [&](uint32_t id, int32_t v) { block.Find(id, kMldInt)->value.integer = v; };
  auto setBool = [&](uint32_t id) { block.Find(id, kMldBool)->value.boolean = 1; };
  setFloat(0x0305, 1.0f);
  setFloat(0x0306, 1.0f);
  setFloat(0x0307, 30.0f);
  setFloat(0x320E, 1.0f);
  setFloat(0x3400, 0.98f);
  setFloat(0x3401, 0.01f);
  setFloat(0x341F, 0.0001f);
  setFloat(0x3420, 0.0001f);
  setFloat(0x3421, 0.002f);
  setFloat(0x3422, 0.0005f);
  setFloat(0x3423, 0.0001f);
  setFloat(0x400A, 0.01f);
  setFloat(0x400D, 0.01f);
  setFloat(0x4010, 0.01f);
  setInt(0x0300, 2);
  setInt(0x0301, 3);
  setInt(0x0302, 1);
  setInt(0x0303, 2);
  setInt(0x3402, 4);
  for (uint32_t id : {0x0304u, 0x3002u, 0x3600u, 0x3601u, 0x4001u, 0x4002u, 0x4003u, 0x4006u}) setBool(id);
}

void mldSetIntOpt(uint32_t id, int32_t value) {
  Slot* slot = Settable(id, kMldInt);
  if (!slot) return Invalid("mldSetIntOpt", id);
  slot->value.integer = value;
  if (id != 0x0301) return;
  static const int32_t kFollowers[3][2] = {{0, 0}, {0, 1}, {1, 2}};
  if (value < 1 || value > 3) return;
  Block& block = TheBlock();
  block.Find(0x0302, kMldInt)->value.integer = kFollowers[value - 1][0];
  block.Find(0x0303, kMldInt)->value.integer = kFollowers[value - 1][1];
}

void mldSetBoolOpt(uint32_t id, bool value) {
  Slot* slot = Settable(id, kMldBool);
  if (!slot) return Invalid("mldSetBoolOpt", id);
  slot->value.boolean = value ? 1 : 0;
}

void mldSetFloatOpt(uint32_t id, float value) {
  Slot* slot = Settable(id, kMldFloat);
  if (!slot) return Invalid("mldSetFloatOpt", id);
  slot->value.real = value;
}

void mldSetUintOpt(uint32_t id, uint32_t value) {
  Slot* slot = Settable(id, kMldUint);
  if (!slot) return Invalid("mldSetUintOpt", id);
  slot->value.unsignedValue = value;
}

void mldSetStrOpt(uint32_t id, const char* text) {
  if (id == 0x3801) return mldSetUintOpt(id, static_cast<uint32_t>(mthAtoi(text)));
  Slot* slot = Settable(id, kMldString);
  if (!slot) return Invalid("mldSetStrOpt", id);
  // A text longer than the storage is cut.
  std::snprintf(slot->value.text, sizeof slot->value.text, "%s", text ? text : "");
}

int32_t mldGetIntOpt(uint32_t id) {
  Slot* slot = TheBlock().Find(id, kMldInt);
  if (!slot) {
    Invalid("mldGetIntOpt", id);
    return -1;
  }
  return slot->value.integer;
}

bool mldGetBoolOpt(uint32_t id) {
  // The material motion switch reads its named twin.
  Slot* slot = TheBlock().Find(id == 0x2800 ? 0x2600 : id, kMldBool);
  if (!slot) {
    Invalid("mldGetBoolOpt", id);
    return false;
  }
  return slot->value.boolean != 0;
}

float mldGetFloatOpt(uint32_t id) {
  Slot* slot = TheBlock().Find(id, kMldFloat);
  if (!slot) {
    Invalid("mldGetFloatOpt", id);
    return 0.0f;
  }
  return slot->value.real;
}

uint32_t mldGetUintOpt(uint32_t id) {
  Slot* slot = TheBlock().Find(id, kMldUint);
  if (!slot) {
    Invalid("mldGetUintOpt", id);
    return 0;
  }
  return slot->value.unsignedValue;
}

const char* mldGetStrOpt(uint32_t id) {
  if (id == 0x3801) {
    static char text[16];
    std::snprintf(text, sizeof text, "0x%08x", mldGetUintOpt(id));
    return text;
  }
  Slot* slot = TheBlock().Find(id, kMldString);
  if (!slot) {
    Invalid("mldGetStrOpt", id);
    return nullptr;
  }
  return slot->value.text;
}

const char* mldGetOptName(uint32_t id) {
  for (int i = 0; i < mldOptionTableSize; ++i)
    if (mldOptionTable[i].id == id) return mldOptionTable[i].name;
  return nullptr;
}

}  // extern "C"

void mldSetOptByName(MString name, MString value) {
  for (int i = 0; i < mldOptionTableSize; ++i) {
    const MldOptionRow& row = mldOptionTable[i];
    if (name != row.name) continue;
    switch (row.type) {
      case kMldString: mldSetStrOpt(row.id, value.asChar()); break;
      case kMldInt: mldSetIntOpt(row.id, value.asInt()); break;
      case kMldUint: mldSetUintOpt(row.id, static_cast<uint32_t>(value.asInt())); break;
      case kMldFloat: mldSetFloatOpt(row.id, value.asFloat()); break;
      case kMldBool: mldSetBoolOpt(row.id, value.asInt() != 0); break;
    }
  }
}
