// The quit question: a dialog from resources.rc whose texts, font and layout
// are filled in from the question it is asked, laid out for its monitor's
// DPI and centred on the monitor of its owner (the fish). Modal;
// the program's timer keeps ticking in the box's own loop.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/win32/win32_font.h"
#include "ui/forms.h"

namespace kw::win32 {

class QuestionBox final {
public:
    explicit QuestionBox(HINSTANCE instance);
    QuestionBox(const QuestionBox&) = delete;
    QuestionBox& operator=(const QuestionBox&) = delete;

    // Owned by `owner`: it stays on top with it, and the owner takes no
    // clicks while the box is open. True for Yes.
    // Owned by `owner`, centred on the monitor of `over` (the fish; the
    // owner's own when there is none) at that monitor's DPI.
    bool ask(HWND owner, HWND over, const QuestionDesc& question);

private:
    HINSTANCE instance_;
    std::unique_ptr<Font> font_;  // the question's, made for the DPI it was last asked at
    int fontDpi_ = 0;
};

}  // namespace kw::win32
