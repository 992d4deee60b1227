// Visibility of the host API: the shared library exports these classes and
// functions; everything else in it stays hidden.
#pragma once

#define KXMAYA_API __attribute__((visibility("default")))
