/*
 * Builds the column lists of the program folder's dBase tables and pairs them, in
 * programFolderTables(), with a path and an installed row count. Three small helpers make the
 * character, number and date columns. Several layouts are derived rather than written out: the
 * slip copies from slipFields(), the schedule copies from scheduleRecordFields() and the
 * per-material columns from batchMaterials(), so an edit to one of those sources reaches the
 * tables built on it. Column order is part of a layout, since some tables are read by position.
 * Apart from the material list, which is built once, layouts are assembled anew on every call.
 */
#include "data/local_layouts.h"

#include "engine/error.h"

namespace st {

namespace {

// Names go through UTF-8 because some are Korean. A width of 10 holds ten Latin letters but five
// Hangul syllables, which take two bytes each in CP949.
eng::FieldDef text(const char *name, int width) { return {QString::fromUtf8(name), 'C', width, 0}; }
// The width counts the decimal point and a minus sign as well as the digits: 5 with 2 decimals
// ends at 99.99, or -9.99 below zero.
eng::FieldDef number(const char *name, int width, int decimals = 0)
{
    return {QString::fromUtf8(name), 'N', width, decimals};
}
// Eight characters is the fixed dBase date width, year, month and day without separators.
eng::FieldDef date(const char *name) { return {QString::fromUtf8(name), 'D', 8, 0}; }

// The named slip fields, lower case, with the slip record's types and widths.
eng::FieldList pickSlipFields(std::initializer_list<const char *> names)
{
    const eng::FieldList slip = slipFields();
    eng::FieldList out;
    for (const char *n : names) {
        const int i = eng::findField(slip, QString::fromUtf8(n));
        // An unknown name stops the build with an error, so a column renamed in slipFields() shows
        // up here instead of silently vanishing from a print buffer.
        if (i < 0)
            throw eng::EngineError(eng::ErrFieldNotFound, QStringLiteral("송장 필드 %1 이(가) 없습니다").arg(n));
        eng::FieldDef f = slip[i];
        // Only the name changes. Type, width and decimals stay those of the slip, so whatever fits
        // the slip column fits the buffer column.
        f.name = f.name.toLower();
        out << f;
    }
    return out;
}

} // namespace

// ISSUE_KEY has to remain the last entry because slipTextFields() cuts the list by position. New
// columns go before it, where the view has them. The list holds 53 columns, 52 without the key.
eng::FieldList slipFields()
{
    return {
        text("법인코드", 3),  text("공장코드", 3),  number("CODE", 2),      text("SCODE", 6),
        text("SAHO", 30),     text("HCODE", 4),     text("HYUN", 30),       text("매입코드", 6),
        text("매출코드", 6),  text("BCODE", 5),     text("BHAP", 85),       number("HON", 1),
        text("TIME", 4),      date("DATE"),         text("CNO", 4),         text("NAME", 10),
        number("CONO", 4),    number("LUBE", 5, 2), number("YE", 6, 2),     number("NUGE2", 7, 2),
        number("CHEK", 1),    number("NUGE1", 4),   text("DANGA", 1),       text("MG", 2),
        text("MOLTAL", 1),    number("MOLLUBE", 4, 2), text("BNO", 1),      text("HONHWA", 25),
        text("GOL", 25),      text("SIMEN", 25),    number("PRT", 1),       text("M_BCODE", 6),
        text("M_BHAP", 30),   text("CHEK_CONT", 4), text("F_CARNOL", 4),    text("S_GER", 30),
        text("S_HYUN", 30),   text("S_TEL", 20),    text("H_TEL", 20),      text("FLY", 3),
        text("SLAG", 3),      text("CHKMAN", 20),   text("ORDER_NO", 10),   date("YDATE"),
        number("TEMP", 3),    number("BINCAR", 6, 2), text("CHULMAN", 10),  text("MIXOLD", 10),
        text("MIXNEW", 10),   text("MIXRECYCLE", 10), text("RECYCLEQTY", 10), text("REMK", 50),
        text("ISSUE_KEY", kIssueKeyWidth),
    };
}

eng::FieldList slipTextFields()
{
    eng::FieldList f = slipFields();
    // Drops whatever stands last, without checking its name. A column appended after ISSUE_KEY
    // would be the one removed, and the key would then turn up in the local slip copies.
    f.removeLast();
    return f;
}

eng::FieldList etcFields()
{
    return {
        text("name_tel", 40), text("edit1", 1),      text("yejung", 1),    text("dong", 1),
        text("prt_ini", 10),  text("mminon", 5),     text("mmaxon", 5),    text("miniwei", 6),
        text("fdrv_name", 10), text("sdrv_name", 10), text("f_dir", 20),   text("s_dir", 20),
        text("com_name", 10), text("sha_name", 10),
    };
}

// The widths shared with the slip (출하자 with CHULMAN, the four Mix and Recycle marks) are repeated
// here by hand, so a change in slipFields() has to be made here too.
eng::FieldList hochingFields()
{
    return {
        text("출하자", 10),     text("비고1", 50),    text("MixOld", 10),   text("MixNew", 10),
        text("RecycleQty", 10), text("MixRecycle", 10), number("bcount1", 4), number("bcount2", 4),
        text("시멘c", 20),      text("골재c", 20),    text("잔골c", 20),    text("혼화c", 20),
        text("기타", 40),
    };
}

// These widths belong to the queue and are not taken from the slip: name is 20 here and 10 there,
// lube 6,2 against 5,2, m_bhap 85 against 30. A text moved from queue to slip can therefore be
// longer than its target.
eng::FieldList queueFields()
{
    return {
        number("code", 2),   text("cno", 4),      text("name", 20),    number("bincar", 6, 2),
        text("saho", 30),    text("hyun", 30),    text("bcode", 5),    text("type", 85),
        number("lube", 6, 2), number("s_lube", 6, 2), text("time", 4), text("bno", 1),
        text("t_bcode", 5),  text("t_type", 85),  number("hon", 1),    text("u_code", 6),
        text("u_name", 30),  number("temp", 3),   number("s_prt", 1),  number("cono", 4),
        text("moltal", 1),   text("m_bcode", 5),  text("m_bhap", 85),  number("mollube", 6, 2),
        text("bhap", 85),    text("sotime", 4),   text("t_bhap", 85),  number("m_lube", 6, 2),
    };
}

eng::FieldList ondoFields() { return {number("no", 5), number("ondo", 4), number("aver", 4)}; }

eng::FieldList songPrtFields()
{
    eng::FieldList f = pickSlipFields({"CODE", "SCODE", "SAHO", "HCODE", "HYUN", "BCODE", "BHAP", "HONHWA", "GOL",
                                       "SIMEN", "PRT", "S_TEL", "H_TEL", "S_GER", "S_HYUN", "HON", "DATE", "TIME",
                                       "CONO", "LUBE", "BINCAR", "TEMP", "CNO", "NAME", "NUGE1", "NUGE2", "MOLTAL",
                                       "MOLLUBE", "BNO", "M_BCODE", "M_BHAP"});
    // Neither column exists in the slip record, so both are declared directly, in lower case to
    // match the names pickSlipFields() returns.
    f << text("f_carno", 4) << text("carnum", 10);
    f << pickSlipFields({"CHULMAN", "MIXOLD", "MIXNEW", "MIXRECYCLE", "RECYCLEQTY"});
    return f;
}

// The fields are picked in two runs so that f_carno lands between prt and s_tel, while carnum
// closes the record.
eng::FieldList song2PrtFields()
{
    eng::FieldList f = pickSlipFields({"CODE", "SCODE", "SAHO", "HCODE", "HYUN", "BCODE", "BHAP", "DATE", "TIME",
                                       "CONO", "LUBE", "CNO", "NAME", "NUGE1", "NUGE2", "MOLTAL", "M_BCODE", "M_BHAP",
                                       "MOLLUBE", "BNO", "HONHWA", "GOL", "SIMEN", "PRT"});
    f << text("f_carno", 4);
    f << pickSlipFields({"S_TEL", "H_TEL", "S_GER", "S_HYUN", "HON", "CHKMAN"});
    f << text("carnum", 10);
    return f;
}

// Starts from the slip record itself, so its names keep their upper case, unlike the two buffers
// above. F_CARNO does not clash with the slip's F_CARNOL; the result has 54 columns.
eng::FieldList song3PrtFields()
{
    eng::FieldList f = slipTextFields();
    f << text("F_CARNO", 4) << text("CARNUM", 10);
    return f;
}

eng::FieldList imSongFields() { return slipTextFields(); }

// ---- day list of the date-range boxes
eng::FieldList dayListFields() { return {text("FNAME", kDayListNameWidth)}; }
// ---- end day list

// ---- batch-record printouts

const QList<BatchMaterial> &batchMaterials()
{
    // Filled by the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QList<BatchMaterial> list = [] {
        QList<BatchMaterial> out;
        // Runs parallel to the add() calls below: entry n belongs to the n-th material added. A
        // new material needs its name at the same place here, otherwise the later ones shift and
        // the last lookup reads beyond the array.
        const char *const pp[] = {"g1",     "g2",      "g3",      "g4",    "g5",   "sand", "sand2", "sand3", "cement",
                                  "cement2", "cement3", "water",  "water2", "adm", "adm1", "adm2",  "adm3"};
        auto add = [&](const QString &header, const QString &key, const QString &rand, int decimals) {
            // out.size() is still the count before this append, so it indexes the current
            // material: S1 is added with five present and gets pp[5], "sand". For A1 the arguments
            // "a1" and "ad1" give randField ad1, unitField ead1, dayField ha1, monthField mha1 and
            // ppField adm.
            out << BatchMaterial{header, rand, QLatin1Char('e') + rand, QLatin1Char('h') + key,
                                 QStringLiteral("mh") + key, decimals, QString::fromLatin1(pp[out.size()])};
        };
        for (int i = 1; i <= 5; ++i)
            add(QStringLiteral("G%1").arg(i), QStringLiteral("g%1").arg(i), QStringLiteral("g%1").arg(i), 0);
        for (int i = 1; i <= 3; ++i)
            add(QStringLiteral("S%1").arg(i), QStringLiteral("s%1").arg(i), QStringLiteral("s%1").arg(i), 0);
        for (int i = 1; i <= 3; ++i)
            add(QStringLiteral("C%1").arg(i), QStringLiteral("c%1").arg(i), QStringLiteral("c%1").arg(i), i == 3 ? 1 : 0);
        for (int i = 1; i <= 2; ++i)
            add(QStringLiteral("W%1").arg(i), QStringLiteral("w%1").arg(i), QStringLiteral("w%1").arg(i), 0);
        // The only group whose key and tolerance name differ, "a" against "ad". The mix-design
        // names also lag by one: A1 is adm, A2 is adm1, A4 is adm3.
        for (int i = 1; i <= 4; ++i)
            add(QStringLiteral("A%1").arg(i), QStringLiteral("a%1").arg(i), QStringLiteral("ad%1").arg(i), 2);
        return out;
    }();
    return list;
}

