/*
 * Supplies the fixed list of record sets that a station's forms share, built at the first call and
 * handed out by reference afterwards. The sequence of the rows is the opening sequence and does
 * not follow the area numbers: area 10 comes first, then 4 and 6. The fourteen views stand before
 * the seven local tables. Area numbers and aliases are unique across the rows, and a new row has
 * to keep them so.
 */
#include "data/work_area_table.h"

namespace st {

const QList<WorkAreaRow> &workAreaTable()
{
    using K = WorkAreaRow;
    // A function-local static is initialised once, even when threads meet at the first call, and
    // lives until the program ends, so callers may keep the reference. A view row gives the
    // container's view name as its source, such as 예정 under the alias chul_yejung; a table row
    // gives a path without extension, such as MADBF\ondo, the one row marked exclusive.
    static const QList<WorkAreaRow> rows = {
        {10, QStringLiteral("chul_yejung"), K::View, QStringLiteral("예정"), false, QStringLiteral("예정 자료 초기화 작업중")},
        {4, QStringLiteral("chul_song"), K::View, QStringLiteral("송장"), false, QStringLiteral("송장 자료 초기화 작업중")},
        {6, QStringLiteral("im_baehap"), K::View, QStringLiteral("배합"), false, QStringLiteral("규격 자료 초기화 작업중")},
        {5, QStringLiteral("im_car"), K::View, QStringLiteral("차량"), false, QStringLiteral("차량 자료 초기화 작업중")},
        {61, QStringLiteral("songjang1"), K::View, QStringLiteral("송장누계"), false, QStringLiteral("전체송장 자료 초기화 작업중")},
        {7, QStringLiteral("im_ger"), K::View, QStringLiteral("거래"), false, QStringLiteral("거래처 자료 초기화 작업중")},
        {8, QStringLiteral("im_hyun"), K::View, QStringLiteral("현장"), false, QStringLiteral("현장 자료 초기화 작업중")},
        {55, QStringLiteral("sales"), K::View, QStringLiteral("담당자"), false, QStringLiteral("담당자 데이터 확인중...")},
        {11, QStringLiteral("gol"), K::View, QStringLiteral("골재"), false, QStringLiteral("골재 자료 초기화 작업중")},
        {12, QStringLiteral("siment"), K::View, QStringLiteral("시멘"), false, QStringLiteral("아스팔트 자료 초기화 작업중")},
        {13, QStringLiteral("honhwa"), K::View, QStringLiteral("혼화"), false, QStringLiteral("채움재 자료 초기화 작업중")},
        {19, QStringLiteral("k17a"), K::View, QStringLiteral("민수주문서"), false, QStringLiteral("민수 자료 초기화 작업중")},
        {20, QStringLiteral("k18a"), K::View, QStringLiteral("관수주문서"), false, QStringLiteral("관수 자료 초기화 작업중")},
        {21, QStringLiteral("chul_wator"), K::View, QStringLiteral("물차"), false, QStringLiteral("지원 자료 초기화 작업중")},
        {1, QStringLiteral("ch_ip1"), K::LocalTable, QStringLiteral("MADBF\\ch_ip1"), false, QStringLiteral("생산1 자료 초기화 작업중")},
        {2, QStringLiteral("ch_ip2"), K::LocalTable, QStringLiteral("MADBF\\ch_ip2"), false, QStringLiteral("생산2 자료 초기화 작업중")},
        {9, QStringLiteral("hoching"), K::LocalTable, QStringLiteral("MADBF\\HOCHING"), false, QStringLiteral("기초 자료 초기화 작업중")},
        {14, QStringLiteral("song_prt"), K::LocalTable, QStringLiteral("SODBF\\SONG_PRT"), false, QStringLiteral("1호기 송장인쇄 자료 초기화 작업중")},
        {17, QStringLiteral("song2_prt"), K::LocalTable, QStringLiteral("SODBF\\SONG2_PRT"), false, QStringLiteral("2호기 송장인쇄 자료 초기화 작업중")},
        {18, QStringLiteral("song3_prt"), K::LocalTable, QStringLiteral("SODBF\\SONG3_PRT"), false, QStringLiteral("임의 송장인쇄 자료 초기화 작업중")},
        {25, QStringLiteral("ondo"), K::LocalTable, QStringLiteral("MADBF\\ondo"), true, QStringLiteral("온도 자료 초기화 작업중")},
    };
    return rows;
}

} // namespace st
