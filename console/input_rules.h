#pragma once
// The rules of the console's input row and its two panels, decided without
// a window: the truck search's matches, the weight panel's arithmetic, the
// carrier check, the temperature sensor's and the weighing indicator's
// texts, and which road a registration takes.
#include <QList>
#include <QString>
#include <optional>

namespace eng {
class Cursor;
}

namespace st {

// ---- Truck search (차번호찾기) ----

// Whether leaving the truck box searches: the trimmed text read from its
// leading digits is a number other than 0 ("0000" and letters start none).
bool startsTruckSearch(const QString &typed);

enum class TruckSearchCase {
    Picker,       // empty text, or no match and not 4 characters: the truck picker
    Choice,       // two or more matches: the list "> 차 량 선 택  <"
    Unregistered, // no match and exactly 4 characters: taken as typed, tare 0
    One,          // exactly one match
};
struct TruckMatches {
    TruckSearchCase kind = TruckSearchCase::Picker;
    // Record numbers of the matching trucks of the truck master, in truck
    // number order (equal numbers in record order).
    QList<int> recnos;
};
// The trucks whose trimmed CNO ends in the trimmed text, compared in code;
// the cursor's own order, filter and pointer are left alone.
TruckMatches searchTrucks(const eng::Cursor &cars, const QString &typed);

// The result text of an unregistered truck: the text, a blank, "  0.00", a
// blank and 12 blanks (the truck picker's layout).
QString unregisteredTruck(const QString &typed);

struct TruckPick {
    QString cno;    // characters 1-4
    double tare = 0; // VAL of characters 6-11
    QString driver; // from character 13 on
};
TruckPick readTruckResult(const QString &result);

// ---- Weight panel (caredit1) ----

// Leaving the gross box: gross minus tare, 0 when negative.
double netWeight(double gross, double tare);
// Leaving the net box: net plus tare.
double grossWeight(double net, double tare);

// ---- Carrier check (leaving Text10) ----

// Whether a customer has a trimmed code the code box begins with and a
// trimmed name the name box begins with. An empty code box, and a customer
// without code, match nothing. The cursor's pointer is left alone.
bool carrierKnown(const eng::Cursor &customers, const QString &codeBox, const QString &nameBox);

// ---- Temperature sensor (bp_comm4) ----

// The reading of a sensor hex text: its pairs of hexadecimal digits, blanks
// ignored (ComPort may glue a lone byte to the next: "130A 05" is 13 0A 05);
// after the first byte 13, reading = next * 16 + the one after, a byte the
// text lacks read as 0 (a half pair from its digit). No byte 13: none.
std::optional<int> sensorReading(const QString &hex);
// The running average of a reading: the whole part of sum / n + 0.5.
int runningAverage(double sum, int n);

// ---- Weighing indicator (bp_comm3) ----

// The scale weight in tons of a frame holding "ST,GS,": the number after it
// (sign, digits, point) divided by 1000; none without the header.
std::optional<double> scaleWeight(const QString &frame);

// ---- Registration ----

// A panel link is configured: com1_use or com2_use is "1".
bool panelConfigured(const QString &com1Use, const QString &com2Use);
// The product words compared on the length of the listed word.
bool isWord(const QString &productWord, const QString &word);
// Asphalt or recycled: the loads the panel produces.
bool panelProduct(const QString &productWord);

// The most a plant-1 frame can order (its record holds 9.99 t).
inline constexpr double kMaxPanelQuantity = 9.99;

// What the Enter of the time box refuses before anything is written, in
// its order; empty when it may go on. The texts are the console's.
struct EnterRefusal {
    QString notice;  // a notice box (OK)
    QString message; // a text for Text27
    bool any() const { return !notice.isEmpty() || !message.isEmpty(); }
};
// truck and carrier as the boxes hold them; code the schedule box's
// number; production the production box's; linkOn BP1_ON is 1.
EnterRefusal enterRefusal(const QString &truck, const QString &carrierName, double code, double production,
                          bool configured, bool linkOn);

} // namespace st
