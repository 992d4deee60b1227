// printf-style formatting over a typed argument list.
#pragma once

#include <string>

#include "kxwriter.h"

// Appends the formatted text to `out` and returns its length, or -1 (with
// `out` unchanged) when a conversion has no argument, an argument of the
// wrong kind, or is one this library does not print ('%n', '%p', wide
// characters, positional arguments).
int kxwFormatText(const char* format, const KXWArgs& args, std::string& out);
// Whether kxwFormatText would succeed, without formatting.
bool kxwCheckTextArgs(const char* format, const KXWArgs& args);
