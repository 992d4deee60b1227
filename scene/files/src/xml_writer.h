// The XML scene writer: one element per item, one attribute per member,
// indentation as white-space text nodes, written out as the scene is walked.
#pragma once

#include <cstdint>
#include <string>

#include "platform/xml_stream.h"
#include "xml_vocabulary.h"
#include "zqr.h"

namespace zqxml {

// Writes the attribute rows of `element` for item (h, i) onto `tag`, with the
// omission rules of the switches. results[k] receives what row k's writer
// returns (counts, integers, enumeration values, item types); it must hold
// as many entries as the list has rows. errorSlot, when given, receives the
// first refused string or float read as (member << 16) | code. Returns the
// number of attributes written.
int WriteAttributes(kxplat::xml::StreamWriter::Tag& tag, ZQR_HANDLE* h, int32_t i, int32_t element, int32_t* results,
                    int32_t* errorSlot = nullptr, int32_t* rotationType = nullptr);

// Writes the whole document for the converter's scene as it walks it; 0 or
// the scene element's error code (the output is then to be dropped).
int32_t WriteSceneDocument(kxplat::xml::StreamWriter& out, ZQR_HANDLE* scene, const std::string& version,
                           const std::string& date, const std::string& tool, int32_t* rotationType);

}  // namespace zqxml
