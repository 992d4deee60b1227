// Message boxes: shown by the GUI when one has registered a sink, otherwise
// written to standard error.
#pragma once

#include <functional>
#include <string>

namespace kxplat {

// Button sets and icons, with the numeric values the callers were written
// against. The low four bits hold the button set, the next four the icon.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;

// Button ids a message box returns.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Receives (text, caption, flags) and returns the id of the button chosen.
using MessageSink = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

// Registers the GUI's sink; an empty function goes back to standard error.
void SetMessageSink(MessageSink sink);

// With a sink, returns what it returns. Without one, prints "caption: text"
// to standard error and returns the first button of the set (IDOK for OK and
// OK/Cancel, IDYES for Yes/No and Yes/No/Cancel), as if it were pressed.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

}  // namespace kxplat
