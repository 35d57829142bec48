#pragma once
// The next code of a master list: the highest existing code in text order
// (CP949 byte order of the trimmed codes), read as a number, plus 1,
// zero-filled to the list's width. A proposal that no longer fits its list
// is refused with the operator's message instead of wrapping round or
// leaving its class.
#include <QString>
#include <QStringList>

namespace st {

struct CodeProposal {
    QString code;    // empty when refused
    QString refusal; // the operator's message when refused
    bool ok() const { return refusal.isEmpty(); }
};

// The highest of codes in text order (trimmed; empty codes skipped), or an
// empty text.
QString highestCode(const QStringList &codes);

// Customers: six digits, the class digit first ("1" private, "2" public,
// "6" carriers). The highest code of the class typed (its first character)
// plus 1; a class without customers starts from the typed digits padded
// with zeros to six digits, plus 1 (typed 23: 230001). Refused when the
// successor leaves the class or needs more than six digits (after 199999).
CodeProposal nextCustomerCode(const QStringList &codes, const QString &typed);

// Carriers (customers of class 6): 600001 for the first.
CodeProposal nextCarrierCode(const QStringList &codes);

// Sites: 0001 for the first, else zero-filled to the width of the highest
// (four digits as sites are made); refused after 9999.
CodeProposal nextSiteCode(const QStringList &codes);

// Mixes: four digits, 0001 for an empty list; refused after 9999 and when
// the successor of the highest is already a code (codes of other widths).
CodeProposal nextMixCode(const QStringList &codes);

// Aggregates, binders and admixtures: two digits, 01 for an empty list;
// refused after 99.
CodeProposal nextMaterialCode(const QStringList &codes);
// A typed material code as stored: trimmed, zero-filled to two characters
// on the left ("5" is "05").
QString materialCode(const QString &typed);

} // namespace st
