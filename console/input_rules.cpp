/*
 * Decides what the console's input row and device texts mean, without touching the screen or any
 * global. A typed truck number goes through searchTrucks; its result text, from a picker or from
 * unregisteredTruck, is split again by readTruckResult. The other functions stand alone: weights,
 * carrier check, device readings and the refusals before a registration. Cursors are only walked,
 * and the caller acts on the results.
 */
#include "console/input_rules.h"

#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/numbers.h"
#include "masters/car_picker.h"

#include <algorithm>
#include <cmath>

namespace st {

bool startsTruckSearch(const QString &typed)
{
    return eng::VAL(typed.trimmed()) != 0;
}

TruckMatches searchTrucks(const eng::Cursor &cars, const QString &typed)
{
    const QString text = typed.trimmed();
    TruckMatches m;
    if (!text.isEmpty()) {
        const int cno = cars.requireField(u"CNO");
        // Each match keeps its number as CP949 bytes, so the order below is that of the bytes, not
        // of Unicode.
        QList<std::pair<QByteArray, int>> found;
        cars.eachRow([&](const eng::Record &r) {
            const QString number = r.value(cno).toText();
            if (truckNumberEnds(number, text))
                found.append({eng::cp949::encode(number), r.recno()});
        });
        std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &f : found)
            m.recnos << f.second;
    }
    // With no match, "12" opens the picker and "1234" counts as unregistered. Empty text is caught
    // here first, so it never reaches the later cases.
    if (text.isEmpty() || (m.recnos.isEmpty() && text.size() != 4))
        m.kind = TruckSearchCase::Picker;
    else if (m.recnos.size() >= 2)
        m.kind = TruckSearchCase::Choice;
    else if (m.recnos.isEmpty())
        m.kind = TruckSearchCase::Unregistered;
    else
        m.kind = TruckSearchCase::One;
    return m;
}

QString unregisteredTruck(const QString &typed)
{
    // "1234" gives "1234   0.00 " and 12 blanks. The widths must fit the fixed positions
    // readTruckResult cuts at.
    return typed.trimmed() + QLatin1Char(' ') + eng::STR(0.0, 6, 2) + QLatin1Char(' ') + QString(12, QLatin1Char(' '));
}

TruckPick readTruckResult(const QString &result)
{
    // "1234  12.50 driver" gives "1234", 12.5 and "driver". The driver is not trimmed, so an
    // unregistered truck returns 12 blanks.
    return {result.left(4), eng::VAL(result.mid(5, 6)), result.mid(12)};
}

double netWeight(double gross, double tare)
{
    return std::max(0.0, eng::roundHalfAway(gross - tare, 2));
}

double grossWeight(double net, double tare)
{
    return eng::roundHalfAway(net + tare, 2);
}

bool carrierKnown(const eng::Cursor &customers, const QString &codeBox, const QString &nameBox)
{
    if (codeBox.trimmed().isEmpty())
        return false;
    const int code = customers.requireField(u"D11_CODE");
    const int name = customers.requireField(u"D11_CNAME");
    bool known = false;
    customers.eachRow([&](const eng::Record &r) {
        const QString c = r.value(code).toText().trimmed();
        // The walk goes on after a match, so known spares the remaining rows the comparison.
        if (!known && !c.isEmpty() && codeBox.startsWith(c) && nameBox.startsWith(r.value(name).toText().trimmed()))
            known = true;
    });
    return known;
}

// "13 0A 05" gives 10 * 16 + 5 = 165. A pair that is not hexadecimal counts as 0 but keeps its
// place, so the bytes after it do not shift.
std::optional<int> sensorReading(const QString &hex)
{
    QString digits = hex;
    digits.remove(QLatin1Char(' '));
    QList<int> bytes;
    for (int i = 0; i < digits.size(); i += 2) {
        bool ok = false;
        const int b = digits.mid(i, 2).toInt(&ok, 16);
        bytes << (ok ? b : 0);
    }
    const auto marker = std::find(bytes.begin(), bytes.end(), 0x13);
    if (marker == bytes.end())
        return std::nullopt;
    const qsizetype at = marker - bytes.begin();
    // value() gives 0 past the end, so a text ending in 13 reads as 0, not as no reading.
    return bytes.value(at + 1) * 16 + bytes.value(at + 2);
}

// A count of 0 or less gives 0 instead of a division by zero. A sum of 331 over 2 is 165.5 and
// gives 166.
int runningAverage(double sum, int n)
{
    return n <= 0 ? 0 : int(std::floor(sum / n + 0.5));
}

std::optional<double> scaleWeight(const QString &frame)
{
    static const QString header = QStringLiteral("ST,GS,");
    const qsizetype at = frame.indexOf(header);
    if (at < 0)
        return std::nullopt;
    QString number;
    bool point = false;
    for (qsizetype i = at + header.size(); i < frame.size(); ++i) {
        const QChar c = frame.at(i);
        // A sign is taken only in first place and only one point is accepted; the first other
        // character ends the number. "ST,GS,+12345kg" gives 12.345.
        if (c.isDigit() || ((c == u'+' || c == u'-') && number.isEmpty()) || (c == u'.' && !point)) {
            point = point || c == u'.';
            number += c;
        } else {
            break;
        }
    }
    return eng::VAL(number) / 1000.0;
}

bool panelConfigured(const QString &com1Use, const QString &com2Use)
{
    return com1Use == QLatin1String("1") || com2Use == QLatin1String("1");
}

bool isWord(const QString &productWord, const QString &word)
{
    // An empty word must be refused, since the empty left part of any product word would equal it.
    return !word.isEmpty() && productWord.left(word.size()) == word;
}

bool panelProduct(const QString &productWord)
{
    return isWord(productWord, QStringLiteral("아스콘")) || isWord(productWord, QStringLiteral("재생"));
}

// The first reason that applies is returned, so at most one of the two texts is set. The quantity
// limit holds only while the link is configured and on: 9.99 passes, 10 is refused.
EnterRefusal enterRefusal(const QString &truck, const QString &carrierName, double code, double production,
                          bool configured, bool linkOn)
{
    if (truck.trimmed().isEmpty())
        return {QStringLiteral("차량번호를 입력하시기 바랍니다."), {}};
    if (carrierName.isEmpty())
        return {QStringLiteral("운반회사명을 입력 하세요!!"), {}};
    // A completed schedule leaves the number 0: such a row counts as free
    // and would be overwritten, yet the panel would produce it.
    if (code == 0)
        return {{}, QStringLiteral("예정 번호가 없습니다. 예정을 선택하세요.")};
    // The frame carries at most 9.99 t: such a row never goes out and would
    // hold the queue's head.
    if (configured && linkOn && production > kMaxPanelQuantity)
        return {QStringLiteral("1호기 판넬로는 9.99 톤까지 지시할 수 있습니다."), {}};
    return {};
}

} // namespace st
