// The shader error dialog over the GUI layer.
#include "viewer/shader_error_dialog.h"

#include "platform/message.h"

namespace kxview {

kxgui::WindowSpec CShaderErrorDlg::Spec()
{
    using kxgui::ControlKind;
    kxgui::WindowSpec s;
    s.title = "Shader Error Infomation";
    s.width = 480;
    s.height = 300;
    s.modal = true;
    s.controls = {
        {kKind, ControlKind::Label, "", {10, 10, 470, 30}},
        {kMessage, ControlKind::MultiLineEdit, "", {10, 36, 470, 250}, false, true},
        {kClose, ControlKind::DefaultButton, "Close", {380, 260, 470, 290}},
    };
    return s;
}

int CShaderErrorDlg::DoModal(kxgui::Gui& gui)
{
    std::unique_ptr<kxgui::Window> w = gui.CreateWindow(Spec());
    w->SetText(kKind, kind_);
    w->SetText(kMessage, message_);
    kxgui::Window* window = w.get();
    w->SetHandler([window](const kxgui::Notification& n) {
        if (n.event == kxgui::Event::Clicked && n.id == kClose) window->EndModal(kxplat::IDOK);
        if (n.event == kxgui::Event::Close) window->EndModal(kxplat::IDCANCEL);
    });
    return w->RunModal();
}

}  // namespace kxview
