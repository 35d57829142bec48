#pragma once
// The load the console proposes when the dispatcher moves onto a schedule,
// and the product kind the input row shows for it.
#include <QString>

namespace st {

struct LoadProposal {
    double print = 0;      // slip quantity (Text20)
    double production = 0; // production quantity (Text21)
};

// 20.00 t while 20 t or more remain, the remainder when less, and when
// nothing remains 0 for a public customer (code beginning with "2") and
// 20.00 for any other; no production quantity for waste and material
// (HON 2 and 3).
LoadProposal proposeLoad(double jan, const QString &scode, double hon);

struct ProductKind {
    int number = 9;      // Text7: HON 0 to 3, 9 for any other kind
    QString word;        // Text77: "아스콘", "재생", "폐기물", "자재", empty
    QString truckButton; // Command2: "출차(F5)" for asphalt and recycled, "입차(F5)" otherwise
};
ProductKind productKind(double hon);

} // namespace st
