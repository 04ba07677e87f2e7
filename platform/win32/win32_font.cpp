#include "platform/win32/win32_font.h"

#include <string>

#include "platform/win32/win32_text.h"

namespace kw::win32 {

namespace {

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool hasFace(const std::wstring& face, BYTE charset) {
    LOGFONTW lf{};
    lf.lfCharSet = charset;
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &lf, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

HFONT createFont(const FontDesc& desc, int dpi) {
    const BYTE charset = static_cast<BYTE>(desc.charset);
    std::wstring face = wide(desc.face);
    // Without the face (Wine, a system without Japanese fonts) the charset
    // alone picks a fixed-pitch font whose texts overflow their controls: take
    // the proportional substitute when it is there.
    if (!hasFace(face, charset) && hasFace(wide(desc.substitute), charset))
        face = wide(desc.substitute);
    return CreateFontW(-MulDiv(desc.pixelHeight, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       VARIABLE_PITCH | FF_SWISS, face.c_str());
}

}  // namespace

Font::Font(const FontDesc& desc, int dpi) : font_(createFont(desc, dpi)) {}

Font::~Font() {
    if (font_) DeleteObject(font_);
}

}  // namespace kw::win32
