#pragma once
// The settings text of the serial component: "speed,parity,data,stop", for
// example "9600,N,8,1". Blanks around each item are ignored: the fixed-width
// configuration leaves them ("9600 ,N,8,1").
#include <QString>
#include <optional>

namespace quillon {

struct PortSettings {
    qint32 baudRate = 9600;
    char parity = 'N';  // N none, E even, O odd, M mark, S space
    int dataBits = 8;   // 5 to 8
    int stopBits = 1;   // 1 or 2

    bool operator==(const PortSettings &) const = default;
};

// Parses a settings text. A text the component cannot use gives nullopt and
// says why in *why.
std::optional<PortSettings> parsePortSettings(const QString &text, QString *why = nullptr);

} // namespace quillon