namespace {

// A year of a plant's deliveries: a few million m3, some billion kg.
eng::FieldDef volumeSum(const QString &name) { return {name, 'N', 12, 2}; }
// Twelve digits remain before the point, against nine in volumeSum, because kilograms run about a
// thousand times higher than cubic metres.
eng::FieldDef weightSum(const QString &name) { return {name, 'N', 15, 2}; }
// Moisture, shares and allowances: up to 99.99.
eng::FieldDef percent(const QString &name) { return {name, 'N', 5, 2}; }

} // namespace

eng::FieldList superEtcFields()
{
    return {text("com_name", 10), text("sha_name", 10), number("mdes_chk", 1), text("c_yn", 1),
            text("admult", 5),    text("admult1", 5),   text("stime", 4),      text("etime", 4),
            number("pg", 4),      text("habini", 1),    text("dtot_time", 5)};
}

// Volume first, one sum per material in list order, then tt5. A batch at ten past midnight is
// stored as 87000.00 (86400 + 600), which fits the nine places.
eng::FieldList dayTotalFields()
{
    eng::FieldList f{volumeSum(QStringLiteral("tm3"))};
    for (const BatchMaterial &m : batchMaterials())
        f << weightSum(m.dayField);
    // Seconds after midnight of the last batch (past midnight above 86400).
    f << number("tt5", 9, 2);
    return f;
}

