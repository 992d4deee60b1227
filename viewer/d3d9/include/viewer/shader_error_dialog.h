// CShaderErrorDlg: the modal dialog that shows a shader compile error, the
// kind of error above the compiler's message, and a "Close" button.
#pragma once

#include <string>

#include "platform/gui/gui.h"

namespace kxview {

class CShaderErrorDlg {
public:
    static constexpr int kClose = 1188, kMessage = 1189, kKind = 1190;

    CShaderErrorDlg(std::string kind, std::string message) : kind_(std::move(kind)), message_(std::move(message)) {}
    static kxgui::WindowSpec Spec();
    // Shows the dialog until "Close" or the close box; the modal result.
    int DoModal(kxgui::Gui& gui);

private:
    std::string kind_, message_;
};

}  // namespace kxview
