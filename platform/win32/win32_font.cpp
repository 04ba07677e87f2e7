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

// The font of message boxes, at `dpi`. SystemParametersInfo answers for the
// system DPI only, so without the per-DPI function its size is scaled.
HFONT createMessageFont(int dpi, const DpiFunctions& system) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (system.systemParametersInfoForDpi &&
        system.systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                          static_cast<UINT>(dpi)))
        return CreateFontIndirectW(&metrics.lfMessageFont);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, systemDpi());
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace

Font::Font(const FontDesc& desc, int dpi, const DpiFunctions& system)
    : font_(desc.systemFace ? createMessageFont(dpi, system) : nullptr) {
    if (!font_) font_ = createFont(desc, dpi);
}

Font::~Font() {
    if (font_) DeleteObject(font_);
}

}  // namespace kw::win32
