// The XML scene writer: one element per item, one attribute per member,
// indentation as white-space text nodes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/xml_dom.h"
#include "xml_vocabulary.h"
#include "zqr.h"

namespace zqxml {

// Writes the attribute rows of `element` for item (h, i) onto `el`, with the
// omission rules of the switches. results[k] receives what row k's writer
// returns (counts, integers, enumeration values, item types); it must hold
// as many entries as the list has rows. errorSlot, when given, receives the
// first refused string or float read as (member << 16) | code. Returns the
// number of attributes written.
int WriteAttributes(kxplat::xml::Document& doc, kxplat::xml::Node el, ZQR_HANDLE* h, int32_t i,
                    int32_t element, int32_t* results, int32_t* errorSlot = nullptr,
                    int32_t* rotationType = nullptr);

// Builds the whole document for the converter's scene; 0 or the scene
// element's error code.
int32_t WriteSceneDocument(kxplat::xml::Document& doc, ZQR_HANDLE* scene, const std::string& version,
                           const std::string& date, const std::string& tool, int32_t* rotationType);

}  // namespace zqxml
