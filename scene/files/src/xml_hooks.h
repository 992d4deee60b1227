// Seams of the XML scene files for tests and the fuzz target: the clock that
// dates a document, a switch that makes documents fail to be made, and
// reading from memory.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "zqr.h"

namespace zqxml {

// Local broken-down time for the head's date; null restores the real clock.
void SetClockForTest(std::function<std::tm()> clock);
// True makes every document fail to be made (export and import give 257).
void SetDocumentsFailForTest(bool fail);

// "Thu Dec 17 07:16:08 2026" for the clock's time, as ctime without the line feed.
std::string zquXMLDateNow();
// False when documents cannot be made (only ever under the switch above).
bool zquXMLCanMakeDocument();

// The import body over bytes already in memory: 0, 257 or 258. On success
// *scene receives the new scene.
int32_t zquXMLReadSceneBytes(std::string_view bytes, ZQR_HANDLE* scene);
// The same with the converter's rotation type, which lives across the read;
// the bytes are released as soon as the parser holds its own copy.
int32_t zquXMLReadSceneBytes(std::string bytes, ZQR_HANDLE* scene, int32_t* rotationType);
// The same from a file (regular files only): 0, 257 or 258.
int32_t zquXMLReadSceneFile(const std::string& path, ZQR_HANDLE* scene, int32_t* rotationType);

}  // namespace zqxml