// The same seventeen sums under their month names, behind a date and the volume. A material added
// to batchMaterials() widens this record and the day record together.
eng::FieldList monthTotalFields()
{
    eng::FieldList f{date("mdate"), volumeSum(QStringLiteral("mtm3"))};
    for (const BatchMaterial &m : batchMaterials())
        f << weightSum(m.monthField);
    return f;
}

// Two separate loops keep the groups apart: seventeen tolerances up to 99.99, then seventeen
// rounding units up to 9999.99, then kan and bno. The unit of a material therefore stands
// seventeen columns after its tolerance.
eng::FieldList randFields()
{
    eng::FieldList f;
    for (const BatchMaterial &m : batchMaterials())
        f << eng::FieldDef{m.randField, 'N', 5, 2};
    for (const BatchMaterial &m : batchMaterials())
        f << eng::FieldDef{m.unitField, 'N', 7, 2};
    f << number("kan", 3) << number("bno", 6);
    return f;
}

eng::FieldList ppFields()
{
    eng::FieldList f{text("sx", 1)};
    // Two digits suffice because each column holds a field position in the mix-design record, not
    // an amount.
    for (const BatchMaterial &m : batchMaterials())
        f << eng::FieldDef{m.ppField, 'N', 2, 0};
    f << text("wqc", 2) << text("w1w2", 5) << number("lq1", 3) << number("lq2", 3) << number("spc_time", 3)
      << number("ad1", 1) << text("time", 4);
    for (int g = 1; g <= 4; ++g)
        f << percent(QStringLiteral("smg%1").arg(g));
    for (int s = 1; s <= 3; ++s)
        f << percent(QStringLiteral("sms%1").arg(s));
    // The coarse bin is the outer loop here: ejg1s1, ejg1s2, ejg1s3, ejg2s1 and so on. The next
    // block turns the nesting round and gives ejs1g1 to ejs1g4 before ejs2g1. Swapping the loops
    // would keep the names but reorder the columns.
    for (int g = 1; g <= 4; ++g)
        for (int s = 1; s <= 3; ++s)
            f << percent(QStringLiteral("ejg%1s%2").arg(g).arg(s));
    for (int s = 1; s <= 3; ++s)
        for (int g = 1; g <= 4; ++g)
            f << percent(QStringLiteral("ejs%1g%2").arg(s).arg(g));
    f << percent(QStringLiteral("hoy1")) << percent(QStringLiteral("hoy2"));
    return f;
}

