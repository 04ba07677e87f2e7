// A font made in code from its description. A dialog template's font would
// be ignored outside a Japanese locale; the Shift-JIS charset picks a
// Japanese face whatever the system's language is. Translated texts take the
// system's message font instead: a Windows without the Japanese fonts would
// show them in a substitute of another width.
#pragma once

#include <windows.h>

#include "platform/win32/win32_dpi.h"
#include "ui/forms.h"

namespace kw::win32 {

class Font final {
public:
    // The described size is for 96 DPI; the font is made for `dpi`.
    explicit Font(const FontDesc& desc, int dpi = 96,
                  const DpiFunctions& system = systemDpiFunctions());
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    HFONT handle() const { return font_; }

private:
    HFONT font_;
};

}  // namespace kw::win32
