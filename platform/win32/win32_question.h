// The quit question: a dialog from resources.rc whose texts, font and layout
// are filled in from the question it is asked, laid out for its monitor's
// DPI and centred on the monitor of its owner (the fish). Modal;
// the program's timer keeps ticking in the box's own loop.
#pragma once

#include <windows.h>

#include "platform/win32/win32_dpi.h"
#include "ui/forms.h"

namespace kw::win32 {

class QuestionBox final {
public:
    explicit QuestionBox(HINSTANCE instance, const DpiFunctions& system = systemDpiFunctions());
    QuestionBox(const QuestionBox&) = delete;
    QuestionBox& operator=(const QuestionBox&) = delete;

    // Owned by `owner`: it stays on top with it, and the owner takes no
    // clicks while the box is open. Centred on the monitor of `over` (the
    // fish; the owner's own when there is none) at that monitor's DPI, and
    // laid out anew when it is moved onto a monitor of another DPI. True for
    // Yes.
    bool ask(HWND owner, HWND over, const QuestionDesc& question);

private:
    HINSTANCE instance_;
    DpiFunctions system_;
};

}  // namespace kw::win32
