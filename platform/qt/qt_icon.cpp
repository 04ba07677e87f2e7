/*
 * Builds one icon from the embedded PNGs, skipping a picture that does not decode; if none does,
 * the icon is null.
 */
#include "platform/qt/qt_icon.h"

#include <QPixmap>

#include "res/embedded.h"

namespace kw::qt {

QIcon applicationIcon() {
    QIcon icon;
    for (const std::string_view& png : res::kIconPng) {
        QPixmap pixmap;
        if (pixmap.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                static_cast<uint>(png.size()), "PNG"))
            icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace kw::qt
