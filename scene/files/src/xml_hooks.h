// Seams of the XML scene files for tests and the fuzz target: the clock that
// dates a document, the maker of DOM documents, and reading from memory.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/xml_dom.h"
#include "zqr.h"

namespace zqxml {

// Local broken-down time for the head's date; null restores the real clock.
void SetClockForTest(std::function<std::tm()> clock);
// Makes the DOM documents; a maker that returns null makes creation fail.
void SetDocumentMakerForTest(std::function<std::unique_ptr<kxplat::xml::Document>()> maker);

// "Thu Dec 17 07:16:08 2026" for the clock's time, as ctime without the line feed.
std::string zquXMLDateNow();
std::unique_ptr<kxplat::xml::Document> zquXMLMakeDocument();
// The whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string* out);

// The import body over bytes already in memory: 0, 257 or 258. On success
// *scene receives the new scene.
int32_t zquXMLReadSceneBytes(std::string_view bytes, ZQR_HANDLE* scene);
// The same with the converter's rotation type, which lives across the read.
int32_t zquXMLReadSceneBytes(std::string_view bytes, ZQR_HANDLE* scene, int32_t* rotationType);

}  // namespace zqxml