// Reuses the tolerance names of randFields() for sums: g1 is at most 99.99 there, but a 15-wide
// total here. Code handling both tables must not take a column's meaning from its name alone.
eng::FieldList mixTotalFields()
{
    eng::FieldList f{number("sno", 8), text("type", 9), volumeSum(QStringLiteral("m3"))};
    for (const BatchMaterial &m : batchMaterials())
        f << weightSum(m.randField);
    return f;
}

eng::FieldList revFields() { return {number("m3", 5, 2)}; }

// BM3 and eight numbered columns, so one row has room for a split into eight batches at most.
eng::FieldList batchSplitFields()
{
    eng::FieldList f{number("BM3", 5, 2)};
    for (int i = 1; i <= 8; ++i)
        f << eng::FieldDef{QStringLiteral("BNO%1").arg(i), 'N', 5, 2};
    return f;
}

// Also forms the first fourteen columns of dayFileFields(), so an edit here changes the SUPPAN
// table and the day-file templates of both plants.
eng::FieldList suppanFields()
{
    return {number("NO", 4),     date("DATE"),      text("TIME", 4),  text("MSX", 1),   text("SNO", 6),
            text("BCODE", 6),    number("LUBE", 5, 2), text("CNO", 4), text("BHAP", 85), text("SCODE", 6),
            text("SAHO", 30),    text("HCODE", 4),  text("HYUN", 30), text("BNO", 1)};
}

eng::FieldList dayFileFields(int plant)
{
    // Only the value 2 selects two sand bins; every other plant number gets the three-bin layout.
    const int sands = plant == 2 ? 2 : 3;
    eng::FieldList f = suppanFields();
    for (int g = 1; g <= 5; ++g)
        f << percent(QStringLiteral("MOISG%1").arg(g));
    // Moisture columns do not depend on the plant: MOISS3 exists for plant 2 as well, though its
    // share columns stop at S2.
    for (int s = 1; s <= 3; ++s)
        f << percent(QStringLiteral("MOISS%1").arg(s));
    // Sand by coarse bin, with the sand outside: JANS1G1 to JANS1G4, then JANS2G1. With the block
    // below it makes 12 + 12 columns for plant 1 and 8 + 8 for plant 2, so the whole record has 48
    // or 40 columns.
    for (int s = 1; s <= sands; ++s)
        for (int g = 1; g <= 4; ++g)
            f << percent(QStringLiteral("JANS%1G%2").arg(s).arg(g));
    for (int g = 1; g <= 4; ++g)
        for (int s = 1; s <= sands; ++s)
            f << percent(QStringLiteral("GULG%1S%2").arg(g).arg(s));
    f << percent(QStringLiteral("HOY1")) << percent(QStringLiteral("HOY2"));
    return f;
}

