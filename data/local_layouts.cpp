#include "data/local_layouts.h"

#include "engine/error.h"

namespace st {

namespace {

eng::FieldDef text(const char *name, int width) { return {QString::fromUtf8(name), 'C', width, 0}; }
eng::FieldDef number(const char *name, int width, int decimals = 0)
{
    return {QString::fromUtf8(name), 'N', width, decimals};
}
eng::FieldDef date(const char *name) { return {QString::fromUtf8(name), 'D', 8, 0}; }

// The named slip fields, lower case, with the slip record's types and widths.
eng::FieldList pickSlipFields(std::initializer_list<const char *> names)
{
    const eng::FieldList slip = slipFields();
    eng::FieldList out;
    for (const char *n : names) {
        const int i = eng::findField(slip, QString::fromUtf8(n));
        if (i < 0)
            throw eng::EngineError(eng::ErrFieldNotFound, QStringLiteral("송장 필드 %1 이(가) 없습니다").arg(n));
        eng::FieldDef f = slip[i];
        f.name = f.name.toLower();
        out << f;
    }
    return out;
}

} // namespace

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
    };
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

eng::FieldList hochingFields()
{
    return {
        text("출하자", 10),     text("비고1", 50),    text("MixOld", 10),   text("MixNew", 10),
        text("RecycleQty", 10), text("MixRecycle", 10), number("bcount1", 4), number("bcount2", 4),
        text("시멘c", 20),      text("골재c", 20),    text("잔골c", 20),    text("혼화c", 20),
        text("기타", 40),
    };
}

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
    f << text("f_carno", 4) << text("carnum", 10);
    f << pickSlipFields({"CHULMAN", "MIXOLD", "MIXNEW", "MIXRECYCLE", "RECYCLEQTY"});
    return f;
}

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

eng::FieldList song3PrtFields()
{
    eng::FieldList f = slipFields();
    f << text("F_CARNO", 4) << text("CARNUM", 10);
    return f;
}

eng::FieldList imSongFields() { return slipFields(); }

// ---- day list of the date-range boxes
eng::FieldList dayListFields() { return {text("FNAME", kDayListNameWidth)}; }
// ---- end day list

QList<LocalTableSpec> programFolderTables()
{
    return {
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
    };
}

} // namespace st
