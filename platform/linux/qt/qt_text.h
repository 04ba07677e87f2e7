// UTF-8 texts of the core as Qt strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kw::qt {

inline QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace kw::qt