// TIME is five wide here and four in suppanFields(), so the two texts are not interchangeable as
// they stand.
eng::FieldList productionDayFields()
{
    return {number("NO", 4), date("DATE"), text("TIME", 5), text("BCODE", 6), number("BATCH", 4), number("M3", 5, 2)};
}

eng::FieldList mixDesignFields()
{
    // CODE, MSX, then GMAX, HCGD and SLMP as the third to fifth fields: the
    // computation reads those by position.
    eng::FieldList f{number("CODE", 4), text("MSX", 1), text("GMAX", 2), number("HCGD", 3), number("SLMP", 3),
                     number("WC", 5, 1), number("SA", 5, 1)};
    // From here to ADM3 the order is that of batchMaterials(). Counted from one, G1 is field 8,
    // SAND 13, CEMENT 16, WATER 19 and ADM 21, up to ADM3 at 24. A column inserted before or among
    // them moves every later position.
    for (const char *n : {"G1", "G2", "G3", "G4", "G5", "SAND", "SAND2", "SAND3", "CEMENT", "CEMENT2", "CEMENT3",
                          "WATER", "WATER2"})
        f << number(n, 6, 1);
    // Admixtures keep two decimals in the same six places, so they end at 999.99 where the other
    // materials reach 9999.9.
    for (const char *n : {"ADM", "ADM1", "ADM2", "ADM3"})
        f << number(n, 6, 2);
    f << number("UTW", 6, 1);
    for (const char *n : {"GOL1", "GOL2", "GOL3", "GOL4"})
        f << number(n, 6, 1);
    return f;
}
// ---- end batch-record printouts


// ---- approval boxes of the report screen (status/approval_boxes.h)
eng::FieldList seoFields()
{
    eng::FieldList f{text("seo", 20), number("no1", 2)};
    // The caption columns follow the constant in the header. Raising it to 8 would insert man8
    // before seono and move that column.
    for (int i = 1; i <= kApprovalCaptions; ++i)
        f << eng::FieldDef{QStringLiteral("man%1").arg(i), 'C', 10, 0};
    f << text("seono", 10);
    return f;
}
// ---- end approval boxes

// ---- maintenance tools
eng::FieldList makeSqlFields()
{
    // The memo column is written out because the helpers make only C, N and D fields. Its four
    // bytes hold a reference; the text itself lies outside the record, so its length is not
    // limited by this width.
    return {text("file_name", kMakeSqlNameWidth), {QStringLiteral("SQL문"), 'M', 4, 0}, text("time", 8), date("date")};
}

eng::FieldList driveFields()
{
    return {text("종류", 10), text("이름", 20), text("drive", 1), text("drive1", 20),
            text("id", 20),   text("pw", 20),   text("조회", 10)};
}
// ---- end maintenance tools

// ---- charts of the report screen
eng::FieldList graphFields()
{
    // One layout serves both charts. What tells them apart is the gen1 value that
    // programFolderTables() gives for the first row.
    return {text("gen1", 10)};
}
// ---- end charts

