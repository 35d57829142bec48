/*
 * Cuts the fixed-width station file into globals and fills further ones from a row of the settings
 * table. cutConfig picks the shipping or status layout and hands its cells to cutCells, with the
 * serial blocks cut separately for shipping. deriveConfig then turns two of the raw texts into
 * path pieces, and serialSettings joins stored port texts on request. deriveConfig appends to what
 * it reads, so it must run once per cut: a second run would turn "G:" into "G::".
 */
#include "data/config.h"

#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/numbers.h"

namespace st {

namespace {

// Bytes pos..pos+width-1 (pos from 1) as text.
QString textAt(const QByteArray &b, int pos, int width)
{
    // The bytes are cut before decoding: a Hangul character takes two bytes in CP949, so positions
    // counted in decoded characters would drift.
    return eng::cp949::decode(eng::cp949::substr(b, pos, width));
}

double numberAt(const QByteArray &b, int pos, int width)
{
    return eng::VAL(textAt(b, pos, width));
}

struct SerialBlock {
    Global<Txt> *port, *speed, *chk, *data, *stop;
};

// Takes nine bytes from pos. With pos 11 the port is byte 11, the speed bytes 12-16, and chk, data
// and stop are bytes 17, 18 and 19.
void cutSerialBlock(const QByteArray &b, int pos, const SerialBlock &s)
{
    *s.port = textAt(b, pos, 1);
    *s.speed = textAt(b, pos + 1, 5);
    *s.chk = textAt(b, pos + 6, 1);
    *s.data = textAt(b, pos + 7, 1);
    *s.stop = textAt(b, pos + 8, 1);
}

} // namespace

QString configFileName(StationKind station)
{
    return station == StationKind::Shipping ? QStringLiteral("config.chu") : QStringLiteral("config.vom");
}

namespace {

// One cell of a configuration file: position (from 1), width, and the text
// or number global it fills.
struct Cell {
    int pos, width;
    // One of text and number must be set: cutCells tests number first and otherwise writes through
    // text without checking it.
    Global<Txt> *text = nullptr;
    Global<Num> *number = nullptr;
    bool trimmed = false;
};

void cutCells(const QByteArray &b, const QList<Cell> &cells)
{
    for (const Cell &c : cells) {
        if (c.number)
            *c.number = numberAt(b, c.pos, c.width);
        else
            *c.text = c.trimmed ? textAt(b, c.pos, c.width).trimmed() : textAt(b, c.pos, c.width);
    }
}

Cell txt(int pos, int width, Global<Txt> &g) { return {pos, width, &g, nullptr, false}; }
Cell num(int pos, int width, Global<Num> &g) { return {pos, width, nullptr, &g, false}; }
Cell trimmedTxt(int pos, int width, Global<Txt> &g) { return {pos, width, &g, nullptr, true}; }

} // namespace

void cutConfig(StationKind station, const QByteArray &all, Globals &g)
{
    if (station == StationKind::Shipping) {
        const QByteArray b = all.left(126);
        cutCells(b, {txt(1, 1, g.com1_use), txt(2, 1, g.com2_use), txt(3, 1, g.com3_use), txt(4, 1, g.com4_use),
                     num(5, 1, g.lpt), txt(6, 1, g.drv), txt(7, 1, g.bpan),
                     txt(56, 1, g.ram_d), num(57, 1, g.company), txt(58, 4, g.ch_vomu), txt(62, 1, g.as_re),
                     txt(63, 1, g.sha_d), num(64, 2, g.t_majin), trimmedTxt(66, 60, g.def_dir)});
        // The blocks start 12 bytes apart but fill nine, so bytes 20-22, 32-34 and 44-46 are not
        // read.
        cutSerialBlock(b, 11, {&g.com1_port, &g.com1_speed, &g.com1_chk, &g.com1_data, &g.com1_stop});
        cutSerialBlock(b, 23, {&g.com2_port, &g.com2_speed, &g.com2_chk, &g.com2_data, &g.com2_stop});
        cutSerialBlock(b, 35, {&g.com3_port, &g.com3_speed, &g.com3_chk, &g.com3_data, &g.com3_stop});
        cutSerialBlock(b, 47, {&g.com4_port, &g.com4_speed, &g.com4_chk, &g.com4_data, &g.com4_stop});
    } else {
        // Bytes 89-98 hold a password that nothing uses: they are skipped and
        // kept in no global, so they cannot leak into a dump or a message.
        cutCells(all.left(100), {num(1, 1, g.lpt), txt(2, 1, g.drv), txt(3, 1, g.bpan), txt(4, 1, g.ram_d),
                                 num(5, 1, g.company), txt(6, 4, g.ch_vomu), txt(10, 1, g.as_re), txt(11, 1, g.sha_d),
                                 num(12, 2, g.t_majin), trimmedTxt(14, 60, g.def_dir), trimmedTxt(74, 15, g.id_chk)});
    }
}

void deriveConfig(Globals &g)
{
    const QString letter = g.sha_d.isSet() ? g.sha_d.get().trimmed() : QString();
    // A blank letter falls back to G:, while a stored "D" becomes "D:".
    g.sha_d = letter.isEmpty() ? QStringLiteral("G:") : letter + QLatin1Char(':');
    const QString dir = g.def_dir.isSet() ? g.def_dir.get().trimmed() : QString();
    // An empty folder stays empty, because a lone backslash would name the root of a drive.
    g.def_dir = dir.isEmpty() ? QString() : dir + QLatin1Char('\\');
}

QString serialSettings(const Globals &g, int block)
{
    // Pointers are collected first so that only the chosen block is read. The status station does
    // not create the speed, chk, data and stop globals of blocks 3 and 4, and get() throws for
    // them while they are unset.
    const Global<Txt> *speed[] = {&g.com1_speed, &g.com2_speed, &g.com3_speed, &g.com4_speed};
    const Global<Txt> *chk[] = {&g.com1_chk, &g.com2_chk, &g.com3_chk, &g.com4_chk};
    const Global<Txt> *data[] = {&g.com1_data, &g.com2_data, &g.com3_data, &g.com4_data};
    const Global<Txt> *stop[] = {&g.com1_stop, &g.com2_stop, &g.com3_stop, &g.com4_stop};
    // Blocks count from 1 and the arrays from 0; the caller must keep block within 1 to 4.
    const int i = block - 1;
    return speed[i]->get() + QLatin1Char(',') + chk[i]->get() + QLatin1Char(',') + data[i]->get()
        + QLatin1Char(',') + stop[i]->get();
}

void applyMaintainedSettings(const eng::Cursor &etc, Globals &g)
{
    auto text = [&](const char *field) { return etc.value(QString::fromLatin1(field)).toText(); };
    g.nname_tel = text("name_tel").trimmed();
    g.eedit1 = text("edit1");
    g.yyejung = text("yejung");
    g.ddong = text("dong");
}

void applySettingsRow(StationKind station, const eng::Cursor &etc, Globals &g)
{
    auto text = [&](const char *field) { return etc.value(QString::fromLatin1(field)).toText(); };
    applyMaintainedSettings(etc, g);
    g.prt_use = text("prt_ini");
    // The status station does not create these three globals, so only shipping fills them.
    if (station == StationKind::Shipping) {
        g.minondo = eng::VAL(text("mminon"));
        g.maxondo = eng::VAL(text("mmaxon"));
        g.iniweight = eng::VAL(text("miniwei"));
    }
    g.ffdrv_name = text("fdrv_name");
    g.ssdrv_name = text("sdrv_name");
    g.ff_dir = text("f_dir");
    g.ss_dir = text("s_dir");
    // A blank name gets a fixed fallback, so ccom_name and ssha_name are not empty after this
    // step.
    const QString com = text("com_name").trimmed();
    g.ccom_name = com.isEmpty() ? QStringLiteral("출하") : com;
    const QString sha = text("sha_name").trimmed();
    g.ssha_name = sha.isEmpty() ? QStringLiteral("C") : sha;
}

} // namespace st
