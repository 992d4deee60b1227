// The rows of the object statistics window: nine counters of one object.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kxdata.h"

namespace kxview {

// ("Object   ", "1"), ("Subobject", ...) ... ("Texture  ", ...): the row
// names are nine characters, blank-padded; null gives zeros.
std::vector<std::pair<std::string, std::string>> StatisticsRows(const KXS_OBJECT* object);

}  // namespace kxview
