// A font made in code from its description. A dialog template's font would
// be ignored outside a Japanese locale; the Shift-JIS charset picks a
// Japanese face whatever the system's language is.
#pragma once

#include <windows.h>

#include "ui/forms.h"

namespace kw::win32 {

class Font final {
public:
    // The described size is for 96 DPI; the font is made for `dpi`.
    explicit Font(const FontDesc& desc, int dpi = 96);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    HFONT handle() const { return font_; }

private:
    HFONT font_;
};

}  // namespace kw::win32