// ---- past-day review o_chul1 and dispatch screen 배차현황 (day-file copies)
eng::FieldList scheduleRecordFields()
{
    return {
        text("법인코드", 3), text("공장코드", 3), number("CODE", 2),     text("SCODE", 6),   text("SAHO", 30),
        text("HCODE", 4),    text("HYUN", 30),    text("매출코드", 6),   text("매입코드", 6), number("여신금액", 10),
        number("여신잔액", 10), text("BCODE", 5), text("BHAP", 85),      number("HON", 1),   number("YE", 7, 2),
        number("CH", 7, 2),  number("JAN", 7, 2), number("NUGE", 3),     text("DANGA", 1),   text("MG", 2),
        text("HONHWA", 25),  number("SLMP", 2),   text("GNO", 2),        text("GOL", 25),    text("SNO", 2),
        text("SIMEN", 25),   number("SC", 3),     number("SILC", 3),     number("B_CH", 7, 2), number("B_NUGE", 3),
        text("F_TIME", 4),   number("F_CH", 7, 2), number("F_NUGE", 3),  number("PRT", 1),   text("STA_TIME", 4),
        text("SPC_TIME", 4), text("JAGUP", 50),   text("REMK", 50),      date("DATE"),       text("F_CARNO", 4),
        text("S_GER", 30),   text("S_HYUN", 30),  text("S_TEL", 20),     text("H_TEL", 20),  text("FLY", 3),
        text("SLAG", 3),     number("CHK", 1),    text("CHKMAN", 20),    text("ORDER_NO", 10), text("HNO", 2),
    };
}

namespace {
// The named fields of a record first, in the order given, then its other
// fields in record order.
eng::FieldList placedFirst(const eng::FieldList &record, std::initializer_list<const char *> first)
{
    eng::FieldList out;
    for (const char *n : first) {
        const int i = eng::findField(record, QString::fromUtf8(n));
        // A name missing from the record is an error, because skipping it would move every later
        // field one position forward.
        if (i < 0)
            throw eng::EngineError(eng::ErrFieldNotFound, QStringLiteral("필드 %1 이(가) 없습니다").arg(n));
        out << record[i];
    }
    // Adds what the first loop left out, so no field of the record is lost. Names in the first
    // list are not checked for repeats; one given twice would appear twice.
    for (const eng::FieldDef &f : record)
        if (eng::findField(out, f.name) < 0)
            out << f;
    return out;
}
} // namespace

// Thirty placed fields and the remaining twenty of the schedule's fifty; the first of the rest,
// 법인코드, lands at position 31.
eng::FieldList oYejungFields()
{
    return placedFirst(scheduleRecordFields(),
                       {"CODE",  "SCODE", "SAHO", "HCODE", "HYUN",  "BCODE",    "BHAP",  "HON",      "YE",      "CH",
                        "JAN",   "NUGE",  "DANGA", "MG",   "HONHWA", "SLMP",    "GNO",   "GOL",      "SNO",     "SIMEN",
                        "SC",    "SILC",  "F_TIME", "F_CH", "F_NUGE", "PRT",    "STA_TIME", "SPC_TIME", "F_CARNO", "JAGUP"});
}

// Built from slipTextFields(), so the issue key is not among the 22 fields that follow the thirty
// placed ones.
eng::FieldList imSong1Fields()
{
    return placedFirst(slipTextFields(),
                       {"CODE", "SCODE", "SAHO",  "HCODE", "HYUN",   "BCODE",   "BHAP", "HON",   "TIME",  "DATE",
                        "CNO",  "NAME",  "CONO",  "LUBE",  "YE",     "NUGE2",   "CHEK", "NUGE1", "DANGA", "MG",
                        "MOLTAL", "MOLLUBE", "BNO", "HONHWA", "GOL", "SIMEN",   "PRT",  "M_BCODE", "M_BHAP", "CHEK_CONT"});
}

// CHEK (a one-digit number) and CHECK (a text of four) are two different columns, as are WDATE and
// DATE.
eng::FieldList waterRunFields()
{
    return {number("CONO", 4), date("WDATE"),     text("WTIME", 4),  text("CNO", 4),    text("NAME", 10),
            number("CODE", 2), text("SCODE", 6),  text("SAHO", 30),  text("HCODE", 4),  text("HYUN", 30),
            text("BCODE", 5),  text("BHAP", 85),  text("BNO", 1),    number("CHEK", 1), number("WA_NUGE1", 4),
            text("CHECK", 4),  date("DATE"),      text("법인코드", 3), number("HON", 1)};
}

// Types and widths equal those of the schedule record, but NUGE stands before JAN here and after
// it there.
eng::FieldList dispatchTotalsFields()
{
    return {number("YE", 7, 2), number("CH", 7, 2), number("NUGE", 3), number("JAN", 7, 2)};
}

// YE and CH are texts of eight, enough for the schedule's widest value of seven characters,
// 9999.99.
eng::FieldList dispatchRowFields()
{
    return {text("SAHO", 30), text("HYUN", 30), text("YE", 8),    text("CH", 8),    text("CNO", 4),
            text("NAME", 10), text("시간", 5),  text("SCODE", 6), text("HCODE", 4)};
}
// ---- end day-file copies

QList<LocalTableSpec> programFolderTables()
{
    // The sequence matters because the work areas are opened in it. Entries that give no fourth
    // value have an empty firstRow. The mix-design, dispatch-total and dispatch-row layouts are
    // not listed, so a caller that goes by this list does not get those tables.
    QList<LocalTableSpec> out{
        {QStringLiteral("MADBF\\etc.dbf"), etcFields(), 1},
        {QStringLiteral("MADBF\\ch_ip1"), queueFields(), kQueueRows},
        {QStringLiteral("MADBF\\ch_ip2"), queueFields(), kQueueRows},
        {QStringLiteral("MADBF\\HOCHING"), hochingFields(), 1},
        {QStringLiteral("SODBF\\SONG_PRT"), songPrtFields(), 1},
        {QStringLiteral("SODBF\\SONG2_PRT"), song2PrtFields(), 1},
        {QStringLiteral("SODBF\\SONG3_PRT"), song3PrtFields(), 1},
        {QStringLiteral("SEDBF\\IM_SONG.DBF"), imSongFields(), 0},
        {QStringLiteral("MADBF\\ondo"), ondoFields(), 0},
        {QStringLiteral("DAT\\FNAME"), dayListFields(), 0},
        {QStringLiteral("TDBF\\SEO"), seoFields(), 0},
        // maintenance tools
        {QStringLiteral("TEST\\MAKE_SQL"), makeSqlFields(), 0},
        {QStringLiteral("TDBF\\DRIVE"), driveFields(), 0},
        {QStringLiteral("GRDBF\\GRAPH1"), graphFields(), 1, {{QStringLiteral("gen1"), QStringLiteral("COLUMN")}}},
        {QStringLiteral("GRDBF\\GRAPH2"), graphFields(), 1, {{QStringLiteral("gen1"), QStringLiteral("BAR")}}},
        // day-file copies of o_chul1 and 배차현황
        {QStringLiteral("YEDBF\\O_YEJUNG"), oYejungFields(), 0},
        {QStringLiteral("SODBF\\IM_SONG1"), imSong1Fields(), 0},
        {QStringLiteral("WADBF\\IM_WATOR"), waterRunFields(), 0},
        {kDispatchScheduleCopy, scheduleRecordFields(), 0},
        {kDispatchSlipCopy, slipTextFields(), 0},
    };
    // The batch-record tables of both plants.
    for (int p = 1; p <= 2; ++p) {
        const QString sdbf = QStringLiteral("SUPER%1\\SDBF\\").arg(p);
        // Both plants get the same nine SDBF layouts; only the SUP_SONG template depends on p.
        // Tables holding a single settings or totals record start with one row, the lists with
        // none.
        out << LocalTableSpec{sdbf + QStringLiteral("ETC"), superEtcFields(), 1}
            << LocalTableSpec{sdbf + QStringLiteral("DAYHAB"), dayTotalFields(), 1}
            << LocalTableSpec{sdbf + QStringLiteral("MONHAB"), monthTotalFields(), 1}
            << LocalTableSpec{sdbf + QStringLiteral("RAND"), randFields(), 1}
            << LocalTableSpec{sdbf + QStringLiteral("PP"), ppFields(), 1}
            << LocalTableSpec{sdbf + QStringLiteral("HAB"), mixTotalFields(), 0}
            << LocalTableSpec{sdbf + QStringLiteral("REV"), revFields(), 0}
            << LocalTableSpec{sdbf + QStringLiteral("BATCH"), batchSplitFields(), 0}
            << LocalTableSpec{sdbf + QStringLiteral("SUPPAN"), suppanFields(), 0}
            << LocalTableSpec{QStringLiteral("SUPER%1\\DATA\\SUP_SONG.DBF").arg(p), dayFileFields(p), 0};
    }
    // Stands outside the loop because only plant 2 has this template. It brings the list to 41
    // tables: 20 common, 10 for each plant and this one.
    out << LocalTableSpec{QStringLiteral("SUPER2\\PDATA\\DS000000.dbf"), productionDayFields(), 0};
    return out;
}

} // namespace st
